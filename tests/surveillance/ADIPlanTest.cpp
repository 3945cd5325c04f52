/*
 * Tests the surveillance plan from stored activities to grid rows. Activities go into
 * tblADI_Register, ResetADIFilter or openFilter() makes an ADIFilter, and GetADIPlan fills the
 * shared grid with the rows that pass, in the order of a sort text, and returns the row to select.
 * references() reads the grid back, so one list comparison checks filtering and order together.
 * The sort order is a global, which the fixture and the header click test put back to the default.
 * Tests without a database cover header clicks and column colours.
 */
#include "PlanFixture.h"

#include "core/ConfigStores.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"
#include "surveillance/ADIPlan.h"
#include "surveillance/FindingsGrid.h"

using namespace zav;
using namespace plantest;

namespace {


// The types have to be stored before an activity can be listed, because GetADIPlan leaves out an
// activity whose type has no row.
class ADIPlanTest : public PlanTest
{
protected:
    void seedPlan() override
    {
        addTypes();
        grid.setColumns(ADIPlanGrid().gridColumns());
        // A global outlives the test that set it, so an order left by one test would otherwise
        // reach the next.
        gADIPlanSortOrder = kDefaultSortOrder;
    }

    // The references of the grid's rows, in order.
    QStringList references() const
    {
        QStringList out;
        for (int row = 0; row < grid.count(); ++row)
            out << grid.cell(row, QStringLiteral("ADIReference"));
        return out;
    }

    // Every criterion off, every level.
    static ADIFilter openFilter()
    {
        ADIFilter f;
        ResetADIFilter(f);
        // The reset leaves the planned range on and the level text at 01234. Clearing the flags
        // lets activities of any date pass, but a type without a level is still shut out by the
        // level text.
        f.CriterionOn.fill(false);
        return f;
    }

