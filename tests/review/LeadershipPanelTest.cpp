// Dashboard panel 2: objectives, meetings and review actions, their menus,
// the meetings' records folder and the review actions' search and sorts.
#include "ReviewFixture.h"

#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "actionservice/frmZAVPopupActions.h"
#include "core/CellStyles.h"
#include "core/ConfigStores.h"
#include "core/RegisterPanel.h"
#include "platform/ui/DataGrid.h"
#include "review/LeadershipPanel.h"
#include "review/MeetingsData.h"
#include "review/ObjectivesData.h"
#include "review/ReviewModule.h"
#include "review/ReviewPopups.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "support/UrlCatcher.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace zav;

namespace reviewtest {
namespace {

// Builds the dashboard over a review database and works on panel 2 through its view. Tests add
// their records first and then call open(); the view belongs to the board and is gone once the
// board is reset.
class LeadershipPanelTest : public ReviewTest
{
protected:
    void SetUp() override
    {
        ReviewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The registry is cleared before the module registers itself, or the registration would be
        // lost again.
        ClearShellRegistry();
        ResetShellGlobals();
        InstallReviewModule();
        // The hooks are emptied after the install, so no dialog opens unless a test puts in a
        // function of its own.
        leadershipPanelHooks().showObjective = nullptr;
        leadershipPanelHooks().showMeeting = nullptr;
        gActionsSortOrder = QStringLiteral("ActionTitle");  // set-up puts "DEFAULT"
        gReviewRecordsPath.clear();
    }

    void TearDown() override
    {
        // The board is destroyed while the registry and the hooks it works with are still set.
        board.reset();
        ClearShellRegistry();
        // Tests assign lambdas that refer to their local variables. Those are gone by now, so the
        // global hooks must not keep them.
        leadershipPanelHooks() = {};
        gActionsSortOrder = kDefaultSortOrder;
        gReviewRecordsPath.clear();
        ReviewTest::TearDown();
    }

    // Adds an action of module 2 that belongs to the given meeting. The date raised follows the
    // id, so id 1 is 2026-01-11 and a higher id is newer. Ids up to 21 give a valid day, as 22
    // would be the 32nd of January.
    void reviewAction(int id, const QString& title, int meeting, int priority = 2, int closed = 0)
    {
        insert(QStringLiteral("tblZAV_ActionsRegister"),
               {{"ActionID", id}, {"ModuleNo", 2}, {"ActionTitle", title},
                {"ActionDescription", QStringLiteral("Details of ") + title},
                {"DateRaised", QStringLiteral("2026-01-%1").arg(10 + id, 2, 10, QLatin1Char('0'))},
                {"ByWho", "Olga Officer"}, {"Closed", closed}, {"PriorityLevel", priority}, {"fSystemID", 1},
                {"fLocationID", 2}, {"fDepartmentID", 4}, {"fProjectID", 0}, {"fSIRID", 0}, {"fIHID", 0},
                {"fRiskID", 0}, {"fMeetingID", meeting}, {"fActionType", 0}, {"fQADocID", 0}, {"fIssuedBy", 0}});
    }

    // The view is looked up before the panel is shown. A failed assertion returns from this method
    // only and leaves the panel unshown.
    void open()
    {
        board = std::make_unique<frmZAV>();
        view = LeadershipPanelView::find(*board);
        ASSERT_NE(view, nullptr);
        board->ShowPanel(ModuleNo(ZavModule::LeadershipAndCommitment));
    }

    // Joins a column's cells from the top row down, so one comparison covers the order of the rows
    // as well as their number.
    static QString cells(const ui::DataGrid& grid, const char* column)
    {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.cell(r, QLatin1String(column));
        return out.join(QLatin1Char(','));
    }
    static QString current(const ui::DataGrid& grid, const char* column)
    {
        return grid.cell(grid.currentRow(), QLatin1String(column));
    }
    // A position is the place where a column is drawn, which differs from its index once columns
    // are moved.
    static QString shownAt(const ui::DataGrid& grid, int position)
    {
        return grid.columnName(grid.columnAtPosition(position));
    }

