/*
 * Keeps the PostgreSQL logins and level groups in step with the accounts in tblZAV_UserAccess.
 * StoredUserLogins reduces the table to one entry per account; ServerLoginStatements tells what an
 * entry lacks on the server, and GiveServerLogin tries to supply it. What cannot be run is
 * gathered as SQL in a LoginsOutcome, which the text routines turn into words for an
 * Administrator. ReviewServerLogins runs the whole chain at his start, comparing first and
 * changing the server only after a Yes.
 */
#include "users/ServerLogins.h"

#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/ServerDatabase.h"
#include "platform/config/Stores.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"
#include "users/Internal.h"

#include <QCryptographicHash>
#include <QMap>

namespace zav {

using namespace users_detail;

namespace {

const QString kTitle = QStringLiteral("ZAV - Server Logins");
// The preference that remembers the difference an Administrator was told of.
const QString kToldKey = QStringLiteral("ServerLoginsToldFor");

// A server database set up with the level groups.
bool onServer()
{
    db::Connection& c = gMainConnection();
    if (!c.isOpen() || c.engine() != db::Engine::PostgreSQL)
        return false;
    try {
        return DatabaseHasLevelGroups(c);
    } catch (const db::DbError& error) {
        // A failed query counts as no groups: it is logged, and the callers then leave the server
        // alone.
        logEngineText(error);
        return false;
    }
}

QString databaseName()
{
    return gMainConnection().params().database;
}

}  // namespace

QList<UserLogin> StoredUserLogins()
{
    // The map finds an account again; order keeps the sequence in which the accounts were first
    // read, which the map, sorted by key, would lose.
    QMap<QString, UserLogin> byAccount;
    QStringList order;
    db::Recordset rs;
    rs.open(gMainConnection(), QStringLiteral("SELECT NTUserName, ZAVAccessLevel, Active FROM tblZAV_UserAccess"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString stored = rs.text(QStringLiteral("NTUserName"));
        const QString account = stored.isEmpty() ? QString() : decipher(stored).trimmed();
        if (account.isEmpty())
            continue;
        const bool active = flagValue(rs.value(QStringLiteral("Active"))) != 0;
        const int level = intValue(rs, QStringLiteral("ZAVAccessLevel"), 0);
        if (!byAccount.contains(account)) {
            order << account;
            byAccount.insert(account, {account, level, active});
            continue;
        }
        UserLogin& known = byAccount[account];
        // Only an active row can change the entry. Inactive level 2 followed by active level 1
        // gives active level 1; a further active row of level 2 raises it to 2, and a later
        // inactive row changes nothing.
        if (active && (!known.active || level > known.level)) {
            known.level = level;
            known.active = true;
        }
    }
    QList<UserLogin> logins;
    for (const QString& account : order)
        logins << byAccount.value(account);
    return logins;
}

LoginsOutcome GiveServerLogins(const QList<UserLogin>& logins)
{
    LoginsOutcome outcome;
    if (!onServer())
        return outcome;
    db::Connection& c = gMainConnection();
    for (const UserLogin& login : logins) {
        QStringList left;
        QString why;
        QStringList needed;
        try {
            // Asked first, so that an account whose login is already in order is not reported as
            // given.
            needed = ServerLoginStatements(c, login.account, login.level, login.active);
        } catch (const db::DbError& error) {
            logEngineText(error);
        }
        if (needed.isEmpty())
            continue;
        if (GiveServerLogin(c, login.account, login.level, login.active, &left, &why)) {
            outcome.given << login.account;
            continue;
        }
        outcome.sql << left;
        // The text has room for one reason, so the first one stands for all.
        if (outcome.why.isEmpty())
            outcome.why = why;
    }
    return outcome;
}

QString LoginsLeftToRun(const LoginsOutcome& outcome)
{
    if (outcome.sql.isEmpty())
        return QString();
    // The strings are put in by one arg call, so a % sign in the reason or the SQL is not taken
    // for a place to fill. The join puts a semicolon between the statements and the text adds the
    // last one.
    return QStringLiteral("Zavora could not give these logins on the server itself (%1). Please have the server's "
                          "administrator run these statements on the database %2, for example with psql -d %2:"
                          "\r\n\r\n%3;")
        .arg(outcome.why.isEmpty() ? QStringLiteral("your rights on the server do not allow it") : outcome.why,
             databaseName(), outcome.sql.join(QLatin1String(";\r\n")));
}

QString LoginsAfterMigration(const LoginsOutcome& outcome)
{
    QString text = QStringLiteral(
        "Every other user of Zavora needs a login on this server under his own account name, as a member of the "
        "group of his access level (%1); Zavora gives it to each user you add or change in Configure ZAV > User "
        "Access. The server must let these logins in (peer, GSSAPI or a password in the user's ~/.pgpass), as its "
        "administrator sets it up.")
                       .arg(LevelGroups().join(QLatin1String(", ")));
    if (!outcome.given.isEmpty())
        text += QStringLiteral("\r\n\r\nThese accounts have their logins now: %1.").arg(outcome.given.join(QLatin1String(", ")));
    const QString left = LoginsLeftToRun(outcome);
    if (!left.isEmpty())
        text += QStringLiteral("\r\n\r\n") + left;
    return text;
}

void ReviewServerLogins()
{
    if (!onServer() || gCurrentUser.ZAVAccessLevel != kLevelAdministrator)
        return;
    QStringList differences;
    QList<UserLogin> logins;
    try {
        db::Connection& c = gMainConnection();
        differences = LevelGroupDifferences(c);
        for (const UserLogin& login : StoredUserLogins()) {
            if (ServerLoginStatements(c, login.account, login.level, login.active).isEmpty())
                continue;
            logins << login;
            differences << (login.active ? QStringLiteral("%1 has no login in the group %2.").arg(login.account, LevelGroup(login.level))
                                         : QStringLiteral("%1 is inactive but still in a group of Zavora.").arg(login.account));
        }
    } catch (const db::DbError& error) {
        logEngineText(error);
        return;
    }
    if (differences.isEmpty())
        return;
    // The hash keeps the stored preference at 64 characters however many differences there are; a
    // change in their text gives a new value and so a new question.
    const QString told = QString::fromLatin1(
        QCryptographicHash::hash(differences.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex());
    if (config::preference(kToldKey) == told)
        return;
    // Stored before the question, so that a No also counts as told.
    config::setPreference(kToldKey, told);
    if (ui::msgBox(QStringLiteral("On the server, what users may do is not yet as their access levels in Zavora "
                                  "ask:\r\n\r\n%1\r\n\r\nDo you want Zavora to set it right now?")
                       .arg(differences.join(QLatin1String("\r\n"))),
                   ui::Buttons::YesNo, ui::Icon::Exclamation, kTitle)
        != ui::Answer::Yes)
        return;
    LoginsOutcome outcome;
    try {
        QStringList groupsSql;
        // Groups come before logins, since a login is made a member of its level's group; SQL left
        // over keeps the same order.
        if (!BringLevelGroups(gMainConnection(), &groupsSql))
            outcome.sql << groupsSql;
    } catch (const db::DbError& error) {
        logEngineText(error);
    }
    const LoginsOutcome users = GiveServerLogins(logins);
    outcome.given = users.given;
    outcome.sql << users.sql;
    // Only the logins bring a reason; without one LoginsLeftToRun puts in its own words about
    // missing rights.
    outcome.why = users.why;
    const QString left = LoginsLeftToRun(outcome);
    ui::msgBox(left.isEmpty() ? QStringLiteral("The server's groups and the users' logins are now as their access "
                                               "levels ask.")
                              : left,
               ui::Buttons::OKOnly, left.isEmpty() ? ui::Icon::Information : ui::Icon::Exclamation, kTitle);
}

}  // namespace zav
