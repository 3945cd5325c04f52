#pragma once

#include <QString>
#include <QStringList>

// Builds a new server database for the migration: the database, and the
// group roles through which each access level reaches it; and the logins of
// the program's users in those groups.
namespace zav {

// The group roles of a server database, one per access level. A member may
// do on the server what that level may do in the program, and no more.
inline constexpr const char* kUsersGroup = "zav_users";
inline constexpr const char* kOfficersGroup = "zav_officers";
inline constexpr const char* kAdministratorsGroup = "zav_administrators";

// The group of an access level (kLevelUser .. kLevelAdministrator); a level
// out of range is a User's.
QString LevelGroup(int level);
// The three groups, by level.
QStringList LevelGroups();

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

// What one level's group may do on one table besides reading it.
struct GroupTableRights
{
    bool insert = false;
    bool update = false;
    bool remove = false;
    QStringList updateColumns;  // with update: only these; empty: every column
    bool operator==(const GroupTableRights&) const = default;
};

// The rights of a level's group on a table: what that level's routines
// write there, as their permits declare it (DeclaredRoutines, counted in the
// program with every area loaded), and DELETE only where one declares
// deleting from it; read only where none writes.
// Administrators write every table (their group owns them). On
// tblZAV_UserAccess and tblZAV_Settings, the tables that decide who may do
// what, the lower levels write only the columns their own work writes (the
// copy of the sibling product's users; the survey flag, and an Officer's
// pre-notice of equipment due) and add users at level 0 only (a row policy).
GroupTableRights LevelTableRights(int level, const QString& table);

// The statements that give each level's group exactly its rights on the
// tables (the row policies with them), replacing any they had; `groups`
// limits them to those groups (empty: all three).
QStringList LevelGroupStatements(const QStringList& tables, const QStringList& groups = {});

// Gives each level's group that exists on the server its rights on the
// tables, as LevelGroupStatements says; a login outside the
// administrators' group leaves a table's owner as it is, else the tables
// are handed to that group. Runs in the caller's transaction. Throws DbError.
void GrantLevelGroups(db::Connection& connection, const QStringList& tables);

// Narrows the groups of a new database to their levels' rights on every
// table (CreateDatabaseUser made them readers and writers). 1 done, -1
// failed with the reason in gLastCommandError.
int RestrictLevelGroups(int slot, const Permit* caller = nullptr);

// Grants tables made after the database was set up (a schema upgrade, run by
// whichever administrator) to the groups that exist on the server, as
// GrantLevelGroups, in the caller's transaction. Throws DbError.
void GrantTablesToGroups(db::Connection& connection, const QStringList& tables, const Permit* caller = nullptr);

// Where the server's groups differ from the levels': a group missing, or one
// whose rights on a table are not its level's. Each difference in words;
// empty when the server is as it should be. Throws DbError.
QStringList LevelGroupDifferences(db::Connection& connection);

// Brings a server made with fewer groups (zav_users and zav_administrators
// only) or other rights to one group per level, when the login may: makes
// the missing group and gives every group its rights, in a transaction of
// its own. Nothing when it is so already, or when the database was not set
// up for the groups (DatabaseHasLevelGroups). False, with nothing changed and
// the statements an administrator of the server would run in `sql`, when
// the login's rights do not reach.
bool BringLevelGroups(db::Connection& connection, QStringList* sql = nullptr, const Permit* caller = nullptr);

// Whether the connection's database was set up for the level groups (the
// migration's or the set-up's): it grants one of them the connection by
// name. Another database on the server (a copy, a test's) has no logins
// of its own to look after. Throws DbError.
bool DatabaseHasLevelGroups(db::Connection& connection);

// What an account's server login lacks for its user's level: the
// statements that make it a login in the group of `level` (CREATE ROLE ...
// LOGIN IN ROLE, never a password) and take it out of the other levels'
// groups, or, for an inactive user, out of every group. Empty when it is as
// it should be. Throws DbError.
QStringList ServerLoginStatements(db::Connection& connection, const QString& account, int level, bool active);

// Gives the account its server login as ServerLoginStatements says, in a
// transaction of its own, under an Administrator's permit. True when it is
// as it should be now; false with nothing changed and, in `sql`, the
// statements that a login with the rights would run (the Administrator's own
// rights on the server do not reach, or the server refused: `why` in words).
bool GiveServerLogin(db::Connection& connection, const QString& account, int level, bool active, QStringList* sql,
                     QString* why = nullptr);

}  // namespace zav
