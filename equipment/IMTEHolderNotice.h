#pragma once

#include "equipment/IMTESetupLists.h"
#include "equipment/IMTEVocabulary.h"

#include <QDate>
#include <QString>

class QWidget;

// The notice to an item's holder: its kind by the item's dates, its subject
// and HTML body, and the sending.
namespace zav {

// The stage each kind leaves in NotificationSent.
enum class IMTENoticeKind { Advice = 0, Reminder = 1, Overdue = 2, Expiry = 3 };

// Expiry when the life ended today or earlier (a discarded or retired item
// excepted); else overdue when the next service has passed; else reminder
// when it falls within the pre-notice days; else advice.
IMTENoticeKind ChooseIMTENoticeKind(const IMTEItemRecord& item, const QDate& today, int preNotify);

struct IMTEHolderNotice
{
    QString subject;
    QString body;
};
// The notice of that kind for the item, naming the preferred provider (not
// in an expiry notice). Typed texts are escaped.
IMTEHolderNotice BuildIMTEHolderNotice(const IMTEItemRecord& item, const QString& holderName, IMTENoticeKind kind,
                                       const IMTESupplierRecord& provider);

// Sends the notice to `address`, or shows it in the mail window when `view`
// is set. True when it was sent or shown; a failed send is reported
// ("IMTE - Notify Holder") and gives false.
bool SendIMTEHolderNoticeMail(const IMTEHolderNotice& notice, const QString& address, bool view, QWidget* parent);

}  // namespace zav
