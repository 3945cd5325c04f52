#include "actions/ActionsModule.h"
#include "actions/ActionsGrid.h"

#include "actions/ActionsRegister.h"
#include "actions/CorrectiveActionsPanel.h"
#include "actions/frmZAVConfigActions.h"
#include "actions/frmZAVDetailsActions.h"
#include "actions/ActionsFilter.h"
#include "core/Globals.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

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
    f = ActionsFilter();
    f.PrioritySet = QStringLiteral("0123");
    f.AssignedTo = gCurrentUser.UserName;
    const QDate start(1930, 1, 1);
    const QDate today = sys::today();
    f.RaisedFrom = start;
    f.RaisedTo = today;
    f.ActionByFrom = start;
    f.ActionByTo = today;
    f.ClosedFrom = start;
    f.ClosedTo = QDate(2029, 1, 1);
    f.OutstandingOnly = true;
    f.Flags[6] = true;
    for (int m : modules)
        f.Flags[size_t(m)] = true;
}

// A loader's answer on a grid: the row it chose becomes the current and a
// selected row.
void showLoadedRow(ui::DataGrid& grid, int row)
{
    grid.clearSelection();
    if (row < 0 || row >= grid.rowCount())
        return;
    grid.setCurrentRow(row);
    grid.addSelectedRow(row);
}

int cellNumber(const ui::DataGrid& grid, int row, const char* column)
{
    return grid.cell(row, QLatin1String(column)).toInt();
}

QWidget* dialogParent()
{
    return gMainWindow;
}

// --- the alert panel's action pages -----------------------------------------

struct AlertPage
{
    ActionsFilter* filter;
    QList<int> switches;  // the modules of the register page
    std::optional<ZavModule> module;  // none: the register (modules 4, 6 and 3)
    bool allSystems;
    QString openingOrder;  // the sort the panel's load sets, "" to keep the one in force
};

// Due first.
const AlertPage kCorrectivePage{&AlertCorrectiveActionsFilter, {12, 13, 14}, std::nullopt, true,
                                QStringLiteral("tblZAV_ActionsRegister.ByWhen ASC")};
const AlertPage kReviewPage{&AlertReviewActionsFilter, {}, ZavModule::LeadershipAndCommitment, true, {}};
// Risk actions of the "Not Applicable" system only: the others are in the
// corrective-actions page already.
const AlertPage kRiskPage{&AlertRiskActionsFilter, {}, ZavModule::RiskAndOpportunity, false, {}};

void loadAlertPage(const AlertPage& page, ui::DataGrid& grid, const QString& sortText)
{
    const int row = !page.module ? GetAllActions(*grid.gridModel(), *page.filter, sortText, 0)
                                 : GetModuleActions(*grid.gridModel(), *page.module, *page.filter, sortText, 0,
                                                    page.allSystems);
    showLoadedRow(grid, row);
}

AlertPageSource alertPage(const AlertPage& page)
{
    AlertPageSource source;
    source.columns = ActionsGridColumns();
    source.fill = [page](ui::DataGrid& grid) {
        ResetAlertActionsFilter(*page.filter, page.switches);
        if (!page.openingOrder.isEmpty())
            gActionsSortOrder = page.openingOrder;
        loadAlertPage(page, grid, gActionsSortOrder);
    };
    source.respond = [page](ui::DataGrid& grid) {
        const int row = grid.currentRow();
        if (row < 0 || row >= grid.rowCount())
            return;
        gCurrentActionID = cellNumber(grid, row, "ActionID");
        if (!page.module) {
            gActionModuleNo = cellNumber(grid, row, "ModuleNo");
            gActionParentID = cellNumber(grid, row, "ReferenceID");
        } else {
            gActionModuleNo = ModuleNo(*page.module);
            gActionParentID =
                page.module == ZavModule::LeadershipAndCommitment ? 0 : cellNumber(grid, row, "ReferenceID");
        }
        ShowActionDetails(grid.window());
        loadAlertPage(page, grid, kDefaultSortOrder);
    };
    source.headClick = [page](ui::DataGrid& grid, int column) {
        gActionsSortOrder = GetActionsSortOrder(column);
        loadAlertPage(page, grid, gActionsSortOrder);
    };
    return source;
}

// --- the Corrective Action menu ---------------------------------------------

// The register panel of the open dashboard, nullptr when there is none.
CorrectiveActionsPanelView* registerPanel()
{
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
    gCurrentActionID = 0;
    gActionModuleNo = -1;
    gActionParentID = 0;
    ShowActionDetails(dialogParent());
}

}  // namespace

void InstallActionsModule()
{
    RegisterDashboardPanel(kModule, CorrectiveActionsPanel());

    ModuleCommands commands;
    commands.newItem = [] { NewAction(CorrectiveActionsPanelView::AfterNew::Nothing); };
    commands.editItem = [] {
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
    corrective.run = [](const UserRecord& user, bool dueSoon) { return CheckActions(ZavModule::CorrectiveAction, user.UserName, dueSoon); };
    RegisterAlertCheck(std::move(corrective));
    AlertCheck review;
    review.order = kReviewActionsCheckOrder;
    review.quietOrder = 3;
    review.run = [](const UserRecord& user, bool dueSoon) { return CheckActions(ZavModule::LeadershipAndCommitment, user.UserName, dueSoon); };
    RegisterAlertCheck(std::move(review));

    // The user's own action alerts: their columns.
    AlertPageSource alerts;
    alerts.columns = ActionsGridColumns();
    RegisterAlertPage(1, alerts);
    RegisterAlertPage(2, alerts);
    RegisterAlertPage(4, alertPage(kCorrectivePage));
    RegisterAlertPage(5, alertPage(kReviewPage));
    RegisterAlertPage(7, alertPage(kRiskPage));
}

}  // namespace zav
