#include "core/ServerDatabase.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/ui/Prompt.h"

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

}  // namespace

QString CreateSQLDatabase(int slot, const QString& name, const QString&, const QString&)
{
    const QString title = QStringLiteral("ZAV - Create SQL Database");
    QString database = serverDatabaseName(name);
    for (;;) {
        if (ExecuteSQLCommand(QStringLiteral("CREATE DATABASE ") + quoted(slot, database), slot) == 1)
            return database;
        const QString failure = QStringLiteral("The SQL database '") + database +
                                QStringLiteral("' could not be created.\r\n\r\n") + gLastCommandError;
        ui::msgBox(failure, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        const QString lastError = gLastCommandError;
        const auto corrected = ui::inputBox(title, QStringLiteral("Correct the database name and try again."), database);
        if (!corrected || corrected->trimmed().isEmpty()) {
            ui::msgBox(failure, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
            gLastCommandError = lastError;
            return QString();
        }
        database = corrected->trimmed();
    }
}

void ChangeDatabaseOwner(int slot, const QString& login)
{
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
