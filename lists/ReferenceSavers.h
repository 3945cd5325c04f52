#pragma once

#include <QString>
#include <QVariant>

// The writers of the shared reference lists. The grid savers store a whole
// configuration grid through SaveConfigGrid (see ConfigGridSaver.h): every
// row updates its stored row by the hidden id cell or is added with the next
// key; a row refused because its name is taken is reported as "<Kind> <name>
// already exists." and left out; any other failure stores nothing and says
// so. They return true when the grid was stored; the caller then reloads it.
// Each is refused, with a box titled as the saver, unless the logged-in user
// is a ZAV Officer or an Administrator as stored.
namespace zav {

namespace ui {
class GridModel;
}

// LocationID, LocationName (into Location, TABs made blanks and trimmed),
// Active (stored as the cell holds it: -1 ticked).
bool SaveLocations(const ui::GridModel& grid);
// DepartmentID, DepartmentName, Active, as SaveLocations.
bool SaveDepartments(const ui::GridModel& grid);
// ProjectID, ProjectNo, ProjectName, ClientName (all three as typed; an empty
// number is stored as none), Active 1/0. Rows without a number are left out,
// except on the first save into an empty table.
bool SaveJobsProjects(const ui::GridModel& grid);
// ScopeID, ScopeName, Active 1/0.
bool SaveSIRScopes(const ui::GridModel& grid);
// SIRTypeID, SIRType, Active 1/0.
bool SaveSIRTypes(const ui::GridModel& grid);
// ActionTypeID, ActionType, ArisingFromID (the group; 0 when the cell holds
// no number), Active as the cell holds it.
bool SaveActionTypes(const ui::GridModel& grid);
// SIRClassificationID, SIRClassification, SIRType (the type's name, looked
// up; blank or unknown: common to every type), Active 1/0.
bool SaveSIRClassifications(const ui::GridModel& grid);

// Writes one column of the location with that id: "Active" (exactly) as 1 or
// 0, any other column the value's text with TABs made blanks and trimmed;
// only while the stored column still shows `asRead`, the value as the window
// showed it (a tick for "Active", else its text): another user's change
// meanwhile is refused with a box, never written over. Nothing when no
// location has the id. False after a box.
bool SaveLocationParameter(int locationID, const QString& columnName, const QVariant& asRead, const QVariant& value);

// Adds a job taken from the sibling product's vault under the vault's own id,
// texts as given; a job already stored under that id is left as it is.
void SaveNRVJob(int projectID, const QString& projectNumber, const QString& projectName, const QString& clientName,
                bool active);

}  // namespace zav
