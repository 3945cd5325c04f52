#include "setup/SchemaUpgrade.h"

#include "core/Connections.h"
#include "core/StartUp.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompt.h"
#include "core/schema/ZavSchema.h"

namespace zav {

namespace {

const QString kSettingsTable = QStringLiteral("tblZAV_Settings");
const QString kVersionColumn = QStringLiteral("DBVersion");

// A column as ALTER TABLE ... ADD COLUMN adds it to a table that has rows:
// NOT NULL only with a default to fill those rows with.
QString addedColumnSql(const db::SqlDialect& d, const db::ColumnDef& c)
{
    const QString name = d.quoteIdentifier(c.name);
    QString sql = name + QLatin1Char(' ') + d.columnType(c.type, c.size);
    const bool hasDefault = c.defaultValue.isValid() && !c.defaultValue.isNull();
    if (hasDefault)
        sql += QLatin1String(" DEFAULT ") + d.valueLiteral(c.defaultValue);
    if (hasDefault && c.notNull)
        sql += QLatin1String(" NOT NULL");
    if (d.engine() == db::Engine::SQLite && c.type == db::ColumnType::Text && c.size > 0)
        sql += QStringLiteral(" CHECK (length(%1) <= %2)").arg(name).arg(c.size);
    return sql;
}

void insertRow(db::Connection& connection, const db::TableDef& table, const QVariantMap& row)
{
    const db::SqlDialect& d = connection.dialect();
    QStringList columns, marks;
    QVariantList values;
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

}  // namespace

SchemaChanges PendingSchemaChanges(db::Connection& connection, const db::Schema& schema, const QString& version)
{
    SchemaChanges changes;
    bool versionReadable = false;
    for (const db::TableDef& table : schema.tables()) {
        if (!connection.tableExists(table.name)) {
            changes.tables << table.name;
            continue;
        }
        const db::TableInfo& info = connection.tableInfo(table.name);
        for (const db::ColumnDef& column : table.columns)
            if (info.indexOf(column.name) < 0)
                changes.columns << table.name + QLatin1Char('.') + column.name;
        if (table.name.compare(kSettingsTable, Qt::CaseInsensitive) == 0 && info.indexOf(kVersionColumn) >= 0)
            versionReadable = true;
    }
    if (versionReadable) {
        const db::SqlDialect& d = connection.dialect();
        changes.oldVersion = db::scalar(connection, QStringLiteral("SELECT %1 FROM %2 %3")
                                                        .arg(d.quoteIdentifier(kVersionColumn),
                                                             d.quoteIdentifier(kSettingsTable), d.limit(1)))
                                 .toString();
    }
    changes.versionRaised =
        schema.table(kSettingsTable) && (changes.oldVersion.trimmed().isEmpty() || CompareVersions(changes.oldVersion, version) < 0);
    return changes;
}

SchemaChanges UpgradeSchema(db::Connection& connection, const db::Schema& schema, const QString& version)
{
    const SchemaChanges changes = PendingSchemaChanges(connection, schema, version);
    if (changes.isEmpty())
        return changes;
    const db::SqlDialect& d = connection.dialect();
    db::Transaction tx(connection);
    for (const QString& name : changes.tables) {
        db::Schema one;
        one.add(*schema.table(name));
        one.create(connection);
    }
    for (const QString& qualified : changes.columns) {
        const int dot = qualified.indexOf(QLatin1Char('.'));
        const db::TableDef* table = schema.table(qualified.left(dot));
        const db::ColumnDef* column = table->findColumn(qualified.mid(dot + 1));
        connection.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                            .arg(d.quoteIdentifier(table->name), addedColumnSql(d, *column)));
    }
    if (const db::TableDef* settings = schema.table(kSettingsTable)) {
        // The program reads and writes the one settings row; it must be there.
        const QString table = d.quoteIdentifier(settings->name);
        if (!changes.tables.contains(settings->name)
            && db::scalar(connection, QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong() == 0)
            for (const QVariantMap& row : settings->seedRows)
                insertRow(connection, *settings, row);
        if (changes.versionRaised)
            connection.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, d.quoteIdentifier(kVersionColumn)),
                            {version});
    }
    tx.commit();
    return changes;
}

bool UpgradeDatabase()
{
    db::Connection& connection = gMainConnection();
    const QString version = QString::fromLatin1(kSchemaVersion);
    try {
        UpgradeSchema(connection, ZavSchema(), version);
        return true;
    } catch (const db::DbError& error) {
        // Another user's start may have upgraded it in the meantime.
        try {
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
