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
    QStringList indexes;  // plain indexes (by name) added to tables the database has
    // Unique indexes of identifiers (by name): pending, the ones the database
    // lacks; after an upgrade, the ones it made.
    QStringList identifierIndexes;
    // Identifiers that several records hold, each "table.column "value":
    // key, key, ..."; the index of such a column waits, every record kept as
    // it is, until each holds one of its own (the next upgrade tries again).
    QStringList sharedIdentifiers;
    QString oldVersion;   // DBVersion before
    bool versionRaised = false;
    // SQLite: tables and indexes (by name) that still ignore the case of
    // ASCII letters only and are brought to the Unicode collation.
    QStringList recollatedTables;
    QStringList recollatedIndexes;
    // SQLite: unique indexes that keep the ASCII rule because stored values
    // collide under the Unicode one, each "table: value / value, ...".
    QStringList caseConflicts;
    // A table a configuration grid saves has no keys-given mark yet (see
    // lists/KeysGiven.h): the upgrade marks its highest key stored.
    bool keysUnmarked = false;

    bool isEmpty() const
    {
        return tables.isEmpty() && columns.isEmpty() && indexes.isEmpty() && identifierIndexes.isEmpty()
            && !versionRaised && recollatedTables.isEmpty() && recollatedIndexes.isEmpty() && !keysUnmarked;
    }
};

// What the database lacks of the schema: missing tables, columns, plain
// indexes and identifier indexes, and whether its DBVersion is older than `version`. Changes
// nothing.
SchemaChanges PendingSchemaChanges(db::Connection& connection, const db::Schema& schema, const QString& version);

// Brings a database made by an earlier build up to the schema, in one
// transaction: missing tables are created with their first rows, missing
// columns added (with their defaults; existing rows keep every value),
// missing plain indexes made, the unique index of each identifier made
// unless records share an identifier (named in sharedIdentifiers), an
// empty settings table gets its row, and a DBVersion older than `version`
// is raised to it. Nothing is dropped or narrowed. Throws DbError, with
// nothing changed, when any step fails.
//
// SQLite: text columns and indexes declared with the ASCII-only NOCASE are
// rebuilt with the Unicode collation (a table is copied into its new
// definition, rows unchanged). A unique index whose stored values collide
// under the new rule keeps the old one and is named in caseConflicts; it is
// tried again at the next upgrade.
//
// PostgreSQL: every table added is granted to the user and administrator
// groups (when the server has them) whoever runs the upgrade, as the
// migration grants its tables.
SchemaChanges UpgradeSchema(db::Connection& connection, const db::Schema& schema, const QString& version);

// The start-up's step once the main connection is open: upgrades it to the
// program's schema and version 3.2.0. False, after a box that names the
// failure, when the database could not be upgraded; it is then as it was.
bool UpgradeDatabase();
// After the login: the records that the start's upgrade found sharing an
// identifier, in a box, for an Administrator (stored as such) only.
void TellSharedIdentifiers();

}  // namespace zav
