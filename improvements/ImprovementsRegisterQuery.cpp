/*
 * Builds the SQL for the improvement-request register and loads its result into a grid.
 * GetSIRRegister drives a load: SIRRegisterQuery puts together the select list, the joins, the
 * conditions of the filter and the sort order, SIRFields finds the columns of the opened
 * recordset, and gridCells says how each grid column is made from them. Typed filter texts travel
 * beside the statement as bound values collected in one QueryParams. Whether documents come from
 * the vault or the own register decides the select list, the joins and the sortable columns alike,
 * so these must change together. SIRFilterIsOn reuses the same conditions to compare a filter with
 * its defaults.
 */
#include "improvements/ImprovementsRegisterQuery.h"

#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/RegisterLoader.h"
#include "core/Settings.h"
#include "improvements/ImprovementsGrid.h"
#include "lists/ReferenceLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"
#include "vault/VaultDocumentFields.h"

#include <QDate>

#include <memory>

namespace zav {

namespace {

// The trailing dot lets reg() append a bare column name.
const QString kReg = QStringLiteral("tblZAV_ImprovementsRegister.");

// Qualifies a column of the register table. The joined tables share column names with it
// (ADIReference, for one), so a bare name could be ambiguous. The name goes into the SQL as it
// stands, so pass column names written in the code and not typed text.
QString reg(const char* column)
{
    return kReg + QLatin1String(column);
}

// A digit in SIRFilter::StatusSet is an index into this array, so its order is part of what a
// filter means: "13" selects Issued and Re-issued. The texts are compared with SIRStatus in the
// database and repeat the kSIR constants of ImprovementsRegister.h, so a renamed status has to
// change in both places.
constexpr const char* kStatusNames[] = {"Raised", "Issued", "Response Received", "Re-issued", "Closed"};

// The digits 0-4 a set holds, each once, in ascending order.
QList<int> digitsOf(const QString& set)
{
    QList<int> digits;
    // Walking the digits rather than the text makes "31", "13" and "1133" all give 1, 3, and other
    // characters are ignored. Equal sets therefore produce equal SQL, which SIRFilterIsOn relies
    // on.
    for (int d = 0; d <= 4; ++d)
        if (set.contains(QChar(u'0' + d)))
            digits << d;
    return digits;
}

// The select list shared by both document sources. It ends without a comma because
// SIRRegisterQuery appends the remaining columns, starting with one. SIRFields finds columns by
// name, so their order here is free but their names are not. The alias OldADIReference keeps the
// text stored in the request apart from the ADIReference of the linked audit.
const char* const kSelect =
    "SELECT tblZAV_ImprovementsRegister.SIRID, tblZAV_ImprovementsRegister.SIRReference,"
    " tblZAV_ImprovementsRegister.DateRaised, tblZAV_ImprovementsRegister.fADIID,"
    " tblZAV_ImprovementsRegister.ADIReference as OldADIReference, tblZAV_ImprovementsRegister.SIRInitiator,"
    " tblZAV_ImprovementsRegister.SIRDetails, tblZAV_ImprovementsRegister.fLocationID,"
    " tblZAV_ImprovementsRegister.fDepartmentID, tblZAV_ImprovementsRegister.SIRTracking,"
    " tblZAV_ImprovementsScope.ScopeName, tblZAV_ImprovementsType.SIRType, tblZAV_ImprovementsRegister.RiskLevel,"
    " tblZAV_ImprovementsClassification.ClassificationName, tblZAV_ImprovementsRegister.IssuedDate,"
    " tblZAV_ImprovementsRegister.IssuedTo, tblZAV_ImprovementsRegister.IssuedToPosition,"
    " tblZAV_ImprovementsRegister.IssuedEmailContact, tblZAV_ImprovementsRegister.IssuedCompany,"
    " tblZAV_ImprovementsRegister.fIssuedBy, tblZAV_ImprovementsRegister.fQADocID,"
    " tblZAV_ImprovementsRegister.ResponseDue, tblZAV_ImprovementsRegister.CorrectiveAction,"
    " tblZAV_ImprovementsRegister.PreventiveAction, tblZAV_ImprovementsRegister.RootCause,"
    " tblZAV_ImprovementsRegister.CloseoutEvidence, tblADI_Register.ADIReference, tblZAV_Jobs.ProjectID,"
    " tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName, tblZAV_Jobs.ClientName, tblZAV_OfficeLocations.Location,"
    " tblZAV_OfficeDepartments.DepartmentName, tblZAV_ImprovementsStatus.SIRStatus";

// Lists the joins from the register to its lookups. The left joins keep a request whose lookup row
// is missing, with NULL in those columns; the inner join on the status drops a request without a
// status row.
QString fromClause(bool vaultDocuments)
{
    QList<RegisterJoin> joins{
        {"LEFT", "tblZAV_ImprovementsClassification", "fClassificationID", "ClassificationID"},
        {"LEFT", "tblZAV_ImprovementsScope", "fScopeID", "ScopeID"},
        {"INNER", "tblZAV_ImprovementsStatus", "fSIRStatusID", "SIRStatusID"},
        {"LEFT", "tblADI_Register", "fADIID", "ADIID"},
        {"LEFT", "tblZAV_OfficeLocations", "fLocationID", "LocationID"},
        {"LEFT", "tblZAV_OfficeDepartments", "fDepartmentID", "DepartmentID"},
        {"LEFT", "tblZAV_Jobs", "fProjectID", "ProjectID"},
    };
    // Must follow the same flag as the select list: DocCode and DocTitle can be selected, and
    // sorted by, only while this table is joined.
    if (!vaultDocuments)
        joins << RegisterJoin{"LEFT", "tblZAV_DocInfoRegister", "fQADocID", "CatalogueID"};
    joins << RegisterJoin{"LEFT", "tblZAV_Systems", "fSystemID", "SystemID"}
          << RegisterJoin{"LEFT", "tblZAV_ImprovementsType", "fSIRTypeID", "SIRTypeID"};
    return NestedJoinsFrom(QStringLiteral("tblZAV_ImprovementsRegister"), joins);
}

// Field positions of the query, looked up once per load.
struct SIRFields
{
    // The positions hold only for a recordset opened with the statement of SIRRegisterQuery. The
    // members have no initial values, so a new one needs its look-up here as well as its
    // declaration.
    explicit SIRFields(const db::Recordset& rs)
    {
        const auto at = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
        sirID = at("SIRID");
        reference = at("SIRReference");
        dateRaised = at("DateRaised");
        adiID = at("fADIID");
        oldADIReference = at("OldADIReference");
        initiator = at("SIRInitiator");
        details = at("SIRDetails");
        locationID = at("fLocationID");
        departmentID = at("fDepartmentID");
        tracking = at("SIRTracking");
        scope = at("ScopeName");
        type = at("SIRType");
        riskLevel = at("RiskLevel");
        classification = at("ClassificationName");
        issuedDate = at("IssuedDate");
        issuedTo = at("IssuedTo");
        position = at("IssuedToPosition");
        email = at("IssuedEmailContact");
        company = at("IssuedCompany");
        issuedBy = at("fIssuedBy");
        responseDue = at("ResponseDue");
        corrective = at("CorrectiveAction");
        preventive = at("PreventiveAction");
        rootCause = at("RootCause");
        evidence = at("CloseoutEvidence");
        adiReference = at("ADIReference");
        projectID = at("ProjectID");
        projectNumber = at("ProjectNumber");
        projectName = at("ProjectName");
        client = at("ClientName");
        location = at("Location");
        department = at("DepartmentName");
        status = at("SIRStatus");
        // With vault documents the query selects neither DocCode nor DocTitle, so these two
        // positions mean something only for the own document register.
        docCode = at("DocCode");
        docTitle = at("DocTitle");
        systemID = at("SystemID");
        systemName = at("SystemName");
        qaDocID = at("fQADocID");
    }
    int sirID, reference, dateRaised, adiID, oldADIReference, initiator, details, locationID, departmentID, tracking,
        scope, type, riskLevel, classification, issuedDate, issuedTo, position, email, company, issuedBy, responseDue,
        corrective, preventive, rootCause, evidence, adiReference, projectID, projectNumber, projectName, client,
        location, department, status, docCode, docTitle, systemID, systemName, qaDocID;
};

// The 36 cells of the register grid from the query's fields.
QList<RowCell> gridCells(const SIRFields& f, const QString& prefix, bool fullReference,
                         std::shared_ptr<const QHash<int, QString>> vaultTexts)
{
    const RowCells cells;
    // The cells stand in the order of the grid's columns, and position alone ties them together: a
    // column added to or moved in ImprovementsGrid needs the same change here. The bare RowCell()
    // holds the place of the eleventh column, and the constant "False" that of the twenty-fifth.
    return {
        [f, prefix, fullReference](const db::Recordset& rs, int row) {
            // The lambdas capture the positions and the prefix by value because they run while the
            // grid is being filled, after this function has returned.
            return SIRReferenceDisplay(GridText(rs.valueAt(row, f.reference)), prefix, fullReference);
        },
        cells.date(f.dateRaised),
        cells.field(f.adiID),
        [f](const db::Recordset& rs, int row) {
            // The reference of the linked audit wins; the text stored in the request itself is
            // shown only when that is NULL, as it is when the left join found no audit. An empty
            // but non-NULL audit reference stays empty.
            const QVariant linked = rs.valueAt(row, f.adiReference);
            return linked.isNull() ? GridText(rs.valueAt(row, f.oldADIReference)) : GridText(linked);
        },
        cells.job(f.projectID, f.projectNumber),
        cells.job(f.projectID, f.projectName),
        cells.field(f.client),
        cells.field(f.location),
        cells.field(f.initiator),
        cells.field(f.details),
        RowCell(),
        cells.field(f.scope),
        cells.field(f.type),
        cells.date(f.issuedDate),
        cells.field(f.issuedTo),
        cells.field(f.position),
        cells.field(f.company),
        cells.date(f.responseDue),
        cells.field(f.status),
        cells.field(f.classification),
        cells.field(f.sirID),
        cells.field(f.email),
        RowCells::document(vaultTexts, f.qaDocID, f.docCode, f.docTitle),
        cells.field(f.tracking),
        [](const db::Recordset&, int) { return QStringLiteral("False"); },
        cells.field(f.corrective),
        cells.field(f.preventive),
        cells.field(f.evidence),
        cells.field(f.rootCause),
        cells.field(f.systemID),
        RowCells::systemName(f.systemID, f.systemName),
        [f](const db::Recordset& rs, int row) {
            // A NULL would turn into 0 through toInt() and pass for the stored level 0, so it is
            // handed on as -1.
            const QVariant level = rs.valueAt(row, f.riskLevel);
            return MapRiskLevel(0, std::nullopt, level.isNull() ? -1 : level.toInt());
        },
        cells.field(f.issuedBy),
        cells.field(f.locationID),
        cells.field(f.departmentID),
        cells.field(f.department),
    };
}

}  // namespace

// Restores the criteria and turns their switches off. The location, project number and date ranges
// are only prepared here: they restrict nothing until their switch is turned on. The status and
// risk level sets have no switch and apply at once.
void ResetSIRFilter(SIRFilter& f)
{
    f.Reference.clear();
    f.ScopeName.clear();
    f.SIRTypeName.clear();
    f.RaisedBy.clear();
    f.ADIReference.clear();
    // A blank preference gives 0, which SIRRegisterConditions takes as no location.
    const QString location = GetRegSetting(QStringLiteral("Location")).trimmed();
    f.LocationID = location.isEmpty() ? 0 : GetLocationID(location);
    f.DepartmentID = 0;
    f.ProjectNo = GetRegSetting(QStringLiteral("ProjectNo"));
    f.ProjectName.clear();
    f.ClientName.clear();
    f.QADocID = 0;
    f.IssuedTo.clear();
    f.IssuedCompany.clear();
    const QDate start(1930, 1, 1);
    // The upper bounds are fixed at the moment of the reset, so a filter kept past midnight still
    // ends on the earlier day.
    const QDate today = sys::today();
    f.RaisedFrom = start;
    f.RaisedTo = today;
    f.IssuedOnFrom = start;
    f.IssuedOnTo = today;
    f.RespondByFrom = start;
    f.RespondByTo = QDate(2029, 1, 1);
    f.ShowOverdue = false;
    f.StatusSet = QStringLiteral("0123");
    f.RiskLevelSet = QStringLiteral("01234");
    for (int i = 0; i < SIRFilter::kSwitchCount; ++i)
        f.Flags[size_t(i)] = false;
}

void ResetSIRFilter()
{
    ResetSIRFilter(gSIRFilter);
}

// Compares the conditions that both filters produce, not their members, so a difference without
// effect does not count: a client switch turned on with an empty client name still leaves the
// filter off.
bool SIRFilterIsOn(const SIRFilter& filter, const db::SqlDialect& dialect)
{
    // Starting from a copy keeps the members that ResetSIRFilter leaves alone equal on both sides,
    // so they cannot count as a difference.
    SIRFilter defaults = filter;
    ResetSIRFilter(defaults);
    const auto conditions = [&dialect](const SIRFilter& f, QVariantList& values) {
        QueryParams params;
        return params.finish(SIRRegisterConditions(f, dialect, params), values);
    };
    try {
        QVariantList mine, theirs;
        // The values must be compared too: a bound text appears in the SQL as a placeholder, so
        // two different project numbers can give the same statement.
        return conditions(filter, mine) != conditions(defaults, theirs) || mine != theirs;
    } catch (const std::exception&) {
        return true;  // a criterion the loader refuses is a criterion all the same
    }
}

// Adds one condition per active criterion, all of which a request must meet. Typed texts are bound
// through params, while ids and risk levels are written into the SQL as numbers. The caller must
// pass the same params to finish() afterwards to get the values. Overdue means a response date
// before tomorrow, so a request due today is included, and a closed one is not.
QString SIRRegisterConditions(const SIRFilter& f, const db::SqlDialect& d, QueryParams& params)
{
    QStringList where;
    QStringList statuses;
    for (int digit : digitsOf(f.StatusSet))
        statuses << QStringLiteral("tblZAV_ImprovementsStatus.SIRStatus = ")
                        + d.quoteLiteral(QLatin1String(kStatusNames[digit]));
    // A set without a digit from 0 to 4 adds no condition, so an empty StatusSet lists every
    // status, Closed included.
    if (!statuses.isEmpty())
        where << QLatin1Char('(') + statuses.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    QStringList levels;
    for (int digit : digitsOf(f.RiskLevelSet))
        levels << reg("RiskLevel") + QStringLiteral(" = ") + QString::number(digit);
    // Even the full set "01234" is a real condition: a request whose RiskLevel is NULL equals none
    // of the five numbers and is left out.
    if (!levels.isEmpty())
        where << QLatin1Char('(') + levels.join(QStringLiteral(" OR ")) + QLatin1Char(')');

    const auto on = [&f](SIRFilter::Switch s) { return f.Flags[size_t(s)]; };
    const auto contains = [&](SIRFilter::Switch s, const QString& column, const QString& value) {
        // A switch turned on with an empty text restricts nothing.
        if (on(s) && !value.isEmpty())
            where << ContainsCondition(d, column, value, params);
    };
    // Scope and type must equal the whole name, unlike the criteria that go through contains().
    if (on(SIRFilter::kScope) && !f.ScopeName.isEmpty())
        where << QStringLiteral("tblZAV_ImprovementsScope.ScopeName = ") + params.bind(f.ScopeName);
    if (on(SIRFilter::kType) && !f.SIRTypeName.isEmpty())
        where << QStringLiteral("tblZAV_ImprovementsType.SIRType = ") + params.bind(f.SIRTypeName);
    // A request stored with location 0 passes whichever location is chosen: LocationID 5 gives
    // (fLocationID = 0 OR fLocationID = 5). The department below works the same way.
    if (on(SIRFilter::kLocation) && f.LocationID >= 1)
        where << QStringLiteral("(%1 = 0 OR %1 = %2)").arg(reg("fLocationID")).arg(f.LocationID);
    contains(SIRFilter::kProjectNo, QStringLiteral("tblZAV_Jobs.ProjectNumber"), f.ProjectNo);
    contains(SIRFilter::kProjectName, QStringLiteral("tblZAV_Jobs.ProjectName"), f.ProjectName);
    contains(SIRFilter::kClient, QStringLiteral("tblZAV_Jobs.ClientName"), f.ClientName);
    contains(SIRFilter::kReference, reg("SIRReference"), f.Reference);
    contains(SIRFilter::kADIReference, QStringLiteral("tblADI_Register.ADIReference"), f.ADIReference);
    // From 00:00:00 of the lower bound to 00:00:00 of the upper bound: a
    // stored date on the last day passes, a later time of that day does not.
    const auto range = [&d](const char* column, const QDate& from, const QDate& to) {
        return DateRangeCondition(d, reg(column), QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
    };
    if (on(SIRFilter::kRaisedOn))
        where << range("DateRaised", f.RaisedFrom, f.RaisedTo);
    if (on(SIRFilter::kIssuedOn))
        where << range("IssuedDate", f.IssuedOnFrom, f.IssuedOnTo);
    if (on(SIRFilter::kRespondBy))
        where << range("ResponseDue", f.RespondByFrom, f.RespondByTo);
    contains(SIRFilter::kIssuedTo, reg("IssuedTo"), f.IssuedTo);
    contains(SIRFilter::kIssuedCompany, reg("IssuedCompany"), f.IssuedCompany);
    if (on(SIRFilter::kClassification) && f.ClassificationID != 0)
        where << reg("fClassificationID") + QStringLiteral(" = ") + QString::number(f.ClassificationID);
    // Tested against 0 and not for being positive, because a vault document has a negative id.
    if (on(SIRFilter::kDocument) && f.QADocID != 0)
        where << reg("fQADocID") + QStringLiteral(" = ") + QString::number(f.QADocID);
    if (on(SIRFilter::kSystem) && f.SystemID >= 1)
        where << reg("fSystemID") + QStringLiteral(" = ") + QString::number(f.SystemID);
    contains(SIRFilter::kRaisedBy, reg("SIRInitiator"), f.RaisedBy);
    if (on(SIRFilter::kDepartment) && f.DepartmentID >= 1)
        where << QStringLiteral("(%1 = 0 OR %1 = %2)").arg(reg("fDepartmentID")).arg(f.DepartmentID);
    // A request without a response date is never overdue.
    if (f.ShowOverdue)
        where << QStringLiteral("(%1 IS NOT NULL AND %1 <> '' AND %1 < %2 AND tblZAV_ImprovementsStatus.SIRStatus <> 'Closed')")
                     .arg(reg("ResponseDue"), d.dateLiteral(sys::today().addDays(1)));
    return JoinConditions(where);
}

QString SIRRegisterQuery(const SIRFilter& filter, const QString& sortText, const db::SqlDialect& d, bool vaultDocuments,
                         QVariantList& values)
{
    // One collector serves the whole statement, so that finish() can return the values that belong
    // to its placeholders.
    QueryParams params;
    QString sql = QLatin1String(kSelect);
    sql += vaultDocuments ? QStringLiteral(", tblZAV_Systems.SystemID, tblZAV_Systems.SystemName")
                          : QStringLiteral(", tblZAV_DocInfoRegister.DocCode, tblZAV_DocInfoRegister.DocTitle,"
                                           " tblZAV_Systems.SystemID, tblZAV_Systems.SystemName");
    sql += fromClause(vaultDocuments);
    const QString where = SIRRegisterConditions(filter, d, params);
    // An empty condition text must not leave a bare WHERE behind.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // A copy, so that removing entries below leaves the grid's own definition untouched.
    QList<SortColumn> sorts = ImprovementsGrid().sortColumns;
    // Without the join, an ORDER BY on a column of this table would make the statement fail.
    if (vaultDocuments)
        sorts.removeIf([](const SortColumn& c) { return c.sql.startsWith(QLatin1String("tblZAV_DocInfoRegister.")); });
    const QString defaultOrder = d.orderDesc(reg("DateRaised")) + QStringLiteral(", ") + d.orderDesc(reg("SIRReference"));
    return params.finish(sql + QStringLiteral(" ORDER BY ") + BuildOrderBy(sortText, sorts, defaultOrder, d), values);
}

QString SIRReferenceDisplay(const QString& reference, const QString& prefix, bool fullReference)
{
    return ReferenceDisplay(reference, prefix, fullReference);
}

// Runs the query and hands the open recordset with its cells to FillGridRows, which also finds the
// row to return.
int GetSIRRegister(ui::GridModel& grid, const SIRFilter& filter, const QString& sortText, int reselectID,
                   bool bFullReference)
{
    // Emptied before anything can fail, so a failed load does not leave the rows of the previous
    // filter on show.
    grid.removeAll();
    const int key = ImprovementsGrid().columnIndex(QStringLiteral("SIRID"));
    try {
        // Read once per load and shared by all rows.
        const QString prefix = GetZAVSetting(QStringLiteral("SIRReferencePrefix")).remove(QStringLiteral("%YY%"));
        db::Connection& conn = gMainConnection();
        auto rs = std::make_unique<db::Recordset>();
        QVariantList params;
        const QString sql = SIRRegisterQuery(filter, sortText, conn.dialect(), gUseNRVDocInfo, params);
        rs->open(conn, sql, params);
        // A vault document's text is read from the vault, for all rows at once.
        const SIRFields fields(*rs);
        // Must come before the recordset is moved away below, since the vault texts are gathered
        // from its rows. The own register needs no such step because the query already brings the
        // code and title.
        QList<RowCell> cells = gridCells(fields, prefix, bFullReference,
                                         gUseNRVDocInfo ? VaultLinkedDocumentTexts(*rs, fields.qaDocID) : nullptr);
        return FillGridRows(grid, std::move(rs), std::move(cells), key, reselectID);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("ZAV - Get SIR Register"), e);
    }
    // Reached only after a failure: with no further rows to add, it works out the row to return as
    // a normal load does.
    return FillGridRows(grid, QStringList(), key, reselectID);
}

}  // namespace zav
