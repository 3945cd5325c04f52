#pragma once

#include "actionservice/ActionsFilter.h"

#include <QDate>
#include <QString>

#include <array>

// What the actions filter dialog shows, apart from its widgets: the values of
// its inputs, how they come from and go back into an actions filter record,
// what Reset puts into them, and how the criterion boxes and the two status
// boxes follow the user's changes.
namespace zav {

// Criterion boxes with an input of their own.
inline constexpr int kBoxLocation = 0;
inline constexpr int kBoxProjectNo = 1;
inline constexpr int kBoxProjectName = 2;
inline constexpr int kBoxReference = 3;
inline constexpr int kBoxHidden = 4;
inline constexpr int kBoxTitle = 5;
inline constexpr int kBoxAssignedTo = 6;
inline constexpr int kBoxRaised = 7;
inline constexpr int kBoxActionBy = 8;
inline constexpr int kBoxClosed = 9;
inline constexpr int kBoxActionType = 10;
inline constexpr int kBoxByDepartment = 11;
inline constexpr int kBoxImprovements = 12;
inline constexpr int kBoxIncidents = 13;
inline constexpr int kBoxRisks = 14;
inline constexpr int kBoxDepartment = 15;
inline constexpr int kCriterionBoxes = 16;

// ActionType is the name the type list shows, "" for the blank row, and
// LocationID the selected location row's id.
struct ActionsFilterInputs : ActionsCriteria
{
    std::array<bool, 4> Priority{};  // Low, Medium, High, Critical
    QString Location;                // the text the location list shows
    std::array<bool, kCriterionBoxes> Boxes{};  // box i edits switch i

    bool operator==(const ActionsFilterInputs&) const = default;
};

// The inputs as they open on a record. The lists are not known here:
// Location stays empty and the caller puts in what the lists select, then
// applies the opening rules.
ActionsFilterInputs ActionsFilterInputsFrom(const ActionsFilter& record);

// On opening, a location list showing no name clears box 0 and an empty
// project number clears box 1, whatever the record's switches say.
void ApplyOpeningRules(ActionsFilterInputs& inputs);

// What Reset shows: the remembered location (the preference, trimmed; the
// caller selects the row of that name) and project number (as stored), the
// default date ranges up to `today`, all priorities, no criterion box on but,
// outside review mode, the three module boxes.
ActionsFilterInputs ResetActionsFilterInputs(bool reviewMode, const QString& locationPreference,
                                             const QString& projectPreference, const QDate& today);

// The priority digits of the ticked boxes, each after one blank: " 0 2 3";
// "" when none is ticked.
QString PrioritySetText(const std::array<bool, 4>& priority);

// Copies the inputs into the record: every field the dialog shows, and
// switches 0-15 from the boxes (switch 4 from the hidden box). The record's
// OutstandingOnly, switches 16-20 and ParentID are left as they are.
void StoreActionsFilter(const ActionsFilterInputs& inputs, ActionsFilter& record);

// Run: StoreActionsFilter, then the preferences "Location" (the list's text,
// trimmed) and "ProjectNo" (trimmed), which also become the location id and
// job number of every register filter, this record included.
void RunActionsFilter(const ActionsFilterInputs& inputs, ActionsFilter& record);

// How the boxes follow the user's changes. Each takes the inputs as they are
// after the change and brings the boxes to the state the rules give.
// Any criterion box changed by hand.
void FollowCriterionBox(ActionsFilterInputs& inputs);
// A text box or a list of its own box: the box is on while the text (or the
// picked row's name) is not empty.
void FollowText(ActionsFilterInputs& inputs, int box, const QString& text);
// A date of the raised (7), action-by (8) or closed-on (9) range changed.
void FollowDate(ActionsFilterInputs& inputs, int box);
// "Show Overdue Actions" or "Include Closed Actions" ticked or cleared.
void FollowShowOverdue(ActionsFilterInputs& inputs);
void FollowIncludeClosed(ActionsFilterInputs& inputs);

}  // namespace zav
