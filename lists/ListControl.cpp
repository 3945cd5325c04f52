/*
 * Gives the fillers one way to fill four kinds of target: each constructor records the row model
 * and, except for a bare model, the control itself. beginFill() must come first, as it saves the
 * repaint state that finishFill() restores at the end of either endFill() or endFillFrom().
 */
#include "lists/ListControl.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"

namespace zav {

ListControl::ListControl(ui::DataGrid& grid) : model_(grid.gridModel()), grid_(&grid) {}

ListControl::ListControl(ui::DataCombo& combo) : model_(combo.gridModel()), combo_(&combo) {}

ListControl::ListControl(ui::DataDropDown& dropDown) : model_(dropDown.model()), dropDown_(&dropDown) {}

ListControl::ListControl(ui::GridModel& model) : model_(&model) {}

void ListControl::beginFill()
{
    // A drop-down or a bare model leaves this null, and then no repainting is held back.
    QWidget* widget = grid_ ? static_cast<QWidget*>(grid_) : static_cast<QWidget*>(combo_);
    if (widget) {
        repaintWasOn_ = widget->updatesEnabled();
        widget->setUpdatesEnabled(false);
    }
    if (combo_)
        combo_->removeAll();
    else
        model_->removeAll();
}

void ListControl::endFill(const QStringList& rows, int position)
{
    if (combo_)
        combo_->addItems(rows);
    else
        model_->addItems(rows);
    finishFill(position);
}

void ListControl::endFillFrom(std::unique_ptr<ui::GridRowSource> rows, int position)
{
    model_->setSource(std::move(rows));
    finishFill(position);
}

void ListControl::finishFill(int position)
{
    QWidget* widget = grid_ ? static_cast<QWidget*>(grid_) : static_cast<QWidget*>(combo_);
    if (widget)
        widget->setUpdatesEnabled(repaintWasOn_);
    const int count = model_->count();
    // Five rows and position 7 give row 0, position 3 gives row 3, and no rows give -1.
    const int row = count == 0 ? -1 : (position >= 0 && position < count ? position : 0);
    if (grid_)
        grid_->setCurrentRow(row);
    else if (combo_)
        combo_->setCurrentRow(row);
    else if (dropDown_)
        dropDown_->setCurrentRow(row);
}

}  // namespace zav
