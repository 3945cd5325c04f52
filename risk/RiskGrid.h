#pragma once

#include "core/RegisterDescription.h"

#include <QString>

// The risk and opportunity register grid as every window shows it (the
// dashboard's ssgrdRisk and the alert panel's page of risks): its 37
// columns, the header-click sorts, the searched columns and stored layout.
namespace zav {

const RegisterDescription& RiskGrid();

// The ORDER BY text of the risk grids (dashboard and alert panel), toggled
// by header clicks; "DEFAULT" or "" means the loader's own order.
extern QString gRiskSortOrder;
// The new order for a click on the risk grid's column of that design index
// (RegisterDescription::clickedSortText); reads gRiskSortOrder, stores
// nothing.
QString GetRiskSortOrder(int columnIndex);

// The impacts grid under the risk grid: the nine columns GetROImpacts
// fills, as the dashboard shows them, and their sorts.
const RegisterDescription& RiskImpactsGrid();

// The ORDER BY text of the impacts grid under the risk grid, and the new
// one for a click on its column of that index ("DEFAULT" for a column that
// does not sort); reads gRiskImpactsSortOrder, stores nothing.
extern QString gRiskImpactsSortOrder;
QString GetRiskImpactsSortOrder(int columnIndex);

}  // namespace zav
