#pragma once

#include "actionservice/ActionsRegister.h"

#include <QDate>
#include <QString>

// The data rules of the action details dialog, apart from its widgets.
namespace zav {

// Priority index (0 Low ... 3 Critical) to the days an assignee gets: 30,
// 14, 7 or 1; any other index counts as Low.
int ActionByDays(int priorityIndex);
QDate ActionByFromPriority(int priorityIndex, const QDate& today);

// The save rule: a title and the action required are both given; blanks
// alone give nothing.
bool ActionSaveRuleHolds(const QString& title, const QString& details);
// The caption of the first of the two that is blank after trimming ("Action
// Title", "Action Required"), "" when both are given.
QString ActionBlankRequiredField(const QString& title, const QString& details);

// The arising-from choices of a corrective action: 2 improvement request, 3
// incident, 4 risk; 1 is the review meeting. 0 for any other module, and no
// module for any other choice.
int ArisingChoiceOfModule(std::optional<ZavModule> module);
std::optional<ZavModule> ModuleOfArisingChoice(int choice);

// The action-type group of a parent module: 1 review, 2 improvement, 3
// incident, 4 risk; -1 for any other module.
int ActionTypeGroupOfModule(std::optional<ZavModule> module);

// An existing action whose chosen parent (not 0) differs from the one it was
// opened with asks before it moves; new actions never ask.
bool ActionMoveNeedsQuestion(int actionID, int chosenParentID, int openedParentID);

// The help topic: 860 for a new action; for an existing one by the tab shown
// (0 Request 860, 1 Classification 870, 2 Assign 880, 3 Response 1550).
int ActionHelpContext(bool newAction, int tabIndex);

// Typed characters the boxes refuse, by character code (copy 3, paste 22,
// Backspace 8 as the key codes give them). Assigned To takes 3, 8, 22, 32-38
// and 40-127; Email Contact takes everything but Tab, line feed and Enter.
bool AssigneeAcceptsChar(int code);
bool EmailContactAcceptsChar(int code);

// What the dialog's controls show when it saves: ids of the chosen rows (an
// unchosen list gives its "no row" id, read as 0), dates and texts.
struct ShownActionValues
{
    int moduleNo = 0;
    QDate raisedOn;
    qint64 systemID = 0;
    qint64 locationID = 0;
    qint64 departmentID = 0;
    qint64 jobID = 0;
    qint64 meetingID = 0;
    // The parent chosen in a corrective action's list: -1 when the move was
    // refused, 0 for none.
    qint64 parentID = 0;
    QString title;
    QString details;
    qint64 actionTypeID = 0;
    QString reply;
    QString assignee;
    QString assigneeFrom;
    QString emailContact;
    QDate actionBy;
    QString priority;
    bool closed = false;
    QDate closedOn;
};

// The row values SaveActionRow writes from what is shown.
ActionValues PickActionValues(const ShownActionValues& shown);

}  // namespace zav
