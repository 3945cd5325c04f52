/*
 * Reads the incident register from the database: the SQL pieces for joined incident rows, one
 * incident as an AIHRecord, and the next reference for a new one. AIHRowColumns and AIHJoinedFrom
 * are the two halves of one SELECT and must be given the same withDocuments. GetAIHDetails puts
 * them together with a WHERE on the id and copies the row field by field. Both it and
 * GetNextIHReference catch standard exceptions, show them and return a fallback value, so a caller
 * has to judge the outcome by the result.
 */
#include "incidents/IncidentsRegister.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Names.h"
#include "core/ReferenceSeries.h"
#include "core/Settings.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Dates.h"

namespace zav {

int gCurrentIHID = 0;

namespace {

// A stored date as short-date text, "" for none or a value that is no date.
QString shortDateOf(const QVariant& value)
{
    const QString iso = value.toString();
    // Only the first ten characters, the yyyy-mm-dd part, decide, so a value with a time after the
    // date still passes, while a text such as "n/a" yields "".
    return sys::dateFromIso(iso.left(10)).isValid() ? sys::toShortDate(iso) : QString();
}

}  // namespace

// The INNER JOINs drop a register row without a matching severity, type or status; the LEFT JOINs
// keep it with NULLs. The text starts with a space so that it can follow a column list directly.
QString AIHJoinedFrom(bool withDocuments)
{
    QString from = QStringLiteral(" FROM tblHSE_IncidentsHazardsRegister");
    if (withDocuments)
        from += QStringLiteral(" LEFT JOIN tblZAV_DocInfoRegister"
                               " ON tblHSE_IncidentsHazardsRegister.fQADocID = tblZAV_DocInfoRegister.CatalogueID");
    // Severity and type must match on both id and system, so an id belonging to another system
    // finds nothing. A NULL fSystemID equals nothing in SQL, so such a row is left out although
    // tblZAV_Systems itself is joined with LEFT.
    from += QStringLiteral(
        " LEFT JOIN tblZAV_Systems ON tblHSE_IncidentsHazardsRegister.fSystemID = tblZAV_Systems.SystemID"
        " INNER JOIN tblHSE_IHSeverity ON tblHSE_IncidentsHazardsRegister.fIHSeverityID = tblHSE_IHSeverity.IHSeverityID"
        " AND tblHSE_IncidentsHazardsRegister.fSystemID = tblHSE_IHSeverity.fSystemID"
        " INNER JOIN tblHSE_IHType ON tblHSE_IncidentsHazardsRegister.fIHTypeID = tblHSE_IHType.IHTypeID"
        " AND tblHSE_IncidentsHazardsRegister.fSystemID = tblHSE_IHType.fSystemID"
        " LEFT JOIN tblADI_Register ON tblHSE_IncidentsHazardsRegister.fADIID = tblADI_Register.ADIID"
        " LEFT JOIN tblZAV_OfficeLocations"
        " ON tblHSE_IncidentsHazardsRegister.fLocationID = tblZAV_OfficeLocations.LocationID"
        " LEFT JOIN tblZAV_OfficeDepartments"
        " ON tblHSE_IncidentsHazardsRegister.fDepartmentID = tblZAV_OfficeDepartments.DepartmentID"
        " INNER JOIN tblHSE_IHStatus ON tblHSE_IncidentsHazardsRegister.fIHStatusID = tblHSE_IHStatus.IHStatusID"
        " LEFT JOIN tblZAV_Jobs ON tblHSE_IncidentsHazardsRegister.fProjectID = tblZAV_Jobs.ProjectID"
        " LEFT JOIN tblHSE_IHClassifications1"
        " ON tblHSE_IncidentsHazardsRegister.fClassification1ID = tblHSE_IHClassifications1.ID"
        " LEFT JOIN tblHSE_IHClassifications2"
        " ON tblHSE_IncidentsHazardsRegister.fClassification2ID = tblHSE_IHClassifications2.ID"
        " LEFT JOIN tblHSE_IHClassifications3"
        " ON tblHSE_IncidentsHazardsRegister.fClassification3ID = tblHSE_IHClassifications3.ID");
    return from;
}

// Each column carries its table's name, which keeps it unambiguous among the joined tables. The
// text ends without a comma or space, so a caller can add more columns, as GetAIHDetails does, or
// go straight on with AIHJoinedFrom.
QString AIHRowColumns(bool withDocuments)
{
    QString sql = QStringLiteral(
        "SELECT tblHSE_IncidentsHazardsRegister.IHID, tblHSE_IncidentsHazardsRegister.IHReference,"
        " tblHSE_IncidentsHazardsRegister.DateOccurred, tblHSE_IncidentsHazardsRegister.DateReported,"
        " tblHSE_IncidentsHazardsRegister.ReportedBy, tblHSE_IncidentsHazardsRegister.fADIID,"
        " tblHSE_IncidentsHazardsRegister.Details, tblHSE_IncidentsHazardsRegister.DetailsLink,"
        " tblHSE_IncidentsHazardsRegister.DateRecorded, tblHSE_IncidentsHazardsRegister.RecordedBy,"
        " tblHSE_IncidentsHazardsRegister.RiskLevel, tblHSE_IncidentsHazardsRegister.TargetCloseOut,"
        " tblHSE_IncidentsHazardsRegister.DateClosed, tblHSE_IncidentsHazardsRegister.IHTracking,"
        " tblHSE_IncidentsHazardsRegister.CorrectiveAction, tblHSE_IncidentsHazardsRegister.PreventiveAction,"
        " tblHSE_IncidentsHazardsRegister.CloseoutReport, tblHSE_IncidentsHazardsRegister.RootCause,"
        " tblHSE_IncidentsHazardsRegister.IsNotifiable, tblHSE_IncidentsHazardsRegister.DateNotified,"
        " tblHSE_IncidentsHazardsRegister.fClassification1ID, tblHSE_IncidentsHazardsRegister.fClassification2ID,"
        " tblHSE_IncidentsHazardsRegister.fClassification3ID, tblHSE_IncidentsHazardsRegister.fLocationID,"
        " tblHSE_IncidentsHazardsRegister.fDepartmentID, tblHSE_IncidentsHazardsRegister.fIHStatusID,"
        " tblZAV_Systems.SystemID, tblZAV_Systems.SystemName, tblHSE_IHType.IHTypeID, tblHSE_IHType.IHType,"
        " tblHSE_IHSeverity.IHSeverityID, tblHSE_IHSeverity.Severity, tblHSE_IHStatus.IHStatus,"
        " tblZAV_Jobs.ProjectID, tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName, tblZAV_Jobs.ClientName,"
        " tblZAV_OfficeLocations.Location, tblZAV_OfficeDepartments.DepartmentName, tblADI_Register.ADIReference,"
        " tblHSE_IHClassifications1.Classification1, tblHSE_IHClassifications2.Classification2,"
        " tblHSE_IHClassifications3.Classification3");
    // These two columns need the document join, so the statement fails if AIHJoinedFrom was not
    // given the same flag.
    if (withDocuments)
        sql += QStringLiteral(", tblZAV_DocInfoRegister.DocCode, tblZAV_DocInfoRegister.DocTitle");
    return sql;
}

// The result has IHID set even when no such incident exists or the read fails; the other fields
// then keep their defaults, or what was read before the error. The row in `read`, if asked for, is
// emptied first, so a miss does not leave a former row in it.
AIHRecord GetAIHDetails(int id, RowAsRead* read)
{
    AIHRecord r;
    r.IHID = id;
    if (read)
        *read = RowAsRead();
    try {
        db::Recordset rs;
        // The register's own row last, whole, for the row as read.
        rs.open(gMainConnection(),
                AIHRowColumns(true)
                    + QStringLiteral(", tblHSE_IncidentsHazardsRegister.fQADocID, tblHSE_IncidentsHazardsRegister.*")
                    + AIHJoinedFrom(true) + QStringLiteral(" WHERE tblHSE_IncidentsHazardsRegister.IHID = ?"),
                {id});
        if (rs.eof())
            return r;
        if (read)
            *read = RowAsReadOf(gMainConnection(), rs, QStringLiteral("tblHSE_IncidentsHazardsRegister"));
        // The base of the three readers below: a NULL leaves the field at its AIHRecord default,
        // so the left-joined columns need no test of their own.
        const auto set = [&rs](const char* column, auto&& assign) {
            const QVariant value = rs.value(QLatin1String(column));
            if (!value.isNull())
                assign(value);
        };
        const auto text = [&set](const char* column, QString& field) {
            set(column, [&field](const QVariant& v) { field = v.toString(); });
        };
        const auto number = [&set](const char* column, int& field) {
            set(column, [&field](const QVariant& v) {
                // Converted through text, so " 12 " gives 12, while "12.5" or a word fails and
                // leaves the field unchanged.
                bool ok = false;
                const int n = v.toString().trimmed().toInt(&ok);
                if (ok)
                    field = n;
            });
        };
        // Unlike number(), this overwrites the field with "" when the value is not NULL but is no
        // date.
        const auto date = [&set](const char* column, QString& field) {
            set(column, [&field](const QVariant& v) { field = shortDateOf(v); });
        };
        text("IHReference", r.IHReference);
        date("DateOccurred", r.DateOccurred);
        date("DateReported", r.DateReported);
        text("ReportedBy", r.ReportedBy);
        number("fADIID", r.ADIID);
        text("ADIReference", r.ADIReference);
        // Comes from tblZAV_Systems, not from the register's fSystemID, so it stays at the default
        // when the system has no row there.
        number("SystemID", r.SystemID);
        text("SystemName", r.SystemName);
        number("IHTypeID", r.IHTypeID);
        text("IHType", r.IHType);
        text("Details", r.Details);
        text("DetailsLink", r.DetailsLink);
        date("DateRecorded", r.DateRecorded);
        text("RecordedBy", r.RecordedBy);
        number("IHSeverityID", r.IHSeverityID);
        text("Severity", r.Severity);
        number("fClassification1ID", r.Classification1ID);
        number("fClassification2ID", r.Classification2ID);
        number("fClassification3ID", r.Classification3ID);
        set("RiskLevel", [&r](const QVariant& v) { r.RiskLevel = MapRiskLevel(0, std::nullopt, v.toInt()); });
        date("TargetCloseOut", r.TargetCloseOut);
        date("DateClosed", r.DateClosed);
        number("fQADocID", r.QADocID);
        // Needs both parts: code "HS-01" and title "Plan" give "HS-01 Plan", while a NULL in
        // either leaves the text at its default instead of half a name.
        if (!rs.isNull(QStringLiteral("DocCode")) && !rs.isNull(QStringLiteral("DocTitle")))
            r.QADocument = rs.text(QStringLiteral("DocCode")) + QLatin1Char(' ') + rs.text(QStringLiteral("DocTitle"));
        number("fIHStatusID", r.IHStatusID);
        number("fLocationID", r.LocationID);
        text("Location", r.Location);
        number("fDepartmentID", r.DepartmentID);
        text("DepartmentName", r.DepartmentName);
        text("ProjectNumber", r.ProjectNumber);
        text("ProjectName", r.ProjectName);
        text("ClientName", r.ClientName);
        text("IHTracking", r.IHTracking);
        text("CorrectiveAction", r.CorrectiveAction);
        text("PreventiveAction", r.PreventiveAction);
        text("CloseoutReport", r.CloseoutReport);
        text("RootCause", r.RootCause);
        set("IsNotifiable", [&r](const QVariant& v) { r.IsNotifiable = v.toLongLong() != 0; });
        date("DateNotified", r.DateNotified);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get AIH Details"), error, QStringLiteral(" <%1>").arg(id));
    }
    return r;
}

// Expands the prefix setting for the date of occurrence, fetches the stored references beginning
// with that prefix and lets NextReferenceInSeries work out the next one. The date takes part in
// the prefix, so a reference belongs to the date it was asked for.
std::optional<QString> GetNextIHReference(const QDate& occurred)
{
    try {
        const ReferenceSeries series = ExpandReferencePrefix(GetZAVSetting(QStringLiteral("IHReferencePrefix")), occurred);
        return NextReferenceInSeries(series, ReferencesBeginningWith(gMainConnection(),
                                                                     QStringLiteral("tblHSE_IncidentsHazardsRegister"),
                                                                     QStringLiteral("IHReference"), series.prefix));
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Next IH Reference"), error);
        // No value means that the error has already been shown; the caller must test for it before
        // using the result.
        return std::nullopt;
    }
}

}  // namespace zav
