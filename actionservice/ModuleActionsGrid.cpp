/*
 * Shows the corrective actions of the item selected in a register and answers clicks,
 * double-clicks and the context menu on them. The setup's callbacks supply the selected item;
 * refill writes its id and reference into the shared filter, and GetModuleActions turns that
 * filter into rows. EditAction queries again with the filter as it stands, so it depends on an
 * earlier refill. Filling does not touch the count label, which showCount updates separately. A
 * table keyed by module number lets other code refresh a register's grid without knowing its
 * panel.
 */
#include "actionservice/ModuleActionsGrid.h"

#include "core/ErrorBox.h"
#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/frmZAVDetailsActions.h"
#include "actionservice/frmZAVPopupActions.h"
#include "core/GridHelpers.h"
#include "core/GridSearch.h"
#include "core/RegisterDescription.h"
#include "core/RegisterPanel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"

#include <QHash>
#include <QLabel>
#include <QHeaderView>
#include <QMouseEvent>

#include <exception>

namespace zav {


// The parent owns both this object and the grid. refill and EditAction work through setup_.filter,
// so the setup must name a filter that outlives this object.
ModuleActionsGrid::ModuleActionsGrid(ModuleActionsGridSetup setup, QWidget& parent)
    : QObject(&parent), setup_(std::move(setup))
{
    grid_ = new ui::DataGrid(setup_.gridName, &parent);
    grid_->setToolTip(QStringLiteral("Right click for pop-up menu or double click to access related information "));
    grid_->setColumns(setup_.columns);
    grid_->setAllowUpdate(false);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(true);
    // An item view gets its mouse events on the viewport, so the filter is installed there and not
    // on the grid itself.
    grid_->viewport()->installEventFilter(this);
}

namespace {

// The table is a local static, so it exists from the first call on, even for a call made during
// static initialisation.
QHash<int, ActionsGridRefresh>& refreshes()
{
    static QHash<int, ActionsGridRefresh> registered;
    return registered;
}

}  // namespace

// Registering a module again replaces its earlier refresh.
void RegisterActionsGridRefresh(ZavModule module, ActionsGridRefresh refresh)
{
    refreshes().insert(ModuleNo(module), std::move(refresh));
}

void RefreshModuleActionsGrid(ZavModule module, QWidget& dashboard, bool clearItemSelection)
{
    const auto found = refreshes().constFind(ModuleNo(module));
    // An empty function may have been registered; calling it would throw, so it is tested as well.
    if (found != refreshes().constEnd() && *found)
        (*found)(dashboard, clearItemSelection);
}

void ModuleActionsGrid::restoreLayout()
{
    if (RestoreGridLayout(*grid_, kModuleActionsLayout).isEmpty()) {
        // The position advances only for names the grid has: for the order A, B, C without a
        // column B, A goes to 0 and C to 1.
        int position = 0;
        for (const QString& name : setup_.displayOrder) {
            const int c = grid_->columnIndex(name);
            if (c >= 0)
                grid_->moveColumn(c, position++);
        }
    }
    // An inch has 1440 twips, so the default height of 450 is 30 pixels at 96 dpi.
    grid_->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(setup_.rowHeightTwips, grid_->logicalDpiY()));
}

void ModuleActionsGrid::refill(int selectActionID)
{
    ActionsFilter& filter = *setup_.filter;
    const int parent = setup_.parentID ? setup_.parentID() : 0;
    // Without a parent the query must not run: a ParentID of 0 no longer limits the rows to one
    // item. The filter is cleared too, so it does not keep the previous item.
    if (parent <= 0) {
        filter.Reference.clear();
        filter.ParentID = 0;
        grid_->removeAll();
        return;
    }
    filter.Reference = setup_.parentReference ? setup_.parentReference() : QString();
    // The item's own actions, by its id: a reference is also part of longer
    // ones ("IR-1" is in "IR-12").
    filter.ParentID = parent;
    const int row = GetModuleActions(*grid_->gridModel(), ModuleNo(setup_.module), filter, kDefaultSortOrder, selectActionID);
    // The row is -1 when the item has no actions, and then there is nothing to make current.
    if (row >= 0)
        grid_->setCurrentRow(row);
    // Only the highlight goes; the current row stays, and showCount and EditAction read it.
    grid_->clearSelection();
}

void ModuleActionsGrid::showCount()
{
    if (!setup_.setCount)
        return;
    const int rows = grid_->rowCount();
    setup_.setCount(rows == 0 ? ItemCountText(-1, 0) : ItemCountText(grid_->currentRow(), rows));
}

void ModuleActionsGrid::Click()
{
    if (setup_.clearRegisterSelection)
        setup_.clearRegisterSelection();
}

