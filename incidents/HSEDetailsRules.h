#pragma once

#include "incidents/IncidentSave.h"
#include "platform/ui/DetailsInputs.h"

#include <QDate>
#include <QList>
#include <QString>

// The rules of the incident details dialog that need no window: the locks
// of a status and of a closed incident, the checks a chosen status demands,
// the tracking lines, the page and help topic shown, and the keys the boxes
// refuse.
namespace zav {

// The pages of sstabIncidentHazard.
inline constexpr int kHSEPageIdentification = 0;
inline constexpr int kHSEPageInitialResponse = 1;
inline constexpr int kHSEPageAnalysis = 2;
inline constexpr int kHSEPageActions = 3;
inline constexpr int kHSEPageResults = 4;


// The severity whose risk level is always "Catastrophic".
inline constexpr int kAIHFixedRiskSeverity = 1;
inline const QString kAIHFixedRiskLevel = QStringLiteral("Catastrophic");

// The system a related activity without a system gives.
inline constexpr int kAIHDefaultADISystem = 2;

// The inputs LockAIHControlsByStatus sets for a status; empty for statuses
// other than 1, 5, 6 and 7. Administrators are never locked: the caller's
// test.
QList<ui::InputLockEntry> AIHControlLocks(int statusID);

// The inputs ShowAIHCloseDate locks and disables for a closed incident, or
// (an Administrator) unlocks and enables.
QList<ui::InputLockEntry> AIHClosedItemLocks(bool lock);

// The page a stored incident opens on for an Officer or an Administrator:
// 1 Initial Response, 2 Analysis, 3-4 Actions, 5-6 Results, 7
// Identification; -1 (the page stays) for any other status.
int AIHPageOfStatus(int statusID);

// Help topics: 770 for a new incident; otherwise by the page in front (780,
// 1460, 1470, 1480, and 1480 for Results, which has none of its own).
int AIHHelpContext(bool newItem, int page);

// The text of a status change's tracking line (it begins with a blank): ""
// for status 1 and any unknown status.
QString AIHStatusTrackingText(int statusID, const QString& userName);
// A tracking line: the short date, the text and CR LF.
QString AIHTrackingLine(const QDate& day, const QString& text);
// The first line of a new incident's notes, without a line end.
QString AIHRaisedTracking(const QDate& day);
// The stamp a click into the notes puts in front: the short date and two
// blanks (the second one is selected).
QString AIHTrackingStamp(const QDate& day);

// The texts a status checks, as the boxes hold them.
struct AIHStatusTexts
{
    QString details;
    QString correctiveAction;
    QString preventiveAction;
    QString rootCause;
    QString closeoutReport;
};

// Why a chosen status is refused; refused false when it may go ahead. A
// refusal leaves Save as it was, so that what was typed can still be saved.
struct AIHStatusRefusal
{
    bool refused = false;
    QString text;   // the box's text; "" for a refusal shown elsewhere
    QString title;
    bool warning = false;  // a warning box, else an information box
};

// The check of statuses 1 to 6 on the texts (5 and 6 on the cleaned
// texts), and the last check of status 7 on the cleaned texts; statusName
// is the chosen row's text, for the title.
AIHStatusRefusal CheckAIHStatus(int statusID, const QString& statusName, const AIHStatusTexts& texts);
// The first check of a close, on the texts as typed.
AIHStatusRefusal CheckAIHCloseTexts(const AIHStatusTexts& typed);
// The open-action check of a close: refused for any count but 0, and
// without a box of its own for a failed count (below 0; the count said why).
AIHStatusRefusal CheckAIHOpenActions(int openActions);

// The characters a one-line box (identifier, person names) takes: not Tab,
// line feed or Enter.
bool AIHLineBoxTakesChar(int code);

// A text that reads as a date in the short-date form or as an ISO date;
// invalid otherwise.
QDate AIHDateOfAnswer(const QString& answer);

}  // namespace zav