    // GetADIPlan replaces the rows and does not add to them; a search without a match leaves the
    // count at 0. Tests can call it again without clearing the grid.
    ui::GridModel grid;
};

TEST_P(ADIPlanTest, ResetKeepsThePlannedRangeOnly)
{
    // The value comes first and the setting's name second. The location is saved by name, and the
    // reset turns Darwin into its id 3.
    SaveRegSetting(QStringLiteral("Darwin"), QStringLiteral("Location"));
    SaveRegSetting(QStringLiteral("J-200"), QStringLiteral("ProjectNo"));
    ADIFilter f;
    // Slot 15 lies past the named criteria: the loop below covers those and finds just the planned
    // one on. The reset must leave this slot as it was.
    f.CriterionOn[15] = true;
    f.Reference = QStringLiteral("old");
    ResetADIFilter(f);
    EXPECT_EQ(f.LocationID, 3);
    EXPECT_EQ(f.ProjectNo, QStringLiteral("J-200"));
    EXPECT_EQ(f.TypeID, -1);
    EXPECT_EQ(f.RiskLevels, QStringLiteral("01234"));
    EXPECT_TRUE(f.Reference.isEmpty());
    for (int i = 0; i < ADIFilter::kCriterionCount; ++i)
        EXPECT_EQ(f.CriterionOn[size_t(i)], i == ADIFilter::kPlanned) << i;
    EXPECT_TRUE(f.CriterionOn[15]);
    EXPECT_EQ(f.PlannedFrom.date(), zav::sys::today().addDays(-182));
    EXPECT_EQ(f.PlannedTo.date(), zav::sys::today().addDays(365));

    // Planned 181 days ago and 365 ahead pass; 182 days ago (earlier today
    // than now) and 366 ahead do not.
    const QDate today = zav::sys::today();
    addActivity({.id = 1, .reference = QStringLiteral("in-181"), .plannedStart = iso(today.addDays(-181))});
    addActivity({.id = 2, .reference = QStringLiteral("out-182"), .plannedStart = iso(today.addDays(-182))});
    // Cancelled activities are listed while the filter's own Cancelled flag is off. The filter
    // holds location 3, yet in-181 at another location passes too, because the location criterion
    // is off.
    addActivity({.id = 3, .reference = QStringLiteral("in+365"), .location = 3, .plannedStart = iso(today.addDays(365)), .cancelled = 1});
    addActivity({.id = 4, .reference = QStringLiteral("out+366"), .plannedStart = iso(today.addDays(366))});
    // The last argument is the id to select, and the result is its row. The latest start comes
    // first, so in+365 is row 0 and activity 1 is row 1.
    EXPECT_EQ(GetADIPlan(grid, f, kDefaultSortOrder, 1), 1);
    EXPECT_EQ(references(), (QStringList{QStringLiteral("in+365"), QStringLiteral("in-181")}));
}

// The bounds keep the clock's time of day, while a stored planned start counts as midnight. At
// 10:00 on 31 December 2026 the range begins on 2 July at 10:00, so 2 July is out and 3 July is
// in. At the far end 31 December 2027 is in, because its midnight comes before 10:00.
TEST_P(ADIPlanTest, ThePlannedWindowRunsFromTheClockOverTheYearsEnd)
{
    // From 182 days back to 365 ahead at the present time of day: a day on a
    // bound is in only when the clock stands at midnight.
    const struct
    {
        QDateTime now;
        // Both bounds are counted in days, not in calendar years: 365 days after 29 February 2028
        // is 28 February 2029.
        QDate from, to;
        QStringList starts;  // planned starts of four activities
        QStringList listed;  // those listed, latest first
    } cases[] = {
        {QDateTime(QDate(2026, 12, 31), QTime(10, 0)), QDate(2026, 7, 2), QDate(2027, 12, 31),
         {"2026-07-02", "2026-07-03", "2027-12-31", "2028-01-01"}, {"2027-12-31", "2026-07-03"}},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), QDate(2026, 7, 3), QDate(2028, 1, 1),
         {"2026-07-02", "2026-07-03", "2028-01-01", "2028-01-02"}, {"2028-01-01", "2026-07-03"}},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1)), QDate(2026, 7, 3), QDate(2028, 1, 1),
         {"2026-07-03", "2026-07-04", "2028-01-01", "2028-01-02"}, {"2028-01-01", "2026-07-04"}},
        {QDateTime(QDate(2028, 2, 29), QTime(12, 0)), QDate(2027, 8, 31), QDate(2029, 2, 28),
         {"2027-08-31", "2027-09-01", "2029-02-28", "2029-03-01"}, {"2029-02-28", "2027-09-01"}},
    };
    for (const auto& c : cases) {
        // The clock is fixed before ResetADIFilter runs, because the reset works out both bounds
        // from it.
        const sys::FixedClock clock(c.now);
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        ADIFilter f;
        ResetADIFilter(f);
        EXPECT_EQ(f.PlannedFrom, QDateTime(c.from, c.now.time()));
        EXPECT_EQ(f.PlannedTo, QDateTime(c.to, c.now.time()));
        // The ids start at 1 again in each case, so the rows of the case before must go first.
        conn().exec(QStringLiteral("DELETE FROM tblADI_Register"));
        int id = 0;
        for (const QString& start : c.starts) {
            ++id;
            addActivity({.id = id, .reference = start, .plannedStart = start});
        }
        GetADIPlan(grid, f, kDefaultSortOrder, 1);
        EXPECT_EQ(references(), c.listed);
    }
}

struct FilterCase
{
    const char* name;
    std::function<void(ADIFilter&)> set;
    QStringList expected;  // references, in the default order
};

