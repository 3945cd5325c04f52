/*
 * Runs the dashboard's risk register panel and the alert panel's page of items assigned to the
 * user. The current row of the register grid decides what the impacts grid, the actions grid and
 * the notes show, and RefreshRiskSelection brings them into step. Edits go to the database through
 * drop-down columns, which send the value last read along with the new one, or through dialogs
 * opened from the menus. Filters and sort orders are shared globals; the alert page has its own
 * filter but uses the register's sort order. InstallRiskPanel registers the hooks that create the
 * view and find it again later.
 */
#include "risk/RiskPanel.h"

#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/frmZAVDetailsActions.h"
#include "actionservice/frmZAVPopupActions.h"
#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/ErrorBox.h"
#include "core/GridHelpers.h"
#include "core/GridSearch.h"
#include "core/ModuleNumbers.h"
#include "core/Names.h"
#include "core/RecordsLocation.h"
#include "core/RegisterPanel.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "risk/RiskGrid.h"
#include "risk/RiskImpacts.h"
#include "risk/RiskLists.h"
#include "risk/RiskLookups.h"
#include "risk/RiskPanelMenus.h"
#include "risk/RiskRegister.h"
#include "risk/frmZAVDetailsRiskImpact.h"
#include "risk/frmZAVFilterRisk.h"
#include "riskmodel/RiskLevels.h"
#include "shell/frmZAV.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

