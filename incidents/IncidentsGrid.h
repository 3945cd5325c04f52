#pragma once

#include "core/RegisterDescription.h"

#include <QString>

// The accident, incident and hazard register grid (the dashboard's
// ssgrdHSE): its 39 columns, sorts, search columns and stored layout.
namespace zav {

const RegisterDescription& IncidentsGrid();

// The ORDER BY text of the incident grid, toggled by header clicks;
// "DEFAULT" or "" means the loader's own order (newest occurrence first).
extern QString gHSESortOrder;
// The new order for a click on the column of that index (see
// RegisterDescription::clickedSortText); reads gHSESortOrder, stores nothing.
QString GetAIHSortOrder(int columnIndex);

}  // namespace zav
