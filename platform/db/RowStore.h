#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace zav::db {

// Rows of a query held compactly: 16 bytes per cell, text and blobs as their
// raw bytes in large blocks. A cell becomes a QVariant only when it is read,
// so that opening a large recordset costs little more than stepping through
// it. A NULL reads as an invalid QVariant; empty text as a non-null "".
class RowStore
{
public:
    struct Cell
    {
        enum Kind : quint8 { Null, Int, Double, Text, Blob, Variant };
        Kind kind;
        quint32 size;  // bytes of Text and Blob
        union {
            qint64 i;
            double d;
            const char* bytes;  // Text and Blob
            quint64 index;      // Variant: index into the side list
        };
    };

    RowStore() = default;
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    void reset(const QStringList& names);
    const QStringList& names() const { return names_; }
    int columnCount() const { return int(names_.size()); }
    qsizetype rowCount() const { return rows_; }

    // Filling, cell by cell and row by row.
    void appendNull() { next().kind = Cell::Null; }
    void appendInt(qint64 v)
    {
        Cell& c = next();
        c.kind = Cell::Int;
        c.i = v;
    }
    void appendDouble(double v)
    {
        Cell& c = next();
        c.kind = Cell::Double;
        c.d = v;
    }
    void appendText(const char* utf8, qsizetype bytes) { storeBytes(next(), Cell::Text, utf8, bytes); }
    void appendBlob(const char* data, qsizetype bytes) { storeBytes(next(), Cell::Blob, data, bytes); }
    // Filling a whole row at once: the row's cells, each to be set with
    // setInt() ... setBlob() before the next row is added. Not with zero
    // columns.
    Cell* appendRow()
    {
        const qsizetype n = columnCount();
        if (used_ == chunkCells_)
            newChunk();
        Cell* cells = chunks_.back() + used_;
        used_ += n;
        ++rows_;
        return cells;
    }
    static void setNull(Cell& c) { c.kind = Cell::Null; }
    static void setInt(Cell& c, qint64 v)
    {
        c.kind = Cell::Int;
        c.i = v;
    }
    static void setDouble(Cell& c, double v)
    {
        c.kind = Cell::Double;
        c.d = v;
    }
    void setText(Cell& c, const char* utf8, qsizetype bytes) { storeBytes(c, Cell::Text, utf8, bytes); }
    void setBlob(Cell& c, const char* data, qsizetype bytes) { storeBytes(c, Cell::Blob, data, bytes); }
    void appendVariant(const QVariant& v) { next() = makeCell(v); }
    void appendEmptyRow();
    void removeLastRow();

    // A row's cells; they stay where they are until the row is removed or
    // the store reset. Reads go row by row, so the row found last is kept
    // (finding one divides).
    const Cell* row(qsizetype r) const
    {
        if (r != cachedRow_) {
            cachedCells_ = chunks_[size_t(r / rowsPerChunk_)] + (r % rowsPerChunk_) * columnCount();
            cachedRow_ = r;
        }
        return cachedCells_;
    }
    Cell* row(qsizetype r) { return const_cast<Cell*>(std::as_const(*this).row(r)); }
    QVariant value(const Cell& c) const;
    // The text of a Text cell.
    static QString text(const Cell& c);
    QVariant value(qsizetype r, int column) const { return value(row(r)[column]); }
    // Replaces a cell. The old content stays readable through a copy of the
    // old Cell, so that an edit can be undone by restoring the Cells.
    void setValue(qsizetype r, int column, const QVariant& v);

private:
    Cell& next()
    {
        if (used_ == chunkCells_)
            newChunk();
        if (used_ % columnCount() == 0)
            ++rows_;
        return chunks_.back()[used_++];
    }
    void newChunk();
    void storeBytes(Cell& c, Cell::Kind kind, const char* data, qsizetype bytes)
    {
        c.kind = kind;
        c.size = quint32(bytes);
        if (bytes == 0) {
            c.bytes = "";  // empty, not null
            return;
        }
        if (bytesUsed_ + bytes <= blockRoom_) {
            c.bytes = blocks_.back() + bytesUsed_;
            memcpy(const_cast<char*>(c.bytes), data, size_t(bytes));
            bytesUsed_ += bytes;
            return;
        }
        storeBytesSlow(c, data, bytes);
    }
    void storeBytesSlow(Cell& c, const char* data, qsizetype bytes);
    Cell makeCell(const QVariant& v);
    void release();

    QStringList names_;
    // Cells in chunks of whole rows, so that a row is contiguous.
    std::vector<Cell*> chunks_;
    qsizetype rowsPerChunk_ = 1;
    qsizetype chunkCells_ = 0;
    qsizetype used_ = 0;  // cells used in the last chunk
    qsizetype rows_ = 0;
    // Text and blob bytes.
    std::vector<char*> blocks_;
    std::vector<char*> bigBlocks_;  // single values larger than a block
    qsizetype bytesUsed_ = 0;       // in the last block
    qsizetype blockRoom_ = 0;       // bytes of the last block, 0 before the first
    std::vector<QVariant> side_;
    mutable qsizetype cachedRow_ = -1;
    mutable const Cell* cachedCells_ = nullptr;
};

}  // namespace zav::db
