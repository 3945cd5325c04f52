#pragma once

#include <QString>
#include <QStringList>

namespace zav {

namespace db {
class Connection;
class Schema;
}  // namespace db

// What an upgrade did (or would do).
struct SchemaChanges
{
    QStringList tables;   // tables added, with their first rows
    QStringList columns;  // "table.column" added
    QString oldVersion;   // DBVersion before
    bool versionRaised = false;

    bool isEmpty() const { return tables.isEmpty() && columns.isEmpty() && !versionRaised; }
};

// What the database lacks of the schema: missing tables and columns, and
// whether its DBVersion is older than `version`. Changes nothing.
SchemaChanges PendingSchemaChanges(db::Connection& connection, const db::Schema& schema, const QString& version);

// Brings a database made by an earlier build up to the schema, in one
// transaction: missing tables are created with their first rows, missing
// columns added (with their defaults; existing rows keep every value), an
// empty settings table gets its row, and a DBVersion older than `version`
// is raised to it. Nothing is dropped or narrowed. Throws DbError, with
// nothing changed, when any step fails.
SchemaChanges UpgradeSchema(db::Connection& connection, const db::Schema& schema, const QString& version);

// The start-up's step once the main connection is open: upgrades it to the
// program's schema and version 3.2.0. False, after a box that names the
// failure, when the database could not be upgraded; it is then as it was.
bool UpgradeDatabase();

}  // namespace zav
