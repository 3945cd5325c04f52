#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The rules of the risk details dialog that need no window: the page of
// each status, what choosing a status demands, which inputs a status locks,
// the help topics and the tracking lines.
namespace zav {

// The pages of sstabRisk.
inline constexpr int kRiskPageIdentify = 0;
inline constexpr int kRiskPageAnalyse = 1;
inline constexpr int kRiskPageEvaluate = 2;
inline constexpr int kRiskPageTreat = 3;
inline constexpr int kRiskPageMonitor = 4;

// The closed status.
inline constexpr int kRiskStatusClosed = 7;

// The page a status belongs to: 1 Identify, 2 Analyse, 3 Evaluate, 4-5
// Treat, 6-7 Monitor; -1 for any other id.
int RiskPageOfStatus(int statusID);

// Help topics: 540 for a new item; otherwise by the page in front (540, 550,
// 1500, 1510, 1520).
int RiskHelpContext(bool newItem, int page);

// What choosing a status on a stored item comes to after its checks: the
// status the list holds then, and the refusal shown first ("" for none).
// Status 1 or 2 without details: the details message, status 2, nothing
// saved. Status 3-7 without details: the details message and status 2; with
// details but no cause: the cause message and status 3; those are saved at
// the status they fell back to.
struct RiskStatusChoice
{
    int statusID = 0;
    QString refusal;
    bool save = true;
};
RiskStatusChoice CheckRiskStatusChoice(int chosenStatusID, bool detailsEmpty, bool causeEmpty);

// The states of the lock table: editable = enabled and writable, ReadOnly =
// enabled and locked, Disabled = neither; On/Off the enabled state alone;
// Writable/Locked the lock alone; Shown/Hidden the visibility.
enum class RiskLock { On, Off, Editable, ReadOnly, Disabled, Writable, Locked, Shown, Hidden };

struct RiskControlLock
{
    QString control;  // the control's objectName
    RiskLock state;
};

// LockRiskControlsByStatus for a user below Administrator; empty for an id
// outside 1-7 (nothing changes). cmdSend at status 4 or 5 follows the e-mail
// contact.
QList<RiskControlLock> RiskControlLocks(int statusID, bool emailContactFilled);

// The same for an Administrator: every input open; at status 7 Closed On
// shown and Next Review off, at any other status Next Review on.
QList<RiskControlLock> RiskAdministratorLocks(int statusID);

// The lines the program puts on top of the tracking notes: the short date,
// the text (which begins with a blank) and CR LF.
QString RiskTrackingLine(const QDate& day, const QString& text);
// What the first click into the tracking notes puts in front: the short date
// and two blanks (the second is selected for the note to replace).
QString RiskTrackingStamp(const QDate& day);

// A typed closing date: the short-date form or ISO; invalid when it is no
// date.
QDate RiskClosingDate(const QString& typed);

}  // namespace zav
