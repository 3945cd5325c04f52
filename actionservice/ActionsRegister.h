#pragma once


#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "core/ModuleNumbers.h"
#include "core/RowAsRead.h"

#include <QList>
#include <initializer_list>
#include <QString>
#include <QVariantMap>

// The register of actions: one row of tblZAV_ActionsRegister per action of a
// review meeting (module 2), a risk (3), an improvement request (4) or an
// incident (6). An action is open while Closed = 0, outstanding while open
// with no reply, overdue when outstanding and due today or before.
namespace zav {

namespace db {
class SqlDialect;
}
namespace ui {
class GridModel;
struct GridColumn;
}  // namespace ui

// Which action frmZAVDetailsActions opens, set by every caller before it
// shows the dialog: the action (0 = a new one; after a first save the new
// key), its parent module (2 review meeting, 3 risk, 4 improvement request,
// 6 incident; -1 = not given) and the parent item's id (0 = none).
extern int gCurrentActionID;
extern int gActionModuleNo;
extern int gActionParentID;

// One action as the details dialog edits it. Dates are short-date text, ""
// meaning none; system and action type are held by name.
struct ActionRecord
{
    int ActionID = 0;
    QString ActionTitle;
    QString ActionDescription;
    QString DateRaised;
    QString SystemName;
    int LocationID = 0;
    QString Location;
    int DepartmentID = 0;
    QString DepartmentName;
    int ParentID = 0;
    QString ParentReference;
    int MeetingID = 0;
    QString MeetingReference;
    QString ByWho;
    QString ByWhoEmail;
    QString DateClosed;
    QString ProjectNumber;
    QString ProjectName;
    QString ByWhen;
    QString ActionType;
    QString ByDepartment;
    QString ActionReply;
    QString Priority;
    int IssuedBy = 0;
    bool Closed = false;
    // The register row as it was read (field names as the engine spells
    // them), for the save to write only what changed since.
    QVariantMap StoredRow;
};

// Loads the action into the record; an unknown id leaves the record empty
// but for its id. A Null location or department reads 0.
void GetActionDetails(int actionID, ActionRecord& record);

// Open actions of one parent item; 0 for a parent id of 0 or less; -1,
// after the box "ZAV - Get Open Actions", when they could not be counted.
int GetOpenActions(ZavModule module, int parentID);
// The same by a module's stored number (ModuleNo).
int GetOpenActions(int moduleNo, int parentID);

// True when the person (whole user name, any case) has an outstanding action:
// kind LeadershipAndCommitment the review actions, any other kind
// (CorrectiveAction) the corrective actions of modules 4, 6 and 3; with
// dueSoon only those due before today + 3 days.
bool CheckActions(ZavModule kind, const QString& userName, bool dueSoon);

// What the details dialog writes for one action. Dates are ISO text.
struct ActionValues
{
    int ModuleNo = 0;
    QString DateRaised;
    int SystemID = 0;
    int LocationID = 0;
    int DepartmentID = 0;
    int ProjectID = 0;
    // The chosen parent: the meeting id for module 2, else the item's id;
    // 0 or below (none chosen, or the move refused) writes no parent column
    // for modules 3, 4 and 6.
    int ParentID = 0;
    QString ActionTitle;
    QString ActionDescription;
    int ActionTypeID = 0;
    QString ActionReply;
    QString ByWho;  // "" leaves the assignment as stored
    QString ByDepartment;
    QString ByWhoEmail;
    QString ByWhen;
    QString Priority;  // "Low", "Medium", "High", "Critical"
    bool Closed = false;
    QString DateClosed;
};

// Writes an action: actionID 0 adds one with the next free key, a positive
// id updates that row. The issuer becomes fIssuedBy when the assignee is new
// or changed. Returns the key written, or 0 after a failure, which is shown
// titled "ZAV - Save Action" and leaves the row as it was.
// An existing action is written only against the row as the window read it
// (ActionRecord::StoredRow; see RowAsRead): only the columns whose value
// differs from it are written, and only while the row still holds what was
// read there. When another user changed one of them meanwhile nothing is
// written, the box says so and read.changedMeanwhile is set; without the row
// as read nothing is written either. After a save read.row is the row as the
// window now shows it, for its next save.
using ActionRowRead = RowAsRead;
int SaveActionRow(int actionID, const ActionValues& values, int issuerID, ActionRowRead& read);

// The alerts after a successful save: a new action of priority Critical
// alerts the users it concerns; an existing open action whose priority
// changed re-sets its alerts for the new level; a closed one has its alerts
// cleared.
void UpdateActionAlerts(bool isNew, int actionID, const QString& newPriority, const QString& previousPriority,
                        bool closed);

// Resets one of the five actions filters as its panel does: the common values
// (location from the preference "Location", job number from "ProjectNo",
// dates 1930-01-01 to today, closed to 2029-01-01, all priorities) and the
// instance's own switches. ByDepartment is kept.
void ResetActionsFilter(ActionsFilter& filter, bool includeClosed, std::initializer_list<int> switchesOn);
void ResetCorrectiveActionsFilter();
void ResetReviewActionsFilter();
void ResetSIRActionsFilter();
void ResetHSEActionsFilter();
void ResetRiskActionsFilter();

// Fill the grid model with the actions of one module (2, 3, 4 or 6) or of
// the register (modules 4, 6 and 3 by switches 12-14, actions of a known
// system only), sorted by the sort text ("DEFAULT": newest raised first).
// They return the row of the action to select (0 when it is not listed), or
// -1 when the grid is empty. A module grid shows one parent item's actions
// by the filter's ParentID when above 0 (switch 3 then adds no reference
// text condition).
int GetModuleActions(ui::GridModel& grid, ZavModule module, const ActionsFilter& filter, const QString& sortText,
                     int selectID, bool allSystems = true);
// The statement GetModuleActions runs, with the values of its "?" (typed
// texts are bound, see QueryParams); "" for a module without an actions
// grid.
QString ModuleActionsQuery(ZavModule module, const ActionsFilter& filter, const QString& sortText,
                           const db::SqlDialect& dialect, QVariantList& params, bool allSystems = true);
// The same by a module's stored number (ModuleNo), for callers that hold
// one; a number of no module has no actions grid either.
int GetModuleActions(ui::GridModel& grid, int moduleNo, const ActionsFilter& filter, const QString& sortText,
                     int selectID, bool allSystems = true);
QString ModuleActionsQuery(int moduleNo, const ActionsFilter& filter, const QString& sortText,
                           const db::SqlDialect& dialect, QVariantList& params, bool allSystems = true);
int GetAllActions(ui::GridModel& grid, const ActionsFilter& filter, const QString& sortText, int selectID);
// The statement GetAllActions runs; "" when the filter shows no module.
QString AllActionsQuery(const ActionsFilter& filter, const QString& sortText, const db::SqlDialect& dialect,
                        QVariantList& params);

}  // namespace zav
