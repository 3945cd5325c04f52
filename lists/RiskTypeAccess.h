#pragma once

#include <QString>
#include <functional>

class QListWidget;

// The risk types each user may work with, as the risk area provides them
// for the settings dialog's "Risk Access" tab. Until the area registers
// them the tab stays disabled.
namespace zav {

struct RiskTypeAccess
{
    // The types the logged-in user may grant (every active type for an
    // Administrator), text and item data (Qt::UserRole) the type's id.
    std::function<void(QListWidget& list)> fillTypes;
    // The types granted to a user.
    std::function<void(int userID, QListWidget& list)> fillGranted;
    // "ADD" grants, "REMOVE" takes a grant away; reports its own failures.
    std::function<void(int userID, int typeID, const QString& action)> save;
};

void RegisterRiskTypeAccess(RiskTypeAccess access);
// nullptr until registered.
const RiskTypeAccess* FindRiskTypeAccess();
// Forgets the registration (tests).
void ClearRiskTypeAccess();

}  // namespace zav
