/*
 * Runs the dashboard's improvements panel and two pages of the alert panel on the same register.
 * The view's constructor fills setup records with callbacks and passes them to a RegisterPanel for
 * the requests and to a linked grid for the current request's actions; InitSIRPanel then resets
 * sort and filters, loads the rows and restores the layouts. A change of row refills the actions
 * and the notes. Dialogs and the batch mailer are reached through improvementsPanelHooks, which
 * other modules can fill. InstallImprovementsPanel registers all this, and the dashboard's
 * callbacks find the view again by its object name.
 */
#include "improvements/ImprovementsPanel.h"
#include "core/AccessRights.h"
#include "improvements/frmZAVFilterSIR.h"

#include "actionservice/ActionsGrid.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/ModuleActionsGrid.h"
#include "actionservice/frmZAVDetailsActions.h"
#include "actionservice/frmZAVPopupActions.h"
#include "core/CellStyles.h"
#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/GridClicks.h"
#include "core/GridHelpers.h"
#include "core/GridSearch.h"
#include "core/RecordsLocation.h"
#include "core/RegisterPanel.h"
#include "core/TextHelpers.h"
#include "improvements/ImprovementsGrid.h"
#include "improvements/ImprovementsRegisterQuery.h"
#include "improvements/frmZAVPopupSIR.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "shell/frmZAV.h"
#include "users/AlertLists.h"
#include "users/UserAlerts.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

