// Dashboard panel 6 on the shared register panel: set-up, the actions of the
// selected incident, the filter button, both context menus, the records
// folder and the module's wiring.
#include "IncidentsFixture.h"

#include "actionservice/ActionParents.h"
#include "actionservice/ActionsFilter.h"
#include "actionservice/frmZAVPopupActions.h"
#include "core/CellStyles.h"
#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/RecordsLocation.h"
#include "core/RegisterPanel.h"
#include "incidents/HSEFilter.h"
#include "incidents/IncidentsGrid.h"
#include "incidents/IncidentsModule.h"
#include "incidents/IncidentsPanel.h"
#include "incidents/IncidentsRegister.h"
#include "incidents/frmZAVPopupHSE.h"
#include "platform/ui/DataGrid.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "support/UrlCatcher.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zav;
using namespace incidentstest;

namespace {

// Drives the real dashboard window with scripted prompts and menus. A test adds its rows first,
// then calls open(), which builds the board and shows panel 6; the helpers below read the grid as
// text. Dialogs are replaced by functions put into incidentsPanelHooks(), which SetUp empties, so
// a test without a hook runs as if the dialog did not exist.
class IncidentsPanelTest : public IncidentsTest
{
protected:
    void SetUp() override
    {
        IncidentsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The registry, the hooks, the sort order and the filter are global and outlive a test.
        // They are cleared before InstallIncidentsPanel registers the panel, as clearing the
        // registry afterwards would take the registration away again.
        ClearShellRegistry();
        ResetShellGlobals();
        incidentsPanelHooks() = {};
        gHSESortOrder = QStringLiteral("IHReference");  // set-up puts "DEFAULT"
        gHSEFilter = HSEFilter();
        gCurrentUser.UserID = 1;
        gCurrentUser.UserName = QStringLiteral("Ann Lee");
        gCurrentUser.ZAVAccessLevel = kLevelAdministrator;
        // The filter's reset takes its location and job from these two settings; empty ones keep a
        // value from another test out of it.
        SaveRegSetting(QString(), QStringLiteral("Location"));
        SaveRegSetting(QString(), QStringLiteral("ProjectNo"));
        InstallIncidentsPanel();
        // Only the path is set. The folder is not made here, which the double-click test relies
        // on.
        gIncidentRecordsPath = QDir::homePath() + QStringLiteral("/Records/Incident Records/");
    }

    void TearDown() override
    {
        // The board goes first, while the registry and the globals it was built on still stand;
        // the base tears down last.
        board.reset();
        ClearShellRegistry();
        ClearActionParentSources();
        incidentsPanelHooks() = {};
        gHSESortOrder = kDefaultSortOrder;
        gIncidentRecordsPath.clear();
        IncidentsTest::TearDown();
    }

    // Incident id occurred on day id of 2026 (the default order lists the
    // highest id first).
    void incident(int id, const QString& details, int status = 1, int level = 1, const QString& closed = {})
    {
        // The reference is padded to three digits and the date is 1 January plus id days: id 9
        // gives IH-009 on 10 January. Status and close date are set apart, so an incident can have
        // a close date and still be listed.
        addIncident({.id = id, .reference = QStringLiteral("IH-%1").arg(id, 3, 10, QLatin1Char('0')), .status = status,
                     .occurred = QDate(2026, 1, 1).addDays(id).toString(Qt::ISODate), .details = details, .risk = level,
                     .closed = closed, .tracking = QStringLiteral("Tracking %1").arg(id)});
    }
    void action(int id, int ihID, const QString& title)
    {
        // ModuleNo 6 together with fIHID ties the action to its incident; both are needed, as a
        // parent in another module can have the same number.
        insert(QStringLiteral("tblZAV_ActionsRegister"),
               {{"ActionID", id}, {"ModuleNo", 6}, {"fIHID", ihID}, {"ActionTitle", title}, {"DateRaised", "2026-02-01"},
                {"PriorityLevel", 1}, {"Closed", 0}});
    }

    void open()
    {
        board = std::make_unique<frmZAV>();
        view = IncidentsPanelView::find(*board);
        ASSERT_NE(view, nullptr);
        grid = view->grid();
        board->ShowPanel(6);
    }

