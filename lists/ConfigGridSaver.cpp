#include "lists/ConfigGridSaver.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/TextHelpers.h"
#include "core/ValueShown.h"
#include "lists/KeysGiven.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    QHash<qint64, qint64> storedRank;  // as read when the save began

    // The loaded row that showed the stored row `key`; -1 when none did (a
    // row typed over a blank one, its id too, or given its key by a save
    // that refused other rows).
    int rowOf(qint64 key) const { return rowOfKey.value(key, -1); }
};

qint64 keyCell(const ui::GridModel& grid, int row, int idColumn)
{
    if (idColumn < 0 || row < 0 || row >= grid.count())
        return 0;
    // Straight from the row's text: a key is read for every row.
    const QString& line = grid.rowTexts().at(row);
    qsizetype from = 0;
    for (int c = 0; c < idColumn; ++c) {
        from = line.indexOf(u'\t', from);
        if (from < 0)
            return 0;
        ++from;
    }
    const qsizetype tab = line.indexOf(u'\t', from);
    const QStringView cell = QStringView(line).mid(from, (tab < 0 ? line.size() : tab) - from);
    // Plain digits, the common key, without the locale's parser.
    if (!cell.isEmpty() && cell.size() <= 18) {
        qint64 id = 0;
        bool digits = true;
        for (const QChar c : cell) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            id = id * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return id;
    }
    bool ok = false;
    const qint64 id = cell.trimmed().toLongLong(&ok);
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

// --- savers that name their cells ------------------------------------------

// A cell's text that is its value as it stands: not empty, no outer blank,
// no tab (a cell holds none). Most are.
bool textAsItStands(QStringView text)
{
    return !text.isEmpty() && text.front() != u' ' && text.back() != u' ' && !text.contains(u'\t');
}

QVariant cellValue(QStringView text, CellAs as)
{
    switch (as) {
    case CellAs::Text:
        if (textAsItStands(text))
            return text.toString();
        return ReplaceTabs(text.toString(), QStringLiteral(" "));
    case CellAs::Number:
        return text.trimmed().toInt();
    case CellAs::Flag:
        return ui::GridModel::isCheckedText(text) ? 1 : 0;
    case CellAs::CheckBox:
        return CheckCellValue(text.toString());
    }
    return {};
}

// As cellValue, for a statement of the save: a text the cell holds as it
// stands views the grid's own row, which stays as it is until the save has
// sent it.
QVariant cellParam(QStringView text, CellAs as)
{
    if (as == CellAs::Text && textAsItStands(text))
        return QString::fromRawData(text.data(), text.size());
    return cellValue(text, as);
}

// A row's cells, found in one pass over its text.
using RowCells = QVarLengthArray<QStringView, 24>;

void splitRow(const QString& line, RowCells& out)
{
    out.clear();
    const auto* p = reinterpret_cast<const char16_t*>(line.constData());
    const qsizetype n = line.size();
    qsizetype start = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time: every changed row is split, and the row
    // as loaded beside it.
    const __m128i tab = _mm_set1_epi16(u'\t');
    for (; i + 8 <= n; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, tab)));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / 2;
            out.append(QStringView(p + start, at - start));
            start = at + 1;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == u'\t') {
            out.append(QStringView(p + start, i - start));
            start = i + 1;
        }
    }
    out.append(QStringView(p + start, n - start));
}

QStringView cellOf(const RowCells& cells, int column)
{
    return column >= 0 && column < cells.size() ? cells[column] : QStringView();
}

// Whether the saver's stored rows are written from its cells alone: nothing
// of the row as stored is needed before its write.
bool writesByCells(const ConfigGridSaver& saver)
{
    return !saver.cellFields.isEmpty() && !saver.beforeStoredWrite && saver.checkedByTheSaver.isEmpty();
}

