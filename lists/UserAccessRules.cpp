/*
 * Decides whether a user's access level may change, so that an active Administrator remains.
 * SaveUserAccessLevel turns away an unstored user, then a lower level for the logged-in user, then
 * one for the last Administrator, and only then writes through SaveUserAccess. The helpers in the
 * unnamed namespace let database errors through, and their callers report them.
 */
#include "lists/UserAccessRules.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "users/UserAdmin.h"

namespace zav {

namespace {

// Own and copied users share one table; NRVUserID tells them apart.
QString population()
{
    return gUseNRVUsers ? QStringLiteral("NRVUserID > 0") : QStringLiteral("NRVUserID = 0");
}

bool isActiveAdministrator(int userID)
{
    const QVariant found = db::scalar(gMainConnection(),
                                      QStringLiteral("SELECT UserID FROM tblZAV_UserAccess WHERE UserID = ? "
                                                     "AND ZAVAccessLevel = 2 AND Active <> 0"),
                                      {userID});
    return found.isValid();
}

// Throws on a failed query, so that SaveUserAccessLevel can tell a failure from there being no
// other Administrator; OtherActiveAdministratorExists gives false for both.
bool otherActiveAdministrator(int userID)
{
    const QVariant found = db::scalar(
        gMainConnection(),
        QStringLiteral("SELECT UserID FROM tblZAV_UserAccess WHERE UserID <> ? AND ZAVAccessLevel = 2 "
                       "AND Active <> 0 AND %1")
                .arg(population()) +
            gMainConnection().dialect().limit(1),
        {userID});
    return found.isValid();
}

}  // namespace

bool OtherActiveAdministratorExists(int userID)
{
    try {
        return otherActiveAdministrator(userID);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Save User Access"), error);
        return false;
    }
}

int StoredAccessLevel(int userID)
{
    try {
        const QVariant level = db::scalar(gMainConnection(),
                                          QStringLiteral("SELECT ZAVAccessLevel FROM tblZAV_UserAccess WHERE UserID = ?"),
                                          {userID});
        // -1 stays distinct from a stored level of 0.
        return level.isValid() ? level.toInt() : -1;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get User Access"), error);
        return -1;
    }
}


LevelChange SaveUserAccessLevel(int userID, int level, int levelAsRead)
{
    if (userID < 1)
        return LevelChange::NewUser;
    // Setting the Administrator level cannot reduce their number, so both checks are skipped for
    // it.
    if (level != kLevelAdministrator) {
        if (userID == gCurrentUser.UserID)
            return LevelChange::OwnLevel;
        bool lastOne = false;
        try {
            // The second query runs only when the user is an active Administrator himself;
            // lowering anyone else cannot take away the last one.
            lastOne = isActiveAdministrator(userID) && !otherActiveAdministrator(userID);
        } catch (const std::exception& error) {
            ShowError(QStringLiteral("ZAV - Save User Access"), error);
            return LevelChange::Failed;
        }
        if (lastOne)
            return LevelChange::LastAdministrator;
    }
    if (!SaveUserAccess(userID, QStringLiteral("ZAVAccessLevel"), levelAsRead, level))
        return LevelChange::Failed;
    return LevelChange::Stored;
}

}  // namespace zav
