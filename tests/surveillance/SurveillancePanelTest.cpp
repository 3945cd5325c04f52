// Dashboard panel 5: the plan and the findings that follow its current
// activity, the FILTER buttons, the two context menus and the plan advance.
#include "SurveillanceFixture.h"

#include "actionservice/frmZAVPopupActions.h"
#include "core/CellStyles.h"
#include "core/RegisterPanel.h"
#include "improvements/frmZAVDetailsSIR.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "shell/PanelSplitter.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "support/ComboDriver.h"
#include "support/UrlCatcher.h"
#include "surveillance/ADIPlan.h"
#include "surveillance/FindingRecord.h"
#include "surveillance/FindingsGrid.h"
#include "surveillance/SurveillanceModule.h"
#include "surveillance/SurveillancePanel.h"
#include "surveillance/SurveillancePopups.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QPushButton>

#include <gtest/gtest.h>

namespace surveillancetest {

using namespace zav;

// Runs the real dashboard board over a small known set of rows, with the dialogs behind the panel
// replaced by hooks. SetUp fills the database and the global filters but creates no board; a test
// calls open() when its own changes to the data are done, because the panel loads its grids then.
class SurveillancePanelTest : public SurveillanceTest
{
protected:
    void SetUp() override
    {
        SurveillanceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ClearShellRegistry();
        ResetShellGlobals();
        // Copied before the hooks are emptied below, so that TearDown can put them back and a test
        // can check which ones were set.
        saved_ = surveillancePanelHooks();
        InstallSurveillanceModule();
        // Installing the module comes first, so the hooks are still empty when the test starts. A
        // test that needs a dialog assigns a lambda that plays its part.
        surveillancePanelHooks().showActivity = nullptr;
        surveillancePanelHooks().showFinding = nullptr;
        surveillancePanelHooks().showPlanFilter = nullptr;
        surveillancePanelHooks().showFindingsFilter = nullptr;
        // Both sort orders start away from the default, so the first test can tell that opening
        // the panel resets them.
        gADIPlanSortOrder = QStringLiteral("ADIReference");  // set-up puts "DEFAULT"
        gADIFindingsSortOrder = QStringLiteral("Failed");
        gADIFindingsFilter = ADIFindingsFilter();
        logInAs(kLevelAdministrator);
        // Planned in the reset range; the next upcoming one (20) is chosen.
        addActivity({.id = 10, .reference = QStringLiteral("ADI-0010"), .type = 1,
                     .actualStart = daysFromToday(-20), .plannedStart = daysFromToday(-20),
                     .plannedEnd = daysFromToday(-19)});
        addActivity({.id = 20, .reference = QStringLiteral("ADI-0020"), .type = 2, .actualStart = {},
                     .plannedStart = daysFromToday(10), .plannedEnd = daysFromToday(11)});
        addActivity({.id = 30, .reference = QStringLiteral("ADI-0030"), .type = 3,
                     .actualStart = daysFromToday(-30), .plannedStart = daysFromToday(-30),
                     .plannedEnd = daysFromToday(-29), .cancelled = 1});
        // Activity 10 has two findings, 20 has one and 30 has none, so the ids in the findings
        // grid tell which activity it follows.
        addFinding({.id = 1, .adi = 10, .details = QStringLiteral("Ten A")});
        addFinding({.id = 2, .adi = 10, .details = QStringLiteral("Ten B"), .failed = 1});
        addFinding({.id = 3, .adi = 20, .details = QStringLiteral("Twenty")});
    }

    void TearDown() override
    {
        // The board goes first, while the registry and hooks it was built with are still in place.
        board.reset();
        ClearShellRegistry();
        // The hooks and sort orders are global and would carry over into the next test, along with
        // any lambda that refers to a finished test's locals.
        surveillancePanelHooks() = saved_;
        gADIPlanSortOrder = kDefaultSortOrder;
        gADIFindingsSortOrder = kDefaultSortOrder;
        SurveillanceTest::TearDown();
    }

