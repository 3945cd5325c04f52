/*
 * Puts the corrective-actions register on the dashboard: a shared RegisterPanel wired to the
 * actions loader, filter and sort order, plus a box with the current action's full text.
 * CorrectiveActionsPanel() gives the dashboard its hooks; the init hook creates the view, and
 * later hooks find it again by object name. User actions arrive through the callbacks of the
 * set-up, and the new and edit commands open the details dialog and then reload the grid. Sort
 * order and filter are globals, so they are reset before the first fill. Sending mail goes through
 * a replaceable function that may be empty.
 */
#include "actions/CorrectiveActionsPanel.h"

#include "core/AccessRights.h"
#include "core/ErrorBox.h"
#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/ModuleActionsGrid.h"
#include "actionservice/frmZAVDetailsActions.h"
#include "actionservice/frmZAVFilterActions.h"
#include "actionservice/frmZAVPopupActions.h"
#include "core/CellStyles.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/RecordsLocation.h"
#include "core/RegisterPanel.h"
#include "core/TextHelpers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "shell/frmZAV.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

namespace zav {

namespace {

const QString kPanelName = QStringLiteral("CorrectiveActionsPanel");

IssueCorrectiveActionsFn& issueSlot()
{
    // Created at first use and empty until set, so it can be set from any start-up code.
    static IssueCorrectiveActionsFn fn;
    return fn;
}

}  // namespace

// --- the notifications' hook ---------------------------------------------------


void SetIssueCorrectiveActions(IssueCorrectiveActionsFn fn)
{
    // Setting an empty function turns the send commands off again, since callers test it each
    // time.
    issueSlot() = std::move(fn);
}

const IssueCorrectiveActionsFn& IssueCorrectiveActions()
{
    return issueSlot();
}

// --- the panel -------------------------------------------------------------------

CorrectiveActionsPanelView::CorrectiveActionsPanelView(frmZAV& dashboard, QWidget& content)
    : QObject(&content), dashboard_(dashboard)
{
    // find() searches for this name. The view is a child of the content widget and is destroyed
    // with it.
    setObjectName(kPanelName);
    RegisterPanelSetup setup;
    setup.description = &ActionsGrid();
    setup.gridName = QStringLiteral("ssgrdCorrectiveActions");
    setup.gridCaption = QStringLiteral("Corrective Actions Register");
    setup.filterButtonName = QStringLiteral("cmdCAFilter");
    setup.searchBoxName = QStringLiteral("txtCorrectiveActionsSearch");
    setup.searchImageName = QStringLiteral("imgCorrectiveActionsSearch");
    setup.countLabelName = QStringLiteral("lblCorrectiveActionsCount");
    setup.searchWidthTwips = 2900;
    setup.rowHeightTwips = 650;
    // A pointer, not a copy, so the panel works with the order that the other actions grids also
    // change.
    setup.sortText = &gActionsSortOrder;
    // The filter is read when the load runs, so changes made in the filter dialog take effect at
    // the next fill.
    setup.load = [](ui::GridModel& grid, const QString& sortText, int selectID) {
        return GetAllActions(grid, gCorrectiveActionsFilter, sortText, selectID);
    };
    setup.showFilter = [this] {
        // An empty Tag: the dialog edits the corrective-actions filter.
        dashboard_.setTag(QString());
        ShowActionsFilter(&dashboard_, false);
    };
    setup.resetFilter = [] { ResetCorrectiveActionsFilter(); };
    setup.showRow = [this](int) { showCurrentRow(); };
    // Unlike showRow, this uses the row it is given and leaves the count alone. A negative row
    // means there is nothing to show, so the box is emptied.
    setup.showFound = [this](int row) {
        if (row < 0)
            txtCorrectiveActionsDetails_->clear();
        else
            txtCorrectiveActionsDetails_->setPlainText(grid()->cell(row, QStringLiteral("ActionDescription")));
        txtCorrectiveActionsDetails_->viewport()->update();
    };
    setup.doubleClick = [this] { ssgrdCorrectiveActions_DblClick(); };
    setup.contextMenu = [this](const QPoint& pos) { ssgrdCorrectiveActions_ContextMenu(pos); };
    setup.rowChange = [this] { ssgrdCorrectiveActions_RowColChange(); };
    setup.setStatus = [this](const QString& text) { dashboard_.setStatusText(text); };
    // repaint() draws at once, while update() waits for the event loop; a status text can
    // therefore appear during a long piece of work.
    setup.paintNow = [this] { dashboard_.repaint(); };
    // The callbacks above use the details box, which is created only below, so they must not run
    // during this call. The first fill waits for InitCorrectiveActionsPanel.
    panel_ = new RegisterPanel(std::move(setup), content);
    QVBoxLayout* column = panel_->column();

    auto* bottom = new QHBoxLayout;
    column->addLayout(bottom);
    txtCorrectiveActionsDetails_ = new QPlainTextEdit(&content);
    txtCorrectiveActionsDetails_->setObjectName(QStringLiteral("txtCorrectiveActionsDetails"));
    txtCorrectiveActionsDetails_->setReadOnly(true);
    // 1440 twips make an inch, so at 96 dpi the box is about 73 pixels high (1100 * 96 / 1440).
    txtCorrectiveActionsDetails_->setFixedHeight(ui::twipsToPixels(1100, content.logicalDpiY()));
    bottom->addWidget(txtCorrectiveActionsDetails_, 1);
    bottom->addWidget(panel_->countLabel());
}

CorrectiveActionsPanelView* CorrectiveActionsPanelView::find(const frmZAV& dashboard)
{
    // Searches all levels below the dashboard by type and name, and gives nullptr if the init hook
    // has not run.
    return dashboard.findChild<CorrectiveActionsPanelView*>(kPanelName);
}

QString CorrectiveActionsPanelView::currentCell(const QString& column) const
{
    return panel_->currentCell(column);
}

void CorrectiveActionsPanelView::InitCorrectiveActionsPanel()
{
    // Order and filter must be set before the reload, which reads both; otherwise the first fill
    // would use what an earlier dashboard or an alert page left in them.
    gActionsSortOrder = kDefaultSortOrder;
    ResetCorrectiveActionsFilter();
    panel_->reload(0);
    panel_->restoreLayout();
    ApplyPriorityCellStyles(*grid());
    showCurrentRow();
}

void CorrectiveActionsPanelView::reload(int selectID)
{
    panel_->reload(selectID);
}

void CorrectiveActionsPanelView::reloadKeepingCurrent()
{
    panel_->reloadKeepingCurrent();
}

void CorrectiveActionsPanelView::showCurrentRow()
{
    // An empty grid has no current cell to read, so the box is cleared; the count is brought up to
    // date either way.
    if (grid()->rowCount() == 0)
        txtCorrectiveActionsDetails_->clear();
    else
        txtCorrectiveActionsDetails_->setPlainText(currentCell(QStringLiteral("ActionDescription")));
    panel_->showCount();
}

void CorrectiveActionsPanelView::cmdCAFilter_RightClick()
{
    panel_->filterRightClick();
}

void CorrectiveActionsPanelView::Search()
{
    panel_->Search();
}

void CorrectiveActionsPanelView::ssgrdCorrectiveActions_DblClick()
{
    ui::DataGrid& grid = *this->grid();
    if (grid.rowCount() > 0) {
        ui::WaitCursor wait;
        QString root;
        int recordType = 0;
        // An unknown module number matches none of the cases, because an empty optional equals no
        // value. The root then stays empty and the double-click ends in the "not set" message.
        const std::optional<ZavModule> module = ModuleFromNo(currentCell(QStringLiteral("ModuleNo")).toInt());
        if (module == ZavModule::RiskAndOpportunity) {
            root = gRiskRecordsPath;
            recordType = kRecordRisk;
        } else if (module == ZavModule::NonConformanceAndImprovement) {
            root = gImprovementRecordsPath;
            recordType = kRecordImprovement;
        } else if (module == ZavModule::AccidentIncidentAndHazard) {
            root = gIncidentRecordsPath;
            recordType = kRecordIncident;
        }
        const QString reference = currentCell(QStringLiteral("Reference"));
        // Without a parent reference the folder would be the module's own
        // records folder, and without a records folder a path relative to
        // wherever the program runs: neither is made nor opened.
        if (reference.trimmed().isEmpty()) {
            dashboard_.setStatusText(
                QStringLiteral("This action has no reference item, so there is no records folder to open."));
        } else if (root.isEmpty()) {
            dashboard_.setStatusText(QStringLiteral("The records folder of this module is not set."));
        } else {
            // Adds the separator only if it is missing: "records" becomes "records/", and
            // "records/" stays as it is.
            if (!root.endsWith(QLatin1Char('/')))
                root += QLatin1Char('/');
            const QString folder = root + CleanFileName(reference, QStringLiteral("-"));
            // The folders are made before opening, so the first double-click on an item already
            // has a folder to show.
            CreateSubFolders(recordType, folder);
            ShellOpenFile(&dashboard_, folder, kShowNormal);
        }
    }
    // Runs for an empty grid too, and drops the selection left by the double-click.
    grid.clearSelection();
}

void CorrectiveActionsPanelView::ssgrdCorrectiveActions_RowColChange()
{
    txtCorrectiveActionsDetails_->setPlainText(currentCell(QStringLiteral("ActionDescription")));
    // Removes a message about the previous row, such as the one saying that an action has no
    // reference item.
    dashboard_.setStatusText(QString());
}

void CorrectiveActionsPanelView::ssgrdCorrectiveActions_ContextMenu(const QPoint& globalPos)
{
    const bool rows = grid()->rowCount() > 0;
    PopupActionsItems items;
    items.canEdit = rows;
    items.canSend = rows;
    items.showSend = bool(IssueCorrectiveActions());
    int chosen = -1;
    // If the menu fails, chosen keeps its -1 and the case is treated like a dismissed menu.
    ignoringErrors([&] { chosen = PopUpActionsMenu(globalPos, items); });
    if (chosen < 0)
        return;
    switch (chosen) {
    case frmZAVPopupActions::kNew: NewAction(); break;
    case frmZAVPopupActions::kEdit: EditAction(); break;
    case frmZAVPopupActions::kSendAll:
        // Without the mail function the case falls through to the "not available" message.
        if (IssueCorrectiveActions()) {
            ignoringErrors([this] { IssueCorrectiveActions()(dashboard_); });
            break;
        }
        [[fallthrough]];
    default: panel_->sayNotAvailable(); break;
    }
    // Reached after every chosen command; a dismissed menu has returned earlier.
    frmZAVPopupActions::instance().setTag(QString());
}

void CorrectiveActionsPanelView::NewAction(AfterNew after)
{
    // Stays 0 if the dialog fails, and the grid is then reloaded without asking for a particular
    // action. Each step has its own guard, so one failure does not stop the steps after it.
    int actionID = 0;
    ignoringErrors([&] { actionID = ShowActionDetails(&dashboard_, 0, -1, 0); });
    ignoringErrors([&] { reload(actionID); });
    if (after != AfterNew::Nothing)
        ignoringErrors([this, after] { refreshImprovementActions(after == AfterNew::ImprovementActionsFromToolbar); });
}

void CorrectiveActionsPanelView::refreshImprovementActions(bool clearRequestSelection)
{
    RefreshModuleActionsGrid(ZavModule::NonConformanceAndImprovement, dashboard_, clearRequestSelection);
}

void CorrectiveActionsPanelView::EditAction()
{
    ui::DataGrid& grid = *this->grid();
    if (grid.rowCount() == 0) {
        ui::msgBox(QStringLiteral("There are no Actions to edit."), ui::Buttons::OKOnly, ui::Icon::None,
                   QStringLiteral("ZAV - Edit Action"));
        return;
    }
    // Taken before the dialog opens, because the grid may change while it is up. It goes to
    // reloadAfterEdit together with the key.
    const int position = grid.currentRow();
    ignoringErrors([this] { showCurrentAction(); });
    // The key as the current row holds it once the dialog has closed.
    ignoringErrors([&] { panel_->reloadAfterEdit(currentCell(QStringLiteral("ActionID")).toInt(), position); });
}

void CorrectiveActionsPanelView::EditItem(const QString& emptyMessage)
{
    ui::DataGrid& grid = *this->grid();
    if (grid.rowCount() == 0) {
        ui::msgBox(emptyMessage, ui::Buttons::OKOnly, ui::Icon::None, QStringLiteral("ZAV - Edit Action"));
        return;
    }
    // There is no guard here, unlike in EditAction: an error in the dialog reaches the caller, and
    // the reload is then skipped.
    showCurrentAction();
    reloadKeepingCurrent();
}

void CorrectiveActionsPanelView::showCurrentAction()
{
    // An existing action passes its own module and parent from the row, where NewAction passes -1
    // and 0.
    ShowActionDetails(&dashboard_, currentCell(QStringLiteral("ActionID")).toInt(),
                      currentCell(QStringLiteral("ModuleNo")).toInt(), currentCell(QStringLiteral("ReferenceID")).toInt());
}

// --- the dashboard's hooks ------------------------------------------------------------

DashboardPanel CorrectiveActionsPanel()
{
    DashboardPanel panel;
    panel.init = [](frmZAV& dashboard, QWidget& content) {
        // The pointer can be dropped here because the content widget owns the view.
        auto* view = new CorrectiveActionsPanelView(dashboard, content);
        view->InitCorrectiveActionsPanel();
    };
    panel.refreshAll = panel.refreshVisible = RefreshRegisterView<CorrectiveActionsPanelView, frmZAV>;
    // Actions raised in other panels show on arriving here.
    panel.arrive = [](frmZAV& dashboard, int) { ReloadRegisterView<CorrectiveActionsPanelView>(dashboard); };
    // Uses the same grid name as the constructor's set-up, so the stored layout belongs to that
    // grid.
    panel.storedLayouts = {{QStringLiteral("ssgrdCorrectiveActions"), ActionsGrid().layoutName}};
    panel.editItem = [](frmZAV& dashboard) {
        if (CorrectiveActionsPanelView* view = CorrectiveActionsPanelView::find(dashboard))
            view->EditItem();
    };
    panel.sendAll = [](frmZAV& dashboard) {
        // Tested when the command runs, not when the hooks are built, so the mail function may be
        // set later.
        if (IssueCorrectiveActions()) {
            IssueCorrectiveActions()(dashboard);
            return;
        }
        ui::msgBox(QStringLiteral("Function not available for this ZAV Module."), ui::Buttons::OKOnly,
                   ui::Icon::Information, QStringLiteral("ZAV"));
    };
    return panel;
}

}  // namespace zav
