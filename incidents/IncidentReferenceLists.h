#pragma once

#include "lists/ListControl.h"
#include "platform/ui/WidgetForward.h"

#include <QString>
#include <array>

// The incident reference lists: types and ranked severities, numbered within
// their management system; the three levels of classification; the seven
// statuses. Fillers empty the control, add their TAB-separated rows (id
// first) and make the preselected row current (the first row when none
// matches); a combo then shows its display column, which the caller names
// "Type", "Severity", "Classification" or "Status". A database failure shows
// "Error (<n>) <description>" titled with the filler's operation and keeps
// the rows read until then.
namespace zav {

struct ConfigGridOutcome;

// Entries 1 to 7 hold the status names in id order (filled by
// GetIncidentStatusList without a target); entry 0 is never written.
extern std::array<QString, 9> gIHStatusNames;

// IHTypeID, IHType, Active of the system's types by name; blank first row
// "0", " ".
void GetIncidentTypes(ListControl list, int systemID, int selectID, bool addBlank, bool activeOnly);
// IHSeverityID, Severity, SeverityDefinition, Active of the system's
// severities by ranking, ascending or descending; no blank row. The system
// comes before the control.
void GetIncidentSeverityList(int systemID, ListControl list, int selectID, bool ascending, bool activeOnly);
// Every severity of the system, highest ranking number first, as items of
// the list (the id as item data, Qt::UserRole); an item is ticked when
// `chosenIDs` holds its id between semicolons (";3;12;").
void GetIncidentSeverityItems(int systemID, QListWidget& list, const QString& chosenIDs);

// Level 1. A combo gets ID and "<code> - <name>" of the classifications of
// the system or of every system (0) and of the type or of every type (0);
// any other control gets every classification, whatever system and type:
// ID, Code, Classification1, Description, fSystemID, SystemName, fTypeID,
// IHType, Active. By name; blank first row "0", "".
void GetIncidentClassifications1(ListControl list, int systemID, int typeID, int selectID, bool addBlank,
                                 bool activeOnly);
// Levels 2 and 3: ID and "<code> - <name>" ("<name>" without a code) of the
// classifications under the parent or under every parent (0), by name;
// blank first row "0", "".
void GetIncidentClassifications2(ListControl list, int classification1ID, int selectID, bool addBlank,
                                 bool activeOnly);
void GetIncidentClassifications3(ListControl list, int classification2ID, int selectID, bool addBlank,
                                 bool activeOnly);
// IHStatusID, IHStatus in id order. Without a control: fills gIHStatusNames.
void GetIncidentStatusList(ListControl list, int selectID = 0);
void GetIncidentStatusList();

// The configuration grids' savers (SaveConfigGrid): each grid row updates
// the row its id cell names or is added under the next key (types and
// severities: the next number of their system, 1, 2, 3... in a system
// without rows); a name the system already has is refused with the Part's
// "already exists" box and the other rows are stored; any other failure is
// reported and stores nothing. True when the grid was stored; `outcome`
// (optional) tells the rows refused and the keys of the rows added.
//
// Types grid: IHTypeID, IHType, Active (stored as the check box gives it).
bool SaveAIHTypes(const ui::GridModel& grid, int systemID, ConfigGridOutcome* outcome = nullptr);
// Severities grid: IHSeverityID, IHSeverity, IHSeverityDefinition, Active
// (stored 1 or 0); a severity's ranking is its place in the grid from the
// top, 1 first. The grid is walked from the foot up, so of several new rows
// the lowest gets the smallest new number.
bool SaveAIHSeverities(const ui::GridModel& grid, int systemID, ConfigGridOutcome* outcome = nullptr);
// Level-1 grid: ID, Code, Classification, Description, SystemID, SystemName,
// IHTypeID, IHType, Active (stored 1 or 0).
bool SaveAIHClassifications(const ui::GridModel& grid, ConfigGridOutcome* outcome = nullptr);

}  // namespace zav
