/*
 * Collects a user's unsaved work from a configuration grid and puts it back after the grid was
 * read again. TypedInto compares the stored rows with their loaded state, and PutTypedAgain
 * replays the result by key. GridSaveRefusal ties the two to one save: it collects when built, so
 * it has to be built before the save and asked afterwards.
 */
#include "lists/TypedSinceLoaded.h"

#include "core/ErrorBox.h"
#include "platform/ui/GridModel.h"

#include <utility>

namespace zav {

namespace {

bool isNewRow(const QString& key)
{
    const QString k = key.trimmed();
    return k.isEmpty() || k == QLatin1String("0");
}

}  // namespace

TypedSinceLoaded TypedInto(const ui::GridModel& grid, const QString& keyCell)
{
    TypedSinceLoaded typed;
    const int columns = int(grid.columns().size());
    for (int row = 0; row < grid.count(); ++row) {
        const QString key = grid.cell(row, keyCell);
        if (isNewRow(key)) {
            QStringList cells;
            bool any = false;
            for (int c = 0; c < columns; ++c) {
                cells << grid.cell(row, c);
                // The key cell does not count, so an added row holding nothing but its 0 is
                // dropped.
                any = any || (c != grid.columnIndex(keyCell) && !cells.last().trimmed().isEmpty());
            }
            if (any)
                typed.addedRows << cells;
            continue;
        }
        if (!grid.rowChanged(row))
            continue;
        for (int c = 0; c < columns; ++c) {
            const QString name = grid.columnName(c);
            if (grid.cellChanged(row, name))
                typed.changedCells << TypedSinceLoaded::Cell{key, c, grid.loadedCell(row, name), grid.cell(row, c)};
        }
    }
    return typed;
}

int PutTypedAgain(ui::GridModel& grid, const TypedSinceLoaded& typed, const QString& keyCell)
{
    const int keyColumn = grid.columnIndex(keyCell);
    int othersKept = 0;
    for (const TypedSinceLoaded::Cell& cell : typed.changedCells) {
        const int row = grid.findRow(keyColumn, cell.key);
        // Loaded A, typed B, now stored C: C stays and is counted. Only a row that still shows A
        // gets B.
        if (row < 0 || grid.cell(row, cell.column) != cell.loaded) {
            ++othersKept;
            continue;
        }
        grid.setCell(row, cell.column, cell.typed);
    }
    for (const QStringList& cells : typed.addedRows) {
        grid.addItem(QString());
        const int row = grid.count() - 1;
        // Empty cells are skipped, so whatever addItem put there stays.
        for (int c = 0; c < int(cells.size()); ++c)
            if (!cells.at(c).isEmpty())
                grid.setCell(row, c, cells.at(c));
    }
    return othersKept;
}

void KeepTyped(TypedSinceLoaded& kept, const ui::GridModel& grid, const QString& keyCell)
{
    const int keyColumn = grid.columnIndex(keyCell);
    TypedSinceLoaded now = TypedInto(grid, keyCell);
    // Changes to rows the grid shows were just collected afresh; those of rows it does not show
    // are carried over.
    for (const TypedSinceLoaded::Cell& cell : kept.changedCells)
        if (grid.findRow(keyColumn, cell.key) < 0)
            now.changedCells << cell;
    kept = now;
}

bool TypedOutOfSight(const TypedSinceLoaded& kept, const ui::GridModel& grid, const QString& keyCell)
{
    const int keyColumn = grid.columnIndex(keyCell);
    for (const TypedSinceLoaded::Cell& cell : kept.changedCells)
        if (grid.findRow(keyColumn, cell.key) < 0)
            return true;
    return false;
}

bool AnythingTyped(const TypedSinceLoaded& typed)
{
    return !typed.addedRows.isEmpty() || !typed.changedCells.isEmpty();
}

// typed_ is declared before keyCell_ and so is initialised first, while keyCell still holds its
// text; swapping the two fields would read a moved-from string.
GridSaveRefusal::GridSaveRefusal(const ui::GridModel& grid, QString keyCell)
    : typed_(TypedInto(grid, keyCell)), keyCell_(std::move(keyCell)), toldBefore_(ChangedMeanwhileTold())
{
}

bool GridSaveRefusal::changedMeanwhile() const
{
    // A difference from the mark taken at construction means that such a change was told in
    // between.
    return ChangedMeanwhileTold() != toldBefore_;
}

int GridSaveRefusal::putTypedAgain(ui::GridModel& grid) const
{
    return PutTypedAgain(grid, typed_, keyCell_);
}

}  // namespace zav
