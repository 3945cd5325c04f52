#include "platform/db/RowStore.h"
#include "platform/db/Types.h"

#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Text blocks: small, so that a QString kept long holds little beside it;
// larger when a text needs it, and a text too long for any has its own.
constexpr qsizetype kTextBlockUnits = 512;
constexpr qsizetype kLongTextUnits = qsizetype(1) << 15;

// ASCII widened to UTF-16, as QString::fromUtf8() gives it; false (with
// part written) at a byte that is not ASCII. Reads and writes stay within
// the n bytes and n units: the last piece overlaps the one before.
Q_ALWAYS_INLINE bool widenAscii(char16_t* out, const char* in, qsizetype n)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    auto eight = [&](qsizetype at) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(v, zero));
        return _mm_movemask_epi8(v) == 0;
    };
    if (n >= 8) {
        qsizetype i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            if (_mm_movemask_epi8(v))
                return false;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
        }
        if (i + 8 <= n) {
            if (!eight(i))
                return false;
            i += 8;
        }
        return i == n || eight(n - 8);
    }
    if (n >= 4) {
        auto four = [&](qsizetype at) {
            quint32 word;
            memcpy(&word, in + at, 4);
            const __m128i v = _mm_cvtsi32_si128(int(word));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(v, zero));
            return (word & 0x80808080u) == 0;
        };
        return four(0) && four(n - 4);
    }
#endif
    unsigned char high = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(in[i]);
        high |= b;
        out[i] = b;
    }
    return high < 0x80;
}

// Texts other than ASCII, rarer in registers: apart, so that the readers
// that widen ASCII in place stay small.
Q_NEVER_INLINE qsizetype decodeWithDecoder(char16_t* out, const char* in, qsizetype n)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* begin = reinterpret_cast<QChar*>(out);
    return decoder.appendToBuffer(begin, QByteArrayView(in, n)) - begin;
}

// UTF-8 as QString::fromUtf8() decodes it (invalid bytes as U+FFFD, a
// leading byte order mark dropped) into `out`, which has room for n + 1
// units; the units written.
Q_ALWAYS_INLINE qsizetype decodeUtf8(char16_t* out, const char* in, qsizetype n)
{
    return widenAscii(out, in, n) ? n : decodeWithDecoder(out, in, n);
}

const QString kNullText;  // copied without touching a count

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
    dropTextBlock();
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
        c.i = IntegerOf(v);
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

// The store holds many references to its text block at once and hands one
// out with each QString, so that a read takes no atomic operation of its
// own; the count then says how many of them QStrings hold.
constexpr int kHeldReferences = 1 << 20;

void RowStore::dropTextBlock() const
{
    if (textBlock_ && textBlock_->ref_.fetchAndSubOrdered(textHeld_) == textHeld_)
        CharData::deallocate(textBlock_);
    textBlock_ = nullptr;
    textHeld_ = 0;
    textBegin_ = textNext_ = textEnd_ = nullptr;
}

char16_t* RowStore::newTextBlock(qsizetype units) const
{
    if (units > kLongTextUnits)
        return nullptr;
    // The block that QStrings still hold stays with them; the next one is
    // as small as the texts allow.
    dropTextBlock();
    const qsizetype size = std::max(kTextBlockUnits, units);
    auto [header, chars] = CharData::allocate(size);
    Q_CHECK_PTR(header);
    header->ref_.storeRelaxed(kHeldReferences);  // no one else has it yet
    textBlock_ = header;
    textHeld_ = kHeldReferences;
    textBegin_ = textNext_ = chars;
    textEnd_ = chars + size;
    return chars;
}

inline char16_t* RowStore::textRoom(qsizetype units) const
{
    // No QString of the block lives: its memory is free again, and still
    // in the processor's cache.
    if (textBlock_ && textBlock_->ref_.loadAcquire() == textHeld_)
        textNext_ = textBegin_;
    if (textEnd_ - textNext_ >= units)
        return textNext_;
    return newTextBlock(units);
}

