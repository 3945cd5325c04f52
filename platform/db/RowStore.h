#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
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
    void appendText(const char* utf8, qsizetype bytes) { appendBytes(Cell::Text, utf8, bytes); }
    void appendBlob(const char* data, qsizetype bytes) { appendBytes(Cell::Blob, data, bytes); }
    void appendVariant(const QVariant& v) { next() = makeCell(v); }
    void appendEmptyRow();
    void removeLastRow();

    const Cell* row(qsizetype r) const { return chunks_[size_t(r / rowsPerChunk_)] + (r % rowsPerChunk_) * columnCount(); }
    Cell* row(qsizetype r) { return chunks_[size_t(r / rowsPerChunk_)] + (r % rowsPerChunk_) * columnCount(); }
    QVariant value(const Cell& c) const;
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
    void appendBytes(Cell::Kind kind, const char* data, qsizetype bytes);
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
    std::vector<QVariant> side_;
};

}  // namespace zav::db
