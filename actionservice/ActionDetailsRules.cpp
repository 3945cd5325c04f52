/*
 * Holds the action details dialog's decisions as functions that keep no state and touch no widget.
 * Modules and arising-from choices are converted both ways through one table, kArising, from which
 * the type group is derived too. PickActionValues turns what the controls show into the row to be
 * written, passing each list id through idOrZero.
 */
#include "actionservice/ActionDetailsRules.h"

#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"

#include <iterator>
#include <limits>

namespace zav {

namespace {

// Narrows a list's 64-bit id to the int a row holds. The "no row" id and values outside int's
// range become 0 rather than wrapping: 3000000000 gives 0.
int idOrZero(qint64 id)
{
    if (id == ui::DataCombo::kNoId || id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(id);
}

}  // namespace

int ActionByDays(int priorityIndex)
{
    switch (priorityIndex) {
    case 1: return 14;
    case 2: return 7;
    case 3: return 1;
    default: return 30;
    }
}

QDate ActionByFromPriority(int priorityIndex, const QDate& today)
{
    // Priority 2 on 30 January gives 6 February, seven days on.
    return today.addDays(ActionByDays(priorityIndex));
}

bool ActionSaveRuleHolds(const QString& title, const QString& details)
{
    return ActionBlankRequiredField(title, details).isEmpty();
}

QString ActionBlankRequiredField(const QString& title, const QString& details)
{
    if (title.trimmed().isEmpty())
        return QStringLiteral("Action Title");
    if (details.trimmed().isEmpty())
        return QStringLiteral("Action Required");
    return {};
}

namespace {

// The modules of the arising-from choices 1 to 4.
constexpr ZavModule kArising[] = {ZavModule::LeadershipAndCommitment, ZavModule::NonConformanceAndImprovement,
                                  ZavModule::AccidentIncidentAndHazard, ZavModule::RiskAndOpportunity};

}  // namespace

int ArisingChoiceOfModule(std::optional<ZavModule> module)
{
    // Choices count from 1 and the table from 0, so choice 3 is kArising[2]. An empty module
    // equals no entry and gives 0.
    for (int choice = 1; choice <= int(std::size(kArising)); ++choice)
        if (module == kArising[choice - 1])
            return choice;
    return 0;
}

std::optional<ZavModule> ModuleOfArisingChoice(int choice)
{
    if (choice < 1 || choice > int(std::size(kArising)))
        return std::nullopt;
    return kArising[choice - 1];
}

int ActionTypeGroupOfModule(std::optional<ZavModule> module)
{
    const int choice = ArisingChoiceOfModule(module);
    return choice == 0 ? -1 : choice;
}

bool ActionMoveNeedsQuestion(int actionID, int chosenParentID, int openedParentID)
{
    // Action 12 opened with parent 5 asks when 8 is chosen, but not for 5 or 0.
    return actionID > 0 && chosenParentID != 0 && chosenParentID != openedParentID;
}

int ActionHelpContext(bool newAction, int tabIndex)
{
    if (newAction)
        return 860;
    switch (tabIndex) {
    case 1: return 870;
    case 2: return 880;
    case 3: return 1550;
    default: return 860;
    }
}

bool AssigneeAcceptsChar(int code)
{
    // From 32 to 127 only 39, the apostrophe, is refused.
    return code == 3 || code == 8 || code == 22 || (code >= 32 && code <= 38) || (code >= 40 && code <= 127);
}

bool EmailContactAcceptsChar(int code)
{
    return code != 9 && code != 10 && code != 13;
}

ActionValues PickActionValues(const ShownActionValues& s)
{
    ActionValues v;
    v.ModuleNo = s.moduleNo;
    v.DateRaised = sys::isoDate(s.raisedOn);
    v.SystemID = idOrZero(s.systemID);
    v.LocationID = idOrZero(s.locationID);
    v.DepartmentID = idOrZero(s.departmentID);
    v.ProjectID = idOrZero(s.jobID);
    // Meeting and parent come from separate lists, so the module number decides which id is stored
    // as the parent.
    v.ParentID = ModuleFromNo(s.moduleNo) == ZavModule::LeadershipAndCommitment ? idOrZero(s.meetingID)
                                                                                : idOrZero(s.parentID);
    v.ActionTitle = s.title;
    v.ActionDescription = s.details;
    v.ActionTypeID = idOrZero(s.actionTypeID);
    v.ActionReply = s.reply;
    v.ByWho = s.assignee;
    v.ByDepartment = s.assigneeFrom;
    v.ByWhoEmail = s.emailContact;
    v.ByWhen = sys::isoDate(s.actionBy);
    v.Priority = s.priority;
    v.Closed = s.closed;
    // An open action gets an empty closing date, whatever date the control shows.
    v.DateClosed = s.closed ? sys::isoDate(s.closedOn) : QString();
    return v;
}

}  // namespace zav
