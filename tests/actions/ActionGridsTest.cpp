/*
 * Checks the loaders that fill an actions grid from the database: GetAllActions for the whole
 * register and GetModuleActions for the grid of one module. Each test adds its rows through the
 * fixture, sets criteria on a filter, loads the grid and compares ids or cells. Both loaders
 * return the row to make current: that of the wanted action, row 0 if it isn't listed, or -1 if
 * nothing was loaded. Most tests end by checking that no message box came up, because a failed
 * load reports itself in one.
 */
#include "actions/ActionsGrid.h"
#include "ActionsFixture.h"

#include "actions/ActionsRegister.h"
#include "core/Names.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"

#include <QHash>
#include <gtest/gtest.h>

namespace actionstest {
namespace {

// Holds one grid and one filter, which the tests change step by step, so the order of the steps
// within a test matters.
class ActionGridsTest : public ActionsTest
{
protected:
    // A skip or fatal failure in the base SetUp only leaves that function, so it has to be asked
    // for here before the rest runs.
    void SetUp() override
    {
        ActionsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        grid.setColumns(zav::ActionsGridColumns());
        zav::ResetCorrectiveActionsFilter();
        filter = zav::gCorrectiveActionsFilter;
        // Location and project are cleared so that only the criteria a test sets itself can narrow
        // the rows.
        filter.LocationID = 0;
        filter.ProjectNo.clear();
    }

    // The ActionID column of the grid, in grid order.
    QString ids() const
    {
        // Column 0 holds the ActionID. An empty grid gives an empty string.
        QStringList out;
        for (int r = 0; r < grid.count(); ++r)
            out << grid.cell(r, 0);
        return out.join(QLatin1Char(','));
    }
    // Sorts by title unless told otherwise, so the expected text depends on the titles a test
    // gives. The 0 asks for no particular action.
    QString allIds(const QString& sort = QStringLiteral("ActionTitle"))
    {
        zav::GetAllActions(grid, filter, sort, 0);
        return ids();
    }