// Runs one table of filters over the same four activities. Text criteria match a part of the value
// and ignore case: r- finds R-1 and R-2, and o'b finds O'Brien.
TEST_P(ADIPlanTest, EachCriterionNarrowsThePlan)
{
    addActivity({.id = 1, .reference = QStringLiteral("R-1"), .type = 1, .system = 2, .location = 2, .plannedStart = QStringLiteral("2026-01-05"), .plannedEnd = QStringLiteral("2026-01-06"), .actualStart = QStringLiteral("2026-01-05"), .company = QStringLiteral("Acme 50%")});
    addActivity({.id = 2, .reference = QStringLiteral("R-2"), .type = 2, .system = 3, .location = 0, .department = 0, .project = 7, .plannedStart = QStringLiteral("2026-02-05"), .plannedEnd = QStringLiteral("2026-02-06"), .lead = QStringLiteral("O'Brien")});
    addActivity({.id = 3, .reference = QStringLiteral("Q-3"), .type = 3, .system = 1, .location = -1, .project = 0, .plannedStart = QStringLiteral("2026-03-05"), .plannedEnd = QString(), .cancelled = 1});
    // Location 3 and department 5 keep Q-4 out of the location and department cases, and its
    // actual end keeps it off the overdue list.
    addActivity({.id = 4, .reference = QStringLiteral("Q-4"), .type = 1, .system = 1, .location = 3, .department = 5, .plannedStart = QStringLiteral("2026-04-05"), .plannedEnd = QStringLiteral("2026-04-06"), .actualStart = QStringLiteral("2026-04-05"), .actualEnd = QStringLiteral("2026-04-06")});
    using F = ADIFilter;
    // A value has no effect until its flag is set: the case with a reference typed but its flag
    // off lists all four.
    const auto on = [](F& f, F::Criterion c) { f.CriterionOn[size_t(c)] = true; };
    // The overdue list is ordered by level and not by date, so R-1 (Major) comes before R-2
    // (Minor) although R-2 is planned later. In the level case the blanks in the text do no harm,
    // and R-2 drops out because Minor is neither 3 nor 4.
    const FilterCase cases[] = {
        {"none", [](F&) {}, {"Q-4", "Q-3", "R-2", "R-1"}},
        {"reference", [&](F& f) { on(f, F::kReference); f.Reference = QStringLiteral("r-"); }, {"R-2", "R-1"}},
        {"reference off", [&](F& f) { f.Reference = QStringLiteral("r-"); }, {"Q-4", "Q-3", "R-2", "R-1"}},
        {"type", [&](F& f) { on(f, F::kType); f.TypeID = 1; }, {"Q-4", "R-1"}},
        {"type any", [&](F& f) { on(f, F::kType); f.TypeID = 0; }, {"Q-4", "Q-3", "R-2", "R-1"}},
        {"system", [&](F& f) { on(f, F::kSystem); f.SystemID = 3; }, {"R-2"}},
        {"company, wildcard literal", [&](F& f) { on(f, F::kCompany); f.ADICompany = QStringLiteral("50%"); }, {"R-1"}},
        {"lead with apostrophe", [&](F& f) { on(f, F::kLead); f.ADILead = QStringLiteral("o'b"); }, {"R-2"}},
        // Location 2 admits its own, none (0) and all locations (-1).
        {"location", [&](F& f) { on(f, F::kLocation); f.LocationID = 2; }, {"Q-3", "R-2", "R-1"}},
        {"department", [&](F& f) { on(f, F::kDepartment); f.DepartmentID = 4; }, {"Q-3", "R-2", "R-1"}},
        {"job number", [&](F& f) { on(f, F::kProjectNo); f.ProjectNo = QStringLiteral("j-2"); }, {"R-2"}},
        {"job name", [&](F& f) { on(f, F::kProjectName); f.ProjectName = QStringLiteral("bri"); }, {"Q-4", "R-1"}},
        {"client", [&](F& f) { on(f, F::kClient); f.ClientName = QStringLiteral("port"); }, {"R-2"}},
        {"planned range, bounds included",
         [&](F& f) {
             on(f, F::kPlanned);
             f.PlannedFrom = QDateTime(QDate(2026, 2, 5), QTime(0, 0));
             f.PlannedTo = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
         },
         {"Q-3", "R-2"}},
        {"actual range",
         [&](F& f) {
             // Activities that have not started have no actual start and drop out, here R-2 and
             // Q-3. Q-4 started on the upper bound itself and stays.
             on(f, F::kActual);
             f.ActualFrom = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
             f.ActualTo = QDateTime(QDate(2026, 4, 5), QTime(0, 0));
         },
         {"Q-4", "R-1"}},
        {"levels 3 and 4", [](F& f) { f.RiskLevels = QStringLiteral(" 3 4"); }, {"Q-4", "Q-3", "R-1"}},
        {"no level digit", [](F& f) { f.RiskLevels = QString(); }, {"Q-4", "Q-3", "R-2", "R-1"}},
        // Overdue: planned end before tomorrow, no actual end, by level.
        {"overdue", [](F& f) { f.Overdue = true; }, {"R-1", "R-2"}},
        {"cancelled", [](F& f) { f.Cancelled = true; }, {"Q-3"}},
    };
    for (const FilterCase& c : cases) {
        ADIFilter f = openFilter();
        c.set(f);
        GetADIPlan(grid, f, kDefaultSortOrder, 0);
        EXPECT_EQ(references(), c.expected) << c.name;
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Checks how stored values become cell texts: ids become names, flags True or False, and dates
// day/month/year. A missing project leaves its cells empty, while a missing type takes the
// activity off the list.
TEST_P(ADIPlanTest, RowsCarryTheGridsColumns)
{
    addActivity({.id = 1, .reference = QStringLiteral("R-1"), .type = 1, .system = 0, .location = 2, .plannedStart = QStringLiteral("2026-01-05"), .plannedEnd = QStringLiteral("2026-01-06"), .cancelled = 1, .discontinued = 0});
    // Without fRiskID the type has no level. Even 01234 counts as a choice of levels, so the first
    // fill lists one row.
    insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 8}, {"ADIType", "Levelless"}, {"FrequencyDays", 0}, {"Active", 1}});
    addActivity({.id = 2, .reference = QStringLiteral("R-2"), .type = 8, .project = 99, .plannedStart = QStringLiteral("2025-01-05")});
    // A type without a level passes only while no level is chosen.
    ADIFilter f = openFilter();
    GetADIPlan(grid, f, kDefaultSortOrder, 0);
    EXPECT_EQ(grid.count(), 1);
    f.RiskLevels.clear();
    GetADIPlan(grid, f, kDefaultSortOrder, 0);
    ASSERT_EQ(grid.count(), 2);
    const auto cell = [this](int row, const char* name) { return grid.cell(row, QLatin1String(name)); };
    EXPECT_EQ(cell(0, "ADIID"), QStringLiteral("1"));
    EXPECT_EQ(cell(0, "ADIType"), QStringLiteral("Fire Drill"));
    EXPECT_EQ(cell(0, "ZAVSystem"), QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(cell(0, "RiskLevel"), QStringLiteral("Major"));
    EXPECT_EQ(cell(0, "Location"), QStringLiteral("Perth"));
    EXPECT_EQ(cell(0, "Department"), QStringLiteral("Works"));
    EXPECT_EQ(cell(0, "JobNo"), QStringLiteral("J-100"));
    EXPECT_EQ(cell(0, "JobName"), QStringLiteral("Bridge"));
    EXPECT_EQ(cell(0, "ClientName"), QStringLiteral("City Council"));
    EXPECT_EQ(cell(0, "ADIProvider"), QStringLiteral("Internal"));
    EXPECT_EQ(cell(0, "PlannedStart"), QStringLiteral("05/01/2026"));
    EXPECT_EQ(cell(0, "PlannedEnd"), QStringLiteral("06/01/2026"));
    EXPECT_EQ(cell(0, "ActualStart"), QString());
    EXPECT_EQ(cell(0, "PlannedScope"), QStringLiteral("Site walk"));
    EXPECT_EQ(cell(0, "Cancelled"), QStringLiteral("True"));
    EXPECT_EQ(cell(0, "Discontinued"), QStringLiteral("False"));
    EXPECT_EQ(cell(0, "LocationID"), QStringLiteral("2"));
    // No level is stored for type 8, and the cell falls back to Minor. Project 99 has no row, so
    // the job number is empty but the activity stays.
    EXPECT_EQ(cell(1, "RiskLevel"), QStringLiteral("Minor"));
    EXPECT_EQ(cell(1, "JobNo"), QString());
    // An activity whose type row is gone is never listed.
    addActivity({.id = 3, .reference = QStringLiteral("R-3"), .type = 77});
    GetADIPlan(grid, f, kDefaultSortOrder, 0);
    EXPECT_EQ(grid.count(), 2);
}

