#pragma once

#include <QString>
#include <QStringList>

namespace zav {

namespace ui {
class DataCombo;
class DataGrid;
}  // namespace ui

// Keeps a grid's column order and widths as the per-user value `name`.
void SaveGridLayout(const ui::DataGrid& grid, const QString& name);
// Applies the stored layout and returns its text; "" (grid unchanged) when
// none is stored.
QString RestoreGridLayout(ui::DataGrid& grid, const QString& name);

// Puts the named columns first, in that order; names the grid lacks are
// skipped.
void MoveColumnsToOrder(ui::DataGrid& grid, const QStringList& order);

// A column's share of the room a screen has beyond the dashboard's design.
struct ColumnShare
{
    QString column;
    double share = 0;
};
// A first start's layout: RestoreGridLayout, and when no layout is stored
// the design order and each column widened (or narrowed, on a smaller
// screen; never below 240 twips) by its share of spareTwips. Returns the
// stored layout text.
QString RestoreGridLayoutOrWiden(ui::DataGrid& grid, const QString& name, const QStringList& designOrder,
                                 long spareTwips, const QList<ColumnShare>& shares);

// Narrows the shown columns, in proportion to their widths, until together
// they are no wider than widthPixels; none below the width its caption
// needs, nor below a short word (a date, a code) in the rows in view.
// Columns that already fit are left as they are.
void FitColumnsToWidth(ui::DataGrid& grid, int widthPixels);
// Keeps the columns as they are now, or fitted with FitColumnsToWidth
// into the grid's visible width when they are wider, whenever that width
// changes, until the user sizes a column: for a first start's layout, whose
// design widths may be wider than the screen leaves the grid.
void FitColumnsToGridWidth(ui::DataGrid& grid);

// Brings a reloaded grid's row into view with six rows above it.
void ScrollGridToRow(ui::DataGrid& grid, int row);

// Chooses the combo row whose id column holds the id (the first row when none
// does) and shows its text column.
void SelectComboRow(ui::DataCombo& combo, const QString& idColumn, qint64 id, const QString& textColumn);

// Exchanges a row with the one n places "UP" or "DOWN"; 1 moved, -1 refused.
int MoveGridRow(ui::DataGrid& grid, const QString& direction, int row, int places);

}  // namespace zav
