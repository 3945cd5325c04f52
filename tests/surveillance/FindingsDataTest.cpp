/*
 * Tests the data functions behind the findings register without its dialogs: reading and saving a
 * finding, listing activities to pick from, querying findings into a grid, building sort texts and
 * resetting the filter. SetUp stores three activities that differ in type, location, department
 * and age, and the tests add findings to them. load() runs the query and returns the ids in row
 * order, leaving the selected row in selected_. The sort order and the document source are
 * globals, so a test that changes them puts them back itself.
 */
#include "SurveillanceFixture.h"

#include "core/ConfigStores.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/GridModel.h"
#include "surveillance/ADIPickList.h"
#include "surveillance/FindingRecord.h"
#include "surveillance/FindingsGrid.h"
#include "surveillance/FindingsQuery.h"

#include <gtest/gtest.h>

namespace surveillancetest {

using namespace zav;

namespace {

// The model's column of every row.
QStringList columnOf(const ui::GridModel& grid, const char* column)
{
    QStringList out;
    for (int r = 0; r < grid.count(); ++r)
        out << grid.cell(r, QLatin1String(column));
    return out;
}

}  // namespace

class FindingsDataTest : public SurveillanceTest
{
protected:
    void SetUp() override
    {
        SurveillanceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Fields not named here keep the defaults of the fixture's record.
        // PickListPreselectsTheIdOrTheFirstRow relies on them when it expects location 2 and
        // project 6 for this activity.
        addActivity({.id = 1, .reference = QStringLiteral("ADI-0001"), .type = 1,
                     .actualStart = daysFromToday(-10)});
        addActivity({.id = 2, .reference = QStringLiteral("ADI-0002"), .type = 2,
                     .actualStart = daysFromToday(-400), .location = 0, .department = 5});
        // An empty actualStart means the activity never started, so criteria and lists that need a
        // start date leave it out.
        addActivity({.id = 12, .reference = QStringLiteral("ADI-00012"), .type = 3, .actualStart = {},
                     .location = 3, .department = 0, .project = 0, .company = QStringLiteral("Beta Co")});
        // The columns are those of the real findings grid. They have to be set before the first
        // load, because cells are read back by column name.
        grid_.setColumns(FindingsGrid().gridColumns());
    }

    // Loads the findings with the filter and returns their ids.
    QStringList load(const ADIFindingsFilter& filter, const QString& sort = kDefaultSortOrder, int select = 0)
    {
        // The index of the row holding the id in select is kept in selected_. It is 0 when no id
        // is asked for and -1 when there are no rows.
        selected_ = GetADIFindings(grid_, filter, sort, select);
        return columnOf(grid_, "FindingID");
    }

    // A filter that lets every finding with an existing activity through, so a test sets only the
    // field it is about.
    static ADIFindingsFilter resetFilter()
    {
        ADIFindingsFilter f;
        ResetADIFindingsFilter(f);
        return f;
    }

