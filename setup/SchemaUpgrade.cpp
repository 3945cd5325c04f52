/*
 * Brings an older database up to a given schema and version at start-up, and gathers what it had
 * to leave as it was. PendingSchemaChanges compares the open database with the schema;
 * UpgradeSchema starts from that result, returns at once when it is empty, and otherwise applies
 * it in one transaction. The steps depend on their order: tables, then columns, then the indexes
 * over them, the settings row before its version, and on SQLite the rebuild for Unicode case last.
 * One SchemaChanges value travels through them and collects the values that stood in the way.
 * UpgradeDatabase runs this on the main connection and keeps the shared identifiers until
 * TellSharedIdentifiers takes them after the login.
 */
#include "setup/SchemaUpgrade.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/ModuleNumbers.h"
#include "core/Names.h"
#include "core/StartUp.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/SqliteUnicode.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompt.h"
#include "core/ServerDatabase.h"
#include "core/schema/ZavSchema.h"
#include "lists/KeysGiven.h"
#include "setup/NewDatabase.h"

#include <QRegularExpression>

#include <utility>

namespace zav {

namespace {

const QString kSettingsTable = QStringLiteral("tblZAV_Settings");
const QString kVersionColumn = QStringLiteral("DBVersion");
const QString kKeysGivenTable = QStringLiteral("tblZAV_KeysGiven");

// A column as ALTER TABLE ... ADD COLUMN adds it to a table that has rows:
// NOT NULL only with a default to fill those rows with.
QString addedColumnSql(const db::SqlDialect& d, const db::ColumnDef& c)
{
    const QString name = d.quoteIdentifier(c.name);
    QString sql = name + QLatin1Char(' ') + d.columnType(c.type, c.size);
    const bool hasDefault = c.defaultValue.isValid() && !c.defaultValue.isNull();
    if (hasDefault)
        sql += QLatin1String(" DEFAULT ") + d.valueLiteral(c.defaultValue);
    // A NOT NULL column without a default is added as nullable, because the rows already stored
    // would have nothing to put in it.
    if (hasDefault && c.notNull)
        sql += QLatin1String(" NOT NULL");
    // A text column of size 50 gets CHECK (length(name) <= 50), since SQLite does not enforce a
    // declared length itself. Rows that hold NULL in the new column pass the check.
    if (d.engine() == db::Engine::SQLite && c.type == db::ColumnType::Text && c.size > 0)
        sql += QStringLiteral(" CHECK (length(%1) <= %2)").arg(name).arg(c.size);
    return sql;
}

// The row needs at least one entry: an empty map would give "() VALUES ()", which neither engine
// accepts.
void insertRow(db::Connection& connection, const db::TableDef& table, const QVariantMap& row)
{
    const db::SqlDialect& d = connection.dialect();
    QStringList columns, marks;
    QVariantList values;
    // Names, marks and values grow together in one pass over the map, so the n-th value is bound
    // to the n-th column.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        columns << d.quoteIdentifier(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    connection.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(d.quoteIdentifier(table.name), columns.join(QLatin1String(", ")),
                             marks.join(QLatin1String(", "))),
                    values);
}