namespace zav {

namespace {

// The name the risk actions grid stores its column layout under.
const QString kRiskActionsLayout = QStringLiteral("RiskActionsGrid");

constexpr ZavModule kPanelModule = ZavModule::RiskAndOpportunity;
constexpr int kModuleNo = ModuleNo(kPanelModule);
// Set as the view's object name in the constructor and searched for by find, so the two must stay
// the same.
const QString kViewName = QStringLiteral("RiskPanel");
const QString kROID = QStringLiteral("ROID");

// Order of the actions grid's columns while no layout is stored for it; a restored layout takes
// precedence.
constexpr const char* kActionsOrder[] = {"ActionTitle", "DateRaised", "ActionDescription", "ByWho", "ByDepartment",
                                         "ByWhen", "PriorityLevel", "ActionReply", "DateClosed", "ActionType",
                                         "Location", "Department", "Project"};

void say(const char* text, const char* title)
{
    ui::msgBox(QString::fromLatin1(text), ui::Buttons::OKOnly, ui::Icon::None, QString::fromLatin1(title));
}

// Builds a two-column list whose rows are added later as id, TAB, name. Data and display column
// are both the name, so a grid cell holds the name and the close-up handlers have to look up the
// id belonging to it. The list is owned by the parent.
ui::DataDropDown* levelList(const QString& name, const char* idColumn, const char* nameColumn, QObject* parent)
{
    auto* list = new ui::DataDropDown(name, parent);
    list->setColumns({ui::GridColumn{QLatin1String(idColumn), QStringLiteral("LevelID"), 3200, true},
                      ui::GridColumn{QLatin1String(nameColumn), QStringLiteral("LevelName"), 3200}});
    list->setDataColumn(QLatin1String(nameColumn));
    list->setDisplayColumn(QLatin1String(nameColumn));
    return list;
}

}  // namespace

// One instance is shared by everyone and created at first use, so a hook can be set before any
// panel exists. An unset showDetails tests false, which callers check before calling it.
RiskPanelHooks& riskPanelHooks()
{
    static RiskPanelHooks hooks;
    return hooks;
}

// The view is a child of content and is destroyed with it. The order of construction matters:
// grid() reads panel_, so it can't be used before that is assigned, and each drop-down list must
// exist before it is attached to a column. The callbacks in setup use grids created further down,
// so they count on not being run until the constructor has finished.
RiskPanelView::RiskPanelView(frmZAV& dashboard, QWidget& content) : QObject(&content), dashboard_(dashboard)
{
    setObjectName(kViewName);
    RegisterPanelSetup setup;
    setup.description = &RiskGrid();
    setup.gridName = QStringLiteral("ssgrdRisk");
    setup.gridCaption = QStringLiteral("Risk && Opportunity Register");
    setup.filterButtonName = QStringLiteral("cmdRiskFilter");
    setup.searchBoxName = QStringLiteral("txtRiskSearch");
    setup.searchImageName = QStringLiteral("imgRiskSearch");
    setup.countLabelName = QStringLiteral("lblRiskCount");
    setup.rowHeightTwips = 650;
    // A pointer and not a copy, because InitRiskPanel and the alert page assign the global
    // directly.
    setup.sortText = &gRiskSortOrder;
    setup.searchNext = &dashboard.searchNext();
    // User and filter are read from the globals at each load, so a changed filter takes effect
    // with the next reload without being passed on.
    setup.load = [](ui::GridModel& grid, const QString& sortText, int selectID) {
        return GetROItems(grid, gCurrentUser.UserID, gRiskFilter, sortText, selectID, true);
    };
    setup.showFilter = [this] { ShowRiskFilter(&dashboard_); };
    setup.resetFilter = [] {
        // The remembered job number is forgotten; the location stays.
        SaveRegSetting(QString(), QStringLiteral("ProjectNo"));
        ResetRiskFilter();
    };
    setup.showRow = [this](int) { RefreshRiskSelection(); };
    // An empty register passes an empty reference instead of reading a cell. Afterwards only the
    // register grid may keep a selection.
    setup.doubleClick = [this] {
        OpenRecordsFolder(&dashboard_, gRiskRecordsPath, grid()->rowCount() > 0 ? currentCell(QStringLiteral("ROReference")) : QString(),
                          kRecordRisk, QStringLiteral("Invalid Risk/Opportunity Reference!"),
                          QStringLiteral("ZAV - Open Risk/Opportunity Records"));
        ssgrdRiskImpacts_->clearSelection();
        ssgrdRiskActions_->clearSelection();
    };
    setup.contextMenu = [this](const QPoint& pos) { ssgrdRisk_ContextMenu(pos); };
    setup.rowChange = [this] {
        if (grid()->rowCount() > 0 && grid()->currentRow() >= 0)
            RefreshRiskSelection();
    };
    setup.setStatus = [this](const QString& text) { dashboard_.setStatusText(text); };
    panel_ = new RegisterPanel(std::move(setup), content);
    // The levels in residualWritten_ are newer than the loaded cells only until the next fill.
    // Kept beyond it, they would take the place of a level another user stored and the refill has
    // just read.
    connect(grid()->gridModel(), &QAbstractItemModel::modelReset, this, [this] { residualWritten_.clear(); });
    panel_->column()->setStretchFactor(grid(), 60);
    grid()->setAllowUpdate(true);
    grid()->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The grid as a whole accepts edits, so each column other than these two has to be locked by
    // name. A column added to the grid's description is locked without further work.
    for (const QString& name : RiskGrid().columnNames())
        grid()->setColumnLocked(name, name != QLatin1String("Likelihood") && name != QLatin1String("ResidualRisk"));
    connect(grid(), &ui::DataGrid::clicked, this, [this] {
        ssgrdRiskImpacts_->clearSelection();
        ssgrdRiskActions_->clearSelection();
    });

    ssddLikelihoods_ = levelList(QStringLiteral("ssddLikelihoods"), "LikelihoodID", "Likelihood", this);
    ssddResidualRiskLevels_ = levelList(QStringLiteral("ssddResidualRiskLevels"), "RiskID", "RiskLevel", this);
    ssddConsequences_ = levelList(QStringLiteral("ssddConsequences"), "ConsequenceID", "Consequence", this);
    grid()->setColumnDropDown(QStringLiteral("Likelihood"), ssddLikelihoods_);
    grid()->setColumnDropDown(QStringLiteral("ResidualRisk"), ssddResidualRiskLevels_);
    // By now the cell already holds the chosen name; the handlers read it from there and store the
    // id or level that goes with it.
    connect(grid(), &ui::DataGrid::cellEdited, this, [this](int row, int c) {
        const QString name = grid()->columnName(c);
        if (name == QLatin1String("Likelihood"))
            ssddLikelihoods_CloseUp(row);
        else if (name == QLatin1String("ResidualRisk"))
            ssddResidualRiskLevels_CloseUp(row);
    });

    const auto subGrid = [&content, this](const char* name, const char* tip, const char* caption) {
        auto* g = new ui::DataGrid(QLatin1String(name), &content);
        g->setToolTip(QLatin1String(tip));
        g->setWordWrap(true);
        // Qt delivers the mouse events of a scrolling view to its viewport, so the filter goes
        // there and eventFilter compares against the viewport, not the grid.
        g->viewport()->installEventFilter(this);
        panel_->addCaptionedGrid(g, QLatin1String(caption), 20);
        return g;
    };
    ssgrdRiskImpacts_ = subGrid("ssgrdRiskImpacts", "Right click for pop-up menu ", "Risk & Opportunity Impacts");
    ssgrdRiskImpacts_->setColumns(RiskImpactsGrid().gridColumns());
    ssgrdRiskImpacts_->setAllowUpdate(true);
    ssgrdRiskImpacts_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (const QString& name : RiskImpactsGrid().columnNames())
        ssgrdRiskImpacts_->setColumnLocked(name, name != QLatin1String("Consequence"));
    ssgrdRiskImpacts_->setColumnDropDown(QStringLiteral("Consequence"), ssddConsequences_);
    connect(ssgrdRiskImpacts_, &ui::DataGrid::cellEdited, this, [this](int row, int c) {
        if (ssgrdRiskImpacts_->columnName(c) == QLatin1String("Consequence"))
            ssddConsequences_CloseUp(row);
    });
    connect(ssgrdRiskImpacts_, &ui::DataGrid::headClick, this, [this](int c) { ssgrdRiskImpacts_HeadClick(c); });
    ui::GridModel& impacts = *ssgrdRiskImpacts_->gridModel();
    // The styler only returns the name of a style set, so the sets have to be defined in the same
    // model. Columns other than RiskRewardLevel get an empty name.
    DefineLevelStyleSets(impacts, LevelPalette::Display);
    impacts.setCellStyler([](const ui::GridModel& m, int row, int c) {
        return m.columnName(c) == QLatin1String("RiskRewardLevel") ? LevelStyleSetOf(LevelPalette::Display, m.cell(row, c))
                                                                   : QString();
    });

    ssgrdRiskActions_ = subGrid("ssgrdRiskActions",
                                "Right click for pop-up menu or double click to access related information ",
                                "Related Corrective Actions Register");
    ssgrdRiskActions_->setColumns(ItemActionsGridColumns());
    ssgrdRiskActions_->setAllowUpdate(false);
    ssgrdRiskActions_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    const RegisterPanel::NotesBoxes notes = panel_->addNotesAndCount(
        "txtRiskDetails", "txtRiskTracking", QStringLiteral("RODetails"), QStringLiteral("ROTracking"));
    txtRiskDetails_ = notes.details;
    txtRiskTracking_ = notes.tracking;
}

// Searches the dashboard's children at every depth and gives nullptr when it holds no risk panel,
// so callers test the result.
RiskPanelView* RiskPanelView::find(const frmZAV& dashboard)
{
    return dashboard.findChild<RiskPanelView*>(kViewName);
}

ui::DataGrid* RiskPanelView::grid() const
{
    return panel_->grid();
}

QLabel* RiskPanelView::countLabel() const
{
    return panel_->countLabel();
}

QString RiskPanelView::currentCell(const QString& column) const
{
    return panel_->currentCell(column);
}

// Decided by the closing date, not by the name of the status. An empty register also gives false,
// which is why the menus combine this with a row count before they offer new impacts or actions.
bool RiskPanelView::closedRisk() const
{
    return grid()->rowCount() > 0 && !currentCell(QStringLiteral("ClosedOn")).isEmpty();
}

// Only the lists that come from the database are read here, so a refresh can repeat it. The
// residual levels are computed and set once in InitRiskPanel.
void RiskPanelView::fillLists()
{
    GetROLikelihoods(*ssddLikelihoods_);
    GetROConsequences(*ssddConsequences_);
}

// Sort orders and filters are reset first because the first load reads them from the globals.
void RiskPanelView::InitRiskPanel()
{
    gRiskSortOrder = kDefaultSortOrder;
    gRiskImpactsSortOrder = kDefaultSortOrder;
    ResetRiskFilter();
    ResetRiskActionsFilter();
    fillLists();
    QStringList levels;
    // Gives the rows for levels 0 to 4; level 2, for example, becomes "2", a TAB and the name
    // MapRiskLevel has for it. The names must come from that function, because
    // ssddResidualRiskLevels_CloseUp turns a loaded name back into its number with it.
    for (int level = 0; level <= 4; ++level)
        levels << QString::number(level) + QLatin1Char('\t') + MapRiskLevel(0, std::nullopt, level);
    ssddResidualRiskLevels_->setRows(levels);
    ReloadRiskGrid(0);
    panel_->restoreLayout();
    ui::GridModel& risks = *grid()->gridModel();
    DefineLevelStyleSets(risks, LevelPalette::Register);
    risks.setCellStyler([](const ui::GridModel& m, int row, int c) {
        return m.columnName(c) == QLatin1String("ResidualRisk") ? LevelStyleSetOf(LevelPalette::Register, m.cell(row, c))
                                                                : QString();
    });
    // The default order and widths apply only when there is no stored layout, so they don't
    // overrule columns the user has arranged.
    if (RestoreGridLayout(*ssgrdRiskImpacts_, RiskImpactsGrid().layoutName).isEmpty()) {
        MoveColumnsToOrder(*ssgrdRiskImpacts_, RiskImpactsGrid().displayOrder);
        // A wide panel gives its extra width to details, plan and document, 1 : 3 : 1.
        const int extra = ui::pixelsToTwips(ssgrdRiskImpacts_->width(), ssgrdRiskImpacts_->logicalDpiX()) - 14155;
        if (extra > 0) {
            const int share[] = {1, 3, 1};
            const char* names[] = {"ImpactDetails", "Mitigation", "QADocument"};
            for (int i = 0; i < 3; ++i) {
                const int c = ssgrdRiskImpacts_->columnIndex(QLatin1String(names[i]));
                // The shares add up to 5, so 1000 spare twips give 200, 600 and 200. Multiplying
                // before dividing matters with whole numbers, and a remainder is dropped: 7 twips
                // give 1, 4 and 1, leaving one unused.
                ssgrdRiskImpacts_->setColumnWidthTwips(c, ssgrdRiskImpacts_->columnWidthTwips(c) + extra * share[i] / 5);
            }
        }
    }
    ssgrdRiskImpacts_->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(450, ssgrdRiskImpacts_->logicalDpiY()));
    if (RestoreGridLayout(*ssgrdRiskActions_, kRiskActionsLayout).isEmpty()) {
        QStringList order;
        for (const char* name : kActionsOrder)
            order << QLatin1String(name);
        MoveColumnsToOrder(*ssgrdRiskActions_, order);
    }
    ssgrdRiskActions_->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(450, ssgrdRiskActions_->logicalDpiY()));
}