    // One text holds the rows in grid order, so a single comparison checks both filter and sort.
    QString references() const
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->cell(r, QStringLiteral("IHReference"));
        return out.join(QLatin1Char(','));
    }
    QString current() const { return grid->cell(grid->currentRow(), QStringLiteral("IHReference")); }
    QString count() const { return view->countLabel()->text(); }
    void choose(const QString& reference)
    {
        // The row is looked up by the reference as shown, and making it current sets off the row
        // change that loads the details and the actions.
        grid->setCurrentRow(grid->gridModel()->findRow(grid->columnIndex(QStringLiteral("IHReference")), reference));
    }

    // The only owner. view and grid point into the board and are good only until it is reset.
    std::unique_ptr<frmZAV> board;
    IncidentsPanelView* view = nullptr;
    ui::DataGrid* grid = nullptr;
};

TEST_P(IncidentsPanelTest, SetUpShowsTheOpenIncidentsWithTheFirstOnesActions)
{
    // Levels 2 and 4 end up in rows 1 and 0, because the later incident 2 is listed first; the
    // style checks below count on that.
    incident(1, QStringLiteral("Slip"), 1, 2);
    incident(2, QStringLiteral("Burn"), 3, 4);
    incident(3, QStringLiteral("Closed one"), 7);
    action(40, 2, QStringLiteral("Lag the pipe"));
    action(41, 1, QStringLiteral("Dry the floor"));
    // Another module's action with the same parent number.
    insert(QStringLiteral("tblZAV_ActionsRegister"),
           {{"ActionID", 42}, {"ModuleNo", 4}, {"fSIRID", 2}, {"ActionTitle", "Not this"}, {"DateRaised", "2026-02-01"},
            {"PriorityLevel", 1}, {"Closed", 0}});
    open();
    EXPECT_EQ(gHSESortOrder, kDefaultSortOrder);
    EXPECT_EQ(references(), QStringLiteral("IH-002,IH-001")) << "closed incidents are left out";
    EXPECT_EQ(current(), QStringLiteral("IH-002"));
    // The position counts from 1, and the total counts only the rows shown.
    EXPECT_EQ(count(), QStringLiteral("Item 1 of 2"));
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("Burn"));
    EXPECT_EQ(view->trackingBox()->toPlainText(), QStringLiteral("Tracking 2"));
    ASSERT_EQ(view->actionsGrid()->rowCount(), 1);
    EXPECT_EQ(view->actionsGrid()->cell(0, QStringLiteral("ActionTitle")), QStringLiteral("Lag the pipe"));
    EXPECT_EQ(gHSEActionsFilter.ParentID, 2);
    EXPECT_EQ(CellStyleOf(*grid, QStringLiteral("RiskLevel"), 0), QStringLiteral("Catastrophic"));
    EXPECT_EQ(CellStyleOf(*grid, QStringLiteral("RiskLevel"), 1), QStringLiteral("Moderate"));
    // No stored layout: the design's order; the lower classifications out of view.
    EXPECT_EQ(grid->columnName(grid->columnAtPosition(0)), QStringLiteral("IHReference"));
    EXPECT_EQ(grid->columnName(grid->columnAtPosition(1)), QStringLiteral("SystemName"));
    EXPECT_EQ(grid->columnName(grid->columnAtPosition(2)), QStringLiteral("IHDetails"));
    // Out of view by a width of 0, unlike IHID, which is reported as hidden.
    EXPECT_EQ(grid->columnWidthTwips(grid->columnIndex(QStringLiteral("Classification2"))), 0);
    EXPECT_EQ(grid->columnWidthTwips(grid->columnIndex(QStringLiteral("Classification3"))), 0);
    EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("IHID")));
    auto* actions = view->actionsGrid();
    EXPECT_EQ(actions->columnName(actions->columnAtPosition(0)), QStringLiteral("ActionTitle"));
    EXPECT_EQ(actions->columnName(actions->columnAtPosition(2)), QStringLiteral("ActionDescription"));

    grid->setCurrentRow(1);  // a row change
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("Slip"));
    ASSERT_EQ(view->actionsGrid()->rowCount(), 1);
    EXPECT_EQ(view->actionsGrid()->cell(0, QStringLiteral("ActionTitle")), QStringLiteral("Dry the floor"));
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

