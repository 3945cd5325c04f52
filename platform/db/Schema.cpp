/*
 * Builds table definitions through chained calls, turns them into SQL for SQLite or PostgreSQL,
 * and runs that SQL to set up a new database. Column names in keys, indexes and seed rows are
 * resolved through findColumn(), and a name that matches nothing ends in a DbError. ddl() puts the
 * index statements after the table they belong to, and create() executes them and then inserts the
 * seed rows. Separately, checkWritesAgainst() fills a process-wide lookup of column definitions
 * that checkedColumn() reads, with a counter that tells callers when their kept results are out of
 * date.
 */
#include "platform/db/Schema.h"

#include <QRegularExpression>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqliteUnicode.h"
#include "platform/db/Transaction.h"

#include <QHash>

namespace zav::db {

namespace {

// Does not return, so callers may use the pointer they just tested without an else branch.
[[noreturn]] void badDefinition(const QString& why)
{
    throw DbError(QString::fromLatin1(errc::kBadArguments), why);
}

// Decides which index terms get case-insensitive treatment; Memo counts as text here, though only
// Text gets a length check in ddl().
bool isText(ColumnType t)
{
    return t == ColumnType::Text || t == ColumnType::Memo;
}

}  // namespace

TableDef& TableDef::column(const QString& columnName, ColumnType type, int size, bool notNull,
                           const QVariant& defaultValue)
{
    columns.append(ColumnDef{columnName, type, size, notNull, defaultValue});
    return *this;
}

// Replaces the key set before, while unique(), index(), identifier() and seed() each add to a
// list.
TableDef& TableDef::key(const QStringList& keyColumns)
{
    primaryKey = keyColumns;
    return *this;
}

TableDef& TableDef::unique(const QStringList& indexColumns)
{
    uniqueIndexes.append(indexColumns);
    return *this;
}

TableDef& TableDef::index(const QStringList& indexColumns)
{
    indexes.append(indexColumns);
    return *this;
}

TableDef& TableDef::identifier(const QString& identifierColumn)
{
    identifiers.append(identifierColumn);
    return *this;
}

TableDef& TableDef::seed(const QVariantMap& row)
{
    seedRows.append(row);
    return *this;
}

// Marks only columns already added, so call it after column(). Names are matched in any case.
TableDef& TableDef::required(const QStringList& requiredColumns)
{
    for (ColumnDef& c : columns)
        if (requiredColumns.contains(c.name, Qt::CaseInsensitive))
            c.required = true;
    return *this;
}

namespace {

// "table.column" in lower case -> its definition in the schema checked against.
QHash<QString, const ColumnDef*>& checkedColumns()
{
    static QHash<QString, const ColumnDef*> columns;
    return columns;
}

int& generation()
{
    static int g = 0;
    return g;
}

}  // namespace

int checkedColumnsGeneration()
{
    return generation();
}

// The lookup holds pointers into the schema's own column lists, so the schema must be neither
// destroyed nor changed while it is in use. Call this again after a change.
void checkWritesAgainst(const Schema* schema)
{
    QHash<QString, const ColumnDef*>& columns = checkedColumns();
    columns.clear();
    // Raised before the null test, so that switching the checks off also invalidates definitions
    // kept from before.
    ++generation();
    if (!schema)
        return;
    for (const TableDef& t : schema->tables())
        for (const ColumnDef& c : t.columns)
            columns.insert(t.name.toLower() + QLatin1Char('.') + c.name.toLower(), &c);
}

const ColumnDef* checkedColumn(const QString& table, const QString& column)
{
    const QHash<QString, const ColumnDef*>& columns = checkedColumns();
    // With no schema set, this returns before building the lower-case key, which keeps unchecked
    // writes cheap.
    if (columns.isEmpty())
        return nullptr;
    return columns.value(table.toLower() + QLatin1Char('.') + column.toLower(), nullptr);
}

// The pointer leads into columns and holds only until that list is changed.
const ColumnDef* TableDef::findColumn(const QString& columnName) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

Schema& Schema::add(const TableDef& table)
{
    tables_.append(table);
    return *this;
}

const TableDef* Schema::table(const QString& name) const
{
    for (const TableDef& t : tables_)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList Schema::ddl(Engine engine) const
{
    const SqlDialect& d = dialectFor(engine);
    const bool sqlite = engine == Engine::SQLite;
    QStringList out;
    for (const TableDef& t : tables_) {
        if (t.columns.isEmpty())
            badDefinition(QStringLiteral("The table %1 has no columns.").arg(t.name));
        // Checked before any SQL is built; the key clause below relies on it when it dereferences
        // findColumn() untested.
        for (const QString& k : t.primaryKey)
            if (!t.findColumn(k))
                badDefinition(QStringLiteral("The key of %1 names the missing column %2.").arg(t.name, k));
        QStringList parts;
        for (const ColumnDef& c : t.columns) {
            const QString name = d.quoteIdentifier(c.name);
            QString part = name + QLatin1Char(' ') + d.columnType(c.type, c.size);
            const bool inKey = t.primaryKey.contains(c.name, Qt::CaseInsensitive);
            // SQLite would let NULL into a key column that is not declared NOT NULL.
            if (c.notNull || inKey)
                part += QLatin1String(" NOT NULL");
            // A null default is left out like an invalid one; the column then has no DEFAULT
            // clause.
            if (c.defaultValue.isValid() && !c.defaultValue.isNull())
                part += QLatin1String(" DEFAULT ") + d.valueLiteral(c.defaultValue);
            // SQLite does not enforce a declared length, so a CHECK does: a size of 20 gives
            // length(name) <= 20. NULL passes, since a CHECK fails only when its result is false.
            // Size 0 adds no limit.
            if (sqlite && c.type == ColumnType::Text && c.size > 0)
                part += QStringLiteral(" CHECK (length(%1) <= %2)").arg(name).arg(c.size);
            parts << part;
        }
        if (!t.primaryKey.isEmpty()) {
            QStringList keys;
            // Takes the spelling from the column definition, so a key written in another case
            // still quotes to the same name.
            for (const QString& k : t.primaryKey)
                keys << d.quoteIdentifier(t.findColumn(k)->name);
            parts << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QLatin1String(", ")));
        }
        out << QStringLiteral("CREATE TABLE %1 (%2)").arg(d.quoteIdentifier(t.name), parts.join(QLatin1String(", ")));

        int n = 0;
        for (const QStringList& index : t.uniqueIndexes) {
            QStringList terms;
            for (const QString& col : index) {
                const ColumnDef* c = t.findColumn(col);
                if (!c)
                    badDefinition(QStringLiteral("A unique index of %1 names the missing column %2.").arg(t.name, col));
                const QString name = d.quoteIdentifier(c->name);
                if (!isText(c->type))
                    terms << name;
                else if (sqlite)
                    terms << name + QLatin1String(" COLLATE ") + QLatin1String(kSqliteCaseCollation);
                else
                    terms << QStringLiteral("lower(%1)").arg(name);
            }
            // The second unique index of Customers becomes customers_u2. Cutting the table name to
            // 56 characters leaves room for the suffix within PostgreSQL's limit of 63 bytes when
            // the name is ASCII.
            const QString indexName = QStringLiteral("%1_u%2").arg(t.name.toLower().left(56)).arg(++n);
            out << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                       .arg(d.quoteIdentifier(indexName), d.quoteIdentifier(t.name), terms.join(QLatin1String(", ")));
        }
        out << identifierDdl(t, engine);
        out << indexDdl(t, engine);
    }
    return out;
}

