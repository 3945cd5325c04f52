#pragma once

#include "core/RegisterDescription.h"

#include <QString>
#include <QStringList>

// The equipment register grid as every window shows it (the dashboard's
// ssgrdIMTE and the alert panel's page of equipment): its 37 columns, their
// colours, the header-click sorts, the default display order and the stored
// layout "IMTEGrid".
namespace zav {

const RegisterDescription& EquipmentGrid();
QStringList EquipmentGridColumnNames();

// The register grid's ORDER BY text, "DEFAULT" for the loader's own order.
extern QString gIMTESortOrder;
// The order after a click on the heading of column `columnIndex`, read
// against gIMTESortOrder (stored by the caller): a sortable column toggles
// (ascending first after "DEFAULT" or its own descending order, else
// descending), the Indicator keeps the order, any other column gives
// "DEFAULT".
QString GetIMTESortOrder(int columnIndex);

}  // namespace zav