namespace zav {

namespace {

constexpr ZavModule kPanelModule = ZavModule::NonConformanceAndImprovement;
// The constructor sets this object name and find searches for it, so both have to use the
// constant.
const QString kViewName = QStringLiteral("ImprovementsPanel");

// The request's level colours its RiskLevel cell.
const QList<CellStyle> kLevelStyles = {{QStringLiteral("Catastrophic"), QColor(255, 102, 102)},
                                       {QStringLiteral("Major"), QColor(255, 153, 51)},
                                       {QStringLiteral("Moderate"), QColor(255, 178, 102)},
                                       {QStringLiteral("Minor"), QColor(255, 255, 102)},
                                       {QStringLiteral("Insignificant"), QColor(102, 255, 102)}};

// ssgrdSIActions: the actions columns with this grid's captions, widths and
// visibility.
QList<ui::GridColumn> requestActionsColumns()
{
    // Starts from the common action columns and changes two captions only. The column names stay
    // as they are, so lookups by name still work.
    QList<ui::GridColumn> columns = ItemActionsGridColumns();
    for (ui::GridColumn& c : columns) {
        if (c.name == QLatin1String("Reference"))
            c.caption = QStringLiteral("IR Reference");
        else if (c.name == QLatin1String("ReferenceID"))
            c.caption = QStringLiteral("SIRID");
    }
    return columns;
}

}  // namespace

ImprovementsPanelHooks& improvementsPanelHooks()
{
    // Created at first use, so modules can fill it in whatever order they are installed. An entry
    // left unset tests false, which is how the context menu knows that sending is not offered.
    static ImprovementsPanelHooks hooks;
    return hooks;
}

// The view is a child of the content widget and is destroyed with it. The dashboard is held by
// reference and must outlive the view.
ImprovementsPanelView::ImprovementsPanelView(frmZAV& dashboard, QWidget& content)
    : QObject(&content), dashboard_(dashboard)
{
    setObjectName(kViewName);
    RegisterPanelSetup setup;
    setup.description = &ImprovementsGrid();
    setup.gridName = QStringLiteral("ssgrdSIR");
    setup.gridCaption = QStringLiteral("NCR && Improvements Register");
    setup.filterButtonName = QStringLiteral("cmdSIRFilter");
    setup.searchBoxName = QStringLiteral("txtSIRSearch");
    setup.searchImageName = QStringLiteral("imgSIRSearch");
    setup.countLabelName = QStringLiteral("lblSIRCount");
    setup.searchWidthTwips = 2300;
    setup.rowHeightTwips = 650;
    // The address of the global is passed, not its text, so an order set elsewhere is there at the
    // panel's next read.
    setup.sortText = &gSIRSortOrder;
    setup.searchNext = &dashboard.searchNext();
    // Uses the global gSIRFilter as it stands at the time of the load, so a changed filter takes
    // effect with the next reload.
    setup.load = [](ui::GridModel& grid, const QString& sortText, int selectID) {
        return GetSIRRegister(grid, gSIRFilter, sortText, selectID, true);
    };
    // The hook is tested at the time of the click, so it may be installed after the panel has been
    // built.
    setup.showFilter = [this] {
        if (improvementsPanelHooks().showFilter)
            improvementsPanelHooks().showFilter(&dashboard_);
    };
    setup.resetFilter = [] {
        // The reset filter carries no location and no job number, and the
        // dialogs that propose the last choices find none.
        SaveRegSetting(QString(), QStringLiteral("Location"));
        SaveRegSetting(QString(), QStringLiteral("ProjectNo"));
        ResetSIRFilter();
    };
    setup.filterOn = [] { return SIRFilterIsOn(gSIRFilter, gMainConnection().dialect()); };
    // The row number is not needed, because the notes, the count and the actions all follow the
    // grid's current row.
    setup.showRow = [this](int) { showCurrentRequest(); };
    setup.doubleClick = [this] { ssgrdSIR_DblClick(); };
    setup.contextMenu = [this](const QPoint& pos) { ssgrdSIR_ContextMenu(pos); };
    setup.rowChange = [this] { ssgrdSIR_RowColChange(); };
    setup.setStatus = [this](const QString& text) { dashboard_.setStatusText(text); };
    setup.paintNow = [this] { dashboard_.repaint(); };
    // The setup is moved away here and must not be used afterwards. Its callbacks capture this
    // view, so they may run only while it exists.
    panel_ = new RegisterPanel(std::move(setup), content);
    ModuleActionsGridSetup actions;
    actions.gridName = QStringLiteral("ssgrdSIActions");
    actions.module = kPanelModule;
    // The same record that RefreshRequestActions fills in, passed by address so that both work on
    // one filter.
    actions.filter = &gSIRActionsFilter;
    actions.columns = requestActionsColumns();
    for (const char* name : {"ActionTitle", "DateRaised", "ActionDescription", "ActionType", "ByWho", "ByDepartment",
                             "ByWhen", "PriorityLevel", "ActionReply", "DateClosed", "Location", "Department", "Project"})
        actions.displayOrder << QLatin1String(name);
    actions.noParentText = QStringLiteral("There are no Improvement Requests to assign corrective actions.");
    // Asked when needed, so the answer follows the current row. The comparison is case-sensitive:
    // only a status of exactly "Closed" refuses new actions, the same test that disables New
    // Action in the context menu.
    actions.parentTakesActions = [this] { return currentCell(QStringLiteral("SIRStatus")) != QLatin1String("Closed"); };
    actions.openRecordsFolder = [this] { openRecordsFolder(); };
    actions.setStatus = [this](const QString& text) {
        dashboard_.setStatusText(text);
        dashboard_.repaint();
    };
    // Needs panel_, to which it is tied. The callbacks given to the panel use actions_ in turn, so
    // no reload may run before this assignment; this class does its first one in InitSIRPanel.
    actions_ = MakeRegisterActionsGrid(std::move(actions), *panel_, content, QStringLiteral("SIRID"),
                                       QStringLiteral("SIRReference"));
    const RegisterPanel::NotesBoxes notes = panel_->addNotesAndCount(
        "txtSIRDetails", "txtSIRTracking", QStringLiteral("SIRDetails"), QStringLiteral("SIRTracking"));
    txtSIRDetails_ = notes.details;
    txtSIRTracking_ = notes.tracking;
}

ImprovementsPanelView* ImprovementsPanelView::find(const frmZAV& dashboard)
{
    // The view hangs below the content widget, not directly below the dashboard; findChild
    // searches the whole tree. The result is null until the panel has been set up, so callers have
    // to test it.
    return dashboard.findChild<ImprovementsPanelView*>(kViewName);
}

ui::DataGrid* ImprovementsPanelView::grid() const
{
    return panel_->grid();
}

ui::DataGrid* ImprovementsPanelView::actionsGrid() const
{
    return actions_->grid();
}

QLabel* ImprovementsPanelView::countLabel() const
{
    return panel_->countLabel();
}

QString ImprovementsPanelView::currentCell(const QString& column) const
{
    return panel_->currentCell(column);
}

void ImprovementsPanelView::InitSIRPanel()
{
    // Sort order and filters are reset before the reload below, because the load reads them; after
    // it, the grid would still show rows chosen by the old values.
    gSIRSortOrder = kDefaultSortOrder;
    ResetSIRFilter();
    ResetSIRActionsFilter();
    panel_->reload(0);
    panel_->restoreLayout();
    // The colours are keyed by the level's name, so the names in kLevelStyles must be the texts
    // that stand in the RiskLevel cells.
    SetCellStyles(*grid(), QStringLiteral("RiskLevel"), kLevelStyles);
    actions_->restoreLayout();
}

void ImprovementsPanelView::reload(int sirID)
{
    panel_->reload(sirID);
}

void ImprovementsPanelView::reloadKeepingCurrent()
{
    panel_->reloadKeepingCurrent();
}

// Brings everything that depends on the current request up to date after a load. In contrast to
// the row-change handler it also renews the count, which a mere move between rows does not alter.
void ImprovementsPanelView::showCurrentRequest()
{
    panel_->showNotes();
    panel_->showCount();
    actions_->refill(0);
}

void ImprovementsPanelView::ssgrdSIR_RowColChange()
{
    // Without a current row there is no request to show, so the notes, the actions and the status
    // text are left as they are.
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0)
        return;
    actions_->refill(0);
    panel_->showNotes();
    // A message in the status bar belonged to the row just left.
    dashboard_.setStatusText(QString());
}

