/*
 * Builds and runs the SELECT behind the findings grid and sets the defaults of the filter it
 * reads. GetADIFindings first looks up the stored reference of the filter's activity, then has
 * ADIFindingsQuery put the statement together, which in turn takes its WHERE text from
 * ADIFindingsConditions. Typed texts are bound through one QueryParams along the way, while ids
 * and dates are written into the SQL as literals. The open recordset and a list of cell functions
 * then go to FillGridRows, which fills the grid and gives the row to select.
 */
#include "surveillance/FindingsQuery.h"

#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/RegisterLoader.h"
#include "lists/ReferenceLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"
#include "surveillance/FindingsGrid.h"
#include "vault/VaultDocumentFields.h"

#include <memory>

namespace zav {

void ResetADIFindingsFilter(ADIFindingsFilter& f)
{
    f.Reference.clear();
    f.SystemName.clear();
    f.SIRType.clear();
    f.ADICompany.clear();
    f.ADILead.clear();
    f.ProjectName.clear();
    f.ClientName.clear();
    f.TypeID = 0;
    f.QADocID = 0;
    f.DepartmentID = 0;
    // Ids below 1 add no condition for the system, so -1 narrows the list no more than 0 does.
    f.SystemID = -1;
    // A blank preference gives location 0 without a lookup, and 0 adds no location condition.
    const QString location = GetRegSetting(QStringLiteral("Location")).trimmed();
    f.LocationID = location.isEmpty() ? 0 : GetLocationID(location);
    f.ProjectNo = GetRegSetting(QStringLiteral("ProjectNo"));
    f.ActualFrom = QDateTime(QDate(1930, 1, 1), QTime(0, 0));
    // The range is compared with <=, so the end has to be the last second of today for activities
    // started during the day to be found.
    f.ActualTo = QDateTime(sys::today(), QTime(23, 59, 59));
    f.ShowPassed = f.ShowFailed = f.ShowResolved = f.ShowUnresolved = true;
    f.RiskLevels = QStringLiteral("01234");
    // The location and project number set above only prefill the filter: they narrow nothing until
    // their criterion is switched on.
    for (int i = 0; i < ADIFindingsFilter::kCriterionCount; ++i)
        f.CriterionOn[size_t(i)] = false;
}

void ResetADIFindingsFilter()
{
    ResetADIFindingsFilter(gADIFindingsFilter);
}

// Each criterion needs both its box on and a usable value, so a ticked box with an empty text or a
// zero id adds nothing. The risk levels and the result switches have no criterion box and are
// looked at on every call.
QString ADIFindingsConditions(const ADIFindingsFilter& f, const db::SqlDialect& d, const QString& followedReference,
                              QueryParams& params)
{
    using F = ADIFindingsFilter;
    QStringList where;
    // Levels "024" give (fRiskID = 0 OR fRiskID = 2 OR fRiskID = 4). The parentheses keep the ORs
    // together once other conditions are joined on. With no digit at all the condition is left
    // out, so the risk level does not narrow the list.
    QStringList levels;
    for (int digit = 0; digit <= 4; ++digit)
        if (f.RiskLevels.contains(QChar(u'0' + digit)))
            levels << QStringLiteral("tblADI_Types.fRiskID = %1").arg(digit);
    if (!levels.isEmpty())
        where << QLatin1Char('(') + levels.join(QStringLiteral(" OR ")) + QLatin1Char(')');

    const auto on = [&f](F::Criterion c) { return f.CriterionOn[size_t(c)]; };
    const auto contains = [&](F::Criterion c, const char* column, const QString& text) {
        if (on(c) && !text.isEmpty())
            where << ContainsCondition(d, QLatin1String(column), text, params);
    };
    // The id is an int, so it can stand in the SQL text without being bound.
    const auto equals = [&](F::Criterion c, const char* column, int id) {
        if (on(c) && id >= 1)
            where << QStringLiteral("%1 = %2").arg(QLatin1String(column)).arg(id);
    };
    // The activity's location or department, or one stored for all (0) -
    // and for the location also "All Office Locations" (-1).
    if (on(F::kReference) && !f.Reference.isEmpty() && f.ADIID >= 1 && f.Reference == followedReference)
        where << QStringLiteral("tblADI_Findings.fADIID = %1").arg(f.ADIID);
    else
        contains(F::kReference, "tblADI_Register.ADIReference", f.Reference);
    equals(F::kType, "tblADI_Register.fADITypeID", f.TypeID);
    equals(F::kSystem, "tblADI_Register.fZAVSystemID", f.SystemID);
    // The type is compared as a whole value, not as contained text. Its table is left joined, so a
    // finding without an improvement type has NULL here and drops out once this condition applies.
    if (on(F::kSIRType) && !f.SIRType.isEmpty())
        where << d.ciEquals(QStringLiteral("tblZAV_ImprovementsType.SIRType"), params.bind(f.SIRType));
    // The test is for non-zero, not for 1 and up as with the other ids, because vault documents
    // are stored negated: document 57 of the vault is looked for as fQADocID = -57.
    if (on(F::kDocument) && f.QADocID != 0)
        where << QStringLiteral("tblADI_Findings.fQADocID = %1").arg(f.QADocID);
    contains(F::kCompany, "tblADI_Register.ADICompany", f.ADICompany);
    contains(F::kLead, "tblADI_Register.ADILead", f.ADILead);
    // Location 7 finds activities stored with 7, 0 or -1. The parentheses are needed because the
    // condition holds an OR.
    if (on(F::kLocation) && f.LocationID >= 1)
        where << QStringLiteral("(tblADI_Register.fLocationID IN (0, -1) OR tblADI_Register.fLocationID = %1)")
                     .arg(f.LocationID);
    if (on(F::kDepartment) && f.DepartmentID >= 1)
        where << QStringLiteral("(tblADI_Register.fDepartmentID = 0 OR tblADI_Register.fDepartmentID = %1)")
                     .arg(f.DepartmentID);
    contains(F::kProjectNo, "tblZAV_Jobs.ProjectNumber", f.ProjectNo);
    contains(F::kProjectName, "tblZAV_Jobs.ProjectName", f.ProjectName);
    contains(F::kClientName, "tblZAV_Jobs.ClientName", f.ClientName);
    // Both ends are included. An activity with no actual start compares as NULL and is left out
    // while this criterion is on.
    if (on(F::kActualStart))
        where << QStringLiteral("tblADI_Register.ActualStart >= %1 AND tblADI_Register.ActualStart <= %2")
                     .arg(d.dateTimeLiteral(f.ActualFrom), d.dateTimeLiteral(f.ActualTo));

    // Only a pair with exactly one switch on narrows the list; both on or both off add no
    // condition. The same holds for the resolved pair below.
    if (f.ShowPassed && !f.ShowFailed)
        where << QStringLiteral("tblADI_Findings.Failed = 0");
    else if (f.ShowFailed && !f.ShowPassed)
        where << QStringLiteral("tblADI_Findings.Failed <> 0");
    if (f.ShowUnresolved && !f.ShowResolved)
        where << QStringLiteral("tblADI_Findings.Resolved = 0");
    else if (f.ShowResolved && !f.ShowUnresolved)
        where << QStringLiteral("tblADI_Findings.Resolved <> 0");
    return JoinConditions(where);
}

QString ADIFindingsQuery(const ADIFindingsFilter& filter, const QString& sortText, const db::SqlDialect& d,
                         bool vaultDocuments, const QString& followedReference, QVariantList& values)
{
    QueryParams params;
    QString sql = QStringLiteral(
        "SELECT tblADI_Findings.FindingID, tblADI_Findings.fADIID, tblADI_Findings.FindingDetails,"
        " tblADI_Findings.ClauseNo, tblADI_Findings.Failed, tblADI_Findings.Resolved, tblADI_Findings.fQADocID,");
    // Selected only when the register is joined further down; the two tests of vaultDocuments have
    // to agree, or the statement names a table it does not contain.
    if (!vaultDocuments)
        sql += QStringLiteral(" tblZAV_DocInfoRegister.DocCode, tblZAV_DocInfoRegister.DocTitle,");
    sql += QStringLiteral(" tblADI_Register.ADIReference, tblADI_Register.fADITypeID, tblZAV_ImprovementsType.SIRType,"
                          " tblADI_Types.ADIType FROM ");
    // One opening parenthesis for each join except the last: three joins are closed this way with
    // vault documents, four when the document register is joined too. Adding a join means adding a
    // parenthesis here.
    sql += vaultDocuments ? QStringLiteral("(((") : QStringLiteral("((((");
    // The left join keeps findings whose activity has no project, whereas the inner joins drop
    // those without an activity or type.
    sql += QStringLiteral("tblADI_Findings INNER JOIN tblADI_Register ON tblADI_Findings.fADIID = tblADI_Register.ADIID)"
                          " INNER JOIN tblADI_Types ON tblADI_Types.ADITypeID = tblADI_Register.fADITypeID)"
                          " LEFT JOIN tblZAV_Jobs ON tblZAV_Jobs.ProjectID = tblADI_Register.fProjectID)");
    if (!vaultDocuments)
        sql += QStringLiteral(" LEFT JOIN tblZAV_DocInfoRegister"
                              " ON tblZAV_DocInfoRegister.CatalogueID = tblADI_Findings.fQADocID)");
    sql += QStringLiteral(" LEFT JOIN tblZAV_ImprovementsType ON tblADI_Findings.fSIRTypeID = tblZAV_ImprovementsType.SIRTypeID");
    const QString where = ADIFindingsConditions(filter, d, followedReference, params);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // Works on a copy, so the grid's own sort columns stay complete. Columns of the document
    // register must go when it is not joined, since ordering by them would make the statement
    // fail.
    QList<SortColumn> sorts = FindingsGrid().sortColumns;
    if (vaultDocuments)
        sorts.removeIf([](const SortColumn& c) { return c.sql.startsWith(QLatin1String("tblZAV_DocInfoRegister.")); });
    // The finding id breaks ties, so findings of one activity come in a fixed order.
    const QString defaultOrder = d.orderAsc(QStringLiteral("tblADI_Register.ADIReference")) + QStringLiteral(", ")
                                 + d.orderAsc(QStringLiteral("tblADI_Findings.FindingID"));
    return params.finish(sql + QStringLiteral(" ORDER BY ") + BuildOrderBy(sortText, sorts, defaultOrder, d), values);
}

int GetADIFindings(ui::GridModel& grid, const ADIFindingsFilter& filter, const QString& sortText, int selectID)
{
    grid.removeAll();
    const int key = FindingsGrid().columnIndex(QStringLiteral("FindingID"));
    try {
        db::Connection& conn = gMainConnection();
        QString followed;
        // Reference "A-1" would also match "A-12" as contained text; knowing the activity's stored
        // reference lets the conditions use its id instead. If the activity no longer exists,
        // followed stays empty and the reference is matched as text.
        if (filter.CriterionOn[ADIFindingsFilter::kReference] && filter.ADIID >= 1) {
            db::Recordset activity;
            activity.open(conn, QStringLiteral("SELECT ADIReference FROM tblADI_Register WHERE ADIID = ?"),
                          {filter.ADIID});
            if (!activity.eof())
                followed = activity.text(QStringLiteral("ADIReference"));
        }
        auto rs = std::make_unique<db::Recordset>();
        QVariantList params;
        const QString sql = ADIFindingsQuery(filter, sortText, conn.dialect(), gUseNRVDocInfo, followed, params);
        rs->open(conn, sql, params);
        // Looks fields up through rs, so every call has to come before rs is moved into
        // FillGridRows.
        const auto at = [&rs](const char* name) { return rs->fieldIndex(QLatin1String(name)); };
        // The cell captures only the column number and is handed the recordset as an argument, so
        // it does not depend on the local rs. A column missing from the query shows as empty.
        const auto field = [](int column) -> RowCell {
            return [column](const db::Recordset& r, int row) { return column < 0 ? QString() : GridText(r.valueAt(row, column)); };
        };
        const int docCode = at("DocCode");
        const int docTitle = at("DocTitle");
        const int failed = at("Failed");
        // A vault document's text is read from the vault, for all rows at once.
        const int link = at("fQADocID");
        const auto vaultTexts = gUseNRVDocInfo ? VaultLinkedDocumentTexts(*rs, link) : nullptr;
        // Cells are matched to grid columns by position, so this list has to keep the order of
        // FindingsGrid's columns.
        QList<RowCell> cells = {
            field(at("FindingID")),
            field(at("fADIID")),
            field(at("ADIReference")),
            field(at("ADIType")),
            field(at("FindingDetails")),
            [docCode, docTitle, link, vaultTexts](const db::Recordset& r, int row) {
                if (vaultTexts)
                    return vaultTexts->value(r.valueAt(row, link).toInt());
                if (docCode < 0)
                    return QString();
                const QString code = GridText(r.valueAt(row, docCode));
                const QString title = GridText(r.valueAt(row, docTitle));
                // "QP-04" and "Audits" show as "QP-04 Audits"; without a code the title stands
                // alone, with no leading blank.
                return code.isEmpty() ? title : code + QLatin1Char(' ') + title;
            },
            field(at("ClauseNo")),
            field(at("SIRType")),
            [failed](const db::Recordset& r, int row) {
                // Any non-zero value counts as failed, matching the "<> 0" test in the conditions.
                return r.valueAt(row, failed).toInt() != 0 ? QStringLiteral("Failed") : QStringLiteral("Passed");
            },
            field(at("Resolved")),
        };
        return FillGridRows(grid, std::move(rs), std::move(cells), key, selectID);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("ZAV - ADI Findings"), e);
    }
    // Reached only after a caught failure: no recordset is left to read, so the overload taking a
    // list is given an empty one.
    return FillGridRows(grid, QStringList(), key, selectID);
}

}  // namespace zav