void ModuleActionsGrid::DblClick()
{
    if (grid_->rowCount() == 0)
        return;
    if (setup_.openRecordsFolder)
        setup_.openRecordsFolder();
    Click();
}

void ModuleActionsGrid::NewAction()
{
    const int parent = setup_.parentID ? setup_.parentID() : 0;
    if (parent <= 0) {
        ui::msgBox(setup_.noParentText, ui::Buttons::OKOnly, ui::Icon::None, QStringLiteral("ZAV - Assign Corrective Action"));
        return;
    }
    const int actionID = ShowActionDetails(grid_->window(), 0, ModuleNo(setup_.module), parent);
    // A cancelled dialog leaves the grid as it was.
    if (actionID > 0) {
        refill(actionID);
        showCount();
    }
}

void ModuleActionsGrid::EditAction()
{
    if (grid_->rowCount() == 0) {
        ui::msgBox(QStringLiteral("There are no Actions to edit."), ui::Buttons::OKOnly, ui::Icon::None,
                   QStringLiteral("ZAV - Edit Action"));
        return;
    }
    const int row = grid_->currentRow();
    const int actionID = grid_->cell(row, QStringLiteral("ActionID")).toInt();
    ShowActionDetails(grid_->window(), actionID, grid_->cell(row, QStringLiteral("ModuleNo")).toInt(),
                      grid_->cell(row, QStringLiteral("ReferenceID")).toInt());
    // The grid is read again whether or not the dialog saved. Unlike refill this also selects the
    // row, so the edited action stays highlighted.
    const int again = GetModuleActions(*grid_->gridModel(), ModuleNo(setup_.module), *setup_.filter, gActionsSortOrder, actionID);
    if (again >= 0) {
        grid_->setCurrentRow(again);
        grid_->addSelectedRow(again);
    }
    showCount();
}

void ModuleActionsGrid::ContextMenu(const QPoint& globalPos)
{
    const bool parent = setup_.parentID && setup_.parentID() > 0;
    PopupActionsItems items;
    // A setup without parentTakesActions allows new actions for whichever item is selected.
    items.canNew = parent && (!setup_.parentTakesActions || setup_.parentTakesActions());
    items.canEdit = grid_->rowCount() > 0;
    items.showSend = false;
    // Preset to the value the switch treats as no choice, so a menu that fails before it returns
    // starts no command.
    int chosen = -1;
    ignoringErrors([&] { chosen = PopUpActionsMenu(globalPos, items); });
    switch (chosen) {
    case -1:
    case frmZAVPopupActions::kSendAll: break;
    case frmZAVPopupActions::kNew: ignoringErrors([this] { NewAction(); }); break;
    case frmZAVPopupActions::kEdit: ignoringErrors([this] { EditAction(); }); break;
    default:
        if (setup_.setStatus)
            setup_.setStatus(QStringLiteral("Requested function not available!"));
        break;
    }
}

bool ModuleActionsGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // A double-click arrives as press, release, double-click, release. DblClick has
                // already run Click, so the flag makes the last release pass without a second one.
                if (!afterDoubleClick_)
                    Click();
                afterDoubleClick_ = false;
            } else if (mouse->button() == Qt::RightButton) {
                ContextMenu(mouse->globalPosition().toPoint());
            }
        } else if (event->type() == QEvent::MouseButtonDblClick
                   && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            DblClick();
            afterDoubleClick_ = true;
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

ModuleActionsGrid* MakeRegisterActionsGrid(ModuleActionsGridSetup setup, RegisterPanel& panel, QWidget& content,
                                           const QString& idColumn, const QString& referenceColumn)
{
    RegisterPanel* register_ = &panel;
    // The callbacks set here replace those the caller put in the setup. They hold a plain pointer
    // to the panel, so the panel must live as long as the grid. An empty register gives id 0,
    // which refill takes as no parent.
    setup.parentID = [register_, idColumn] {
        return register_->grid()->rowCount() > 0 ? register_->currentCell(idColumn).toInt() : 0;
    };
    setup.parentReference = [register_, referenceColumn] { return register_->currentCell(referenceColumn); };
    setup.clearRegisterSelection = [register_] { register_->grid()->clearSelection(); };
    setup.setCount = [register_](const QString& text) { register_->countLabel()->setText(text); };
    auto* actions = new ModuleActionsGrid(std::move(setup), content);
    QObject::connect(panel.grid(), &ui::DataGrid::clicked, actions, [actions] { actions->grid()->clearSelection(); });
    panel.addCaptionedGrid(actions->grid(), QStringLiteral("Related Corrective Actions Register"));
    return actions;
}

}  // namespace zav
