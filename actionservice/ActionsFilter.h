#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <utility>

// The filter record of every actions grid, and its application-wide
// instances: the corrective-action register's, the review panel's and the
// grids under the improvement, incident and risk registers.
namespace zav {

// The criteria the filter record and the filter dialog's inputs hold alike,
// copied between them as they stand.
struct ActionsCriteria
{
    int LocationID = 0;  // office location id
    QString ProjectNo;   // job number
    QString ActionTitle;
    QString ActionType;
    QString Reference;
    int DepartmentID = 0;
    QString ProjectName;
    QString AssignedTo;
    QString ByDepartment;
    QDate RaisedFrom;
    QDate RaisedTo;
    QDate ActionByFrom;
    QDate ActionByTo;
    QDate ClosedFrom;
    QDate ClosedTo;
    bool ShowOverdue = false;
    bool IncludeClosed = false;

    bool operator==(const ActionsCriteria&) const = default;
};

struct ActionsFilter : ActionsCriteria
{
    // Flags[n] switches criterion n on.
    enum Switch : int {
        kLocation = 0,
        kProjectNo = 1,
        kProjectName = 2,
        kParentReference = 3,
        kTitle = 5,
        kAssignedTo = 6,
        kRaisedOn = 7,
        kActionBy = 8,
        kClosedOn = 9,
        kActionType = 10,
        kAssigneeDepartment = 11,
        kImprovementModule = 12,
        kIncidentModule = 13,
        kRiskModule = 14,
        kDepartment = 15,
    };

    // The two fields every register filter shares come first, and can be
    // given as {location, job number} as for the other filter records.
    ActionsFilter(int locationID = 0, QString projectNo = {})
    {
        LocationID = locationID;
        ProjectNo = std::move(projectNo);
    }

    QString PrioritySet;  // digits of the levels 0-3 shown; "" = all
    int ParentID = 0;     // the parent item whose actions a module grid shows; 0 = any
    bool OutstandingOnly = false;
    std::array<bool, 21> Flags{};
};

extern ActionsFilter gCorrectiveActionsFilter;
extern ActionsFilter gReviewActionsFilter;
extern ActionsFilter gSIRActionsFilter;
extern ActionsFilter gHSEActionsFilter;
extern ActionsFilter gRiskActionsFilter;

}  // namespace zav
