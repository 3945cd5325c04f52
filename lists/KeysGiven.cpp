/*
 * Stores a highest key per table, or per group of a table, and compares the database with those
 * marks. GridKeyedTables() is the fixed list the other functions work from. MarkKeysGiven() reads
 * the highest key in each listed table the database holds and hands it to RaiseKeyGivenMark(),
 * which can lift a mark but not lower it; KeyGivenMark() reads it back. Readers and writers must
 * agree on the table name in lower case and on the group text from KeyGroupName(), or they address
 * different marks.
 */
#include "lists/KeysGiven.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QSet>

namespace zav {

namespace {

const QString kMarks = QStringLiteral("tblZAV_KeysGiven");

}  // namespace

const QList<GridKeyedTable>& GridKeyedTables()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QList<GridKeyedTable> tables = [] {
        const char* const single[][2] = {
            {"tblZAV_OfficeLocations", "LocationID"},
            {"tblZAV_OfficeDepartments", "DepartmentID"},
            {"tblZAV_ImprovementsScope", "ScopeID"},
            {"tblZAV_ImprovementsType", "SIRTypeID"},
            {"tblZAV_ImprovementsClassification", "ClassificationID"},
            {"tblZAV_ActionsType", "ActionTypeID"},
            {"tblZAV_Jobs", "ProjectID"},
            {"tblZAV_MeetingTypes", "MeetingTypeID"},
            {"tblZAV_DocInfoTypes", "DocTypeID"},
            {"tblZAV_DocInfoThemesList", "ThemeID"},
            {"tblRisk_Classifications", "ClassificationID"},
            {"tblRisk_Treatments", "ROTreatmentID"},
            {"tblRisk_ControlLevels", "ControlID"},
            {"tblRisk_Criteria", "CriteriaID"},
            {"tblHSE_IHClassifications1", "ID"},
            {"tblIMTE_ItemTypes", "ItemTypeID"},
            {"tblIMTE_ServiceTypes", "ServiceID"},
            {"tblIMTE_SuppliersList", "SupplierID"},
            {"tblADI_Types", "ADITypeID"},
        };
        QList<GridKeyedTable> out;
        for (const auto& t : single)
            out.append({QString::fromLatin1(t[0]), QString::fromLatin1(t[1]), QString()});
        // These two number their keys separately for each fSystemID, so they carry a group column
        // and get one mark per value of it.
        out.append({QStringLiteral("tblHSE_IHType"), QStringLiteral("IHTypeID"), QStringLiteral("fSystemID")});
        out.append({QStringLiteral("tblHSE_IHSeverity"), QStringLiteral("IHSeverityID"), QStringLiteral("fSystemID")});
        return out;
    }();
    return tables;
}

bool IsGridKeyedTable(const QString& table, const QString& key, const QString& group)
{
    for (const GridKeyedTable& t : GridKeyedTables())
        if (t.table.compare(table, Qt::CaseInsensitive) == 0 && t.key.compare(key, Qt::CaseInsensitive) == 0
            && t.group.compare(group, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString KeyGroupName(const QString& groupColumn, const QVariant& groupValue)
{
    // Column fSystemID with value 3 gives "fsystemid=3"; the column is lowered so that its
    // spelling cannot split one group's mark in two.
    return groupColumn.isEmpty() ? QString() : groupColumn.toLower() + QLatin1Char('=') + groupValue.toString();
}

QString KeyGivenMarkQuery()
{
    return QStringLiteral("SELECT HighestKey FROM tblZAV_KeysGiven WHERE TableName = ? AND KeyGroup = ?");
}

qint64 KeyGivenMark(db::Connection& connection, const QString& table, const QString& group)
{
    return db::scalar(connection, KeyGivenMarkQuery(), {table.toLower(), group}).toLongLong();
}

QString KeyGivenMarkText()
{
    // The pair (TableName, KeyGroup) must be unique in the table for ON CONFLICT to work. With 12
    // stored, a key of 9 changes nothing and a key of 15 replaces it.
    return QStringLiteral("INSERT INTO tblZAV_KeysGiven (TableName, KeyGroup, HighestKey) VALUES (?, ?, ?) "
                          "ON CONFLICT (TableName, KeyGroup) DO UPDATE SET HighestKey = excluded.HighestKey "
                          "WHERE tblZAV_KeysGiven.HighestKey < excluded.HighestKey");
}

void RaiseKeyGivenMark(db::Connection& connection, const QString& table, const QString& group, qint64 key)
{
    connection.exec(KeyGivenMarkText(), {table.toLower(), group, qlonglong(key)});
}

void MarkKeysGiven(db::Connection& connection)
{
    if (!connection.tableExists(kMarks))
        return;
    const db::SqlDialect& d = connection.dialect();
    for (const GridKeyedTable& t : GridKeyedTables()) {
        if (!connection.tableExists(t.table))
            continue;
        const QString key = d.quoteIdentifier(t.key);
        const QString table = d.quoteIdentifier(t.table);
        if (t.group.isEmpty()) {
            // MAX over an empty table is NULL, which becomes 0, so even an empty table gets a mark
            // and KeysGivenUnmarked() no longer reports it.
            RaiseKeyGivenMark(connection, t.table, QString(),
                              db::scalar(connection, QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, table)).toLongLong());
            continue;
        }
        const QString group = d.quoteIdentifier(t.group);
        const db::RowSet rows = connection.select(
            QStringLiteral("SELECT %1, MAX(%2) FROM %3 GROUP BY %1").arg(group, key, table));
        // The cells lie row after row, two to a row: for r = 2 the group is cell 4 and its highest
        // key cell 5. A group without rows is not returned and gets no mark.
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            RaiseKeyGivenMark(connection, t.table, KeyGroupName(t.group, rows.cells[size_t(r * 2)]),
                              rows.cells[size_t(r * 2 + 1)].toLongLong());
    }
}

bool KeysGivenUnmarked(db::Connection& connection)
{
    if (!connection.tableExists(kMarks))
        return false;
    QSet<QString> marked;
    const db::RowSet rows = connection.select(QStringLiteral("SELECT TableName FROM tblZAV_KeysGiven WHERE KeyGroup = ''"));
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        marked.insert(rows.cells[size_t(r)].toString().toLower());
    // Tables numbered by group are passed over: an empty one gets no mark and would be reported
    // every time.
    for (const GridKeyedTable& t : GridKeyedTables())
        if (t.group.isEmpty() && !marked.contains(t.table.toLower()) && connection.tableExists(t.table))
            return true;
    return false;
}

}  // namespace zav