    zav::ui::GridModel grid;
    zav::ActionsFilter filter;
};

TEST_P(ActionGridsTest, RegisterRowHasTheTwentySixColumns)
{
    addAction({.id = 1, .module = 6, .byWho = QStringLiteral("Ann"), .byWhen = QStringLiteral("2026-05-01"),
               .priority = 3, .location = 2, .department = 1, .project = 1, .ih = 3, .type = 1,
               .byDepartment = QStringLiteral("Site")});
    // Action 2 points at request 99. The row must still be listed, with an empty Reference and a
    // ReferenceID of 0 instead of 99.
    addAction({.id = 2, .module = 4, .project = 2, .sir = 99});
    const int selected = zav::GetAllActions(grid, filter, QStringLiteral("DEFAULT"), 1);
    ASSERT_EQ(grid.count(), 2);
    // Neither action sets its raised date, so the default order doesn't settle which comes first;
    // the row is looked up instead of assumed.
    const int r = grid.findRow(0, QStringLiteral("1"));
    EXPECT_EQ(selected, r);
    // One value for each column, in column order. The dates go through toShortDate, so the test
    // holds whatever the short format is.
    const QStringList expected{QStringLiteral("1"),
                               QStringLiteral("Fix it"),
                               QStringLiteral("Details of Fix it"),
                               zav::sys::toShortDate(QStringLiteral("2026-01-10")),
                               QStringLiteral("Perth"),
                               QStringLiteral("INC-003"),
                               QString(),
                               QStringLiteral("Ann"),
                               QString(),
                               QString(),
                               QStringLiteral("J-100 Bridge"),
                               QStringLiteral("False"),
                               zav::sys::toShortDate(QStringLiteral("2026-05-01")),
                               QStringLiteral("Corrective"),
                               QStringLiteral("Site"),
                               QStringLiteral("3"),
                               QString(),
                               QStringLiteral("Critical"),
                               QStringLiteral("False"),
                               QStringLiteral("Quality"),
                               QStringLiteral("0"),
                               QStringLiteral("6"),
                               QStringLiteral("Accidents, Incidents & Hazards"),
                               QStringLiteral("2"),
                               QStringLiteral("1"),
                               QStringLiteral("Works")};
    for (int c = 0; c < 26; ++c)
        EXPECT_EQ(grid.cell(r, c), expected[c]) << c;
    const int other = grid.findRow(0, QStringLiteral("2"));
    // Project 1 shows its number and name, J-100 Bridge; project 2 shows its name alone.
    EXPECT_EQ(grid.cell(other, QStringLiteral("Project")), QStringLiteral("Depot"));
    EXPECT_EQ(grid.cell(other, QStringLiteral("Reference")), QString());
    EXPECT_EQ(grid.cell(other, QStringLiteral("ReferenceID")), QStringLiteral("0"));
}

// The module grids read their cells from the same description as the
// register: an action shows alike in both.
TEST_P(ActionGridsTest, ModuleGridsShowTheRegistersCells)
{
    addAction({.id = 1, .module = 6, .byWho = QStringLiteral("Ann"), .byWhen = QStringLiteral("2026-05-01"),
               .priority = 3, .location = 2, .department = 1, .project = 1, .ih = 3, .type = 1,
               .byDepartment = QStringLiteral("Site")});
    // Closed, so both loaders list it only because IncludeClosed is set below.
    addAction({.id = 2, .module = 4, .closed = 1, .dateClosed = QStringLiteral("2026-02-03"), .project = 2, .sir = 7});
    addAction({.id = 3, .module = 3, .priority = 0, .risk = 9});
    filter.IncludeClosed = true;
    zav::GetAllActions(grid, filter, QStringLiteral("DEFAULT"), 0);
    ASSERT_EQ(grid.count(), 3);
    // Maps an ActionID to the cells of its row in column order, so a column index also finds the
    // cell here. The copy is needed because the module loads below reuse the same grid.
    QHash<QString, QStringList> listed;
    for (int r = 0; r < grid.count(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            listed[grid.cell(r, 0)] << grid.cell(r, c);
    EXPECT_EQ(listed[QStringLiteral("2")][grid.columnIndex(QStringLiteral("Reference"))], QStringLiteral("IR-50%'x"));
    EXPECT_EQ(listed[QStringLiteral("3")][grid.columnIndex(QStringLiteral("ReferenceID"))], QStringLiteral("9"));

    for (zav::ZavModule module : {zav::ZavModule::AccidentIncidentAndHazard, zav::ZavModule::NonConformanceAndImprovement,
                                  zav::ZavModule::RiskAndOpportunity}) {
        // Each of the three modules has one action, so its grid holds a single row, and asking for
        // action 0 selects row 0.
        EXPECT_EQ(zav::GetModuleActions(grid, module, filter, QStringLiteral("DEFAULT"), 0), 0);
        ASSERT_EQ(grid.count(), 1) << zav::ModuleNo(module);
        // An id that the register didn't list would give an empty list here; value(c) then returns
        // empty text and the comparison fails without reading out of range.
        const QStringList& expected = listed[grid.cell(0, 0)];
        for (int c = 0; c < grid.columnCount(); ++c)
            EXPECT_EQ(grid.cell(0, c), expected.value(c)) << zav::ModuleNo(module) << " " << grid.columnName(c).toStdString();
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ActionGridsTest, AReviewActionShowsItsMeetingOrTheStoredReference)
{
    insert(QStringLiteral("tblZAV_Meetings"), {{"MeetingID", 4}, {"MeetingName", "March review"}});
    addAction({.id = 1, .module = 2, .system = -1});
    addAction({.id = 2, .module = 2, .raised = QStringLiteral("2026-01-09"), .system = -1});
    // Action 1 gets both a meeting and a stored reference, action 2 only the stored one. The
    // meeting's name must win for the first, and MR-7 must show for the second.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET fMeetingID = 4, MeetingReference = 'MR-1' WHERE ActionID = 1"));
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET MeetingReference = 'MR-7' WHERE ActionID = 2"));
    // Action 2 was raised a day before action 1's default date, so newest first puts it in row 1,
    // the row returned.
    EXPECT_EQ(zav::GetModuleActions(grid, zav::ZavModule::LeadershipAndCommitment, filter, QStringLiteral("DEFAULT"), 2), 1);
    ASSERT_EQ(ids(), QStringLiteral("1,2"));
    struct Case
    {
        const char* column;
        const char* first;
        const char* second;
    };
    const QString review = zav::GetModuleName(2).value_or(QString());
    // ReferenceID stays 0 even for action 1, which is linked to meeting 4.
    const Case cases[] = {{"Reference", "March review", "MR-7"}, {"ReferenceID", "0", "0"}, {"SystemName", "", ""},
                          {"ModuleNo", "2", "2"},                {"Closed", "False", "False"}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid.cell(0, QLatin1String(c.column)), QString::fromUtf8(c.first)) << c.column;
        EXPECT_EQ(grid.cell(1, QLatin1String(c.column)), QString::fromUtf8(c.second)) << c.column;
    }
    // Without this check, a missing module name would let the next line compare two empty strings
    // and pass.
    EXPECT_FALSE(review.isEmpty());
    EXPECT_EQ(grid.cell(0, QStringLiteral("ZAVModule")), review);
}

TEST_P(ActionGridsTest, CriteriaOfTheFilter)
{
    const QString tomorrow = iso(zav::sys::today().addDays(1));
    const QString today = iso(zav::sys::today());
    // Each action differs in what a criterion looks at: 1 is due today, 2 tomorrow, 3 is answered
    // and 4 is closed. 5 and 6 must not appear in any result below.
    addAction({.id = 1, .title = QStringLiteral("A"), .byWhen = today, .priority = 1, .location = 2, .sir = 5});
    addAction({.id = 2, .title = QStringLiteral("B"), .byWhen = tomorrow, .priority = 3, .location = 0, .sir = 7});
    addAction({.id = 3, .module = 6, .title = QStringLiteral("C"), .byWhen = today, .reply = QStringLiteral("r"), .priority = 0,
               .location = 1, .ih = 3});
    addAction({.id = 4, .module = 3, .title = QStringLiteral("D"), .closed = 1, .dateClosed = today, .priority = 2, .risk = 9});
    addAction({.id = 5, .title = QStringLiteral("E"), .system = 0, .sir = 5});  // system Not Applicable
    addAction({.id = 6, .module = 2, .title = QStringLiteral("F")});

    EXPECT_EQ(allIds(), QStringLiteral("1,2,3"));
    filter.IncludeClosed = true;
    EXPECT_EQ(allIds(), QStringLiteral("1,2,3,4"));

    // The text is a set of digits: 31 means priority 3 or 1, which are actions 2 and 1.
    filter.PrioritySet = QStringLiteral("31");
    EXPECT_EQ(allIds(), QStringLiteral("1,2"));
    // No action has priority 9, yet all four are listed: a set without a usable priority doesn't
    // filter.
    filter.PrioritySet = QStringLiteral("9");
    EXPECT_EQ(allIds(), QStringLiteral("1,2,3,4"));
    filter.PrioritySet.clear();

    filter.LocationID = 2;
    EXPECT_EQ(allIds(), QStringLiteral("1,2,3,4"));  // switch 0 off
    // Action 1 has location 2. Action 2 with location 0 and action 4 with none given pass as well;
    // action 3 with location 1 drops out.
    filter.Flags[0] = true;
    EXPECT_EQ(allIds(), QStringLiteral("1,2,4"));
    filter.Flags[0] = false;

    // Due today already counts as overdue. Action 3 is due today too, but it has been answered.
    filter.ShowOverdue = true;
    EXPECT_EQ(allIds(), QStringLiteral("1"));
    // With both switches on, action 2 is back although it is due tomorrow, so the outstanding
    // criterion takes the place of the overdue one.
    filter.OutstandingOnly = true;
    EXPECT_EQ(allIds(), QStringLiteral("1,2"));
    filter.OutstandingOnly = filter.ShowOverdue = false;

    // Flags 12 to 14 switch modules. 13 off drops action 3, the one of module 6.
    filter.Flags[13] = false;
    EXPECT_EQ(allIds(), QStringLiteral("1,2,4"));
    filter.Flags[12] = filter.Flags[14] = false;
    // With all three modules off nothing is left, so the result is -1 even though action 1 was
    // asked for. That is no error and shows no box.
    EXPECT_EQ(zav::GetAllActions(grid, filter, QStringLiteral("DEFAULT"), 1), -1);
    EXPECT_EQ(grid.count(), 0);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ActionGridsTest, TextCriteriaTakeTheTypedTextLiterally)
{
    // The titles and names are near misses: read as a pattern, 0% would also match 1000 done, and
    // the apostrophe in O'Neill would end an SQL string if it weren't passed properly.
    addAction({.id = 1, .title = QStringLiteral("100% done"), .byWho = QStringLiteral("O'Neill"), .sir = 7});
    addAction({.id = 2, .title = QStringLiteral("1000 done"), .byWho = QStringLiteral("Oneill"), .sir = 5});
    addAction({.id = 3, .module = 6, .title = QStringLiteral("x_y"), .ih = 3});

    struct Case
    {
        int flag;
        QString zav::ActionsFilter::*field;
        const char* text;
        const char* expected;
    };
    // flag is the index of the switch that turns on the criterion in field. Case is ignored, so
    // DONE finds actions 1 and 2. The text -00 finds IR-005 and INC-003 but not IR-50%'x. An empty
    // text filters nothing, even with its switch on.
    const Case cases[] = {
        {5, &zav::ActionsFilter::ActionTitle, "0%", "1"},
        {5, &zav::ActionsFilter::ActionTitle, "x_", "3"},
        {5, &zav::ActionsFilter::ActionTitle, "DONE", "1,2"},
        {6, &zav::ActionsFilter::AssignedTo, "o'n", "1"},
        {3, &zav::ActionsFilter::Reference, "50%'", "1"},
        {3, &zav::ActionsFilter::Reference, "-00", "2,3"},
        {5, &zav::ActionsFilter::ActionTitle, "", "1,2,3"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the criteria don't add up.
        zav::ActionsFilter f = filter;
        f.Flags[c.flag] = true;
        f.*c.field = QString::fromUtf8(c.text);
        zav::GetAllActions(grid, f, QStringLiteral("ActionID"), 0);
        QStringList got;
        for (int r = 0; r < grid.count(); ++r)
            got << grid.cell(r, 0);
        // Sorted as text, which is enough for ids of one digit, so the grid's order plays no part.
        got.sort();
        EXPECT_EQ(got.join(QLatin1Char(',')), QString::fromUtf8(c.expected)) << c.text;
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ActionGridsTest, EverySortOfTheSharedOrderLoadsEveryGrid)
{
    addAction({.id = 1, .title = QStringLiteral("b"), .byWho = QStringLiteral("Zed"), .sir = 5});
    addAction({.id = 2, .module = 6, .title = QStringLiteral("a"), .byWho = QString(), .ih = 3});
    addAction({.id = 3, .module = 3, .title = QStringLiteral("c"), .byWho = QStringLiteral("Amy"), .risk = 9});
    for (int column = 0; column < 26; ++column) {
        for (int click = 0; click < 2; ++click) {
            // GetActionsSortOrder works from the order now in the global, so the result has to be
            // stored before the next click. Two clicks on each column reach both of its
            // directions.
            zav::gActionsSortOrder = zav::GetActionsSortOrder(column);
            EXPECT_EQ(zav::GetAllActions(grid, filter, zav::gActionsSortOrder, 0), 0) << column;
            EXPECT_EQ(grid.count(), 3) << zav::gActionsSortOrder.toStdString();
            for (zav::ZavModule module : {zav::ZavModule::RiskAndOpportunity, zav::ZavModule::NonConformanceAndImprovement,
                                          zav::ZavModule::AccidentIncidentAndHazard}) {
                zav::ActionsFilter f = filter;
                EXPECT_EQ(zav::GetModuleActions(grid, module, f, zav::gActionsSortOrder, 0), 0);
                EXPECT_EQ(grid.count(), 1) << zav::ModuleNo(module) << " " << zav::gActionsSortOrder.toStdString();
            }
        }
    }
    // The order is shared by the whole process, so it is put back for the code that follows.
    zav::gActionsSortOrder = zav::kDefaultSortOrder;
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    // Empty names first ascending, last descending, on both engines.
    EXPECT_EQ(allIds(QStringLiteral("ByWho, tblZAV_ActionsRegister.DateRaised")), QStringLiteral("2,3,1"));
    EXPECT_EQ(allIds(QStringLiteral("ByWho DESC, tblZAV_ActionsRegister.DateRaised")), QStringLiteral("1,3,2"));
    // The titles are b, a and c for actions 1, 2 and 3, so descending gives 3,1,2.
    EXPECT_EQ(allIds(QStringLiteral("ActionTitle DESC")), QStringLiteral("3,1,2"));
    // A text that names no column of the query sorts by the default.
    EXPECT_EQ(allIds(QStringLiteral("ActionTitle; DROP TABLE tblZAV_Jobs")).split(QLatin1Char(',')).size(), 3);
}

TEST_P(ActionGridsTest, ModuleGridSelectsByParentIdAndSystem)
{
    // The closing date 1930-01-01 stands for no date: its cell is checked to be empty below.
    addAction({.id = 1, .closed = 1, .dateClosed = QStringLiteral("1930-01-01"), .sir = 5});
    addAction({.id = 2, .sir = 7});
    addAction({.id = 3, .module = 3, .system = 0, .risk = 9});
    addAction({.id = 4, .module = 3, .system = 2, .risk = 9});

    zav::ActionsFilter f = filter;
    f.IncludeClosed = true;
    f.Flags[3] = true;
    f.ParentID = 5;
    f.Reference = QStringLiteral("IR-0");  // would also match IR-005 and not IR-50%'x
    // Actions 1 and 2 are both requests' actions; parent 5 leaves action 1 only.
    EXPECT_EQ(zav::GetModuleActions(grid, zav::ZavModule::NonConformanceAndImprovement, f, QStringLiteral("DEFAULT"), 1), 0);
    ASSERT_EQ(ids(), QStringLiteral("1"));
    EXPECT_EQ(grid.cell(0, QStringLiteral("DateClosed")), QString());
    EXPECT_EQ(grid.cell(0, QStringLiteral("Reference")), QStringLiteral("IR-005"));
    EXPECT_EQ(grid.cell(0, QStringLiteral("ReferenceID")), QStringLiteral("5"));

    // The reference text is still IR-0, which no risk reference contains, yet rows come back: a
    // given parent id replaces the text criterion.
    f.ParentID = 9;
    // False leaves action 3, of system 0, and drops action 4, of system 2. True, in the next call,
    // lists both.
    zav::GetModuleActions(grid, zav::ZavModule::RiskAndOpportunity, f, QStringLiteral("DEFAULT"), 0, false);
    EXPECT_EQ(ids(), QStringLiteral("3"));
    zav::GetModuleActions(grid, zav::ZavModule::RiskAndOpportunity, f, QStringLiteral("DEFAULT"), 4, true);
    EXPECT_EQ(grid.count(), 2);

    // This module has no actions grid, so the load reports it in a box, empties the grid and
    // returns -1.
    EXPECT_EQ(zav::GetModuleActions(grid, zav::ZavModule::AuditDrillAndInspection, f, QStringLiteral("DEFAULT"), 0), -1);
    EXPECT_EQ(grid.count(), 0);
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().boxes().front().title, QStringLiteral("ZAV - Get Module Actions"));
    // The same by stored numbers: 4 is the improvement requests' grid, 99
    // no module's.
    f.ParentID = 5;
    EXPECT_EQ(zav::GetModuleActions(grid, 4, f, QStringLiteral("DEFAULT"), 0), 0);
    EXPECT_EQ(grid.count(), 1);
    // The boxes add up over the test, so this second failure is the last of two.
    EXPECT_EQ(zav::GetModuleActions(grid, 99, f, QStringLiteral("DEFAULT"), 0), -1);
    ASSERT_EQ(prompt().boxCount(), 2);
    EXPECT_TRUE(prompt().boxes().back().text.contains(QStringLiteral("module 99"))) << prompt().boxes().back().text.toStdString();
}

TEST_P(ActionGridsTest, ReselectsTheGivenActionOrTheFirstRow)
{
    // The raised dates run from 2026-01-11 to 2026-01-14, so action 2 ends up in row 2, counted
    // from 0.
    for (int id = 1; id <= 4; ++id)
        addAction({.id = id, .raised = QStringLiteral("2026-01-1%1").arg(id), .sir = 5});
    EXPECT_EQ(zav::GetAllActions(grid, filter, QStringLiteral("DEFAULT"), 2), 2);  // newest first: 4,3,2,1
    EXPECT_EQ(ids(), QStringLiteral("4,3,2,1"));
    EXPECT_EQ(zav::GetAllActions(grid, filter, QStringLiteral("DEFAULT"), 77), 0);
}

// Runs every TEST_P above on the database engines. Without it they would be compiled but not run.
ZAV_INSTANTIATE_DB_TEST(ActionGridsTest);

}  // namespace
}  // namespace actionstest