    std::unique_ptr<frmZAV> board;
    LeadershipPanelView* view = nullptr;
};

TEST_P(LeadershipPanelTest, SetUpLoadsTheThreeGridsInTheirDesignOrder)
{
    // The objective with the later target is added first, so the expected order can only come from
    // sorting, not from the ids.
    addObjective({.id = 1, .objective = "Later", .target = "2026-06-01", .priority = 3});
    addObjective({.id = 2, .objective = "Sooner", .target = "2026-05-01", .priority = 9});
    addMeeting({.id = 1, .name = "MR-1", .scheduled = "2026-02-01 09:00:00"});
    addMeeting({.id = 2, .name = "MR-2", .scheduled = "2026-01-01 09:00:00", .heldOn = "2026-01-01"});
    reviewAction(1, "Write policy", 1, 3);
    // The closed action must be missing from the grid and from the count, which is why "Item 1 of
    // 2" is expected for three records.
    reviewAction(2, "Closed one", 1, 1, 1);
    reviewAction(3, "Train staff", 2, 0);
    open();
    // SetUp put another sort order into the global, so the default found here shows that opening
    // the panel reset it.
    EXPECT_EQ(gActionsSortOrder, kDefaultSortOrder);
    EXPECT_EQ(cells(*view->objectivesGrid(), "Objective"), QStringLiteral("Sooner,Later"));
    EXPECT_EQ(current(*view->objectivesGrid(), "Objective"), QStringLiteral("Sooner"));
    // Row 1 is "Later" with priority 3, shown as Critical, and row 0 is "Sooner" with priority 9,
    // shown as Low.
    EXPECT_EQ(CellStyleOf(*view->objectivesGrid(), QStringLiteral("PriorityLevel"), 1), QStringLiteral("Critical"));
    EXPECT_EQ(CellStyleOf(*view->objectivesGrid(), QStringLiteral("PriorityLevel"), 0), QStringLiteral("Low"));
    EXPECT_EQ(shownAt(*view->objectivesGrid(), 0), QStringLiteral("ZAVSystem"));
    EXPECT_EQ(shownAt(*view->objectivesGrid(), 2), QStringLiteral("PriorityLevel"));

    EXPECT_EQ(cells(*view->meetingsGrid(), "MeetingName"), QStringLiteral("MR-1,MR-2"));
    EXPECT_EQ(current(*view->meetingsGrid(), "MeetingName"), QStringLiteral("MR-1"));
    EXPECT_EQ(shownAt(*view->meetingsGrid(), 7), QStringLiteral("HeldOn"));
    EXPECT_EQ(shownAt(*view->meetingsGrid(), 11), QStringLiteral("KeyPoints"));

    ui::DataGrid& actions = *view->actionsGrid();
    // Action 3 was raised on 13 January and action 1 on the 11th.
    EXPECT_EQ(cells(actions, "ActionTitle"), QStringLiteral("Train staff,Write policy")) << "open ones, newest first";
    EXPECT_EQ(cells(actions, "Reference"), QStringLiteral("MR-2,MR-1"));
    EXPECT_EQ(shownAt(actions, 0), QStringLiteral("Reference"));
    // The column keeps its name Reference for look-ups, while its caption is changed for this
    // panel.
    EXPECT_EQ(actions.model()->headerData(actions.columnIndex(QStringLiteral("Reference")), Qt::Horizontal).toString(),
              QStringLiteral("Meeting Reference"));
    EXPECT_EQ(CellStyleOf(actions, QStringLiteral("PriorityLevel"), 1), QStringLiteral("Critical"));
    EXPECT_EQ(view->countLabel()->text(), QStringLiteral("Item 1 of 2"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_P(LeadershipPanelTest, AFirstStartWidensTheObjectivesAndMeetingsTextColumns)
{
    // The design widths and what a wider screen adds: a third each to the
    // objectives' texts, an eighth each to the meeting's name and key points.
    gDashboardWidthDelta = 2400;
    // The layout has to be stored before open(), since it is read when the grids are set up.
    SaveConfigValue(QStringLiteral("HKLU"), QStringLiteral(":0-1500:"), QStringLiteral("ReviewMeetingsGrid"));
    open();
    // The width on screen is compared with the width in the column's definition, both in twips, so
    // the test does not depend on particular design widths.
    const auto width = [](const ui::DataGrid& grid, const char* column) {
        return grid.columnWidthTwips(grid.columnIndex(QLatin1String(column)));
    };
    const auto design = [](const ui::DataGrid& grid, const char* column) {
        return grid.gridModel()->column(grid.columnIndex(QLatin1String(column))).widthTwips;
    };
    // A third of 2400 is 800 for each of the three text columns.
    for (const char* column : {"Objective", "Outcome", "Progress"})
        EXPECT_EQ(width(*view->objectivesGrid(), column), design(*view->objectivesGrid(), column) + 800) << column;
    // The columns that are not widened have to keep their design width exactly.
    EXPECT_EQ(width(*view->objectivesGrid(), "PriorityLevel"), design(*view->objectivesGrid(), "PriorityLevel"));
    // The meetings grid keeps the layout the user stored.
    for (const char* column : {"MeetingName", "KeyPoints"})
        EXPECT_EQ(width(*view->meetingsGrid(), column), design(*view->meetingsGrid(), column)) << column;
}

// On a 1366-pixel screen the widened design widths of the objectives and
// meetings are wider than their grids: a first start fits them in, every
// caption whole. In a narrower window the meetings' eleven captions no longer
// fit: they stay whole and the grid scrolls.
TEST_P(LeadershipPanelTest, AFirstStartFitsTheObjectivesAndMeetingsIntoTheirGrids)
{
    gDashboardWidthDelta = 4300;
    open();
    // The size is set before the window is shown, so the first layout already happens at that
    // width.
    board->resize(1366, 700);
    board->show();
    // The resize and show events have to be handled before the columns are measured, or the grids
    // would still have their old sizes.
    QCoreApplication::processEvents();
    // Checks that the grid shows its columns with whole captions and that they end inside or
    // beyond the visible area, as `fits` says. The assertion in it returns from the lambda only.
    const auto check = [](const ui::DataGrid* grid, const char* when, bool fits) {
        ASSERT_TRUE(grid->isVisible()) << when;
        int shown = 0;
        int right = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            ++shown;
            // The right edge is the largest over all shown columns, as the last index need not be
            // the column drawn furthest right.
            right = std::max(right, grid->columnViewportPosition(c) + grid->columnWidth(c));
            const QString caption = grid->gridModel()->headerData(c, Qt::Horizontal).toString();
            // The size hint is the width the header needs for its caption.
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c))
                << when << ": " << caption.toStdString() << " is cut";
        }
        // Keeps the check from passing merely because most of the columns were hidden.
        EXPECT_GT(shown, 6) << when;
        // Both sides are truth values, so with `fits` false the columns must really reach past the
        // viewport.
        EXPECT_EQ(right <= grid->viewport()->width(), fits) << when << ": " << right << " in " << grid->viewport()->width();
    };
    const auto width = [](const ui::DataGrid* grid, const char* column) {
        return grid->columnWidth(grid->columnIndex(QLatin1String(column)));
    };
    const ui::DataGrid* objectives = view->objectivesGrid();
    const ui::DataGrid* meetings = view->meetingsGrid();
    check(objectives, "objectives", true);
    check(meetings, "meetings", true);
    // Shrinking must not level the columns: the long texts stay wider than the short fields next
    // to them.
    EXPECT_GT(width(objectives, "Objective"), width(objectives, "PriorityLevel")) << "a text column keeps more room";
    EXPECT_GT(width(meetings, "KeyPoints"), width(meetings, "Frequency")) << "a text column keeps more room";

    // The same board is made narrower, so this covers fitting again after a resize and not just
    // the first start.
    board->resize(1200, 700);
    QCoreApplication::processEvents();
    check(objectives, "objectives, narrower window", true);
    check(meetings, "meetings, narrower window", false);
}

TEST_P(LeadershipPanelTest, ReviewActionsSearchWithTheirOwnFlagAndSort)
{
    addMeeting({.id = 1, .name = "MR-1"});
    reviewAction(1, "Alpha abc", 1);
    reviewAction(2, "Beta", 1);
    reviewAction(3, "Gamma abc", 1);
    open();
    ui::DataGrid& actions = *view->actionsGrid();
    ASSERT_EQ(cells(actions, "ActionTitle"), QStringLiteral("Gamma abc,Beta,Alpha abc"));
    auto* box = board->findChild<QLineEdit*>(QStringLiteral("txtActions2Search"));
    ASSERT_NE(box, nullptr);
    // The capitals are deliberate, as the titles contain "abc" and the search has to ignore case.
    box->setText(QStringLiteral("ABC"));
    // If this panel used the same flag, the first search would go on below the current row and
    // stop at Alpha instead of Gamma.
    board->searchNext() = true;  // the corrective-actions panel's flag
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(current(actions, "ActionTitle"), QStringLiteral("Gamma abc")) << "a search of its own starts at the top";
    // The search goes on from the row after the current one, passes Beta and stops at the third
    // row, which the count label then shows.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(current(actions, "ActionTitle"), QStringLiteral("Alpha abc"));
    EXPECT_EQ(view->countLabel()->text(), QStringLiteral("Item 3 of 3"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(current(actions, "ActionTitle"), QStringLiteral("Gamma abc")) << "after the last row, from the top";
    // A text that is found nowhere leaves the current row alone and reports to the status bar, not
    // in a box.
    box->setText(QStringLiteral("zzz"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(board->statusText(), QStringLiteral("Searched to end of list!"));
    EXPECT_EQ(current(actions, "ActionTitle"), QStringLiteral("Gamma abc"));

    const int title = actions.columnIndex(QStringLiteral("ActionTitle"));
    // The signal stands in for a click on the column heading. Gamma moves from the first row to
    // the last, so keeping the row number would lose the action.
    emit actions.headClick(title);
    EXPECT_EQ(cells(actions, "ActionTitle"), QStringLiteral("Alpha abc,Beta,Gamma abc"));
    EXPECT_EQ(current(actions, "ActionTitle"), QStringLiteral("Gamma abc")) << "the action stays current";
    // The three actions share one meeting, so the reference cannot order them and the newest come
    // first again.
    emit actions.headClick(actions.columnIndex(QStringLiteral("Reference")));
    EXPECT_EQ(cells(actions, "ActionTitle"), QStringLiteral("Gamma abc,Beta,Alpha abc"))
        << "the meeting reference leaves the loader's own order";
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_P(LeadershipPanelTest, FilterRightClickEmptiesTheSharedPreferences)
{
    addMeeting({.id = 1, .name = "MR-1"});
    reviewAction(1, "Open", 1);
    reviewAction(2, "Done", 1, 2, 1);
    open();
    // The closed action is let in first, so that the right click has a filter to take back.
    gReviewActionsFilter.IncludeClosed = true;
    view->reloadActions(0);
    EXPECT_EQ(view->actionsGrid()->rowCount(), 2);
    // These two are stored settings, separate from the filter object; the right click has to empty
    // both kinds.
    SaveRegSetting(QStringLiteral("Perth"), QStringLiteral("Location"));
    SaveRegSetting(QStringLiteral("J-1"), QStringLiteral("ProjectNo"));
    auto* button = board->findChild<QPushButton*>(QStringLiteral("cmdActions2Filter"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::RightButton);
    EXPECT_EQ(cells(*view->actionsGrid(), "ActionTitle"), QStringLiteral("Open"));
    EXPECT_TRUE(GetRegSetting(QStringLiteral("Location")).isEmpty());
    EXPECT_TRUE(GetRegSetting(QStringLiteral("ProjectNo")).isEmpty());
}

TEST_P(LeadershipPanelTest, ObjectiveAndMeetingMenusOpenTheDialogsAndReselect)
{
    // The hooks note the ids they are called with, so the test can tell a new record, with id 0,
    // from an edited one.
    QList<int> objectives;
    QList<int> meetings;
    leadershipPanelHooks().showObjective = [&](QWidget*, int id) {
        objectives << id;
        if (id == 0) {
            // The record is added inside the hook, as a dialog would save it. The panel must
            // therefore read its rows again before it can select the id returned here.
            addObjective({.id = 7, .objective = "New one", .target = "2027-01-01"});
            return 7;
        }
        return id;
    };
    leadershipPanelHooks().showMeeting = [&](QWidget*, int id) {
        meetings << id;
        if (id == 0) {
            addMeeting({.id = 9, .name = "MR-9", .scheduled = "2027-01-01 09:00:00"});
            return 9;
        }
        return id;
    };
    open();
    ui::ScopedScriptedPopupChooser menu;
    // The answers are used up in order: New for the objectives, New for the meetings, and a
    // dismissal when the meetings' menu opens again.
    menu->queueChoice(ReviewPopupForm::kNew).queueChoice(ReviewPopupForm::kNew).queueDismiss();
    view->ssgrdObjectives_ContextMenu({});
    EXPECT_EQ(current(*view->objectivesGrid(), "ObjectiveID"), QStringLiteral("7"));
    view->ssgrdManagementReview_ContextMenu({});
    EXPECT_EQ(current(*view->meetingsGrid(), "MeetingID"), QStringLiteral("9"));
    view->ssgrdManagementReview_ContextMenu({});
    ASSERT_EQ(menu->popups().size(), 3);
    // The first menu was opened over an empty grid, so Edit is disabled. By the third a meeting
    // exists and Edit is enabled.
    EXPECT_FALSE(menu->popups().at(0).items.at(ReviewPopupForm::kEdit).enabled) << "no objective to edit";
    EXPECT_EQ(menu->popups().at(0).menu, QStringLiteral("mnuMenu"));
    EXPECT_EQ(menu->popups().at(1).items.at(ReviewPopupForm::kNew).caption, QStringLiteral("New Meeting"));
    EXPECT_TRUE(menu->popups().at(2).items.at(ReviewPopupForm::kEdit).enabled);
    // The menu form is shared, so the disabled state of one popup must not remain after it closes.
    EXPECT_TRUE(ReviewPopupForm::objectives().mnushortcut(ReviewPopupForm::kEdit)->isEnabled());
    EXPECT_TRUE(ReviewPopupForm::meetings().tag().isEmpty());

    // Its earlier target puts objective 3 above objective 7, which moves 7 to another row. Staying
    // on 7 after the edit shows that the row is found by its id.
    addObjective({.id = 3, .objective = "Earlier", .target = "2026-01-01"});
    view->reloadObjectives(7);
    menu->queueChoice(ReviewPopupForm::kEdit);
    view->ssgrdObjectives_ContextMenu({});
    EXPECT_EQ(current(*view->objectivesGrid(), "ObjectiveID"), QStringLiteral("7")) << "the edited one stays current";
    menu->queueChoice(ReviewPopupForm::kEdit);
    view->ssgrdManagementReview_ContextMenu({});
    // One call for New and one for Edit each; the dismissed menu opened no dialog.
    EXPECT_EQ(objectives, (QList<int>{0, 7}));
    EXPECT_EQ(meetings, (QList<int>{0, 9}));
}

TEST_P(LeadershipPanelTest, ReviewActionsMenuOffersNewOnlyWithMeetingsAndHidesSendAll)
{
    // No meeting was added, and a review action needs one as its parent.
    open();
    ui::ScopedScriptedPopupChooser menu;
    // Dismissing is enough, as the test looks only at the items the menu offered.
    menu->queueDismiss();
    view->ssgrdReviewActions_ContextMenu({});
    ASSERT_EQ(menu->popups().size(), 1);
    const auto& items = menu->popups().at(0).items;
    EXPECT_EQ(items.at(frmZAVPopupActions::kNew).caption, QStringLiteral("New Review Action"));
    EXPECT_FALSE(items.at(frmZAVPopupActions::kNew).enabled) << "no meeting";
    EXPECT_EQ(items.at(frmZAVPopupActions::kEdit).caption, QStringLiteral("Edit Review Action"));
    EXPECT_FALSE(items.at(frmZAVPopupActions::kEdit).enabled);
    EXPECT_FALSE(items.at(frmZAVPopupActions::kSendAll).visible);
    // The popup form is shared with the corrective actions, so the captions and the disabled state
    // set for this panel must be undone after use.
    EXPECT_EQ(frmZAVPopupActions::instance().mnushortcut(frmZAVPopupActions::kNew)->text(),
              QStringLiteral("New Corrective Action"));
    EXPECT_TRUE(frmZAVPopupActions::instance().mnushortcut(frmZAVPopupActions::kNew)->isEnabled());
}

TEST_P(LeadershipPanelTest, DoubleClickOpensTheMeetingsRecordsFolder)
{
    // The slash and the colon cannot stand in a folder name on Windows; the expected folder has a
    // dash for each, "Q1-Q2- Review".
    conn().exec(QStringLiteral("UPDATE tblZAV_MeetingTypes SET MeetingType = 'Q1/Q2: Review' WHERE MeetingTypeID = 1"));
    addMeeting({.id = 42, .name = "MR-42"});
    open();
    // The records path is still empty here, so a box appears and no folder is made.
    view->ssgrdManagementReview_DblClick();
    EXPECT_EQ(boxes(), QStringList{"ZAV - Setup Records Location|Please have your Administrator set up the ZAV records "
                                   "folders manually."});
    QTemporaryDir records;
    gReviewRecordsPath = records.path() + QStringLiteral("/Management Review Records/");
    // The base folder is made by the test; the folders for the type and the meeting below it are
    // left to the panel.
    ASSERT_TRUE(QDir().mkpath(gReviewRecordsPath));
    // The catcher takes the address the panel hands to the desktop, so no file manager opens
    // during the test.
    zavtest::UrlCatcher catcher;
    view->ssgrdManagementReview_DblClick();
    // The meeting's id is padded to six digits, so 42 becomes 000042.
    const QString folder = gReviewRecordsPath + QStringLiteral("Q1-Q2- Review/MEETING_000042");
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(QDir(folder + QStringLiteral("/Agenda")).exists()) << "the review record type's sub-folders";
    ASSERT_EQ(catcher.opened.size(), 1);
    // Both paths are cleaned, so a trailing slash on one of them makes no difference.
    EXPECT_EQ(QDir::cleanPath(catcher.opened.at(0).toLocalFile()), QDir::cleanPath(folder));
    EXPECT_TRUE(view->meetingsGrid()->selectedRows().isEmpty());
    // An id of more than six digits is kept whole and not cut.
    EXPECT_EQ(MeetingRecordsFolder(QStringLiteral("X"), 1234567), gReviewRecordsPath + QStringLiteral("X/MEETING_1234567"));
}

TEST_P(LeadershipPanelTest, ModuleTwoIsWired)
{
    // Looks the module up in the registry the way the shell does, without opening the board. The
    // handlers are checked for being set and are not called.
    const ModuleCommands* commands = FindModuleCommands(ZavModule::LeadershipAndCommitment);
    ASSERT_NE(commands, nullptr);
    EXPECT_TRUE(commands->configure);
    EXPECT_TRUE(commands->newItem);
    EXPECT_TRUE(commands->editNeedsDashboard);
    ASSERT_NE(FindDashboardPanel(ZavModule::LeadershipAndCommitment), nullptr);
    // Meetings are the parents of this module's actions, so the one added must be offered under
    // its name.
    addMeeting({.id = 4, .name = "MR-4"});
    const QList<ParentItemRow> parents = ActionParentList(ZavModule::LeadershipAndCommitment, false);
    ASSERT_EQ(parents.size(), 1);
    EXPECT_EQ(parents.at(0).reference, QStringLiteral("MR-4"));
}

}  // namespace

// Without this instantiation the tests defined with TEST_P would not run.
ZAV_INSTANTIATE_DB_TEST(LeadershipPanelTest);

}  // namespace reviewtest