// SQLite's own NOCASE, which folds A-Z only.
const QRegularExpression& asciiNoCase()
{
    // The group captures an optional opening quote and \1 demands the same at the end, so both
    // NOCASE and "NOCASE" match. The lookahead rejects longer names such as NOCASE_X.
    static const QRegularExpression re(QStringLiteral("COLLATE\\s+(\"?)NOCASE\\1(?![A-Za-z0-9_])"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Rewrites only the COLLATE clauses of a stored definition. It uses the same pattern that
// PendingSchemaChanges searches with, so what is found pending is also what gets rewritten.
QString withUnicodeCase(const QString& sql)
{
    QString out = sql;
    out.replace(asciiNoCase(), QLatin1String("COLLATE ") + QLatin1String(db::kSqliteCaseCollation));
    return out;
}

// One row of sqlite_schema. For an index, `table` names the table it belongs to; for a table it
// repeats `name`.
struct StoredObject
{
    QString type, name, table, sql;
};

// SQLite: the tables and indexes of the file, as the file defines them.
std::vector<StoredObject> storedObjects(db::Connection& connection, const QString& table = {})
{
    // Indexes that SQLite makes itself for PRIMARY KEY and UNIQUE constraints have no sql and are
    // left out; they come back with the table's own definition. The underscore is escaped because
    // LIKE would otherwise take it for any character.
    const db::RowSet rows = connection.select(
        QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema WHERE type IN ('table', 'index') "
                       "AND sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
            + (table.isEmpty() ? QString() : QStringLiteral(" AND tbl_name = ?")),
        table.isEmpty() ? QVariantList{} : QVariantList{table});
    std::vector<StoredObject> out;
    // The cells lie row after row, four to a row, in the order of the SELECT: the name in row 2 is
    // cell 2 * 4 + 1 = 9.
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        out.push_back({rows.cells[size_t(r * 4)].toString(), rows.cells[size_t(r * 4 + 1)].toString(),
                       rows.cells[size_t(r * 4 + 2)].toString(), rows.cells[size_t(r * 4 + 3)].toString()});
    return out;
}

// "table: value / value, ..." for the values of a unique index that collide
// under the Unicode rule.
QString collidingValues(db::Connection& connection, const QString& table, const QString& index)
{
    // Reads the index's columns from the database, so the index must exist by now; makeIndex
    // therefore makes it by its old definition before it calls this.
    const db::RowSet columns =
        connection.select(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {index});
    QStringList terms;
    for (const QVariant& c : columns.cells)
        terms << db::Connection::quoteExact(c.toString()) + QLatin1String(" COLLATE ")
                     + QLatin1String(db::kSqliteCaseCollation);
    QStringList groups;
    if (!terms.isEmpty()) {
        // Groups by the index columns under the Unicode collation, so each group of more than one
        // row is a collision. The text joins the values of the first index column only, and at
        // most five groups are listed.
        const db::RowSet rows = connection.select(
            QStringLiteral("SELECT group_concat(%1, ' / ') FROM %2 GROUP BY %3 HAVING count(*) > 1 LIMIT 5")
                .arg(db::Connection::quoteExact(columns.cells.front().toString()), db::Connection::quoteExact(table),
                     terms.join(QLatin1String(", "))));
        for (const QVariant& v : rows.cells)
            groups << v.toString();
    }
    return table + QStringLiteral(": ") + groups.join(QLatin1String(", "));
}

// Makes an index with the Unicode rule; one whose values collide under it
// is made as it was defined and noted.
void makeIndex(db::Connection& connection, const StoredObject& index, SchemaChanges& changes)
{
    // This transaction lies within the caller's. Rolling it back must undo the failed attempt
    // alone, so that the fallback below can still run and the rest of the upgrade is kept.
    db::Transaction tx(connection);
    try {
        connection.exec(withUnicodeCase(index.sql));
        tx.commit();
    } catch (const db::DbError& error) {
        // Only a collision of values has a fallback; other errors go up and end the whole upgrade.
        if (!error.isUniqueViolation())
            throw;
        tx.rollback();
        connection.exec(index.sql);
        changes.caseConflicts << collidingValues(connection, index.table, index.name);
    }
}

// Copies the table into its definition with the Unicode rule and makes its
// indexes anew (SQLite cannot change a column's collation in place).
void rebuildTable(db::Connection& connection, const QString& table, SchemaChanges& changes)
{
    // The definitions are read before the rename, because renaming a table also changes the SQL
    // that SQLite stores for it and its indexes.
    QString tableSql;
    std::vector<StoredObject> indexes;
    for (const StoredObject& o : storedObjects(connection, table)) {
        if (o.type == QLatin1String("table"))
            tableSql = o.sql;
        else
            indexes.push_back(o);
    }
    const QString name = db::Connection::quoteExact(table);
    const QString old = db::Connection::quoteExact(QStringLiteral("zav_recollate_") + table);
    // Covers rename, copy, drop and the new indexes together, so a collision in the copy brings
    // back the old table with its indexes untouched.
    db::Transaction tx(connection);
    // Views and triggers keep naming the table, not its old copy.
    connection.exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    try {
        connection.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(name, old));
        connection.exec(withUnicodeCase(tableSql));
        // SELECT * matches columns by position. That holds because the new table is made from the
        // old one's own text, with nothing but the collation changed.
        connection.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(name, old));
        // Dropping the old copy also drops its indexes, which frees their names for makeIndex
        // below.
        connection.exec(QStringLiteral("DROP TABLE %1").arg(old));
    } catch (const db::DbError& error) {
        connection.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        if (!error.isUniqueViolation())
            throw;
        // Keys that collide under the new rule: the table stays as it was.
        tx.rollback();
        changes.caseConflicts << table + QStringLiteral(": ") + error.description();
        return;
    }
    connection.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    for (const StoredObject& index : indexes)
        makeIndex(connection, index, changes);
    tx.commit();
}

// Tables go first, since rebuilding one also makes its indexes anew. The second loop then handles
// only indexes that name NOCASE themselves and stand on tables that were not listed for a rebuild.
void recollate(db::Connection& connection, SchemaChanges& changes)
{
    for (const QString& table : std::as_const(changes.recollatedTables))
        rebuildTable(connection, table, changes);
    // storedObjects returns a finished list, so dropping and making indexes inside the loop does
    // not disturb a running query.
    for (const StoredObject& o : storedObjects(connection)) {
        if (o.type != QLatin1String("index") || !changes.recollatedIndexes.contains(o.name)
            || changes.recollatedTables.contains(o.table))
            continue;
        // The old index must go first because the new one takes the same name. If its values
        // collide, makeIndex puts the old definition back.
        connection.exec(QStringLiteral("DROP INDEX %1").arg(db::Connection::quoteExact(o.name)));
        makeIndex(connection, o, changes);
    }
}

bool indexExists(db::Connection& connection, const QString& name)
{
    // SQLite compares names without regard to ASCII case, hence the NOCASE. On PostgreSQL,
    // to_regclass gives NULL for an unknown name instead of an error, which would spoil a running
    // transaction.
    if (connection.engine() == db::Engine::SQLite)
        return db::scalar(connection,
                          QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                          {name})
                   .toLongLong()
            > 0;
    // Index names are folded to lower case (SqlDialect::quoteIdentifier).
    return db::scalar(connection, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"),
                      {db::Connection::quoteExact(name.toLower())})
        .toBool();
}

// The records that share an identifier of the table, one line per
// identifier, as its register and its "Identifier:" box name them:
// "<register>, Identifier "value": n records". At most kSharedShown lines,
// then one that counts the rest.
constexpr int kSharedShown = 40;

// The register whose records a table holds, by its name on the dashboard.
QString registerOf(const QString& table)
{
    static const std::pair<const char*, ZavModule> registers[] = {
        {"tblZAV_ImprovementsRegister", ZavModule::NonConformanceAndImprovement},
        {"tblRisk_ItemsRegister", ZavModule::RiskAndOpportunity},
        {"tblADI_Register", ZavModule::AuditDrillAndInspection},
        {"tblHSE_IncidentsHazardsRegister", ZavModule::AccidentIncidentAndHazard},
    };
    // A table without an entry here, or a module without a name, is shown to the user by its table
    // name.
    for (const auto& [name, module] : registers)
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return GetModuleName(ModuleNo(module)).value_or(table);
    return table;
}

// Finds values that the unique index would treat as equal, so the comparison has to fold case: by
// the Unicode collation on SQLite, by lower() on PostgreSQL. Returns an empty list when each
// identifier is held once.
QStringList sharedIdentifiers(db::Connection& connection, const db::TableDef& table, const QString& column)
{
    const db::SqlDialect& d = connection.dialect();
    const QString name = d.quoteIdentifier(column);
    const QString folded = connection.engine() == db::Engine::SQLite
        ? name + QLatin1String(" COLLATE ") + QLatin1String(db::kSqliteCaseCollation)
        : QStringLiteral("lower(%1)").arg(name);
    QStringList keys;
    for (const QString& k : table.primaryKey)
        keys << d.quoteIdentifier(k);
    const QString tableName = d.quoteIdentifier(table.name);
    // The condition <> '' leaves out empty values, and NULL too, since comparing NULL is never
    // true; records without an identifier therefore do not count as sharing one. Sorting by the
    // folded value puts the members of a group next to each other.
    const db::RowSet rows = connection.select(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 <> '' AND %3 IN (SELECT %3 FROM %4 WHERE %1 <> '' "
                       "GROUP BY %3 HAVING COUNT(*) > 1) ORDER BY %3, %2")
            .arg(name, keys.join(QLatin1String(", ")), folded, tableName));
    // A row holds the value, the key columns and the folded value last. With one key column the
    // width is 3, so the folded value of row 1 is cell 1 * 3 + 2 = 5.
    const qsizetype width = keys.size() + 2;
    const QString where = registerOf(table.name);
    QStringList lines;
    QString current, value;
    int groups = 0, records = 0;
    // Writes the line of the group that has just ended. The test on records keeps the first call,
    // made before any group was counted, from writing an empty line.
    const auto close = [&] {
        if (records > 0 && groups <= kSharedShown)
            lines << QStringLiteral("%1, Identifier \"%2\": %3 records").arg(where, value).arg(records);
    };
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const QString group = rows.cells[size_t(r * width + width - 1)].toString();
        // Rows come in the order of the folded value, which SQLite gives
        // back as stored.
        if (r == 0 || group.compare(current, Qt::CaseInsensitive) != 0) {
            // The previous group is closed before the counters move on, while `value`, `groups`
            // and `records` still describe it. AB-1 and ab-1 form one group of 2 records, named by
            // the spelling of the row that sorts first.
            close();
            current = group;
            value = rows.cells[size_t(r * width)].toString();
            ++groups;
            records = 0;
        }
        ++records;
    }
    // No further row follows to close the last group, so it is closed here.
    close();
    // With 43 groups, 40 have lines of their own and this one says that 3 more are shared.
    if (groups > kSharedShown)
        lines << QStringLiteral("%1: %2 more identifiers shared").arg(where).arg(groups - kSharedShown);
    return lines;
}