    void open()
    {
        // The view and grids belong to the board, so these pointers are valid only until the board
        // is reset. They are fetched before ShowPanel so that a test has them as soon as the panel
        // is shown.
        board = std::make_unique<frmZAV>();
        view = SurveillancePanelView::find(*board);
        // A failure here ends only open(), not the test that called it.
        ASSERT_NE(view, nullptr);
        plan = view->planGrid();
        findings = view->findingsGrid();
        board->ShowPanel(5);
    }

    // Reads what the grid shows, row by row in its present order. It hides the base fixture's
    // column(), which reads the table instead.
    QStringList column(const ui::DataGrid* grid, const char* name) const
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->cell(r, QLatin1String(name));
        return out;
    }
    QString currentActivity() const { return plan->cell(plan->currentRow(), QStringLiteral("ADIID")); }
    // Finds the row by activity id, since its position depends on the sort order. Changing the
    // current row is also what makes the findings reload.
    void choosePlanRow(const QString& adiID)
    {
        plan->setCurrentRow(plan->gridModel()->findRow(plan->columnIndex(QStringLiteral("ADIID")), adiID));
    }

    std::unique_ptr<frmZAV> board;
    SurveillancePanelView* view = nullptr;
    ui::DataGrid* plan = nullptr;
    ui::DataGrid* findings = nullptr;
    SurveillancePanelHooks saved_;
};

