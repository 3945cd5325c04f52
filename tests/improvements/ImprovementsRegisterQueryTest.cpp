// The improvement-request register as its grids load it: the filter's
// defaults and criteria, the row cells, the sorts and the reselected row.
#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/RegisterDescription.h"
#include "improvements/ImprovementsGrid.h"
#include "improvements/ImprovementsRegisterQuery.h"
#include "platform/db/Slots.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/ScriptedPrompt.h"
#include "core/schema/ZavSchema.h"
#include "support/DbFixture.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <functional>

using namespace zav;

namespace {

// The set-up puts one row per linked table in place (two for locations) under ids the tests quote
// later: location 2 Perth and 4 Darwin, department 4, project 6, scope 1, type 2, classification
// 3, audit activity 8, document 5. A test then adds requests that point at those ids, loads the
// grid and reads it back by column name. No status or system rows are inserted here, yet the tests
// count on statuses 1 to 5 and on system 2 being named Safety.
class ImprovementsRegisterQueryTest : public zavtest::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base set-up does not leave this function by itself, so
        // it is checked before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        zavtest::createAsFixture(ZavSchema(), conn());
        // The flag is 1 on PostgreSQL and 0 on another engine, whatever its name suggests.
        gIsSqlServer = engine() == db::Engine::PostgreSQL ? 1 : 0;
        // A global outlives a test, so each one starts with it off; the vault document test turns
        // it on around its own load.
        gUseNRVDocInfo = false;
        // The old default has to be taken before the next line replaces it. The locale is pinned
        // so that the machine's own cannot alter the texts compared, such as 01/02/2026 for the
        // first of February.
        previousLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The columns come before any load, since the tests fetch cells by column name.
        grid_.setColumns(ImprovementsGrid().gridColumns());
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 2}, {"Location", "Perth"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 4}, {"Location", "Darwin"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_OfficeDepartments"),
               {{"DepartmentID", 4}, {"DepartmentName", "Works"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_Jobs"), {{"ProjectID", 6},
                                               {"ProjectNumber", "J-100"},
                                               {"ProjectName", "Bridge"},
                                               {"ClientName", "City Council"},
                                               {"Active", 1}});
        insert(QStringLiteral("tblZAV_ImprovementsScope"), {{"ScopeID", 1}, {"ScopeName", "Internal"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 2}, {"SIRType", "NCR"}, {"Active", 1}});
        // Classification 3 belongs to type 2, so a request that carries both is consistent.
        insert(QStringLiteral("tblZAV_ImprovementsClassification"),
               {{"ClassificationID", 3}, {"ClassificationName", "Process"}, {"fSIRTypeID", 2}, {"Active", 1}});
        insert(QStringLiteral("tblADI_Register"), {{"ADIID", 8}, {"ADIReference", "AUD-008"}});
        insert(QStringLiteral("tblZAV_DocInfoRegister"),
               {{"CatalogueID", 5}, {"DocCode", "QP-05"}, {"DocTitle", "Guarding procedure"}});
    }

    // googletest calls this even when the set-up returned early. previousLocale_ then still holds
    // the default locale of the moment the fixture was built, so setting it back changes nothing.
    void TearDown() override
    {
        QLocale::setDefault(previousLocale_);
        DbTest::TearDown();
    }

    ui::ScriptedPrompt& prompt() { return *prompt_; }

    // A request: status 1 Raised ... 5 Closed; the other columns as given.
    void add(int id, const QString& reference, int status, QVariantMap more = {})
    {
        // These three replace whatever the map holds under the same names; the arguments win.
        more.insert(QStringLiteral("SIRID"), id);
        more.insert(QStringLiteral("SIRReference"), reference);
        more.insert(QStringLiteral("fSIRStatusID"), status);
        // The test is for the key, not for a value: a RiskLevel passed as null stays null, which
        // the default filter's test needs for its request without a level.
        if (!more.contains(QStringLiteral("RiskLevel")))
            more.insert(QStringLiteral("RiskLevel"), 1);
        // The day comes from the id and stays within 1 to 28: id 1 gives 2026-01-02, id 3 gives
        // 2026-01-04 and id 30 wraps round to 2026-01-03. Up to id 27 a higher id is therefore
        // raised later and comes first in the default order.
        if (!more.contains(QStringLiteral("DateRaised")))
            more.insert(QStringLiteral("DateRaised"), QStringLiteral("2026-01-%1").arg(id % 28 + 1, 2, 10, QLatin1Char('0')));
        insert(QStringLiteral("tblZAV_ImprovementsRegister"), more);
    }

    // Starts from a new filter each time, because ResetSIRFilter leaves the system and the
    // classification as it finds them.
    SIRFilter defaults()
    {
        SIRFilter f;
        ResetSIRFilter(f);
        return f;
    }

    // Returns the row to select after the load: the one holding the reselect id, 0 when that id is
    // not listed, and -1 when the register is empty or the load failed.
    int load(const SIRFilter& f, const QString& sort = kDefaultSortOrder, int reselect = 0, bool full = true)
    {
        return GetSIRRegister(grid_, f, sort, reselect, full);
    }

    // Takes the cells in grid order, so a comparison with a list checks the sort as well as the
    // rows found.
    QStringList column(const char* name) const
    {
        QStringList out;
        for (int r = 0; r < grid_.count(); ++r)
            out << grid_.cell(r, QLatin1String(name));
        return out;
    }

    ui::GridModel grid_;