// Makes the unique index of each identifier the table lacks; one whose
// column holds shared values waits, and they are noted.
void makeIdentifierIndexes(db::Connection& connection, const db::TableDef& table, SchemaChanges& changes,
                           QStringList& made)
{
    // names, ddl and table.identifiers are read with the same index i, so the three lists must
    // keep the same order and length.
    const QStringList names = db::Schema::identifierNames(table);
    const QStringList ddl = db::Schema::identifierDdl(table, connection.engine());
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!changes.identifierIndexes.contains(names.at(i)))
            continue;
        // Looking for shared values first gives the user a list of them; the failed CREATE alone
        // would not name all the records.
        QStringList shared = sharedIdentifiers(connection, table, table.identifiers.at(i));
        if (shared.isEmpty()) {
            db::Transaction tx(connection);
            try {
                connection.exec(ddl.at(i));
                tx.commit();
                made << names.at(i);
                continue;
            } catch (const db::DbError& error) {
                if (!error.isUniqueViolation())
                    throw;
                // Stored by another user meanwhile.
                tx.rollback();
                // The list is read again after the rollback, because the first one was empty and
                // knows nothing of the values stored since.
                shared = sharedIdentifiers(connection, table, table.identifiers.at(i));
            }
        }
        changes.sharedIdentifiers << shared;
    }
}

}  // namespace