void ImprovementsPanelView::openRecordsFolder()
{
    // Nothing to open for an empty grid, once the records root is there.
    if (grid()->rowCount() == 0 && !gImprovementRecordsPath.isEmpty() && QDir(gImprovementRecordsPath).exists())
        return;
    // An empty grid gets this far only when the records root is unset or its folder does not
    // exist, which leaves that case to OpenRecordsFolder.
    OpenRecordsFolder(&dashboard_, gImprovementRecordsPath, currentCell(QStringLiteral("SIRReference")),
                      kRecordImprovement, QStringLiteral("Invalid IR Reference!"),
                      QStringLiteral("ZAV - Open Improvement Records"));
}

void ImprovementsPanelView::ssgrdSIR_DblClick()
{
    openRecordsFolder();
    actionsGrid()->clearSelection();
}

// Sets the items to suit the current request, shows the menu, puts the items back and then runs
// the chosen command. The choice comes back as the item number in text form, or as an empty text
// when nothing was chosen.
void ImprovementsPanelView::ssgrdSIR_ContextMenu(const QPoint& globalPos)
{
    ui::PopupMenuForm& popup = frmZAVPopupSIR::instance();
    const bool rows = grid()->rowCount() > 0;
    // Preparing the items and showing the menu are wrapped separately, so trouble with an item's
    // state does not keep the menu from appearing.
    ignoringErrors([&] {
        for (int item : {frmZAVPopupSIR::kEdit, frmZAVPopupSIR::kSendAll, frmZAVPopupSIR::kNewAction})
            popup.mnushortcut(item)->setEnabled(rows);
        // Has to follow the loop, which has just enabled New Action for any grid with rows.
        if (rows && currentCell(QStringLiteral("SIRStatus")) == QLatin1String("Closed"))
            popup.mnushortcut(frmZAVPopupSIR::kNewAction)->setEnabled(false);
        popup.mnushortcut(frmZAVPopupSIR::kNew)->setEnabled(true);
        // The batch mailer joins with the e-mail notifications.
        const bool sendOffered = bool(improvementsPanelHooks().issueSIRs);
        popup.mnushortcut(3)->setVisible(sendOffered);
        popup.mnushortcut(frmZAVPopupSIR::kSendAll)->setVisible(sendOffered);
    });
    QString tag;
    ignoringErrors([&] { tag = popup.popUp(globalPos); });
    // The popup form outlives this call, so the items are enabled again whether or not a command
    // was chosen; the next use then starts from a known state.
    for (int item : {frmZAVPopupSIR::kNew, frmZAVPopupSIR::kEdit, frmZAVPopupSIR::kSendAll, frmZAVPopupSIR::kNewAction})
        popup.mnushortcut(item)->setEnabled(true);
    if (tag.isEmpty())
        return;
    switch (tag.toInt()) {
    case frmZAVPopupSIR::kNew: ignoringErrors([this] { NewRequest(); }); break;
    case frmZAVPopupSIR::kEdit: ignoringErrors([this] { EditRequest(); }); break;
    case frmZAVPopupSIR::kSendAll:
        if (improvementsPanelHooks().issueSIRs) {
            ignoringErrors([this] { improvementsPanelHooks().issueSIRs(dashboard_); });
            break;
        }
        // Reached only without the mailer hook; the user then gets the same message as for an
        // unknown item.
        [[fallthrough]];
    default: panel_->sayNotAvailable(); break;
    case frmZAVPopupSIR::kNewAction: ignoringErrors([this] { NewAction(); }); break;
    }
    // Cleared only after the command has run, so that this choice is not left behind on the shared
    // form.
    popup.setTag(QString());
}