// Writes stored rows of a saver that names its cells: each row's changed
// cells in one UPDATE, found by its key and matched on the cells' values as
// loaded, so that no stored row is read before. A row the match misses (the
// row is gone, another user changed a cell, or a cell is stored in another
// form of the value shown) is read afterwards, with the others missed, and
// judged as a row read first would be.
class CellWriter
{
public:
    CellWriter(db::Connection& conn, const ConfigGridSaver& saver, const ui::GridModel& grid, const LoadedRows& loaded)
        : conn_(conn), saver_(saver), grid_(grid), loaded_(loaded)
    {
        const db::SqlDialect& dialect = conn.dialect();
        table_ = dialect.quoteIdentifier(saver.table);
        where_ = QLatin1String(" WHERE ") + dialect.quoteIdentifier(saver.keyColumn) + QLatin1String(" = ?");
        if (!saver.groupColumn.isEmpty())
            where_ += QLatin1String(" AND ") + dialect.quoteIdentifier(saver.groupColumn) + QLatin1String(" = ?");
        if (saver.cellFields.size() >= 62)
            throw db::DbError(QLatin1String(db::errc::kBadArguments),
                              QStringLiteral("%1 names too many cells.").arg(saver.table));
        for (const GridCellField& f : saver.cellFields)
            columns_.push_back(column(dialect, f.column, grid.columnIndex(f.cell), f.as));
        if (!saver.rankColumn.isEmpty())
            rank_ = column(dialect, saver.rankColumn, -1, CellAs::Number);
    }

    // The stored row `id` shown in grid row `row`, changed by the user.
    // Along: sent with the next exchange, a miss kept for resolveMisses();
    // else run at once and a miss resolved at once.
    void write(int row, qint64 id, bool along)
    {
        const int loadedRow = loaded_.rowOf(id);
        Write w;
        if (loadedRow < 0) {
            // Never read: the row is written as the user leaves it.
            const RowCells& now = cells(grid_.rowTexts().at(row), nowCells_);
            for (size_t i = 0; i < columns_.size(); ++i)
                w.set(i, cellValue(cellOf(now, columns_[i].cell), columns_[i].as), columns_[i]);
            if (!saver_.rankColumn.isEmpty())
                w.set(kRank, row + 1, rank_);
        } else {
            forChangedCells(row, loadedRow, [&w](size_t i, const Column& c, QVariant& value, QVariant& loadedValue, QStringView) {
                w.set(i, std::move(value), c);
                w.match(std::move(loadedValue));
            });
            if (rankMoved(row, id, loadedRow)) {
                const qint64 stored = loaded_.storedRank.value(id);
                if (stored != row + 1) {
                    w.set(kRank, row + 1, rank_);
                    w.match(stored);
                }
            }
        }
        if (w.fields == 0)
            return;
        send(w, row, id, loadedRow, along, loadedRow >= 0);
    }

    // Sends the rows that wait to go together; call before any other
    // statement of the save, so that the rows go in the grid's order.
    void flush()
    {
        if (batch_.empty())
            return;
        const auto rows = std::make_shared<std::vector<std::pair<Miss, bool>>>(std::move(batchRows_));
        const std::vector<QVariantList> batch = std::move(batch_);
        batch_.clear();
        batchRows_.clear();
        conn_.execEach(batchText_, batch, [this, rows](size_t place, int changed) {
            if (changed != 0)
                return;
            const auto& [miss, matched] = (*rows)[place];
            if (!matched)
                throw refusal(miss);
            misses_.push_back(miss);
        });
    }

    // Reads the rows missed, all at once, and writes each as a row read
    // first would be written; along as write().
    void resolveMisses(bool along)
    {
        std::vector<Miss> misses;
        misses.swap(misses_);
        for (size_t from = 0; from < misses.size(); from += kChunk)
            resolve(std::vector<Miss>(misses.begin() + qsizetype(from),
                                      misses.begin() + qsizetype(std::min(misses.size(), from + kChunk))),
                    along);
    }

    bool missed() const { return !misses_.empty(); }

private:
    static constexpr size_t kRank = 63;
    static constexpr size_t kChunk = 500;  // rows read again in one query
    static constexpr size_t kBatch = 256;  // rows sent together

