#pragma once

#include "core/RegisterDescription.h"
#include "core/RegisterLoader.h"
#include "platform/ui/WidgetForward.h"
#include "surveillance/ADIFilters.h"

#include <QString>

// The surveillance plan grid (the dashboard's ssgrdADIPlan): its 21 columns,
// sorts and stored layout, the plan filter's defaults, the query a filter and
// a sort text make, and the load.
namespace zav {

namespace db {
class SqlDialect;
}

const RegisterDescription& ADIPlanGrid();

// The plan grid's ORDER BY text, toggled by header clicks; "DEFAULT" or ""
// means the loader's own order.
extern QString gADIPlanSortOrder;
// The new order for a click on the plan grid's column of that index (see
// RegisterDescription::clickedSortText); reads gADIPlanSortOrder, stores
// nothing.
QString GetADIPlanSortOrder(int columnIndex);

// The plan filter's defaults: only the planned-start range (from 182 days
// ago to 365 days ahead, at the present time of day) on; every risk level;
// the location named by the preference "Location" and the preference
// "ProjectNo" as stored; flags 12 to 20 are kept.
void ResetADIFilter();
void ResetADIFilter(ADIFilter& filter);

// The WHERE conditions of a filter ("" when none applies) and the whole
// statement with its ORDER BY: a sort text of the plan grid, or for
// "DEFAULT", "" or a text naming anything else the latest planned start
// first, then the highest risk level (the risk level alone while Overdue or
// Cancelled is set).
// Typed texts are bound (see QueryParams): the statement comes with the
// values of its "?".
QString ADIPlanConditions(const ADIFilter& filter, const db::SqlDialect& dialect, QueryParams& params);
QString ADIPlanQuery(const ADIFilter& filter, const QString& sortText, const db::SqlDialect& dialect,
                     QVariantList& params);

// Fills the grid (the columns of ADIPlanGrid) with the activities that pass
// the filter, in the sort text's order, through the main connection. Returns
// the row to select: that of reselectID when it is 1 or more and listed;
// for reselectID below 1 the first row of the earliest planned start from
// now on and before 2029; else the first row; -1 for an empty grid.
// Failures: "ZAV - Get ADI Plan"; the rows read stay.
int GetADIPlan(ui::GridModel& grid, const ADIFilter& filter, const QString& sortText, int reselectID);

}  // namespace zav