void ImprovementsPanelView::NewRequest()
{
    // The dialog is passed as a hook, which InstallImprovementsModule fills in, so the panel has
    // no direct tie to the details dialog.
    panel_->newItem(improvementsPanelHooks().showDetails, &dashboard_);
}

void ImprovementsPanelView::EditRequest()
{
    panel_->editItem(improvementsPanelHooks().showDetails, &dashboard_,
                     QStringLiteral("There are no Improvement Requests to edit."),
                     QStringLiteral("ZAV - Edit Improvement Request"));
}

void ImprovementsPanelView::NewAction()
{
    if (grid()->rowCount() == 0) {
        ui::msgBox(QStringLiteral("There are no Improvement Requests to assign corrective actions."),
                   ui::Buttons::OKOnly, ui::Icon::None, QStringLiteral("ZAV - Assign Corrective Action"));
        return;
    }
    // An action id of 0 asks for a new action, and the module number and SIRID name the request it
    // belongs to. The id that comes back goes to refill, so the actions grid can return to that
    // action.
    const int actionID = ShowActionDetails(&dashboard_, 0, ModuleNo(kPanelModule), currentCell(QStringLiteral("SIRID")).toInt());
    actions_->refill(actionID);
    actions_->showCount();
}

void ImprovementsPanelView::cmdSIRFilter_RightClick()
{
    panel_->filterRightClick();
}

// --- the dashboard's and the alert panel's hooks --------------------------------