void RiskPanelView::ReloadRiskGrid(int roItemID)
{
    panel_->reload(roItemID);
}

void RiskPanelView::reloadKeepingCurrent()
{
    panel_->reloadKeepingCurrent();
}

// Refills the impacts of the current register row. Item id and likelihood are taken from that
// row's cells, so a caller that changes them must write the cells first. With an empty register
// impactsAsRead_ keeps its old content, which does no harm because DeleteImpact returns early when
// either grid is empty.
void RiskPanelView::reloadImpacts(int selectCriteriaID)
{
    ui::DataGrid& impacts = *ssgrdRiskImpacts_;
    if (grid()->rowCount() == 0) {
        impacts.removeAll();
        return;
    }
    // Read before the grid is filled: a change stored in between is another
    // user's, and a delete refuses it.
    impactsAsRead_ = ReadROImpactRows(currentCell(kROID).toInt());
    const int row = GetROImpacts(*impacts.gridModel(), currentCell(kROID).toInt(),
                                 currentCell(QStringLiteral("LikelihoodID")).toInt(), gRiskFilter, gRiskImpactsSortOrder,
                                 selectCriteriaID);
    // The returned row is used only when it lies inside the grid, so an empty result sets no
    // current row.
    if (row >= 0 && row < impacts.rowCount())
        impacts.setCurrentRow(row);
    ShowSortArrow(impacts, RiskImpactsGrid(), gRiskImpactsSortOrder);
}

