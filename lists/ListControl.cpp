#include "lists/ListControl.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "platform/db/Recordset.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"

namespace zav {

ListControl::ListControl(ui::DataGrid& grid) : model_(grid.gridModel()), grid_(&grid) {}

ListControl::ListControl(ui::DataCombo& combo) : model_(combo.gridModel()), combo_(&combo) {}

ListControl::ListControl(ui::DataDropDown& dropDown) : model_(dropDown.model()) {}

ListControl::ListControl(ui::GridModel& model) : model_(&model) {}

void ListControl::beginFill()
{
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
    QWidget* widget = grid_ ? static_cast<QWidget*>(grid_) : static_cast<QWidget*>(combo_);
    if (widget)
        widget->setUpdatesEnabled(repaintWasOn_);
    const int count = model_->count();
    const int row = count == 0 ? -1 : (position >= 0 && position < count ? position : 0);
    if (grid_)
        grid_->setCurrentRow(row);
    else if (combo_)
        combo_->setCurrentRow(row);
}

void FillList(ListControl& list, const ListQuery& query)
{
    list.beginFill();
    if (query.clearComboText && list.combo())
        list.combo()->setText(QString());
    QStringList rows = query.firstRows;
    int preselect = query.defaultRow;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), query.sql, query.params);
        for (; !rs.eof(); rs.moveNext()) {
            if (query.skip && query.skip(rs))
                continue;
            rows << query.row(rs);
            if (query.matches && query.matches(rs))
                preselect = int(rows.size()) - 1;
        }
    } catch (const std::exception& error) {
        ShowError(query.title, error);
    }
    list.endFill(rows, preselect);
}

}  // namespace zav