QStringList Schema::identifierDdl(const TableDef& t, Engine engine)
{
    const SqlDialect& d = dialectFor(engine);
    const QStringList names = identifierNames(t);
    QStringList out;
    for (qsizetype i = 0; i < t.identifiers.size(); ++i) {
        const ColumnDef* c = t.findColumn(t.identifiers.at(i));
        if (!c || !isText(c->type))
            badDefinition(QStringLiteral("An identifier of %1 names no text column %2.").arg(t.name, t.identifiers.at(i)));
        const QString name = d.quoteIdentifier(c->name);
        const QString term = engine == Engine::SQLite
            ? name + QLatin1String(" COLLATE ") + QLatin1String(kSqliteCaseCollation)
            : QStringLiteral("lower(%1) text_pattern_ops").arg(name);
        // Rows with NULL stay out of the index as well, because a comparison with NULL is not
        // true. The single arg() call fills all places in one pass, so a percent sign in a name is
        // not taken for a placeholder.
        out << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3) WHERE %4 <> ''")
                   .arg(d.quoteIdentifier(names.at(i)), d.quoteIdentifier(t.name), term, name);
    }
    return out;
}

// Numbered by position from 1, with the suffix _r keeping them apart from _u and _i names.
// Reordering the identifiers would therefore give existing names to other columns.
QStringList Schema::identifierNames(const TableDef& t)
{
    QStringList names;
    for (qsizetype i = 1; i <= t.identifiers.size(); ++i)
        names << QStringLiteral("%1_r%2").arg(t.name.toLower().left(56)).arg(i);
    return names;
}