    struct Column
    {
        int cell = -1;
        CellAs as = CellAs::Text;
        QString name;
        QString quoted;
        QString match;  // " AND " the column the same as ?
        ShownAs shownAs = ShownAs::AsItStands;
        const db::ColumnDef* def = nullptr;
    };

    // One UPDATE: the columns it sets (bits, kRank for the rank) with their
    // values, then the values they are matched on.
    struct Write
    {
        quint64 fields = 0;
        QVariantList values;  // then the key, the group and the values matched
        QVarLengthArray<QVariant, 8> matched;
        void set(size_t field, QVariant value, const Column& c)
        {
            checkValue(c, value);
            if (values.isEmpty())
                values.reserve(16);
            fields |= quint64(1) << field;
            values.append(std::move(value));
        }
        void match(QVariant value) { matched.append(std::move(value)); }
    };

    QVariantList paramsOf(Write& w, qint64 id) const
    {
        QVariantList params = std::move(w.values);
        params.append(id);
        if (!saver_.groupColumn.isEmpty())
            params.append(saver_.groupValue);
        for (QVariant& v : w.matched)
            params.append(std::move(v));
        return params;
    }

    struct Miss
    {
        int row;
        qint64 id;
        int loadedRow;
    };

    Column column(const db::SqlDialect& dialect, const QString& name, int cell, CellAs as) const
    {
        Column c;
        c.cell = cell;
        c.as = as;
        c.name = name;
        c.quoted = dialect.quoteIdentifier(name);
        c.match = QLatin1String(" AND ") + dialect.sameValue(c.quoted, QStringLiteral("?"));
        c.shownAs = ShownAsIn(saver_.table, name);
        c.def = db::checkedColumn(saver_.table, name);
        return c;
    }

    static void checkValue(const Column& c, const QVariant& value)
    {
        // As a recordset checks what it writes.
        db::refuseNulText(c.name, value);
        db::checkDefinedValue(c.def, value);
    }

    static const RowCells& cells(const QString& line, RowCells& out)
    {
        splitRow(line, out);
        return out;
    }

    // Runs `changed` for each cell of grid row `row` that the user changed
    // from the loaded row `loadedRow`, with its value, its value as loaded
    // (both as the statement takes them) and its text as loaded. A cell
    // the user left as loaded stays as stored, whatever another user wrote
    // there.
    template <class Changed>
    void forChangedCells(int row, int loadedRow, Changed&& changed)
    {
        const RowCells& now = cells(grid_.rowTexts().at(row), nowCells_);
        const RowCells& was = cells(loaded_.grid.rowTexts().at(loadedRow), wasCells_);
        for (size_t i = 0; i < columns_.size(); ++i) {
            const Column& c = columns_[i];
            const QStringView nowText = cellOf(now, c.cell);
            const QStringView wasText = cellOf(was, c.cell);
            if (nowText == wasText)
                continue;
            QVariant value = cellParam(nowText, c.as);
            QVariant loadedValue = cellParam(wasText, c.as);
            if (SameValueShown(value, loadedValue, c.shownAs))
                continue;
            changed(i, c, value, loadedValue, wasText);
        }
    }

    // The rank is the row's place: changed when the user moved the row, and
    // only while the row still holds the place it was loaded at.
    bool rankMoved(int row, qint64 id, int loadedRow) const
    {
        if (saver_.rankColumn.isEmpty() || loadedRow == row)
            return false;
        const int storedPlace = loaded_.storedPlace.value(id, -1);
        // Another user moved it to the same place meanwhile: no clash.
        if (storedPlace != loadedRow + 1 && storedPlace != row + 1)
            throw changedMeanwhile(saver_, loaded_.grid, loadedRow);
        return true;
    }

