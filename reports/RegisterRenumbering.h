#pragma once

#include <QString>

namespace zav::db {
class Connection;
}

// Maintenance: new references for every incident, improvement request, risk
// and audit, drill or inspection, in date order: the register's prefix, the
// two-digit year of the row's date and a counter of at least four digits
// that starts again with each year ("ORX-AIH-190003"). Undated rows come
// first with no year. Each register counts on its own. No menu, command or
// button runs it.
namespace zav::reports {

inline const QString kRenumberTitle = QStringLiteral("ZAV - Clean Register References");

// All four registers or none: a failure is shown in a warning box and leaves
// every reference as it was. True when the new references were stored.
bool RenumberRegisterReferences(db::Connection& connection);
bool RenumberRegisterReferences();

}  // namespace zav::reports
