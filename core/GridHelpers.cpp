#include "core/GridHelpers.h"

#include "core/ConfigStores.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"

#include <cmath>

namespace zav {

void SaveGridLayout(const ui::DataGrid& grid, const QString& name)
{
    SaveConfigValue(QStringLiteral("HKLU"), grid.layoutText(), name);
}

QString RestoreGridLayout(ui::DataGrid& grid, const QString& name)
{
    const QString text = GetConfigValue(QStringLiteral("HKLU"), name);
    if (!text.isEmpty())
        grid.applyLayoutText(text);
    return text;
}

void MoveColumnsToOrder(ui::DataGrid& grid, const QStringList& order)
{
    int position = 0;
    for (const QString& name : order) {
        const int c = grid.columnIndex(name);
        if (c >= 0)
            grid.moveColumn(c, position++);
    }
}

QString RestoreGridLayoutOrWiden(ui::DataGrid& grid, const QString& name, const QStringList& designOrder,
                                 long spareTwips, const QList<ColumnShare>& shares)
{
    const QString stored = RestoreGridLayout(grid, name);
    if (!stored.isEmpty())
        return stored;
    MoveColumnsToOrder(grid, designOrder);
    for (const ColumnShare& s : shares) {
        const int c = grid.columnIndex(s.column);
        if (c >= 0)
            grid.setColumnWidthTwips(c, std::max(240, int(std::lround(grid.columnWidthTwips(c) + spareTwips * s.share))));
    }
    return stored;
}

void ScrollGridToRow(ui::DataGrid& grid, int row)
{
    if (grid.rowCount() == 0)
        return;
    const int rowHeight = std::max(1, grid.defaultRowHeight());
    const int limit = int(std::lround(double(grid.viewport()->height()) / rowHeight - 3));
    if (row <= 0 || row < limit)
        grid.setFirstVisibleRow(0);
    else
        grid.setFirstVisibleRow(std::max(0, row - 6));
}

void SelectComboRow(ui::DataCombo& combo, const QString& idColumn, qint64 id, const QString& textColumn)
{
    combo.setUpdatesEnabled(false);
    int chosen = 0;
    for (int row = 0; row < combo.rowCount(); ++row) {
        bool ok = false;
        const double value = combo.cellText(row, idColumn).toDouble(&ok);
        if (ok && value == double(id)) {
            chosen = row;
            break;
        }
    }
    if (combo.rowCount() > 0) {
        combo.setCurrentRow(chosen);
        combo.setText(combo.cellText(chosen, textColumn));
    }
    combo.setUpdatesEnabled(true);
}

int MoveGridRow(ui::DataGrid& grid, const QString& direction, int row, int places)
{
    const int count = grid.rowCount();
    const bool down = direction == QLatin1String("DOWN");
    const bool up = direction == QLatin1String("UP");
    if ((down && row >= count - 1) || (up && row <= 0) || (!down && !up))
        return -1;
    const int other = down ? row + places : row - places;
    if (other < 0 || other >= count)
        return -1;
    grid.clearSelection();
    const QString first = grid.rowText(row);
    const QString second = grid.rowText(other);
    const int columns = std::min(grid.columnCount(), 101);
    const QStringList a = first.split(QLatin1Char('\t'));
    const QStringList b = second.split(QLatin1Char('\t'));
    for (int c = 0; c < columns; ++c) {
        grid.setCell(other, c, a.value(c));
        grid.setCell(row, c, b.value(c));
    }
    grid.setCurrentRow(other);
    grid.addSelectedRow(other);
    return 1;
}

}  // namespace zav
