#pragma once

#include "core/RegisterDescription.h"

#include <QString>

// The surveillance findings grid (ssgrdADIFindings): its ten columns, the
// sort texts of its header clicks and its stored layout.
namespace zav {

const RegisterDescription& FindingsGrid();

// The findings grid's ORDER BY text, toggled by header clicks; "DEFAULT" or
// "" is the loader's own order.
extern QString gADIFindingsSortOrder;
// The new order for a click on the column of that index (see
// RegisterDescription::clickedSortText); reads gADIFindingsSortOrder.
QString GetADIFindingsSortOrder(int columnIndex);

}  // namespace zav
