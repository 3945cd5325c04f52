#pragma once

#include <QString>

// The rules that keep the program administrable while users' levels change.
namespace zav {

// True when a user other than `userID`, of the users currently listed (own
// users, or the copied ones while gUseNRVUsers is set), is an active
// Administrator.
bool OtherActiveAdministratorExists(int userID);

// The access level stored for a user, active or not; -1 when there is no
// such user (or it cannot be read, which is reported).
int StoredAccessLevel(int userID);

// The outcome of choosing an access level for a user.
enum class LevelChange {
    Stored,             // written at once
    NewUser,            // a user not stored yet: written with the grid
    LastAdministrator,  // refused: no other active Administrator would remain
    OwnLevel,           // refused: the logged-in user keeps the Administrator level
    Failed,             // the check failed (reported); nothing written
};

// Writes the access level (0-2) of a stored user at once, unless the
// logged-in user would lose his own Administrator level or the last active
// Administrator would go; only while the stored level is still `levelAsRead`,
// the level the window showed (Failed, after a box, when another
// administrator changed it meanwhile). Nothing is written for a user id
// below 1.
LevelChange SaveUserAccessLevel(int userID, int level, int levelAsRead);

}  // namespace zav