private:
    // Holds the boxes put up during a test, so that a test can require that there were none or
    // read the title of the last.
    ui::ScopedScriptedPrompt prompt_;
    QLocale previousLocale_;
};

// Six requests, of which three pass. IR-002 is closed, IR-004 has no level and status 99 of IR-005
// matches no status row. IR-003 and IR-001 share 5 January, so the reference decides between them,
// and IR-006 of 2 January comes last.
TEST_P(ImprovementsRegisterQueryTest, TheDefaultFilterListsOpenRequestsWithALevelNewestFirst)
{
    EXPECT_EQ(load(defaults()), -1) << "an empty register";
    add(1, QStringLiteral("IR-001"), 1, {{"DateRaised", "2026-01-05"}});
    add(2, QStringLiteral("IR-002"), 5, {{"DateRaised", "2026-01-06"}});  // Closed
    add(3, QStringLiteral("IR-003"), 4, {{"DateRaised", "2026-01-05"}});
    add(4, QStringLiteral("IR-004"), 2, {{"DateRaised", "2026-01-07"}, {"RiskLevel", QVariant()}});
    add(5, QStringLiteral("IR-005"), 99, {{"DateRaised", "2026-01-08"}});  // no status row
    add(6, QStringLiteral("IR-006"), 3, {{"DateRaised", "2026-01-02"}, {"RiskLevel", 4}});

    EXPECT_EQ(load(defaults()), 0);
    EXPECT_EQ(column("SIRReference"), (QStringList{"IR-003", "IR-001", "IR-006"}))
        << "newest first, equal days by reference descending";
    // An empty sort text gives the same order as kDefaultSortOrder.
    EXPECT_EQ(load(defaults(), QString()), 0);
    EXPECT_EQ(column("SIRReference"), (QStringList{"IR-003", "IR-001", "IR-006"}));

    // The row of a listed id wherever it stands; the first for an id left out.
    EXPECT_EQ(load(defaults(), kDefaultSortOrder, 6), 2);
    // Request 2 exists but is closed, so the filter leaves it out and the first row is selected.
    EXPECT_EQ(load(defaults(), kDefaultSortOrder, 2), 0);

    // Empty digit sets: every status, every level.
    SIRFilter all = defaults();
    all.StatusSet.clear();
    // 9 is no level from 0 to 4, and a set without a usable digit acts as an empty one. Even
    // IR-004 with its null level is listed then, which makes five rows; a filter on levels 0 to 4
    // would give four.
    all.RiskLevelSet = QStringLiteral("9");
    load(all);
    EXPECT_EQ(grid_.count(), 5) << "only the request without a status row stays out";
    SIRFilter closed = defaults();
    // A digit stands one below its status id: 4 selects status 5, Closed, and the default 0123
    // covers statuses 1 to 4. The leading blank is ignored.
    closed.StatusSet = QStringLiteral(" 4");
    load(closed);
    EXPECT_EQ(column("SIRReference"), QStringList{"IR-002"});
    EXPECT_EQ(prompt().boxCount(), 0);
}