    ui::GridModel grid_;
    int selected_ = -1;
};

// The finding writer as the dialog calls it, with the row read just before.
bool saveFinding(ADIFindingRecord& r)
{
    // The row is read under the id the record has before the save. SaveADIFinding fills in the id
    // of a new finding, so a second call with the same record reads the stored row and updates it.
    RowAsRead read = ReadRowAsRead(QStringLiteral("tblADI_Findings"), QStringLiteral("FindingID"), r.FindingID);
    return SaveADIFinding(r, read);
}

TEST_P(FindingsDataTest, DetailsOfAnUnknownFindingOrOneWithoutItsActivityAreEmpty)
{
    // Finding 5 exists but its activity 99 does not, and 77 does not exist at all. Both must give
    // the same empty record.
    addFinding({.id = 5, .adi = 99});
    for (int id : {5, 77}) {
        ADIFindingRecord r;
        // Text from an earlier use of the record must not survive a read that finds nothing.
        r.ClauseNo = QStringLiteral("left over");
        GetADIFindingDetails(id, r);
        // The requested id is set even though nothing was found, so the id alone does not show
        // that a finding exists.
        EXPECT_EQ(r.FindingID, id);
        EXPECT_EQ(r.ADIID, 0);
        EXPECT_TRUE(r.ClauseNo.isEmpty());
        EXPECT_TRUE(r.FindingDetails.isEmpty());
    }
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(FindingsDataTest, DetailsReadFlagsAsNotZeroAndKeepTheDocumentSign)
{
    // Type 0 has no row in the type table. The finding must still be read, with an empty type
    // name.
    addFinding({.id = 3, .adi = 1, .details = QStringLiteral("Exit blocked"), .failed = 1, .resolved = 0,
                .sirType = 0, .document = -42, .clause = QStringLiteral("8.2")});
    // A flag of -1 counts as set, just like 1.
    addFinding({.id = 4, .adi = 2, .failed = 0, .resolved = -1, .sirType = 2});
    ADIFindingRecord r;
    GetADIFindingDetails(3, r);
    EXPECT_EQ(r.ADIID, 1);
    EXPECT_EQ(r.ADIReference, QStringLiteral("ADI-0001"));
    EXPECT_TRUE(r.SIRType.isEmpty());
    EXPECT_EQ(r.QADocID, -42);
    EXPECT_EQ(r.ClauseNo, QStringLiteral("8.2"));
    EXPECT_EQ(r.FindingDetails, QStringLiteral("Exit blocked"));
    EXPECT_TRUE(r.Failed);
    EXPECT_FALSE(r.Resolved);
    // The same record is reused on purpose: Failed is still true from finding 3 and has to be
    // overwritten.
    GetADIFindingDetails(4, r);
    EXPECT_EQ(r.SIRType, QStringLiteral("NCR"));
    EXPECT_FALSE(r.Failed);
    EXPECT_TRUE(r.Resolved);
}

TEST_P(FindingsDataTest, SaveAddsUnderTheNextIdAndUpdatesInPlace)
{
    logInAs(kLevelOfficer);
    ADIFindingRecord r;
    r.ADIID = 1;
    r.SIRTypeID = 2;
    // The outer blanks are trimmed and a TAB is removed without putting a blank in its place, so
    // the words run together as "Noguard". The clause becomes "4.1" in the same way.
    r.FindingDetails = QStringLiteral("  No\tguard  ");
    r.ClauseNo = QStringLiteral(" 4.\t1 ");
    r.Failed = true;
    ASSERT_TRUE(saveFinding(r));
    EXPECT_EQ(r.FindingID, 1);  // the first of an empty table
    EXPECT_EQ(findingField(1, QStringLiteral("FindingDetails")).toString(), QStringLiteral("Noguard"));
    EXPECT_EQ(findingField(1, QStringLiteral("ClauseNo")).toString(), QStringLiteral("4.1"));
    EXPECT_EQ(findingField(1, QStringLiteral("Failed")).toInt(), 1);
    EXPECT_EQ(findingField(1, QStringLiteral("Resolved")).toInt(), 0);

    // The record now carries id 1, which makes the next save an update of that row instead of a
    // second finding.
    r.FindingDetails = QStringLiteral("Second text");
    r.Resolved = true;
    ASSERT_TRUE(saveFinding(r));
    EXPECT_EQ(r.FindingID, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Findings")), 1);
    EXPECT_EQ(findingField(1, QStringLiteral("FindingDetails")).toString(), QStringLiteral("Second text"));
    EXPECT_EQ(findingField(1, QStringLiteral("Resolved")).toInt(), 1);

    // A record without an id is added again, under the highest id plus one.
    ADIFindingRecord other;
    other.ADIID = 2;
    other.FindingDetails = QStringLiteral("Other");
    ASSERT_TRUE(saveFinding(other));
    EXPECT_EQ(other.FindingID, 2);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(FindingsDataTest, ChangingAStoredFindingTakesItsLevel)
{
    addFinding({.id = 7, .adi = 1, .details = QStringLiteral("Stored")});
    // One attempt to change finding 7: the user's level, the activity to put it on, and whether
    // the save goes through.
    struct Case
    {
        int level;
        int moveTo;
        bool stored;
    };
    // Level 0 may not change a stored finding. Level 1 may change its text but not move it from
    // activity 1 to 2. Level 2 may move it.
    const Case cases[] = {{0, 1, false}, {1, 1, true}, {1, 2, false}, {2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess"));
        logInAs(c.level);
        ADIFindingRecord r;
        // Read again for each case, since an accepted save has changed the row.
        GetADIFindingDetails(7, r);
        r.ADIID = c.moveTo;
        r.FindingDetails = QStringLiteral("Changed by %1 to %2").arg(c.level).arg(c.moveTo);
        // Boxes from earlier cases are dropped, so the count below belongs to this save alone.
        prompt().clear();
        EXPECT_EQ(saveFinding(r), c.stored);
        EXPECT_EQ(findingField(7, QStringLiteral("FindingDetails")).toString() == r.FindingDetails, c.stored);
        EXPECT_EQ(boxes().size(), c.stored ? 0 : 1);
    }
    // A new finding is anyone's to record.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess"));
    logInAs(0);
    ADIFindingRecord fresh;
    fresh.ADIID = 1;
    fresh.FindingDetails = QStringLiteral("By a user");
    EXPECT_TRUE(saveFinding(fresh));
    // The highest stored id is 7, so the new one is 8; the unused ids below it are not filled.
    EXPECT_EQ(fresh.FindingID, 8);
}

TEST_P(FindingsDataTest, PickListModes)
{
    // The edge of the recent list: a start 364 days ago is still in, one 365 days ago is out.
    addActivity({.id = 20, .reference = QStringLiteral("ADI-0020"), .actualStart = daysFromToday(-364)});
    addActivity({.id = 21, .reference = QStringLiteral("ADI-0021"), .actualStart = daysFromToday(-365)});
    // Cancelled activities are missing from the recent list but still appear among the overdue and
    // in the unrestricted list.
    addActivity({.id = 22, .reference = QStringLiteral("ADI-0022"), .actualStart = daysFromToday(-1), .cancelled = 1});
    // The one activity with an actual end, so the completed list holds just this one.
    addActivity({.id = 23, .reference = QStringLiteral("ADI-0023"), .actualStart = daysFromToday(0),
                 .plannedEnd = daysFromToday(0), .actualEnd = daysFromToday(0)});
    // Starts tomorrow, so it is neither recent nor overdue nor completed and appears only when no
    // mode is set.
    addActivity({.id = 24, .reference = QStringLiteral("ADI-0024"), .actualStart = daysFromToday(1),
                 .plannedEnd = daysFromToday(1), .actualEnd = {}});
    // An activity whose type has no row is missing from every list below, even the unrestricted
    // one.
    addActivity({.id = 25, .reference = QStringLiteral("ADI-0025"), .type = 9});  // no type row
    // The three modes do not combine. Recent wins over the other two, and overdue wins over
    // completed, so {true, true, true} gives the recent list and {false, true, true} the overdue
    // one.
    struct Case
    {
        bool recent, completed, overdue;
        QStringList ids;
    };
    // Highest reference first, as text: "ADI-00012" sorts before "ADI-0002".
    const Case cases[] = {
        {true, false, false, {"23", "20", "1"}},
        {true, true, true, {"23", "20", "1"}},
        {false, true, false, {"23"}},
        {false, false, true, {"22", "21", "20", "2", "12", "1"}},
        {false, true, true, {"22", "21", "20", "2", "12", "1"}},
        {false, false, false, {"24", "23", "22", "21", "20", "2", "12", "1"}},
    };
    for (const Case& c : cases) {
        ui::GridModel list;
        QList<ui::GridColumn> columns;
        for (const char* name : {"ADIID", "ADIReference", "ADIType", "ZAVSystemID", "LocationID", "DepartmentID",
                                 "ProjectID"}) {
            ui::GridColumn c;
            c.name = QLatin1String(name);
            columns << c;
        }
        list.setColumns(columns);
        // The last two arguments ask for a blank first row and name the id to select. This test
        // uses neither.
        GetADIsList(list, c.recent, c.completed, c.overdue, false, 0);
        SCOPED_TRACE(QStringLiteral("%1%2%3").arg(c.recent).arg(c.completed).arg(c.overdue).toStdString());
        EXPECT_EQ(columnOf(list, "ADIID"), c.ids);
    }
}

TEST_P(FindingsDataTest, PickListPreselectsTheIdOrTheFirstRow)
{
    ui::DataCombo combo;
    combo.setColumns({QStringLiteral("ADIID"), QStringLiteral("ADIReference"), QStringLiteral("ADIType"),
                      QStringLiteral("ZAVSystemID"), QStringLiteral("LocationID"), QStringLiteral("DepartmentID"),
                      QStringLiteral("ProjectID")},
                     QStringLiteral("ADIReference"));
    // Id 99 is not in the list, so the first row is selected. With the blank row that is the
    // blank; without it, as in the next call, it is the highest reference.
    GetADIsList(combo, false, false, false, true, 99);
    EXPECT_EQ(combo.currentRow(), 0);
    EXPECT_TRUE(combo.text().isEmpty());  // the blank row
    // Three activities and the blank row.
    EXPECT_EQ(combo.rowCount(), 4);
    GetADIsList(combo, false, false, false, false, 99);
    EXPECT_EQ(combo.text(), QStringLiteral("ADI-0002"));  // the highest reference
    GetADIsList(combo, false, false, false, true, 1);
    EXPECT_EQ(combo.text(), QStringLiteral("ADI-0001"));
    EXPECT_EQ(combo.cellText(combo.currentRow(), QStringLiteral("ADIType")), QStringLiteral("Internal Audit"));
    EXPECT_EQ(combo.cellText(combo.currentRow(), QStringLiteral("LocationID")), QStringLiteral("2"));
    EXPECT_EQ(combo.cellText(combo.currentRow(), QStringLiteral("ProjectID")), QStringLiteral("6"));
}

TEST_P(FindingsDataTest, FindingsCriteria)
{
    // 1 on activity 1 (level 2, Perth, Works, J-100), passed, open, NCR, doc 42
    // 2 on activity 1, failed, resolved, Opportunity
    // 3 on activity 2 (level 4, all locations, Office), passed, resolved, vault doc -7
    // 4 on activity 12 (level 1, Darwin, any department, no job, never started), failed, open
    addFinding({.id = 1, .adi = 1, .failed = 0, .resolved = 0, .sirType = 2, .document = 42});
    addFinding({.id = 2, .adi = 1, .failed = 1, .resolved = 1, .sirType = 1});
    addFinding({.id = 3, .adi = 2, .failed = 0, .resolved = 1, .sirType = 1, .document = -7});
    addFinding({.id = 4, .adi = 12, .failed = 1, .resolved = 0, .sirType = 1});
    addFinding({.id = 5, .adi = 99});  // its activity is gone
    using F = ADIFindingsFilter;
    // One filter setting with the ids it should find. The function changes a freshly reset filter,
    // so cases do not affect each other.
    struct Case
    {
        const char* name;
        std::function<void(F&)> set;
        QStringList ids;
    };
    // A criterion restricts only while its CriterionOn flag is set, as "reference off" shows. A
    // show pair with both flags off, or a risk text without a usable digit, restricts nothing.
    // Risk "24" finds 1 and 2 through activity 1 at level 2, and 3 through activity 2 at level 4.
    // Location 3 finds 4, and also 3, whose activity has location 0 and so counts for all
    // locations; departments work alike. The "%" typed as lead is matched as a plain character and
    // finds nothing.
    const Case cases[] = {
        {"reset", [](F&) {}, {"1", "2", "3", "4"}},
        {"risk 24", [](F& f) { f.RiskLevels = QStringLiteral("24"); }, {"1", "2", "3"}},
        {"risk none", [](F& f) { f.RiskLevels = QString(); }, {"1", "2", "3", "4"}},
        {"risk no digit", [](F& f) { f.RiskLevels = QStringLiteral("x9"); }, {"1", "2", "3", "4"}},
        {"passed only", [](F& f) { f.ShowFailed = false; }, {"1", "3"}},
        {"failed only", [](F& f) { f.ShowPassed = false; }, {"2", "4"}},
        {"both off", [](F& f) { f.ShowPassed = f.ShowFailed = false; }, {"1", "2", "3", "4"}},
        {"unresolved", [](F& f) { f.ShowResolved = false; }, {"1", "4"}},
        {"resolved", [](F& f) { f.ShowUnresolved = false; }, {"2", "3"}},
        {"reference contains",
         [](F& f) { f.Reference = QStringLiteral("0001"); f.CriterionOn[F::kReference] = true; },
         {"1", "2", "4"}},
        {"reference off", [](F& f) { f.Reference = QStringLiteral("0001"); }, {"1", "2", "3", "4"}},
        {"type", [](F& f) { f.TypeID = 2; f.CriterionOn[F::kType] = true; }, {"3"}},
        {"type any", [](F& f) { f.TypeID = 0; f.CriterionOn[F::kType] = true; }, {"1", "2", "3", "4"}},
        {"sir type", [](F& f) { f.SIRType = QStringLiteral("ncr"); f.CriterionOn[F::kSIRType] = true; }, {"1"}},
        {"own document", [](F& f) { f.QADocID = 42; f.CriterionOn[F::kDocument] = true; }, {"1"}},
        {"vault document", [](F& f) { f.QADocID = -7; f.CriterionOn[F::kDocument] = true; }, {"3"}},
        {"company", [](F& f) { f.ADICompany = QStringLiteral("beta"); f.CriterionOn[F::kCompany] = true; }, {"4"}},
        {"lead with wildcard",
         [](F& f) { f.ADILead = QStringLiteral("%"); f.CriterionOn[F::kLead] = true; },
         {}},
        {"location", [](F& f) { f.LocationID = 3; f.CriterionOn[F::kLocation] = true; }, {"3", "4"}},
        {"department", [](F& f) { f.DepartmentID = 5; f.CriterionOn[F::kDepartment] = true; }, {"3", "4"}},
        {"project no", [](F& f) { f.ProjectNo = QStringLiteral("j-1"); f.CriterionOn[F::kProjectNo] = true; },
         {"1", "2", "3"}},
        {"client", [](F& f) { f.ClientName = QStringLiteral("council"); f.CriterionOn[F::kClientName] = true; },
         {"1", "2", "3"}},
        {"actual start on", [](F& f) { f.CriterionOn[F::kActualStart] = true; }, {"1", "2", "3"}},
        {"actual start recent",
         [](F& f) {
             // Thirty days back keeps activity 1, started 10 days ago, and drops activity 2 at 400
             // days. Activity 12 has no start and is already out once the criterion is on.
             f.ActualFrom = QDateTime(zav::sys::today().addDays(-30), QTime(0, 0));
             f.CriterionOn[F::kActualStart] = true;
         },
         {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F filter = resetFilter();
        c.set(filter);
        QStringList ids = load(filter);
        // Sorted because only the set of ids matters here; the order of rows has its own test.
        ids.sort();
        EXPECT_EQ(ids, c.ids);
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(FindingsDataTest, TheFollowedActivityIsMatchedByIdATypedReferenceAsContained)
{
    addFinding({.id = 1, .adi = 1});
    addFinding({.id = 2, .adi = 12});  // ADI-00012 contains "ADI-0001"
    ADIFindingsFilter f = resetFilter();
    // While the reference is still that of the followed activity, the id decides and just finding
    // 1 comes back. A contained match on the same text would bring in finding 2 as well.
    f.ADIID = 1;
    f.Reference = QStringLiteral("ADI-0001");
    f.CriterionOn[ADIFindingsFilter::kReference] = true;
    EXPECT_EQ(load(f), QStringList{QStringLiteral("1")});
    // The id is still 1, but the text is no longer that activity's reference, so the id is ignored
    // and the text is matched as contained.
    f.Reference = QStringLiteral("ADI-000");  // typed in the filter dialog
    EXPECT_EQ(load(f), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_P(FindingsDataTest, RowsCellsSortsAndSelection)
{
    insert(QStringLiteral("tblZAV_DocInfoRegister"),
           {{"CatalogueID", 42}, {"DocCode", "QP-01"}, {"DocTitle", "Quality Plan"}});
    addFinding({.id = 1, .adi = 2, .details = QStringLiteral("Alarm"), .failed = 1, .resolved = 1,
                .document = 42, .clause = QStringLiteral("9")});
    addFinding({.id = 2, .adi = 1, .details = QStringLiteral("Sign"), .clause = QStringLiteral("1")});
    addFinding({.id = 3, .adi = 1, .details = QStringLiteral("Rail"), .sirType = 2, .clause = QStringLiteral("5")});
    const ADIFindingsFilter f = resetFilter();
    // The default order puts the two findings of ADI-0001 before the one of ADI-0002.
    EXPECT_EQ(load(f), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(selected_, 0);
    ASSERT_EQ(grid_.count(), 3);
    // Fixes the order and content of all grid columns at once; adding or moving a column changes
    // this text.
    EXPECT_EQ(grid_.rowText(2), QStringLiteral("1\t2\tADI-0002\tFire/Evac Drill\tAlarm\tQP-01 Quality Plan\t9\tOpportunity\tFailed\t1"));
    EXPECT_EQ(grid_.cell(0, QStringLiteral("Result")), QStringLiteral("Passed"));
    EXPECT_TRUE(grid_.cell(0, QStringLiteral("ZAVDocument")).isEmpty());

    // Finding 3 is asked for by id. Its row depends on the sort, so it is looked up through the
    // returned ids below.
    const QStringList descending = load(f, QStringLiteral("ADIReference DESC"), 3);
    EXPECT_EQ(descending.first(), QStringLiteral("1"));
    ASSERT_GE(selected_, 0);
    EXPECT_EQ(descending.at(selected_), QStringLiteral("3"));
    // The two findings without a document come first, clause 5 before clause 1 because of the
    // DESC, and then the one with QP-01.
    EXPECT_EQ(load(f, QStringLiteral("DocCode, DocTitle, ClauseNo DESC")), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(load(f, QStringLiteral("Failed DESC")).first(), QStringLiteral("1"));
    // NCR sorts before Opportunity, and finding 3 is the only NCR.
    EXPECT_EQ(load(f, QStringLiteral("SIRType")).first(), QStringLiteral("3"));
    EXPECT_EQ(load(f, QString()), (QStringList{"2", "3", "1"}));
    // While documents come from the vault the own register's columns do
    // not sort: the default order.
    gUseNRVDocInfo = true;
    EXPECT_EQ(load(f, QStringLiteral("DocCode DESC, DocTitle DESC, ClauseNo")), (QStringList{"2", "3", "1"}));
    EXPECT_TRUE(grid_.cell(2, QStringLiteral("ZAVDocument")).isEmpty());
    gUseNRVDocInfo = false;

    // Finding 1 is resolved but failed, and 2 and 3 passed but are unresolved. Passed and resolved
    // together therefore match none, because the two pairs are combined with AND.
    ADIFindingsFilter none = f;
    none.ShowPassed = true;
    none.ShowFailed = false;
    none.ShowResolved = true;
    none.ShowUnresolved = false;
    EXPECT_TRUE(load(none).isEmpty());
    EXPECT_EQ(selected_, -1);
}

TEST_P(FindingsDataTest, SortTextsOfTheHeaderClicks)
{
    gADIFindingsSortOrder = kDefaultSortOrder;
    // GetADIFindingsSortOrder works from the current global order and the clicked column but only
    // returns the new text. The lambda stores it, so the next click can see what the last one did.
    const auto click = [](int column) { return gADIFindingsSortOrder = GetADIFindingsSortOrder(column); };
    EXPECT_EQ(click(2), QStringLiteral("ADIReference"));
    EXPECT_EQ(click(2), QStringLiteral("ADIReference DESC"));
    EXPECT_EQ(click(2), QStringLiteral("ADIReference"));
    // Columns 5 and 6 share one sort text. Column 5 turns the document part and column 6 the
    // clause part, and each puts the other part back to ascending.
    EXPECT_EQ(click(5), QStringLiteral("DocCode DESC, DocTitle DESC, ClauseNo"));
    EXPECT_EQ(click(6), QStringLiteral("DocCode, DocTitle, ClauseNo DESC"));
    EXPECT_EQ(click(6), QStringLiteral("DocCode, DocTitle, ClauseNo"));
    EXPECT_EQ(click(4), kDefaultSortOrder);
    EXPECT_EQ(click(9), QStringLiteral("Resolved"));
    // The two id columns and the finding's text have no order of their own and give the default.
    for (int column : {0, 1, 4})
        EXPECT_EQ(GetADIFindingsSortOrder(column), kDefaultSortOrder);
    gADIFindingsSortOrder = kDefaultSortOrder;
}

TEST_P(FindingsDataTest, ResetKeepsTheActivityAndReadsThePreferences)
{
    // Fields are set to something a reset would not leave, so each check below shows whether it
    // was changed or kept.
    ADIFindingsFilter f;
    f.ADIID = 12;
    f.Reference = QStringLiteral("x");
    f.CriterionOn.fill(true);
    f.ShowPassed = false;
    f.SystemID = 3;
    // The stored name is matched to a location without its outer blanks, so " Perth " gives id 2.
    // The project number is taken over as it stands, blanks included.
    SaveRegSetting(QStringLiteral(" Perth "), QStringLiteral("Location"));
    SaveRegSetting(QStringLiteral(" J-1 "), QStringLiteral("ProjectNo"));
    ResetADIFindingsFilter(f);
    // Cleared once the reset has read them, because this fixture has no TearDown that would do it.
    SaveRegSetting(QString(), QStringLiteral("Location"));
    SaveRegSetting(QString(), QStringLiteral("ProjectNo"));
    EXPECT_EQ(f.LocationID, 2);
    EXPECT_EQ(f.ProjectNo, QStringLiteral(" J-1 "));
    EXPECT_EQ(f.ADIID, 12);
    EXPECT_TRUE(f.Reference.isEmpty());
    // The system goes back to -1, not to 0.
    EXPECT_EQ(f.SystemID, -1);
    EXPECT_TRUE(f.ShowPassed);
    EXPECT_EQ(f.RiskLevels, QStringLiteral("01234"));
    EXPECT_EQ(f.ActualTo, QDateTime(zav::sys::today(), QTime(23, 59, 59)));
    // The location and project number are filled in from the settings, but their criteria stay
    // off. A remembered choice is offered, not applied.
    for (int i = 0; i < ADIFindingsFilter::kCriterionCount; ++i)
        EXPECT_FALSE(f.CriterionOn[size_t(i)]);
}

ZAV_INSTANTIATE_DB_TEST(FindingsDataTest);

}  // namespace surveillancetest
