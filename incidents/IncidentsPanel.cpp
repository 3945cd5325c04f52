/*
 * Builds and drives the dashboard's incident panel: the register grid, the actions grid of the
 * selected incident and two notes boxes. The view's constructor wires the shared RegisterPanel and
 * the actions grid with callbacks, and InitHSEPanel then resets sort and filters and does the
 * first load. After that, row changes come back through the callbacks and refresh boxes and
 * actions, while the popup and menus lead to New, Edit and New Action. The sort order and both
 * filters are globals, not members of the view. The incident's dialogs are reached through
 * incidentsPanelHooks(), which the install functions fill.
 */
#include "incidents/IncidentsPanel.h"

#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/ModuleActionsGrid.h"
#include "actionservice/frmZAVDetailsActions.h"
#include "core/AccessRights.h"
#include "core/CellStyles.h"
#include "core/ErrorBox.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/GridHelpers.h"
#include "core/RecordsLocation.h"
#include "core/RegisterPanel.h"
#include "core/TextHelpers.h"
#include "incidents/HSEFilter.h"
#include "incidents/IncidentLookups.h"
#include "incidents/IncidentsGrid.h"
#include "incidents/IncidentsRegister.h"
#include "incidents/IncidentsRegisterQuery.h"
#include "incidents/frmZAVFilterHSE.h"
#include "incidents/frmZAVPopupHSE.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "shell/frmZAV.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

