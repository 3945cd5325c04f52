#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace zav {

namespace ui {
class DataCombo;
class DataDropDown;
class DataGrid;
class GridModel;
class GridRowSource;
}  // namespace ui

// The control a list filler fills: a data grid, a combo, an in-cell
// drop-down, or a bare grid model. It passes implicitly, so callers hand the
// control itself to the filler. The filler never touches the control's
// columns; it empties it, adds its rows in one go while the control does not
// repaint, and makes one row the current one.
class ListControl
{
public:
    ListControl(ui::DataGrid& grid);
    ListControl(ui::DataCombo& combo);
    ListControl(ui::DataDropDown& dropDown);
    ListControl(ui::GridModel& model);

    ui::GridModel& model() const { return *model_; }
    ui::DataCombo* combo() const { return combo_; }

    // Empties the control and stops its repainting until endFill().
    void beginFill();
    // Adds the rows, repaints, and makes the row at `position` current (a
    // combo then shows its display column); nothing is current in an empty
    // control.
    void endFill(const QStringList& rows, int position);
    // The same with the rows of a source, each made when it is shown.
    void endFillFrom(std::unique_ptr<ui::GridRowSource> rows, int position);

private:
    void finishFill(int position);

    ui::GridModel* model_ = nullptr;
    ui::DataGrid* grid_ = nullptr;
    ui::DataCombo* combo_ = nullptr;
    ui::DataDropDown* dropDown_ = nullptr;
    bool repaintWasOn_ = true;
};

}  // namespace zav
