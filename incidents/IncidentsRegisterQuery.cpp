/*
 * Turns an incident filter and a sort text into the register's SELECT and loads the rows it finds
 * into the grid. GetAIHRegister drives the load: HSERegisterQuery joins the columns, the FROM
 * clause, the conditions of HSERegisterConditions and the order, then AIHFields finds the field
 * positions and gridCells makes one cell maker per grid column for FillGridRows. One flag, whether
 * documents come from the vault, must be the same in all these steps, because it decides which
 * document columns the statement carries and how the document cell gets its text. Numbers are
 * written into the statement directly, while typed texts travel through QueryParams.
 */
#include "incidents/IncidentsRegisterQuery.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/RegisterLoader.h"
#include "incidents/IncidentsGrid.h"
#include "incidents/IncidentsRegister.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"
#include "vault/VaultDocumentFields.h"

#include <memory>

namespace zav {

namespace {

const QString kReg = QStringLiteral("tblHSE_IncidentsHazardsRegister.");

QString reg(const char* column)
{
    return kReg + QLatin1String(column);
}

// "(<column> = d OR ...)" for each digit first..last that occurs in the set;
// "" for none.
QString digitGroup(const QString& set, int first, int last, const QString& columnSql)
{
    // Looks for each digit as a character, so the order and any repeats in the set make no
    // difference: "731" with the range 1 to 7 gives "(c = 1 OR c = 3 OR c = 7)". Characters
    // outside the range are ignored.
    QStringList tests;
    for (int d = first; d <= last; ++d)
        if (set.contains(QChar(u'0' + d)))
            tests << columnSql + QStringLiteral(" = ") + QString::number(d);
    return tests.isEmpty() ? QString() : QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The ids of a ";3;5;" list, between its first and last characters.
QString severityGroup(const QString& severities)
{
    // The first and last characters are cut off unseen, so the list must carry its outer
    // semicolons: ";3;5;" becomes "3;5" and tests 3 and 5, while "3;5" would become ";" and test
    // nothing.
    const QString trimmed = severities.trimmed();
    if (trimmed.size() < 2)
        return {};
    QStringList tests;
    for (const QString& part : trimmed.mid(1, trimmed.size() - 2).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool number = false;
        const int id = part.trimmed().toInt(&number);
        // Only whole numbers reach the statement.
        if (number)
            tests << reg("fIHSeverityID") + QStringLiteral(" = ") + QString::number(id);
    }
    // The brackets keep the OR tests together when further conditions are joined to them. Without
    // a usable id the text is empty and severity sets no condition.
    return tests.isEmpty() ? QString() : QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Field positions of the query, looked up once per load.
struct AIHFields
{
    // The names must match the columns of AIHRowColumns. The system, type and severity keys are
    // looked up under the lookups' own names, since the register's copies are not selected.
    // DocCode and DocTitle are in the statement only with own documents, fQADocID only with vault
    // documents.
    explicit AIHFields(const db::Recordset& rs)
    {
        const auto at = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
        ihID = at("IHID");
        reference = at("IHReference");
        occurred = at("DateOccurred");
        reported = at("DateReported");
        reportedBy = at("ReportedBy");
        adiID = at("fADIID");
        details = at("Details");
        detailsLink = at("DetailsLink");
        recorded = at("DateRecorded");
        recordedBy = at("RecordedBy");
        riskLevel = at("RiskLevel");
        target = at("TargetCloseOut");
        closed = at("DateClosed");
        tracking = at("IHTracking");
        corrective = at("CorrectiveAction");
        preventive = at("PreventiveAction");
        closeout = at("CloseoutReport");
        rootCause = at("RootCause");
        notifiable = at("IsNotifiable");
        notified = at("DateNotified");
        locationID = at("fLocationID");
        departmentID = at("fDepartmentID");
        systemID = at("SystemID");
        systemName = at("SystemName");
        typeID = at("IHTypeID");
        type = at("IHType");
        severityID = at("IHSeverityID");
        severity = at("Severity");
        status = at("IHStatus");
        projectID = at("ProjectID");
        projectNumber = at("ProjectNumber");
        projectName = at("ProjectName");
        client = at("ClientName");
        location = at("Location");
        department = at("DepartmentName");
        adiReference = at("ADIReference");
        class1 = at("Classification1");
        class2 = at("Classification2");
        class3 = at("Classification3");
        docCode = at("DocCode");
        docTitle = at("DocTitle");
        qaDocID = at("fQADocID");
    }
    int ihID, reference, occurred, reported, reportedBy, adiID, details, detailsLink, recorded, recordedBy, riskLevel,
        target, closed, tracking, corrective, preventive, closeout, rootCause, notifiable, notified, locationID,
        departmentID, systemID, systemName, typeID, type, severityID, severity, status, projectID, projectNumber,
        projectName, client, location, department, adiReference, class1, class2, class3, docCode, docTitle, qaDocID;
};

// The 39 cells of the register grid from the query's fields.
QList<RowCell> gridCells(const AIHFields& f, std::shared_ptr<const QHash<int, QString>> vaultTexts)
{
    // The order of this list is the column order of the grid, so a cell added or moved here needs
    // the same change in IncidentsGrid. The lambdas copy the positions, so they do not depend on
    // the caller's AIHFields.
    const RowCells cells;
    return {
        cells.field(f.ihID),
        [f](const db::Recordset& rs, int row) { return AIHReferenceDisplay(GridText(rs.valueAt(row, f.reference))); },
        cells.date(f.occurred),
        cells.date(f.reported),
        cells.field(f.reportedBy),
        cells.field(f.adiID),
        cells.field(f.adiReference),
        cells.field(f.systemID),
        RowCells::systemName(f.systemID, f.systemName),
        cells.field(f.typeID),
        cells.field(f.type),
        cells.field(f.details),
        cells.field(f.detailsLink),
        cells.date(f.recorded),
        cells.field(f.recordedBy),
        cells.field(f.severityID),
        cells.field(f.severity),
        cells.field(f.class1),
        cells.field(f.class2),
        cells.field(f.class3),
        [f](const db::Recordset& rs, int row) {
            // Null is caught before toInt, which would turn it into 0, a risk level of its own.
            const QVariant level = rs.valueAt(row, f.riskLevel);
            return level.isNull() ? QString() : MapRiskLevel(0, std::nullopt, level.toInt());
        },
        cells.date(f.target),
        cells.date(f.closed),
        cells.field(f.status),
        RowCells::document(vaultTexts, f.qaDocID, f.docCode, f.docTitle),
        cells.job(f.projectID, f.projectNumber),
        cells.job(f.projectID, f.projectName),
        cells.job(f.projectID, f.client),
        cells.field(f.location),
        cells.field(f.tracking),
        cells.field(f.corrective),
        cells.field(f.preventive),
        cells.field(f.closeout),
        cells.field(f.rootCause),
        [f](const db::Recordset& rs, int row) {
            // Any stored number but 0 shows as "1", so -1 and 1 look the same in the grid; Null
            // stays blank.
            const QVariant flag = rs.valueAt(row, f.notifiable);
            return flag.isNull() ? QString() : QString::number(flag.toLongLong() != 0 ? 1 : 0);
        },
        cells.date(f.notified),
        cells.field(f.locationID),
        cells.field(f.departmentID),
        cells.field(f.department),
    };
}

}  // namespace

// Collects one text per criterion and leaves the joining to JoinConditions. The group helpers may
// add an empty text, which stands for no condition.
QString HSERegisterConditions(const HSEFilter& f, const db::SqlDialect& d, QueryParams& params)
{
    QStringList where;
    where << digitGroup(f.Statuses, 1, 7, QStringLiteral("tblHSE_IHStatus.IHStatusID"));
    where << digitGroup(f.RiskLevels, 0, 4, reg("RiskLevel"));

    const auto on = [&f](HSEFilter::Switch s) { return f.CriterionOn[size_t(s)]; };
    // A switched criterion with an empty text is skipped. The text itself goes into params and is
    // not written into the statement, so quotes typed by the user cannot break it.
    const auto contains = [&](HSEFilter::Switch s, const QString& column, const QString& value) {
        if (on(s) && !value.isEmpty())
            where << ContainsCondition(d, column, value, params);
    };
    const auto equals = [&](const char* column, int value) { return reg(column) + QStringLiteral(" = ") + QString::number(value); };
    contains(HSEFilter::kReference, reg("IHReference"), f.Reference);
    // System 0 stands for all systems and therefore sets no condition, even when the criterion is
    // switched on.
    if (on(HSEFilter::kSystem) && f.SystemID > 0)
        where << equals("fSystemID", f.SystemID);
    if (on(HSEFilter::kType) && f.TypeID != 0)
        where << equals("fIHTypeID", f.TypeID);
    // The levels depend on each other: the third is tested only below a chosen second. Ids 4, 6, 0
    // test the first two levels, and 4, 0, 9 test only the first.
    if (on(HSEFilter::kClassification) && f.Classification1ID != 0) {
        QString test = equals("fClassification1ID", f.Classification1ID);
        if (f.Classification2ID != 0) {
            test += QStringLiteral(" AND ") + equals("fClassification2ID", f.Classification2ID);
            if (f.Classification3ID != 0)
                test += QStringLiteral(" AND ") + equals("fClassification3ID", f.Classification3ID);
        }
        where << test;
    }
    // This column comes from a left joined table. An incident without a linked audit, drill or
    // inspection has Null there and drops out once this criterion is set; the job columns below
    // behave alike.
    contains(HSEFilter::kADIReference, QStringLiteral("tblADI_Register.ADIReference"), f.ADIReference);
    contains(HSEFilter::kReportedBy, reg("ReportedBy"), f.ReportedBy);
    // Compared with 0 rather than tested for being positive, because a negative id is a vault
    // document.
    if (on(HSEFilter::kDocument) && f.QADocID != 0)
        where << equals("fQADocID", f.QADocID);
    // Incidents stored with location 0 pass whatever location is chosen: for location 12 the test
    // reads "(fLocationID = 0 OR fLocationID = 12)". Departments below follow the same rule.
    if (on(HSEFilter::kLocation) && f.LocationID > 0)
        where << QStringLiteral("(%1 = 0 OR %1 = %2)").arg(reg("fLocationID")).arg(f.LocationID);
    contains(HSEFilter::kProjectNo, QStringLiteral("tblZAV_Jobs.ProjectNumber"), f.ProjectNo);
    contains(HSEFilter::kProjectName, QStringLiteral("tblZAV_Jobs.ProjectName"), f.ProjectName);
    contains(HSEFilter::kClient, QStringLiteral("tblZAV_Jobs.ClientName"), f.ClientName);
    if (on(HSEFilter::kOccurred))
        where << DateRangeCondition(d, reg("DateOccurred"), f.OccurredFrom, f.OccurredTo, DateRangeEnd::WholeDays);
    if (on(HSEFilter::kReported))
        where << DateRangeCondition(d, reg("DateReported"), f.ReportedFrom, f.ReportedTo, DateRangeEnd::WholeDays);
    if (on(HSEFilter::kTarget))
        where << DateRangeCondition(d, reg("TargetCloseOut"), f.TargetFrom, f.TargetTo, DateRangeEnd::WholeDays);
    if (on(HSEFilter::kClosed))
        where << DateRangeCondition(d, reg("DateClosed"), f.ClosedFrom, f.ClosedTo, DateRangeEnd::WholeDays);
    if (on(HSEFilter::kNotified))
        where << DateRangeCondition(d, reg("DateNotified"), f.NotifiedFrom, f.NotifiedTo, DateRangeEnd::WholeDays);
    if (on(HSEFilter::kSeverities))
        where << severityGroup(f.Severities);
    if (on(HSEFilter::kDepartment) && f.DepartmentID > 0)
        where << QStringLiteral("(%1 = 0 OR %1 = %2)").arg(reg("fDepartmentID")).arg(f.DepartmentID);
    // Target today or earlier, not closed; an incident without a target date
    // is never overdue.
    if (f.OverdueOnly)
        where << QStringLiteral("(%1 IS NOT NULL AND %1 <> '' AND %1 < %2 AND tblHSE_IHStatus.IHStatus <> 'Closed')")
                     .arg(reg("TargetCloseOut"), d.dateLiteral(sys::today().addDays(1)));
    if (f.NotifiableOnly)
        where << QStringLiteral("(%1 <> 0)").arg(reg("IsNotifiable"));
    return JoinConditions(where);
}

QString HSERegisterQuery(const HSEFilter& filter, const QString& sortText, const db::SqlDialect& d, bool vaultDocuments,
                         QVariantList& values)
{
    // Gathers the bound values while the conditions are built; finish hands them out with the
    // finished statement.
    QueryParams params;
    QString sql = AIHRowColumns(!vaultDocuments);
    if (vaultDocuments)
        sql += QStringLiteral(", tblHSE_IncidentsHazardsRegister.fQADocID");
    sql += AIHJoinedFrom(!vaultDocuments);
    const QString where = HSERegisterConditions(filter, d, params);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // Works on a copy of the grid's sort columns. With vault documents the own document register
    // is not joined, so its columns must leave the list, or an ORDER BY naming one would make the
    // statement fail.
    QList<SortColumn> sorts = IncidentsGrid().sortColumns;
    if (vaultDocuments)
        sorts.removeIf([](const SortColumn& c) { return c.sql.startsWith(QLatin1String("tblZAV_DocInfoRegister.")); });
    const QString defaultOrder = d.orderDesc(reg("DateOccurred")) + QStringLiteral(", ") + d.orderDesc(reg("IHReference"));
    return params.finish(sql + QStringLiteral(" ORDER BY ") + BuildOrderBy(sortText, sorts, defaultOrder, d), values);
}

// Works on the text and never converts it to a number, so a long row of digits cannot overflow.
QString AIHReferenceDisplay(const QString& reference)
{
    if (reference.isEmpty())
        return reference;
    // Only the characters 0 to 9 count as digits; one other character, as in "A-007", returns the
    // whole reference unchanged.
    for (QChar c : reference)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return reference;
    QString digits = reference;
    // The last digit is always kept: "0070" becomes "70" and "000" becomes "0".
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits;
}

// Works in the order clear, query, cells, fill. The grid is emptied before anything can fail, so
// rows of an earlier filter never remain under the new one.
int GetAIHRegister(ui::GridModel& grid, HSEFilter& filter, const QString& sortText, int reselectID)
{
    grid.removeAll();
    const int key = IncidentsGrid().columnIndex(QStringLiteral("IHID"));
    try {
        // Changes the caller's filter, and only while the severity criterion is on.
        if (filter.CriterionOn[HSEFilter::kSeverities])
            filter.Severities = filter.Severities.trimmed();
        db::Connection& conn = gMainConnection();
        auto rs = std::make_unique<db::Recordset>();
        QVariantList params;
        const QString sql = HSERegisterQuery(filter, sortText, conn.dialect(), gUseNRVDocInfo, params);
        rs->open(conn, sql, params);
        // A vault document's text is read from the vault, for all rows at once.
        const AIHFields fields(*rs);
        // Must come before the recordset is handed over below, since the vault texts are gathered
        // by reading through it.
        QList<RowCell> cells =
            gridCells(fields, gUseNRVDocInfo ? VaultLinkedDocumentTexts(*rs, fields.qaDocID) : nullptr);
        // Ownership of the recordset passes to FillGridRows, so neither it nor the positions are
        // used here afterwards.
        return FillGridRows(grid, std::move(rs), std::move(cells), key, reselectID);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get AIH Register"), error);
    }
    // Reached only after a failure. The empty list adds no rows; the call finds the row to return
    // among those already in the grid.
    return FillGridRows(grid, QStringList(), key, reselectID);
}

}  // namespace zav
