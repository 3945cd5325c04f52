/*
 * Searches grid rows for a text and words the item count. No search state is kept here: a caller
 * steps on by passing the last result's row and underWay back in.
 */
#include "core/GridSearch.h"

#include "platform/ui/GridModel.h"

#include <algorithm>

namespace zav {

GridSearchResult FindNextGridRow(const ui::GridModel& grid, const QList<int>& columns, const QString& text,
                                 int currentRow, bool underWay)
{
    const int count = grid.count();
    // A currentRow of -1 starts at row 0; the maximum guards against anything lower.
    const int first = underWay ? std::max(currentRow + 1, 0) : 0;
    for (int row = first; row < count; ++row) {
        for (int column : columns) {
            if (column < 0)
                continue;
            const QString cell = grid.cell(row, column);
            // With five rows, a match on row 4 returns underWay false, as 4 < 4 fails.
            if (!cell.isEmpty() && cell.contains(text, Qt::CaseInsensitive))
                return {row, row < count - 1};
        }
    }
    return {};
}

GridSearchResult FindNextGridRow(const ui::GridModel& grid, const QStringList& columnNames, const QString& text,
                                 int currentRow, bool underWay)
{
    QList<int> columns;
    for (const QString& name : columnNames)
        columns << grid.columnIndex(name);
    return FindNextGridRow(grid, columns, text, currentRow, underWay);
}

QString ItemCountText(int currentRow, int rowCount)
{
    if (rowCount <= 0)
        return QStringLiteral("Item 0 of 0");
    // With no current row (-1) and five rows this reads "Item 0 of 5".
    return QStringLiteral("Item %1 of %2").arg(currentRow + 1).arg(rowCount);
}

}  // namespace zav