SchemaChanges PendingSchemaChanges(db::Connection& connection, const db::Schema& schema, const QString& version)
{
    SchemaChanges changes;
    bool versionReadable = false;
    for (const db::TableDef& table : schema.tables()) {
        // A missing table is listed by name only. UpgradeSchema makes it from its whole
        // definition, so its columns and indexes are not reported separately, and the index steps
        // pass it over.
        if (!connection.tableExists(table.name)) {
            changes.tables << table.name;
            continue;
        }
        const db::TableInfo& info = connection.tableInfo(table.name);
        for (const db::ColumnDef& column : table.columns)
            if (info.indexOf(column.name) < 0)
                changes.columns << table.name + QLatin1Char('.') + column.name;
        // DBVersion may be selected only when both the table and the column exist; otherwise the
        // query below would fail on an old database.
        if (table.name.compare(kSettingsTable, Qt::CaseInsensitive) == 0 && info.indexOf(kVersionColumn) >= 0)
            versionReadable = true;
        for (const QString& index : db::Schema::indexNames(table))
            if (!indexExists(connection, index))
                changes.indexes << index;
        for (const QString& index : db::Schema::identifierNames(table))
            if (!indexExists(connection, index))
                changes.identifierIndexes << index;
    }
    if (versionReadable) {
        const db::SqlDialect& d = connection.dialect();
        changes.oldVersion = db::scalar(connection, QStringLiteral("SELECT %1 FROM %2 %3")
                                                        .arg(d.quoteIdentifier(kVersionColumn),
                                                             d.quoteIdentifier(kSettingsTable), d.limit(1)))
                                 .toString();
    }
    // A version that is missing or blank counts as older, so a database without the column or the
    // row is raised too. One that is equal or newer is left alone, as an upgrade must not lower
    // it.
    changes.versionRaised =
        schema.table(kSettingsTable) && (changes.oldVersion.trimmed().isEmpty() || CompareVersions(changes.oldVersion, version) < 0);
    // Once the marks' table is there (or comes with this upgrade).
    changes.keysUnmarked = schema.table(kKeysGivenTable)
        && (changes.tables.contains(kKeysGivenTable) || KeysGivenUnmarked(connection));
    // Searches the stored SQL of the whole file and not just the tables of the schema, so other
    // tables that use NOCASE are listed for rebuilding as well.
    if (connection.engine() == db::Engine::SQLite) {
        for (const StoredObject& o : storedObjects(connection)) {
            if (!o.sql.contains(asciiNoCase()))
                continue;
            if (o.type == QLatin1String("table"))
                changes.recollatedTables << o.name;
            else
                changes.recollatedIndexes << o.name;
        }
    }
    return changes;
}