TEST_P(ADIPlanTest, SelectsTheGivenRowOrTheNextDue)
{
    const QDate today = zav::sys::today();
    addActivity({.id = 1, .reference = QStringLiteral("today"), .plannedStart = iso(today)});
    addActivity({.id = 2, .reference = QStringLiteral("in 9 days"), .plannedStart = iso(today.addDays(9))});
    addActivity({.id = 3, .reference = QStringLiteral("in 3 days a"), .plannedStart = iso(today.addDays(3))});
    addActivity({.id = 4, .reference = QStringLiteral("in 3 days b"), .type = 2, .plannedStart = iso(today.addDays(3))});
    addActivity({.id = 5, .reference = QStringLiteral("2029"), .plannedStart = QStringLiteral("2029-02-01")});
    // The rows come out as 2029, in 9 days, in 3 days a, in 3 days b, today. Id 0 asks for the
    // next one due, which is row 2: today's own activity does not count, and of two equally near
    // ones the upper row is taken. Id 1 is found at row 4.
    const ADIFilter f = openFilter();
    // Default order: latest first, then the higher level (type 1, Major).
    EXPECT_EQ(GetADIPlan(grid, f, kDefaultSortOrder, 0), 2);
    EXPECT_EQ(grid.cell(2, QStringLiteral("ADIReference")), QStringLiteral("in 3 days a"));
    EXPECT_EQ(GetADIPlan(grid, f, kDefaultSortOrder, 1), 4);
    // An id the filter leaves out selects the first row.
    EXPECT_EQ(GetADIPlan(grid, f, kDefaultSortOrder, 99), 0);

    // Nothing due before 2029: the first row.
    conn().exec(QStringLiteral("DELETE FROM tblADI_Register WHERE ADIID IN (2, 3, 4)"));
    EXPECT_EQ(GetADIPlan(grid, f, kDefaultSortOrder, 0), 0);
    ADIFilter none = f;
    none.Reference = QStringLiteral("nothing");
    none.CriterionOn[ADIFilter::kReference] = true;
    // An empty list gives -1, because 0 would name a real row.
    EXPECT_EQ(GetADIPlan(grid, none, kDefaultSortOrder, 0), -1);
    EXPECT_EQ(grid.count(), 0);
}

