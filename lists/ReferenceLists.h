#pragma once

#include "lists/ListControl.h"

#include <QString>

// The shared reference lists (management systems, office locations,
// departments, jobs and projects, improvement scopes, types, statuses and
// classifications, action types): the fillers that put them into a grid,
// combo or drop-down, and the look-ups between names and ids.
//
// Every filler empties the control, adds the first rows asked for, then one
// TAB-separated row per table row with the key first, and makes current the
// last row that matches the value to preselect (exact, case-sensitive), else
// the first row. A database failure shows "Error (<n>) <description>" titled
// with the filler's operation; the rows read until then stay.
namespace zav {

// ScopeID, ScopeName, Active by name. Blank first row: 0, "".
void GetSIRScopes(ListControl list, const QString& selectName, bool addBlank, bool activeOnly);
// SIRTypeID, SIRType, Active by name. Blank first row: 0, " ".
void GetSIRTypes(ListControl list, const QString& selectName, bool addBlank, bool activeOnly);
// SystemID, SystemCode, SystemName by name; first rows -1 " " "All ZAV
// Systems", 0 " " "Not Applicable", or (without that one) the blank 0 " " " ".
// Preselects by name when one is given, else by id. skipFirstSystem leaves
// out system 1.
void GetCertifiedSystems(ListControl list, int selectID, const QString& selectName, bool addBlank, bool activeOnly,
                         bool skipFirstSystem, bool addAll, bool addNotApplicable);
// LocationID, Location, Active by name; first rows -1 "All Office Locations"
// and the blank 0 "". Preselects by id when above 0, else by a non-empty name.
void GetLocations(ListControl list, int selectID, const QString& selectName, bool addBlank, bool activeOnly,
                  bool addAll);
// DepartmentID, DepartmentName, Active by name; preselection as GetLocations.
void GetDepartments(ListControl list, int selectID, const QString& selectName, bool addBlank, bool activeOnly);
// ProjectID, ProjectNumber, ProjectName, ClientName, Active and the project
// text ("<number> - <name>", or the name alone without a number), by number
// descending (jobs without a number last). Preselects by number when one is
// given, else by id.
void GetProjects(ListControl list, int selectID, const QString& selectNumber, bool addBlank, bool activeOnly);
// SIRStatusID, SIRStatus, Active in the statuses' own order.
void GetSIRStatus(ListControl list, const QString& selectName, bool addBlank, bool activeOnly);
// ClassificationID, ClassificationName, SIRType ("" for a classification
// common to every type), Active by name. A type above 0 (unless allTypes)
// lists that type's classifications and the common ones.
void GetSIRClassifications(ListControl list, int sirTypeID, const QString& selectName, bool addBlank,
                           bool activeOnly, bool allTypes);
// ActionTypeID, ActionType, group number (1-4, else 0), group text, Active by
// name. arisingFrom 0 or more: that group and the types for every group; a
// negative group: the management-review group and the common types when
// reviewGroup, else every type but the management-review ones.
void GetActionTypes(ListControl list, int arisingFrom, const QString& selectName, bool addBlank, bool activeOnly,
                    bool reviewGroup);

// The text of an action-type group ("Management Review" ...), "" for 0 and
// any number outside 1-4.
QString ActionGroupName(int arisingFrom);

// The id of the location, or the type, of that name (compared without regard
// to case, as the database compares names); 0 when there is none.
int GetLocationID(const QString& location);
int GetSIRType(const QString& sirType);
// The name of the classification with that id, "" when there is none.
QString GetSIRClassification(int classificationID);

}  // namespace zav
