#pragma once

#include "core/ModuleNumbers.h"
#include "platform/ui/GridModel.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The grid of a register item's corrective actions under the register's
// grid on the dashboard (ssgrdSIActions, ssgrdHSEActions): the module's
// actions of the selected item by its id, the shared actions context menu
// (New and Edit; Send All hidden), the click that ends the register's
// selection and the double-click that opens the item's records folder.
namespace zav {

struct ActionsFilter;
class RegisterPanel;

namespace ui {
class DataGrid;
}

struct ModuleActionsGridSetup
{
    QString gridName;
    ZavModule module = ZavModule::CorrectiveAction;
    ActionsFilter* filter = nullptr;
    // Every actions column (ActionsGridColumns) with this grid's captions,
    // widths and visibility; the display order without a stored layout.
    QList<ui::GridColumn> columns;
    QStringList displayOrder;
    int rowHeightTwips = 450;
    // "There are no <items> to assign ... corrective action(s)." for the New
    // item of the menu while the register is empty.
    QString noParentText;

    // The register's current item: its id (0 for an empty register), its
    // reference, and whether it takes new actions.
    std::function<int()> parentID;
    std::function<QString()> parentReference;
    std::function<bool()> parentTakesActions;
    // A click in this grid ends the register's selection.
    std::function<void()> clearRegisterSelection;
    // A double-click with rows: the register's records folder.
    std::function<void()> openRecordsFolder;
    // The register's count label and the dashboard's status box.
    std::function<void(const QString&)> setCount;
    std::function<void(const QString&)> setStatus;
};

// The name the grids under a register item store their column layout under.
inline const QString kModuleActionsLayout = QStringLiteral("IActionsGrid");

// A register's actions grid on the dashboard, filled again for the
// register's current item after an action was raised outside the register
// (the corrective-action panel); clearItemSelection ends the selection of
// the register's grid, else that of the actions grid. A register whose
// panel is not set up does nothing.
using ActionsGridRefresh = std::function<void(QWidget& dashboard, bool clearItemSelection)>;
void RegisterActionsGridRefresh(ZavModule module, ActionsGridRefresh refresh);
// Nothing for a module that registered no refresh.
void RefreshModuleActionsGrid(ZavModule module, QWidget& dashboard, bool clearItemSelection);

class ModuleActionsGrid final : public QObject
{
    Q_OBJECT

public:
    ModuleActionsGrid(ModuleActionsGridSetup setup, QWidget& parent);

    ui::DataGrid* grid() const { return grid_; }

    // The stored layout kModuleActionsLayout or the default display order, the row
    // height.
    void restoreLayout();
    // The current item's actions with that action current (0: the first),
    // the selection cleared; an empty register empties the grid.
    void refill(int selectActionID);
    // The register's count label from this grid.
    void showCount();

    // Handlers.
    void Click();
    void DblClick();
    void ContextMenu(const QPoint& globalPos);
    // The menu's commands.
    void NewAction();
    void EditAction();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ModuleActionsGridSetup setup_;
    ui::DataGrid* grid_ = nullptr;
    bool afterDoubleClick_ = false;
};

// The actions grid of a register panel's current item, found by the item's
// id and reference columns; a click on either grid ends the other's
// selection, the grid's count shows in the register's count label, and it
// stands under the register's grid with its caption.
ModuleActionsGrid* MakeRegisterActionsGrid(ModuleActionsGridSetup setup, RegisterPanel& panel, QWidget& content,
                                           const QString& idColumn, const QString& referenceColumn);

}  // namespace zav