void RiskPanelView::reloadActions(const QString& sortText, int selectActionID)
{
    ui::DataGrid& actions = *ssgrdRiskActions_;
    // The global filter is brought up to date before the empty case returns, so it doesn't go on
    // naming an item that is no longer shown.
    const bool any = grid()->rowCount() > 0;
    gRiskActionsFilter.Reference = any ? currentCell(QStringLiteral("ROReference")) : QString();
    // The item's own actions by its id: a reference is also part of longer
    // ones ("RO-1" is in "RO-12").
    gRiskActionsFilter.ParentID = any ? currentCell(kROID).toInt() : 0;
    if (!any) {
        actions.removeAll();
        return;
    }
    const int row = GetModuleActions(*actions.gridModel(), kModuleNo, gRiskActionsFilter, sortText, selectActionID, true);
    if (row >= 0 && row < actions.rowCount()) {
        actions.setCurrentRow(row);
        actions.addSelectedRow(row);
    }
}

// Brings everything below the register into line with its current row. An empty register clears
// both lower grids and the item in the actions filter. Otherwise the two grids are loaded under
// separate error guards, so a failure with the impacts still lets the actions load.
void RiskPanelView::RefreshRiskSelection()
{
    if (grid()->rowCount() == 0) {
        gRiskActionsFilter.Reference.clear();
        gRiskActionsFilter.ParentID = 0;
        ssgrdRiskImpacts_->removeAll();
        ssgrdRiskActions_->removeAll();
    } else {
        ignoringErrors([this] { reloadImpacts(0); });
        ignoringErrors([this] { reloadActions(kDefaultSortOrder, 0); });
    }
    panel_->showNotes();
    panel_->showCount();
    // Done last, because loading makes rows current and reloadActions selects one as well; cleared
    // earlier, those selections would remain.
    ssgrdRiskImpacts_->clearSelection();
    ssgrdRiskActions_->clearSelection();
}

// Fetches the tracking text of one item again without reloading the register. The text goes into
// the current row, so riskID has to be that row's item. The text box is set separately because
// writing the cell alone doesn't refill it here.
void RiskPanelView::rereadTracking(int riskID)
{
    const int row = grid()->currentRow();
    if (row < 0 || row >= grid()->rowCount())
        return;
    grid()->setCell(row, QStringLiteral("ROTracking"), GetROItemDetail(riskID, QStringLiteral("ROTracking")));
    txtRiskTracking_->setPlainText(grid()->cell(row, QStringLiteral("ROTracking")));
}

// --- in-place edits ----------------------------------------------------------

void RiskPanelView::ssddLikelihoods_CloseUp(int row)
{
    // A text that matches no row of the list gives a negative index, and nothing is stored.
    const int chosen = ssddLikelihoods_->findValue(grid()->cell(row, QStringLiteral("Likelihood")));
    if (chosen < 0)
        return;
    const QString likelihood = ssddLikelihoods_->cellText(chosen, QStringLiteral("LikelihoodID"));
    // The hidden id holds the likelihood as stored; another user's change
    // meanwhile is refused and the grid shows the stored values again.
    if (!UpdateROLikelihood(grid()->cell(row, kROID).toInt(), grid()->cell(row, QStringLiteral("LikelihoodID")).toInt(),
                            likelihood.toInt())) {
        reloadKeepingCurrent();
        return;
    }
    // Has to precede reloadImpacts, which takes the likelihood from this cell. It is also the old
    // value for the next edit: after a change from 2 to 3, a further change to 4 must be sent as 3
    // to 4, or it would look like another user's change.
    grid()->setCell(row, QStringLiteral("LikelihoodID"), likelihood);
    // The impacts on show belong to the current row, so an edit in another row doesn't affect
    // them.
    if (row == grid()->currentRow())
        reloadImpacts(0);
    ssgrdRiskImpacts_->clearSelection();
}

