/*
 * Registers the corrective actions with the shell: the dashboard panel, the menu and toolbar
 * commands, two alert checks and five pages of the alert panel. Pages 1 and 2 list the user's
 * alerts through RetrieveActionAlerts and can acknowledge them. Pages 4, 5 and 7 are made by
 * alertPage() from constant AlertPage records and load assigned actions through a filter of their
 * own. Those three read and store the shared gActionsSortOrder, so a sort chosen on one carries
 * over to other actions grids. Commands look up the register panel when they run, since it may not
 * exist yet.
 */
#include "actions/ActionsModule.h"

#include "actions/CorrectiveActionsPanel.h"
#include "actions/frmZAVConfigActions.h"
#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "core/RegisterPanel.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/frmZAVDetailsActions.h"
#include "core/AccessRights.h"
#include "core/Globals.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "users/AlertLists.h"
#include "users/UserAlerts.h"

#include <QDate>

namespace zav {

namespace {

constexpr ZavModule kModule = ZavModule::CorrectiveAction;

// The alert panel's own actions filters (pages 4, 5 and 7), reset at every
// load of the panel.
ActionsFilter AlertCorrectiveActionsFilter;
ActionsFilter AlertReviewActionsFilter;
ActionsFilter AlertRiskActionsFilter;

// Open actions assigned to the user: every other criterion is wide open.
void ResetAlertActionsFilter(ActionsFilter& f, const QList<int>& modules)
{
    // Starting from a fresh filter drops whatever the previous load left, module flags included.
    f = ActionsFilter();
    f.PrioritySet = QStringLiteral("0123");
    f.AssignedTo = gCurrentUser.UserName;
    const QDate start(1930, 1, 1);
    // Read once, so that both date ranges end on the same day even if midnight passes in between.
    const QDate today = sys::today();
    f.RaisedFrom = start;
    f.RaisedTo = today;
    f.ActionByFrom = start;
    f.ActionByTo = today;
    f.ClosedFrom = start;
    f.ClosedTo = QDate(2029, 1, 1);
    f.OutstandingOnly = true;
    // Flag 6 is set for each page and the listed modules are added to it: the corrective page sets
    // 6, 12, 13 and 14, the review and risk pages set just 6. A listed number must be a valid
    // index of Flags.
    f.Flags[6] = true;
    for (int m : modules)
        f.Flags[size_t(m)] = true;
}

// A loader's answer on a grid: the row it chose becomes the current and a
// selected row.
void showLoadedRow(ui::DataGrid& grid, int row)
{
    // Clearing comes first, so a row outside the grid leaves nothing selected. In an empty grid
    // any row is outside.
    grid.clearSelection();
    if (row < 0 || row >= grid.rowCount())
        return;
    grid.setCurrentRow(row);
    grid.addSelectedRow(row);
}

int cellNumber(const ui::DataGrid& grid, int row, const char* column)
{
    // Text that is not a number, an empty cell included, reads as 0.
    return grid.cell(row, QLatin1String(column)).toInt();
}

QWidget* dialogParent()
{
    return gMainWindow;
}

// --- the alert panel's action pages -----------------------------------------

struct AlertPage
{
    const char* frameCaption;
    const char* gridName;
    const char* titlePrefix;
    int helpTopic;
    QList<AlertPageSource::ShownColumn> shown;
    // Points at one of the filters above, so the copies of a page held by its callbacks all work
    // on the same filter.
    ActionsFilter* filter;
    QList<int> switches;  // the modules of the register page
    // Also picks the loader: GetAllActions without a module, GetModuleActions with one.
    std::optional<ZavModule> module;  // none: the register (modules 4, 6 and 3)
    // Passed to GetModuleActions only, so it has no effect on a page without a module.
    bool allSystems;
    QString openingOrder;  // the sort the panel's load sets, "" to keep the one in force
};

// Due first.
const AlertPageSource::ShownColumn kAction{QStringLiteral("ActionDescription"), QStringLiteral("Action Required"), 4700};
// These column constants must stay above the pages that copy them: objects at namespace level are
// initialised in the order they are defined in a source file, and a page placed earlier would copy
// empty strings.
const AlertPageSource::ShownColumn kByWhen{QStringLiteral("ByWhen"), QStringLiteral("For Action By"), 1400};
const AlertPageSource::ShownColumn kPriority{QStringLiteral("PriorityLevel"), QStringLiteral("Priority"), 1100};
const AlertPageSource::ShownColumn kModuleColumn{QStringLiteral("ZAVModule"), QStringLiteral("ZAV Module"), 1600};

// The action text is narrower here to make room for the module column: 3500 + 1400 + 1100 + 1600 =
// 7600 twips, against 7200 for the three columns of the other two pages.
const AlertPage kCorrectivePage{"The following Corrective Actions have been assigned to you:  ",
                                "ssgrdCorrectiveActions",
                                "ZAV - Corrective Actions for ",
                                1380,
                                {{QStringLiteral("ActionDescription"), QStringLiteral("Action Required"), 3500}, kByWhen,
                                 kPriority, kModuleColumn},
                                &AlertCorrectiveActionsFilter,
                                {12, 13, 14},
                                std::nullopt,
                                true,
                                QStringLiteral("tblZAV_ActionsRegister.ByWhen ASC")};
// The opening order is empty, so this page comes up in whatever order was last stored, perhaps by
// another page.
const AlertPage kReviewPage{"The following Review Actions have been assigned to you:  ",
                            "ssgrdReviewActions",
                            "ZAV - Review Actions for ",
                            1390,
                            {kAction, kByWhen, kPriority},
                            &AlertReviewActionsFilter,
                            {},
                            ZavModule::LeadershipAndCommitment,
                            true,
                            {}};
// Risk actions of the "Not Applicable" system only: the others are in the
// corrective-actions page already.
const AlertPage kRiskPage{"The following Risk Actions have been assigned to you:  ",
                          "ssgrdRiskActions",
                          "ZAV - Risk Actions for ",
                          1640,
                          {kAction, kByWhen, kPriority},
                          &AlertRiskActionsFilter,
                          {},
                          ZavModule::RiskAndOpportunity,
                          false,
                          {}};

void loadAlertPage(const AlertPage& page, ui::DataGrid& grid, const QString& sortText)
{
    // The 0 asks for no particular action, and the loader answers with the row to make current.
    const int row = !page.module ? GetAllActions(*grid.gridModel(), *page.filter, sortText, 0)
                                 : GetModuleActions(*grid.gridModel(), *page.module, *page.filter, sortText, 0,
                                                    page.allSystems);
    showLoadedRow(grid, row);
}

// Acknowledge on the user's own action alerts: the selected action's alert
// cleared, the page filled again (moduleSelector as RetrieveActionAlerts).
void acknowledgeActionAlert(ui::DataGrid& grid, int moduleSelector)
{
    // The id has to be read and the alert cleared before the refill, which replaces the rows and
    // drops the acknowledged one.
    AlertActionUsers(grid.cell(grid.currentRow(), QStringLiteral("ActionID")).toInt(), 0, gCurrentUser.UserID,
                     QStringLiteral("CLEAR"));
    RetrieveActionAlerts(grid, moduleSelector, gCurrentUser.UserID);
}

AlertPageSource alertPage(const AlertPage& page)
{
    AlertPageSource source;
    source.frameCaption = QString::fromLatin1(page.frameCaption);
    source.gridName = QString::fromLatin1(page.gridName);
    source.titlePrefix = QString::fromLatin1(page.titlePrefix);
    source.helpTopic = page.helpTopic;
    source.shown = page.shown;
    source.columns = ActionsGridColumns();
    // Captures the page by value, because the callback outlives this call. The filter is reset
    // before each fill, and an opening order overwrites the shared one, so on the corrective page
    // a header sort lasts only until the next fill.
    source.fill = [page](ui::DataGrid& grid) {
        ResetAlertActionsFilter(*page.filter, page.switches);
        if (!page.openingOrder.isEmpty())
            gActionsSortOrder = page.openingOrder;
        loadAlertPage(page, grid, gActionsSortOrder);
    };
    source.respond = [page](ui::DataGrid& grid) {
        const int row = grid.currentRow();
        // With no current row there is no action to open.
        if (row < 0 || row >= grid.rowCount())
            return;
        int moduleNo = cellNumber(grid, row, "ModuleNo");
        int parentID = cellNumber(grid, row, "ReferenceID");
        // The register page mixes modules, so module and parent come from the row. On a module
        // page the module is fixed; the review page also passes parent 0, whereas the risk page
        // keeps the row's ReferenceID.
        if (page.module) {
            moduleNo = ModuleNo(*page.module);
            if (page.module == ZavModule::LeadershipAndCommitment)
                parentID = 0;
        }
        ShowActionDetails(grid.window(), cellNumber(grid, row, "ActionID"), moduleNo, parentID);
        // The dialog may have changed the action, so the list is loaded again. This uses the
        // default order and leaves gActionsSortOrder as it was.
        loadAlertPage(page, grid, kDefaultSortOrder);
    };
    source.headClick = [page](ui::DataGrid& grid, int column) {
        // The new order is stored before the load and the arrow, so that both show it and the next
        // click toggles from it.
        gActionsSortOrder = GetActionsSortOrder(column);
        loadAlertPage(page, grid, gActionsSortOrder);
        ShowSortArrow(grid, ActionsGrid(), gActionsSortOrder);
    };
    return source;
}

// --- the Corrective Action menu ---------------------------------------------

// The register panel of the open dashboard, nullptr when there is none.
CorrectiveActionsPanelView* registerPanel()
{
    // Looked up at each call rather than kept, since the dashboard can come and go. The answer is
    // also nullptr when the dashboard is open but its panel was not set up.
    frmZAV* board = frmZAV::instance();
    return board ? CorrectiveActionsPanelView::find(*board) : nullptr;
}

// New Action of the menu and of the toolbar; without the panel the dialog
// alone.
void NewAction(CorrectiveActionsPanelView::AfterNew after)
{
    if (CorrectiveActionsPanelView* panel = registerPanel()) {
        panel->NewAction(after);
        return;
    }
    // The same arguments as the panel's own NewAction passes: id 0 for an action that does not
    // exist yet, with no module or parent chosen. Nothing is reloaded, as there is no grid.
    ShowActionDetails(dialogParent(), 0, -1, 0);
}

}  // namespace


void InstallActionsModule()
{
    RegisterDashboardPanel(kModule, CorrectiveActionsPanel());

    ModuleCommands commands;
    commands.newItem = [] { NewAction(CorrectiveActionsPanelView::AfterNew::Nothing); };
    commands.editItem = [] {
        // Without the panel there is no current row, so the command does nothing.
        if (CorrectiveActionsPanelView* panel = registerPanel())
            panel->EditItem(QStringLiteral("There are no Actions to edit."));
    };
    commands.editNeedsDashboard = true;
    commands.configure = [] { ShowConfigActions(dialogParent()); };
    commands.toolbarNewItem = [] { NewAction(CorrectiveActionsPanelView::AfterNew::ImprovementActionsFromToolbar); };
    RegisterModuleCommands(kModule, std::move(commands));

    AlertCheck corrective;
    corrective.order = kCorrectiveActionsCheckOrder;
    corrective.quietOrder = 1;
    // The check goes by user name, as the assigned-to filter of the alert pages does, not by user
    // ID.
    corrective.run = [](const UserRecord& user, bool dueSoon) { return CheckActions(ZavModule::CorrectiveAction, user.UserName, dueSoon); };
    RegisterAlertCheck(std::move(corrective));
    AlertCheck review;
    review.order = kReviewActionsCheckOrder;
    review.quietOrder = 3;
    review.run = [](const UserRecord& user, bool dueSoon) { return CheckActions(ZavModule::LeadershipAndCommitment, user.UserName, dueSoon); };
    RegisterAlertCheck(std::move(review));

    // The user's own action alerts: corrective actions of every module, and
    // review actions.
    AlertPageSource actionAlerts;
    actionAlerts.frameCaption = QStringLiteral("You are ALERTED to the  following Corrective Actions:  ");
    actionAlerts.gridName = QStringLiteral("ssgrdCorrectiveActionAlerts");
    actionAlerts.titlePrefix = QStringLiteral("ZAV - Corrective Action Alerts for ");
    actionAlerts.helpTopic = 1640;
    actionAlerts.columns = ActionsGridColumns();
    actionAlerts.shown = {{QStringLiteral("ActionDescription"), QStringLiteral("Action Required"), 3800},
                        {QStringLiteral("ByWho"), QStringLiteral("Assigned To"), 1700}, kPriority, kModuleColumn};
    // Copied before fill and acknowledge are set, so the review page takes over only the columns
    // unchanged; caption, names, help topic and shown columns are replaced below. A field added
    // above this line is inherited by the review page too.
    AlertPageSource reviewAlerts = actionAlerts;
    // Fill and acknowledge must pass the same selector, here -1 and on the review page 2, because
    // acknowledging fills the page again and would otherwise switch it to another list.
    actionAlerts.fill = [](ui::DataGrid& grid) { RetrieveActionAlerts(grid, -1, gCurrentUser.UserID); };
    actionAlerts.acknowledge = [](ui::DataGrid& grid) { acknowledgeActionAlert(grid, -1); };
    RegisterAlertPage(1, actionAlerts);
    reviewAlerts.frameCaption = QStringLiteral("You are ALERTED to the following Review Actions:  ");
    reviewAlerts.gridName = QStringLiteral("ssgrdReviewActionAlerts");
    reviewAlerts.titlePrefix = QStringLiteral("ZAV - Review Action Alerts for ");
    reviewAlerts.helpTopic = 1620;
    reviewAlerts.shown = {kAction, kByWhen, kPriority};
    reviewAlerts.fill = [](ui::DataGrid& grid) { RetrieveActionAlerts(grid, 2, gCurrentUser.UserID); };
    reviewAlerts.acknowledge = [](ui::DataGrid& grid) { acknowledgeActionAlert(grid, 2); };
    RegisterAlertPage(2, reviewAlerts);
    RegisterAlertPage(4, alertPage(kCorrectivePage));
    RegisterAlertPage(5, alertPage(kReviewPage));
    // Taken as a copy first, because AlertPage has no field for the closing title.
    AlertPageSource risk = alertPage(kRiskPage);
    risk.closeTitlePrefix = QStringLiteral("ZAV - Risk & Opportunity Actions for ");
    RegisterAlertPage(7, risk);
}

}  // namespace zav
