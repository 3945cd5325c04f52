#pragma once

#include <QString>

// Builds a new server database for the migration: the database, and the
// group roles through which the users and the administrators reach it.
namespace zav {

// Creates the database on the slot's server (the maintenance connection).
// The server keeps its files itself, so the folders are not used. On a
// failure the administrator may correct the name, which is always quoted, and
// the statement is tried again. Returns the database name created ("" when
// none; the reason stays in gLastCommandError).
QString CreateSQLDatabase(int slot, const QString& name, const QString& dataFolder, const QString& logFolder);

// Makes the role the owner of the slot's database and of its tables.
void ChangeDatabaseOwner(int slot, const QString& login);

// Makes the role (created as a group role when missing) a user of the slot's
// database with the rights of the flags: read, write and schema changes.
// Creating databases, administering the server and superuser rights are
// never granted. 1 all granted, -1 the role could not be made a user,
// -2 a requested right was not granted.
int CreateDatabaseUser(int slot, const QString& login, bool dbDataReader, bool dbDataWriter, bool dbDdlAdmin,
                       bool dbCreator, bool serverAdmin, bool sysAdmin);

}  // namespace zav
