#include "core/ServerDatabase.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompt.h"

#include <functional>
#include <vector>

namespace zav {

namespace {

// Names of databases and roles are the administrator's, taken exactly as
// given (no folding to lower case).
QString quoted(int, const QString& name)
{
    return db::Connection::quoteExact(name);
}

QString currentDatabase(int slot)
{
    try {
        return db::scalar(db::slot(slot), QStringLiteral("SELECT current_database()")).toString();
    } catch (const db::DbError&) {
        return QString();
    }
}

void refuse(const QString& right)
{
    gLastCommandError = QStringLiteral("[Error 42501] The right \"%1\" is not granted to any group of Zavora.").arg(right);
}

// The tables on which the users' group writes only some columns, and those
// columns: SynchNRVUsers refreshes a copied user's names and contact and adds
// new users (at level 0); InitRecordsLocation writes the records root back;
// the survey marks itself sent.
struct ProtectedTable
{
    const char* table;
    bool insert;
    QStringList updatable;
};

const std::vector<ProtectedTable>& protectedTables()
{
    static const std::vector<ProtectedTable> tables = {
        {"tblZAV_UserAccess", true,
         {QStringLiteral("NRVUserID"), QStringLiteral("UserName"), QStringLiteral("NTUserName"),
          QStringLiteral("EmailContact"), QStringLiteral("UserRole"), QStringLiteral("UserLocation"),
          QStringLiteral("UserDiscipline")}},
        {"tblZAV_Settings", false, {QStringLiteral("ZAVRecordsPath"), QStringLiteral("SurveySent")}},
    };
    return tables;
}

const ProtectedTable* findProtected(const QString& table)
{
    for (const ProtectedTable& t : protectedTables())
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool roleExists(db::Connection& c, const QString& role)
{
    return db::scalar(c, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}).isValid();
}

// The users' group's rights on one protected table, replacing any it had.
void restrictTable(db::Connection& c, const ProtectedTable& t, const QString& users, const QString& administrators)
{
    const db::SqlDialect& d = c.dialect();
    const QString table = d.quoteIdentifier(QLatin1String(t.table));
    const QString group = db::Connection::quoteExact(users);
    QStringList columns;
    for (const QString& column : t.updatable)
        columns << d.quoteIdentifier(column);
    c.exec(QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(table, group));
    c.exec(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(table, group));
    c.exec(QStringLiteral("GRANT UPDATE (%1) ON %2 TO %3").arg(columns.join(QLatin1String(", ")), table, group));
    if (!t.insert)
        return;
    c.exec(QStringLiteral("GRANT INSERT ON %1 TO %2").arg(table, group));
    // The level of a user added by the users' group is 0; the other rows are
    // as the column rights allow.
    const QString admins = db::Connection::quoteExact(administrators);
    c.exec(QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(table));
    for (const char* policy : {"zav_read", "zav_update", "zav_users_insert", "zav_administrators_all"})
        c.exec(QStringLiteral("DROP POLICY IF EXISTS %1 ON %2").arg(QLatin1String(policy), table));
    c.exec(QStringLiteral("CREATE POLICY zav_read ON %1 FOR SELECT USING (true)").arg(table));
    c.exec(QStringLiteral("CREATE POLICY zav_update ON %1 FOR UPDATE USING (true) WITH CHECK (true)").arg(table));
    c.exec(QStringLiteral("CREATE POLICY zav_users_insert ON %1 FOR INSERT TO %2 WITH CHECK (coalesce(%3, 0) = 0)")
               .arg(table, group, d.quoteIdentifier(QStringLiteral("ZAVAccessLevel"))));
    if (roleExists(c, administrators))
        c.exec(QStringLiteral("CREATE POLICY zav_administrators_all ON %1 FOR ALL TO %2 USING (true) WITH CHECK (true)")
                   .arg(table, admins));
}

int runOnSlot(int slot, const std::function<void(db::Connection&)>& work)
{
    gLastCommandError.clear();
    try {
        db::Connection& c = db::slot(slot);
        db::Transaction tx(c);
        work(c);
        tx.commit();
        return 1;
    } catch (const db::DbError& error) {
        logEngineText(error);
        gLastCommandError = QStringLiteral("[Error %1] %2\r\n(%3)").arg(error.code(), error.description(), error.sql());
        return -1;
    }
}

// Set-up steps of a new server database: under the permit of the work
// that made it (the set-up wizard's, the migration's), else an
// Administrator's. Refused, gLastCommandError says so.
Permit setUpPermit(const OpenRoutine& routine, db::Connection& connection)
{
    Permit permit = routine.openOn(connection);
    if (!permit)
        gLastCommandError = QStringLiteral("[Error %1] %2").arg(QLatin1String(db::errc::kNoPermit), permit.refusal());
    return permit;
}

// A step of the set-up's or the migration's new server database runs under
// their permit; outside them, only an Administrator's.
constexpr const char* kSetUpStep =
    "a step of the set-up's or the migration's new server database, under their permit; else an Administrator's";
constexpr const char* kSetUpRefusal = "Only an Administrator can make this change. Your access level does not allow it.";

}  // namespace

const OpenRoutine kRevokePublicRights{"RevokePublicRights", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};
const OpenRoutine kRestrictUsersGroup{"RestrictUsersGroup", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};
const OpenRoutine kGrantTablesToGroups{"GrantTablesToGroups", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};
const OpenRoutine kCreateSQLDatabase{"CreateSQLDatabase", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};
const OpenRoutine kChangeDatabaseOwner{"ChangeDatabaseOwner", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};
const OpenRoutine kCreateDatabaseUser{"CreateDatabaseUser", kSetUpStep, Writes::wholeSchema(), AdministratorStored, kSetUpRefusal};

int RevokePublicRights(int slot)
{
    const Permit permit = setUpPermit(kRevokePublicRights, db::slot(slot));
    if (!permit)
        return -1;
    const QString database = currentDatabase(slot);
    if (database.isEmpty()) {
        gLastCommandError = QStringLiteral("[Error 3704] The new database is not open.");
        return -1;
    }
    return runOnSlot(slot, [&](db::Connection& c) {
        c.exec(QStringLiteral("REVOKE CONNECT, TEMPORARY ON DATABASE %1 FROM PUBLIC").arg(quoted(slot, database)));
        c.exec(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    });
}

int RestrictUsersGroup(int slot, const QString& usersGroup, const QString& administratorsGroup)
{
    const Permit permit = setUpPermit(kRestrictUsersGroup, db::slot(slot));
    if (!permit)
        return -1;
    return runOnSlot(slot, [&](db::Connection& c) {
        for (const ProtectedTable& t : protectedTables())
            if (c.tableExists(QLatin1String(t.table)))
                restrictTable(c, t, usersGroup, administratorsGroup);
    });
}

void GrantTablesToGroups(db::Connection& c, const QStringList& tables, const QString& usersGroup,
                         const QString& administratorsGroup)
{
    const Permit permit = setUpPermit(kGrantTablesToGroups, c);
    if (!permit)
        throw db::DbError(QString::fromLatin1(db::errc::kNoPermit), AccessLevelRefusal(kLevelAdministrator));
    const bool users = roleExists(c, usersGroup);
    const bool administrators = roleExists(c, administratorsGroup);
    const db::SqlDialect& d = c.dialect();
    for (const QString& name : tables) {
        const QString table = d.quoteIdentifier(name);
        if (users) {
            if (const ProtectedTable* t = findProtected(name))
                restrictTable(c, *t, usersGroup, administratorsGroup);
            else
                c.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2")
                           .arg(table, db::Connection::quoteExact(usersGroup)));
        }
        if (administrators) {
            const QString admins = db::Connection::quoteExact(administratorsGroup);
            c.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2").arg(table, admins));
            // Later schema changes need the owner; a login outside the group
            // cannot hand the table over, and keeps it.
            db::Transaction handOver(c);
            try {
                c.exec(QStringLiteral("ALTER TABLE %1 OWNER TO %2").arg(table, admins));
                handOver.commit();
            } catch (const db::DbError&) {
                handOver.rollback();
            }
        }
    }
}

QString CreateSQLDatabase(int slot, const QString& name, const QString&, const QString&)
{
    const QString title = QStringLiteral("ZAV - Create SQL Database");
    const Permit permit = setUpPermit(kCreateSQLDatabase, db::slot(slot));
    if (!permit) {
        ui::msgBox(AccessLevelRefusal(kLevelAdministrator), ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return QString();
    }
    QString database = serverDatabaseName(name);
    for (;;) {
        if (ExecuteSQLCommand(QStringLiteral("CREATE DATABASE ") + quoted(slot, database), slot) == 1)
            return database;
        const QString failure = QStringLiteral("The SQL database '") + database +
                                QStringLiteral("' could not be created.\r\n\r\n") + gLastCommandError;
        ui::msgBox(failure, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        const QString lastError = gLastCommandError;
        const auto corrected = ui::inputBox(title, QStringLiteral("Correct the database name and try again."), database);
        // The name left as it was is refused again: giving up, not a loop.
        if (!corrected || corrected->trimmed().isEmpty() || corrected->trimmed() == database) {
            ui::msgBox(failure, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
            gLastCommandError = lastError;
            return QString();
        }
        database = corrected->trimmed();
    }
}

void ChangeDatabaseOwner(int slot, const QString& login)
{
    const Permit permit = setUpPermit(kChangeDatabaseOwner, db::slot(slot));
    if (!permit) {
        ui::msgBox(AccessLevelRefusal(kLevelAdministrator), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Change Database Owner"));
        return;
    }
    bool ok = false;
    const QString database = currentDatabase(slot);
    if (!database.isEmpty()) {
        const QString role = quoted(slot, login);
        ok = ExecuteSQLCommand(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(quoted(slot, database), role), slot) == 1;
        if (ok) {
            ok = ExecuteSQLCommand(QStringLiteral("ALTER SCHEMA public OWNER TO ") + role, slot) == 1;
            const QStringList tables = db::slot(slot).tableNames();
            for (const QString& table : tables) {
                if (!ok)
                    break;
                ok = ExecuteSQLCommand(QStringLiteral("ALTER TABLE %1 OWNER TO %2").arg(quoted(slot, table), role), slot) == 1;
            }
        }
    } else {
        gLastCommandError = QStringLiteral("[Error 3704] The new database is not open.");
    }
    if (!ok)
        ui::msgBox(QStringLiteral("Sorry, the owner of the new database could not be changed."), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, QStringLiteral("ZAV - Change Database Owner"));
}

int CreateDatabaseUser(int slot, const QString& login, bool dbDataReader, bool dbDataWriter, bool dbDdlAdmin,
                       bool dbCreator, bool serverAdmin, bool sysAdmin)
{
    gLastCommandError.clear();
    const Permit permit = setUpPermit(kCreateDatabaseUser, db::slot(slot));
    if (!permit)
        return -1;
    const QString role = quoted(slot, login);
    const QString database = currentDatabase(slot);
    if (database.isEmpty()) {
        gLastCommandError = QStringLiteral("[Error 3704] The new database is not open.");
        return -1;
    }
    bool exists = false;
    try {
        exists = db::scalar(db::slot(slot), QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {login}).isValid();
    } catch (const db::DbError& error) {
        logEngineText(error);
        gLastCommandError = QStringLiteral("[Error %1] %2").arg(error.code(), error.description());
        return -1;
    }
    // A group: its members log in under their own accounts.
    if (!exists && ExecuteSQLCommand(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role), slot) != 1)
        return -1;
    if (ExecuteSQLCommand(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(quoted(slot, database), role), slot) != 1 ||
        ExecuteSQLCommand(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role), slot) != 1)
        return -1;

    bool allGranted = true;
    auto grantOnTables = [&](const QString& rights) {
        // Tables made later (a schema upgrade) get the same rights.
        const bool ok =
            ExecuteSQLCommand(QStringLiteral("GRANT %1 ON ALL TABLES IN SCHEMA public TO %2").arg(rights, role), slot) == 1 &&
            ExecuteSQLCommand(
                QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT %1 ON TABLES TO %2").arg(rights, role), slot) == 1;
        allGranted = allGranted && ok;
    };
    if (dbDataReader)
        grantOnTables(QStringLiteral("SELECT"));
    if (dbDataWriter)
        grantOnTables(QStringLiteral("INSERT, UPDATE, DELETE"));
    if (dbDdlAdmin)
        allGranted = ExecuteSQLCommand(QStringLiteral("GRANT CREATE ON SCHEMA public TO %1").arg(role), slot) == 1 && allGranted;
    if (dbCreator) {
        refuse(QStringLiteral("dbcreator"));
        allGranted = false;
    }
    if (serverAdmin) {
        refuse(QStringLiteral("serveradmin"));
        allGranted = false;
    }
    if (sysAdmin) {
        refuse(QStringLiteral("sysadmin"));
        allGranted = false;
    }
    return allGranted ? 1 : -2;
}

}  // namespace zav
