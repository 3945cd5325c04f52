#include "lists/ConfigGridSaver.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/TextHelpers.h"
#include "core/ValueShown.h"
#include "lists/KeysGiven.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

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

// A field's value from a grid row as writeRow gives it, without writing: a
// new row of a recordset on the table that is always cancelled.
class RowValues
{
public:
    RowValues(db::Connection& conn, const ConfigGridSaver& saver) : conn_(conn), saver_(saver) {}

    // The values of every field, in the order of SELECT * on the table.
    void take(const ui::GridModel& grid, int row, std::vector<QVariant>& out)
    {
        if (!rs_.isOpen())
            rs_.open(conn_, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(saver_.table));
        rs_.addNew();
        try {
            saver_.writeRow(grid, row, rs_);
        } catch (...) {
            rs_.cancelUpdate();
            throw;
        }
        const int fields = rs_.fieldCount();
        out.resize(size_t(fields));
        for (int f = 0; f < fields; ++f)
            out[size_t(f)] = rs_.value(f);
        rs_.cancelUpdate();
    }

    const QStringList& names() const { return rs_.fieldNames(); }

private:
    db::Connection& conn_;
    const ConfigGridSaver& saver_;
    db::Recordset rs_;
};

db::DbError changedMeanwhile(const ConfigGridSaver& saver, const ui::GridModel& asLoaded, int row)
{
    QString name = saver.rowName ? ReplaceTabs(saver.rowName(asLoaded, row), QStringLiteral(" ")).trimmed() : QString();
    if (name.isEmpty())
        name = QStringLiteral("row %1").arg(row + 1);
    return RowChangedMeanwhile(name);
}

// How each field of the table is shown: a flag as a tick.
std::vector<ShownAs> shownAsOf(const QString& table, const QStringList& fields)
{
    std::vector<ShownAs> out;
    for (const QString& field : fields)
        out.push_back(ShownAsIn(table, field));
    return out;
}

// The keys the grids have given (lists/KeysGiven.h).
class KeysGiven
{
public:
    KeysGiven(db::Connection& conn, const ConfigGridSaver& saver)
        : conn_(conn), table_(saver.table.toLower()), group_(KeyGroupName(saver.groupColumn, saver.groupValue))
    {
        // Marked where a database is made, upgraded or migrated too.
        if (!IsGridKeyedTable(saver.table, saver.keyColumn, saver.groupColumn))
            throw db::DbError(QLatin1String(db::errc::kBadArguments),
                              QStringLiteral("The keys of %1 are not among those the grids give.").arg(saver.table));
        if (!saver.groupColumn.isEmpty())
            reserveGroup_.insert(saver.groupColumn, saver.groupValue);
        // Read with the save's first query.
        marked_ = conn_.selectAlongWithNext(KeyGivenMarkQuery(), {table_, group_});
    }

    // Once the save's first query has run.
    qint64 highest()
    {
        if (marked_) {
            given_ = marked_->rowCount() > 0 ? marked_->value(0, 0).toLongLong() : 0;
            marked_.reset();
        }
        return given_;
    }

    // Keys for new rows, one per wanted key (ascending): each one no other
    // writer now adding holds and above every key given, claimed together.
    // On the server the highest given is read again once the numbers are
    // held, so that a writer that gave one and has just ended is seen.
    std::vector<qint64> claim(std::vector<qint64> wanted)
    {
        highest();
        for (size_t i = 0; i < wanted.size(); ++i)
            wanted[i] = std::max(wanted[i], (i ? wanted[i - 1] : given_) + 1);
        if (conn_.engine() != db::Engine::PostgreSQL)
            return wanted;
        return db::reserveNewKeys(conn_, table_, reserveGroup_, wanted, [this] {
            given_ = std::max(given_, read());
            return given_;
        });
    }

    void used(qint64 key) { used_ = std::max(used_, key); }

    // Within the save's transaction, with the rows it added.
    void store()
    {
        if (used_ <= highest())
            return;
        // Goes with the rows' writes.
        conn_.execAlongWithNext(KeyGivenMarkText(), {table_.toLower(), group_, qlonglong(used_)});
        given_ = used_;
    }

private:
    qint64 read() { return KeyGivenMark(conn_, table_, group_); }

