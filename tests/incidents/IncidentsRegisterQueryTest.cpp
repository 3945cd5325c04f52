// The incident grid's load on both engines: every criterion of the filter
// record, the sorts of the header clicks, the cells and the row chosen again.
#include "IncidentsFixture.h"

#include "core/ConfigStores.h"
#include "incidents/HSEFilter.h"
#include "incidents/IncidentsGrid.h"
#include "incidents/IncidentsRegisterQuery.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"

using namespace zav;
using namespace incidentstest;

namespace {

// Calls GetAIHRegister straight, with a grid model and a filter record of its own in place of the
// panel's. A test adds rows, changes filter and calls load(), which returns the IHIDs in grid
// order and leaves the row to make current in chosen.
class IncidentsRegisterQueryTest : public IncidentsTest
{
protected:
    void SetUp() override
    {
        IncidentsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The columns come first: cells are asked for by column name, in load() as well.
        model.setColumns(IncidentsGrid().gridColumns());
        // Emptied before the reset below, which reads both settings into the filter.
        SaveRegSetting(QString(), QStringLiteral("Location"));
        SaveRegSetting(QString(), QStringLiteral("ProjectNo"));
        ResetHSEFilter(filter);
    }

    // The IHIDs the grid shows, in its order.
    QList<int> load(const QString& sort = QStringLiteral("DEFAULT"), int reselect = 0)
    {
        chosen = GetAIHRegister(model, filter, sort, reselect);
        QList<int> ids;
        for (int r = 0; r < model.count(); ++r)
            ids << model.cell(r, QStringLiteral("IHID")).toInt();
        return ids;
    }

    // Seven incidents that differ in each criterion.
    void addSeven()
    {
        // The expected lists of several tests rest on these rows, so a change to one moves many.
        // Incident 1 has a target long past and all three classification levels.
        addIncident({.id = 1, .reference = QStringLiteral("AIH-26-0001"), .occurred = QStringLiteral("2026-01-05"),
                     .reportedBy = QStringLiteral("Ann O'Hara"), .target = QStringLiteral("2020-01-01"), .location = 2,
                     .class1 = 1, .class2 = 5, .class3 = 7});
        // The only one in system 3 and the only one with an audit, a document and a notification;
        // it has no department and no job.
        addIncident({.id = 2, .reference = QStringLiteral("AIH-26-0002"), .occurred = QStringLiteral("2026-02-05"),
                     .system = 3, .type = 2, .severity = 1, .risk = 4, .notified = QStringLiteral("2026-02-06"),
                     .notifiable = 1, .location = 3, .department = 0, .project = 0, .adi = 9, .document = 11,
                     .class1 = 1});
        // Closed, so the reset filter leaves it out. The % and _ in its reference test that
        // wildcards are taken as text.
        addIncident({.id = 3, .reference = QStringLiteral("100%_done"), .status = 7, .occurred = QStringLiteral("2025-12-31"),
                     .closed = QStringLiteral("2026-01-15"), .location = 0, .department = 4, .class1 = 2});
        // Occurs on the same day as incident 2. Risk level 0 is a real level and must not be taken
        // for none.
        addIncident({.id = 4, .reference = QStringLiteral("000123"), .status = 6, .occurred = QStringLiteral("2026-02-05"),
                     .reported = QStringLiteral("2026-03-01"), .severity = 5, .risk = 0,
                     .target = QStringLiteral("2099-01-01"), .location = 3});
        // A Null risk level is in no list of levels, so this one shows only when no level is
        // chosen.
        addIncident({.id = 5, .reference = QStringLiteral("NULLRISK"), .risk = QVariant()});
        // Hidden by the inner joins: a severity of another system.
        addIncident({.id = 6, .reference = QStringLiteral("OTHER"), .system = 2, .severity = 9});
        addIncident({.id = 7, .reference = QStringLiteral("AIH-26-0007"), .status = 2, .occurred = QStringLiteral("2026-01-20"),
                     .reportedBy = QStringLiteral("ann o'hara"), .target = QStringLiteral(""), .location = 0,
                     .department = 0});
    }