TEST_P(IncidentsPanelTest, AnEmptyRegisterShowsNothingAndOffersOnlyNew)
{
    open();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(count(), QStringLiteral("Item 0 of 0"));
    EXPECT_EQ(view->actionsGrid()->rowCount(), 0);
    view->registerPanel().Search();
    EXPECT_EQ(board->statusText(), QStringLiteral("Searched to end of list!"));

    ui::ScopedScriptedPopupChooser menu;
    // New is chosen from the menu while showDetails is empty, so the command ends in the status
    // text checked below instead of a dialog.
    menu->queueChoice(frmZAVPopupHSE::kNew);
    view->ssgrdHSE_ContextMenu({});
    ASSERT_EQ(menu->popups().size(), 1);
    const auto& items = menu->popups().first().items;
    EXPECT_TRUE(items.at(frmZAVPopupHSE::kNew).enabled);
    EXPECT_FALSE(items.at(frmZAVPopupHSE::kEdit).enabled);
    EXPECT_FALSE(items.at(frmZAVPopupHSE::kNewAction).enabled);
    EXPECT_FALSE(items.at(frmZAVPopupHSE::kViewActions).visible);
    EXPECT_EQ(items.at(frmZAVPopupHSE::kViewActions).caption, QStringLiteral("View Related Actions"));
    // Without the details dialog the command is not offered yet.
    EXPECT_EQ(board->statusText(), QStringLiteral("Requested function not available!"));

    // Called straight, past the menu that greys them out: each must notice the empty grid itself
    // and say so in a box.
    view->EditIncident();
    view->NewAction();
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("ZAV - Edit Accident/Incident/Hazard|There are no items to edit."),
                                    QStringLiteral("ZAV - Assign Corrective Action|There are no Incidents/Hazards to "
                                                   "assign corrective actions.")}));
}

TEST_P(IncidentsPanelTest, TheMenuOpensTheDetailsAndKeepsTheEditedPlace)
{
    incident(1, QStringLiteral("a"));
    incident(2, QStringLiteral("b"));
    // Status 2 with a close date: the filter goes by status and still lists it, while the menu
    // goes by the date and offers no new action.
    incident(3, QStringLiteral("c"), 2, 1, QStringLiteral("2026-03-01"));
    QList<int> opened;
    // Stands in for the details dialog. Id 0 asks for a new incident, and the id returned is the
    // one the panel makes current after loading again.
    incidentsPanelHooks().showDetails = [this, &opened](QWidget*, int id) {
        opened << id;
        if (id == 0) {
            incident(9, QStringLiteral("new one"));
            return 9;
        }
        // The edit closes incident 2, which the filter then hides.
        conn().exec(QStringLiteral("UPDATE tblHSE_IncidentsHazardsRegister SET fIHStatusID = 7 WHERE IHID = ?"), {id});
        return id;
    };
    open();
    ui::ScopedScriptedPopupChooser menu;
    // One answer for each of the three menus opened below, used in this order.
    menu->queueChoice(frmZAVPopupHSE::kNew).queueChoice(frmZAVPopupHSE::kEdit).queueDismiss();
    view->ssgrdHSE_ContextMenu({});
    EXPECT_EQ(current(), QStringLiteral("IH-009")) << "the saved incident is current";
    EXPECT_EQ(count(), QStringLiteral("Item 1 of 4"));
    // The list is 9, 3, 2, 1, so IH-002 holds the third row. Once the edit has closed it the list
    // is 9, 3, 1, and the third row is IH-001, which becomes current.
    choose(QStringLiteral("IH-002"));
    view->ssgrdHSE_ContextMenu({});
    EXPECT_EQ(references(), QStringLiteral("IH-009,IH-003,IH-001"));
    EXPECT_EQ(current(), QStringLiteral("IH-001")) << "the place the edited incident held";
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("a"));
    choose(QStringLiteral("IH-003"));
    view->ssgrdHSE_ContextMenu({});
    EXPECT_EQ(opened, (QList<int>{0, 2}));
    ASSERT_EQ(menu->popups().size(), 3);
    const auto& closedMenu = menu->popups().at(2);
    EXPECT_FALSE(closedMenu.items.at(frmZAVPopupHSE::kNewAction).enabled) << "no action on a closed incident";
    EXPECT_TRUE(closedMenu.items.at(frmZAVPopupHSE::kEdit).enabled);
    // The popup is one shared instance. What was disabled for the closed incident must be enabled
    // again and the tag emptied once the menu is gone, or the next use would start from the old
    // state.
    EXPECT_TRUE(frmZAVPopupHSE::instance().mnushortcut(frmZAVPopupHSE::kNewAction)->isEnabled());
    EXPECT_TRUE(frmZAVPopupHSE::instance().tag().isEmpty());
}