// Opening selects activity 20 and passes it on: its id and reference go into the findings filter,
// the reference box is switched on, and the findings grid shows finding 3 alone.
TEST_P(SurveillancePanelTest, SetUpShowsThePlanAndTheFindingsOfItsActivity)
{
    open();
    EXPECT_EQ(gADIPlanSortOrder, kDefaultSortOrder);
    EXPECT_EQ(gADIFindingsSortOrder, kDefaultSortOrder);
    const QString format = sys::shortDateFormat();
    EXPECT_EQ(view->planCaption()->text(),
              QStringLiteral("ZAV System Surveillance Plan  (From %1 to %2)")
                  .arg(sys::today().addDays(-182).toString(format),
                       sys::today().addDays(365).toString(format)));
    EXPECT_EQ(plan->rowCount(), 3);
    EXPECT_EQ(currentActivity(), QStringLiteral("20"));
    EXPECT_EQ(column(findings, "FindingID"), QStringList{QStringLiteral("3")});
    // The current row is set without being highlighted, so a selection would mean that loading had
    // marked a row.
    EXPECT_TRUE(findings->selectedRows().isEmpty());
    EXPECT_EQ(gADIFindingsFilter.ADIID, 20);
    EXPECT_EQ(gADIFindingsFilter.Reference, QStringLiteral("ADI-0020"));
    EXPECT_TRUE(gADIFindingsFilter.CriterionOn[ADIFindingsFilter::kReference]);
    EXPECT_EQ(gADIFilter.Reference, QStringLiteral("ADI-0020"));
    const int row20 = plan->currentRow();
    // Activity 20 is of type 2, which this fixture stores with level 4.
    EXPECT_EQ(CellStyleOf(*plan, QStringLiteral("RiskLevel"), row20), QStringLiteral("Catastrophic"));

    choosePlanRow(QStringLiteral("10"));  // the user moves
    EXPECT_EQ(column(findings, "Finding"), (QStringList{"Ten A", "Ten B"}));
    // Row 1 is "Ten B", the only finding stored as failed.
    EXPECT_EQ(CellStyleOf(*findings, QStringLiteral("Result"), 1), QStringLiteral("Failed"));
    EXPECT_EQ(gADIFindingsFilter.ADIID, 10);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(SurveillancePanelTest, TheModuleOffersItsPanelCommandsAndConfiguration)
{
    EXPECT_TRUE(IsModuleBuilt(ZavModule::AuditDrillAndInspection));
    ASSERT_NE(FindDashboardPanel(ZavModule::AuditDrillAndInspection), nullptr);
    const ModuleCommands* commands = FindModuleCommands(ZavModule::AuditDrillAndInspection);
    ASSERT_NE(commands, nullptr);
    EXPECT_TRUE(commands->newItem && commands->editItem && commands->configure);
    // Looks at the saved copy because SetUp has emptied the live hooks.
    EXPECT_TRUE(saved_.showFinding && saved_.showPlanFilter && saved_.showFindingsFilter);

    // The improvement request's list of activities: recent ones for a new
    // request, completed ones for a stored one, a blank row first.
    const auto& list = detailsListSources().GetADIsList;
    ASSERT_TRUE(list);
    ui::DataCombo combo;
    combo.setColumns({QStringLiteral("ADIID"), QStringLiteral("ADIReference"), QStringLiteral("ADIType")},
                     QStringLiteral("ADIReference"));
    // Within 30 days only activity 10 qualifies: it started 20 days ago, while 20 has no actual
    // start.
    list(combo, DetailsListSources::ADIMode::Recent, 30);
    EXPECT_EQ(zavtest::ComboNames(&combo), (QStringList{"", "ADI-0010"})) << "30 was cancelled";
    EXPECT_EQ(combo.currentRow(), 0);
    // No activity in the fixture has an actual end, so only the blank row is left.
    list(combo, DetailsListSources::ADIMode::Completed, 0);
    EXPECT_EQ(zavtest::ComboNames(&combo), QStringList{QString()}) << "none has ended";
}

TEST_P(SurveillancePanelTest, AnEmptyPlanEmptiesTheFindings)
{
    // Moves all planned starts far before the reset range. This has to happen before open(), which
    // loads the plan.
    conn().exec(QStringLiteral("UPDATE tblADI_Register SET PlannedStart = '2001-01-01'"));
    open();
    EXPECT_EQ(plan->rowCount(), 0);
    EXPECT_EQ(findings->rowCount(), 0);
    EXPECT_TRUE(gADIFilter.Reference.isEmpty());
}

// A left click runs the filter dialog and reloads from the global filter; a right click resets
// that filter to the plan's current activity.
TEST_P(SurveillancePanelTest, TheFindingsFilterResetFollowsThePlanAgain)
{
    open();
    int shown = 0;
    // Stands in for the dialog by changing the global filter directly. With the reference
    // criterion off, the findings of all activities are listed.
    surveillancePanelHooks().showFindingsFilter = [&shown](QWidget*) {
        ++shown;
        gADIFindingsFilter.CriterionOn[ADIFindingsFilter::kReference] = false;  // the user switched it off
    };
    view->cmdADIFindingsFilter_Click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(column(findings, "FindingID"), (QStringList{"1", "2", "3"}));
    view->cmdADIFindingsFilter_RightClick();
    EXPECT_TRUE(gADIFindingsFilter.CriterionOn[ADIFindingsFilter::kReference]);
    EXPECT_EQ(column(findings, "FindingID"), QStringList{QStringLiteral("3")});
    EXPECT_TRUE(findings->selectedRows().isEmpty());
}

// Reloading the plan must not fall back to the upcoming activity 20, so the test first moves to 10
// and checks that it stays current after the filter and after the header click.
TEST_P(SurveillancePanelTest, ThePlanFilterReloadsAndKeepsTheActivity)
{
    open();
    choosePlanRow(QStringLiteral("10"));
    surveillancePanelHooks().showPlanFilter = [](QWidget*) {
        gADIFilter.CriterionOn[ADIFilter::kPlanned] = false;  // the dialog ran: all dates
    };
    view->cmdADIFilter_Click();
    EXPECT_EQ(currentActivity(), QStringLiteral("10"));
    EXPECT_EQ(view->planCaption()->text(), QStringLiteral("ZAV System Surveillance Plan  (All Dates)"));
    EXPECT_EQ(column(findings, "FindingID"), (QStringList{"1", "2"}));
    // A header click keeps the activity too.
    view->planPanel().headClick(plan->columnIndex(QStringLiteral("ADIReference")));
    EXPECT_EQ(gADIPlanSortOrder, QStringLiteral("ADIReference"));
    // With the planned range off, all three activities are listed in order of reference, which
    // here is also the order of id.
    EXPECT_EQ(column(plan, "ADIID"), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(currentActivity(), QStringLiteral("10"));
    view->cmdADIFilter_RightClick();
    EXPECT_TRUE(gADIFilter.CriterionOn[ADIFilter::kPlanned]);
    EXPECT_EQ(gADIPlanSortOrder, QStringLiteral("ADIReference")) << "the reset keeps the sort";
}

// Opens the menu for three situations and compares the item states recorded each time: an activity
// not started, a cancelled one, and a started one with a low-level user.
TEST_P(SurveillancePanelTest, ThePlanMenuOffersWhatTheActivityAllows)
{
    open();
    ui::ScopedScriptedPopupChooser menu;
    // One dismissal for each of the three menus below, so nothing is chosen and only the offered
    // items count.
    menu->queueDismiss().queueDismiss().queueDismiss();
    view->ssgrdADIPlan_ContextMenu({});  // 20: not started
    choosePlanRow(QStringLiteral("30"));  // cancelled
    view->ssgrdADIPlan_ContextMenu({});
    choosePlanRow(QStringLiteral("10"));
    // The rights change while the board stays open, so the third menu has to work them out afresh.
    // A new finding is still offered because activity 10 has started, but the plan advance is not.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess"));
    logInAs(0);
    view->ssgrdADIPlan_ContextMenu({});
    ASSERT_EQ(menu->popups().size(), 3);
    using namespace PopupADI;
    const auto enabled = [&menu](int popup, int item) { return menu->popups().at(popup).items.at(item).enabled; };
    EXPECT_FALSE(enabled(0, kNewFinding));
    EXPECT_TRUE(enabled(0, kEditActivity));
    EXPECT_TRUE(enabled(0, kAdvancePlan));
    EXPECT_FALSE(menu->popups().at(0).items.at(kSendAppointments).visible);
    EXPECT_FALSE(enabled(1, kNewFinding));
    EXPECT_TRUE(enabled(2, kNewFinding));
    EXPECT_FALSE(enabled(2, kAdvancePlan));
    // The popup form is shared between openings, so states set for one menu must not remain on it.
    EXPECT_TRUE(frmZAVPopupADI().mnushortcut(kAdvancePlan)->isEnabled()) << "enabled again after the menu";
    EXPECT_TRUE(frmZAVPopupADI().tag().isEmpty());
}

TEST_P(SurveillancePanelTest, ANewFindingFromThePlanBecomesTheCurrentFinding)
{
    open();
    choosePlanRow(QStringLiteral("10"));
    int askedFor = -1;
    // Acts as a dialog that saves: it stores finding 4 and returns its id. The panel reloads and
    // makes the row with the returned id current.
    surveillancePanelHooks().showFinding = [this, &askedFor](QWidget*, int findingID, int adiID) {
        askedFor = adiID;
        // A finding id of 0 asks for a new finding.
        EXPECT_EQ(findingID, 0);
        addFinding({.id = 4, .adi = adiID, .details = QStringLiteral("Ten C")});
        return 4;
    };
    ui::ScopedScriptedPopupChooser menu;
    menu->queueChoice(PopupADI::kNewFinding);
    view->ssgrdADIPlan_ContextMenu({});
    EXPECT_EQ(askedFor, 10);
    EXPECT_EQ(column(findings, "FindingID"), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(findings->cell(findings->currentRow(), QStringLiteral("FindingID")), QStringLiteral("4"));
    EXPECT_TRUE(findings->selectedRows().isEmpty());
}

// The findings are removed before open(), so there is nothing to edit and only a new finding can
// be chosen.
TEST_P(SurveillancePanelTest, TheFindingsMenu)
{
    conn().exec(QStringLiteral("DELETE FROM tblADI_Findings"));
    open();
    int opened = 0;
    int activity = 0;
    // Returns the id it was given, 0 for a new finding, and stores nothing. The grid therefore
    // stays empty for the second menu.
    surveillancePanelHooks().showFinding = [&opened, &activity](QWidget*, int findingID, int adiID) {
        ++opened;
        activity = adiID;
        return findingID;
    };
    ui::ScopedScriptedPopupChooser menu;
    menu->queueChoice(PopupADIFindings::kNewFinding).queueChoice(PopupADIFindings::kEditFinding);
    view->ssgrdADIFindings_ContextMenu({});
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(activity, 20) << "offered for an activity not started too";
    view->ssgrdADIFindings_ContextMenu({});
    ASSERT_EQ(menu->popups().size(), 2);
    EXPECT_TRUE(menu->popups().at(0).items.at(PopupADIFindings::kNewFinding).enabled);
    EXPECT_FALSE(menu->popups().at(0).items.at(PopupADIFindings::kEditFinding).enabled);
    // The disabled item was not chosen: nothing opened.
    EXPECT_EQ(opened, 1);
}

// The hook returns the edited finding's id, so after the reload row 1 of activity 10, finding 2,
// must be current again instead of the first row.
TEST_P(SurveillancePanelTest, EditingAFindingKeepsItCurrent)
{
    open();
    choosePlanRow(QStringLiteral("10"));
    findings->setCurrentRow(1);
    int edited = 0;
    surveillancePanelHooks().showFinding = [&edited](QWidget*, int findingID, int) {
        edited = findingID;
        return findingID;
    };
    ui::ScopedScriptedPopupChooser menu;
    menu->queueChoice(PopupADIFindings::kEditFinding);
    view->ssgrdADIFindings_ContextMenu({});
    EXPECT_EQ(edited, 2);
    EXPECT_EQ(findings->cell(findings->currentRow(), QStringLiteral("FindingID")), QStringLiteral("2"));
}

// With no dialog hooked in, the command ends in a status text. Once a hook is set, the same menu
// opens it with the current activity's id, and a returned 0 leaves that activity current.
TEST_P(SurveillancePanelTest, ActivityCommandsNeedTheActivityDialog)
{
    open();
    ui::ScopedScriptedPopupChooser menu;
    menu->queueChoice(PopupADI::kNewActivity);
    view->ssgrdADIPlan_ContextMenu({});
    EXPECT_EQ(board->statusText(), QStringLiteral("Requested function not available!"));
    QList<int> opened;
    surveillancePanelHooks().showActivity = [&opened](QWidget*, int id) {
        opened << id;
        return 0;  // closed without saving
    };
    menu->queueChoice(PopupADI::kEditActivity);
    view->ssgrdADIPlan_ContextMenu({});
    EXPECT_EQ(opened, QList<int>{20});
    EXPECT_EQ(currentActivity(), QStringLiteral("20"));
}

// Goes through the prompt three times: cancelled, answered with text that is no date, and answered
// with a date. Only the last may change the sort orders and filters.
TEST_P(SurveillancePanelTest, AdvancingThePlanShowsAllDatesAndResetsTheFindings)
{
    open();
    // Gives the plan a sort order other than the default, so that both keeping it and resetting it
    // can be seen.
    view->planPanel().headClick(plan->columnIndex(QStringLiteral("ADIReference")));
    ui::ScopedScriptedPopupChooser menu;
    menu->queueChoice(PopupADI::kAdvancePlan).queueChoice(PopupADI::kAdvancePlan).queueChoice(PopupADI::kAdvancePlan);
    prompt().queueCancel().queueText(QStringLiteral("not a date"));
    view->ssgrdADIPlan_ContextMenu({});
    view->ssgrdADIPlan_ContextMenu({});
    EXPECT_EQ(gADIPlanSortOrder, QStringLiteral("ADIReference")) << "nothing changed";
    // Written in the short date format, the same one the prompt uses for its suggested date 12
    // months ahead.
    const QString target = sys::today().addDays(40).toString(sys::shortDateFormat());
    prompt().queueText(target);
    view->ssgrdADIPlan_ContextMenu({});
    ASSERT_EQ(prompt().boxCount(), 3);
    EXPECT_EQ(prompt().boxes().at(0).title, QStringLiteral("ZAV - Advance Surveillance Plan"));
    EXPECT_EQ(prompt().boxes().at(0).defaultText,
              sys::today().addMonths(12).toString(sys::shortDateFormat()));
    EXPECT_EQ(gADIPlanSortOrder, kDefaultSortOrder);
    EXPECT_EQ(gADIFindingsSortOrder, kDefaultSortOrder);
    EXPECT_FALSE(gADIFilter.CriterionOn[ADIFilter::kPlanned]);
    EXPECT_EQ(view->planCaption()->text(), QStringLiteral("ZAV System Surveillance Plan  (All Dates)"));
    EXPECT_FALSE(gADIFindingsFilter.CriterionOn[ADIFindingsFilter::kReference]);
    // A lower bound, because the fixture's three rows must still be listed and the test leaves
    // open how many the advance adds.
    EXPECT_GE(plan->rowCount(), 3);
}

TEST_P(SurveillancePanelTest, ADoubleClickWithoutTheRecordsFolderSaysSo)
{
    open();
    gADIRecordsPath = QStringLiteral("/nonexistent/ADI Records/");
    // The folder does not exist, so the double click must end in the message and leave no row
    // selected.
    view->ssgrdADIPlan_DblClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral(
                           "ZAV - Setup Records Location|Please have your Administrator set up the ZAV records "
                           "folders manually.")});
    EXPECT_TRUE(plan->selectedRows().isEmpty());
    // TearDown does not reset this global path, so the test clears it itself.
    gADIRecordsPath.clear();
}

// The folder is built from the records path, the type's name and the id padded to six digits:
// activity 20 gives "Fire-Evac Drill/ADI_000020", with the slash in the type replaced by a dash.
TEST_P(SurveillancePanelTest, ADoubleClickOpensTheActivitysFolderUnderItsType)
{
    open();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    gADIRecordsPath = root.path() + QStringLiteral("/ADI Records/");
    // The records folder itself must exist first; the panel creates only the folders below it.
    ASSERT_TRUE(QDir().mkpath(gADIRecordsPath));
    // Catches the address the panel opens, so the test can compare it with the expected folder.
    zavtest::UrlCatcher catcher;
    view->ssgrdADIPlan_DblClick();  // 20, a Fire/Evac Drill
    const QString folder = gADIRecordsPath + QStringLiteral("Fire-Evac Drill/ADI_000020");
    EXPECT_TRUE(QDir(folder).exists());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(QDir::cleanPath(catcher.opened.first().toLocalFile()), QDir::cleanPath(folder));
    choosePlanRow(QStringLiteral("10"));
    findings->setCurrentRow(1);
    // A double click on a finding leads to the folder of its activity, so finding 2 creates the
    // one for activity 10.
    view->ssgrdADIFindings_DblClick();  // the finding's activity, an Internal Audit
    EXPECT_TRUE(QDir(gADIRecordsPath + QStringLiteral("Internal Audit/ADI_000010")).exists());
    EXPECT_TRUE(findings->selectedRows().isEmpty());
    gADIRecordsPath.clear();
}

TEST_P(SurveillancePanelTest, TheHeightAdjusterMovesTheBorderBetweenPlanAndFindings)
{
    open();
    board->resize(1200, 900);
    // The board has to be shown and its events processed before the heights are read, so that the
    // layout has given the grids their sizes.
    board->show();
    QCoreApplication::processEvents();
    auto* bar = board->findChild<PanelSplitter*>(QStringLiteral("lblHeightAdjuster(5)"));
    ASSERT_NE(bar, nullptr);
    const int planHeight = plan->height();
    const int findingsHeight = findings->height();
    // The drag works in global coordinates. Moving 40 down from the start makes the plan 40 taller
    // at the cost of the findings.
    const int start = bar->mapToGlobal(QPoint(5, 1)).y();
    bar->beginDrag(start);
    bar->dragTo(start + 40);
    bar->endDrag();
    QCoreApplication::processEvents();
    // Two pixels of tolerance leave room for rounding in the layout.
    EXPECT_NEAR(plan->height(), planHeight + 40, 2);
    EXPECT_LT(findings->height(), findingsHeight);
    EXPECT_FALSE(board->splitterDragging());
}

// The TEST_P cases above run only through this line, which supplies the database engines as
// parameters.
ZAV_INSTANTIATE_DB_TEST(SurveillancePanelTest);

}  // namespace surveillancetest