// At start-up, before anyone logs in, every user's program brings the
// database to its own version; the migration brings its new one.
const OpenRoutine kOpenUpgradeSchema{"UpgradeSchema",
                                     "brings a database to this program's version: at start-up, before any login, "
                                     "and the migration's new one", Writes::wholeSchema()};
// This permit belongs to UpgradeDatabase itself and is handed to BringLevelGroups; UpgradeSchema
// opens its own.
const OpenRoutine kOpenUpgradeDatabase{"UpgradeDatabase",
                                       "brings the database to this program's version at start-up, before any login", Writes::wholeSchema()};

SchemaChanges UpgradeSchema(db::Connection& connection, const db::Schema& schema, const QString& version)
{
    // With nothing pending, the function returns before it opens a permit or a transaction, which
    // is the usual case at start-up.
    SchemaChanges changes = PendingSchemaChanges(connection, schema, version);
    if (changes.isEmpty())
        return changes;
    Permit permit = kOpenUpgradeSchema.open();
    permit.cover(connection);
    const db::SqlDialect& d = connection.dialect();
    db::Transaction tx(connection);
    // A schema of one table is built for each name, so that create() is asked for the missing
    // table alone and not for those already there.
    for (const QString& name : changes.tables) {
        db::Schema one;
        one.add(*schema.table(name));
        one.create(connection);
    }
    for (const QString& qualified : changes.columns) {
        // Splits at the first dot: "tblZAV_Settings.DBVersion" gives the table from the left 15
        // characters and the column from what follows the dot. Table names must therefore contain
        // no dot.
        const int dot = qualified.indexOf(QLatin1Char('.'));
        const db::TableDef* table = schema.table(qualified.left(dot));
        const db::ColumnDef* column = table->findColumn(qualified.mid(dot + 1));
        connection.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                            .arg(d.quoteIdentifier(table->name), addedColumnSql(d, *column)));
    }
    // A table that gained columns gains the indexes over them too, and one
    // that lacks an index of this build (made since the database was) gets it.
    QStringList widened;
    for (const QString& qualified : changes.columns)
        widened << qualified.left(qualified.indexOf(QLatin1Char('.')));
    for (const db::TableDef& table : schema.tables())
        if (!changes.tables.contains(table.name))
            for (const QString& index : db::Schema::indexNames(table))
                if (changes.indexes.contains(index))
                    widened << table.name;
    widened.removeDuplicates();
    // Runs all index statements of a table even when only one index is missing, so indexDdl has to
    // give statements that accept an index already there. The columns were added above because an
    // index may cover them.
    for (const QString& name : widened)
        for (const QString& sql : db::Schema::indexDdl(*schema.table(name), connection.engine()))
            connection.exec(sql);
    QStringList identifiersMade;
    for (const db::TableDef& table : schema.tables())
        if (!changes.tables.contains(table.name))
            makeIdentifierIndexes(connection, table, changes, identifiersMade);
    // Replaces the pending names with those really made. This has to wait until the loop is over,
    // as makeIdentifierIndexes reads the pending names from the same list.
    changes.identifierIndexes = identifiersMade;
    if (const db::TableDef* settings = schema.table(kSettingsTable)) {
        // The program reads and writes the one settings row; it must be there.
        const QString table = d.quoteIdentifier(settings->name);
        // Only a table that was there before and is empty gets its first rows here; one created
        // above already came with them.
        if (!changes.tables.contains(settings->name)
            && db::scalar(connection, QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong() == 0)
            for (const QVariantMap& row : settings->seedRows)
                insertRow(connection, *settings, row);
        // Runs after the row is sure to exist, as an UPDATE on an empty table would change nothing
        // and leave the version unrecorded. It needs no WHERE because the table holds one row.
        if (changes.versionRaised)
            connection.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, d.quoteIdentifier(kVersionColumn)),
                            {version});
    }
    // The rows stored before the marks were kept count as given.
    if (changes.keysUnmarked)
        MarkKeysGiven(connection);
    if (connection.engine() == db::Engine::SQLite) {
        // Comes after the columns and indexes were added, since rebuildTable copies the
        // definitions as they stand at that moment.
        recollate(connection, changes);
    } else {
        // Default privileges belong to the login that set them; a table made
        // by another administrator's upgrade is granted here, explicitly.
        QStringList granted = changes.tables;
        // Tables that gained columns are granted again along with the new ones; removeDuplicates
        // then keeps a table with several new columns from being granted twice.
        for (const QString& qualified : changes.columns)
            granted << qualified.left(qualified.indexOf(QLatin1Char('.')));
        granted.removeDuplicates();
        GrantTablesToGroups(connection, granted, &permit);
    }
    // Both engines run changes of tables and indexes inside a transaction, so an error before this
    // point leaves none of the steps behind.
    tx.commit();
    return changes;
}