DashboardPanel ImprovementsPanel()
{
    DashboardPanel panel;
    panel.init = [](frmZAV& dashboard, QWidget& content) {
        // No pointer is kept: the content widget owns the view, and the callbacks below look it up
        // through the dashboard.
        auto* view = new ImprovementsPanelView(dashboard, content);
        view->InitSIRPanel();
    };
    panel.refreshAll = panel.refreshVisible = RefreshRegisterView<ImprovementsPanelView, frmZAV>;
    // Actions changed in the corrective-action panel show on leaving it.
    panel.arrive = [](frmZAV& dashboard, int fromPanel) {
        // Coming from another panel reloads nothing, so the rows already loaded stay as they are.
        if (fromPanel == ModuleNo(ZavModule::CorrectiveAction))
            ReloadRegisterView<ImprovementsPanelView>(dashboard);
    };
    // Pairs each grid's object name with the name of its stored layout. The object names must be
    // those given to the grids in the view's constructor.
    panel.storedLayouts = {{QStringLiteral("ssgrdSIR"), ImprovementsGrid().layoutName},
                           {QStringLiteral("ssgrdSIActions"), kModuleActionsLayout}};
    panel.twoLineLabel = true;
    panel.editItem = [](frmZAV& dashboard) {
        if (ImprovementsPanelView* view = ImprovementsPanelView::find(dashboard))
            view->EditRequest();
    };
    panel.sendAll = [](frmZAV& dashboard) {
        // Uses the same hook as the context menu's Send All, but the command can be called while
        // the hook is unset, so it answers with a message of its own.
        if (improvementsPanelHooks().issueSIRs) {
            improvementsPanelHooks().issueSIRs(dashboard);
            return;
        }
        ui::msgBox(QStringLiteral("Function not available for this ZAV Module."), ui::Buttons::OKOnly,
                   ui::Icon::Information, QStringLiteral("ZAV"));
    };
    return panel;
}

namespace {

// The alert panel's own filter of the requests issued to the user: Issued
// and Re-issued, issued to the user's name; everything else wide open.
SIRFilter AlertSIRFilter;

// The actions grid after an action was raised in the corrective-action
// panel: the current request's actions, the selection of the request grid
// (clearRequestSelection) or of the actions grid ended.
void RefreshRequestActions(QWidget& dashboard, bool clearRequestSelection)
{
    // Looked up by object name, so these names must match the ones set in the view's constructor.
    auto* requests = dashboard.findChild<ui::DataGrid*>(QStringLiteral("ssgrdSIR"));
    auto* actions = dashboard.findChild<ui::DataGrid*>(QStringLiteral("ssgrdSIActions"));
    if (!requests || !actions)
        return;  // the panel is not set up for this user
    const int row = requests->currentRow();
    gSIRActionsFilter.Reference = requests->cell(row, QStringLiteral("SIRReference"));
    // The actions grid finds its request by id, which the reference text
    // alone cannot tell apart ("IR-1" is in "IR-12").
    gSIRActionsFilter.ParentID = requests->cell(row, QStringLiteral("SIRID")).toInt();
    // Fills the actions grid's model directly and returns the row to make current; a negative
    // result leaves the current row alone.
    const int current = GetModuleActions(*actions->gridModel(), kPanelModule, gSIRActionsFilter, kDefaultSortOrder, 0);
    if (current >= 0)
        actions->setCurrentRow(current);
    (clearRequestSelection ? requests : actions)->clearSelection();
}

void loadIssuedToUser(ui::DataGrid& grid, const QString& sortText, int selectID)
{
    // Starting from a new filter keeps anything from an earlier load out, and the user's name is
    // read afresh each time.
    AlertSIRFilter = SIRFilter();
    AlertSIRFilter.StatusSet = QStringLiteral("13");
    AlertSIRFilter.IssuedTo = gCurrentUser.UserName;
    AlertSIRFilter.Flags[SIRFilter::kIssuedTo] = true;
    const int row = GetSIRRegister(*grid.gridModel(), AlertSIRFilter, sortText, selectID, false);
    grid.clearSelection();
    // An empty result has no row to make current, so the index is checked at both ends. The
    // selection was cleared just before, which leaves this row as the only selected one.
    if (row >= 0 && row < grid.rowCount()) {
        grid.setCurrentRow(row);
        grid.addSelectedRow(row);
    }
}

}  // namespace