void RiskPanelView::ssddResidualRiskLevels_CloseUp(int row)
{
    const int chosen = ssddResidualRiskLevels_->findValue(grid()->cell(row, QStringLiteral("ResidualRisk")));
    if (chosen < 0)
        return;
    // The level as the grid was filled, or as this panel wrote it since.
    const int id = grid()->cell(row, kROID).toInt();
    // The loaded cell doesn't follow this panel's own writes. If an item was loaded with level 2
    // and then set to 3, the next choice must send 3 as the old level; residualWritten_ supplies
    // it, and without an entry the loaded name is converted to its number.
    const int read = residualWritten_.value(
        id, MapRiskLevel(0, grid()->gridModel()->loadedCell(row, QStringLiteral("ResidualRisk"))).toInt());
    const int level = ssddResidualRiskLevels_->cellText(chosen, QStringLiteral("RiskID")).toInt();
    if (!UpdateROResidualRisk(id, read, level)) {
        // After a refusal the reload puts the stored level back in the cell, and the model reset
        // clears the remembered levels.
        reloadKeepingCurrent();
        return;
    }
    residualWritten_.insert(id, level);
}

void RiskPanelView::ssddConsequences_CloseUp(int row)
{
    const int chosen = ssddConsequences_->findValue(ssgrdRiskImpacts_->cell(row, QStringLiteral("Consequence")));
    if (chosen < 0 || grid()->rowCount() == 0)
        return;
    const int criteria = ssgrdRiskImpacts_->cell(row, QStringLiteral("CriteriaID")).toInt();
    // Register item and criteria together identify the impact. The ConsequenceID cell still holds
    // the value as loaded and is sent as the old one.
    UpdateImpactConsequence(currentCell(kROID).toInt(), criteria,
                            ssgrdRiskImpacts_->cell(row, QStringLiteral("ConsequenceID")).toInt(),
                            ssddConsequences_->cellText(chosen, QStringLiteral("ConsequenceID")).toInt());
    // Runs whether or not the update was accepted, so a refused choice is replaced by what is
    // stored. The same criteria is asked for again to keep the user's place.
    reloadImpacts(criteria);
}

// --- the register grid's menu --------------------------------------------------

void RiskPanelView::ssgrdRisk_ContextMenu(const QPoint& globalPos)
{
    ui::PopupMenuForm& popup = frmZAVPopupRisk();
    const bool any = grid()->rowCount() > 0;
    // New impacts and actions need an item that isn't closed, while Edit stays available for a
    // closed one.
    const bool open = any && !closedRisk();
    const bool details = bool(riskPanelHooks().showDetails);
    ignoringErrors([&] {
        popup.mnushortcut(RiskMenu::kNew)->setEnabled(details);
        popup.mnushortcut(RiskMenu::kEdit)->setEnabled(details && any);
        popup.mnushortcut(RiskMenu::kNewImpact)->setEnabled(open);
        popup.mnushortcut(RiskMenu::kNewAction)->setEnabled(open);
    });
    QString tag;
    ignoringErrors([&] { tag = popup.popUp(globalPos); });
    // The popup form is shared, so its items are put back before the early return and before a
    // command opens a dialog; otherwise the disabled entries would carry over to the next use.
    popup.restoreItems();
    if (tag.isEmpty())
        return;
    switch (tag.toInt()) {
    case RiskMenu::kNew: ignoringErrors([this] { NewRisk(); }); break;
    case RiskMenu::kEdit: ignoringErrors([this] { EditRisk(); }); break;
    case RiskMenu::kNewImpact: ignoringErrors([this] { NewImpact(false); }); break;
    case RiskMenu::kNewAction: ignoringErrors([this] { NewAction(); }); break;
    default: break;
    }
    popup.setTag(QString());
}

void RiskPanelView::NewRisk()
{
    const auto& show = riskPanelHooks().showDetails;
    if (!show)
        return;
    // Item 0 asks the dialog for a new item. A result above 0 is the saved id, which the reload
    // then selects; any other result leaves the grid alone.
    const int saved = show(&dashboard_, 0);
    if (saved > 0)
        ReloadRiskGrid(saved);
}

void RiskPanelView::EditRisk()
{
    if (grid()->rowCount() == 0) {
        say("There are no Risks/Opportunities to edit.", "ZAV - Edit Risk/Opportunity");
        return;
    }
    const auto& show = riskPanelHooks().showDetails;
    if (!show)
        return;
    // Row and id are noted before the dialog opens, since the reload needs both as they were. It
    // runs whatever the dialog returns.
    const int old = grid()->currentRow();
    const int edited = currentCell(kROID).toInt();
    show(&dashboard_, edited);
    panel_->reloadAfterEdit(edited, old);
}

// Copies what the impact dialog needs from the register's current row, so there has to be one.
ImpactItem RiskPanelView::impactItem() const
{
    return {currentCell(kROID).toInt(), currentCell(QStringLiteral("RODetails")),
            currentCell(QStringLiteral("LikelihoodID")).toInt()};
}

// The argument only matters for an empty register: called from the impacts menu, the other two
// selections are cleared even then. The dialog's result isn't used, so the tracking text and the
// impacts are read again after a cancel too.
void RiskPanelView::NewImpact(bool fromImpactsMenu)
{
    if (grid()->rowCount() == 0) {
        say("There is no Risk/Opportunity to create an impact.", "ZAV - New Risk/Opportunity Impact");
    } else {
        ShowRiskImpactDetails(&dashboard_, 0, impactItem());
        ignoringErrors([this] { rereadTracking(gImpactRiskID); });
        ignoringErrors([this] { reloadImpacts(0); });
    }
    if (grid()->rowCount() > 0 || fromImpactsMenu) {
        grid()->clearSelection();
        ssgrdRiskActions_->clearSelection();
    }
}

