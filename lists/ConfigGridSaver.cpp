#include "lists/ConfigGridSaver.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <QHash>

#include <optional>

namespace zav {

int FlagCell(const QString& cell)
{
    return ui::GridModel::isCheckedText(cell) ? 1 : 0;
}

int CheckCellValue(const QString& cell)
{
    const QString t = cell.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return -1;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        return n;
    return ui::GridModel::isCheckedText(t) ? -1 : 0;
}

namespace {

// Writes into the recordset's current (stored) row only what the user changed
// in the grid row: the fields whose value from the row as it stands differs
// from their value from the row as it was loaded. The rest stays as stored,
// whatever another user wrote there meanwhile.
void writeChangedCells(const ui::GridModel& grid, const ui::GridModel& asLoaded, int row,
                       const ConfigGridSaver& saver, db::Recordset& rs)
{
    saver.writeRow(asLoaded, row, rs);
    const int fields = rs.fieldCount();
    QVariantList before;
    before.reserve(fields);
    for (int f = 0; f < fields; ++f)
        before << rs.value(f);
    rs.cancelUpdate();
    saver.writeRow(grid, row, rs);
    const QStringList& names = rs.fieldNames();
    for (int f = 0; f < fields; ++f)
        if (db::sameFieldValue(rs.value(f), before.at(f)))
            rs.revertValue(names.at(f));
}

// A name refused while rows were written without a savepoint each.
struct RetryRowByRow
{
};

// One pass of the save. Without `rowByRow` the rows share the transaction
// alone (one statement per row on a server) and a refused name ends the pass
// with RetryRowByRow, everything undone; with it each row has its savepoint,
// so that a refused row is undone alone.
bool saveGrid(const ui::GridModel& grid, const ConfigGridSaver& saver, bool rowByRow)
{
    if (saver.outcome)
        *saver.outcome = ConfigGridOutcome();
    const int rows = grid.count();
    if (rows == 0)
        return true;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        db::Recordset rs;
        const bool grouped = !saver.groupColumn.isEmpty();
        if (grouped) {
            rs.open(conn, QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3 DESC")
                              .arg(saver.table, saver.groupColumn, saver.keyColumn),
                    {saver.groupValue});
            rs.setKeyCounter(saver.keyColumn);
        } else {
            rs.open(conn, QStringLiteral("SELECT * FROM %1 ORDER BY %2 DESC").arg(saver.table, saver.keyColumn));
        }
        const bool tableWasEmpty = rs.eof();
        qint64 nextKey = tableWasEmpty ? 1 : rs.value(saver.keyColumn).toLongLong() + 1;
        // Rows are found by key in the rows read, without a query per row.
        QHash<qint64, int> positions;
        for (int pos = 1; !rs.eof(); rs.moveNext(), ++pos)
            positions.insert(rs.value(saver.keyColumn).toLongLong(), pos);
        // The grid as it was loaded, to tell what the user changed.
        ui::GridModel asLoaded;
        asLoaded.setColumns(grid.columns());
        asLoaded.setRows(grid.loadedRowTexts());

        for (int step = 0; step < rows; ++step) {
            const int row = saver.lastRowFirst ? rows - 1 - step : step;
            if (saver.skipRow && saver.skipRow(grid, row, tableWasEmpty))
                continue;
            try {
                // A refused row is undone alone; the rows before it stay.
                std::optional<db::Transaction> rowTransaction;
                if (rowByRow)
                    rowTransaction.emplace(conn);
                bool found = false;
                if (!tableWasEmpty) {
                    bool ok = false;
                    const qint64 id = grid.cell(row, saver.idCell).trimmed().toLongLong(&ok);
                    if (ok && id != 0 && positions.contains(id)) {
                        // A stored row the user left alone stays as stored.
                        if (saver.changedCellsOnly && !grid.rowChanged(row))
                            continue;
                        rs.setAbsolutePosition(positions.value(id));
                        found = true;
                    }
                }
                if (found && saver.changedCellsOnly) {
                    writeChangedCells(grid, asLoaded, row, saver, rs);
                } else if (found) {
                    saver.writeRow(grid, row, rs);
                } else {
                    rs.addNew();
                    if (grouped)
                        rs.setValue(saver.groupColumn, saver.groupValue);
                    if (tableWasEmpty && saver.lastRowFirst)
                        rs.setValue(saver.keyColumn, row + 1);
                    else
                        rs.setValue(saver.keyColumn, nextKey++);
                    saver.writeRow(grid, row, rs);
                }
                if (found && saver.beforeStoredWrite)
                    saver.beforeStoredWrite(grid, row, rs);
                rs.update();
                if (!found) {
                    // Another user may have taken the number meanwhile; the
                    // row then holds the one the database gave.
                    const qint64 used = rs.value(saver.keyColumn).toLongLong();
                    nextKey = std::max(nextKey, used + 1);
                    positions.insert(used, rs.absolutePosition());
                    if (saver.outcome)
                        saver.outcome->addedKeys.insert(row, used);
                }
                if (rowTransaction)
                    rowTransaction->commit();
            } catch (const db::DbError& error) {
                if (rs.editPending())
                    rs.cancelUpdate();
                if (!error.isUniqueViolation())
                    throw;
                if (!rowByRow)
                    throw RetryRowByRow();
                ui::msgBox(saver.duplicateText(grid, row), ui::Buttons::OKOnly, ui::Icon::Exclamation, saver.title);
                if (saver.outcome)
                    saver.outcome->refusedRows << row;
            }
        }
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ShowError(saver.title, error);
        return false;
    }
}

}  // namespace

bool SaveConfigGrid(const ui::GridModel& grid, const ConfigGridSaver& saver)
{
    try {
        return saveGrid(grid, saver, false);
    } catch (const RetryRowByRow&) {
        return saveGrid(grid, saver, true);
    }
}

}  // namespace zav
