#pragma once

#include "core/AccessRights.h"
#include "core/ServerDatabase.h"

#include <QString>

namespace zav {

namespace db {
class Connection;
class Schema;
}  // namespace db

// The file name of the embedded database in its folder, and the catalog name
// under which the program opens it (and its server database).
inline constexpr const char* kDatabaseFileName = "ZAV.db";
inline constexpr const char* kDatabaseCatalog = "ZAV";

// The name a new server database is built under until it is whole.
inline constexpr const char* kBuildingDatabase = "zav_building";

// Where a new embedded database goes unless the user chooses otherwise: the
// user's data folder <AppData>/ORX/Zavora.
QString DefaultDatabaseFolder();

// Creates ZAV.db in the folder (made when missing) with every table of the
// program and its first rows. An existing ZAV.db is never touched: that, and
// any failure, gives false with the reason, leaving no database file behind.
bool CreateLocalDatabase(const QString& folder, QString* why);

// Drops the database "zav" from the server again (through slot 3, closed
// afterwards); for a set-up that made it in this run and then gave up, or an
// Administrator. Refused, `why` says so and nothing is dropped.
bool DropServerDatabase(const QString& server, QString* why = nullptr);

// A new database being built on a PostgreSQL server: created through the
// server's maintenance database (slot 3) under a name of its own,
// kBuildingDatabase, opened on slot 4, and given its name "zav" only when it
// is whole (giveFinalName). Unless finish() is called, the destructor closes
// both slots and drops the database again, so that a set-up or migration
// that gives up leaves the server as it found it; one that was killed leaves
// only a database of the building name, which the next one removes. A
// database that existed before is never dropped.
class NewServerDatabase
{
public:
    NewServerDatabase() = default;
    ~NewServerDatabase();
    NewServerDatabase(const NewServerDatabase&) = delete;
    NewServerDatabase& operator=(const NewServerDatabase&) = delete;

    // Creates the database under kBuildingDatabase on the server ("host" or
    // "host:port"), after removing one of that name left half-made by a
    // migration or set-up that did not finish. While one desk builds it,
    // another desk's create is refused, saying so, and changes nothing. A server that holds "zav"
    // already is refused at once, saying what to do. The administrator may
    // correct a refused name in CreateSQLDatabase's boxes, but a database
    // made under another name is dropped again and refused. False with the
    // reason when there is no new database open on slot 4.
    bool create(const QString& server, QString* why);
    // Closes slot 4 and renames the whole database to "zav". False with the
    // reason when it could not be renamed (the database is still ours to
    // drop).
    bool giveFinalName(QString* why);

    // The new database (slot 4).
    db::Connection& connection();
    QString databaseName() const { return database_; }
    QString server() const { return server_; }

    // Creates the tables of the schema in one transaction (with the seed
    // rows when asked). Throws DbError.
    void createTables(const db::Schema& schema, bool withSeedRows);

    // Makes a group per level (kUsersGroup, kOfficersGroup and
    // kAdministratorsGroup), each with its level's rights
    // (RestrictLevelGroups), takes PUBLIC's away and hands the database to
    // the administrators. Failures are reported in boxes and change nothing
    // else: the database stays its creator's.
    void grantGroups();

    // Closes slot 4 only; the database can still be kept or dropped.
    void closeDatabase();
    // Keeps the database and closes slots 3 and 4.
    void finish();
    // Closes slot 4 and drops the database (when it is ours). False with
    // the reason when it could not be dropped.
    bool abandon(QString* why = nullptr);

private:
    QString server_;
    QString database_;
    bool created_ = false;
    Permit permit_;  // over slots 3 and 4 while the new database is made
};

}  // namespace zav