// Locations and types are sorted by name and not by id: Darwin (3) comes before Perth (2), so
// Location puts B first. A sort text with an unknown column gives the same order as DEFAULT and
// the empty text.
TEST_P(ADIPlanTest, SortTextsOrderTheRows)
{
    addActivity({.id = 1, .reference = QStringLiteral("B"), .type = 2, .location = 3, .plannedStart = QStringLiteral("2026-01-05")});
    addActivity({.id = 2, .reference = QStringLiteral("C"), .type = 1, .location = 2, .plannedStart = QStringLiteral("2026-02-05")});
    addActivity({.id = 3, .reference = QStringLiteral("A"), .type = 1, .location = 2, .plannedStart = QStringLiteral("2026-03-05")});
    const ADIFilter f = openFilter();
    const struct
    {
        const char* sort;
        QStringList expected;
    } cases[] = {
        {"ADIReference", {"A", "B", "C"}},
        {"ADIReference DESC", {"C", "B", "A"}},
        {"ADIType, PlannedStart DESC", {"A", "C", "B"}},
        {"Location DESC, PlannedStart DESC", {"A", "C", "B"}},
        {"Location, PlannedStart DESC", {"B", "A", "C"}},
        {"fRiskID DESC, PlannedStart DESC", {"A", "C", "B"}},
        {"PlannedStart", {"B", "C", "A"}},
        {"DEFAULT", {"A", "C", "B"}},
        {"", {"A", "C", "B"}},
        {"NoSuchColumn; DROP TABLE tblADI_Register", {"A", "C", "B"}},
    };
    for (const auto& c : cases) {
        GetADIPlan(grid, f, QLatin1String(c.sort), 0);
        EXPECT_EQ(references(), c.expected) << c.sort;
    }
}