namespace zav {

namespace {

constexpr ZavModule kPanelModule = ZavModule::AccidentIncidentAndHazard;
const QString kViewName = QStringLiteral("IncidentsPanel");

// The incident's level colours its RiskLevel cell.
const QList<CellStyle> kLevelStyles = {{QStringLiteral("Catastrophic"), QColor(255, 102, 102)},
                                       {QStringLiteral("Major"), QColor(255, 153, 51)},
                                       {QStringLiteral("Moderate"), QColor(255, 178, 102)},
                                       {QStringLiteral("Minor"), QColor(255, 255, 102)},
                                       {QStringLiteral("Insignificant"), QColor(102, 255, 102)}};

// ssgrdHSEActions: the actions columns with this grid's widths and
// visibility.
QList<ui::GridColumn> incidentActionsColumns()
{
    struct Shown
    {
        const char* name;
        int width;
    };
    // Widths are in twips. A column added to ActionsGridColumns() stays hidden in this grid until
    // it is listed here.
    static constexpr Shown kShown[] = {{"ActionTitle", 2505}, {"ActionDescription", 4530}, {"DateRaised", 1155},
                                       {"Location", 1440},    {"ByWho", 1455},             {"DateClosed", 1155},
                                       {"Project", 1095},     {"ByWhen", 1155},            {"ActionType", 2475},
                                       {"ByDepartment", 1440}, {"ActionReply", 3975},      {"PriorityLevel", 960},
                                       {"Department", 1500}};
    QList<ui::GridColumn> columns = ActionsGridColumns();
    for (ui::GridColumn& c : columns) {
        // Each column starts hidden at a default width, and a match in kShown undoes that:
        // ActionTitle ends up visible at 2505, an unlisted one hidden at 1814.
        c.hidden = true;
        c.widthTwips = 1814;
        for (const Shown& s : kShown)
            if (c.name == QLatin1String(s.name)) {
                c.hidden = false;
                c.widthTwips = s.width;
            }
    }
    return columns;
}

// ssgrdHSE: the register's columns, the notifiable flag as a check box.
QList<ui::GridColumn> incidentColumns()
{
    QList<ui::GridColumn> columns = IncidentsGrid().gridColumns();
    for (ui::GridColumn& c : columns)
        if (c.name == QLatin1String("IsNotifiable"))
            c.checkBox = true;
    return columns;
}

}  // namespace

IncidentsPanelHooks& incidentsPanelHooks()
{
    // One object for the whole program, made on first use. InstallIncidentsPanel and
    // InstallIncidentsModule each fill their own member, so neither overwrites the other's.
    static IncidentsPanelHooks hooks;
    return hooks;
}

// The content widget is the QObject parent and so deletes the view; the dashboard is held by
// reference and must outlive it. The callbacks use panel_ and actions_, which are null until
// assigned below, so no load may run before the constructor is done.
IncidentsPanelView::IncidentsPanelView(frmZAV& dashboard, QWidget& content) : QObject(&content), dashboard_(dashboard)
{
    setObjectName(kViewName);
    RegisterPanelSetup setup;
    setup.description = &IncidentsGrid();
    setup.columns = incidentColumns();
    setup.gridName = QStringLiteral("ssgrdHSE");
    setup.gridCaption = QStringLiteral("Accidents, Incidents && Hazards Register");
    setup.filterButtonName = QStringLiteral("cmdHSEFilter");
    setup.searchBoxName = QStringLiteral("txtIHSearch");
    setup.searchImageName = QStringLiteral("imgIHSearch");
    setup.countLabelName = QStringLiteral("lblIHCount");
    setup.searchWidthTwips = 2300;
    setup.rowHeightTwips = 650;
    setup.sortText = &gHSESortOrder;
    setup.searchNext = &dashboard.searchNext();
    // gHSEFilter is read at each call, so a changed filter applies at the next load without
    // touching the setup.
    setup.load = [](ui::GridModel& grid, const QString& sortText, int selectID) {
        return GetAIHRegister(grid, gHSEFilter, sortText, selectID);
    };
    // The hook is tested when the filter is asked for, not now, so it may be filled after the
    // panel is built; while it is empty nothing happens.
    setup.showFilter = [this] {
        if (incidentsPanelHooks().showFilter)
            incidentsPanelHooks().showFilter(&dashboard_);
    };
    setup.resetFilter = [] { ResetHSEFilter(); };
    setup.showRow = [this](int) { showCurrentIncident(); };
    setup.doubleClick = [this] { ssgrdHSE_DblClick(); };
    setup.contextMenu = [this](const QPoint& pos) { ssgrdHSE_ContextMenu(pos); };
    setup.rowChange = [this] { ssgrdHSE_RowColChange(); };
    setup.setStatus = [this](const QString& text) { dashboard_.setStatusText(text); };
    // repaint() paints at once instead of waiting for the event loop, so a status text can show
    // before a long load blocks the window.
    setup.paintNow = [this] { dashboard_.repaint(); };
    panel_ = new RegisterPanel(std::move(setup), content);

    ModuleActionsGridSetup actions;
    actions.gridName = QStringLiteral("ssgrdHSEActions");
    actions.module = kPanelModule;
    actions.filter = &gHSEActionsFilter;
    actions.columns = incidentActionsColumns();
    actions.displayOrder = {QStringLiteral("ActionTitle"),  QStringLiteral("DateRaised"),  QStringLiteral("ActionDescription"),
                            QStringLiteral("ByWho"),        QStringLiteral("ByDepartment"), QStringLiteral("ByWhen"),
                            QStringLiteral("PriorityLevel"), QStringLiteral("ActionReply"), QStringLiteral("DateClosed"),
                            QStringLiteral("ActionType"),   QStringLiteral("Location"),    QStringLiteral("Department"),
                            QStringLiteral("Project")};
    actions.noParentText = QStringLiteral("There are no Accidents/Incidents/Hazards to assign a corrective action.");
    actions.parentTakesActions = [this] { return currentIsOpen(); };
    actions.openRecordsFolder = [this] { openRecordsFolder(); };
    actions.setStatus = [this](const QString& text) {
        dashboard_.setStatusText(text);
        dashboard_.repaint();
    };
    // Needs panel_ already built, since the actions follow the register grid: the two names are
    // the columns giving the parent's id and reference.
    actions_ = MakeRegisterActionsGrid(std::move(actions), *panel_, content, QStringLiteral("IHID"),
                                       QStringLiteral("IHReference"));
    const RegisterPanel::NotesBoxes notes = panel_->addNotesAndCount(
        "txtIHDetails", "txtIHTracking", QStringLiteral("IHDetails"), QStringLiteral("IHTracking"));
    txtIHDetails_ = notes.details;
    txtIHTracking_ = notes.tracking;
}

IncidentsPanelView* IncidentsPanelView::find(const frmZAV& dashboard)
{
    // findChild searches the whole tree below the dashboard, so the view is found although its
    // parent is the content widget. The result is nullptr when the panel has not been built.
    return dashboard.findChild<IncidentsPanelView*>(kViewName);
}

ui::DataGrid* IncidentsPanelView::grid() const
{
    return panel_->grid();
}

ui::DataGrid* IncidentsPanelView::actionsGrid() const
{
    return actions_->grid();
}

QLabel* IncidentsPanelView::countLabel() const
{
    return panel_->countLabel();
}

QString IncidentsPanelView::currentCell(const QString& column) const
{
    return panel_->currentCell(column);
}

bool IncidentsPanelView::currentIsOpen() const
{
    // The row count comes first so that an empty grid counts as not open; an empty DateClosed text
    // alone could pass for an open incident.
    return grid()->rowCount() > 0 && currentCell(QStringLiteral("DateClosed")).isEmpty();
}

// Order matters: sort and filters are reset before the load that reads them, and the stored layout
// is restored before the two classification widths are set to 0, or a stored width would bring
// those columns back.
void IncidentsPanelView::InitHSEPanel()
{
    gHSESortOrder = kDefaultSortOrder;
    ResetHSEFilter();
    ResetHSEActionsFilter();
    panel_->reload(0);
    panel_->restoreLayout();
    // The lower classification levels stay out of view after every start.
    for (const char* name : {"Classification2", "Classification3"})
        grid()->setColumnWidthTwips(grid()->columnIndex(QLatin1String(name)), 0);
    SetCellStyles(*grid(), QStringLiteral("RiskLevel"), kLevelStyles);
    actions_->restoreLayout();
}

void IncidentsPanelView::reload(int ihID)
{
    panel_->reload(ihID);
}

void IncidentsPanelView::reloadKeepingCurrent()
{
    panel_->reloadKeepingCurrent();
}

// Unlike ssgrdHSE_RowColChange this also redoes the count, which can change with a load but not
// with a move between rows.
void IncidentsPanelView::showCurrentIncident()
{
    panel_->showNotes();
    panel_->showCount();
    actions_->refill(0);
}

void IncidentsPanelView::ssgrdHSE_RowColChange()
{
    // Without a current row there is no incident to show, so the boxes, the actions and the status
    // text stay as they are.
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0)
        return;
    actions_->refill(0);
    panel_->showNotes();
    dashboard_.setStatusText(QString());
}

