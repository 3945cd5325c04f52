#include "actions/CorrectiveActionsPanel.h"
#include "actions/ActionsGrid.h"

#include "actions/ActionsRegister.h"
#include "actions/frmZAVDetailsActions.h"
#include "actions/frmZAVFilterActions.h"
#include "actions/frmZAVPopupActions.h"
#include "core/CellStyles.h"
#include "core/FileServices.h"
#include "actions/ActionsFilter.h"
#include "core/Globals.h"
#include "core/GridHelpers.h"
#include "core/GridSearch.h"
#include "core/RecordsLocation.h"
#include "core/TextHelpers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "shell/ShellUi.h"
#include "shell/frmZAV.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace zav {

namespace {

const QString kPanelName = QStringLiteral("CorrectiveActionsPanel");
const QString kLayoutName = QStringLiteral("CorrectiveActionsGrid");
constexpr int kRowHeightTwips = 650;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

IssueCorrectiveActionsFn& issueSlot()
{
    static IssueCorrectiveActionsFn fn;
    return fn;
}

// Design widths (twips) and alignment of the shown columns; the others are
// hidden.
struct ColumnDesign
{
    const char* name;
    int width;
    bool centre;
};

constexpr ColumnDesign kShownColumns[] = {
    {"ActionTitle", 4419, false},  {"ActionDescription", 7990, false}, {"DateRaised", 2037, true},
    {"Location", 2540, false},     {"Reference", 2540, false},         {"ByWho", 2566, true},
    {"DateClosed", 2037, true},    {"Project", 1931, false},           {"ByWhen", 2037, true},
    {"ActionType", 4366, false},   {"ByDepartment", 2540, false},      {"ActionReply", 7011, false},
    {"PriorityLevel", 1693, true}, {"SystemName", 2117, true},         {"ZAVModule", 3545, false},
    {"Department", 2646, true},
};

// Left to right when the user has no stored layout; the hidden columns not
// named follow.
constexpr const char* kDefaultOrder[] = {
    "ZAVModule",  "ActionTitle",       "Reference",     "SystemName",  "DateRaised", "ActionType",
    "ByWho",      "ByDepartment",      "ByWhen",        "ActionDescription", "PriorityLevel", "ActionReply",
    "DateClosed", "QADocument",        "Location",      "Department",  "Project",
};

QList<ui::GridColumn> panelColumns()
{
    QList<ui::GridColumn> columns = ActionsGridColumns();
    for (ui::GridColumn& column : columns) {
        column.hidden = true;
        for (const ColumnDesign& design : kShownColumns) {
            if (column.name == QLatin1String(design.name)) {
                column.hidden = false;
                column.widthTwips = design.width;
                if (design.centre)
                    column.alignment = kCentre;
                break;
            }
        }
    }
    return columns;
}

// A step of a handler that runs with errors ignored: a failure skips it.
template <typename Step>
void ignoringErrors(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Hourglass for the life of the object.
struct WaitPointer
{
    WaitPointer() { shellui::screenHourglass(); }
    ~WaitPointer() { shellui::screenDefaultPointer(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

}  // namespace

// --- shared with the other actions grids -------------------------------------

void SetIssueCorrectiveActions(IssueCorrectiveActionsFn fn)
{
    issueSlot() = std::move(fn);
}

const IssueCorrectiveActionsFn& IssueCorrectiveActions()
{
    return issueSlot();
}

QColor PriorityStyleColour(const QString& styleName)
{
    if (styleName == QLatin1String("Critical"))
        return QColor(255, 102, 102);
    if (styleName == QLatin1String("High"))
        return QColor(255, 178, 102);
    if (styleName == QLatin1String("Medium"))
        return QColor(255, 255, 102);
    if (styleName == QLatin1String("Low"))
        return QColor(102, 255, 102);
    return QColor();
}

void ApplyPriorityCellStyles(ui::DataGrid& grid)
{
    QList<CellStyle> styles;
    for (const char* name : {"Critical", "High", "Medium", "Low"})
        styles << CellStyle{QLatin1String(name), PriorityStyleColour(QLatin1String(name))};
    SetCellStyles(grid, QStringLiteral("PriorityLevel"), styles);
}

QString PriorityCellStyle(const ui::DataGrid& grid, int row)
{
    return CellStyleOf(grid, QStringLiteral("PriorityLevel"), row);
}

// --- the panel -------------------------------------------------------------------

CorrectiveActionsPanelView::CorrectiveActionsPanelView(frmZAV& dashboard, QWidget& content)
    : QObject(&content), dashboard_(dashboard)
{
    setObjectName(kPanelName);
    buildControls(content);
}

CorrectiveActionsPanelView* CorrectiveActionsPanelView::find(const frmZAV& dashboard)
{
    return dashboard.findChild<CorrectiveActionsPanelView*>(kPanelName);
}

void CorrectiveActionsPanelView::buildControls(QWidget& content)
{
    // The panel's controls follow the dashboard's size through the layout,
    // as the shell's panels do.
    auto* column = new QVBoxLayout(&content);
    column->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    column->addLayout(top);
    cmdCAFilter_ = new QPushButton(QStringLiteral("FILTER"), &content);
    cmdCAFilter_->setObjectName(QStringLiteral("cmdCAFilter"));
    cmdCAFilter_->setToolTip(QStringLiteral("Right click to turn OFF "));
    cmdCAFilter_->setContextMenuPolicy(Qt::PreventContextMenu);
    cmdCAFilter_->installEventFilter(this);
    top->addWidget(cmdCAFilter_);
    auto* caption = new QLabel(QStringLiteral("Corrective Actions Register"), &content);
    caption->setObjectName(QStringLiteral("ssgrdCorrectiveActionsCaption"));
    caption->setAlignment(Qt::AlignCenter);
    top->addWidget(caption, 1);
    txtCorrectiveActionsSearch_ = new QLineEdit(&content);
    txtCorrectiveActionsSearch_->setObjectName(QStringLiteral("txtCorrectiveActionsSearch"));
    txtCorrectiveActionsSearch_->setFixedWidth(ui::twipsToPixels(2900, content.logicalDpiX()));
    txtCorrectiveActionsSearch_->installEventFilter(this);
    top->addWidget(txtCorrectiveActionsSearch_);
    imgCorrectiveActionsSearch_ = new QToolButton(&content);
    imgCorrectiveActionsSearch_->setObjectName(QStringLiteral("imgCorrectiveActionsSearch"));
    imgCorrectiveActionsSearch_->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-find"), content.style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    imgCorrectiveActionsSearch_->setAutoRaise(true);
    imgCorrectiveActionsSearch_->setCursor(Qt::PointingHandCursor);
    top->addWidget(imgCorrectiveActionsSearch_);
    connect(imgCorrectiveActionsSearch_, &QToolButton::clicked, this, [this] { Search(); });
    connect(cmdCAFilter_, &QPushButton::clicked, this, [this] { cmdCAFilter_Click(); });

    ssgrdCorrectiveActions_ = new ui::DataGrid(QStringLiteral("ssgrdCorrectiveActions"), &content);
    ssgrdCorrectiveActions_->setToolTip(
        QStringLiteral("Right click for pop-up menu or double click to access related information "));
    ssgrdCorrectiveActions_->setColumns(panelColumns());
    ssgrdCorrectiveActions_->setAllowUpdate(false);
    ssgrdCorrectiveActions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ssgrdCorrectiveActions_->setWordWrap(true);
    ssgrdCorrectiveActions_->viewport()->installEventFilter(this);
    column->addWidget(ssgrdCorrectiveActions_, 1);
    connect(ssgrdCorrectiveActions_, &ui::DataGrid::headClick, this,
            [this](int c) { ssgrdCorrectiveActions_HeadClick(c); });
    connect(ssgrdCorrectiveActions_, &ui::DataGrid::currentRowChanged, this,
            [this](int, int) { ssgrdCorrectiveActions_RowColChange(); });

    auto* bottom = new QHBoxLayout;
    column->addLayout(bottom);
    txtCorrectiveActionsDetails_ = new QPlainTextEdit(&content);
    txtCorrectiveActionsDetails_->setObjectName(QStringLiteral("txtCorrectiveActionsDetails"));
    txtCorrectiveActionsDetails_->setReadOnly(true);
    txtCorrectiveActionsDetails_->setFixedHeight(ui::twipsToPixels(1100, content.logicalDpiY()));
    bottom->addWidget(txtCorrectiveActionsDetails_, 1);
    lblCorrectiveActionsCount_ = new QLabel(QStringLiteral("Item 0 of 0"), &content);
    lblCorrectiveActionsCount_->setObjectName(QStringLiteral("lblCorrectiveActionsCount"));
    lblCorrectiveActionsCount_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lblCorrectiveActionsCount_->setMinimumWidth(ui::twipsToPixels(1800, content.logicalDpiX()));
    bottom->addWidget(lblCorrectiveActionsCount_);
}

void CorrectiveActionsPanelView::InitCorrectiveActionsPanel()
{
    gActionsSortOrder = kDefaultSortOrder;
    ResetCorrectiveActionsFilter();
    reload(0);
    if (RestoreGridLayout(*ssgrdCorrectiveActions_, kLayoutName).isEmpty())
        setDefaultColumnOrder();
    ApplyPriorityCellStyles(*ssgrdCorrectiveActions_);
    ssgrdCorrectiveActions_->verticalHeader()->setDefaultSectionSize(
        ui::twipsToPixels(kRowHeightTwips, ssgrdCorrectiveActions_->logicalDpiY()));
    showCurrentRow();
}

void CorrectiveActionsPanelView::setDefaultColumnOrder()
{
    int position = 0;
    for (const char* name : kDefaultOrder)
        ssgrdCorrectiveActions_->moveColumn(ssgrdCorrectiveActions_->columnIndex(QLatin1String(name)), position++);
}

QString CorrectiveActionsPanelView::currentCell(const QString& column) const
{
    return ssgrdCorrectiveActions_->cell(ssgrdCorrectiveActions_->currentRow(), column);
}

void CorrectiveActionsPanelView::reload(int selectID)
{
    ui::DataGrid& grid = *ssgrdCorrectiveActions_;
    const int row = GetAllActions(*grid.gridModel(), gCorrectiveActionsFilter, gActionsSortOrder, selectID);
    if (row >= 0) {
        grid.clearSelection();
        grid.setCurrentRow(row);
        grid.addSelectedRow(row);
        grid.ensureRowVisible(row);
    }
    showCurrentRow();
}

void CorrectiveActionsPanelView::reloadKeepingCurrent()
{
    const int key = ssgrdCorrectiveActions_->rowCount() > 0 ? currentCell(QStringLiteral("ActionID")).toInt() : 0;
    reload(key);
}

void CorrectiveActionsPanelView::showCurrentRow()
{
    const ui::DataGrid& grid = *ssgrdCorrectiveActions_;
    if (grid.rowCount() == 0) {
        txtCorrectiveActionsDetails_->clear();
        lblCorrectiveActionsCount_->setText(ItemCountText(-1, 0));
        return;
    }
    txtCorrectiveActionsDetails_->setPlainText(currentCell(QStringLiteral("ActionDescription")));
    lblCorrectiveActionsCount_->setText(ItemCountText(grid.currentRow(), grid.rowCount()));
}

// --- filter button -------------------------------------------------------------

void CorrectiveActionsPanelView::cmdCAFilter_Click()
{
    // An empty Tag: the dialog edits the corrective-actions filter.
    dashboard_.setTag(QString());
    ShowActionsFilter(&dashboard_, false);
    reloadKeepingCurrent();
    ssgrdCorrectiveActions_->setFocus();
}

void CorrectiveActionsPanelView::cmdCAFilter_RightClick()
{
    WaitPointer wait;
    ResetCorrectiveActionsFilter();
    reloadKeepingCurrent();
    ssgrdCorrectiveActions_->setFocus();
}

// --- search ----------------------------------------------------------------------

void CorrectiveActionsPanelView::Search()
{
    WaitPointer wait;
    ui::DataGrid& grid = *ssgrdCorrectiveActions_;
    const int start = grid.currentRow();
    grid.clearSelection();
    const GridSearchResult found =
        FindNextGridRow(*grid.gridModel(), QStringList{QStringLiteral("ActionTitle"), QStringLiteral("ActionDescription")},
                        txtCorrectiveActionsSearch_->text(), start, searchUnderWay_);
    if (found.row < 0) {
        if (start >= 0)
            grid.setCurrentRow(start);
        searchUnderWay_ = false;
        txtCorrectiveActionsDetails_->clear();
        dashboard_.setStatusText(QStringLiteral("Searched to end of list!"));
        lblCorrectiveActionsCount_->setText(ItemCountText(start, grid.rowCount()));
    } else {
        grid.setCurrentRow(found.row);
        grid.addSelectedRow(found.row);
        grid.ensureRowVisible(found.row);
        QCoreApplication::processEvents();
        searchUnderWay_ = found.underWay;
        txtCorrectiveActionsDetails_->setPlainText(grid.cell(found.row, QStringLiteral("ActionDescription")));
        dashboard_.setStatusText(QString());
        lblCorrectiveActionsCount_->setText(ItemCountText(found.row, grid.rowCount()));
    }
    grid.viewport()->update();
    txtCorrectiveActionsDetails_->viewport()->update();
}

// --- grid events -------------------------------------------------------------------

void CorrectiveActionsPanelView::ssgrdCorrectiveActions_Click()
{
    ui::DataGrid& grid = *ssgrdCorrectiveActions_;
    if (grid.rowCount() == 0) {
        lblCorrectiveActionsCount_->setText(ItemCountText(-1, 0));
        return;
    }
    grid.addSelectedRow(grid.currentRow());
    lblCorrectiveActionsCount_->setText(ItemCountText(grid.currentRow(), grid.rowCount()));
}

void CorrectiveActionsPanelView::ssgrdCorrectiveActions_DblClick()
{
    ui::DataGrid& grid = *ssgrdCorrectiveActions_;
    if (grid.rowCount() > 0) {
        WaitPointer wait;
        QString root;
        int recordType = 0;
        switch (currentCell(QStringLiteral("ModuleNo")).toInt()) {
        case 3:
            root = gRiskRecordsPath;
            recordType = kRecordRisk;
            break;
        case 4:
            root = gImprovementRecordsPath;
            recordType = kRecordImprovement;
            break;
        case 6:
            root = gIncidentRecordsPath;
            recordType = kRecordIncident;
            break;
        default: break;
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
            if (!root.endsWith(QLatin1Char('/')))
                root += QLatin1Char('/');
            const QString folder = root + CleanFileName(reference, QStringLiteral("-"));
            CreateSubFolders(recordType, folder);
            ShellOpenFile(&dashboard_, folder, kShowNormal);
        }
    }
    grid.clearSelection();
}

void CorrectiveActionsPanelView::ssgrdCorrectiveActions_HeadClick(int column)
{
    gActionsSortOrder = GetActionsSortOrder(column);
    reloadKeepingCurrent();
}

void CorrectiveActionsPanelView::ssgrdCorrectiveActions_RowColChange()
{
    txtCorrectiveActionsDetails_->setPlainText(currentCell(QStringLiteral("ActionDescription")));
    dashboard_.setStatusText(QString());
}

void CorrectiveActionsPanelView::ssgrdCorrectiveActions_ContextMenu(const QPoint& globalPos)
{
    const bool rows = ssgrdCorrectiveActions_->rowCount() > 0;
    PopupActionsItems items;
    items.canEdit = rows;
    items.canSend = rows;
    items.showSend = bool(IssueCorrectiveActions());
    int chosen = -1;
    ignoringErrors([&] { chosen = PopUpActionsMenu(globalPos, items); });
    if (chosen < 0)
        return;
    switch (chosen) {
    case frmZAVPopupActions::kNew: NewAction(); break;
    case frmZAVPopupActions::kEdit: EditAction(); break;
    case frmZAVPopupActions::kSendAll:
        if (IssueCorrectiveActions()) {
            ignoringErrors([this] { IssueCorrectiveActions()(dashboard_); });
            break;
        }
        [[fallthrough]];
    default:
        dashboard_.setStatusText(QStringLiteral("Requested function not available!"));
        dashboard_.repaint();
        break;
    }
    frmZAVPopupActions::instance().setTag(QString());
}

void CorrectiveActionsPanelView::NewAction(AfterNew after)
{
    gCurrentActionID = 0;
    gActionModuleNo = -1;
    gActionParentID = 0;
    ignoringErrors([this] { ShowActionDetails(&dashboard_); });
    ignoringErrors([this] { reload(gCurrentActionID); });
    if (after != AfterNew::Nothing)
        ignoringErrors([this, after] { refreshImprovementActions(after == AfterNew::ImprovementActionsFromToolbar); });
}

void CorrectiveActionsPanelView::refreshImprovementActions(bool clearRequestSelection)
{
    auto* requests = dashboard_.findChild<ui::DataGrid*>(QStringLiteral("ssgrdSIR"));
    auto* actions = dashboard_.findChild<ui::DataGrid*>(QStringLiteral("ssgrdSIActions"));
    if (!requests || !actions)
        return;  // the improvement panel is not set up for this user
    const int row = requests->currentRow();
    gSIRActionsFilter.Reference = requests->cell(row, QStringLiteral("SIRReference"));
    // The actions grid finds its request by id, which the reference text
    // alone cannot tell apart ("IR-1" is in "IR-12").
    gSIRActionsFilter.ParentID = requests->cell(row, QStringLiteral("SIRID")).toInt();
    const int current = GetModuleActions(*actions->gridModel(), 4, gSIRActionsFilter, kDefaultSortOrder, 0);
    if (current >= 0)
        actions->setCurrentRow(current);
    (clearRequestSelection ? requests : actions)->clearSelection();
}

void CorrectiveActionsPanelView::EditAction()
{
    ui::DataGrid& grid = *ssgrdCorrectiveActions_;
    if (grid.rowCount() == 0) {
        ui::msgBox(QStringLiteral("There are no Actions to edit."), ui::Buttons::OKOnly, ui::Icon::None,
                   QStringLiteral("ZAV - Edit Action"));
        return;
    }
    const int position = grid.currentRow();
    gCurrentActionID = currentCell(QStringLiteral("ActionID")).toInt();
    gActionModuleNo = currentCell(QStringLiteral("ModuleNo")).toInt();
    gActionParentID = currentCell(QStringLiteral("ReferenceID")).toInt();
    ignoringErrors([this] { ShowActionDetails(&dashboard_); });
    int row = -1;
    ignoringErrors([&] {
        row = GetAllActions(*grid.gridModel(), gCorrectiveActionsFilter, gActionsSortOrder,
                            currentCell(QStringLiteral("ActionID")).toInt());
    });
    ignoringErrors([&] {
        if (grid.rowCount() == 0 || row < 0) {
            showCurrentRow();
            return;
        }
        // The edited action no longer passes the filter: the row that now
        // holds its place, or the first row when the place is past the end.
        if (grid.cell(row, QStringLiteral("ActionID")).toInt() != gCurrentActionID && position >= 0 &&
            position < grid.rowCount())
            row = position;
        grid.clearSelection();
        grid.setCurrentRow(row);
        grid.addSelectedRow(row);
        ScrollGridToRow(grid, row);
        showCurrentRow();
    });
}

void CorrectiveActionsPanelView::EditItem(const QString& emptyMessage)
{
    ui::DataGrid& grid = *ssgrdCorrectiveActions_;
    if (grid.rowCount() == 0) {
        ui::msgBox(emptyMessage, ui::Buttons::OKOnly, ui::Icon::None, QStringLiteral("ZAV - Edit Action"));
        return;
    }
    gCurrentActionID = currentCell(QStringLiteral("ActionID")).toInt();
    gActionModuleNo = currentCell(QStringLiteral("ModuleNo")).toInt();
    gActionParentID = currentCell(QStringLiteral("ReferenceID")).toInt();
    ShowActionDetails(&dashboard_);
    reloadKeepingCurrent();
}

bool CorrectiveActionsPanelView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmdCAFilter_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        cmdCAFilter_RightClick();
        return true;
    }
    if (watched == txtCorrectiveActionsSearch_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter searches; Ctrl+Enter (a line feed) is swallowed.
            if (!(key->modifiers() & Qt::ControlModifier))
                Search();
            return true;
        }
    }
    if (ssgrdCorrectiveActions_ && watched == ssgrdCorrectiveActions_->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // The release that ends a double-click is no click of its own.
                if (!afterDoubleClick_)
                    ssgrdCorrectiveActions_Click();
                afterDoubleClick_ = false;
            }
            else if (mouse->button() == Qt::RightButton)
                ssgrdCorrectiveActions_ContextMenu(mouse->globalPosition().toPoint());
        } else if (event->type() == QEvent::MouseButtonDblClick &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            ssgrdCorrectiveActions_DblClick();
            afterDoubleClick_ = true;
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- the dashboard's hooks ------------------------------------------------------------

DashboardPanel CorrectiveActionsPanel()
{
    DashboardPanel panel;
    panel.init = [](frmZAV& dashboard, QWidget& content) {
        auto* view = new CorrectiveActionsPanelView(dashboard, content);
        view->InitCorrectiveActionsPanel();
    };
    const auto refresh = [](frmZAV& dashboard) {
        if (CorrectiveActionsPanelView* view = CorrectiveActionsPanelView::find(dashboard)) {
            view->reloadKeepingCurrent();
            view->grid()->setFocus();
        }
    };
    panel.refreshAll = refresh;
    panel.refreshVisible = refresh;
    panel.reloadOnArrival = [](frmZAV& dashboard) {
        if (CorrectiveActionsPanelView* view = CorrectiveActionsPanelView::find(dashboard))
            view->reloadKeepingCurrent();
    };
    panel.editItem = [](frmZAV& dashboard) {
        if (CorrectiveActionsPanelView* view = CorrectiveActionsPanelView::find(dashboard))
            view->EditItem();
    };
    panel.sendAll = [](frmZAV& dashboard) {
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