void InstallImprovementsPanel()
{
    // Fills showFilter only. The showDetails hook comes from InstallImprovementsModule, and the
    // respond command below does nothing until it is set.
    improvementsPanelHooks().showFilter = [](QWidget* parent) { ShowSIRFilter(parent); };
    RegisterDashboardPanel(kPanelModule, ImprovementsPanel());

    RegisterActionsGridRefresh(kPanelModule, RefreshRequestActions);

    AlertPageSource alerts;
    alerts.frameCaption = QStringLiteral("You are ALERTED to the following Improvement Requests: ");
    alerts.gridName = QStringLiteral("ssgrdSIRAlerts");
    alerts.titlePrefix = QStringLiteral("ZAV - Improvement Request Alerts for ");
    alerts.helpTopic = 1370;
    alerts.columns = ImprovementsGrid().gridColumns();
    alerts.shown = {{QStringLiteral("SIRReference"), QStringLiteral("Identifier"), 1300},
                    {QStringLiteral("SIRDetails"), QStringLiteral("Improvement Requested"), 4100},
                    {QStringLiteral("IssuedTo"), QStringLiteral("Issued To"), 1600},
                    {QStringLiteral("RiskLevel"), QStringLiteral("Risk Level"), 1100}};
    // The user is read when the page is filled, not at registration, so the page follows whoever
    // is the current user at that moment.
    alerts.fill = [](ui::DataGrid& grid) { RetrieveImprovementAlerts(grid, gCurrentUser.UserID); };
    alerts.acknowledge = [](ui::DataGrid& grid) {
        // Clears the alert for this user and the request in the current row; the refill after it
        // brings the list up to date.
        AlertIRUsers(grid.cell(grid.currentRow(), QStringLiteral("SIRID")).toInt(), 0, gCurrentUser.UserID,
                     QStringLiteral("CLEAR"));
        RetrieveImprovementAlerts(grid, gCurrentUser.UserID);
    };
    RegisterAlertPage(0, alerts);

    AlertPageSource issued;
    issued.frameCaption = QStringLiteral("The following Improvement requests have been issued to you:  ");
    issued.gridName = QStringLiteral("ssgrdSIR");
    issued.titlePrefix = QStringLiteral("ZAV - Improvement Requests for ");
    issued.helpTopic = 1630;
    issued.shown = {{QStringLiteral("SIRReference"), QStringLiteral("Identifier"), 1300},
                    {QStringLiteral("SIRDetails"), QStringLiteral("Improvement Requested"), 4300},
                    {QStringLiteral("ResponseDue"), QStringLiteral("Respond By"), 1400},
                    {QStringLiteral("RiskLevel"), QStringLiteral("Risk Level"), 1100}};
    issued.columns = ImprovementsGrid().gridColumns();
    // Stores its order in the shared gSIRSortOrder, so the first click on a header starts from the
    // order the page shows.
    issued.fill = [](ui::DataGrid& grid) {
        // Due first.
        gSIRSortOrder = QStringLiteral("tblZAV_ImprovementsRegister.ResponseDue ASC");
        loadIssuedToUser(grid, gSIRSortOrder, 0);
    };
    issued.respond = [](ui::DataGrid& grid) {
        const int row = grid.currentRow();
        // Nothing happens without a current row or while the details dialog is not installed;
        // calling an unset hook would fail.
        if (row < 0 || row >= grid.rowCount() || !improvementsPanelHooks().showDetails)
            return;
        // The id returned by the dialog is passed to the reload, so the request just answered
        // becomes current again if it is still in the list.
        const int id = improvementsPanelHooks().showDetails(grid.window(), grid.cell(row, QStringLiteral("SIRID")).toInt());
        loadIssuedToUser(grid, kDefaultSortOrder, id);
    };
    issued.headClick = [](ui::DataGrid& grid, int column) {
        // Stored before the load, so the rows, the sort arrow and the next click all work from the
        // same order.
        gSIRSortOrder = GetSIRSortOrder(column);
        loadIssuedToUser(grid, gSIRSortOrder, 0);
        ShowSortArrow(grid, ImprovementsGrid(), gSIRSortOrder);
    };
    RegisterAlertPage(3, issued);
}

}  // namespace zav