TEST_P(IncidentsPanelTest, TheActionsMenuFollowsTheSelectedIncident)
{
    incident(1, QStringLiteral("a"), 1, 1, QStringLiteral("2026-03-01"));
    incident(2, QStringLiteral("b"));
    action(40, 2, QStringLiteral("Lag the pipe"));
    open();
    ui::ScopedScriptedPopupChooser menu;
    menu->queueDismiss().queueDismiss();
    QTest::mouseClick(view->actionsGrid()->viewport(), Qt::RightButton);
    // Incident 1 has no actions and a close date, so both commands are off, each for its own
    // reason.
    choose(QStringLiteral("IH-001"));
    EXPECT_EQ(view->actionsGrid()->rowCount(), 0);
    QTest::mouseClick(view->actionsGrid()->viewport(), Qt::RightButton);
    ASSERT_EQ(menu->popups().size(), 2);
    const auto& first = menu->popups().at(0).items;
    EXPECT_TRUE(first.at(frmZAVPopupActions::kNew).enabled);
    EXPECT_TRUE(first.at(frmZAVPopupActions::kEdit).enabled);
    EXPECT_FALSE(first.at(frmZAVPopupActions::kSendAll).visible);
    const auto& closed = menu->popups().at(1).items;
    EXPECT_FALSE(closed.at(frmZAVPopupActions::kNew).enabled) << "the incident has a close date";
    EXPECT_FALSE(closed.at(frmZAVPopupActions::kEdit).enabled) << "no actions";
}

