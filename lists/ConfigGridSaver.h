#pragma once

#include "core/ValueShown.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zav {

class LevelLimit;

namespace db {
class DbError;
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

// How a grid cell's text becomes its column's value: a text (tabs blanks,
// outer blanks gone), a whole number (0 for none), a flag (FlagCell) or a
// check box (CheckCellValue).
enum class CellAs
{
    Text,
    Number,
    Flag,
    CheckBox,
};

// A column written from one grid cell that shows it as the column holds it.
struct GridCellField
{
    QString column;  // Description
    QString cell;    // the grid column
    CellAs as = CellAs::Text;
};

// How one configuration grid is written into its table. Every configuration
// dialog's grid saver is one of these handed to SaveConfigGrid.
struct ConfigGridSaver
{
    QString title;      // the saver's box title, "ZAV - Save Locations"
    // The routine's level (optional: a caller that opened its permit leaves
    // it out), checked against the stored user row that the save's first
    // query reads along, before anything is written.
    const LevelLimit* limit = nullptr;
    QString table;      // tblZAV_OfficeLocations
    QString keyColumn;  // the table's key, LocationID
    QString idCell;     // the grid column holding a row's key (0 or empty: a new row)
    // Rows left out (optional); `tableWasEmpty` tells whether the table held
    // no row when the save began.
    std::function<bool(const ui::GridModel& grid, int row, bool tableWasEmpty)> skipRow;
    // Writes the grid row's values into the recordset's current row (the
    // matched row, or the new one with its key already set). For a changed
    // stored row it also runs on a new row of a recordset that never writes,
    // with the row as loaded, to tell which fields the user changed: it must
    // do nothing but set values.
    std::function<void(const ui::GridModel& grid, int row, db::Recordset& rs)> writeRow;
    // A saver whose every column is one cell (optional, in place of writeRow
    // and shownInCells; beside a writeRow of its own, shownInCells only):
    // a stored row's changed cells are then written without reading the
    // table's rows first, each matched on its value as loaded, and a row
    // the match misses is read then and judged as any other (see
    // SaveConfigGrid). Not with beforeStoredWrite or checkedByTheSaver.
    QList<GridCellField> cellFields;
    // Columns each shown in one grid cell as the column holds it (up to
    // SameValueShown), as (column, cell) (optional): for a changed stored
    // row whose changed columns are all here, the row as loaded is read from
    // those cells instead of from a run of writeRow on it.
    QList<std::pair<QString, QString>> shownInCells;
    // Runs (optional) for a stored row with its values set, right before the
    // row is written and within its write: what it does is undone with the
    // row when the row is refused. It sees the table as it stood before.
    std::function<void(const ui::GridModel& grid, int row, db::Recordset& rs)> beforeStoredWrite;
    // Fields whose stored value the grid does not show one to one, left out
    // of the check against the row as loaded: beforeStoredWrite checks them
    // as shown.
    QStringList checkedByTheSaver;
    // A ranking that follows the grid's order (optional): each row's rank is
    // its place in the grid from the top, 1 first. It is a cell like the
    // others: written for a row added and for a stored row the user moved,
    // and only while that row still holds, among the stored rows in rank
    // order, the place it was loaded at.
    QString rankColumn;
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
    // Walks the grid from its last row up (of several new rows the lowest
    // then takes the smallest new key).
    bool lastRowFirst = false;
    // Filled, when given, with what the save did (emptied first).
    ConfigGridOutcome* outcome = nullptr;
};

// Writes the grid into the table, all in one transaction. A row whose id
// cell names a stored row updates it with only the cells the user changed
// since the grid was filled (a row he left alone is not written, so that a
// newer change by another user stays), and only while the stored row still
// holds those cells as the grid showed them: a row another user changed
// there meanwhile is reported, "Another user changed <row> meanwhile:
// nothing was stored. The list now shows what is stored, with the rest of
// your changes kept: ...", and nothing is stored (the dialog reads the list
// again, see GridSaveRefusal).
// A row whose id cell names a row no longer stored (deleted meanwhile) is
// reported the same way, and nothing is stored: it is never put back. Any
// other row (id 0) is added. Keys are never given twice: new rows count on
// from the highest key stored or ever given by a grid (tblZAV_KeysGiven),
// so that a stale grid's row never names another user's new row. In a table
// (or group) that held no row, every row is added (its id cell not read,
// unless the grid showed that row stored) and takes its place in the grid
// from the top, after the keys given, as its key, rows left out counting
// too; otherwise new rows count up, a refused row using its number up. A
// row refused because its
// name is taken is reported with the saver's duplicate text and left out,
// and the save goes on. Any other failure, before the first row or during
// the save, is reported as "Error (<n>) <description>" with the saver's
// title and nothing is stored. Nothing is ever deleted. A grid with no rows
// writes nothing. True when the grid was stored.
bool SaveConfigGrid(const ui::GridModel& grid, const ConfigGridSaver& saver);

// For a grid saver that writes its rows by other means (one that also
// deletes): whether a stored value is the one the grid showed
// (SameValueShown; a flag's cell shown as a tick), and the refusal of a row
// another user changed meanwhile, named as the grid showed it: for a whole
// grid's save, after which the dialog reads the list again and keeps the
// rest of the user's changes on it, or (`listReadAgain` false) for one cell
// stored on its own.
bool StoredAsShown(const QVariant& stored, const QVariant& shown, ShownAs as = ShownAs::AsItStands);
db::DbError RowChangedMeanwhile(const QString& rowName, bool listReadAgain = true);

// A grid cell as a flag: 1 when ticked, else 0.
int FlagCell(const QString& cell);
// A check-box cell as the grid holds it: "True" -1, "False" or "" 0, a
// number as it is.
int CheckCellValue(const QString& cell);

}  // namespace zav