    db::Connection& conn_;
    QString table_;
    QString group_;
    QVariantMap reserveGroup_;
    std::shared_ptr<const db::RowStore> marked_;
    qint64 given_ = 0;
    qint64 used_ = 0;
};

// Per field of the table: the grid column that shows it as stored (see
// shownInCells), or -1.
std::vector<int> cellsOf(const ConfigGridSaver& saver, const ui::GridModel& grid, const QStringList& fields)
{
    std::vector<int> out(size_t(fields.size()), -1);
    for (const auto& [column, cell] : saver.shownInCells)
        for (int f = 0; f < fields.size(); ++f)
            if (fields.at(f).compare(column, Qt::CaseInsensitive) == 0)
                out[size_t(f)] = grid.columnIndex(cell);
    return out;
}

// What the save knows of the grid as it was filled: the rows as loaded,
// found by their key, and for a ranked grid the place each stored row held
// among the stored rows in rank order when the save began.
struct LoadedRows
{
    ui::GridModel grid;
    QHash<qint64, int> rowOfKey;
    QHash<qint64, int> storedPlace;

    // The loaded row that showed the stored row `key`; -1 when none did (a
    // row typed over a blank one, its id too, or given its key by a save
    // that refused other rows).
    int rowOf(qint64 key) const { return rowOfKey.value(key, -1); }
};

