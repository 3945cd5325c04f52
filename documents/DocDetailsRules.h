#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The rules of the document details dialog that need no window: what each
// mode shows, the work statuses offered, the save rule, the dates it
// proposes and the history lines it writes.
namespace zav {

struct DocDetailsLook
{
    QString caption;
    bool changeControl = false;  // the "Change Control" tab shown
    bool options = true;         // the "Options" tab shown
    int firstTab = 0;            // 0 Identification, 1 Change Control
    QString saveCaption;
    QString closeCaption;
    bool saveEnabled = false;  // Save enabled once loaded
};
DocDetailsLook DocDetailsLookOf(short mode);

// The help topic of a mode: 1040 new, 1070 copy, 1050 variant, 1060
// version, 1110 any other.
int DocDetailsHelpContext(short mode);

// The rows "<id>\t<name>" of the work-status list: everything for an
// Administrator, else from an approved status only onwards.
QStringList WorkStatusChoices(const QString& statusName, int accessLevel);

// What the save rule reads, each text as the box holds it.
struct DocSaveRuleInputs
{
    QString title;
    QString variantLevel;
    QString author;
    QString owner;
    QString version;
    QString workStatus;
    QString approver;
    bool linkChosen = false;
    QString linkPath;
};
bool DocSaveRuleHolds(const DocSaveRuleInputs& in);

// An approved or certified-final status: the approver is needed.
bool IsApprovalStatus(const QString& status);

// The day plus the review interval in months, as short date ("" for an
// invalid day).
QString NextReviewText(const QDate& from, int months);

// "<short date><note>" CR LF "<log>", TABs as blanks, outer blanks removed.
QString DocHistoryText(const QDate& today, const QString& note, const QString& log);
QString NewDocumentNote(const QString& user);
QString NewVariantNote(int level, const QString& user);
QString NewVersionNote(const QString& level, const QString& user);
QString ReapprovalNote(const QDate& approvedOn, const QString& user);

// Whether a key typed into a text box of the dialog passes: copy (3),
// backspace (8), paste (22), 32-38 and 40-127.
bool DocKeyAccepted(int code);

}  // namespace zav