// Opens the current incident's folder below gIncidentRecordsPath, creating the subfolders first. A
// root that is not set or not on disk gives a message even when the grid is empty; an empty grid
// by itself ends silently.
void IncidentsPanelView::openRecordsFolder()
{
    if (gIncidentRecordsPath.isEmpty() || !QDir(gIncidentRecordsPath).exists()) {
        ui::msgBox(QStringLiteral("Please have your Administrator set up the ZAV records folders manually."),
                   ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - Setup Records Location"));
        return;
    }
    if (grid()->rowCount() == 0)
        return;
    // The folder bears the stored reference, as the details dialog's Add
    // Files names it, not the grid's text (000123 shows as 123).
    const QString reference = GetAIHDetail(currentCell(QStringLiteral("IHID")).toInt(), QStringLiteral("IHReference"));
    if (reference.isEmpty()) {
        ui::msgBox(QStringLiteral("Invalid item Reference!"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Open Accident/Incident/Hazard Records"));
        return;
    }
    ui::WaitCursor wait;
    QString root = gIncidentRecordsPath;
    // A root "D:/HSE" becomes "D:/HSE/", and one already ending in a slash is left alone, so the
    // folder name is joined with a single slash.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const QString folder = root + CleanFileName(reference, QStringLiteral("-"));
    CreateSubFolders(kRecordIncident, folder);
    ShellOpenFile(&dashboard_, folder, kShowNormal);
}

void IncidentsPanelView::ssgrdHSE_DblClick()
{
    openRecordsFolder();
    actionsGrid()->clearSelection();
}

// The popup is one shared instance, so its items are set for the current row, enabled again after
// it closes, and its tag is cleared once the choice is handled. Each step ignores its own errors,
// so a failing command does not keep the tag from being cleared.
void IncidentsPanelView::ssgrdHSE_ContextMenu(const QPoint& globalPos)
{
    frmZAVPopupHSE& popup = frmZAVPopupHSE::instance();
    const bool rows = grid()->rowCount() > 0;
    ignoringErrors([&] {
        popup.mnushortcut(frmZAVPopupHSE::kNew)->setEnabled(true);
        popup.mnushortcut(frmZAVPopupHSE::kEdit)->setEnabled(rows);
        popup.mnushortcut(frmZAVPopupHSE::kNewAction)->setEnabled(currentIsOpen());
    });
    QString tag;
    ignoringErrors([&] { tag = popup.popUp(globalPos); });
    for (int item : {frmZAVPopupHSE::kNew, frmZAVPopupHSE::kEdit, frmZAVPopupHSE::kNewAction})
        popup.mnushortcut(item)->setEnabled(true);
    // An empty tag means that nothing was chosen or that popUp failed.
    if (tag.isEmpty())
        return;
    switch (tag.toInt()) {
    case frmZAVPopupHSE::kNew: ignoringErrors([this] { NewIncident(); }); break;
    case frmZAVPopupHSE::kEdit: ignoringErrors([this] { EditIncident(); }); break;
    case frmZAVPopupHSE::kNewAction: ignoringErrors([this] { NewAction(); }); break;
    default: panel_->sayNotAvailable(); break;
    }
    popup.setTag(QString());
}

void IncidentsPanelView::NewIncident()
{
    panel_->newItem(incidentsPanelHooks().showDetails, &dashboard_);
}

void IncidentsPanelView::EditIncident()
{
    panel_->editItem(incidentsPanelHooks().showDetails, &dashboard_, QStringLiteral("There are no items to edit."),
                     QStringLiteral("ZAV - Edit Accident/Incident/Hazard"));
}

// Tests only that there is a row. Whether the incident is open is decided by the context menu,
// which disables the item for a closed one.
void IncidentsPanelView::NewAction()
{
    if (grid()->rowCount() == 0) {
        ui::msgBox(QStringLiteral("There are no Incidents/Hazards to assign corrective actions."), ui::Buttons::OKOnly,
                   ui::Icon::None, QStringLiteral("ZAV - Assign Corrective Action"));
        return;
    }
    // Id 0 asks for a new action; the module number and the incident's id name its parent.
    const int actionID = ShowActionDetails(&dashboard_, 0, ModuleNo(kPanelModule), currentCell(QStringLiteral("IHID")).toInt());
    // Reloaded whether or not the action was saved.
    actions_->refill(actionID);
    actions_->showCount();
}

void IncidentsPanelView::cmdHSEFilter_RightClick()
{
    panel_->filterRightClick();
}

// --- the dashboard's hooks ----------------------------------------------------------

DashboardPanel IncidentsPanel()
{
    DashboardPanel panel;
    // The pointer is not kept: the content widget owns the view, and find() gets it back whenever
    // a command needs it.
    panel.init = [](frmZAV& dashboard, QWidget& content) {
        auto* view = new IncidentsPanelView(dashboard, content);
        view->InitHSEPanel();
    };
    panel.refreshAll = panel.refreshVisible = RefreshRegisterView<IncidentsPanelView, frmZAV>;
    // Actions changed in the corrective-action panel show on leaving it.
    panel.arrive = [](frmZAV& dashboard, int fromPanel) {
        if (fromPanel == ModuleNo(ZavModule::CorrectiveAction))
            ReloadRegisterView<IncidentsPanelView>(dashboard);
    };
    panel.storedLayouts = {{QStringLiteral("ssgrdHSE"), IncidentsGrid().layoutName}};
    panel.twoLineLabel = true;
    panel.editItem = [](frmZAV& dashboard) {
        if (IncidentsPanelView* view = IncidentsPanelView::find(dashboard))
            view->EditIncident();
    };
    return panel;
}


// Fills the filter hook alone. InstallIncidentsModule calls this and then sets showDetails, the
// dialog that New and Edit pass on to the register panel.
void InstallIncidentsPanel()
{
    incidentsPanelHooks().showFilter = [](QWidget* parent) { ShowHSEFilter(parent); };
    RegisterDashboardPanel(kPanelModule, IncidentsPanel());
}

}  // namespace zav
