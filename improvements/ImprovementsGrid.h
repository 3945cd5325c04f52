#pragma once

#include "core/RegisterDescription.h"

#include <QString>
#include <QStringList>

// The improvement-request register grid as every window shows it (the
// dashboard's ssgrdSIR and the alert panel's page of requests): its 36
// columns, sorts, search columns and stored layout.
namespace zav {

const RegisterDescription& ImprovementsGrid();
QStringList ImprovementGridColumnNames();

// The ORDER BY text of the improvement-request grids, toggled by header
// clicks; "DEFAULT" or "" means the loader's own order.
extern QString gSIRSortOrder;
// The new order for a click on the column of that index (see
// RegisterDescription::clickedSortText); reads gSIRSortOrder, stores nothing.
QString GetSIRSortOrder(int columnIndex);

}  // namespace zav