void RiskPanelView::EditImpact()
{
    if (ssgrdRiskImpacts_->rowCount() == 0) {
        say("There are no Impacts to edit.", "ZAV - Edit Risk/Opportunity Impact");
        return;
    }
    // Taken before the dialog opens and used again for the reload, so the edited impact can be
    // made current once the rows have been replaced.
    const int criteria = ssgrdRiskImpacts_->cell(ssgrdRiskImpacts_->currentRow(), QStringLiteral("CriteriaID")).toInt();
    ShowRiskImpactDetails(&dashboard_, criteria, impactItem());
    ignoringErrors([this] { rereadTracking(gImpactRiskID); });
    ignoringErrors([this, criteria] { reloadImpacts(criteria); });
    grid()->clearSelection();
    ssgrdRiskActions_->clearSelection();
}

void RiskPanelView::DeleteImpact()
{
    if (ssgrdRiskImpacts_->rowCount() == 0 || grid()->rowCount() == 0)
        return;
    if (ui::msgBox(QStringLiteral("Are you sure you wish to delete this Impact record?"), ui::Buttons::YesNo,
                   ui::Icon::None, QStringLiteral("ZAV - Delete Impact"))
        != ui::Answer::Yes)
        return;
    // Ids and criteria name are copied out before anything is changed, because the tracking line
    // and the reloads below still need them.
    const int row = ssgrdRiskImpacts_->currentRow();
    const int riskID = currentCell(kROID).toInt();
    const QString criteria = ssgrdRiskImpacts_->cell(row, QStringLiteral("Criteria"));
    const int criteriaID = ssgrdRiskImpacts_->cell(row, QStringLiteral("CriteriaID")).toInt();
    // The line is written once the impact is gone, never for one that stays.
    if (DeleteROImpact(riskID, criteriaID, criteria, impactsAsRead_.value(criteriaID)))
        UpdateROTracking(riskID, QStringLiteral("Impact relating to ") + criteria + QStringLiteral(" deleted by ")
                                     + gCurrentUser.UserName);
    // Both are read again even if the delete was refused, so the panel shows what is stored now.
    ignoringErrors([this, riskID] { rereadTracking(riskID); });
    ignoringErrors([this] { reloadImpacts(0); });
}

void RiskPanelView::NewAction()
{
    if (grid()->rowCount() == 0) {
        say("There are no Risks/Opportunities to assign an action.", "ZAV - Assign Risk/Opportunity Action");
        return;
    }
    const int riskID = currentCell(kROID).toInt();
    // Action 0 asks for a new one, tied to its parent by module number and item id. The lower grid
    // is reloaded here even when the dialog returns 0, whereas the New entry of the actions grid's
    // own menu reloads only for an id above 0.
    const int actionID = ShowActionDetails(&dashboard_, 0, kModuleNo, riskID);
    ignoringErrors([this, riskID] { rereadTracking(riskID); });
    ignoringErrors([this, actionID] { reloadActions(kDefaultSortOrder, actionID); });
    grid()->clearSelection();
    ssgrdRiskImpacts_->clearSelection();
}

// --- the impacts grid ------------------------------------------------------------

void RiskPanelView::ssgrdRiskImpacts_ContextMenu(const QPoint& globalPos)
{
    ui::PopupMenuForm& popup = frmZAVPopupRiskImpacts();
    const bool any = grid()->rowCount() > 0;
    // A closed item keeps its impacts as they are in number: New and Delete are disabled, while
    // Edit needs only an impact to work on.
    const bool open = any && !closedRisk();
    const bool impacts = ssgrdRiskImpacts_->rowCount() > 0;
    ignoringErrors([&] {
        popup.mnushortcut(RiskImpactsMenu::kNew)->setEnabled(open);
        popup.mnushortcut(RiskImpactsMenu::kEdit)->setEnabled(any && impacts);
        popup.mnushortcut(RiskImpactsMenu::kDelete)->setEnabled(open && impacts);
    });
    QString tag;
    ignoringErrors([&] { tag = popup.popUp(globalPos); });
    popup.restoreItems();
    if (tag.isEmpty())
        return;
    switch (tag.toInt()) {
    case RiskImpactsMenu::kNew: ignoringErrors([this] { NewImpact(true); }); break;
    case RiskImpactsMenu::kEdit: ignoringErrors([this] { EditImpact(); }); break;
    case RiskImpactsMenu::kDelete: ignoringErrors([this] { DeleteImpact(); }); break;
    default: break;
    }
    popup.setTag(QString());
}

void RiskPanelView::ssgrdRiskImpacts_HeadClick(int column)
{
    // The new order is stored first because reloadImpacts reads it from the global. The selection
    // is carried over by criteria id and not by row number, since sorting moves the rows; 0 stands
    // for no current row.
    gRiskImpactsSortOrder = GetRiskImpactsSortOrder(column);
    const int row = ssgrdRiskImpacts_->currentRow();
    const int criteria =
        row >= 0 && row < ssgrdRiskImpacts_->rowCount() ? ssgrdRiskImpacts_->cell(row, QStringLiteral("CriteriaID")).toInt() : 0;
    reloadImpacts(criteria);
}