// `units` written at `out` (the room textRoom() gave), with the NUL after
// them, as the QString `into`, which is null: its pointer is made in place,
// a null one holding nothing to let go.
inline void RowStore::handOut(char16_t* out, qsizetype units, QString& into) const
{
    out[units] = 0;
    textNext_ = out + units + 1;
    if (textHeld_ == 1) {
        textBlock_->ref_.fetchAndAddRelaxed(kHeldReferences);
        textHeld_ += kHeldReferences;
    }
    --textHeld_;
    std::construct_at(&into.data_ptr(), textBlock_, out, units);
}

// The text of a Text cell as the QString `into`, which is null.
Q_ALWAYS_INLINE void RowStore::decodeText(const Cell& c, QString& into) const
{
    const qsizetype bytes = qsizetype(c.size);
    if (bytes == 0) {
        into = QString(QLatin1String(""));  // empty, not null
        return;
    }
    // UTF-8 never decodes to more units than it has bytes; one more for
    // the NUL that QString keeps after its text.
    char16_t* out = textRoom(bytes + 1);
    if (!out) {
        into = QString::fromUtf8(c.bytes, bytes);
        return;
    }
    handOut(out, decodeUtf8(out, c.bytes, bytes), into);
}

QString RowStore::text(const Cell& c) const
{
    QString s;
    decodeText(c, s);
    return s;
}

QString RowStore::numberText(qint64 n) const
{
    quint64 u = n < 0 ? 0 - quint64(n) : quint64(n);
    qsizetype units = n < 0 ? 2 : 1;
    for (quint64 rest = u; rest >= 10; rest /= 10)
        ++units;
    char16_t* out = textRoom(units + 1);
    char16_t* p = out + units;
    do {
        *--p = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (n < 0)
        *--p = u'-';
    QString s;
    handOut(out, units, s);
    return s;
}

QString RowStore::doubleText(double d) const
{
    // The fewest decimals that read back as d, found by trying 0, 1, 2 ...
    // of them: m / 10^f is divided exactly rounded, as reading the text
    // rounds it. Only for at most 15 digits in all, of which no two strings
    // read back as d, so that they are the digits QString::number() finds
    // too, and with a digit other than 0 last, so that it writes them
    // without an exponent; other values go to it.
    static constexpr double kTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMaxDigits = 15;
    const double a = std::fabs(d);
    if (!(a >= 1 && a < kTen[kMaxDigits]))  // NaN too
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    int whole = 1;  // digits before the point
    while (a >= kTen[whole])
        ++whole;
    for (int f = 0; whole + f <= kMaxDigits; ++f) {
        // a * 10^f is within a quarter of the number such a text would
        // hold, so the nearest whole number is the one to try.
        const auto m = quint64(a * kTen[f] + 0.5);
        if (double(m) / kTen[f] != a)
            continue;
        if (m % 10 == 0)
            break;  // a whole number ending in 0
        const bool negative = d < 0;
        const qsizetype units = (negative ? 1 : 0) + whole + f + (f > 0 ? 1 : 0);
        char16_t* out = textRoom(units + 1);
        char16_t* p = out + units;
        quint64 rest = m;
        for (int i = 0; i < f; ++i, rest /= 10)
            *--p = char16_t(u'0' + rest % 10);
        if (f > 0)
            *--p = u'.';
        do {
            *--p = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest);
        if (negative)
            *--p = u'-';
        QString s;
        handOut(out, units, s);
        return s;
    }
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// The text of a Text cell as a QVariant: one of a null QString, the text
// then made in it.
QVariant RowStore::textValue(const Cell& c) const
{
    QVariant v(kNullText);
    decodeText(c, *static_cast<QString*>(const_cast<void*>(v.constData())));
    return v;
}

QVariant RowStore::blobValue(const Cell& c) const
{
    return QVariant(QByteArray(c.bytes, qsizetype(c.size)));
}

}  // namespace zav::db