    const QString& updateText(quint64 fields, bool matched)
    {
        const quint64 key = fields | (matched ? 0 : quint64(1) << 62);
        auto it = texts_.find(key);
        if (it != texts_.end())
            return *it;
        QString sql = QLatin1String("UPDATE ") + table_ + QLatin1String(" SET ");
        QString match;
        bool first = true;
        for (size_t i = 0; i <= kRank; ++i) {
            if (!(fields & (quint64(1) << i)))
                continue;
            const Column& c = i == kRank ? rank_ : columns_[i];
            if (!first)
                sql += QLatin1String(", ");
            first = false;
            sql += c.quoted + QLatin1String(" = ?");
            match += c.match;
        }
        sql += where_;
        if (matched)
            sql += match;
        return *texts_.insert(key, sql);
    }

    void send(Write& w, int row, qint64 id, int loadedRow, bool along, bool matched)
    {
        const QString& sql = updateText(w.fields, matched);
        const QVariantList params = paramsOf(w, id);
        const Miss miss{row, id, loadedRow};
        if (along) {
            // Rows one after another that write the same cells go together.
            if (!batch_.empty() && batchText_ != sql)
                flush();
            batchText_ = sql;
            batch_.push_back(params);
            batchRows_.push_back({miss, matched});
            // A few hundred at a time: their memory is taken again by the next.
            if (batch_.size() >= kBatch)
                flush();
            return;
        }
        if (conn_.exec(sql, params) != 0)
            return;
        // A row never read is written by its key alone: finding none, it
        // is gone.
        if (!matched)
            throw refusal(miss);
        resolve({miss}, false);
    }

    db::DbError refusal(const Miss& miss) const
    {
        return changedMeanwhile(saver_, loaded_.grid, miss.loadedRow < 0 ? miss.row : miss.loadedRow);
    }

    void resolve(const std::vector<Miss>& misses, bool along)
    {
        if (misses.empty())
            return;
        const db::SqlDialect& dialect = conn_.dialect();
        QString sql = QLatin1String("SELECT ") + dialect.quoteIdentifier(saver_.keyColumn);
        for (const Column& c : columns_)
            sql += QLatin1String(", ") + c.quoted;
        if (!saver_.rankColumn.isEmpty())
            sql += QLatin1String(", ") + rank_.quoted;
        sql += QLatin1String(" FROM ") + table_ + QLatin1String(" WHERE ") + dialect.quoteIdentifier(saver_.keyColumn)
               + QLatin1String(" IN (");
        // One text for any number of rows up to a chunk (the first repeated),
        // so that the server knows it from the first time.
        QVariantList params;
        for (size_t i = 0; i < kChunk; ++i) {
            sql += i ? QLatin1String(", ?") : QLatin1String("?");
            params << misses[i < misses.size() ? i : 0].id;
        }
        sql += QLatin1Char(')');
        if (!saver_.groupColumn.isEmpty()) {
            sql += QLatin1String(" AND ") + dialect.quoteIdentifier(saver_.groupColumn) + QLatin1String(" = ?");
            params << saver_.groupValue;
        }
        const db::RowSet stored = conn_.select(sql, params);
        const qsizetype width = stored.names.size();
        QHash<qint64, qsizetype> rowOfKey;
        for (qsizetype r = 0; r < stored.rowCount(); ++r)
            rowOfKey.insert(stored.cells[size_t(r * width)].toLongLong(), r);
        for (const Miss& miss : misses) {
            const auto found = rowOfKey.constFind(miss.id);
            // Deleted meanwhile: never put back.
            if (found == rowOfKey.constEnd())
                throw refusal(miss);
            const QVariant* storedRow = stored.cells.data() + *found * width;
            Write w;
            forChangedCells(miss.row, miss.loadedRow,
                            [&](size_t i, const Column& c, QVariant& value, QVariant&, QStringView wasText) {
                                const QVariant& storedValue = storedRow[1 + i];
                                // One another user gave this value meanwhile needs no write.
                                if (db::sameFieldValue(value, storedValue) || SameValueShown(storedValue, value, c.shownAs))
                                    return;
                                if (!SameValueShown(storedValue, wasText.toString(), c.shownAs))
                                    throw refusal(miss);
                                w.set(i, std::move(value), c);
                                w.match(storedValue);
                            });
            if (rankMoved(miss.row, miss.id, miss.loadedRow)) {
                const QVariant& storedRank = storedRow[1 + columns_.size()];
                if (storedRank.toLongLong() != miss.row + 1) {
                    if (storedRank.toLongLong() != loaded_.storedRank.value(miss.id))
                        throw refusal(miss);
                    w.set(kRank, miss.row + 1, rank_);
                    w.match(storedRank);
                }
            }
            if (w.fields == 0)
                continue;
            // Matched on the row as read now: a miss is a refusal.
            const QString& text = updateText(w.fields, true);
            const QVariantList writeParams = paramsOf(w, miss.id);
            if (along) {
                conn_.execAlongWithNext(text, writeParams, [this, miss](int changed) {
                    if (changed == 0)
                        throw refusal(miss);
                });
            } else if (conn_.exec(text, writeParams) == 0) {
                throw refusal(miss);
            }
        }
    }

