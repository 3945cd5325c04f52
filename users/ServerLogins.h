#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// On a server database every active user of the program logs in under his
// own account, a login of the server in the group of his access level; an
// inactive user's login is in no group. An Administrator's changes in User
// Access give them, and where his rights on the server do not reach, he is
// told exactly what to have run.
namespace zav {

struct UserLogin
{
    QString account;  // the OS account, the login's name
    int level = 0;
    bool active = false;
};

// Every stored user with an account name, deciphered; an account that
// several users share counts once, active at the highest active level.
QList<UserLogin> StoredUserLogins();

struct LoginsOutcome
{
    QStringList given;  // the accounts whose logins were made or changed
    QStringList sql;    // what is left for a login with the rights to run
    QString why;        // why Zavora could not run it itself
};

// Gives each account its login (GiveServerLogin). Nothing on a file
// database.
LoginsOutcome GiveServerLogins(const QList<UserLogin>& logins);

// The words that tell an Administrator what is left to run, and where;
// empty when nothing is.
QString LoginsLeftToRun(const LoginsOutcome& outcome);

// For the box after the migration: that every other user needs a login,
// and which were given or what is left to run.
QString LoginsAfterMigration(const LoginsOutcome& outcome);

// At an Administrator's start on a server database: when the server's
// groups or the users' logins are not as their levels ask, says so (once
// for the same difference) and offers to mend it; what his rights do not
// reach is told as the SQL to run.
void ReviewServerLogins();

}  // namespace zav