qint64 keyCell(const ui::GridModel& grid, int row, int idColumn)
{
    bool ok = false;
    const qint64 id = QStringView(grid.cell(row, idColumn)).trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

// Sets on the recordset's current (stored) row only the fields the user
// changed: those whose value from the grid row differs from their value from
// the row as loaded. Each must still be stored as the grid showed it, else
// another user changed it meanwhile and the save is refused; the rest stays
// as stored, whatever another user wrote there.
void writeChangedCells(const ui::GridModel& grid, int row, qint64 key, const LoadedRows& loadedRows,
                       const ConfigGridSaver& saver, RowValues& values, std::vector<ShownAs>& shownAs,
                       std::vector<int>& shownIn, db::Recordset& rs)
{
    const int loadedRow = loadedRows.rowOf(key);
    if (loadedRow < 0) {
        // Never read: there is nothing to hold the stored row against.
        saver.writeRow(grid, row, rs);
        if (!saver.rankColumn.isEmpty())
            rs.setValue(saver.rankColumn, row + 1);
        return;
    }
    // The row as this user leaves it, beside the row as stored now (as the
    // recordset read it).
    const int fields = rs.fieldCount();
    saver.writeRow(grid, row, rs);
    const QStringList& names = rs.fieldNames();
    if (shownAs.empty()) {
        shownAs = shownAsOf(saver.table, names);
        shownIn = cellsOf(saver, grid, names);
    }
    std::vector<int> changed;
    bool allShownInCells = true;
    for (int f = 0; f < fields; ++f) {
        // Not changed from the row as stored: not written.
        if (!rs.changedFromRead(f))
            continue;
        changed.push_back(f);
        allShownInCells = allShownInCells && shownIn[size_t(f)] >= 0;
    }
    // The row as loaded: from the cells that show it, else as writeRow
    // gives it.
    std::vector<QVariant> loaded;
    if (!allShownInCells && !changed.empty())
        values.take(loadedRows.grid, loadedRow, loaded);
    for (int f : changed) {
        const QVariant now = rs.value(f);
        const QVariant stored = rs.valueAsRead(f);
        const QString& name = names.at(f);
        const ShownAs as = shownAs[size_t(f)];
        bool userChanged;
        QVariant asLoaded;
        if (allShownInCells) {
            const int cell = shownIn[size_t(f)];
            asLoaded = loadedRows.grid.cell(loadedRow, cell);
            userChanged = asLoaded.toString() != grid.cell(row, cell) && !SameValueShown(now, asLoaded, as);
        } else {
            asLoaded = loaded[size_t(f)];
            userChanged = !db::sameFieldValue(now, asLoaded);
        }
        // A cell the user left as loaded stays as stored, whatever another
        // user wrote there; one another user gave this value meanwhile
        // needs no write.
        if (!userChanged || SameValueShown(stored, now, as)) {
            rs.revertValue(name);
            continue;
        }
        if (!saver.checkedByTheSaver.contains(name, Qt::CaseInsensitive) && !SameValueShown(stored, asLoaded, as))
            throw changedMeanwhile(saver, loadedRows.grid, loadedRow);
    }
    // The rank is the row's place: changed when the user moved the row.
    if (!saver.rankColumn.isEmpty() && loadedRow != row) {
        const int storedPlace = loadedRows.storedPlace.value(key, -1);
        // Another user moved it to the same place meanwhile: no clash.
        if (storedPlace != loadedRow + 1 && storedPlace != row + 1)
            throw changedMeanwhile(saver, loadedRows.grid, loadedRow);
        if (rs.value(saver.rankColumn).toLongLong() != row + 1)
            rs.setValue(saver.rankColumn, row + 1);
    }
}

// A name refused while rows were written without a savepoint each.
struct RetryRowByRow
{
};

// One pass of the save. Without `rowByRow` the rows share the transaction
// alone (their writes in one exchange on a server) and a refused name ends the pass
// with RetryRowByRow, everything undone; with it each row has its savepoint,
// so that a refused row is undone alone.
bool saveGrid(const ui::GridModel& grid, const ConfigGridSaver& saver, bool rowByRow)
{
    if (saver.outcome)
        *saver.outcome = ConfigGridOutcome();
    const int rows = grid.count();
    if (rows == 0)
        return true;
    const int idColumn = grid.columnIndex(saver.idCell);
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        KeysGiven keys(conn, saver);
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
        qint64 nextKey = std::max(tableWasEmpty ? 0 : rs.value(saver.keyColumn).toLongLong(), keys.highest()) + 1;
        // Keys by the rows' places count on from the keys given before.
        const qint64 placeBase = keys.highest();
        // Every key up to here was given, by a grid or by other means: the
        // mark takes them in, so that a row added otherwise and deleted
        // keeps its key too.
        const qint64 keysBefore = nextKey - 1;
        keys.used(keysBefore);
        // Rows are found by key in the rows read, without a query per row.
        QHash<qint64, int> positions;
        QList<std::pair<qint64, qint64>> ranks;  // rank, key
        for (int pos = 1; !rs.eof(); rs.moveNext(), ++pos) {
            const qint64 key = rs.value(saver.keyColumn).toLongLong();
            positions.insert(key, pos);
            if (!saver.rankColumn.isEmpty())
                ranks.append({rs.value(saver.rankColumn).toLongLong(), key});
        }
        // The grid as it was loaded, to tell what the user changed.
        LoadedRows loadedRows;
        loadedRows.grid.setColumns(grid.columns());
        loadedRows.grid.setRows(grid.loadedRowTexts());
        for (int r = 0; r < loadedRows.grid.count(); ++r)
            if (const qint64 key = keyCell(loadedRows.grid, r, idColumn))
                loadedRows.rowOfKey.insert(key, r);
        std::sort(ranks.begin(), ranks.end());
        for (int place = 0; place < ranks.size(); ++place)
            loadedRows.storedPlace.insert(ranks.at(place).second, place + 1);
        // Each row's key, read once.
        std::vector<qint64> ids(size_t(rows), 0);
        for (int row = 0; row < rows; ++row)
            ids[size_t(row)] = keyCell(grid, row, idColumn);
        RowValues values(conn, saver);
        std::vector<ShownAs> shownAs;
        std::vector<int> shownIn;
        // The rows that will be added, and their keys claimed together: an
        // empty table takes its keys from the rows' places.
        const auto isNew = [&](int row) {
            if (saver.skipRow && saver.skipRow(grid, row, tableWasEmpty))
                return false;
            const qint64 id = ids[size_t(row)];
            if (!tableWasEmpty && id != 0 && positions.contains(id))
                return false;
            return !(id != 0 && id <= keysBefore);
        };
        std::vector<std::pair<qint64, int>> wanted;  // key, row
        for (int step = 0; step < rows; ++step) {
            const int row = saver.lastRowFirst ? rows - 1 - step : step;
            if (isNew(row))
                wanted.push_back({tableWasEmpty ? placeBase + row + 1 : nextKey + qint64(wanted.size()), row});
        }
        std::sort(wanted.begin(), wanted.end());
        QHash<int, qint64> newKeys;
        if (!wanted.empty()) {
            std::vector<qint64> asked;
            for (const auto& w : wanted)
                asked.push_back(w.first);
            const std::vector<qint64> claimed = keys.claim(asked);
            for (size_t i = 0; i < wanted.size(); ++i)
                newKeys.insert(wanted[i].second, claimed[i]);
        }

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
                const qint64 id = ids[size_t(row)];
                if (!tableWasEmpty && id != 0 && positions.contains(id)) {
                    // A stored row the user left alone stays as stored.
                    if (!grid.rowChanged(row))
                        continue;
                    rs.setAbsolutePosition(positions.value(id));
                    found = true;
                } else if (id != 0 && id <= keysBefore) {
                    // A key given before and stored no more: the row it
                    // showed is gone. It is never put back, and a change
                    // to it is refused. A higher id was never given: the
                    // row is new.
                    if (!grid.rowChanged(row))
                        continue;
                    const int loadedRow = loadedRows.rowOf(id);
                    throw loadedRow < 0 ? changedMeanwhile(saver, grid, row)
                                        : changedMeanwhile(saver, loadedRows.grid, loadedRow);
                }
                if (found) {
                    writeChangedCells(grid, row, id, loadedRows, saver, values, shownAs, shownIn, rs);
                } else {
                    rs.addNew();
                    if (grouped)
                        rs.setValue(saver.groupColumn, saver.groupValue);
                    const qint64 key = newKeys.value(row, nextKey);
                    rs.setValue(saver.keyColumn, key);
                    saver.writeRow(grid, row, rs);
                    if (!saver.rankColumn.isEmpty())
                        rs.setValue(saver.rankColumn, row + 1);
                }
                if (found && saver.beforeStoredWrite)
                    saver.beforeStoredWrite(grid, row, rs);
                try {
                    // A stored row's write goes with the others in one
                    // exchange; its check against the row as read comes
                    // back with the answers.
                    if (found && !rowByRow)
                        rs.updateAlongWithNext([&saver, &loadedRows, id, row] {
                            const int loadedRow = loadedRows.rowOf(id);
                            throw changedMeanwhile(saver, loadedRows.grid, loadedRow < 0 ? row : loadedRow);
                        });
                    else if (!found && !rowByRow)
                        rs.insertAlongWithNext();
                    else
                        rs.update();
                } catch (const db::DbError& error) {
                    // The stored row changed between reading it and writing it.
                    if (found && error.isRowChanged()) {
                        const int loadedRow = loadedRows.rowOf(id);
                        throw changedMeanwhile(saver, loadedRows.grid, loadedRow < 0 ? row : loadedRow);
                    }
                    throw;
                }
                if (!found) {
                    // Another user may have taken the number meanwhile; the
                    // row then holds the one the database gave.
                    const qint64 used = rs.value(saver.keyColumn).toLongLong();
                    nextKey = std::max(nextKey, used + 1);
                    keys.used(used);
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
        keys.store();
        if (conn.changesWaiting()) {
            try {
                conn.sendAlongNow();
            } catch (const db::DbError& error) {
                if (!error.isUniqueViolation() || rowByRow)
                    throw;
                throw RetryRowByRow();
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


bool StoredAsShown(const QVariant& stored, const QVariant& shown, ShownAs as)
{
    return SameValueShown(stored, shown, as);
}

db::DbError RowChangedMeanwhile(const QString& rowName, bool listReadAgain)
{
    QString text = QStringLiteral("Another user changed %1 meanwhile: nothing was stored.").arg(rowName);
    if (listReadAgain)
        text += QStringLiteral(" The list now shows what is stored, with the rest of your changes kept: check them "
                               "and press Save again.");
    return db::DbError(QLatin1String(db::errc::kRowNotFound), text);
}

bool SaveConfigGrid(const ui::GridModel& grid, const ConfigGridSaver& saver)
{
    try {
        return saveGrid(grid, saver, false);
    } catch (const RetryRowByRow&) {
        return saveGrid(grid, saver, true);
    }
}

}  // namespace zav
