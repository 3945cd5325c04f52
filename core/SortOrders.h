#pragma once

#include <QString>

// The ORDER BY texts of the improvement-request register grid and of the
// actions grids, toggled by header clicks. "DEFAULT" or "" means the loader's
// own order; any other text follows " ORDER BY " unchanged.
namespace zav {

// Order of the improvement-request grids (dashboard and alert panel).
extern QString gSIRSortOrder;
// Order of all five actions grids.
extern QString gActionsSortOrder;

inline const QString kDefaultSortOrder = QStringLiteral("DEFAULT");

// The new order for a click on the column of that index: its ascending text
// when the current order is its descending text or "DEFAULT", otherwise its
// descending text; "DEFAULT" for a column without an order. They read the
// global and leave it to the caller to store the result.
QString GetSIRSortOrder(int columnIndex);
QString GetActionsSortOrder(int columnIndex);

}  // namespace zav
