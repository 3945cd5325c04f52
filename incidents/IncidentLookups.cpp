/*
 * Reads the incident register for other areas: a list of incidents, one column of one incident as
 * text, and counts by period. The first two are handed to the action dialogs as a pair by
 * InstallIncidentActionParents; they show their own errors and still return a usable value. The
 * counting functions let errors through to the caller, and the statement is built apart from its
 * execution.
 */
#include "incidents/IncidentLookups.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/schema/ZavSchema.h"
#include "incidents/IncidentsRegister.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"

namespace zav {

namespace {

const QString kRegister = QStringLiteral("tblHSE_IncidentsHazardsRegister");

// Decides which columns default to "0" instead of an empty text in GetAIHDetail.
bool isKeyColumn(const QString& column)
{
    for (const char* name : {"IHID", "fADIID", "fSystemID", "fIHTypeID", "fIHSeverityID", "fClassification1ID",
                             "fClassification2ID", "fClassification3ID", "fIHStatusID", "fLocationID", "fDepartmentID",
                             "fProjectID", "fQADocID"})
        if (column == QLatin1String(name))
            return true;
    return false;
}

bool isDateColumn(const QString& column)
{
    for (const char* name : {"DateOccurred", "DateReported", "DateRecorded", "TargetCloseOut", "DateClosed",
                             "DateNotified"})
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QList<ParentItemRow> GetOpenIncidentList(bool includeClosed)
{
    // Declared outside the try block so that rows read before an error are still returned.
    QList<ParentItemRow> rows;
    try {
        QString sql = QStringLiteral(
            "SELECT tblHSE_IncidentsHazardsRegister.IHID, tblHSE_IncidentsHazardsRegister.IHReference,"
            " tblHSE_IncidentsHazardsRegister.Details FROM tblHSE_IncidentsHazardsRegister"
            " INNER JOIN tblHSE_IHStatus ON tblHSE_IncidentsHazardsRegister.fIHStatusID = tblHSE_IHStatus.IHStatusID");
        // Closed is recognised by the name in the status table, which is why the query joins it.
        if (!includeClosed)
            sql += QStringLiteral(" WHERE tblHSE_IHStatus.IHStatus <> 'Closed'");
        sql += QStringLiteral(" ORDER BY tblHSE_IncidentsHazardsRegister.IHReference DESC");
        db::Recordset rs;
        rs.open(gMainConnection(), sql);
        for (; !rs.eof(); rs.moveNext())
            rows.append({rs.value(0).toInt(), rs.text(QStringLiteral("IHReference")), rs.text(QStringLiteral("Details"))});
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Open Incident List"), error);
    }
    return rows;
}

// The result is built in steps: the column's default, then for SystemName a general name once the
// row is found, then the value itself unless it is Null.
QString GetAIHDetail(int id, const QString& column)
{
    const QString fallback = isKeyColumn(column) ? QStringLiteral("0") : QString();
    const bool systemName = column == QLatin1String("SystemName");
    if (id <= 0)
        return systemName ? QStringLiteral("Safety") : fallback;
    QString result = fallback;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                AIHRowColumns(true) + AIHJoinedFrom(true) + QStringLiteral(" WHERE tblHSE_IncidentsHazardsRegister.IHID = ?"),
                {id});
        if (rs.eof())
            return result;
        // Set only after the row is found: a missing incident gives an empty system name, while an
        // incident whose system is Null keeps this text.
        if (systemName)
            result = QStringLiteral("All ZAV Systems");
        // Thrown inside the try block, so an unknown name ends in the same error box and default
        // as a database error.
        if (!rs.hasField(column))
            throw db::DbError(QStringLiteral("3265"),
                              QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                             "or ordinal."));
        const QVariant value = rs.value(column);
        if (!value.isNull())
            result = isDateColumn(column) ? sys::toShortDate(value.toString()) : value.toString();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get AIH Detail"), error, QStringLiteral(" <%1, %2>").arg(id).arg(column));
        // Returns the default and not result, which may already hold "All ZAV Systems".
        return fallback;
    }
    return result;
}

QString CountHSEIncidentsSql(int systemID, const QString& column, qint64 value, const QString& period,
                             const db::SqlDialect& d)
{
    // Only a column of the register reaches the statement.
    const db::TableDef* table = ZavSchema().table(kRegister);
    const db::ColumnDef* def = table ? table->findColumn(column) : nullptr;
    if (!def)
        throw db::DbError(QStringLiteral("3265"), QStringLiteral("The register has no column %1.").arg(column));
    // The first arg call fills %1 and %2 together, the next two fill %3 and %4. A column name
    // cannot be a bound parameter, so it is written into the text, taken from the schema and not
    // from the caller. COUNT over fIHTypeID skips rows where it is Null.
    QString sql = QStringLiteral("SELECT COUNT(%1.fIHTypeID) AS IncidentCount FROM %1 WHERE %1.fSystemID = %3 AND %1.%2 = %4")
                      .arg(kRegister, def->name)
                      .arg(systemID)
                      .arg(value);
    const int year = sys::today().year();
    // The upper bound is exclusive, so an incident late on the last day still counts: 2024 gives
    // from 2024-01-01 up to but not including 2025-01-01.
    const auto yearRange = [&](int y) {
        return QStringLiteral(" AND (%1.DateOccurred >= %2 AND %1.DateOccurred < %3)")
            .arg(kRegister, d.dateLiteral(QDate(y, 1, 1)), d.dateLiteral(QDate(y + 1, 1, 1)));
    };
    if (period == QLatin1String("YTD"))
        sql += yearRange(year);
    else if (period == QLatin1String("PY"))
        sql += yearRange(year - 1);
    else if (period == QLatin1String("OPEN"))
        sql += QStringLiteral(" AND %1.fIHStatusID <> %2").arg(kRegister).arg(kIHClosedStatusID);
    return sql;
}

qint64 CountHSEIncidents(int systemID, const QString& column, qint64 value, const QString& period)
{
    db::Connection& conn = gMainConnection();
    db::Recordset rs;
    // The statement is written in the dialect of the connection that runs it, because the form of
    // date literals depends on the database.
    rs.open(conn, CountHSEIncidentsSql(systemID, column, value, period, conn.dialect()));
    return rs.eof() ? 0 : rs.value(0).toLongLong();
}


void InstallIncidentActionParents()
{
    // The two belong together: the ids that the list returns are the ones GetAIHDetail looks up.
    RegisterActionParentSource(ZavModule::AccidentIncidentAndHazard, {GetOpenIncidentList, GetAIHDetail});
}

}  // namespace zav