// Each criterion is tried alone against the same three requests, and the expected lists are in the
// default order, newest first: IR-002 of 12 March, IR-001 of 10 March, IR_003 of 4 January.
TEST_P(ImprovementsRegisterQueryTest, EachCriterionNarrowsTheRegister)
{
    // This request has a value for each criterion in the table below, so it is the one most cases
    // should find.
    add(1, QStringLiteral("IR-001"), 1,
        {{"fLocationID", 2}, {"fDepartmentID", 4}, {"fProjectID", 6}, {"IssuedTo", "Pat O'Brien"},
         {"IssuedCompany", "100% Steel"}, {"SIRInitiator", "Ann Lee"}, {"fScopeID", 1}, {"fSIRTypeID", 2},
         {"fClassificationID", 3}, {"fQADocID", 5}, {"fSystemID", 2}, {"fADIID", 8},
         {"DateRaised", "2026-03-10"}, {"IssuedDate", "2026-03-11"}, {"ResponseDue", "2026-03-20"}});
    // The near misses: location and department 0 count as none and pass those two criteria, 1005
    // Steel would match 100% if the percent sign were a wildcard, and -57 is a document kept in
    // the vault.
    add(2, QStringLiteral("IR-002"), 1,
        {{"fLocationID", 0}, {"fDepartmentID", 0}, {"IssuedTo", "Bob Ray"}, {"IssuedCompany", "1005 Steel"},
         {"fQADocID", -57}, {"DateRaised", "2026-03-12"}});
    // Another location and department, which must drop out when those criteria are on, and an
    // underscore in the reference.
    add(3, QStringLiteral("IR_003"), 1, {{"fLocationID", 4}, {"fDepartmentID", 7}});

    struct Case
    {
        const char* what;
        // Changes a filter fresh from the reset, so no case inherits a criterion from the one
        // before.
        std::function<void(SIRFilter&)> set;
        QStringList expected;
    };
    // The day IR-001 was issued, and one day after it was raised; the two range cases are built
    // from it.
    const QDate day(2026, 3, 11);
    // A value does nothing until its flag is on, as the switched-off location shows. Texts match
    // anywhere and in either case: o'brien finds Pat O'Brien. As a wildcard, the underscore of R_0
    // would also find the R-0 in IR-001. The raised range runs from 10 March to 10 March and still
    // finds the request of that day, so both ends belong to it; a request with no issue date stays
    // out of the issued range.
    const Case cases[] = {
        {"location, or none", [](SIRFilter& f) { f.LocationID = 2; f.Flags[SIRFilter::kLocation] = true; },
         {"IR-002", "IR-001"}},
        {"location switched off", [](SIRFilter& f) { f.LocationID = 2; }, {"IR-002", "IR-001", "IR_003"}},
        {"department, or none", [](SIRFilter& f) { f.DepartmentID = 4; f.Flags[SIRFilter::kDepartment] = true; },
         {"IR-002", "IR-001"}},
        {"an apostrophe", [](SIRFilter& f) { f.IssuedTo = QStringLiteral("o'brien"); f.Flags[SIRFilter::kIssuedTo] = true; },
         {"IR-001"}},
        {"a percent sign is itself",
         [](SIRFilter& f) { f.IssuedCompany = QStringLiteral("100%"); f.Flags[SIRFilter::kIssuedCompany] = true; },
         {"IR-001"}},
        {"an underscore is itself", [](SIRFilter& f) { f.Reference = QStringLiteral("R_0"); f.Flags[SIRFilter::kReference] = true; },
         {"IR_003"}},
        {"job number", [](SIRFilter& f) { f.ProjectNo = QStringLiteral("j-1"); f.Flags[SIRFilter::kProjectNo] = true; },
         {"IR-001"}},
        {"client", [](SIRFilter& f) { f.ClientName = QStringLiteral("council"); f.Flags[SIRFilter::kClient] = true; },
         {"IR-001"}},
        {"scope", [](SIRFilter& f) { f.ScopeName = QStringLiteral("Internal"); f.Flags[SIRFilter::kScope] = true; },
         {"IR-001"}},
        {"type", [](SIRFilter& f) { f.SIRTypeName = QStringLiteral("NCR"); f.Flags[SIRFilter::kType] = true; },
         {"IR-001"}},
        {"classification", [](SIRFilter& f) { f.ClassificationID = 3; f.Flags[SIRFilter::kClassification] = true; },
         {"IR-001"}},
        {"a vault document", [](SIRFilter& f) { f.QADocID = -57; f.Flags[SIRFilter::kDocument] = true; }, {"IR-002"}},
        {"document 0 is any", [](SIRFilter& f) { f.Flags[SIRFilter::kDocument] = true; }, {"IR-002", "IR-001", "IR_003"}},
        {"system", [](SIRFilter& f) { f.SystemID = 2; f.Flags[SIRFilter::kSystem] = true; }, {"IR-001"}},
        {"raised by", [](SIRFilter& f) { f.RaisedBy = QStringLiteral("ann"); f.Flags[SIRFilter::kRaisedBy] = true; },
         {"IR-001"}},
        {"audit reference", [](SIRFilter& f) { f.ADIReference = QStringLiteral("AUD"); f.Flags[SIRFilter::kADIReference] = true; },
         {"IR-001"}},
        {"raised range, both bounds kept",
         [day](SIRFilter& f) { f.RaisedFrom = day.addDays(-1); f.RaisedTo = day.addDays(-1); f.Flags[SIRFilter::kRaisedOn] = true; },
         {"IR-001"}},
        {"issued range", [day](SIRFilter& f) { f.IssuedOnFrom = day; f.IssuedOnTo = day; f.Flags[SIRFilter::kIssuedOn] = true; },
         {"IR-001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SIRFilter f = defaults();
        c.set(f);
        load(f);
        EXPECT_EQ(column("SIRReference"), c.expected);
    }
    EXPECT_EQ(prompt().boxCount(), 0);
}

// Four requests around today's date, where the first alone meets both halves of the rule: a due
// date of today already counts and tomorrow's does not.
TEST_P(ImprovementsRegisterQueryTest, OverdueMeansDueByTodayAndNotClosed)
{
    const QDate today = zav::sys::today();
    add(1, QStringLiteral("IR-001"), 2, {{"ResponseDue", today.toString(Qt::ISODate)}});
    add(2, QStringLiteral("IR-002"), 2, {{"ResponseDue", today.addDays(1).toString(Qt::ISODate)}});
    add(3, QStringLiteral("IR-003"), 5, {{"ResponseDue", today.addDays(-3).toString(Qt::ISODate)}});
    add(4, QStringLiteral("IR-004"), 2);  // no due date
    SIRFilter f = defaults();
    // With every status let in, it is the overdue rule itself that must keep out the closed
    // request, three days past its date.
    f.StatusSet.clear();
    f.ShowOverdue = true;
    load(f);
    EXPECT_EQ(column("SIRReference"), QStringList{"IR-001"});
}

// The due dates run from 30 December to 2 January, so a comparison by day and month, or within one
// year, would give wrong lists.
TEST_P(ImprovementsRegisterQueryTest, OverdueFollowsTheClockOverTheYearsEnd)
{
    add(1, QStringLiteral("IR-001"), 2, {{"ResponseDue", "2026-12-30"}});
    add(2, QStringLiteral("IR-002"), 2, {{"ResponseDue", "2026-12-31"}});
    add(3, QStringLiteral("IR-003"), 2, {{"ResponseDue", "2027-01-01"}});
    add(4, QStringLiteral("IR-004"), 2, {{"ResponseDue", "2027-01-02"}});
    // The time of day has no influence: midnight and 23:59:59 on 31 December give the same two
    // requests. One second later, on 1 January, IR-003 joins them.
    const struct
    {
        QDateTime now;
        QStringList expected;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 30), QTime(12, 0)), {"IR-001"}},
        {QDateTime(QDate(2026, 12, 31), QTime(0, 0)), {"IR-002", "IR-001"}},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), {"IR-002", "IR-001"}},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), {"IR-003", "IR-002", "IR-001"}},
        {QDateTime(QDate(2027, 1, 2), QTime(9, 0)), {"IR-004", "IR-003", "IR-002", "IR-001"}},
    };
    for (const auto& c : cases) {
        // Holds the time for this round; the next round makes its own clock after this one is
        // gone.
        const sys::FixedClock clock(c.now);
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        SIRFilter f = defaults();
        f.StatusSet.clear();
        f.ShowOverdue = true;
        // Sorted by reference, so the expected lists do not lean on the raised dates that add()
        // derives from the ids.
        load(f, QStringLiteral("SIRReference DESC"));
        EXPECT_EQ(column("SIRReference"), c.expected);
    }
}

