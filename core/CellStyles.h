#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

// Named cell styles of a register grid: one column whose cells take the
// background of the style their text names (exactly), as the level and
// priority columns are coloured. Styles are defined once per grid.
namespace zav {

namespace ui {
class DataGrid;
}

using CellStyle = QPair<QString, QColor>;

// Defines the styles on the grid's column (again: replaces them); nothing
// when the grid has no such column.
void SetCellStyles(ui::DataGrid& grid, const QString& column, const QList<CellStyle>& styles);
// The style a row's cell shows, "" when none.
QString CellStyleOf(const ui::DataGrid& grid, const QString& column, int row);

// The four named cell styles of the actions grids: the background of
// "Critical", "High", "Medium" and "Low" (exact case); an invalid colour for
// any other name.
QColor PriorityStyleColour(const QString& styleName);
// Gives the grid's PriorityLevel cells the style named by their text. Only
// that cell is coloured.
void ApplyPriorityCellStyles(ui::DataGrid& grid);
// The style a row's PriorityLevel cell shows, "" when none.
QString PriorityCellStyle(const ui::DataGrid& grid, int row);

}  // namespace zav
