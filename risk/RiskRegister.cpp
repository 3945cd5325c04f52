/*
 * Turns a risk filter into SQL and loads the matching register rows into the risk grid. GetROItems
 * drives the load: it clears the grid, gets the access restriction, has RiskRegisterQuery assemble
 * columns, joins, conditions and order, and hands the opened recordset to FillGridRows with one
 * cell function per column. RiskItemQuery reads a single item over the same columns and joins. The
 * restriction is one number throughout: 0 for everything, a positive user id for granted types,
 * negative for nothing.
 */
#include "risk/RiskRegister.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/RegisterLoader.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"
#include "risk/RiskGrid.h"

#include <QDateTime>

#include <memory>

namespace zav {

namespace {

const QString kReg = QStringLiteral("tblRisk_ItemsRegister.");

// Puts the table name in front of a register column, so reg("ClosedOn") gives
// tblRisk_ItemsRegister.ClosedOn and the name stays unambiguous beside the joined tables.
QString reg(const char* column)
{
    return kReg + QLatin1String(column);
}

// RiskFields finds these columns by name, so a column renamed or dropped here must change there
// too. The text ends without a comma because RiskItemQuery appends more columns itself.
const char* const kSelect =
    "SELECT tblRisk_ItemsRegister.ROItemID, tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.RaisedBy,"
    " tblRisk_ItemsRegister.RODetails, tblRisk_ItemsRegister.RODetailsLink, tblRisk_ItemsRegister.DateRaised,"
    " tblRisk_ItemsRegister.fLikelihoodID, tblRisk_ItemsRegister.ROCause, tblRisk_ItemsRegister.fTreatmentID,"
    " tblRisk_ItemsRegister.ControlStrategy, tblRisk_ItemsRegister.fSystemID, tblRisk_ItemsRegister.fROTypeID,"
    " tblRisk_ItemsRegister.ROTracking, tblRisk_ItemsRegister.fROStatusID, tblRisk_ItemsRegister.Confidential,"
    " tblRisk_ItemsRegister.fClassificationID, tblRisk_ItemsRegister.fProjectID, tblRisk_ItemsRegister.fLocationID,"
    " tblRisk_ItemsRegister.fDepartmentID, tblRisk_ItemsRegister.AssignedTo, tblRisk_ItemsRegister.AssignedToPosition,"
    " tblRisk_ItemsRegister.AssignedEmailAddress, tblRisk_ItemsRegister.AssignedByID, tblRisk_ItemsRegister.fControlID,"
    " tblRisk_ItemsRegister.fControlImpactID, tblRisk_ItemsRegister.fResidualRiskID,"
    " tblRisk_ItemsRegister.NextReviewDate, tblRisk_ItemsRegister.ClosedOn, tblRisk_ItemsRegister.ClosedBy,"
    " tblZAV_Jobs.ProjectID, tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName, tblZAV_Jobs.ClientName,"
    " tblZAV_OfficeLocations.Location, tblZAV_OfficeDepartments.DepartmentName, tblZAV_Systems.SystemName,"
    " tblZAV_Systems.SystemCode, tblRisk_Classifications.Classification, tblRisk_ControlImpacts.ControlImpact,"
    " tblRisk_ControlLevels.Control, tblRisk_Likelihoods.Likelihood, tblRisk_Status.ROStatus,"
    " tblRisk_Treatments.ROTreatment, tblRisk_Types.ROType";

// The register's joins in the nested form both engines read.
QString fromClause()
{
    // An INNER join drops an item whose type, status or likelihood has no matching row, while a
    // LEFT join keeps the item and leaves the joined names null, as with an item that belongs to
    // no system.
    return NestedJoinsFrom(QStringLiteral("tblRisk_ItemsRegister"),
                           {
                               {"LEFT", "tblZAV_Systems", "fSystemID", "SystemID"},
                               {"INNER", "tblRisk_Types", "fROTypeID", "ROTypeID"},
                               {"LEFT", "tblRisk_Treatments", "fTreatmentID", "ROTreatmentID"},
                               {"INNER", "tblRisk_Status", "fROStatusID", "ROStatusID"},
                               {"INNER", "tblRisk_Likelihoods", "fLikelihoodID", "LikelihoodID"},
                               {"LEFT", "tblRisk_ControlLevels", "fControlID", "ControlID"},
                               {"LEFT", "tblRisk_ControlImpacts", "fControlImpactID", "ControlImpactID"},
                               {"LEFT", "tblRisk_Classifications", "fClassificationID", "ClassificationID"},
                               {"LEFT", "tblZAV_OfficeLocations", "fLocationID", "LocationID"},
                               {"LEFT", "tblZAV_OfficeDepartments", "fDepartmentID", "DepartmentID"},
                               {"LEFT", "tblZAV_Jobs", "fProjectID", "ProjectID"},
                           });
}

// An impact of the item meets the condition.
QString impactExists(const QString& condition)
{
    // Testing with EXISTS lists an item once even when three of its impacts match; a join would
    // return it three times. The condition goes in as SQL text, so callers build it from numbers.
    return QStringLiteral("EXISTS (SELECT 1 FROM tblRisk_Impacts WHERE tblRisk_Impacts.fROItemID = "
                          "tblRisk_ItemsRegister.ROItemID AND %1)")
        .arg(condition);
}

const QDate kNoDate(1930, 1, 1);

// Field positions of the query, looked up once per load.
struct RiskFields
{
    // Needs an opened recordset of the register query, as the positions come from its field names.
    explicit RiskFields(const db::Recordset& rs)
    {
        const auto at = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
        id = at("ROItemID");
        reference = at("ROReference");
        dateRaised = at("DateRaised");
        raisedBy = at("RaisedBy");
        systemID = at("fSystemID");
        systemName = at("SystemName");
        typeID = at("fROTypeID");
        type = at("ROType");
        details = at("RODetails");
        detailsLink = at("RODetailsLink");
        likelihood = at("Likelihood");
        cause = at("ROCause");
        status = at("ROStatus");
        strategy = at("ControlStrategy");
        treatment = at("ROTreatment");
        control = at("Control");
        controlImpact = at("ControlImpact");
        residual = at("fResidualRiskID");
        classification = at("Classification");
        // The joined job's own id rather than the register's fProjectID, so it is null when no job
        // matches.
        projectID = at("ProjectID");
        projectNumber = at("ProjectNumber");
        projectName = at("ProjectName");
        location = at("Location");
        tracking = at("ROTracking");
        assignedTo = at("AssignedTo");
        position = at("AssignedToPosition");
        assignedBy = at("AssignedByID");
        likelihoodID = at("fLikelihoodID");
        client = at("ClientName");
        confidential = at("Confidential");
        nextReview = at("NextReviewDate");
        closedOn = at("ClosedOn");
        closedBy = at("ClosedBy");
        locationID = at("fLocationID");
        departmentID = at("fDepartmentID");
        department = at("DepartmentName");
    }
    int id, reference, dateRaised, raisedBy, systemID, systemName, typeID, type, details, detailsLink, likelihood, cause,
        status, strategy, treatment, control, controlImpact, residual, classification, projectID, projectNumber,
        projectName, location, tracking, assignedTo, position, assignedBy, likelihoodID, client, confidential,
        nextReview, closedOn, closedBy, locationID, departmentID, department;
};

// The 37 cells of the risk grid from the query's fields.
QList<RowCell> gridCells(const RiskFields& f, const QString& prefix, bool fullReference)
{
    // List order is the grid's column order, so inserting or removing an entry moves every later
    // cell. The lambdas copy f because GetROItems passes a temporary, while the cells are used
    // after it is gone.
    const RowCells cells;
    // Fills the columns at zero-based positions 22 and 26, which have no field in the query, so
    // that the cells after them keep their places.
    const RowCell none = [](const db::Recordset&, int) { return QString(); };
    return {
        cells.field(f.id),
        [f, prefix, fullReference](const db::Recordset& rs, int row) {
            return ReferenceDisplay(GridText(rs.valueAt(row, f.reference)), prefix, fullReference);
        },
        cells.date(f.dateRaised),
        cells.field(f.raisedBy),
        cells.field(f.systemID),
        [f](const db::Recordset& rs, int row) {
            // Null here means the LEFT join found no system; a system with a blank name is not
            // turned into "N/A".
            const QVariant name = rs.valueAt(row, f.systemName);
            return name.isNull() ? QStringLiteral("N/A") : GridText(name);
        },
        cells.field(f.typeID),
        cells.field(f.type),
        cells.field(f.details),
        cells.field(f.detailsLink),
        cells.field(f.likelihood),
        cells.field(f.cause),
        cells.field(f.status),
        cells.field(f.strategy),
        cells.field(f.treatment),
        cells.field(f.control),
        cells.field(f.controlImpact),
        [f](const db::Recordset& rs, int row) {
            // A null level converted directly would become 0, which is itself one of the levels 0
            // to 4 the filter knows, so it is passed as -1 instead.
            const QVariant level = rs.valueAt(row, f.residual);
            return MapRiskLevel(0, std::nullopt, level.isNull() ? -1 : level.toInt());
        },
        cells.field(f.classification),
        cells.job(f.projectID, f.projectNumber),
        cells.job(f.projectID, f.projectName),
        cells.field(f.location),
        none,
        cells.field(f.tracking),
        cells.field(f.assignedTo),
        cells.field(f.position),
        none,
        cells.field(f.assignedBy),
        cells.field(f.likelihoodID),
        cells.field(f.client),
        [f](const db::Recordset& rs, int row) {
            // A null flag converts to 0 and therefore shows as "False".
            return rs.valueAt(row, f.confidential).toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        },
        [f, shown = cells.date(f.nextReview)](const db::Recordset& rs, int row) {
            // Only the start of the text is compared, so a stored time after the date does not
            // stop the match.
            const QVariant value = rs.valueAt(row, f.nextReview);
            // 1930-01-01 stands for no review date.
            if (value.toString().startsWith(db::SqlDialect::dateText(kNoDate)))
                return QString();
            return shown(rs, row);
        },
        cells.date(f.closedOn),
        cells.field(f.closedBy),
        cells.field(f.locationID),
        cells.field(f.departmentID),
        cells.field(f.department),
    };
}

}  // namespace

void ResetRiskFilter()
{
    ResetRiskFilter(gRiskFilter);
}

QString RiskRegisterConditions(const RiskFilter& f, const db::SqlDialect& d, QueryParams& params)
{
    // The status, residual and likelihood digits and the review-due days apply without a switch;
    // the other criteria count only while their switch is on. An empty result tells
    // RiskRegisterQuery that there is nothing to add.
    QStringList where;
    where << DigitCondition(f.Statuses, 1, 7, QStringLiteral("tblRisk_Status.ROStatusID"));
    where << DigitCondition(f.ResidualLevels, 0, 4, reg("fResidualRiskID"));
    where << DigitCondition(f.Likelihoods, 1, 5, reg("fLikelihoodID"));
    // With 14 days at 09:00 on 1 March the limit is 09:00 on 15 March. Open items due by then
    // pass, overdue ones included, as do open items with no date. Zero or fewer days adds no
    // condition.
    if (f.ReviewDueDays > 0) {
        const QDateTime due = sys::now().addDays(f.ReviewDueDays);
        where << QStringLiteral("((%1 IS NULL OR %1 <= %2) AND %3 IS NULL)")
                     .arg(reg("NextReviewDate"), d.dateTimeLiteral(due), reg("ClosedOn"));
    }
    const auto on = [&f](RiskFilter::Switch s) { return f.on(s); };
    // A switch turned on with an empty text adds nothing, so it does not narrow the list.
    const auto contains = [&](RiskFilter::Switch s, const QString& column, const QString& value) {
        if (on(s) && !value.isEmpty())
            where << ContainsCondition(d, column, value, params);
    };
    contains(RiskFilter::kReference, reg("ROReference"), f.Reference);
    contains(RiskFilter::kRaisedBy, reg("RaisedBy"), f.RaisedBy);
    // Id 0 means nothing was chosen, so the switch alone has no effect; classification, criterion
    // and document follow the same rule.
    if (on(RiskFilter::kType) && f.TypeID != 0)
        where << reg("fROTypeID") + QStringLiteral(" = ") + QString::number(f.TypeID);
    if (on(RiskFilter::kClassification) && f.ClassificationID != 0)
        where << reg("fClassificationID") + QStringLiteral(" = ") + QString::number(f.ClassificationID);
    if (on(RiskFilter::kCriteria) && f.CriteriaID != 0)
        where << impactExists(QStringLiteral("tblRisk_Impacts.fCriteriaID = ") + QString::number(f.CriteriaID));
    // Items stored with location 0 match whichever location is chosen: LocationID 3 gives
    // (fLocationID = 0 OR fLocationID = 3). A null location satisfies neither comparison and is
    // left out.
    if (on(RiskFilter::kLocation) && f.LocationID >= 1)
        where << QStringLiteral("(%1 = 0 OR %1 = %2)").arg(reg("fLocationID")).arg(f.LocationID);
    contains(RiskFilter::kProjectNo, QStringLiteral("tblZAV_Jobs.ProjectNumber"), f.ProjectNo);
    contains(RiskFilter::kProjectName, QStringLiteral("tblZAV_Jobs.ProjectName"), f.ProjectName);
    contains(RiskFilter::kClientName, QStringLiteral("tblZAV_Jobs.ClientName"), f.ClientName);
    contains(RiskFilter::kAssignedTo, reg("AssignedTo"), f.AssignedTo);
    if (on(RiskFilter::kRaisedOn))
        where << DateRangeCondition(d, reg("DateRaised"), f.RaisedFrom, f.RaisedTo);
    if (on(RiskFilter::kNotConfidential))
        where << reg("Confidential") + QStringLiteral(" = 0");
    // Items without a review date stay listed whatever range is set. The inner parentheses keep
    // the range together as one operand of the OR.
    if (on(RiskFilter::kNextReview))
        where << QStringLiteral("(%1 IS NULL OR (%2))")
                     .arg(reg("NextReviewDate"), DateRangeCondition(d, reg("NextReviewDate"), f.TargetFrom, f.TargetTo));
    if (on(RiskFilter::kClosedOn))
        where << DateRangeCondition(d, reg("ClosedOn"), f.ClosedFrom, f.ClosedTo);
    contains(RiskFilter::kClosedBy, reg("ClosedBy"), f.ClosedBy);
    // As with locations, an item stored with department 0 passes for every chosen department.
    if (on(RiskFilter::kDepartment) && f.DepartmentID >= 1)
        where << QStringLiteral("(%1 = 0 OR %1 = %2)").arg(reg("fDepartmentID")).arg(f.DepartmentID);
    if (on(RiskFilter::kDocument) && f.QADocID != 0)
        where << impactExists(QStringLiteral("tblRisk_Impacts.fQADocID = ") + QString::number(f.QADocID));
    return JoinConditions(where);
}

QString RiskRegisterQuery(const RiskFilter& filter, int restrictToUserID, const QString& sortText,
                          const db::SqlDialect& d, QVariantList& values)
{
    // Only a positive restrictToUserID adds the access condition, so a caller holding a negative
    // value must stop beforehand, as GetROItems does.
    QueryParams params;
    QString sql = QLatin1String(kSelect) + fromClause();
    QStringList where;
    // Granted types only; EXISTS lists an item once however its type was granted.
    if (restrictToUserID > 0)
        where << QStringLiteral("EXISTS (SELECT 1 FROM tblRisk_UserAccess WHERE tblRisk_UserAccess.fROTypeID = "
                                "tblRisk_ItemsRegister.fROTypeID AND tblRisk_UserAccess.fUserID = %1)")
                     .arg(restrictToUserID);
    const QString conditions = RiskRegisterConditions(filter, d, params);
    // Parentheses keep the filter one operand when it is ANDed with the access condition; without
    // a restriction it stands alone in the WHERE.
    if (!conditions.isEmpty())
        where << (restrictToUserID > 0 ? QLatin1Char('(') + conditions + QLatin1Char(')') : conditions);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Newest first, then by reference; the item id comes last to settle ties, so items sharing
    // both date and reference keep a steady order.
    const QString defaultOrder = d.orderDesc(reg("DateRaised")) + QStringLiteral(", ") + d.orderAsc(reg("ROReference"))
                                 + QStringLiteral(", ") + d.orderAsc(reg("ROItemID"));
    // The returned text and the list in values belong together and must go to the same open call.
    return params.finish(
        sql + QStringLiteral(" ORDER BY ") + BuildOrderBy(sortText, RiskGrid().sortColumns, defaultOrder, d), values);
}

QString RiskItemQuery(int restrictToUserID)
{
    QString select = QLatin1String(kSelect);
    // The match is on exact text, leading space and trailing comma included. If kSelect spells
    // this column differently, nothing is removed and the column stays in.
    select.replace(QStringLiteral(" tblZAV_Jobs.ProjectID,"), QString());
    // The item's own row last, whole, for the details dialog's row as read.
    QString sql = select + QStringLiteral(", tblRisk_ItemsRegister.*") + fromClause()
                  + QStringLiteral(" WHERE tblRisk_ItemsRegister.ROItemID = ?");
    // The caller binds the item id to the single placeholder, while the user id is written in as a
    // number. A negative restriction still gives a valid statement, but 1 = 0 makes it return no
    // row.
    if (restrictToUserID > 0)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM tblRisk_UserAccess WHERE tblRisk_UserAccess.fROTypeID = "
                              "tblRisk_ItemsRegister.fROTypeID AND tblRisk_UserAccess.fUserID = %1)")
                   .arg(restrictToUserID);
    else if (restrictToUserID < 0)
        sql += QStringLiteral(" AND 1 = 0");
    return sql;
}

