#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zav {

namespace db {
class Recordset;
}
namespace ui {
class GridModel;
}

// What one save did, for a dialog that keeps its grid on screen after a
// refused row: the grid rows refused for their names, and the keys given to
// the rows added (grid row -> key).
struct ConfigGridOutcome
{
    QList<int> refusedRows;
    QHash<int, qint64> addedKeys;
};

// How one configuration grid is written into its table. Every configuration
// dialog's grid saver is one of these handed to SaveConfigGrid.
struct ConfigGridSaver
{
    QString title;      // the saver's box title, "ZAV - Save Locations"
    QString table;      // tblZAV_OfficeLocations
    QString keyColumn;  // the table's key, LocationID
    QString idCell;     // the grid column holding a row's key (0 or empty: a new row)
    // Rows left out (optional); `tableWasEmpty` tells whether the table held
    // no row when the save began.
    std::function<bool(const ui::GridModel& grid, int row, bool tableWasEmpty)> skipRow;
    // Writes the grid row's values into the recordset's current row (the
    // matched row, or the new one with its key already set). With
    // changedCellsOnly it also runs, for a changed stored row, on a new row
    // of a recordset that never writes, once with the row as loaded and once
    // as it stands, to tell which fields the user changed: it must do
    // nothing but set values.
    std::function<void(const ui::GridModel& grid, int row, db::Recordset& rs)> writeRow;
    // Runs (optional) for a stored row with its values set, right before the
    // row is written and within its write: what it does is undone with the
    // row when the row is refused. It sees the table as it stood before.
    std::function<void(const ui::GridModel& grid, int row, db::Recordset& rs)> beforeStoredWrite;
    // A stored row is written only with the cells the user changed since the
    // grid was filled, and not at all when he left it alone, so that a newer
    // change by another user stays; and only while the stored row still holds
    // those fields as the grid showed them when it was filled: a row another
    // user changed there meanwhile refuses the save. Off: every row is
    // written whole (for a saver whose values follow the row's place in the
    // grid).
    bool changedCellsOnly = false;
    // Fields whose stored value the grid does not show one to one, left out
    // of that check: beforeStoredWrite checks them as shown.
    QStringList checkedByTheSaver;
    // The row's name in the box of a row changed meanwhile, from the grid as
    // loaded (optional; else "row <n>").
    std::function<QString(const ui::GridModel& loaded, int row)> rowName;
    // The warning for a row refused because another row holds its name,
    // "Location <name> already exists.".
    std::function<QString(const ui::GridModel& grid, int row)> duplicateText;
    // Keys numbered within a group (optional), such as the types of one
    // management system: only the rows whose groupColumn holds groupValue
    // are read and matched, "empty" means the group has no row, and new keys
    // count on from the group's highest.
    QString groupColumn;
    QVariant groupValue;
    // Walks the grid from its last row up; in an empty table (or group) each
    // row then takes its position from the top as its key.
    bool lastRowFirst = false;
    // Filled, when given, with what the save did (emptied first).
    ConfigGridOutcome* outcome = nullptr;
};

// Writes the grid into the table, all in one transaction: a row whose id cell
// names a stored row updates it (with changedCellsOnly only with the cells the
// user changed, against the row as loaded: a row another user changed there
// meanwhile is reported, "Another user changed <row> meanwhile: nothing was
// stored. Please open the list again.", and nothing is stored); any other row (and every row when the table is empty)
// is added with the next key, the highest stored key + 1
// counting up, a refused row using its number up. A row refused because its
// name is taken is reported with the saver's duplicate text and left out, and
// the save goes on. Any other failure, before the first row or during the
// save, is reported as "Error (<n>) <description>" with the saver's title and
// nothing is stored. Nothing is ever deleted. A grid with no rows writes
// nothing. True when the grid was stored.
bool SaveConfigGrid(const ui::GridModel& grid, const ConfigGridSaver& saver);

// A grid cell as a flag: 1 when ticked, else 0.
int FlagCell(const QString& cell);
// A check-box cell as the grid holds it: "True" -1, "False" or "" 0, a
// number as it is.
int CheckCellValue(const QString& cell);

}  // namespace zav