// Two requests show the two sides of each cell: one with its links set and one that has few links
// and falls back on stored text or blanks.
TEST_P(ImprovementsRegisterQueryTest, TheCellsOfARow)
{
    // ADIReference holds an old text although activity 8 is linked as well; the linked AUD-008
    // must win. The tab in the details comes out as a blank.
    add(30, QStringLiteral("IR-000123"), 2,
        {{"DateRaised", "2026-02-01"}, {"fADIID", 8}, {"ADIReference", "OLD-1"}, {"SIRInitiator", "Ann Lee"},
         {"SIRDetails", "Guard\tmissing"}, {"SIRTracking", "01/02/2026 Raised"}, {"RiskLevel", 7},
         {"IssuedDate", "2026-02-03"}, {"IssuedTo", "Bob Stone"}, {"ResponseDue", "2026-03-05"},
         {"fScopeID", 1}, {"fSIRTypeID", 2}, {"fClassificationID", 3}, {"fProjectID", 6}, {"fLocationID", 2},
         {"fDepartmentID", 4}, {"fQADocID", 5}, {"fSystemID", 0}, {"fIssuedBy", 9}});
    add(31, QStringLiteral("000042"), 1, {{"ADIReference", "OLD-2"}, {"fSystemID", 2}, {"RiskLevel", 2}});
    // The year mark in the setting is not matched as text: the prefix cut from IR-000123 at the
    // end of this test is IR-, which leaves 123.
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET SIRReferencePrefix = 'IR-%YY%'"));
    SIRFilter f = defaults();
    f.RiskLevelSet.clear();  // level 7 is none of 0-4
    // The sort works on the stored texts, where IR-000123 stands above 000042 in descending order.
    // Rows 0 and 1 below rely on this.
    load(f, QStringLiteral("SIRReference DESC"));
    ASSERT_EQ(grid_.count(), 2);
    const auto cell = [this](int row, const char* name) { return grid_.cell(row, QLatin1String(name)); };
    EXPECT_EQ(cell(0, "SIRReference"), QStringLiteral("IR-000123"));
    EXPECT_EQ(cell(0, "DateRaised"), QStringLiteral("01/02/2026"));
    EXPECT_EQ(cell(0, "ADIReference"), QStringLiteral("AUD-008")) << "the linked activity's reference";
    EXPECT_EQ(cell(0, "ProjectNumber"), QStringLiteral("J-100"));
    EXPECT_EQ(cell(0, "ClientName"), QStringLiteral("City Council"));
    EXPECT_EQ(cell(0, "SIRDetails"), QStringLiteral("Guard missing"));
    EXPECT_EQ(cell(0, "SIRScope"), QStringLiteral("Internal"));
    EXPECT_EQ(cell(0, "SIRClassification"), QStringLiteral("Process"));
    EXPECT_EQ(cell(0, "QADocument"), QStringLiteral("QP-05 Guarding procedure"));
    // System 0 shows no id but does have a name, the one for all systems.
    EXPECT_EQ(cell(0, "SystemID"), QString());
    EXPECT_EQ(cell(0, "SystemName"), QStringLiteral("All ZAV Systems"));
    // A level outside 0 to 4 is shown as Minor rather than left blank.
    EXPECT_EQ(cell(0, "RiskLevel"), QStringLiteral("Minor")) << "level 7";
    EXPECT_EQ(cell(0, "EmailSent"), QStringLiteral("False"));
    EXPECT_EQ(cell(0, "IssuedBy"), QStringLiteral("9"));
    EXPECT_EQ(cell(0, "Department"), QStringLiteral("Works"));
    EXPECT_EQ(cell(0, "SIRID"), QStringLiteral("30"));
    EXPECT_EQ(cell(1, "SIRReference"), QStringLiteral("42")) << "a number shows as one";
    EXPECT_EQ(cell(1, "ADIReference"), QStringLiteral("OLD-2")) << "no linked activity: the old text";
    EXPECT_EQ(cell(1, "ProjectNumber"), QString());
    EXPECT_EQ(cell(1, "SystemName"), QStringLiteral("Safety"));
    EXPECT_EQ(cell(1, "RiskLevel"), QStringLiteral("Moderate"));
    // The same rows again with the full flag off, which cuts the prefix and then reads the rest as
    // a number.
    load(f, QStringLiteral("SIRReference DESC"), 0, false);
    EXPECT_EQ(cell(0, "SIRReference"), QStringLiteral("123")) << "without the prefix";
}

