#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zav {

namespace db {
class Recordset;
}
namespace ui {
class DataCombo;
class DataDropDown;
class DataGrid;
class GridModel;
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

private:
    ui::GridModel* model_ = nullptr;
    ui::DataGrid* grid_ = nullptr;
    ui::DataCombo* combo_ = nullptr;
    bool repaintWasOn_ = true;
};

// One list as the fillers build it: the first rows, the query, and per
// record whether it is left out, its row, and whether it is the row to make
// current (the last match wins; the first row when none matches).
struct ListQuery
{
    QString title;  // the filler's operation, for its error box
    QStringList firstRows;
    QString sql;
    QVariantList params;
    std::function<bool(const db::Recordset&)> skip;
    std::function<QString(const db::Recordset&)> row;
    std::function<bool(const db::Recordset&)> matches;
    bool clearComboText = false;
    // The row made current when none matches (a position past the rows
    // gives the first).
    int defaultRow = 0;
};

// Fills the control from the query. A failure shows "Error (<n>)
// <description>" titled with the query's title; the rows read until then stay.
void FillList(ListControl& list, const ListQuery& query);

}  // namespace zav
