#pragma once

#include <QString>
#include <functional>

class QListWidget;

// The risk types each user may work with, as the risk area provides them
// for the settings dialog's "Risk Access" tab and the set-up wizard. Until
// the area registers them the tab stays disabled and the wizard grants none.
namespace zav {

namespace db {
class Connection;
}
class Permit;

struct RiskTypeAccess
{
    // The types the logged-in user may grant (every active type for an
    // Administrator), text and item data (Qt::UserRole) the type's id.
    std::function<void(QListWidget& list)> fillTypes;
    // The types granted to a user.
    std::function<void(int userID, QListWidget& list)> fillGranted;
    // "ADD" grants, "REMOVE" takes a grant away; reports its own failures.
    std::function<void(int userID, int typeID, const QString& action)> save;
    // Grants a type on a connection whose transaction the caller holds (the
    // set-up wizard's first administrator), under the permit it hands on;
    // throws DbError.
    std::function<void(db::Connection& connection, int userID, int typeID, const Permit& caller)> grant;
};

void RegisterRiskTypeAccess(RiskTypeAccess access);
// nullptr until registered.
const RiskTypeAccess* FindRiskTypeAccess();
// Forgets the registration (tests).
void ClearRiskTypeAccess();

}  // namespace zav
