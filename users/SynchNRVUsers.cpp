#include "users/SynchNRVUsers.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompt.h"
#include "users/Internal.h"

#include <algorithm>
#include <vector>

namespace zav {

using namespace users_detail;

namespace {

NRVWaitFunction& waitFunction()
{
    static NRVWaitFunction wait = WaitForNRVServer;
    return wait;
}

struct SiblingUser
{
    int id = 0;
    QString name;
    QString account;  // plain
    QString email;    // plain
    QString role;
    QString location;
    QString discipline;
    bool removed = true;
};

QString textOf(const db::Recordset& rs, const QString& field)
{
    return rs.isNull(field) ? QString(QLatin1String("")) : rs.text(field);
}

std::vector<SiblingUser> readSiblingUsers()
{
    db::Connection& nrv = db::slot(db::kNRVSlot);
    db::Recordset rs;
    // The sibling's built-in administrator is never copied.
    rs.open(nrv,
            QStringLiteral("SELECT * FROM tblHOJ_Users WHERE NOT (")
                + nrv.dialect().ciEquals(QStringLiteral("UserName"), QStringLiteral("?")) + QLatin1Char(')'),
            {gNRVAdminUserName});
    std::vector<SiblingUser> users;
    for (; !rs.eof(); rs.moveNext()) {
        SiblingUser u;
        // Copied users are told apart from the program's own by a positive
        // sibling id; a row without one cannot be linked.
        u.id = intValue(rs, QStringLiteral("UserID"));
        if (u.id <= 0)
            continue;
        u.name = textOf(rs, QStringLiteral("UserName"));
        u.account = textOf(rs, QStringLiteral("NTUserName"));
        u.email = textOf(rs, QStringLiteral("EmailContact"));
        u.role = textOf(rs, QStringLiteral("UserRole"));
        u.location = textOf(rs, QStringLiteral("UserLocation"));
        u.discipline = textOf(rs, QStringLiteral("UserDiscipline"));
        // No value counts as removed.
        u.removed = rs.isNull(QStringLiteral("RemovedUser")) || flagValue(rs.value(QStringLiteral("RemovedUser"))) != 0;
        users.push_back(u);
    }
    return users;
}

void copyUsers(const std::vector<SiblingUser>& siblings)
{
    db::Connection& conn = gMainConnection();
    db::Transaction tx(conn);
    // Two programs starting at the same moment would both add a new sibling
    // user; the second waits here for the first one's copy and then finds it.
    conn.exec(QStringLiteral("UPDATE tblZAV_Settings SET SettingID = SettingID WHERE SettingID = 1"));

    db::Recordset own;
    own.open(conn, QStringLiteral("SELECT * FROM tblZAV_UserAccess ORDER BY UserID DESC"));
    qint64 nextID = own.eof() ? 1 : own.value(QStringLiteral("UserID")).toLongLong() + 1;

    // The own row of a sibling user: linked by its id, else an unlinked row
    // of the same account. The cursor is on it when there is one.
    const auto findOwn = [&own](const SiblingUser& s, const QString& account) {
        own.setFilter(QStringLiteral("NRVUserID = %1").arg(s.id));
        if (!own.eof() || s.account.isEmpty())
            return !own.eof();
        own.setFilter(QStringLiteral("(NRVUserID = 0 OR NRVUserID IS NULL) AND NTUserName = ") + filterLiteral(account),
                      db::CaseSensitive);
        return !own.eof();
    };
    // The new users' keys claimed together, and every write sent along: a
    // copy costs the same exchanges however many users it copies.
    std::vector<qint64> keys;
    for (const SiblingUser& s : siblings)
        if (!findOwn(s, encipher(s.account)))
            keys.push_back(nextID + qint64(keys.size()));
    own.setFilter(QString());
    keys = db::reserveNewKeys(conn, QStringLiteral("tblZAV_UserAccess"), {}, keys);
    std::sort(keys.begin(), keys.end());
    size_t keysTaken = 0;

    for (const SiblingUser& s : siblings) {
        const QString account = encipher(s.account);
        const bool found = findOwn(s, account);
        // More new users than the first look found (two siblings of one
        // unlinked account): the rest are numbered one by one.
        const bool reserved = !found && keysTaken < keys.size();
        if (!found) {
            own.setFilter(QString());
            own.addNew();
            own.setValue(QStringLiteral("UserID"), reserved ? keys[keysTaken++] : nextID);
            own.setValue(QStringLiteral("ZAVAccessLevel"), 0);
            own.setValue(QStringLiteral("RiskAlertLevel"), -1);
            own.setValue(QStringLiteral("PriorityAlertLevel"), -1);
            own.setValue(QStringLiteral("SendIMTENotifications"), 0);
            own.setValue(QStringLiteral("Active"), s.removed ? 0 : 1);
        } else if (s.removed) {
            own.setValue(QStringLiteral("Active"), 0);
        }
        if (intValue(own, QStringLiteral("NRVUserID")) == 0)
            own.setValue(QStringLiteral("NRVUserID"), s.id);
        own.setValue(QStringLiteral("UserName"), s.name);
        own.setValue(QStringLiteral("NTUserName"), account);
        own.setValue(QStringLiteral("EmailContact"), s.email.isEmpty() ? QString() : encipher(s.email));
        own.setValue(QStringLiteral("UserRole"), s.role);
        own.setValue(QStringLiteral("UserLocation"), s.location);
        own.setValue(QStringLiteral("UserDiscipline"), s.discipline);
        if (found)
            own.updateAlongWithNext();
        else if (reserved)
            own.insertAlongWithNext();
        else
            own.update();
        if (!found)
            nextID = std::max(nextID, own.value(QStringLiteral("UserID")).toLongLong() + 1);
        own.setFilter(QString());
    }
    tx.commit();
}

}  // namespace


NRVWaitFunction SetNRVWaitFunction(NRVWaitFunction wait)
{
    NRVWaitFunction previous = waitFunction();
    waitFunction() = wait ? std::move(wait) : NRVWaitFunction(WaitForNRVServer);
    return previous;
}

// Before anyone logs in at start-up, and at every refresh, for whoever is
// logged in: its callers take it only when the users come from NRV.
const OpenRoutine kOpenSynchNRVUsers{"SynchNRVUsers",
                                     "copies the sibling product's users at start-up, before any login, and at "
                                     "every refresh, when the users come from that product", Writes{"tblZAV_Settings", "tblZAV_UserAccess"}};

void SynchNRVUsers()
{
    const Permit permit = kOpenSynchNRVUsers.open();
    if (!permit)
        return;
    const QString listTitle = QStringLiteral("ZAV - Synch NRV User List");
    const QString server = GetZAVSetting(QStringLiteral("UseNRVServerName"));
    if (server.isEmpty()) {
        ui::msgBox(QStringLiteral("NRV server '%1' is invalid.").arg(server), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   listTitle);
        return;
    }

    bool connected = false;
    for (int attempt = 1; attempt <= kNRVConnectTries && !connected; ++attempt) {
        connected = OpenConnection(db::kNRVSlot, server, QStringLiteral("NRV"), true);
        if (!connected)
            waitFunction()(server, attempt, kNRVRetryWaitMs);
    }
    if (!connected) {
        CloseConnection(db::kNRVSlot);
        ui::msgBox(QStringLiteral("NRV server '%1' could not be contacted.").arg(server), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, listTitle);
        return;
    }

    try {
        const std::vector<SiblingUser> siblings = readSiblingUsers();
        if (!siblings.empty())
            copyUsers(siblings);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Synch NRV Users"), error);
    }
    CloseConnection(db::kNRVSlot);
}

}  // namespace zav