// --- the actions grid ------------------------------------------------------------

void RiskPanelView::ssgrdRiskActions_ContextMenu(const QPoint& globalPos)
{
    const bool any = grid()->rowCount() > 0;
    PopupActionsItems items;
    items.canNew = any && !closedRisk();
    items.canEdit = any && ssgrdRiskActions_->rowCount() > 0;
    items.showSend = false;
    // Stays -1 if showing the menu fails, so that the switch ends in its default branch.
    int chosen = -1;
    ignoringErrors([&] { chosen = PopUpActionsMenu(globalPos, items); });
    switch (chosen) {
    case frmZAVPopupActions::kNew:
        ignoringErrors([&] {
            if (!any) {
                say("There are no Risk/Opportunity items to assign an action.", "ZAV - New Risk Action");
                return;
            }
            const int actionID = ShowActionDetails(&dashboard_, 0, kModuleNo, currentCell(kROID).toInt());
            // A cancelled dialog leaves the grid as it was.
            if (actionID > 0) {
                reloadActions(kDefaultSortOrder, actionID);
                grid()->clearSelection();
                ssgrdRiskImpacts_->clearSelection();
            }
        });
        break;
    case frmZAVPopupActions::kEdit:
        ignoringErrors([&] {
            ui::DataGrid& actions = *ssgrdRiskActions_;
            if (actions.rowCount() == 0) {
                say("There are no Actions to edit.", "ZAV - Edit Action");
                return;
            }
            // Kept in a variable because the reload after the dialog replaces the cells and needs
            // the id to find the action again.
            const int actionID = actions.cell(actions.currentRow(), QStringLiteral("ActionID")).toInt();
            ShowActionDetails(&dashboard_, actionID, kModuleNo, currentCell(kROID).toInt());
            reloadActions(gActionsSortOrder, actionID);
        });
        break;
    default: break;
    }
}

// Opens the records folder of the register's current item, whichever impact or action was
// double-clicked. The clicked grid keeps its selection and the other two lose theirs.
void RiskPanelView::subGrid_DblClick(ui::DataGrid& g)
{
    if (g.rowCount() == 0)
        return;
    OpenRecordsFolder(&dashboard_, gRiskRecordsPath,
                      grid()->rowCount() > 0 ? currentCell(QStringLiteral("ROReference")) : QString(), kRecordRisk,
                      QStringLiteral("Invalid Risk/Opportunity Reference!"),
                      QStringLiteral("ZAV - Open Risk/Opportunity Records"));
    grid()->clearSelection();
    (&g == ssgrdRiskImpacts_ ? ssgrdRiskActions_ : ssgrdRiskImpacts_)->clearSelection();
}

