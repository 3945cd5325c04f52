/*
 * Builds and drives the leadership panel: the registers of objectives, meetings and related
 * actions, one above the other. LeadershipPanel hands the dashboard a set of callbacks; init
 * creates the LeadershipPanelView inside the content widget and loads it, and later callbacks find
 * that view again by its object name. Mouse events on the upper two grids arrive through
 * eventFilter, those on the actions grid through callbacks given to RegisterPanel. The new and
 * edit commands open a dialog and then bring the grid concerned up to date. Loading the actions
 * reads a global sort order and filter, which must be set beforehand.
 */
#include "review/LeadershipPanel.h"

#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/frmZAVDetailsActions.h"
#include "actionservice/frmZAVFilterActions.h"
#include "actionservice/frmZAVPopupActions.h"
#include "core/CellStyles.h"
#include "core/ConfigStores.h"
#include "core/ErrorBox.h"
#include "core/FileOps.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/GridHelpers.h"
#include "core/ModuleNumbers.h"
#include "core/RecordsLocation.h"
#include "core/RegisterPanel.h"
#include "core/TextHelpers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "review/MeetingsData.h"
#include "review/ObjectivesData.h"
#include "review/ReviewGrids.h"
#include "review/ReviewPopups.h"
#include "shell/ShellGlobals.h"
#include "shell/frmZAV.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <exception>

