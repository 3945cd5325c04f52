#pragma once

#include <QString>
#include <functional>

// The copy of the users of the sibling product (Nerova) into the program's
// own user table.
namespace zav {

// Copies the users of the sibling's tblHOJ_Users (read over connection slot
// 1, catalog "NRV" on the server named by the setting UseNRVServerName) into
// tblZAV_UserAccess: rows linked to a sibling user are refreshed, an own row
// not linked yet is linked when its enciphered account name is the sibling
// user's, any other sibling user is added (access level 0, no alerts, active
// unless the sibling marks it removed). A user the sibling marks removed is
// made inactive. Up to five tries to reach the server, each failed one
// followed by a wait of 60 s. The copy is stored whole or not at all.
void SynchNRVUsers();

// How the copy waits after a failed try: the server name, the number of the
// try that failed (1-5) and the time to wait.
using NRVWaitFunction = std::function<void(const QString& serverName, int attempt, int milliseconds)>;

// Installs the wait and gives back the one it replaces; an empty function
// installs the standard wait again.
NRVWaitFunction SetNRVWaitFunction(NRVWaitFunction wait);

// The standard wait: a window says that the program waits for the server
// and counts the seconds down, while the program keeps handling its events.
void WaitForNRVServer(const QString& serverName, int attempt, int milliseconds);

inline constexpr int kNRVConnectTries = 5;
inline constexpr int kNRVRetryWaitMs = 60000;

}  // namespace zav