// Handles the mouse for the two lower grids. A left release leaves the selection only in the
// clicked grid, a right release opens that grid's menu, and a left double click opens the records
// folder. Releases are still passed on to the base class afterwards.
bool RiskPanelView::eventFilter(QObject* watched, QEvent* event)
{
    for (ui::DataGrid* g : {ssgrdRiskImpacts_, ssgrdRiskActions_}) {
        // The filter is installed inside subGrid, before the grid is assigned to its member, so a
        // null pointer is skipped.
        if (!g || watched != g->viewport())
            continue;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // Qt sends a double click as press, release, double click, release. The last
                // release belongs to a click already dealt with, so it only resets the flag and
                // clears nothing.
                if (!afterDoubleClick_) {
                    grid()->clearSelection();
                    (g == ssgrdRiskImpacts_ ? ssgrdRiskActions_ : ssgrdRiskImpacts_)->clearSelection();
                }
                afterDoubleClick_ = false;
            } else if (mouse->button() == Qt::RightButton) {
                if (g == ssgrdRiskImpacts_)
                    ssgrdRiskImpacts_ContextMenu(mouse->globalPosition().toPoint());
                else
                    ssgrdRiskActions_ContextMenu(mouse->globalPosition().toPoint());
            }
        } else if (event->type() == QEvent::MouseButtonDblClick
                   && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            subGrid_DblClick(*g);
            afterDoubleClick_ = true;
            // Consumes the double click, so the grid doesn't act on it as well, for example by
            // starting an edit.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- the dashboard's and the alert panel's hooks --------------------------------

DashboardPanel RiskPanel()
{
    DashboardPanel panel;
    panel.init = [](frmZAV& dashboard, QWidget& content) {
        auto* view = new RiskPanelView(dashboard, content);
        view->InitRiskPanel();
    };
    panel.refreshAll = [](frmZAV& dashboard) {
        if (RiskPanelView* view = RiskPanelView::find(dashboard)) {
            // The drop-down lists are read before the grid, so new rows meet up-to-date choices.
            view->fillLists();
            view->reloadKeepingCurrent();
            view->grid()->setFocus();
        }
    };
    panel.refreshVisible = RefreshRegisterView<RiskPanelView, frmZAV>;
    // Actions changed in the corrective-action panel show on leaving it.
    panel.arrive = [](frmZAV& dashboard, int fromPanel) {
        if (fromPanel == ModuleNo(ZavModule::CorrectiveAction))
            ReloadRegisterView<RiskPanelView>(dashboard);
    };
    // Pairs each grid's name, as given in the constructor, with the name its layout is stored
    // under; a grid renamed there has to be renamed here too.
    panel.storedLayouts = {{QStringLiteral("ssgrdRisk"), RiskGrid().layoutName},
                           {QStringLiteral("ssgrdRiskImpacts"), RiskImpactsGrid().layoutName},
                           {QStringLiteral("ssgrdRiskActions"), kRiskActionsLayout}};
    panel.editItem = [](frmZAV& dashboard) {
        if (RiskPanelView* view = RiskPanelView::find(dashboard))
            view->EditRisk();
    };
    return panel;
}

namespace {

// The alert panel's own filter: status 2, 3 or 6, not confidential,
// assigned to the user.
RiskFilter AlertRiskFilter;

// Rebuilds the whole filter from a default one, so nothing is left from an earlier fill. It takes
// the user name at that moment, so a different login is picked up at the next fill.
void resetAlertRiskFilter()
{
    RiskFilter& f = AlertRiskFilter;
    f = RiskFilter();
    const QDateTime start(QDate(1930, 1, 1), QTime(0, 0));
    const QDateTime today(sys::today(), QTime(0, 0));
    // These strings hold one digit per id or level, so "236" means 2, 3 and 6, and an id of two
    // digits couldn't be written this way. "01234" covers the same levels 0 to 4 that
    // InitRiskPanel offers.
    f.Statuses = QStringLiteral("236");
    f.Likelihoods = QStringLiteral("12345");
    f.ResidualLevels = QStringLiteral("01234");
    f.Consequences = QStringLiteral("12345");
    f.ImpactLevels = QStringLiteral("01234");
    f.AssignedTo = gCurrentUser.UserName;
    f.RaisedFrom = f.TargetFrom = f.ClosedFrom = start;
    f.RaisedTo = f.TargetTo = f.ClosedTo = today;
    for (RiskFilter::Switch s : {RiskFilter::kAssignedTo, RiskFilter::kReference, RiskFilter::kRaisedBy,
                                 RiskFilter::kNotConfidential})
        f.Flags[size_t(s)] = -1;
}

// Loads the page with the alert filter as it stands, without resetting it. The old selection is
// cleared first so that only the returned row ends up selected, and a row outside the grid selects
// nothing.
void loadAssignedToUser(ui::DataGrid& grid, int selectID)
{
    const int row = GetROItems(*grid.gridModel(), gCurrentUser.UserID, AlertRiskFilter, gRiskSortOrder, selectID, false);
    grid.clearSelection();
    if (row >= 0 && row < grid.rowCount()) {
        grid.setCurrentRow(row);
        grid.addSelectedRow(row);
    }
}

// Gives 0 for an empty grid or when no row is current, so fill and headClick can pass the result
// on unchecked.
int currentID(const ui::DataGrid& grid)
{
    const int row = grid.currentRow();
    return row >= 0 && row < grid.rowCount() ? grid.cell(row, kROID).toInt() : 0;
}

}  // namespace


void InstallRiskPanel()
{
    RegisterDashboardPanel(kPanelModule, RiskPanel());

    AlertPageSource assigned;
    assigned.frameCaption = QStringLiteral("The following Risks && Opportunities have been assigned to you:  ");
    assigned.gridName = QStringLiteral("ssgrdRisk");
    assigned.titlePrefix = QStringLiteral("ZAV - Risks & Opportunities for ");
    assigned.helpTopic = 1420;
    assigned.shown = {{QStringLiteral("ROReference"), QStringLiteral("Identifier"), 1300},
                      {QStringLiteral("RODetails"), QStringLiteral("Risk/Opportunity"), 4200},
                      {QStringLiteral("ResidualRisk"), QStringLiteral("Residual Risk"), 1300},
                      {QStringLiteral("NextReviewDate"), QStringLiteral("Next Review"), 1400}};
    assigned.columns = RiskGrid().gridColumns();
    assigned.fill = [](ui::DataGrid& grid) {
        resetAlertRiskFilter();
        // The current id is read as an argument, before the load replaces the rows, so the same
        // item can be selected again.
        loadAssignedToUser(grid, currentID(grid));
    };
    assigned.respond = [](ui::DataGrid& grid) {
        const auto& show = riskPanelHooks().showDetails;
        if (!show || grid.rowCount() == 0)
            return;
        // Noted before the dialog opens. The page is loaded again whatever the dialog returns,
        // because an edit can take the item out of the filter, for instance by assigning it to
        // someone else.
        const int id = currentID(grid);
        show(grid.window(), id);
        loadAssignedToUser(grid, id);
    };
    assigned.headClick = [](ui::DataGrid& grid, int column) {
        // This is the register panel's sort order as well, so a heading clicked on the alert page
        // also changes the order of the register's next load.
        gRiskSortOrder = GetRiskSortOrder(column);
        loadAssignedToUser(grid, currentID(grid));
        ShowSortArrow(grid, RiskGrid(), gRiskSortOrder);
    };
    RegisterAlertPage(6, assigned);
}

}  // namespace zav
