#pragma once

#include <QString>
#include <QStringList>

// Builds a new server database for the migration: the database, and the
// group roles through which the users and the administrators reach it.
namespace zav {

namespace db {
class Connection;
}
class Permit;

// Each step below keeps its own condition, an Administrator stored, unless
// the work it is a step of (the set-up's or the migration's new database)
// hands its permit on as `caller`; refused, it says so in gLastCommandError.

// Creates the database on the slot's server (the maintenance connection).
// The server keeps its files itself, so the folders are not used. On a
// failure the administrator may correct the name, which is always quoted, and
// the statement is tried again; the name left as it was (or none) gives up. Returns the database name created ("" when
// none; the reason stays in gLastCommandError).
QString CreateSQLDatabase(int slot, const QString& name, const QString& dataFolder, const QString& logFolder,
                          const Permit* caller = nullptr);

// Makes the role the owner of the slot's database and of its tables.
void ChangeDatabaseOwner(int slot, const QString& login, const Permit* caller = nullptr);

// Makes the role (created as a group role when missing) a user of the slot's
// database with the rights of the flags: read, write and schema changes.
// Creating databases, administering the server and superuser rights are
// never granted. 1 all granted, -1 the role could not be made a user,
// -2 a requested right was not granted.
int CreateDatabaseUser(int slot, const QString& login, bool dbDataReader, bool dbDataWriter, bool dbDdlAdmin,
                       bool dbCreator, bool serverAdmin, bool sysAdmin, const Permit* caller = nullptr);

// Takes from PUBLIC what nobody needs of the slot's database: connecting and
// temporary tables (the groups of CreateDatabaseUser grant the connection to
// their members). 1 done, -1 failed with the reason in gLastCommandError.
int RevokePublicRights(int slot, const Permit* caller = nullptr);

// Narrows the users' group on the two tables that decide who may do what:
// on tblZAV_UserAccess and tblZAV_Settings it may read every column but write
// only the columns that an ordinary user's own work writes (the copy of the
// sibling product's users, the records root, the survey flag), add users only
// at level 0 and delete nothing; the administrators' group keeps every right.
// What the program refuses a User, the server refuses too. 1 done, -1 failed
// with the reason in gLastCommandError.
int RestrictUsersGroup(int slot, const QString& usersGroup, const QString& administratorsGroup,
                       const Permit* caller = nullptr);

// Grants tables made after the database was set up (a schema upgrade, run by
// whichever administrator) to the groups that exist on the server, as
// CreateDatabaseUser and RestrictUsersGroup grant the first ones, and hands
// them to the administrators' group where the login may. Throws DbError.
void GrantTablesToGroups(db::Connection& connection, const QStringList& tables, const QString& usersGroup,
                         const QString& administratorsGroup, const Permit* caller = nullptr);

}  // namespace zav