int RiskAccessRestriction(int userID)
{
    // The level tested is that of gCurrentUser, whatever userID is passed.
    if (gCurrentUser.ZAVAccessLevel == kLevelAdministrator)
        return 0;
    // An id of 0 or below becomes -1, because returning 0 would read as unrestricted access.
    return userID > 0 ? userID : -1;
}

int GetROItems(ui::GridModel& grid, int userID, const RiskFilter& filter, const QString& sortOrder, int selectItemID,
               bool fullReference)
{
    // Cleared before anything that can fail, so a failed load does not leave the previous rows on
    // show.
    grid.removeAll();
    const int key = RiskGrid().columnIndex(RiskGrid().keyColumn);
    try {
        // Only the year marker is cut out and the rest of the prefix stays: "R%YY%-" becomes "R-".
        const QString prefix = GetZAVSetting(QStringLiteral("RiskReferencePrefix")).remove(QStringLiteral("%YY%"));
        const int restrictTo = RiskAccessRestriction(userID);
        db::Connection& conn = gMainConnection();
        auto rs = std::make_unique<db::Recordset>();
        // With no user to check grants for, the grid is filled from an empty list and no query is
        // run.
        if (restrictTo < 0)
            return FillGridRows(grid, QStringList(), key, selectItemID);
        QVariantList params;
        const QString sql = RiskRegisterQuery(filter, restrictTo, sortOrder, conn.dialect(), params);
        rs->open(conn, sql, params);
        // Field positions must be read after open and before the recordset is moved away in the
        // next statement.
        QList<RowCell> cells = gridCells(RiskFields(*rs), prefix, fullReference);
        // Ownership of the recordset passes on together with the cells, since they read their
        // values from it by row number.
        return FillGridRows(grid, std::move(rs), std::move(cells), key, selectItemID);
    } catch (const std::exception& e) {
        // After the message, control falls through to the empty fill below, so the caller still
        // gets a return value as for a list without rows.
        ShowError(QStringLiteral("ZAV - Get Risk/Opportunity Items"), e);
    }
    return FillGridRows(grid, QStringList(), key, selectItemID);
}

}  // namespace zav
