/*
 * Describes the surveillance plan grid, turns a filter and a sort text into one query, and fills
 * the grid from it. GetADIPlan drives a load: ADIPlanQuery adds the conditions of
 * ADIPlanConditions and an ORDER BY to the fixed SELECT, PlanFields looks up the field positions,
 * and gridCells makes one text function per column. The column table, the sort keys, the SELECT
 * and the cell list depend on each other by name or position, so a new column usually touches all
 * of them. The filter and the header sort are shared globals, but loading works only from what it
 * is passed.
 */
#include "surveillance/ADIPlan.h"

#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/RegisterLoader.h"
#include "lists/ReferenceLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "surveillance/ADITypes.h"

#include <memory>

namespace zav {

// The sort in force when a header is clicked; GetADIPlanSortOrder reads it, while GetADIPlan sorts
// by its own argument.
QString gADIPlanSortOrder;

namespace {

const QString kReg = QStringLiteral("tblADI_Register.");

// Qualifies a register column for use in joined SQL: "ADILead" becomes "tblADI_Register.ADILead".
QString reg(const char* column)
{
    return kReg + QLatin1String(column);
}

// The sort key of a header click is followed by the planned start, latest
// first, unless `alone`.
constexpr ColumnDesign kColumns[] = {
    {"ADIID", "AIRID", 1814, true, false, ""},
    {"ADIReference", "Identifier", 1605, false, false, "ADIReference", true},
    {"ADIType", "Type", 1590, false, false, "ADIType"},
    {"ZAVSystem", "ZAV System", 1200, false, true, "SystemName"},
    {"RiskLevel", "Risk Level", 1200, false, true, "fRiskID"},
    {"Location", "Location", 1440, false, false, "Location"},
    {"Department", "Department", 1440, false, true, "DepartmentName"},
    {"JobNo", "Job No", 945, false, false, "ProjectNumber"},
    {"JobName", "Job Name", 1740, false, false, "ProjectName"},
    {"ClientName", "Client Name", 1485, false, false, "ClientName"},
    {"ADIProvider", "ADI Provider", 1500, false, false, "ADICompany"},
    {"ADILead", "Coordinator", 1500, false, true, "ADILead"},
    {"PlannedStart", "Planned Start", 1155, false, false, "PlannedStart", true},
    {"PlannedEnd", "Planned End", 1155, false, false, "PlannedEnd", true},
    {"ActualStart", "Actual Start", 1155, false, false, "ActualStart", true},
    {"ActualEnd", "Actual End", 1155, false, false, "ActualEnd", true},
    {"PlannedScope", "Planned Scope", 2625, false, false, ""},
    {"Cancelled", "Cancelled", 855, false, false, "Cancelled"},
    {"LocationID", "LocationID", 1814, true, false, ""},
    {"DepartmentID", "DepartmentID", 1814, true, false, ""},
    {"Discontinued", "Discontinued", 1110, false, true, "Discontinued"},
};

RegisterDescription build()
{
    RegisterDescription d;
    // Written as a sort key, not as SQL, so PlannedStart must also be among the sortColumns below.
    const QString latestFirst = QStringLiteral("PlannedStart DESC");
    for (const ColumnDesign& design : kColumns) {
        RegisterColumn c = DesignedColumn(design, latestFirst);
        // Only the identifier and the planned scope are marked as searched.
        c.searched = c.name == QLatin1String("ADIReference") || c.name == QLatin1String("PlannedScope");
        d.columns << c;
    }
    // The shading of the job, plan, actual and cancelled columns.
    const auto shade = [&d](std::initializer_list<const char*> names, const QColor& colour) {
        // Columns are found by name, so shading must follow the loop above, and each name must be
        // one from kColumns because the index is used unchecked.
        for (const char* name : names)
            d.columns[d.columnIndex(QLatin1String(name))].backColor = colour;
    };
    shade({"JobNo", "JobName", "ClientName"}, QColor(255, 255, 128));
    shade({"PlannedStart", "PlannedEnd"}, QColor(128, 255, 255));
    shade({"ActualStart", "ActualEnd"}, QColor(128, 255, 128));
    shade({"Cancelled"}, QColor(241, 214, 22));
    d.keyColumn = QStringLiteral("ADIID");
    d.layoutName = QStringLiteral("ADIPlanGrid");
    // Names 18 of the 21 columns; the id columns ADIID, LocationID and DepartmentID are left out.
    d.displayOrder = {QStringLiteral("ADIReference"), QStringLiteral("ADIType"),     QStringLiteral("ZAVSystem"),
                      QStringLiteral("PlannedScope"), QStringLiteral("RiskLevel"),   QStringLiteral("PlannedStart"),
                      QStringLiteral("PlannedEnd"),   QStringLiteral("ActualStart"), QStringLiteral("ActualEnd"),
                      QStringLiteral("Cancelled"),    QStringLiteral("Discontinued"), QStringLiteral("ADIProvider"),
                      QStringLiteral("ADILead"),      QStringLiteral("Location"),    QStringLiteral("Department"),
                      QStringLiteral("JobNo"),        QStringLiteral("JobName"),     QStringLiteral("ClientName")};
    // Maps the sort key of a column to qualified SQL. The key may differ from the column's name:
    // ADIProvider sorts by the key ADICompany, which becomes "tblADI_Register.ADICompany". A new
    // key in kColumns needs its entry here.
    const auto sort = [&d](const char* name, const QString& sql) { d.sortColumns << SortColumn{QLatin1String(name), sql}; };
    for (const char* column : {"ADIReference", "ADICompany", "ADILead", "PlannedStart", "PlannedEnd", "ActualStart",
                               "ActualEnd", "Cancelled", "Discontinued"})
        sort(column, reg(column));
    sort("ADIType", QStringLiteral("tblADI_Types.ADIType"));
    sort("fRiskID", QStringLiteral("tblADI_Types.fRiskID"));
    sort("SystemName", QStringLiteral("tblZAV_Systems.SystemName"));
    sort("Location", QStringLiteral("tblZAV_OfficeLocations.Location"));
    sort("DepartmentName", QStringLiteral("tblZAV_OfficeDepartments.DepartmentName"));
    sort("ProjectNumber", QStringLiteral("tblZAV_Jobs.ProjectNumber"));
    sort("ProjectName", QStringLiteral("tblZAV_Jobs.ProjectName"));
    sort("ClientName", QStringLiteral("tblZAV_Jobs.ClientName"));
    return d;
}

// The inner join drops activities without a type row, while the left joins keep those without a
// system, location, department or job and give nulls for them. The text ends before any WHERE so
// that ADIPlanQuery can append to it.
const char* const kSelect =
    "SELECT tblADI_Register.ADIID, tblADI_Register.ADIReference, tblADI_Register.PlannedScope,"
    " tblADI_Register.fLocationID, tblADI_Register.fDepartmentID, tblADI_Register.ADICompany,"
    " tblADI_Register.ADILead, tblADI_Register.PlannedStart, tblADI_Register.PlannedEnd,"
    " tblADI_Register.ActualStart, tblADI_Register.ActualEnd, tblADI_Register.Cancelled,"
    " tblADI_Register.Discontinued, tblADI_Types.ADIType, tblADI_Types.fRiskID, tblZAV_Systems.SystemID,"
    " tblZAV_Systems.SystemCode, tblZAV_Systems.SystemName, tblZAV_OfficeLocations.Location,"
    " tblZAV_OfficeDepartments.DepartmentName, tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName,"
    " tblZAV_Jobs.ClientName"
    " FROM ((((tblADI_Register INNER JOIN tblADI_Types ON tblADI_Types.ADITypeID = tblADI_Register.fADITypeID)"
    " LEFT JOIN tblZAV_Systems ON tblZAV_Systems.SystemID = tblADI_Register.fZAVSystemID)"
    " LEFT JOIN tblZAV_OfficeLocations ON tblZAV_OfficeLocations.LocationID = tblADI_Register.fLocationID)"
    " LEFT JOIN tblZAV_OfficeDepartments ON tblZAV_OfficeDepartments.DepartmentID = tblADI_Register.fDepartmentID)"
    " LEFT JOIN tblZAV_Jobs ON tblZAV_Jobs.ProjectID = tblADI_Register.fProjectID";

// Field positions of the query, looked up once per load.
struct PlanFields
{
    // Needs an open recordset of kSelect, and each name must be one of its result fields. The
    // members are plain positions, so the struct can be copied into the cell functions.
    explicit PlanFields(const db::Recordset& rs)
    {
        const auto at = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
        adiID = at("ADIID");
        reference = at("ADIReference");
        scope = at("PlannedScope");
        locationID = at("fLocationID");
        departmentID = at("fDepartmentID");
        company = at("ADICompany");
        lead = at("ADILead");
        plannedStart = at("PlannedStart");
        plannedEnd = at("PlannedEnd");
        actualStart = at("ActualStart");
        actualEnd = at("ActualEnd");
        cancelled = at("Cancelled");
        discontinued = at("Discontinued");
        type = at("ADIType");
        riskID = at("fRiskID");
        systemID = at("SystemID");
        systemName = at("SystemName");
        location = at("Location");
        department = at("DepartmentName");
        projectNumber = at("ProjectNumber");
        projectName = at("ProjectName");
        client = at("ClientName");
    }
    int adiID, reference, scope, locationID, departmentID, company, lead, plannedStart, plannedEnd, actualStart,
        actualEnd, cancelled, discontinued, type, riskID, systemID, systemName, location, department, projectNumber,
        projectName, client;
};

// The 21 cells of the plan grid from the query's fields.
QList<RowCell> gridCells(const PlanFields& f)
{
    // The four date columns share one cache; each date function holds a reference to it, so it
    // lives as long as the last of them, beyond the return of this function.
    const auto dates = std::make_shared<ShortDateCache>();
    const auto field = [](int column) -> RowCell {
        return [column](const db::Recordset& rs, int row) { return GridText(rs.valueAt(row, column)); };
    };
    const auto date = [dates](int column) -> RowCell {
        return [dates, column](const db::Recordset& rs, int row) { return (*dates)(rs.valueAt(row, column)); };
    };
    // Any non-zero value counts as set, so 1 and -1 both show "True"; a null converts to 0 and
    // shows "False".
    const auto flag = [](int column) -> RowCell {
        return [column](const db::Recordset& rs, int row) {
            return rs.valueAt(row, column).toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        };
    };
    // The cells carry no names, so their order must be that of kColumns: the first belongs to
    // ADIID, the last to Discontinued. Swapping two would put values under the wrong heading
    // without any error.
    return {
        field(f.adiID),
        field(f.reference),
        field(f.type),
        [f](const db::Recordset& rs, int row) {
            // The test is on the joined table's own id, which is null when the left join found no
            // system; a system row with an empty name is therefore not taken for all systems.
            return rs.valueAt(row, f.systemID).isNull() ? QStringLiteral("All ZAV Systems")
                                                        : GridText(rs.valueAt(row, f.systemName));
        },
        [f](const db::Recordset& rs, int row) { return ADITypeLevelName(rs.valueAt(row, f.riskID)); },
        field(f.location),
        field(f.department),
        field(f.projectNumber),
        field(f.projectName),
        field(f.client),
        field(f.company),
        field(f.lead),
        date(f.plannedStart),
        date(f.plannedEnd),
        date(f.actualStart),
        date(f.actualEnd),
        field(f.scope),
        flag(f.cancelled),
        field(f.locationID),
        field(f.departmentID),
        flag(f.discontinued),
    };
}

// The row of the earliest planned start from now on and before 2029 (the
// first of equal ones), -1 when none.
int nextDueRow(const db::Recordset& rs, int plannedStart)
{
    // A planned start (a day without a time) is at or after now from
    // tomorrow on, or today at the stroke of midnight.
    const QDateTime now = sys::now();
    // At 14:30 on 3 May the search begins with 4 May, since the plan of 3 May already lies at
    // midnight behind now.
    const QDate first = now.time() == QTime(0, 0) ? now.date() : now.date().addDays(1);
    // The upper limit serves as the first best date, so one strict comparison both keeps out later
    // years and leaves the earlier row in place on a tie. With first at 4 May, starts of 9, 5 and
    // 5 May move found to row 0, then row 1, and the third changes nothing.
    QDate best(2029, 1, 1);
    int found = -1;
    const int rows = rs.recordCount();
    for (int row = 0; row < rows; ++row) {
        const QDate start = sys::dateFromIso(rs.valueAt(row, plannedStart).toString());
        if (start.isValid() && start < best && start >= first) {
            best = start;
            found = row;
        }
    }
    return found;
}

}  // namespace

// Built on the first call and shared by reference from then on, so the column loop and sort table
// are worked through once and no other static has to be ready earlier.
const RegisterDescription& ADIPlanGrid()
{
    static const RegisterDescription description = build();
    return description;
}

// The result is a sort text in the keys of ADIPlanGrid, the form ADIPlanQuery takes as sortText.
QString GetADIPlanSortOrder(int columnIndex)
{
    return ADIPlanGrid().clickedSortText(gADIPlanSortOrder, columnIndex);
}

// Puts the record into its starting state. The location and job number come from stored settings,
// but their criteria stay off, so they only prefill the filter until someone switches them on.
void ResetADIFilter(ADIFilter& f)
{
    f.Reference.clear();
    f.TypeID = -1;
    f.SystemID = -1;
    f.SystemName.clear();
    const QString location = GetRegSetting(QStringLiteral("Location")).trimmed();
    // A blank setting gives 0, any location, without a lookup.
    f.LocationID = location.isEmpty() ? 0 : GetLocationID(location);
    f.DepartmentID = 0;
    f.ClientName.clear();
    f.ProjectName.clear();
    f.ProjectNo = GetRegSetting(QStringLiteral("ProjectNo"));
    f.ADICompany.clear();
    f.ADILead.clear();
    const QDateTime now = sys::now();
    // Both bounds carry the present time of day, which matters to the comparison in
    // ADIPlanConditions: an activity planned exactly 182 days ago falls out unless it is midnight.
    f.PlannedFrom = now.addDays(-182);
    f.PlannedTo = now.addDays(365);
    f.ActualFrom = QDateTime(QDate(1930, 1, 1), QTime(0, 0));
    f.ActualTo = now;
    f.RiskLevels = QStringLiteral("01234");
    f.Overdue = false;
    f.Cancelled = false;
    // Leaves the planned period as the one criterion switched on; flags from kCriterionCount
    // upward are not touched.
    for (int i = 0; i < ADIFilter::kCriterionCount; ++i)
        f.CriterionOn[size_t(i)] = i == ADIFilter::kPlanned;
}

void ResetADIFilter()
{
    ResetADIFilter(gADIFilter);
}

// Collects one condition per active criterion and joins them; an empty result means no WHERE.
// Searched texts go through params, while ids and dates are written into the SQL. Risk levels,
// Overdue and Cancelled apply without a CriterionOn flag.
QString ADIPlanConditions(const ADIFilter& f, const db::SqlDialect& d, QueryParams& params)
{
    QStringList where;
    QStringList levels;
    // "13" gives "(tblADI_Types.fRiskID = 1 OR tblADI_Types.fRiskID = 3)". Even with all five
    // digits the condition is added, so a type whose level is null or outside 0 to 4 is not
    // listed.
    for (int level = 0; level <= 4; ++level)
        if (f.RiskLevels.contains(QChar(u'0' + level)))
            levels << QStringLiteral("tblADI_Types.fRiskID = ") + QString::number(level);
    // The brackets keep the ORs together once other conditions are joined on.
    if (!levels.isEmpty())
        where << QLatin1Char('(') + levels.join(QStringLiteral(" OR ")) + QLatin1Char(')');

    const auto on = [&f](ADIFilter::Criterion c) { return f.CriterionOn[size_t(c)]; };
    const auto contains = [&](ADIFilter::Criterion c, const QString& column, const QString& value) {
        if (on(c) && !value.isEmpty())
            where << ContainsCondition(d, column, value, params);
    };
    // Stored dates have no time of day: one is on a bound at midnight.
    const auto range = [&](const char* column, const QDateTime& from, const QDateTime& to) {
        // A lower bound at midnight is written as a bare date so that an activity stored for that
        // very day is included. The upper bound keeps its time: up to 14:30 on 3 May still
        // includes 3 May.
        const QString lower = from.time() == QTime(0, 0) ? d.dateLiteral(from.date()) : d.dateTimeLiteral(from);
        where << QStringLiteral("%1 >= %2 AND %1 <= %3").arg(reg(column), lower, d.dateTimeLiteral(to));
    };
    contains(ADIFilter::kReference, reg("ADIReference"), f.Reference);
    if (on(ADIFilter::kType) && f.TypeID >= 1)
        where << reg("fADITypeID") + QStringLiteral(" = ") + QString::number(f.TypeID);
    if (on(ADIFilter::kSystem) && f.SystemID >= 1)
        where << reg("fZAVSystemID") + QStringLiteral(" = ") + QString::number(f.SystemID);
    contains(ADIFilter::kCompany, reg("ADICompany"), f.ADICompany);
    contains(ADIFilter::kLead, reg("ADILead"), f.ADILead);
    // Activities of every office location (-1) and of none (0) belong to each.
    if (on(ADIFilter::kLocation) && f.LocationID >= 1)
        where << QStringLiteral("(%1 = 0 OR %1 = -1 OR %1 = %2)").arg(reg("fLocationID")).arg(f.LocationID);
    // Activities stored with department 0 show under each department; unlike the location there is
    // no -1 here.
    if (on(ADIFilter::kDepartment) && f.DepartmentID >= 1)
        where << QStringLiteral("(%1 = 0 OR %1 = %2)").arg(reg("fDepartmentID")).arg(f.DepartmentID);
    contains(ADIFilter::kProjectNo, QStringLiteral("tblZAV_Jobs.ProjectNumber"), f.ProjectNo);
    contains(ADIFilter::kProjectName, QStringLiteral("tblZAV_Jobs.ProjectName"), f.ProjectName);
    contains(ADIFilter::kClient, QStringLiteral("tblZAV_Jobs.ClientName"), f.ClientName);
    if (on(ADIFilter::kPlanned))
        range("PlannedStart", f.PlannedFrom, f.PlannedTo);
    if (on(ADIFilter::kActual))
        range("ActualStart", f.ActualFrom, f.ActualTo);
    // Planned to end by today, not ended; an activity without a planned end
    // is never overdue.
    if (f.Overdue)
        where << QStringLiteral("(%1 < %2 AND %1 <> '' AND %3)")
                     .arg(reg("PlannedEnd"), d.dateLiteral(sys::today().addDays(1)), d.isEmptyText(reg("ActualEnd")));
    // Without this flag cancelled activities are not left out; with it, only they remain.
    if (f.Cancelled)
        where << reg("Cancelled") + QStringLiteral(" <> 0");
    return JoinConditions(where);
}

QString ADIPlanQuery(const ADIFilter& filter, const QString& sortText, const db::SqlDialect& d, QVariantList& values)
{
    QueryParams params;
    QString sql = QLatin1String(kSelect);
    const QString where = ADIPlanConditions(filter, d, params);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    const QString risk = d.orderDesc(QStringLiteral("tblADI_Types.fRiskID"));
    // The overdue and cancelled views are ordered by risk alone, highest first; otherwise the
    // latest planned start leads and risk settles equal dates.
    const QString defaultOrder =
        filter.Overdue || filter.Cancelled ? risk : d.orderDesc(reg("PlannedStart")) + QStringLiteral(", ") + risk;
    // finish comes last because it takes the complete statement; the SQL it returns and the list
    // it fills in values belong together and must be opened as a pair.
    return params.finish(
        sql + QStringLiteral(" ORDER BY ") + BuildOrderBy(sortText, ADIPlanGrid().sortColumns, defaultOrder, d), values);
}

// Reloads the grid and returns the row to make current. An id of 1 or more asks for that activity
// again; a lower one asks for the next activity due, or failing that the row FillGridRows gives.
int GetADIPlan(ui::GridModel& grid, const ADIFilter& filter, const QString& sortText, int reselectID)
{
    grid.removeAll();
    const int key = ADIPlanGrid().columnIndex(QStringLiteral("ADIID"));
    try {
        db::Connection& conn = gMainConnection();
        auto rs = std::make_unique<db::Recordset>();
        QVariantList params;
        const QString sql = ADIPlanQuery(filter, sortText, conn.dialect(), params);
        rs->open(conn, sql, params);
        const PlanFields fields(*rs);
        // Must run before the recordset is moved into FillGridRows, as rs is empty afterwards. The
        // row number found here is used as a grid row, so both must keep the same order.
        const int due = reselectID < 1 ? nextDueRow(*rs, fields.plannedStart) : -1;
        const int row = FillGridRows(grid, std::move(rs), gridCells(fields), key, reselectID < 1 ? 0 : reselectID);
        // due is -1 whenever a reselect was asked for, so the row of that activity is never
        // overridden.
        return row >= 0 && due >= 0 ? due : row;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("ZAV - Get ADI Plan"), e);
    }
    // Reached only after an error was shown: filling from an empty list replaces whatever the load
    // had begun, and its result is returned.
    return FillGridRows(grid, QStringList(), key, 0);
}

}  // namespace zav