namespace zav {

namespace {

// The names the objectives and meetings grids store their column layouts
// under.
const QString kObjectivesLayout = QStringLiteral("ObjectivesGrid");
// Both names appear again in storedLayouts at the end. A layout kept under the old name is no
// longer found once a name changes.
const QString kMeetingsLayout = QStringLiteral("ReviewMeetingsGrid");

// The same number goes into loading the actions and into the dialog that creates or edits them,
// which is how a new action comes to belong to this panel's grid.
constexpr int kPanelModule = ModuleNo(ZavModule::LeadershipAndCommitment);
// Set as the view's object name in the constructor and searched for in find.
const QString kViewName = QStringLiteral("LeadershipPanel");

// A loader's answer on a grid: that row current and selected.
void selectRow(ui::DataGrid& grid, int row)
{
    // Cleared before the range test, so an answer such as -1 leaves the grid with nothing
    // selected.
    grid.clearSelection();
    if (row < 0 || row >= grid.rowCount())
        return;
    grid.setCurrentRow(row);
    grid.addSelectedRow(row);
    grid.ensureRowVisible(row);
}

// Cells cannot be edited in place; changes go through the dialogs. The content widget is the Qt
// parent and deletes the grid.
ui::DataGrid* makeGrid(const char* name, const QList<ui::GridColumn>& columns, const QString& tip, QWidget& content)
{
    auto* grid = new ui::DataGrid(QLatin1String(name), &content);
    grid->setToolTip(tip);
    grid->setColumns(columns);
    grid->setAllowUpdate(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(true);
    return grid;
}

QLabel* label(const char* name, const QString& text, QWidget& content)
{
    auto* l = new QLabel(text, &content);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

// One set of hooks for the whole program, created on the first call and returned by reference so
// that it can be filled from outside. A hook may be empty, so a new use has to allow for that.
LeadershipPanelHooks& leadershipPanelHooks()
{
    static LeadershipPanelHooks hooks;
    return hooks;
}

// The view becomes a child of content, which deletes it; the dashboard is held by reference and
// must outlive it. The rows come later, with InitLeadershipPanel.
LeadershipPanelView::LeadershipPanelView(frmZAV& dashboard, QWidget& content)
    : QObject(&content), dashboard_(dashboard)
{
    setObjectName(kViewName);
    auto* column = new QVBoxLayout(&content);
    column->setContentsMargins(0, 0, 0, 0);

    auto* objectivesRow = new QHBoxLayout;
    objectivesRow->addWidget(label("Label1", QStringLiteral("Objectives & Targets"), content));
    auto* objectivesCaption = label("ssgrdObjectivesCaption", QStringLiteral("Objectives & Targets Register"), content);
    objectivesCaption->setAlignment(Qt::AlignCenter);
    objectivesRow->addWidget(objectivesCaption, 1);
    column->addLayout(objectivesRow);
    ssgrdObjectives_ = makeGrid("ssgrdObjectives", ObjectivesGridColumns(),
                                QStringLiteral("Right click for pop-up menu "), content);
    // The stretch factors 3, 3 and 4 divide the height: of 1000 pixels to share, about 300 go to
    // each upper grid and 400 to the actions. The caption rows have no stretch.
    column->addWidget(ssgrdObjectives_, 3);

    auto* meetingsRow = new QHBoxLayout;
    meetingsRow->addWidget(label("lblManagementReview", QStringLiteral("Management Review"), content));
    auto* meetingsCaption = label("ssgrdManagementReviewCaption", QStringLiteral("Meetings Register"), content);
    meetingsCaption->setAlignment(Qt::AlignCenter);
    meetingsRow->addWidget(meetingsCaption, 1);
    column->addLayout(meetingsRow);
    ssgrdManagementReview_ =
        makeGrid("ssgrdManagementReview", MeetingsGridColumns(),
                 QStringLiteral("Right click for pop-up menu or double click to access related information "), content);
    column->addWidget(ssgrdManagementReview_, 3);

    RegisterPanelSetup setup;
    setup.description = &ReviewActionsGrid();
    setup.gridName = QStringLiteral("ssgrdReviewActions");
    setup.gridCaption = QStringLiteral("Related Actions Register");
    setup.filterButtonName = QStringLiteral("cmdActions2Filter");
    setup.searchBoxName = QStringLiteral("txtActions2Search");
    setup.searchImageName = QStringLiteral("imgActions2Search");
    setup.countLabelName = QStringLiteral("lblReviewActionsCount");
    // A twip is 1/1440 inch, so 650 are about 43 pixels at 96 dots per inch.
    setup.rowHeightTwips = 650;
    // A pointer, not a copy: the value InitLeadershipPanel assigns later is seen through it.
    setup.sortText = &gActionsSortOrder;
    // The review search keeps its own search-under-way flag.
    setup.searchNext = nullptr;
    // The filter is read from the global at each load, so a changed gReviewActionsFilter takes
    // effect with the next reload.
    setup.load = [](ui::GridModel& grid, const QString& sortText, int selectID) {
        return GetModuleActions(grid, kPanelModule, gReviewActionsFilter, sortText, selectID);
    };
    setup.showFilter = [this] {
        dashboard_.setTag(QStringLiteral("Meeting"));
        dashboard_.setSplitterDragging(false);
        ShowActionsFilter(&dashboard_, true);
    };
    setup.resetFilter = [] {
        SaveRegSetting(QString(), QStringLiteral("Location"));
        SaveRegSetting(QString(), QStringLiteral("ProjectNo"));
        ResetReviewActionsFilter();
    };
    // This callback and the next ones capture the view itself, so they must not be called after it
    // is gone.
    setup.doubleClick = [this] { ssgrdReviewActions_DblClick(); };
    setup.contextMenu = [this](const QPoint& pos) { ssgrdReviewActions_ContextMenu(pos); };
    setup.rowChange = [this] { dashboard_.setStatusText(QString()); };
    setup.setStatus = [this](const QString& text) { dashboard_.setStatusText(text); };
    auto* actionsColumn = new QVBoxLayout;
    column->addLayout(actionsColumn, 4);
    // The setup is moved into the panel and must not be used after this line.
    actions_ = new RegisterPanel(std::move(setup), content, *actionsColumn);
    auto* countRow = new QHBoxLayout;
    column->addLayout(countRow);
    // The stretch in front pushes the count to the right edge.
    countRow->addStretch(1);
    countRow->addWidget(actions_->countLabel());

    // A Qt scroll area gets its mouse events on the viewport, so the filter is installed there.
    // Both grids must exist by now because eventFilter dereferences them. The actions grid is not
    // in the list: its double click and menu come through the setup above.
    for (ui::DataGrid* grid : {ssgrdObjectives_, ssgrdManagementReview_})
        grid->viewport()->installEventFilter(this);
}

// Null until init has built the view. The search covers all descendants, so the content widget may
// lie at any depth inside the dashboard.
LeadershipPanelView* LeadershipPanelView::find(const frmZAV& dashboard)
{
    return dashboard.findChild<LeadershipPanelView*>(kViewName);
}

ui::DataGrid* LeadershipPanelView::actionsGrid() const
{
    return actions_->grid();
}

QLabel* LeadershipPanelView::countLabel() const
{
    return actions_->countLabel();
}

void LeadershipPanelView::InitLeadershipPanel()
{
    // A first start's design widths, widened by the screen's spare room, are
    // wider than the panel leaves the objectives and meetings grids: they are
    // fitted into the grids until the user keeps a layout of his own.
    reloadObjectives(0);
    // An empty answer is taken as no kept layout and leads to the fit. The fractions share out
    // gDashboardWidthDelta: with 300 to spare, the three columns get 100 each, which is the whole
    // of it.
    if (RestoreGridLayoutOrWiden(*ssgrdObjectives_, kObjectivesLayout, ObjectivesDisplayOrder(), gDashboardWidthDelta,
                                 {{QStringLiteral("Objective"), 1.0 / 3},
                                  {QStringLiteral("Outcome"), 1.0 / 3},
                                  {QStringLiteral("Progress"), 1.0 / 3}})
            .isEmpty())
        FitColumnsToGridWidth(*ssgrdObjectives_);
    ApplyPriorityCellStyles(*ssgrdObjectives_);
    // 840 twips are 56 pixels at 96 dots per inch; using the grid's own resolution keeps the
    // height in proportion on other screens.
    ssgrdObjectives_->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(840, ssgrdObjectives_->logicalDpiY()));

    reloadMeetings(0);
    // The two shares of 1/8 hand out a quarter of the width: 60 of 240, 30 for each column.
    if (RestoreGridLayoutOrWiden(*ssgrdManagementReview_, kMeetingsLayout, MeetingsDisplayOrder(), gDashboardWidthDelta,
                                 {{QStringLiteral("MeetingName"), 1.0 / 8}, {QStringLiteral("KeyPoints"), 1.0 / 8}})
            .isEmpty())
        FitColumnsToGridWidth(*ssgrdManagementReview_);
    ssgrdManagementReview_->verticalHeader()->setDefaultSectionSize(
        ui::twipsToPixels(450, ssgrdManagementReview_->logicalDpiY()));

    // Sort order and filter are set before the reload because the load callback reads them; set
    // later, they would miss this first load.
    gActionsSortOrder = kDefaultSortOrder;
    ResetReviewActionsFilter();
    actions_->reload(0);
    actions_->restoreLayout();
    ApplyPriorityCellStyles(*actionsGrid());
    actions_->showCount();
}

// The loader refills the grid's model and answers with the row that selectRow then makes current.
// An id of 0 asks for no particular objective.
void LeadershipPanelView::reloadObjectives(int objectiveID)
{
    selectRow(*ssgrdObjectives_, GetObjectives(*ssgrdObjectives_->gridModel(), objectiveID));
}

void LeadershipPanelView::reloadMeetings(int meetingID)
{
    selectRow(*ssgrdManagementReview_, GetReviewMeetings(*ssgrdManagementReview_, meetingID, false));
}

void LeadershipPanelView::reloadActions(int actionID)
{
    actions_->reload(actionID);
}

void LeadershipPanelView::refresh()
{
    // The row count is tested first, since an empty grid has no current row to read; the key is 0
    // then.
    const auto key = [](const ui::DataGrid& grid, const char* column) {
        return grid.rowCount() > 0 ? grid.cell(grid.currentRow(), QLatin1String(column)).toInt() : 0;
    };
    // The argument is worked out before the reload replaces the rows, so the same objective can be
    // selected again.
    reloadObjectives(key(*ssgrdObjectives_, "ObjectiveID"));
    reloadMeetings(0);
    // RegisterPanel keeps track of the current action itself, so no key is passed.
    actions_->reloadKeepingCurrent();
}

// --- objectives and meetings ---------------------------------------------------

void LeadershipPanelView::NewObjective()
{
    // The 0 asks for a new objective, and the hook's answer is the one to select after the reload.
    // Without a hook the grid is just reloaded.
    const auto& show = leadershipPanelHooks().showObjective;
    reloadObjectives(show ? show(&dashboard_, 0) : 0);
}

// The id is taken before the dialog opens, because an edit can move the objective to another row.
// The reload runs whether or not the hook is set.
void LeadershipPanelView::EditObjective()
{
    ui::DataGrid& g = *ssgrdObjectives_;
    if (g.rowCount() == 0)
        return;
    const int id = g.cell(g.currentRow(), QStringLiteral("ObjectiveID")).toInt();
    if (const auto& show = leadershipPanelHooks().showObjective)
        show(&dashboard_, id);
    reloadObjectives(id);
}

// Takes the same path as NewObjective, with the meetings grid and its hook.
void LeadershipPanelView::NewMeeting()
{
    const auto& show = leadershipPanelHooks().showMeeting;
    reloadMeetings(show ? show(&dashboard_, 0) : 0);
}

// Like EditObjective, it keeps the id rather than the row, so the meeting is found again if the
// reload changes the order.
void LeadershipPanelView::EditMeeting()
{
    ui::DataGrid& g = *ssgrdManagementReview_;
    if (g.rowCount() == 0)
        return;
    const int id = g.cell(g.currentRow(), QStringLiteral("MeetingID")).toInt();
    if (const auto& show = leadershipPanelHooks().showMeeting)
        show(&dashboard_, id);
    reloadMeetings(id);
}

// Edit is disabled while there is no objective. The resets of items and tag stand outside the
// wrapped steps, so an error ignored in one of those does not skip them.
void LeadershipPanelView::ssgrdObjectives_ContextMenu(const QPoint& globalPos)
{
    ui::PopupMenuForm& popup = ReviewPopupForm::objectives();
    ignoringErrors([&] { popup.mnushortcut(ReviewPopupForm::kEdit)->setEnabled(ssgrdObjectives_->rowCount() > 0); });
    // Stays empty if popUp fails, and then neither command runs.
    QString tag;
    ignoringErrors([&] { tag = popup.popUp(globalPos); });
    // The popup is handed out by reference and can be used again, so a disabled Edit must not be
    // left behind.
    for (int item : {ReviewPopupForm::kNew, ReviewPopupForm::kEdit})
        popup.mnushortcut(item)->setEnabled(true);
    // "0" stands for New and "2" for Edit; another tag does nothing.
    if (tag == QLatin1String("0"))
        ignoringErrors([this] { NewObjective(); });
    else if (tag == QLatin1String("2"))
        ignoringErrors([this] { EditObjective(); });
    popup.setTag(QString());
}

// Follows the same steps as the objectives menu, on the meetings popup: set Edit, show, enable
// both items again, run the choice, clear the tag.
void LeadershipPanelView::ssgrdManagementReview_ContextMenu(const QPoint& globalPos)
{
    ui::PopupMenuForm& popup = ReviewPopupForm::meetings();
    ignoringErrors(
        [&] { popup.mnushortcut(ReviewPopupForm::kEdit)->setEnabled(ssgrdManagementReview_->rowCount() > 0); });
    QString tag;
    ignoringErrors([&] { tag = popup.popUp(globalPos); });
    for (int item : {ReviewPopupForm::kNew, ReviewPopupForm::kEdit})
        popup.mnushortcut(item)->setEnabled(true);
    if (tag == QLatin1String("0"))
        ignoringErrors([this] { NewMeeting(); });
    else if (tag == QLatin1String("2"))
        ignoringErrors([this] { EditMeeting(); });
    popup.setTag(QString());
}

// Opens the current meeting's records folder. If the records path is empty or does not exist, the
// user gets a message and nothing is created. The selection is cleared in either case, even when
// the grid is empty.
void LeadershipPanelView::ssgrdManagementReview_DblClick()
{
    ui::DataGrid& g = *ssgrdManagementReview_;
    if (gReviewRecordsPath.isEmpty() || !QDir(gReviewRecordsPath).exists()) {
        ui::msgBox(QStringLiteral("Please have your Administrator set up the ZAV records folders manually."),
                   ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - Setup Records Location"));
    } else if (g.rowCount() > 0) {
        // Lives to the end of this branch, so it covers both creating and opening the folder.
        ui::WaitCursor wait;
        const int row = g.currentRow();
        const QString folder = MeetingRecordsFolder(g.cell(row, QStringLiteral("MeetingType")),
                                                    g.cell(row, QStringLiteral("MeetingID")).toInt());
        // Comes before the opening, because a meeting may not have its folder yet.
        CreateSubFolders(kRecordReview, folder);
        ShellOpenFile(&dashboard_, folder, kShowNormal);
    }
    g.clearSelection();
}

// --- review actions -------------------------------------------------------------

void LeadershipPanelView::ssgrdReviewActions_DblClick()
{
    ui::DataGrid& g = *actionsGrid();
    if (gReviewRecordsPath.isEmpty() || !QDir(gReviewRecordsPath).exists()) {
        ui::msgBox(QStringLiteral("Please have your Administrator set up the Management Review records folders "
                                  "manually."),
                   ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - Setup Records Location"));
    } else if (g.rowCount() > 0) {
        const int row = g.currentRow();
        const QString reference = g.cell(row, QStringLiteral("Reference"));
        // An empty reference would lead the records of unrelated actions into one folder named
        // "[]", so it is turned away.
        if (reference.isEmpty()) {
            ui::msgBox(QStringLiteral("Invalid Meeting Reference!"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                       QStringLiteral("ZAV - Open Meeting Action Records"));
        } else {
            QString root = gReviewRecordsPath;
            // Lets the configured path end with or without a slash.
            if (!root.endsWith(QLatin1Char('/')))
                root += QLatin1Char('/');
            ui::WaitCursor wait;
            // With the root "/records/", reference "MR-12" and title "Agenda", the path is
            // "/records/Review Actions/[MR-12]/Agenda". Reference and title are cleaned
            // separately, before they are joined, because a slash in either would otherwise start
            // another folder level.
            const QString path = CreateFolderPath(
                root + QStringLiteral("Review Actions/[") + CleanFileName(reference, QStringLiteral("_"))
                + QStringLiteral("]/") + CleanFileName(g.cell(row, QStringLiteral("ActionTitle")), QStringLiteral("_")));
            ShellOpenFile(&dashboard_, path, kShowNormal);
        }
    }
    g.clearSelection();
}

// The new action is attached to the current meeting, or to 0 when the grid has none; the context
// menu offers New just while there is a meeting.
void LeadershipPanelView::NewReviewAction()
{
    ui::DataGrid& meetings = *ssgrdManagementReview_;
    const int meetingID =
        meetings.rowCount() > 0 ? meetings.cell(meetings.currentRow(), QStringLiteral("MeetingID")).toInt() : 0;
    const int actionID = ShowActionDetails(&dashboard_, 0, kPanelModule, meetingID);
    // A dialog closed without saving leaves the grid as it was.
    if (actionID > 0)
        reloadActions(actionID);
}

void LeadershipPanelView::EditReviewAction()
{
    ui::DataGrid& g = *actionsGrid();
    if (g.rowCount() == 0)
        return;
    // Kept as a position, because the reload may drop the edited action from the grid.
    const int old = g.currentRow();
    const int actionID = ShowActionDetails(&dashboard_, g.cell(old, QStringLiteral("ActionID")).toInt(), kPanelModule,
                                           g.cell(old, QStringLiteral("ReferenceID")).toInt());
    actions_->reload(g.cell(g.currentRow(), QStringLiteral("ActionID")).toInt());
    // Tested a second time: the reload leaves no row if the last remaining action dropped out of
    // the filter.
    if (g.rowCount() == 0)
        return;
    // The edited action no longer passes the filter: the row now in its place.
    if (old < g.rowCount() && g.cell(g.currentRow(), QStringLiteral("ActionID")).toInt() != actionID) {
        // Say row 4 of 10 was edited and dropped out: 9 rows remain, and row 4 now holds the
        // action that followed. Had it been row 9, the test 9 < 9 fails and the row chosen by the
        // reload stays.
        g.clearSelection();
        g.setCurrentRow(old);
        g.addSelectedRow(old);
    }
    ScrollGridToRow(g, g.currentRow());
    actions_->showCount();
}

void LeadershipPanelView::ssgrdReviewActions_ContextMenu(const QPoint& globalPos)
{
    if (dashboard_.splitterDragging())
        dashboard_.setSplitterDragging(false);
    PopupActionsItems items;
    items.newCaption = QStringLiteral("New Review Action");
    items.editCaption = QStringLiteral("Edit Review Action");
    // New needs a meeting to attach the action to; Edit and Send need an action in the grid.
    items.canNew = ssgrdManagementReview_->rowCount() > 0;
    items.canEdit = actionsGrid()->rowCount() > 0;
    items.canSend = items.canEdit;
    // The batch mailer joins with the e-mail notifications.
    items.showSend = bool(leadershipPanelHooks().issueReviewActions);
    // Keeps -1 if the menu fails, and the switch then does nothing.
    int chosen = -1;
    ignoringErrors([&] { chosen = PopUpActionsMenu(globalPos, items); });
    switch (chosen) {
    case frmZAVPopupActions::kNew: ignoringErrors([this] { NewReviewAction(); }); break;
    case frmZAVPopupActions::kEdit: ignoringErrors([this] { EditReviewAction(); }); break;
    // The hook is called without a test here because showSend offers this item just when it is
    // set.
    case frmZAVPopupActions::kSendAll:
        ignoringErrors([this] { leadershipPanelHooks().issueReviewActions(dashboard_); });
        break;
    default: break;
    }
}

// Watches the viewports of the two upper grids. A mouse release is passed on after its handling,
// so the grid still gets it; the left double click on a meeting is not.
bool LeadershipPanelView::eventFilter(QObject* watched, QEvent* event)
{
    const bool objectives = watched == ssgrdObjectives_->viewport();
    const bool meetings = watched == ssgrdManagementReview_->viewport();
    if ((objectives || meetings) && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton) {
            // A release of a button other than the right one ends a splitter drag that is still
            // marked as running.
            dashboard_.setSplitterDragging(false);
        } else if (objectives) {
            ssgrdObjectives_ContextMenu(mouse->globalPosition().toPoint());
        } else {
            ssgrdManagementReview_ContextMenu(mouse->globalPosition().toPoint());
        }
    } else if (meetings && event->type() == QEvent::MouseButtonDblClick
               && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ssgrdManagementReview_DblClick();
        // True stops the event here, so the grid does not react to the double click as well.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- the dashboard's hooks -----------------------------------------------------

DashboardPanel LeadershipPanel()
{
    DashboardPanel panel;
    // The pointer is not kept: the content widget owns the view, and the later callbacks look it
    // up with find.
    panel.init = [](frmZAV& dashboard, QWidget& content) {
        auto* view = new LeadershipPanelView(dashboard, content);
        view->InitLeadershipPanel();
    };
    // Does nothing while the view has not been built. It captures nothing, so the three callbacks
    // below can each hold a copy.
    const auto refresh = [](frmZAV& dashboard) {
        if (LeadershipPanelView* view = LeadershipPanelView::find(dashboard))
            view->refresh();
    };
    panel.refreshAll = refresh;
    panel.refreshVisible = refresh;
    // Actions changed in the corrective-action panel show on leaving it.
    panel.arrive = [refresh](frmZAV& dashboard, int fromPanel) {
        if (fromPanel == ModuleNo(ZavModule::CorrectiveAction))
            refresh(dashboard);
    };
    // Pairs a grid's name with the name its layout is stored under. The grid names must stay the
    // same as those given in the constructor.
    panel.storedLayouts = {{QStringLiteral("ssgrdManagementReview"), kMeetingsLayout},
                           {QStringLiteral("ssgrdReviewActions"), ReviewActionsGrid().layoutName},
                           {QStringLiteral("ssgrdObjectives"), kObjectivesLayout}};
    // Edit on this panel means the current review action; objectives and meetings are edited from
    // their own menus.
    panel.editItem = [](frmZAV& dashboard) {
        if (LeadershipPanelView* view = LeadershipPanelView::find(dashboard))
            view->EditReviewAction();
    };
    panel.sendAll = [](frmZAV& dashboard) {
        // The return inside this branch keeps the message below for the case that no hook is set.
        if (leadershipPanelHooks().issueReviewActions) {
            leadershipPanelHooks().issueReviewActions(dashboard);
            return;
        }
        ui::msgBox(QStringLiteral("Function not available for this ZAV Module."), ui::Buttons::OKOnly,
                   ui::Icon::Information, QStringLiteral("ZAV"));
    };
    return panel;
}

}  // namespace zav
