#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

// The e-mails of the equipment register: the service notices to every
// holder of due, overdue and expired items (SendIMTEServiceNotices) and the
// notice about the item selected in the equipment grid (NotifyIMTEHolder).
// Each records in the item how far its holder has been told
// (NotificationSent), once the message has gone.
namespace zav {

namespace db {
class SqlDialect;
}

// The items the service notices list (IMTEServiceNoticeItems, with the
// items' jobs), by address, next service, type name and identifier.
QString IMTEServiceNoticesQuery(const db::SqlDialect& dialect, const QDateTime& now, int preNotify);

// True when that query would list an item now (CheckOutstandingIMTEItems(-1)):
// the check before a run's question. A database failure is shown ("ZAV -
// Check Outstanding IMTE Items") and gives false.
bool IMTEServiceNoticesPending();

// One message per holder address (rows of equal address, exact), listing
// its items; each listed item's stage becomes 3 (expired), 2 (overdue) or 1
// once its message was shown (view answer 6) or sent (7). A refused
// address is reported and the run goes on with the next holder; when no
// server answers, or the query fails, the run ends with its box
// ("ZAV - Send IMTE Notifications"). The number of messages that went.
int SendIMTEServiceNotices(int viewAnswer);

// The notice about gCurrentIMTEItem (filled from the grid's current row) to
// its holder: expiry, overdue, reminder or advice by its dates (the advice
// for an item without a next service date), after the
// question whether to view it first. Its kind's stage is written once the
// message was shown or sent. True then.
bool NotifyIMTEHolder(QWidget* parent);

}  // namespace zav
