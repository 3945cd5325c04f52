#pragma once

#include "platform/db/Types.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zav::db {

class Connection;

struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Integer;
    int size = 0;  // length of a Text column (0: unbounded)
    bool notNull = false;
    QVariant defaultValue;  // invalid: none
    bool required = false;  // a text that may not be left empty (a name)
};

// One table: its columns, primary key, unique indexes and the rows a new
// database starts with. Unique indexes ignore the case of text columns.
struct TableDef
{
    QString name;
    QList<ColumnDef> columns;
    QStringList primaryKey;
    QList<QStringList> uniqueIndexes;
    // Plain indexes, for the lookups a register makes often: each term a
    // column, "COALESCE(<column>, <number>)", or "LOWER(<column>)" for a text
    // searched by its beginning in any case (lower(column) LIKE lower(?) on
    // PostgreSQL), each followed by " DESC" or not.
    QList<QStringList> indexes;
    // Texts each naming one row when given, as a register's references do:
    // unique ignoring case, while any number of rows leave them empty or Null.
    QStringList identifiers;
    QList<QVariantMap> seedRows;

    TableDef() = default;
    explicit TableDef(QString tableName) : name(std::move(tableName)) {}

    // Builders, for definitions that read like the table.
    TableDef& column(const QString& columnName, ColumnType type, int size = 0, bool notNull = false,
                     const QVariant& defaultValue = {});
    TableDef& key(const QStringList& columns);
    TableDef& unique(const QStringList& columns);
    TableDef& index(const QStringList& columns);
    TableDef& identifier(const QString& column);
    TableDef& seed(const QVariantMap& row);
    // Texts that may not be left empty or blank (see checkWritesAgainst).
    TableDef& required(const QStringList& columns);

    const ColumnDef* findColumn(const QString& columnName) const;  // case-insensitive
};

// The tables of a database in creation order, and the DDL for each engine.
// Text columns ignore case for every letter (SQLite: COLLATE UNOCASE, see
// SqliteUnicode.h; PostgreSQL: unique indexes on lower()); dates are ISO text; flags are integers (smallint on
// PostgreSQL); a Text(n) column holds at most n characters on both engines.
// On PostgreSQL names are folded to lower case, so SQL text may spell them in
// any case.
class Schema
{
public:
    Schema& add(const TableDef& table);
    const TableDef* table(const QString& name) const;  // case-insensitive; nullptr if none
    const QList<TableDef>& tables() const { return tables_; }

    // CREATE TABLE and CREATE UNIQUE INDEX statements, in order. Throws
    // DbError (3001) for a definition that names a column it lacks.
    QStringList ddl(Engine engine) const;
    // The CREATE INDEX IF NOT EXISTS statements of a table's plain indexes
    // (also part of ddl), for a table the upgrade changed.
    static QStringList indexDdl(const TableDef& table, Engine engine);
    // The names of those indexes, in the same order.
    static QStringList indexNames(const TableDef& table);
    // The CREATE UNIQUE INDEX statements of a table's identifiers (also part
    // of ddl), and their names, in the same order. Each index also serves a
    // search of its column by a prefix in any case that excludes the empty
    // text (lower(column) LIKE lower(?) on PostgreSQL).
    static QStringList identifierDdl(const TableDef& table, Engine engine);
    static QStringList identifierNames(const TableDef& table);
    // Creates every table and inserts the seed rows, all in one transaction.
    void create(Connection& connection) const;

private:
    QList<TableDef> tables_;
};

// The definitions that Recordset checks what it writes against, so that no
// register stores a value that cannot be read back or that the engine would
// refuse with its own text: a Text(n) longer than n characters, a Date or
// DateTime column given a text that is no date, and an empty or blank text in
// a required column are refused naming the field (DbError 3001). The schema
// must outlive its use; nullptr checks nothing (the default).
void checkWritesAgainst(const Schema* schema);
// The definition of a column of the schema checked against; nullptr when
// there is none.
const ColumnDef* checkedColumn(const QString& table, const QString& column);
// A value against its column's definition (as checkedColumn() gives it), as
// a recordset checks what it writes: throws DbError 3001 naming the field;
// nothing for nullptr.
void checkDefinedValue(const ColumnDef* def, const QVariant& value);
// Changes with every checkWritesAgainst(), so that what was looked up with
// checkedColumn() can be kept until then.
int checkedColumnsGeneration();

}  // namespace zav::db