// Repeated clicks on column 12 give PlannedStart, PlannedStart DESC and PlannedStart again. The
// direction follows the first key even if another column is clicked: ADIType, PlannedStart DESC
// sorts the types upwards, so column 5 gives Location DESC. Columns such as 16 or 21, and -1, lead
// back to DEFAULT.
TEST(ADIPlanSortOrder, HeaderClicksToggle)
{
    const struct
    {
        const char* current;
        int column;
        const char* expected;
    } cases[] = {
        {"DEFAULT", 12, "PlannedStart"},
        {"PlannedStart", 12, "PlannedStart DESC"},
        {"PlannedStart DESC", 12, "PlannedStart"},
        {"ADIType, PlannedStart DESC", 5, "Location DESC, PlannedStart DESC"},
        {"DEFAULT", 1, "ADIReference"},
        {"DEFAULT", 4, "fRiskID, PlannedStart DESC"},
        {"DEFAULT", 20, "Discontinued, PlannedStart DESC"},
        {"DEFAULT", 17, "Cancelled, PlannedStart DESC"},
        {"ADIReference", 16, "DEFAULT"},
        {"ADIReference", 0, "DEFAULT"},
        {"ADIReference", 18, "DEFAULT"},
        {"ADIReference", 21, "DEFAULT"},
        {"ADIReference", -1, "DEFAULT"},
    };
    for (const auto& c : cases) {
        gADIPlanSortOrder = QLatin1String(c.current);
        EXPECT_EQ(GetADIPlanSortOrder(c.column), QLatin1String(c.expected)) << c.current << " " << c.column;
    }
    // No fixture restores the global after this test, so it does so itself.
    gADIPlanSortOrder = kDefaultSortOrder;
}

ZAV_INSTANTIATE_DB_TEST(ADIPlanTest);

}  // namespace

// The plan and findings grids shade their columns as designed; the risk and
// result style sets still paint over their own cells.
TEST(SurveillanceGridColoursTest, ColumnsCarryTheirDesignedBackColours)
{
    const struct
    {
        const zav::RegisterDescription* grid;
        const char* column;
        QColor colour;
    } cases[] = {
        {&zav::ADIPlanGrid(), "JobNo", QColor(255, 255, 128)},      {&zav::ADIPlanGrid(), "ClientName", QColor(255, 255, 128)},
        {&zav::ADIPlanGrid(), "PlannedEnd", QColor(128, 255, 255)}, {&zav::ADIPlanGrid(), "ActualStart", QColor(128, 255, 128)},
        {&zav::ADIPlanGrid(), "Cancelled", QColor(241, 214, 22)},   {&zav::ADIPlanGrid(), "ADIReference", QColor()},
        {&zav::FindingsGrid(), "ADIType", QColor(191, 191, 255)},   {&zav::FindingsGrid(), "ClauseNo", QColor(255, 255, 128)},
        {&zav::FindingsGrid(), "Resolved", QColor(128, 255, 255)},  {&zav::FindingsGrid(), "Result", QColor()},
    };
    for (const auto& c : cases) {
        const int index = c.grid->columnIndex(QLatin1String(c.column));
        ASSERT_GE(index, 0) << c.column;
        zav::ui::GridModel model;
        model.setColumns(c.grid->gridColumns());
        // One blank row gives cellBackColor a cell to ask about. Its texts are empty, so the
        // colour that comes back is the column's own.
        model.addItem(QString());
        EXPECT_EQ(model.cellBackColor(0, index), c.colour) << c.column;
    }
}
