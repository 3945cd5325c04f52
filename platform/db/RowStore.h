#pragma once

#include <QArrayData>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace zav::db {

// Rows of a query held compactly: 16 bytes per cell, text and blobs as their
// raw bytes in large blocks. A cell becomes a QVariant only when it is read,
// so that opening a large recordset costs little more than stepping through
// it. A NULL reads as an invalid QVariant; empty text as a non-null "".
//
// Texts (and numbers written as text) are decoded into a block of UTF-16
// that the QStrings handed out share, not one allocation each: while no
// QString of the block lives, the next text is decoded at its start again,
// so that reading a large result field by field stays in memory the
// processor has at hand. A QString kept holds its block (a few hundred
// bytes, or its own text when long); it copies itself on its first change,
// as any shared QString does.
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
    // Inline, so that a read by position makes one call: that of the
    // QVariant (or of the text's).
    Q_ALWAYS_INLINE QVariant value(const Cell& c) const
    {
        switch (c.kind) {
        case Cell::Null: return {};
        case Cell::Int:
            if (c.i >= std::numeric_limits<int>::min() && c.i <= std::numeric_limits<int>::max())
                return QVariant(int(c.i));
            return QVariant(qlonglong(c.i));
        case Cell::Double: return QVariant(c.d);
        case Cell::Text: return textValue(c);
        case Cell::Blob: return blobValue(c);
        case Cell::Variant: return side_[size_t(c.index)];
        }
        return {};
    }
    // The value a Variant cell holds.
    const QVariant& variant(const Cell& c) const { return side_[size_t(c.index)]; }
    // The text of a Text cell.
    QString text(const Cell& c) const;
    // A whole number as QString::number() writes it.
    QString numberText(qint64 n) const;
    // A double as QString::number(d, 'g', QLocale::FloatingPointShortest)
    // writes it (as QVariant::toString() does).
    QString doubleText(double d) const;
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
    Q_ALWAYS_INLINE void storeBytes(Cell& c, Cell::Kind kind, const char* data, qsizetype bytes)
    {
        c.kind = kind;
        c.size = quint32(bytes);
        if (bytes == 0) {
            c.bytes = "";  // empty, not null
            return;
        }
        if (bytesUsed_ + bytes <= blockRoom_) {
            c.bytes = blocks_.back() + bytesUsed_;
            copyBytes(const_cast<char*>(c.bytes), data, bytes);
            bytesUsed_ += bytes;
            return;
        }
        storeBytesSlow(c, data, bytes);
    }
    // Most texts are short: copied in place rather than through a call.
    Q_ALWAYS_INLINE static void copyBytes(char* to, const char* from, qsizetype n)
    {
        // Two pieces of a fixed size that overlap in the middle.
        auto pieces = [&](auto piece) {
            constexpr qsizetype k = sizeof(piece);
            decltype(piece) head, tail;
            memcpy(&head, from, k);
            memcpy(&tail, from + n - k, k);
            memcpy(to, &head, k);
            memcpy(to + n - k, &tail, k);
        };
        struct Sixteen
        {
            char b[16];
        };
        if (n > 32)
            memcpy(to, from, size_t(n));
        else if (n >= 16)
            pieces(Sixteen{});
        else if (n >= 8)
            pieces(quint64{});
        else if (n >= 4)
            pieces(quint32{});
        else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }
    void storeBytesSlow(Cell& c, const char* data, qsizetype bytes);
    Cell makeCell(const QVariant& v);
    void release();
    using CharData = QTypedArrayData<char16_t>;
    char16_t* textRoom(qsizetype units) const;
    char16_t* newTextBlock(qsizetype units) const;  // null for a text too long
    void dropTextBlock() const;
    void handOut(char16_t* out, qsizetype units, QString& into) const;
    void decodeText(const Cell& c, QString& into) const;
    QVariant textValue(const Cell& c) const;
    QVariant blobValue(const Cell& c) const;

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
    // The block texts are decoded into, and the references to it the store
    // holds.
    mutable CharData* textBlock_ = nullptr;
    mutable int textHeld_ = 0;
    mutable char16_t* textBegin_ = nullptr;
    mutable char16_t* textNext_ = nullptr;
    mutable char16_t* textEnd_ = nullptr;
    mutable qsizetype cachedRow_ = -1;
    mutable const Cell* cachedCells_ = nullptr;
};

}  // namespace zav::db
