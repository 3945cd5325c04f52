/*
 * Creates and removes Zavora databases: a local SQLite file in a single call, or a PostgreSQL
 * database in steps. On the server, create builds under a working name, tables and group rights
 * follow, giveFinalName renames the result and finish keeps it. Two shared connection slots carry
 * this: the master slot issues the create, rename and drop commands, the migrate slot works inside
 * the new database. Rights and tables must be done before giveFinalName, which closes the migrate
 * slot. Until finish clears created_, the destructor drops whatever was made.
 */
#include "setup/NewDatabase.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/ServerDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Schema.h"
#include "platform/db/Slots.h"
#include "platform/sys/Folders.h"
#include "platform/ui/Prompt.h"
#include "core/schema/ZavSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zav {

namespace {

// SQLite may leave write-ahead or journal files beside the database, and one left behind could be
// taken for part of a later file of the same name. Results are ignored, so a file that is not
// there does no harm.
void removeDatabaseFiles(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

// The engine's text goes to the log, while the caller gets only the short form for display, the
// code in brackets and then the description.
QString describeCreateError(const db::DbError& error)
{
    logEngineText(error);
    return QStringLiteral("[%1] %2").arg(error.code(), error.description());
}

// A result of 1 is success and shows nothing, -2 means the group exists with some rights missing,
// and other values count as not made a user. The box appends gLastCommandError as it stands, so
// call this straight after the command that failed.
void reportGroup(int result, const QString& group)
{
    if (result == 1)
        return;
    const QString text = result == -2
                             ? QStringLiteral("Not every right could be granted to the group '%1' on the new database.")
                             : QStringLiteral("The group '%1' could not be made a user of the new database.");
    ui::msgBox(text.arg(group) + QStringLiteral("\r\n\r\n") + gLastCommandError, ui::Buttons::OKOnly,
               ui::Icon::Exclamation, QStringLiteral("ZAV - Create Database User"));
}

}  // namespace

QString DefaultDatabaseFolder()
{
    return QDir::cleanPath(sys::appData() + QStringLiteral("/ORX/Zavora"));
}

// A new database, file or server, is made where none is: nothing stored is
// there to guard, and no user is stored yet to hold a level.
const OpenRoutine kOpenCreateLocalDatabase{"CreateLocalDatabase",
                                           "makes a new database file where none is, at set-up", Writes::wholeSchema()};
const OpenRoutine kOpenNewServerDatabase{"NewServerDatabase::create",
                                         "makes a new server database at set-up, or the migration's new one after it "
                                         "checked Administrator", Writes::wholeSchema()};
const OpenRoutine kOpenDropServerDatabase{"DropServerDatabase",
                                          "the set-up wizard removes the server database it made a moment ago", Writes::wholeSchema()};

// Returns false with the reason in why, which may be null. Nothing is left open on return, and a
// failed attempt takes its half-made files away again.
bool CreateLocalDatabase(const QString& folder, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    const QString dir = QDir::cleanPath(folder.trimmed());
    // A relative path would depend on the working directory of the moment. A folder of blanks only
    // is trimmed to nothing and refused here too.
    if (dir.isEmpty() || QDir::isRelativePath(dir))
        return fail(QStringLiteral("Please give the full path of the database folder."));
    if (!QDir().mkpath(dir))
        return fail(QStringLiteral("The folder %1 could not be created.").arg(dir));
    const QString file = dir + QLatin1Char('/') + QLatin1String(kDatabaseFileName);
    // This check has to stay ahead of the open: the failure paths below delete the file by name
    // and would otherwise destroy a database that was already there.
    if (QFileInfo::exists(file))
        return fail(QStringLiteral("A Zavora database (%1) already exists in the folder %2.")
                        .arg(QLatin1String(kDatabaseFileName), dir));

    db::Connection connection;
    Permit permit = kOpenCreateLocalDatabase.open();
    permit.cover(connection);
    db::ConnectionParams params = db::ConnectionParams::sqlite(file);
    params.createIfMissing = true;
    if (!connection.open(params)) {
        const QString reason = describeCreateError(connection.lastError());
        removeDatabaseFiles(file);
        return fail(reason);
    }
    try {
        ZavSchema().create(connection);
    } catch (const db::DbError& error) {
        // Closed before the removal because Windows does not delete a file that is still open. The
        // reason comes from the caught error, so closing does not lose it.
        connection.close();
        removeDatabaseFiles(file);
        return fail(describeCreateError(error));
    }
    connection.close();
    return true;
}

bool DropServerDatabase(const QString& server, QString* why)
{
    bool dropped = false;
    Permit permit = kOpenDropServerDatabase.open();
    permit.cover(db::slot(db::kMasterSlot));
    if (OpenConnection(db::kMasterSlot, server.trimmed(), QStringLiteral("master"), true)) {
        // A database cannot be dropped from a session connected to it, hence the master slot.
        // FORCE ends other sessions that would block the drop, and IF EXISTS lets a database
        // already gone count as success.
        dropped = ExecuteSQLCommand(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                        .arg(db::Connection::quoteExact(serverDatabaseName(QLatin1String(kDatabaseCatalog)))),
                                    db::kMasterSlot) == 1;
        if (!dropped && why)
            *why = gLastCommandError;
    } else if (why) {
        *why = describeCreateError(db::slot(db::kMasterSlot).lastError());
    }
    db::slot(db::kMasterSlot).close();
    return dropped;
}

// With created_ still set, the database is dropped even if it already has its final name, so
// success needs an explicit finish. With server_ empty no connection was opened by this object,
// and the shared slots are left alone.
NewServerDatabase::~NewServerDatabase()
{
    if (created_)
        abandon();
    else if (!server_.isEmpty())
        finish();
}

// On success both slots stay open for the later steps. Before the database exists, failures only
// close the master slot; afterwards they go through abandon, which also drops it.
bool NewServerDatabase::create(const QString& server, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    server_ = server.trimmed();
    database_.clear();
    created_ = false;
    // The permit is a member, so it outlasts this call and still covers both slots while tables
    // are made and rows written.
    permit_ = kOpenNewServerDatabase.open();
    permit_.cover(db::slot(db::kMasterSlot));
    permit_.cover(db::slot(db::kMigrateSlot));
    if (server_.isEmpty())
        return fail(QStringLiteral("Please give the name of the PostgreSQL server."));
    if (!OpenConnection(db::kMasterSlot, server_, QStringLiteral("master"), true))
        return fail(describeCreateError(db::slot(db::kMasterSlot).lastError()));

    // The final name is checked now, although it is only given at the end, so that a clash shows
    // before the long work and not at the rename.
    const QString wanted = serverDatabaseName(QLatin1String(kDatabaseCatalog));
    const QString building = QLatin1String(kBuildingDatabase);
    const auto failClosed = [&](const QString& text) {
        db::slot(db::kMasterSlot).close();
        return fail(text);
    };
    try {
        db::Connection& master = db::slot(db::kMasterSlot);
        const auto exists = [&master](const QString& name) {
            return !master.select(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).cells.empty();
        };
        if (exists(wanted))
            return failClosed(
                QStringLiteral("The server already holds a database named \"%1\", so Zavora's cannot be made there. If "
                               "it is an earlier Zavora database that is no longer needed, have it removed from the "
                               "server (ask the server's administrator) and try again; to work on it instead, choose "
                               "it as an existing server database in the set-up.")
                    .arg(wanted));
        // Its name is the mark of a database still being built: one left by
        // a migration or set-up that did not finish is in nobody's use.
        if (exists(building)
            && ExecuteSQLCommand(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                     .arg(db::Connection::quoteExact(building)),
                                 db::kMasterSlot)
                   != 1)
            return failClosed(QStringLiteral("The database \"%1\", left half-made by a migration or set-up that did not "
                                             "finish, could not be removed, so a new one cannot be built. Ask the "
                                             "server's administrator to remove it, then try again.\r\n\r\n%2")
                                  .arg(building, gLastCommandError));
    } catch (const db::DbError& error) {
        // The lookups through select throw, whereas ExecuteSQLCommand reports by its return value;
        // both ways end in failClosed.
        return failClosed(describeCreateError(error));
    }
    const QString made = CreateSQLDatabase(db::kMasterSlot, building, QString(), QString());
    if (made.isEmpty())
        return failClosed(gLastCommandError);
    // Recorded before the name is compared, so that abandon drops the database under the name it
    // really got.
    database_ = made;
    created_ = true;
    if (made != building) {
        abandon();
        return fail(QStringLiteral("The new database is built as \"%1\" and then named \"%2\": Zavora opens its "
                                   "server database by that name, so no other name can be given.")
                        .arg(building, wanted));
    }
    if (!OpenConnection(db::kMigrateSlot, server_, made, true)) {
        // Read before abandon, which closes this slot and runs further commands.
        const QString reason = describeCreateError(db::slot(db::kMigrateSlot).lastError());
        abandon();
        return fail(reason);
    }
    return true;
}

// Usable from a successful create until giveFinalName, closeDatabase, finish or abandon closes the
// slot.
db::Connection& NewServerDatabase::connection()
{
    return db::slot(db::kMigrateSlot);
}

// Without seed rows the tables start empty, so rows copied in from elsewhere cannot collide with
// them. A DbError from the schema is not caught here and reaches the caller.
void NewServerDatabase::createTables(const db::Schema& schema, bool withSeedRows)
{
    if (withSeedRows) {
        schema.create(connection());
        return;
    }
    db::Schema bare;
    // Each table is taken by value, so clearing its seed rows leaves the caller's schema
    // untouched.
    for (db::TableDef table : schema.tables()) {
        table.seedRows.clear();
        bare.add(table);
    }
    bare.create(connection());
}

// Failures are shown to the user and do not stop the set-up; the caller gets no result.
void NewServerDatabase::grantGroups()
{
    const QString users = QLatin1String(kUsersGroup);
    const QString admins = QLatin1String(kAdministratorsGroup);
    reportGroup(CreateDatabaseUser(db::kMigrateSlot, users, true, true, false, false, false, false), users);
    const int adminResult = CreateDatabaseUser(db::kMigrateSlot, admins, true, true, true, false, false, false);
    reportGroup(adminResult, admins);
    if (RevokePublicRights(db::kMigrateSlot) != 1 || RestrictUsersGroup(db::kMigrateSlot, users, admins) != 1)
        ui::msgBox(QStringLiteral("The rights of the group '%1' on the new database could not be narrowed.\r\n\r\n")
                           .arg(users)
                       + gLastCommandError,
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Create Database User"));
    // With -2 the group exists and only lacks some rights, so it can still become owner; -1 skips
    // the change.
    if (adminResult != -1)
        ChangeDatabaseOwner(db::kMigrateSlot, admins);
}

// PostgreSQL refuses to rename a database that has sessions in it, so the migrate slot is closed
// first. Returns true at once if nothing was created or the name is already right. created_ stays
// set, so finish is still needed.
bool NewServerDatabase::giveFinalName(QString* why)
{
    db::slot(db::kMigrateSlot).close();
    const QString wanted = serverDatabaseName(QLatin1String(kDatabaseCatalog));
    if (!created_ || database_ == wanted)
        return true;
    const QString rename = QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                               .arg(db::Connection::quoteExact(database_), db::Connection::quoteExact(wanted));
    bool renamed = ExecuteSQLCommand(rename, db::kMasterSlot) == 1;
    if (!renamed && OpenConnection(db::kMasterSlot, server_, QStringLiteral("master"), true))
        renamed = ExecuteSQLCommand(rename, db::kMasterSlot) == 1;  // the first link may have died with the server
    if (!renamed) {
        if (why)
            *why = QStringLiteral("The new database could not be given its name \"%1\".\r\n\r\n%2")
                       .arg(wanted, gLastCommandError);
        return false;
    }
    // From here on a later abandon has to drop the database under its new name.
    database_ = wanted;
    return true;
}

// The master slot stays open, since a rename or drop may still follow.
void NewServerDatabase::closeDatabase()
{
    db::slot(db::kMigrateSlot).close();
}

void NewServerDatabase::finish()
{
    // Clearing the flag is what keeps the database: the destructor then only closes the slots.
    created_ = false;
    db::slot(db::kMigrateSlot).close();
    db::slot(db::kMasterSlot).close();
}

// Returns true if there was nothing to drop. If the drop fails, created_ stays set, so another
// call or the destructor tries again.
bool NewServerDatabase::abandon(QString* why)
{
    db::slot(db::kMigrateSlot).close();
    bool dropped = true;
    if (created_) {
        const QString drop =
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db::Connection::quoteExact(database_));
        dropped = ExecuteSQLCommand(drop, db::kMasterSlot) == 1;
        if (!dropped && OpenConnection(db::kMasterSlot, server_, QStringLiteral("master"), true))
            dropped = ExecuteSQLCommand(drop, db::kMasterSlot) == 1;  // the first link may have died with the server
        if (dropped)
            created_ = false;
        else if (why)
            *why = gLastCommandError;
    }
    db::slot(db::kMasterSlot).close();
    return dropped;
}

}  // namespace zav