namespace {

// Carries the lines from UpgradeDatabase, which runs before the login, to TellSharedIdentifiers,
// which runs after it.
QStringList& sharedToTell()
{
    static QStringList lines;
    return lines;
}

}  // namespace

void TellSharedIdentifiers()
{
    // Takes the lines and empties the list before the level is checked, so they are shown at most
    // once per start and are dropped for a user below Administrator. The next start's upgrade
    // finds them again while the records still share identifiers.
    const QStringList lines = std::exchange(sharedToTell(), QStringList());
    // Only an Administrator can give the records their own identifiers.
    if (lines.isEmpty() || StoredAccessLevel() < kLevelAdministrator)
        return;
    ui::msgBox(QStringLiteral("Some records of the Zavora database share an identifier, which should name one "
                              "record only:\r\n\r\n")
                   + lines.join(QLatin1String("\r\n"))
                   + QStringLiteral("\r\n\r\nEvery record is kept as it is. Please open these records in their "
                                    "register (search for the identifier) and give all but one of each group an "
                                    "identifier of its own in its \"Identifier:\" box; Zavora then makes each "
                                    "identifier unique at its next start."),
               ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("Zavora"));
}

bool UpgradeDatabase()
{
    db::Connection& connection = gMainConnection();
    const QString version = QString::fromLatin1(kSchemaVersion);
    const Permit permit = kOpenUpgradeDatabase.open();
    try {
        const SchemaChanges changes = UpgradeSchema(connection, ZavSchema(), version);
        if (connection.engine() == db::Engine::PostgreSQL) {
            // A server set up with fewer groups gets one per level where this
            // login may; else an Administrator is told at his start.
            try {
                // Has a try of its own because the schema is already committed: a login that may
                // not make groups is logged, and the start goes on.
                BringLevelGroups(connection, nullptr, &permit);
            } catch (const db::DbError& error) {
                logEngineText(error);
            }
        }
        // Colliding names are a warning only; the function still returns true, as the old indexes
        // or tables remain usable.
        if (!changes.caseConflicts.isEmpty())
            ui::msgBox(QStringLiteral("Some names in the Zavora database differ only in the case of letters beyond "
                                      "A to Z, so Zavora cannot yet treat them as the same name:\r\n\r\n")
                           + changes.caseConflicts.join(QLatin1String("\r\n"))
                           + QStringLiteral("\r\n\r\nAn administrator should rename one name of each pair."),
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("Zavora"));
        // Told once an Administrator has logged in (TellSharedIdentifiers).
        sharedToTell() = changes.sharedIdentifiers;
        return true;
    } catch (const db::DbError& error) {
        // Another user's start may have upgraded it in the meantime.
        try {
            // Two programs starting together may both try the same changes, and the slower one
            // fails on what the other has made. If nothing is pending any more, the database is as
            // wanted and the error is dropped. Should this check fail too, the box shows the first
            // error.
            if (connection.isOpen() && PendingSchemaChanges(connection, ZavSchema(), version).isEmpty())
                return true;
        } catch (const db::DbError&) {
        }
        ui::msgBox(QStringLiteral("The Zavora database could not be upgraded to version %1.\r\n\r\nError (%2) %3"
                                  "\r\n\r\nYour Administrator must upgrade the ZAV database to at least version %1")
                       .arg(version, error.code(), error.description()),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("Zavora"));
        return false;
    }
}

}  // namespace zav
