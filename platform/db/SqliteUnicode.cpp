#include "platform/db/SqliteUnicode.h"

#include <QChar>
#include <QVarLengthArray>
#include <sqlite3.h>

namespace zav::db {

namespace {

// A byte that is not part of valid UTF-8 reads as a lone surrogate, which
// valid text never holds, so that it still compares as itself.
constexpr char32_t kBadByte = 0xDC00;

// Reads one character of UTF-8 text and moves past it.
char32_t nextChar(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        return kBadByte + b;
    }
    if (end - p < extra)
        return kBadByte + b;
    for (int i = 0; i < extra; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return kBadByte + b;
    for (int i = 0; i < extra; ++i)
        c = (c << 6) | (p[i] & 0x3F);
    p += extra;
    return c;
}

void appendUtf8(QByteArray& out, char32_t c)
{
    if (c >= kBadByte + 0x80 && c <= kBadByte + 0xFF) {
        out += char(c - kBadByte);  // the invalid byte as it was
    } else if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// One character for one, as PostgreSQL's lower() maps them.
char32_t lowerChar(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toLower(c);
}

char32_t upperChar(char32_t c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 32 : c;
    return QChar::toUpper(c);
}

int collate(void*, int lengthA, const void* textA, int lengthB, const void* textB)
{
    auto* a = static_cast<const unsigned char*>(textA);
    auto* b = static_cast<const unsigned char*>(textB);
    const unsigned char* endA = a + lengthA;
    const unsigned char* endB = b + lengthB;
    while (a < endA && b < endB) {
        const char32_t x = lowerChar(nextChar(a, endA));
        const char32_t y = lowerChar(nextChar(b, endB));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return int(a < endA) - int(b < endB);
}

using Chars = QVarLengthArray<char32_t, 128>;

struct PatternItem
{
    enum Kind { Char, One, Any } kind;
    char32_t c;
};
using Pattern = QVarLengthArray<PatternItem, 64>;

// Whether the text matches the pattern: % any run of characters, _ one.
bool matches(const Pattern& pattern, const Chars& text)
{
    qsizetype p = 0, t = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()
            && (pattern[p].kind == PatternItem::One
                || (pattern[p].kind == PatternItem::Char && pattern[p].c == text[t]))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p].kind == PatternItem::Any) {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p].kind == PatternItem::Any)
        ++p;
    return p == pattern.size();
}

// A LIKE pattern compiled, kept with the statement while the pattern stays
// the same (a literal or a bound parameter), so that a scan compiles it once.
struct CompiledLike
{
    QByteArray source;  // the pattern's bytes
    bool hasEscape = false;
    char32_t escape = 0;
    bool endsInEscape = false;  // matches nothing
    Pattern pattern;
    // Characters and "_" only, then at most one "%" at the end: decided on
    // the text's first characters, without reading the rest.
    bool leading = false;
};

void compileLike(CompiledLike& like)
{
    like.pattern.clear();
    like.endsInEscape = false;
    const auto* pat = reinterpret_cast<const unsigned char*>(like.source.constData());
    for (const unsigned char *p = pat, *end = pat + like.source.size(); p < end;) {
        const char32_t c = nextChar(p, end);
        if (like.hasEscape && c == like.escape) {
            if (p == end) {
                like.endsInEscape = true;  // a pattern cannot end in its escape
                return;
            }
            like.pattern.append({PatternItem::Char, lowerChar(nextChar(p, end))});
        } else if (c == '%') {
            if (like.pattern.isEmpty() || like.pattern.last().kind != PatternItem::Any)
                like.pattern.append({PatternItem::Any, 0});
        } else if (c == '_') {
            like.pattern.append({PatternItem::One, 0});
        } else {
            like.pattern.append({PatternItem::Char, lowerChar(c)});
        }
    }
    like.leading = true;
    for (qsizetype i = 0; i < like.pattern.size(); ++i)
        if (like.pattern[i].kind == PatternItem::Any && i + 1 < like.pattern.size())
            like.leading = false;
}

void dropCompiledLike(void* like)
{
    delete static_cast<CompiledLike*>(like);
}

// The text against a pattern of characters and "_" with at most a "%" at the
// end, as matches() decides it.
bool matchesLeading(const Pattern& pattern, const unsigned char* p, const unsigned char* end)
{
    for (const PatternItem& item : pattern) {
        if (item.kind == PatternItem::Any)
            return true;
        if (p >= end)
            return false;
        const char32_t c = lowerChar(nextChar(p, end));
        if (item.kind == PatternItem::Char && item.c != c)
            return false;
    }
    return p >= end;
}

bool likeMatches(const CompiledLike& like, const unsigned char* s, const unsigned char* end)
{
    if (like.endsInEscape)
        return false;
    if (like.leading)
        return matchesLeading(like.pattern, s, end);
    Chars text;
    for (const unsigned char* p = s; p < end;)
        text.append(lowerChar(nextChar(p, end)));
    return matches(like.pattern, text);
}

// like(pattern, text [, escape]): "text LIKE pattern [ESCAPE escape]".
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return;  // NULL, as the built-in LIKE gives
    const auto* pat = sqlite3_value_text(argv[0]);
    const int patBytes = sqlite3_value_bytes(argv[0]);
    if (patBytes > sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    bool hasEscape = false;
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const unsigned char* eEnd = e + sqlite3_value_bytes(argv[2]);
        if (e == eEnd || (escape = nextChar(e, eEnd), e != eEnd)) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        hasEscape = true;
    }
    const QByteArrayView source(reinterpret_cast<const char*>(pat), patBytes);
    const auto* s = sqlite3_value_text(argv[1]);
    const unsigned char* sEnd = s + sqlite3_value_bytes(argv[1]);
    auto* cached = static_cast<CompiledLike*>(sqlite3_get_auxdata(context, 0));
    if (cached && cached->hasEscape == hasEscape && cached->escape == escape && QByteArrayView(cached->source) == source) {
        sqlite3_result_int(context, likeMatches(*cached, s, sEnd) ? 1 : 0);
        return;
    }
    auto* made = new CompiledLike;
    made->source = source.toByteArray();
    made->hasEscape = hasEscape;
    made->escape = escape;
    compileLike(*made);
    sqlite3_result_int(context, likeMatches(*made, s, sEnd) ? 1 : 0);
    // Kept for the next row; SQLite may drop it at once (a pattern that
    // changes from row to row), so it is not used after this.
    sqlite3_set_auxdata(context, 0, made, dropCompiledLike);
}

void mapFunction(sqlite3_context* context, sqlite3_value* value, char32_t (*map)(char32_t))
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return;
    const auto* s = sqlite3_value_text(value);
    const int bytes = sqlite3_value_bytes(value);
    QByteArray out;
    out.reserve(bytes + 8);
    for (const unsigned char *p = s, *end = s + bytes; p < end;)
        appendUtf8(out, map(nextChar(p, end)));
    sqlite3_result_text64(context, out.constData(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void lowerFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    mapFunction(context, argv[0], lowerChar);
}

void upperFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    mapFunction(context, argv[0], upperChar);
}

}  // namespace

bool registerUnicodeCase(sqlite3* db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return sqlite3_create_collation(db, kSqliteCaseCollation, SQLITE_UTF8, nullptr, collate) == SQLITE_OK
        && sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function(db, "lower", 1, flags, nullptr, lowerFunction, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function(db, "upper", 1, flags, nullptr, upperFunction, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace zav::db