    HSEFilter filter;
    ui::GridModel model;
    // Starts at -2, which the tests expect of no load: they look for -1 on an empty grid and for 0
    // or more when a row is chosen.
    int chosen = -2;
};

TEST_P(IncidentsRegisterQueryTest, TheResetFilterShowsEveryOpenIncidentWithALevelNewestFirst)
{
    addSeven();
    // By date of occurrence: 5 February for 2 and 4, then 20 January and 5 January. Incident 3 is
    // closed, 5 has no level and 6 falls out of the joins.
    EXPECT_EQ(load(), (QList<int>{2, 4, 7, 1}));
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(filter.Statuses, QStringLiteral("123456"));
    EXPECT_EQ(filter.RiskLevels, QStringLiteral("01234"));
    EXPECT_EQ(filter.Severities, QStringLiteral(";"));
    EXPECT_EQ(filter.TargetTo.date(), QDate(2029, 1, 1));
    EXPECT_EQ(filter.OccurredTo.date(), zav::sys::today());
    // No status and no level chosen: every one the joins find.
    filter.Statuses.clear();
    // No digit in the text means no level chosen, just as an empty text does. Incident 5 of 10
    // January then falls between 7 and 1, and 3 of 31 December comes last; 6 stays out.
    filter.RiskLevels = QStringLiteral("x");
    EXPECT_EQ(load(), (QList<int>{2, 4, 7, 5, 1, 3}));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(IncidentsRegisterQueryTest, EachCriterionAppliesOnlyWithItsSwitch)
{
    addSeven();
    // Each case starts from the reset filter, which alone gives 2, 4, 7, 1. Some cases expect just
    // that list because the setting must change nothing: a text without its switch, system 0, or a
    // second classification without the first.
    struct Case
    {
        const char* what;
        std::function<void(HSEFilter&)> set;
        QList<int> expected;
    };
    // Midnight at the start of the day. The upper bound of the occurred case is 09:00 instead, and
    // 5 February is still included.
    const auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    // Location and department also let through incidents that have none: location 3 finds 2 and 4,
    // which are there, and 7 with 0, but not 1 at location 2. Department 9, which no incident has,
    // still finds 2 and 7. The cases that look for the closed incident 3 clear the statuses first,
    // as the reset would hide it. Taken as wildcards, %_ would match every reference here; as text
    // it finds only 100%_done.
    const QList<Case> cases = {
        {"reference, wildcards are text", [](HSEFilter& f) { f.Reference = QStringLiteral("%_"); f.Statuses.clear(); f.CriterionOn[0] = true; }, {3}},
        {"reference without its switch", [](HSEFilter& f) { f.Reference = QStringLiteral("zzz"); }, {2, 4, 7, 1}},
        {"system", [](HSEFilter& f) { f.SystemID = 3; f.CriterionOn[1] = true; }, {2}},
        {"system 0 is any", [](HSEFilter& f) { f.SystemID = 0; f.CriterionOn[1] = true; }, {2, 4, 7, 1}},
        {"type", [](HSEFilter& f) { f.TypeID = 2; f.CriterionOn[2] = true; }, {2}},
        {"classification 1", [](HSEFilter& f) { f.Classification1ID = 1; f.CriterionOn[3] = true; }, {2, 1}},
        {"classification 1 and 2", [](HSEFilter& f) { f.Classification1ID = 1; f.Classification2ID = 5; f.CriterionOn[3] = true; }, {1}},
        {"classification 3 without 2",
         [](HSEFilter& f) { f.Classification1ID = 1; f.Classification3ID = 8; f.CriterionOn[3] = true; }, {2, 1}},
        {"classification 2 without 1", [](HSEFilter& f) { f.Classification2ID = 5; f.CriterionOn[3] = true; }, {2, 4, 7, 1}},
        {"audit reference", [](HSEFilter& f) { f.ADIReference = QStringLiteral("adi-0"); f.CriterionOn[4] = true; }, {2}},
        {"reporter, any case, apostrophe", [](HSEFilter& f) { f.ReportedBy = QStringLiteral("O'HARA"); f.CriterionOn[5] = true; }, {7, 1}},
        {"document", [](HSEFilter& f) { f.QADocID = 11; f.CriterionOn[6] = true; }, {2}},
        {"location or none", [](HSEFilter& f) { f.LocationID = 3; f.CriterionOn[7] = true; }, {2, 4, 7}},
        {"job number", [](HSEFilter& f) { f.ProjectNo = QStringLiteral("j-1"); f.CriterionOn[8] = true; }, {4, 7, 1}},
        {"job name", [](HSEFilter& f) { f.ProjectName = QStringLiteral("ridg"); f.CriterionOn[9] = true; }, {4, 7, 1}},
        {"client", [](HSEFilter& f) { f.ClientName = QStringLiteral("council"); f.CriterionOn[10] = true; }, {4, 7, 1}},
        {"occurred, bounds included",
         [day](HSEFilter& f) { f.OccurredFrom = day(2026, 1, 20); f.OccurredTo = QDateTime(QDate(2026, 2, 5), QTime(9, 0)); f.CriterionOn[11] = true; },
         {2, 4, 7}},
        {"reported", [day](HSEFilter& f) { f.ReportedFrom = day(2026, 2, 1); f.ReportedTo = day(2026, 3, 1); f.CriterionOn[12] = true; }, {4}},
        {"target", [day](HSEFilter& f) { f.TargetFrom = day(2019, 1, 1); f.TargetTo = day(2029, 1, 1); f.CriterionOn[13] = true; }, {1}},
        {"closed",
         [day](HSEFilter& f) { f.Statuses.clear(); f.ClosedFrom = day(2026, 1, 15); f.ClosedTo = day(2026, 1, 15); f.CriterionOn[14] = true; },
         {3}},
        {"notified", [day](HSEFilter& f) { f.NotifiedFrom = day(2026, 2, 6); f.NotifiedTo = day(2026, 2, 6); f.CriterionOn[15] = true; }, {2}},
        {"severities, blanks trimmed", [](HSEFilter& f) { f.Severities = QStringLiteral(" ;1;5; "); f.CriterionOn[16] = true; }, {2, 4}},
        {"severities none", [](HSEFilter& f) { f.Severities = QStringLiteral(";"); f.CriterionOn[16] = true; }, {2, 4, 7, 1}},
        {"department or none", [](HSEFilter& f) { f.DepartmentID = 4; f.CriterionOn[17] = true; }, {2, 4, 7, 1}},
        {"department 9 or none", [](HSEFilter& f) { f.DepartmentID = 9; f.CriterionOn[17] = true; }, {2, 7}},
        {"overdue: a target today or before, not closed",
         [](HSEFilter& f) { f.Statuses.clear(); f.OverdueOnly = true; }, {1}},
        {"notifiable", [](HSEFilter& f) { f.NotifiableOnly = true; }, {2}},
        {"statuses", [](HSEFilter& f) { f.Statuses = QStringLiteral(" 2 6"); }, {4, 7}},
        {"risk levels", [](HSEFilter& f) { f.RiskLevels = QStringLiteral("04"); }, {2, 4}},
        {"switches 18-20 are not read", [](HSEFilter& f) { f.CriterionOn[18] = f.CriterionOn[19] = f.CriterionOn[20] = true; },
         {2, 4, 7, 1}},
    };
    for (const Case& c : cases) {
        // Needed in each round: the cases share one filter, and a switch left on would narrow the
        // next.
        ResetHSEFilter(filter);
        c.set(filter);
        EXPECT_EQ(load(), c.expected) << c.what;
    }
    ResetHSEFilter(filter);
    // The load writes the trimmed list back into the caller's filter, but only while switch 16 is
    // on.
    filter.Severities = QStringLiteral(" ;1; ");
    load();
    EXPECT_EQ(filter.Severities, QStringLiteral(" ;1; ")) << "trimmed only when the criterion applies";
    filter.CriterionOn[16] = true;
    load();
    EXPECT_EQ(filter.Severities, QStringLiteral(";1;"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(IncidentsRegisterQueryTest, OverdueFollowsTheClockOverTheYearsEnd)
{
    // The occurrence dates only fix the order, with the latest incident first. The targets are the
    // last day of one year and the first two of the next.
    addIncident({.id = 1, .reference = QStringLiteral("A"), .occurred = QStringLiteral("2026-01-01"),
                 .target = QStringLiteral("2026-12-31")});
    addIncident({.id = 2, .reference = QStringLiteral("B"), .occurred = QStringLiteral("2026-01-02"),
                 .target = QStringLiteral("2027-01-01")});
    addIncident({.id = 3, .reference = QStringLiteral("C"), .occurred = QStringLiteral("2026-01-03"),
                 .target = QStringLiteral("2027-01-02")});
    // A target counts as overdue from the first second of its own day: at 23:59:59 on 30 December
    // nothing is, at 00:00 on the 31st incident 1 is. At the new year 2027-01-01 must come after
    // 2026-12-31, which fails if only month and day are compared.
    const struct
    {
        QDateTime now;
        QList<int> expected;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 30), QTime(23, 59, 59)), {}},
        {QDateTime(QDate(2026, 12, 31), QTime(0, 0)), {1}},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), {1}},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), {2, 1}},
        {QDateTime(QDate(2027, 1, 2), QTime(12, 0)), {3, 2, 1}},
    };
    filter.Statuses.clear();
    filter.OverdueOnly = true;
    for (const auto& c : cases) {
        const zav::sys::FixedClock clock(c.now);
        EXPECT_EQ(load(), c.expected) << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST_P(IncidentsRegisterQueryTest, CellsShowTheRowAsThePanelReadsIt)
{
    addSeven();
    // With both lists empty the closed incident 3 and incident 5 without a level are loaded too.
    filter.Statuses.clear();
    filter.RiskLevels.clear();
    load();
    // Finds the row by id, so the checks do not depend on the order. A missing row gives a text of
    // its own, which cannot pass for an empty cell.
    const auto cell = [this](int id, const char* column) {
        const int row = model.findRow(model.columnIndex(QStringLiteral("IHID")), QString::number(id));
        return row < 0 ? QStringLiteral("<none>") : model.cell(row, QLatin1String(column));
    };
    // A reference of digits only loses its leading zeros in the grid, while one with other
    // characters stays as stored.
    EXPECT_EQ(cell(4, "IHReference"), QStringLiteral("123"));
    EXPECT_EQ(cell(3, "IHReference"), QStringLiteral("100%_done"));
    EXPECT_EQ(cell(1, "DateOccurred"), QStringLiteral("05/01/2026"));
    // Read through the audit's id: the incident's own ADIReference column is empty in these rows.
    EXPECT_EQ(cell(2, "ADIReference"), QStringLiteral("ADI-009"));
    EXPECT_EQ(cell(2, "SystemName"), QStringLiteral("Environment"));
    EXPECT_EQ(cell(2, "IHType"), QStringLiteral("Incident"));
    EXPECT_EQ(cell(2, "Severity"), QStringLiteral("Catastrophic"));
    EXPECT_EQ(cell(1, "Classification1"), QStringLiteral("Slips"));
    EXPECT_EQ(cell(1, "Classification2"), QStringLiteral("Wet floor"));
    EXPECT_EQ(cell(1, "Classification3"), QStringLiteral("Kitchen"));
    EXPECT_EQ(cell(2, "RiskLevel"), QStringLiteral("Catastrophic"));
    EXPECT_EQ(cell(4, "RiskLevel"), QStringLiteral("Insignificant"));
    EXPECT_EQ(cell(5, "RiskLevel"), QString());
    EXPECT_EQ(cell(3, "Status"), QStringLiteral("Closed"));
    EXPECT_EQ(cell(3, "DateClosed"), QStringLiteral("15/01/2026"));
    EXPECT_EQ(cell(2, "QADocument"), QStringLiteral("QP-11 Site Rules"));
    EXPECT_EQ(cell(2, "ProjectNumber"), QString()) << "no job";
    EXPECT_EQ(cell(1, "ProjectNumber"), QStringLiteral("J-100"));
    EXPECT_EQ(cell(1, "ClientName"), QStringLiteral("City Council"));
    EXPECT_EQ(cell(1, "Location"), QStringLiteral("Perth"));
    EXPECT_EQ(cell(1, "Department"), QStringLiteral("Works"));
    EXPECT_EQ(cell(2, "IsNotifiable"), QStringLiteral("1"));
    EXPECT_EQ(cell(1, "IsNotifiable"), QStringLiteral("0"));
    EXPECT_EQ(cell(2, "DateNotified"), QStringLiteral("06/02/2026"));
    EXPECT_EQ(cell(1, "IHDetails"), QStringLiteral("Slip on wet floor"));
    EXPECT_EQ(cell(2, "LocationID"), QStringLiteral("3"));
    EXPECT_EQ(cell(2, "SeverityID"), QStringLiteral("1"));
}

TEST_P(IncidentsRegisterQueryTest, AnIncidentOfNoKnownSystemShowsAllSystems)
{
    // The seeded types and severities belong to systems 2 and 3. An incident of system 0 needs
    // rows of its own, or the inner joins would drop it.
    insert(QStringLiteral("tblHSE_IHType"), {{"IHTypeID", 1}, {"IHType", "Other"}, {"fSystemID", 0}, {"Active", 1}});
    insert(QStringLiteral("tblHSE_IHSeverity"),
           {{"IHSeverityID", 1}, {"Severity", "Low"}, {"SeverityRanking", 1}, {"fSystemID", 0}, {"Active", 1}});
    addIncident({.id = 1, .reference = QStringLiteral("X"), .system = 0, .severity = 1});
    load();
    ASSERT_EQ(model.count(), 1);
    EXPECT_EQ(model.cell(0, QStringLiteral("SystemName")), QStringLiteral("All ZAV Systems"));
}

TEST_P(IncidentsRegisterQueryTest, TheRowAskedForIsChosenAgainElseTheFirst)
{
    addSeven();
    load(QStringLiteral("DEFAULT"), 7);
    EXPECT_EQ(chosen, 2);
    load(QStringLiteral("DEFAULT"), 3);  // filtered out
    EXPECT_EQ(chosen, 0);
    // With no rows at all even the first cannot be chosen, and the result is -1.
    filter.Reference = QStringLiteral("nothing like it");
    filter.CriterionOn[HSEFilter::kReference] = true;
    EXPECT_TRUE(load(QStringLiteral("DEFAULT"), 1).isEmpty());
    EXPECT_EQ(chosen, -1);
}

TEST_P(IncidentsRegisterQueryTest, EverySortableHeaderLoadsBothWays)
{
    addSeven();
    const RegisterDescription& grid = IncidentsGrid();
    int sortable = 0;
    for (int c = 0; c < grid.columns.size(); ++c) {
        // A column without an ascending text is not sortable and is passed over; the count after
        // the loop pins how many are left, so one that loses its sort is noticed.
        if (grid.columns[c].sortAscending.isEmpty())
            continue;
        ++sortable;
        for (const QString& text : {grid.columns[c].sortAscending, grid.columns[c].sortDescending})
            EXPECT_EQ(load(text).size(), 4) << text.toStdString();
    }
    EXPECT_EQ(sortable, 25);
    EXPECT_EQ(load(QStringLiteral("IHReference")), (QList<int>{4, 1, 2, 7}));
    EXPECT_EQ(load(QStringLiteral("IHReference DESC")), (QList<int>{7, 2, 1, 4}));
    EXPECT_EQ(load(QStringLiteral("RiskLevel DESC, DateOccurred DESC")), (QList<int>{2, 7, 1, 4}));
    EXPECT_EQ(load(QStringLiteral("IHStatus, DateOccurred DESC")).first(), 7) << "Initial Response first";
    // A sort text that names no known column falls back to the default order without a box.
    EXPECT_EQ(load(QStringLiteral("not a column DESC")), (QList<int>{2, 4, 7, 1}));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    // Documents from the vault: the document sorts name no column and load
    // in the default order.
    gUseNRVDocInfo = true;
    EXPECT_EQ(load(QStringLiteral("DocCode DESC, DocTitle DESC, DateOccurred DESC")), (QList<int>{2, 4, 7, 1}));
    // Incident 2 refers to document 11 of the own register, which is not shown while documents
    // come from the vault.
    EXPECT_EQ(model.cell(0, QStringLiteral("QADocument")), QString());
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(IncidentsRegisterQueryTest, HeaderClicksToggleAsThePartSays)
{
    struct Case
    {
        const char* current;
        int column;
        const char* expected;
    };
    // A click on the column already sorted upwards turns it downwards, and the next turns it back.
    // Coming from another order a column starts ascending, except 16, Severity, which starts with
    // DESC. The default lists the newest first, yet a click on column 2 from there gives
    // DateOccurred ascending. The last four columns have no sort and lead to the default.
    const QList<Case> cases = {
        {"DEFAULT", 2, "DateOccurred"},
        {"DateOccurred", 2, "DateOccurred DESC"},
        {"DateOccurred DESC", 2, "DateOccurred"},
        {"IHReference", 16, "Severity DESC, DateOccurred DESC"},
        {"ReportedBy DESC, DateOccurred DESC", 4, "ReportedBy"},
        {"DEFAULT", 10, "IHType"},
        {"IHType", 10, "IHType DESC, DateOccurred DESC"},
        {"DEFAULT", 6, "tblADI_Register.ADIReference, DateOccurred DESC"},
        {"DEFAULT", 23, "IHStatus, DateOccurred DESC"},
        {"DEFAULT", 24, "DocCode, DocTitle, DateOccurred DESC"},
        {"DEFAULT", 35, "DateNotified, IsNotifiable DESC, DateOccurred DESC"},
        {"DEFAULT", 38, "DepartmentName, DateOccurred DESC"},
        {"IHReference", 0, "DEFAULT"},
        {"IHReference", 11, "DEFAULT"},
        {"IHReference", 30, "DEFAULT"},
        {"IHReference", 39, "DEFAULT"},
    };
    for (const Case& c : cases) {
        gHSESortOrder = QLatin1String(c.current);
        EXPECT_EQ(GetAIHSortOrder(c.column), QLatin1String(c.expected)) << c.current << " " << c.column;
        // GetAIHSortOrder reads the global but leaves it alone; storing the new order is up to the
        // caller.
        EXPECT_EQ(gHSESortOrder, QLatin1String(c.current));
    }
    // The global outlives the test, so the last case's order must not stay in it.
    gHSESortOrder = kDefaultSortOrder;
}

// The filter's texts are bound: a NUL or a text beyond the bound is refused
// in plain words instead of the engine's error; quotes are text.
TEST_P(IncidentsRegisterQueryTest, TypedTextsAreBoundAndBounded)
{
    addSeven();
    // box is the text the message must contain; an empty one means that no box may come up.
    struct Case
    {
        const char* what;
        QString text;
        QList<int> expected;
        const char* box;
    };
    // The first case fills the grid with two rows, so the empty lists of the refused texts also
    // show that the old rows are gone.
    const Case cases[] = {
        {"an apostrophe", QStringLiteral("o'h"), {7, 1}, ""},
        {"a NUL", QStringLiteral("Ann") + QChar::Null, {}, "A text to look for cannot hold a NUL character."},
        {"too long", QString(100000, QLatin1Char('%')), {},
         "A text to look for may have at most 255 characters; the one given has 100000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt().clear();
        ResetHSEFilter(filter);
        filter.Statuses.clear();
        filter.ReportedBy = c.text;
        filter.CriterionOn[HSEFilter::kReportedBy] = true;
        EXPECT_EQ(load(), c.expected);
        if (*c.box) {
            ASSERT_EQ(boxes().size(), 1);
            EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Get AIH Register|")));
            EXPECT_TRUE(boxes().first().contains(QLatin1String(c.box))) << boxes().first().toStdString();
        } else {
            EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_P(IncidentsRegisterQueryTest, AFailedLoadIsReportedAndLeavesTheGridEmpty)
{
    addSeven();
    // Fills the grid first, so that the empty list after the failure means it was cleared.
    load();
    // The load joins the status table for its names, so dropping it makes the query fail on either
    // engine.
    conn().exec(QStringLiteral("DROP TABLE tblHSE_IHStatus"));
    EXPECT_TRUE(load(QStringLiteral("DEFAULT"), 1).isEmpty());
    EXPECT_EQ(chosen, -1);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Get AIH Register|Error (")));
}

TEST_P(IncidentsRegisterQueryTest, TheResetTakesTheLastLocationAndJob)
{
    // The blanks are trimmed to find Darwin, location 3, while the job number goes into the filter
    // just as stored, blanks included.
    SaveRegSetting(QStringLiteral("  Darwin "), QStringLiteral("Location"));
    SaveRegSetting(QStringLiteral(" J-1 "), QStringLiteral("ProjectNo"));
    filter.CriterionOn.fill(true);
    filter.OverdueOnly = true;
    ResetHSEFilter(filter);
    EXPECT_EQ(filter.LocationID, 3);
    EXPECT_EQ(filter.ProjectNo, QStringLiteral(" J-1 "));
    EXPECT_FALSE(filter.OverdueOnly);
    for (bool on : filter.CriterionOn)
        EXPECT_FALSE(on);
    // A name that no location has gives 0 and does not leave the 3 of the reset before.
    SaveRegSetting(QStringLiteral("Nowhere"), QStringLiteral("Location"));
    ResetHSEFilter(filter);
    EXPECT_EQ(filter.LocationID, 0);
}

}  // namespace

ZAV_INSTANTIATE_DB_TEST(IncidentsRegisterQueryTest);