    db::Connection& conn_;
    const ConfigGridSaver& saver_;
    const ui::GridModel& grid_;
    const LoadedRows& loaded_;
    QString table_;
    QString where_;
    std::vector<Column> columns_;
    Column rank_;
    QHash<quint64, QString> texts_;
    std::vector<Miss> misses_;
    QString batchText_;
    std::vector<QVariantList> batch_;
    std::vector<std::pair<Miss, bool>> batchRows_;  // and whether matched on the row as loaded
    RowCells nowCells_;
    RowCells wasCells_;
};

// A name refused while rows were written without a savepoint each.
struct RetryRowByRow
{
};

// One pass of the save. Without `rowByRow` the rows share the transaction
// alone (their writes in one exchange on a server) and a refused name ends the pass
// with RetryRowByRow, everything undone; with it each row has its savepoint,
// so that a refused row is undone alone.
bool saveGrid(const ui::GridModel& grid, const ConfigGridSaver& saver, bool rowByRow, Permit& permit)
{
    if (saver.outcome)
        *saver.outcome = ConfigGridOutcome();
    const int rows = grid.count();
    if (rows == 0)
        return !saver.limit || permit || (permit = saver.limit->open(saver.title));
    const int idColumn = grid.columnIndex(saver.idCell);
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        std::optional<StoredLevelAlong> user;
        if (saver.limit && !permit)
            user.emplace(conn);
        KeysGiven keys(conn, saver);
        // Stored rows are read whole, unless the saver names its cells and
        // ranks none: then only the row of the highest key. The recordset
        // takes the rows added.
        const bool byCells = writesByCells(saver);
        db::Recordset rs;
        const bool grouped = !saver.groupColumn.isEmpty();
        const QString groupWhere = grouped ? QStringLiteral(" WHERE %1 = ?").arg(saver.groupColumn) : QString();
        const QVariantList groupParams = grouped ? QVariantList{saver.groupValue} : QVariantList{};
        if (byCells && saver.rankColumn.isEmpty()) {
            rs.open(conn,
                    QStringLiteral("SELECT * FROM %1 WHERE %2 = (SELECT MAX(%2) FROM %1%3)%4")
                        .arg(saver.table, saver.keyColumn, groupWhere,
                             grouped ? QStringLiteral(" AND %1 = ?").arg(saver.groupColumn) : QString()),
                    groupParams + groupParams);
        } else {
            rs.open(conn, QStringLiteral("SELECT * FROM %1%2 ORDER BY %3 DESC").arg(saver.table, groupWhere, saver.keyColumn),
                    groupParams);
        }
        if (grouped)
            rs.setKeyCounter(saver.keyColumn);
        // Refused, the box comes once the transaction has ended.
        if (user && !(permit = saver.limit->open(saver.title, *user)))
            return false;
        const bool tableWasEmpty = rs.eof();
        const qint64 highestStored = tableWasEmpty ? 0 : rs.value(saver.keyColumn).toLongLong();
        qint64 nextKey = std::max(highestStored, keys.highest()) + 1;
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
            if (!byCells)
                positions.insert(key, pos);
            if (!saver.rankColumn.isEmpty())
                ranks.append({rs.value(saver.rankColumn).toLongLong(), key});
        }
        // The grid as it was loaded, to tell what the user changed (a grid
        // read from its source holds its rows as loaded once it has them).
        grid.rowTexts();
        LoadedRows loadedRows;
        loadedRows.grid.setColumns(grid.columns());
        loadedRows.grid.setRows(grid.loadedRowTexts());
        loadedRows.rowOfKey.reserve(loadedRows.grid.count());
        for (int r = 0; r < loadedRows.grid.count(); ++r)
            if (const qint64 key = keyCell(loadedRows.grid, r, idColumn))
                loadedRows.rowOfKey.insert(key, r);
        std::sort(ranks.begin(), ranks.end());
        for (int place = 0; place < ranks.size(); ++place) {
            loadedRows.storedPlace.insert(ranks.at(place).second, place + 1);
            loadedRows.storedRank.insert(ranks.at(place).second, ranks.at(place).first);
        }
        // Each row's key, read once.
        std::vector<qint64> ids(size_t(rows), 0);
        for (int row = 0; row < rows; ++row)
            ids[size_t(row)] = keyCell(grid, row, idColumn);
        RowValues values(conn, saver);
        std::optional<CellWriter> cellWriter;
        if (byCells)
            cellWriter.emplace(conn, saver, grid, loadedRows);
        std::vector<ShownAs> shownAs;
        std::vector<int> shownIn;
        // The rows that will be added, and their keys claimed together: an
        // empty table takes its keys from the rows' places.
        const auto isNew = [&](int row) {
            if (saver.skipRow && saver.skipRow(grid, row, tableWasEmpty))
                return false;
            const qint64 id = ids[size_t(row)];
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
                if (byCells && !tableWasEmpty && id != 0 && id <= keysBefore) {
                    // A stored row, or one deleted meanwhile: the write tells.
                    if (!grid.rowChanged(row))
                        continue;
                    cellWriter->write(row, id, !rowByRow);
                    if (rowTransaction)
                        rowTransaction->commit();
                    continue;
                }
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
                    if (cellWriter)
                        cellWriter->flush();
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
        const auto sendWaiting = [&] {
            if (!conn.changesWaiting())
                return;
            try {
                conn.sendAlongNow();
            } catch (const db::DbError& error) {
                if (!error.isUniqueViolation() || rowByRow)
                    throw;
                throw RetryRowByRow();
            }
        };
        // Rows the writes missed are known once their answers are in.
        if (cellWriter) {
            try {
                cellWriter->flush();
            } catch (const db::DbError& error) {
                if (!error.isUniqueViolation() || rowByRow)
                    throw;
                throw RetryRowByRow();
            }
            sendWaiting();
            if (cellWriter->missed()) {
                try {
                    cellWriter->resolveMisses(!rowByRow);
                } catch (const db::DbError& error) {
                    if (!error.isUniqueViolation() || rowByRow)
                        throw;
                    throw RetryRowByRow();
                }
            }
        }
        keys.store();
        sendWaiting();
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

bool SaveConfigGrid(const ui::GridModel& grid, const ConfigGridSaver& given)
{
    // A saver that names its cells writes its new rows from them too.
    ConfigGridSaver saver = given;
    if (!saver.cellFields.isEmpty()) {
        const QList<GridCellField> fields = saver.cellFields;
        if (saver.shownInCells.isEmpty())
            for (const GridCellField& f : fields)
                saver.shownInCells.append({f.column, f.cell});
        // A writeRow of its own writes more than the cells: the rows are
        // then written through it.
        if (saver.writeRow)
            saver.cellFields.clear();
        else
            saver.writeRow = [fields](const ui::GridModel& g, int row, db::Recordset& rs) {
                for (const GridCellField& f : fields)
                    rs.setValue(f.column, cellValue(g.cell(row, f.cell), f.as));
            };
    }
    // Opened by the first pass, it holds for the second.
    Permit permit;
    try {
        return saveGrid(grid, saver, false, permit);
    } catch (const RetryRowByRow&) {
        return saveGrid(grid, saver, true, permit);
    }
}

}  // namespace zav
