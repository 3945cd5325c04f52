#pragma once

#include "core/Globals.h"

#include <QString>
#include <functional>

class QWidget;

namespace zav {

// What the start-up calls of the areas built on the core. The program's entry
// point fills them in; an empty one does nothing (an empty login finds no
// user).
struct StartUpHooks
{
    std::function<void()> showSetUpWizard;  // frmHOJSetUp, modal
    // Brings an older database up to the program's tables and columns; false
    // (told to the user) when it could not, and the program ends.
    std::function<bool()> upgradeDatabase;
    std::function<void()> synchNRVUsers;    // SynchNRVUsers
    // GetUserSettings with the account name: the user id found, or -1.
    std::function<int(UserRecord&, const QString& account)> getUserSettings;
    // Once the user is logged in, before the first windows: what the start
    // found to tell him (the upgrade's notes for an Administrator).
    std::function<void()> afterLogin;
    // After an Administrator's login on a server database: tells him where
    // the server's groups and the users' logins differ from their levels.
    std::function<void()> reviewServerLogins;
    // Creates frmZAVMain into gMainWindow and shows frmZAVMonitor.
    std::function<void()> createFirstWindows;
};
extern StartUpHooks gStartUpHooks;

// The required database version.
inline constexpr const char* kRequiredDBVersion = "3.2.0";

// Takes the program from its launch to the open database, the logged-in user
// and the first windows. False when the process is to end.
bool StartProgram();

// Gives up this process's claim to be the running instance (a later
// StartProgram claims it again).
void ReleaseProgramInstance();

// The account name as the login uses it: a name longer than 24 characters
// does not fit and reads as "".
QString FitAccountName(const QString& account);

// The program's version, "3.2.0" for this build.
QString GetVersionText();
// The program carries no string resources: nothing to localise.
void LocaliseForm(QWidget* form);

// Compares dotted versions component by component, missing components being
// 0 and a non-numeric component reading its leading digits: <0, 0, >0.
int CompareVersions(const QString& a, const QString& b);

// Installation key names.
inline constexpr const char* kCipherKeySetting = "CipherKey";

}  // namespace zav
