#include "platform/db/RowStore.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace zav::db {

namespace {

constexpr qsizetype kBlockSize = qsizetype(1) << 20;
// Blocks kept for the next recordset: reading a large result again (a grid
// reloaded, a sort changed) then reuses memory the process already has
// instead of faulting in fresh pages, and the heap is not trimmed and grown
// again under the engine's own allocations. The pool keeps as many blocks
// as the largest store released so far held (a reload opens the new
// recordset while the old one is still shown), at least 48 and at most 512.
constexpr size_t kMinIdleBlocks = 48;
constexpr size_t kMaxIdleBlocks = 512;

class BlockPool
{
public:
    char* take()
    {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                char* b = idle_.back();
                idle_.pop_back();
                return b;
            }
        }
        return new char[size_t(kBlockSize)];  // not zeroed: every byte is written before it is read
    }
    // The blocks of one store, given back together.
    void give(const std::vector<char*>& blocks)
    {
        std::vector<char*> surplus;
        {
            std::lock_guard lock(mutex_);
            keep_ = std::min(kMaxIdleBlocks, std::max(keep_, blocks.size()));
            for (char* b : blocks) {
                if (idle_.size() < keep_)
                    idle_.push_back(b);
                else
                    surplus.push_back(b);
            }
        }
        for (char* b : surplus)
            delete[] b;
    }

private:
    std::mutex mutex_;
    std::vector<char*> idle_;
    size_t keep_ = kMinIdleBlocks;
};

BlockPool& pool()
{
    static BlockPool* p = new BlockPool;  // lives as long as the process
    return *p;
}

bool isInteger(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

}  // namespace

RowStore::~RowStore()
{
    release();
}

void RowStore::release()
{
    const bool pooled = chunkCells_ * qsizetype(sizeof(Cell)) <= kBlockSize;
    std::vector<char*> blocks = std::move(blocks_);
    for (Cell* c : chunks_) {
        if (pooled)
            blocks.push_back(reinterpret_cast<char*>(c));
        else
            delete[] c;
    }
    if (!blocks.empty())
        pool().give(blocks);
    for (char* b : bigBlocks_)
        delete[] b;
    chunks_.clear();
    blocks_.clear();
    bigBlocks_.clear();
    side_.clear();
    cachedRow_ = -1;
    used_ = 0;
    rows_ = 0;
    bytesUsed_ = 0;
    blockRoom_ = 0;
}

void RowStore::reset(const QStringList& names)
{
    release();
    names_ = names;
    const qsizetype perBlock = kBlockSize / qsizetype(sizeof(Cell));
    rowsPerChunk_ = names.isEmpty() ? 1 : std::max<qsizetype>(1, perBlock / names.size());
    chunkCells_ = rowsPerChunk_ * names.size();
    used_ = chunkCells_;  // the first cell opens a chunk
}

void RowStore::newChunk()
{
    if (chunkCells_ * qsizetype(sizeof(Cell)) <= kBlockSize)
        chunks_.push_back(reinterpret_cast<Cell*>(pool().take()));
    else  // a row wider than a block
        chunks_.push_back(new Cell[size_t(chunkCells_)]);
    used_ = 0;
}

void RowStore::storeBytesSlow(Cell& c, const char* data, qsizetype bytes)
{
    if (bytes > kBlockSize / 4) {
        char* big = new char[size_t(bytes)];
        memcpy(big, data, size_t(bytes));
        bigBlocks_.push_back(big);
        c.bytes = big;
        return;
    }
    if (blocks_.empty() || bytesUsed_ + bytes > kBlockSize) {
        blocks_.push_back(pool().take());
        blockRoom_ = kBlockSize;
        bytesUsed_ = 0;
    }
    char* at = blocks_.back() + bytesUsed_;
    if (bytes)
        memcpy(at, data, size_t(bytes));
    c.bytes = at;
    bytesUsed_ += bytes;
}

RowStore::Cell RowStore::makeCell(const QVariant& v)
{
    Cell c;
    c.size = 0;
    if (!v.isValid() || v.isNull()) {
        c.kind = Cell::Null;
        c.i = 0;
    } else if (isInteger(v.typeId()) || v.typeId() == QMetaType::Bool) {
        c.kind = Cell::Int;
        c.i = v.toLongLong();
    } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        c.kind = Cell::Double;
        c.d = v.toDouble();
    } else {
        c.kind = Cell::Variant;
        c.index = side_.size();
        side_.push_back(v);
    }
    return c;
}

void RowStore::appendEmptyRow()
{
    for (int i = 0; i < columnCount(); ++i)
        appendNull();
}

void RowStore::removeLastRow()
{
    if (rows_ == 0)
        return;
    --rows_;
    used_ -= columnCount();
    cachedRow_ = -1;
    if (used_ == 0 && chunks_.size() > 1) {
        // The chunk is empty again; the previous one is full.
        Cell* last = chunks_.back();
        chunks_.pop_back();
        if (chunkCells_ * qsizetype(sizeof(Cell)) <= kBlockSize)
            pool().give({reinterpret_cast<char*>(last)});
        else
            delete[] last;
        used_ = chunkCells_;
    }
}

void RowStore::setValue(qsizetype r, int column, const QVariant& v)
{
    row(r)[column] = makeCell(v);
}

QString RowStore::text(const Cell& c)
{
    if (c.size == 0)
        return QString(QLatin1String(""));  // empty, not null
    return QString::fromUtf8(c.bytes, qsizetype(c.size));
}

QVariant RowStore::value(const Cell& c) const
{
    switch (c.kind) {
    case Cell::Null: return {};
    case Cell::Int:
        if (c.i >= std::numeric_limits<int>::min() && c.i <= std::numeric_limits<int>::max())
            return QVariant(int(c.i));
        return QVariant(qlonglong(c.i));
    case Cell::Double: return QVariant(c.d);
    case Cell::Text: return QVariant(text(c));
    case Cell::Blob: return QVariant(QByteArray(c.bytes, qsizetype(c.size)));
    case Cell::Variant: return side_[size_t(c.index)];
    }
    return {};
}

}  // namespace zav::db