// Each term is parsed and rebuilt with the quoted column name instead of being copied into the
// SQL. "COALESCE(Rank, -1) DESC" yields Rank, -1 and " DESC", and comes out as COALESCE over the
// quoted Rank with -1, followed by DESC.
QStringList Schema::indexDdl(const TableDef& t, Engine engine)
{
    const SqlDialect& d = dialectFor(engine);
    QStringList out;
    const QStringList names = indexNames(t);
    int n = 0;
    for (const QStringList& index : t.indexes) {
        QStringList terms;
        for (const QString& term : index) {
            // "<column>", "COALESCE(<column>, <number>)", "LOWER(<column>)",
            // each with " DESC" or not.
            static const QRegularExpression shape(
                QStringLiteral("^(?:COALESCE\\((\\w+), *(-?\\d+)\\)|LOWER\\((\\w+)\\)|(\\w+))( DESC)?$"));
            const QRegularExpressionMatch m = shape.match(term);
            // At most one of groups 1, 3 and 4 is filled, so joining them gives the column. A term
            // of another shape, such as one with a lower-case "coalesce(", is reported whole in
            // the error.
            const QString col = m.hasMatch() ? m.captured(1) + m.captured(3) + m.captured(4) : term;
            const ColumnDef* c = m.hasMatch() ? t.findColumn(col) : nullptr;
            if (!c)
                badDefinition(QStringLiteral("An index of %1 names the missing column %2.").arg(t.name, col));
            QString sql = d.quoteIdentifier(c->name);
            if (m.capturedLength(1) > 0)
                sql = QStringLiteral("COALESCE(%1, %2)").arg(sql, m.captured(2));
            // SQLite's text columns ignore case already; PostgreSQL searches
            // lower() by a LIKE prefix with the pattern operators only.
            if (m.capturedLength(3) > 0 && engine == Engine::PostgreSQL)
                sql = QStringLiteral("lower(%1) text_pattern_ops").arg(sql);
            // The direction goes last because PostgreSQL expects it after the operator class.
            terms << sql + m.captured(5);
        }
        // IF NOT EXISTS compares names only: an index whose terms change but whose position stays
        // is not rebuilt where that name already exists.
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                   .arg(d.quoteIdentifier(names.at(n++)), d.quoteIdentifier(t.name), terms.join(QLatin1String(", ")));
    }
    return out;
}

QStringList Schema::indexNames(const TableDef& t)
{
    // By position: an index added later to a table comes last, so that the
    // names of the indexes a database already has stay as they are.
    QStringList names;
    for (qsizetype i = 1; i <= t.indexes.size(); ++i)
        names << QStringLiteral("%1_i%2").arg(t.name.toLower().left(56)).arg(i);
    return names;
}

// The DDL is built before the transaction starts, so a bad table or index definition throws before
// the database is touched. Tables are created without IF NOT EXISTS, so this fails where one of
// them is already present.
void Schema::create(Connection& connection) const
{
    const QStringList statements = ddl(connection.engine());
    const SqlDialect& d = connection.dialect();
    Transaction tx(connection);
    for (const QString& sql : statements)
        connection.exec(sql);
    // Seed rows go in after all the indexes exist, so they have to satisfy the unique ones too.
    for (const TableDef& t : tables_) {
        for (const QVariantMap& row : t.seedRows) {
            QStringList cols, marks;
            QVariantList values;
            // Columns, marks and values grow together, so the nth mark binds the nth value. The
            // map yields its keys in sorted order, and columns the row does not mention take their
            // defaults.
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                const ColumnDef* c = t.findColumn(it.key());
                if (!c)
                    badDefinition(QStringLiteral("A seed row of %1 names the missing column %2.").arg(t.name, it.key()));
                cols << d.quoteIdentifier(c->name);
                marks << QStringLiteral("?");
                values << it.value();
            }
            connection.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(d.quoteIdentifier(t.name), cols.join(QLatin1String(", ")),
                                     marks.join(QLatin1String(", "))),
                            values);
        }
    }
    // Reached only when every statement and seed row went through; an exception earlier skips the
    // commit.
    tx.commit();
}

}  // namespace zav::db