TEST_P(IncidentsPanelTest, TheFilterButtonRunsTheDialogAndItsRightClickResets)
{
    incident(1, QStringLiteral("a"));
    incident(2, QStringLiteral("b"));
    int dialogs = 0;
    // The hook returns nothing; it leaves its choice in the global filter, and the panel has to
    // load again from there. The switch is needed too, as a reference without it is ignored.
    incidentsPanelHooks().showFilter = [&dialogs](QWidget*) {
        ++dialogs;
        gHSEFilter.Reference = QStringLiteral("IH-001");
        gHSEFilter.CriterionOn[HSEFilter::kReference] = true;
    };
    open();
    auto* button = board->findChild<QPushButton*>(QStringLiteral("cmdHSEFilter"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("FILTER"));
    button->click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(references(), QStringLiteral("IH-001"));
    // Set by hand to see what the right click leaves alone: it resets the filter and loads again
    // without the dialog, but ascending references remain instead of newest first.
    gHSESortOrder = QStringLiteral("IHReference");
    QTest::mouseClick(button, Qt::RightButton);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(references(), QStringLiteral("IH-001,IH-002")) << "the sort order stays";
    EXPECT_FALSE(gHSEFilter.CriterionOn[HSEFilter::kReference]);
}

TEST_P(IncidentsPanelTest, HeaderClicksSortAndTheIncidentStaysCurrent)
{
    incident(1, QStringLiteral("a"), 2);
    incident(2, QStringLiteral("b"), 1);
    incident(3, QStringLiteral("c"), 4);
    open();
    // The last row of the default order, so keeping the row number instead of the incident would
    // show: after the first sort by status IH-001 is in the first row.
    choose(QStringLiteral("IH-001"));
    const int status = grid->columnIndex(QStringLiteral("Status"));
    emit grid->headClick(status);
    EXPECT_EQ(gHSESortOrder, QStringLiteral("IHStatus, DateOccurred DESC"));
    EXPECT_EQ(references(), QStringLiteral("IH-001,IH-002,IH-003")) << "Initial Response, Raised, Under Investigation";
    EXPECT_EQ(current(), QStringLiteral("IH-001"));
    emit grid->headClick(status);
    EXPECT_EQ(references(), QStringLiteral("IH-003,IH-002,IH-001"));
    // This column has no sort of its own, so the click goes back to the default order.
    emit grid->headClick(grid->columnIndex(QStringLiteral("IHDetails")));
    EXPECT_EQ(gHSESortOrder, kDefaultSortOrder);
    EXPECT_EQ(current(), QStringLiteral("IH-001"));
}

TEST_P(IncidentsPanelTest, ADoubleClickOpensTheFolderOfTheStoredReference)
{
    // Digits only: the grid shows 123, but the folder must carry the stored 000123.
    addIncident({.id = 1, .reference = QStringLiteral("000123")});
    addIncident({.id = 2, .reference = QStringLiteral("IH:7"), .occurred = QStringLiteral("2026-01-01")});
    insert(QStringLiteral("tblZAV_RecordsFolders"),
           {{"RecordTypeID", kRecordIncident}, {"RecordsFolderID", 91}, {"RecordsFolderName", "Statements"}, {"Active", 1}});
    open();
    ASSERT_EQ(references(), QStringLiteral("123,IH:7"));
    // The records root does not exist yet, so the first double click ends in a box.
    view->ssgrdHSE_DblClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Setup Records Location|Please have your Administrator set up "
                                                  "the ZAV records folders manually.")});
    // With the root in place, the incident's own folder and its Statements subfolder are made on
    // the way.
    ASSERT_TRUE(QDir().mkpath(gIncidentRecordsPath));
    zavtest::UrlCatcher urls;
    view->ssgrdHSE_DblClick();
    choose(QStringLiteral("IH:7"));
    view->ssgrdHSE_DblClick();
    ASSERT_EQ(urls.opened.size(), 2);
    EXPECT_EQ(urls.opened.at(0).toLocalFile(), QFileInfo(gIncidentRecordsPath + QStringLiteral("000123")).absoluteFilePath());
    EXPECT_EQ(urls.opened.at(1).toLocalFile(), QFileInfo(gIncidentRecordsPath + QStringLiteral("IH-7")).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(gIncidentRecordsPath + QStringLiteral("000123/Statements")).isDir());
    EXPECT_EQ(boxes().size(), 1);
}

TEST_P(IncidentsPanelTest, TheModuleWiresPanelConfigurationAndActionParents)
{
    // SetUp has installed the panel alone. Once cleared, the registry shows what
    // InstallIncidentsModule wires by itself.
    ClearShellRegistry();
    InstallIncidentsModule();
    EXPECT_NE(FindDashboardPanel(ZavModule::AccidentIncidentAndHazard), nullptr);
    const ModuleCommands* commands = FindModuleCommands(ZavModule::AccidentIncidentAndHazard);
    ASSERT_NE(commands, nullptr);
    EXPECT_TRUE(bool(commands->configure));
    // New, Edit and Raise join with the details dialog.
    EXPECT_EQ(bool(commands->newItem), bool(incidentsPanelHooks().showDetails));
    EXPECT_EQ(bool(commands->raiseNewItem), bool(incidentsPanelHooks().showDetails));
    // Added after the install, so the parents must be read from the table when they are asked for.
    incident(1, QStringLiteral("a"));
    ASSERT_EQ(ActionParentList(ZavModule::AccidentIncidentAndHazard, false).size(), 1);
    EXPECT_EQ(ActionParentDetail(ZavModule::AccidentIncidentAndHazard, 1, QStringLiteral("Details")), QStringLiteral("a"));
    EXPECT_TRUE(bool(incidentsPanelHooks().showFilter));
}

}  // namespace

ZAV_INSTANTIATE_DB_TEST(IncidentsPanelTest);