// Needs no database, so it is a plain TEST. The flag asks for the full text, but a reference of
// digits alone is shown as a number either way: 000123 becomes 123. With the flag off the prefix
// is cut in either case of letters. IR-21-0005 does not begin with IR--, so it stays whole, 0
// becomes an empty text, and NCR-7 has no prefix to lose and is no number.
TEST(SIRReferenceDisplayTest, PrefixAndNumbers)
{
    struct Case
    {
        const char* reference;
        const char* prefix;
        bool full;
        const char* shown;
    } cases[] = {
        {"IR-000123", "IR-", false, "123"}, {"IR-000123", "IR-", true, "IR-000123"},
        {"ir-000123", "IR-", false, "123"}, {"000123", "IR-", true, "123"},
        {"IR-21-0005", "IR--", false, "IR-21-0005"}, {"0", "", false, ""},
        {"NCR-7", "", false, "NCR-7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SIRReferenceDisplay(QLatin1String(c.reference), QLatin1String(c.prefix), c.full),
                  QLatin1String(c.shown))
            << c.reference << " / " << c.prefix << " / " << c.full;
}

// Runs through the grid's own description, so a column added there is covered without a change
// here.
TEST_P(ImprovementsRegisterQueryTest, EverySortOfTheGridLoads)
{
    add(1, QStringLiteral("IR-001"), 1, {{"fLocationID", 2}, {"IssuedTo", "B"}});
    add(2, QStringLiteral("IR-002"), 1, {{"fLocationID", 4}, {"IssuedTo", "A"}});
    const RegisterDescription& d = ImprovementsGrid();
    for (int c = 0; c < d.columns.size(); ++c) {
        // A column without a sort text cannot be sorted by, so there is nothing to load.
        if (d.columns[c].sortAscending.isEmpty())
            continue;
        for (bool descending : {false, true}) {
            const QString sort = d.sortText({c, descending});
            SCOPED_TRACE(sort.toStdString());
            // Request 2 moves with the sort, so the returned row is compared with the row where
            // its id is found in the grid, not with a fixed number.
            const int row = load(defaults(), sort, 2);
            EXPECT_EQ(row, grid_.findRow(d.columnIndex(QStringLiteral("SIRID")), QStringLiteral("2")));
            // A sort must neither lose nor double a request.
            EXPECT_EQ(grid_.count(), 2);
        }
    }
    load(defaults(), QStringLiteral("IssuedTo, tblZAV_ImprovementsRegister.DateRaised DESC"));
    EXPECT_EQ(column("IssuedTo"), (QStringList{"A", "B"}));
    // Request 2 in Darwin was raised a day later than request 1 and would lead in the default
    // order; Perth first shows that the given sort is used.
    load(defaults(), QStringLiteral("Location DESC, tblZAV_ImprovementsRegister.DateRaised DESC"));
    EXPECT_EQ(column("Location"), (QStringList{"Perth", "Darwin"}));
    EXPECT_EQ(prompt().boxCount(), 0);
}

// The failed load returns -1 just as an empty register does, so the box is what tells the two
// apart.
TEST_P(ImprovementsRegisterQueryTest, AFailureIsShownAndTheGridStaysEmpty)
{
    add(1, QStringLiteral("IR-001"), 1);
    // The register's query needs the status table, so without it the load fails although a request
    // is there.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ImprovementsStatus"));
    EXPECT_EQ(load(defaults()), -1);
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Get SIR Register"));
}

// The filter is filled with values first, so that what the reset replaces can be told from what it
// leaves alone.
TEST_P(ImprovementsRegisterQueryTest, TheResetTakesThePreferencesAndKeepsSystemAndClassification)
{
    // The value comes first and the setting's name second. The blanks round Darwin are ignored
    // when the name is looked up, giving location 4, while the project number is taken over with
    // its blanks.
    SaveRegSetting(QStringLiteral("  Darwin "), QStringLiteral("Location"));
    SaveRegSetting(QStringLiteral(" J-9 "), QStringLiteral("ProjectNo"));
    SIRFilter f;
    f.SystemID = 3;
    f.SystemName = QStringLiteral("Environment");
    f.ClassificationID = 3;
    // All flags start on, so the ones found off afterwards were cleared by the reset.
    f.Flags.fill(true);
    f.Reference = QStringLiteral("x");
    ResetSIRFilter(f);
    EXPECT_EQ(f.LocationID, 4);
    EXPECT_EQ(f.ProjectNo, QStringLiteral(" J-9 "));
    EXPECT_EQ(f.SystemID, 3);
    EXPECT_EQ(f.SystemName, QStringLiteral("Environment"));
    EXPECT_EQ(f.ClassificationID, 3);
    EXPECT_TRUE(f.Reference.isEmpty());
    EXPECT_EQ(f.StatusSet, QStringLiteral("0123"));
    EXPECT_EQ(f.RiskLevelSet, QStringLiteral("01234"));
    EXPECT_EQ(f.RaisedFrom, QDate(1930, 1, 1));
    EXPECT_EQ(f.RespondByTo, QDate(2029, 1, 1));
    EXPECT_EQ(f.IssuedOnTo, zav::sys::today());
    // Flags 0 to 17 are off after a reset, and 18, 19 and 20 are on.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(f.Flags[size_t(i)], i >= 18) << i;
    // A name that is no location gives 0 and does not leave the 4 of the reset before.
    SaveRegSetting(QStringLiteral("Nowhere"), QStringLiteral("Location"));
    ResetSIRFilter(f);
    EXPECT_EQ(f.LocationID, 0);
}

// A negative document id points into the vault: -7 means CatalogueID 7 there.
TEST_P(ImprovementsRegisterQueryTest, VaultDocumentsShowTheirTextsFromTheVault)
{
    // The few vault tables a document's text needs, on the vault slot.
    for (const char* ddl : {"CREATE TABLE UtblDVX_Documents (CatalogueID INTEGER, fCategoryID INTEGER,"
                            " DocCode VARCHAR(50), DocTitle VARCHAR(255))",
                            "CREATE TABLE tblDVX_CategoriesList (CategoryID INTEGER, CategoryName VARCHAR(50))",
                            "CREATE TABLE UtblDVX_Variants (fCatalogueID INTEGER, VariantLevel INTEGER)"})
        conn().exec(QString::fromLatin1(ddl));
    insert(QStringLiteral("tblDVX_CategoriesList"), {{"CategoryID", 3}, {"CategoryName", QStringLiteral("Forms")}});
    insert(QStringLiteral("UtblDVX_Documents"), {{"CatalogueID", 7}, {"fCategoryID", 3},
                                                 {"DocCode", QStringLiteral("F-7")}, {"DocTitle", QStringLiteral("Bob's form")}});
    insert(QStringLiteral("UtblDVX_Documents"), {{"CatalogueID", 8}, {"fCategoryID", 3}, {"DocCode", QVariant()},
                                                 {"DocTitle", QStringLiteral("Untitled code")}});
    insert(QStringLiteral("UtblDVX_Variants"), {{"fCatalogueID", 7}, {"VariantLevel", 1}});
    insert(QStringLiteral("UtblDVX_Variants"), {{"fCatalogueID", 8}, {"VariantLevel", 1}});
    // Opened with the fixture's own parameters, so the slot sees the tables made above; they have
    // to exist before the load asks for them.
    ASSERT_TRUE(db::slot(db::kVaultSlot).open(params()));
    // The four cases: a code with a title that has an apostrophe, a null code where the title
    // stands alone without a leading blank, an id the vault does not have, and no document at all.
    // The last two give an empty cell and no box.
    add(1, QStringLiteral("SIR-1"), 1, {{"fQADocID", -7}});
    add(2, QStringLiteral("SIR-2"), 1, {{"fQADocID", -8}});
    add(3, QStringLiteral("SIR-3"), 1, {{"fQADocID", -99}});
    add(4, QStringLiteral("SIR-4"), 1, {{"fQADocID", 0}});
    // On for the load alone, so that the document texts come from the vault.
    gUseNRVDocInfo = true;
    load(defaults());
    gUseNRVDocInfo = false;
    db::slot(db::kVaultSlot).close();
    // Keyed by request id, so the order of the rows plays no part in the comparison.
    QMap<QString, QString> shown;
    for (int r = 0; r < grid_.count(); ++r)
        shown.insert(grid_.cell(r, QStringLiteral("SIRID")), grid_.cell(r, QStringLiteral("QADocument")));
    EXPECT_EQ(shown, (QMap<QString, QString>{{"1", "F-7 Bob's form"}, {"2", "Untitled code"}, {"3", ""}, {"4", ""}}));
    EXPECT_EQ(prompt().boxCount(), 0);
}

// The TEST_P cases above run through this line, once for each engine it supplies.
ZAV_INSTANTIATE_DB_TEST(ImprovementsRegisterQueryTest);

}  // namespace
