/*
 * Keeps the rows of a SELECT in memory as a cursor that can be moved, filtered and edited, and
 * writes the edits back to the one table the query reads. open() fills store_; visible_ lists the
 * store rows that are shown, and pos_ is a place in that list. Setting a value starts an edit that
 * keeps the cells as read, and moving away saves it through update(). Before a write,
 * prepareWrites() maps fields to table columns and finds the key. Updates and deletes match the
 * values read, so that a row changed by someone else is refused, and inserts find a free key
 * number where the key has a counter.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QAnyStringView>
#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace zav::db {

namespace {

// How often an insert takes the next number after another writer took its
// key. Each try re-reads the highest key, so only a crowd of writers adding
// to the same table at the same moment can use them all up.
constexpr int kMaxKeyRetries = 50;

[[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void throwNoCurrentRow()
{
    throw DbError(QString::fromLatin1(errc::kNoCurrentRow),
                  QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                 "Requested operation requires a current record."));
}

[[noreturn]] void throwNotUpdatable(const QString& why)
{
    throw DbError(QString::fromLatin1(errc::kNotUpdatable),
                  QStringLiteral("Current Recordset does not support updating: %1").arg(why));
}

// Bool is not in the list. normalized() turns a Bool into 1 or 0 before it is stored, so a field
// set through setValue() is still compared as a number.
bool isNumber(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

bool isWholeNumber(int typeId)
{
    return isNumber(typeId) && typeId != QMetaType::Double && typeId != QMetaType::Float;
}

// sameFieldValue of two cells, without making their values where their
// kinds tell: a save compares every field it set with the field as read.
bool sameCells(const RowStore& store, const RowStore::Cell& a, const RowStore::Cell& b)
{
    using Cell = RowStore::Cell;
    // These early answers cover the common cells. When none applies, for example for two texts
    // whose bytes differ, the decision falls to sameFieldValue() at the end.
    if (a.kind == Cell::Int && b.kind == Cell::Int)
        return a.i == b.i;
    if (a.kind == Cell::Null && b.kind == Cell::Null)
        return true;
    if (a.kind == Cell::Text && b.kind == Cell::Text && a.size == b.size && memcmp(a.bytes, b.bytes, a.size) == 0)
        return true;
    // A text set beside the text read.
    const Cell* text = a.kind == Cell::Text ? &a : b.kind == Cell::Text ? &b : nullptr;
    // With no text cell on either side, set points at a for no purpose; the next test looks at
    // text first and so never uses it.
    const Cell* set = text == &a ? &b : &a;
    if (text && set->kind == Cell::Variant && store.variant(*set).typeId() == QMetaType::QString
        && QAnyStringView::equal(QUtf8StringView(text->bytes, qsizetype(text->size)),
                                 *static_cast<const QString*>(store.variant(*set).constData())))
        return true;
    return sameFieldValue(store.value(a), store.value(b));
}

// Brings a value set by a caller to the form the store and the parameters use: nulls become an
// invalid QVariant, dates become text and a Bool becomes 1 or 0. Values read and values set can
// then be compared alike.
QVariant normalized(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return SqlDialect::dateText(v.toDate());
    case QMetaType::QDateTime: return SqlDialect::dateTimeText(v.toDateTime());
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QString:
        // A null QString is text, not NULL.
        if (v.toString().isNull())
            return QString(QLatin1String(""));
        return v;
    default: return v;
    }
}

// A stored date: ISO yyyy-MM-dd, for a DateTime column optionally followed
// by a time (a Date column holds ten characters on PostgreSQL).
bool isStoredDate(const QString& text, bool withTime)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:[T ](\\d{2}:\\d{2}(?::\\d{2})?))?$"));
    const QRegularExpressionMatch m = form.match(text);
    // The pattern checks only the shape; QDate checks the calendar. 2023-02-30 fits the pattern
    // and is refused here.
    if (!m.hasMatch() || !QDate::fromString(m.captured(1), Qt::ISODate).isValid())
        return false;
    // A time after the date is accepted only for a DateTime column.
    if (!withTime && !m.captured(2).isEmpty())
        return false;
    return m.captured(2).isEmpty() || QTime::fromString(m.captured(2), Qt::ISODate).isValid();
}

DbError refusedValue(const QString& text)
{
    return DbError(QString::fromLatin1(errc::kBadArguments), text);
}

}  // namespace

// Throws when a value does not fit its column's definition, with words that name the column and
// can be shown as they are. A column without a definition is passed unchecked. It changes nothing,
// so callers can check every field before sending a statement.
void checkDefinedValue(const ColumnDef* def, const QVariant& value)
{
    if (!def)
        return;
    const bool none = !value.isValid() || value.isNull();
    const bool text = !none && value.typeId() == QMetaType::QString;
    // A text of white space alone counts as empty for a required column.
    if (def->required && (none || (text && value.toString().trimmed().isEmpty())))
        throw refusedValue(QStringLiteral("%1 cannot be left empty. Please enter it and save again.").arg(def->name));
    if (!none && (def->type == ColumnType::Integer || def->type == ColumnType::Flag)) {
        // A number the column cannot hold, which the engine would refuse
        // with its own text (or SQLite store as something else).
        const qint64 low = def->type == ColumnType::Flag ? -32768 : -2147483648LL;
        const qint64 high = def->type == ColumnType::Flag ? 32767 : 2147483647LL;
        bool whole = false;
        const qint64 n = text ? value.toString().trimmed().toLongLong(&whole) : value.toLongLong(&whole);
        // toLongLong() succeeds for a double with a fraction too, so the result is compared with
        // the original: 2.5 differs from any whole number and is refused, while 3.0 passes.
        const bool fraction = !text && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
                              && value.toDouble() != double(n);
        // Blank text in a number column is let through at this point; whether it may be blank was
        // settled by the required test above.
        if (!(text && value.toString().trimmed().isEmpty()) && (!whole || fraction || n < low || n > high))
            throw refusedValue(QStringLiteral("%1 must be a whole number from %2 to %3. Please correct it and save again.")
                                   .arg(def->name)
                                   .arg(low)
                                   .arg(high));
        return;
    }
    if (!text)
        return;
    const QString t = value.toString();
    // size() counts UTF-16 units, which is at least the number of characters, so the costlier
    // count is made only when it could matter. Two emoji are 4 units but 2 characters and fit a
    // column of 3.
    if (def->type == ColumnType::Text && def->size > 0 && t.size() > def->size) {
        const qsizetype length = t.toUcs4().size();
        if (length > def->size)
            throw refusedValue(QStringLiteral("%1 can hold at most %2 characters; the text given has %3. Please "
                                              "shorten it and save again.")
                                   .arg(def->name)
                                   .arg(def->size)
                                   .arg(length));
    }
    if ((def->type == ColumnType::Date || def->type == ColumnType::DateTime) && !t.isEmpty()
        && !isStoredDate(t, def->type == ColumnType::DateTime))
        throw refusedValue(QStringLiteral("%1 \"%2\" is not a date. Please enter a valid date and save again.")
                               .arg(def->name, t.left(40)));
}

namespace {

// --- finding the one table a SELECT reads ---

struct SqlToken
{
    // A quoted name keeps its quotes here, so that a column called "from" is not mistaken for the
    // keyword by is().
    QString text;
    // The number of parentheses open around the token; 0 is the outermost statement.
    int depth = 0;
    bool word = false;  // identifier, keyword or quoted name
};

// Cuts a statement into just enough pieces to find its table and is no full SQL parser. Comments
// are dropped and each other character that fits no rule becomes a token of its own.
std::vector<SqlToken> tokenize(const QString& sql)
{
    std::vector<SqlToken> out;
    int depth = 0;
    const qsizetype len = sql.size();
    for (qsizetype i = 0; i < len;) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < len && sql.at(i + 1) == QLatin1Char('-')) {
            const qsizetype e = sql.indexOf(QLatin1Char('\n'), i);
            i = e < 0 ? len : e + 1;
        } else if (c == QLatin1Char('/') && i + 1 < len && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? len : e + 2;
        } else if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < len) {
                if (sql.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < len && sql.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // The content of a text literal is replaced by an empty literal, so that words inside
            // it cannot pass for keywords.
            out.push_back({QStringLiteral("''"), depth, false});
            i = j + 1;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = sql.indexOf(close, i + 1);
            // An unclosed quote takes the rest of the statement as one name, which keeps the loop
            // moving to its end.
            if (j < 0)
                j = len - 1;
            out.push_back({sql.mid(i, j - i + 1), depth, true});
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            qsizetype j = i;
            while (j < len && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_') || sql.at(j) == QLatin1Char('$')))
                ++j;
            out.push_back({sql.mid(i, j - i), depth, true});
            i = j;
        } else {
            // Lowering the depth before a closing bracket and raising it after an opening one
            // gives both brackets the depth outside them. In "SELECT (SELECT 1 FROM b) FROM a" the
            // first FROM has depth 1 and the second depth 0.
            if (c == QLatin1Char(')'))
                --depth;
            out.push_back({QString(c), depth, false});
            if (c == QLatin1Char('('))
                ++depth;
            ++i;
        }
    }
    return out;
}

bool is(const SqlToken& t, const char* kw)
{
    return t.word && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
}

// Tells a keyword that may follow a table name from an alias: in "FROM a WHERE" the next word must
// not be skipped as one.
bool isClauseKeyword(const SqlToken& t)
{
    static const char* const words[] = {"WHERE", "ORDER", "GROUP", "HAVING", "LIMIT", "OFFSET", "UNION",
                                        "EXCEPT", "INTERSECT", "JOIN", "INNER", "LEFT", "RIGHT", "FULL",
                                        "CROSS", "NATURAL", "ON", "FOR", "WINDOW", "FETCH"};
    for (const char* w : words)
        if (is(t, w))
            return true;
    return false;
}

// The table of "SELECT ... FROM table [alias] [WHERE ...]", or "" when the
// statement reads more (joins, several tables, a subquery, a union).
QString singleTableOf(const QString& sql)
{
    const std::vector<SqlToken> t = tokenize(sql);
    // The size of the list stands for "no FROM found"; i then lies past the end and the result is
    // empty.
    size_t from = t.size();
    for (size_t i = 0; i < t.size(); ++i) {
        // Tokens inside parentheses are passed over, so a subquery in the WHERE clause neither
        // hides the outer table nor counts as a second one.
        if (t[i].depth != 0)
            continue;
        if (is(t[i], "UNION") || is(t[i], "EXCEPT") || is(t[i], "INTERSECT"))
            return {};
        if (from == t.size() && is(t[i], "FROM"))
            from = i;
    }
    size_t i = from + 1;
    // After FROM an opening bracket is not a word, which is how a derived table such as "FROM
    // (SELECT ...) x" is turned away.
    if (i >= t.size() || !t[i].word || isClauseKeyword(t[i]))
        return {};
    QString name = t[i++].text;
    // schema.table: the layer works in the default schema; keep the table.
    while (i + 1 < t.size() && t[i].text == QLatin1String(".") && t[i + 1].word) {
        name = t[i + 1].text;
        i += 2;
    }
    if (i < t.size() && is(t[i], "AS"))
        i += 2;
    else if (i < t.size() && t[i].word && !isClauseKeyword(t[i]))
        ++i;  // alias
    // A comma or a join word after the first table means that more than one is read. "FROM
    // main.users u WHERE" gives users: the qualifier is dropped, u is skipped as the alias, and
    // WHERE ends the search.
    if (i < t.size()
        && (t[i].text == QLatin1String(",") || is(t[i], "JOIN") || is(t[i], "INNER") || is(t[i], "LEFT")
            || is(t[i], "RIGHT") || is(t[i], "FULL") || is(t[i], "CROSS") || is(t[i], "NATURAL")))
        return {};
    return name;
}

}  // namespace

Recordset::Recordset() = default;

Recordset::~Recordset() = default;

// The old rows are dropped first and open_ is set only after the select, so a query that fails
// leaves the recordset closed. The connection is held by pointer and must outlive the use of this
// recordset. A table named by setTable() and a counter named by setKeyCounter() stay in force for
// the new query.
void Recordset::open(Connection& connection, const QString& sql, const QVariantList& params)
{
    close();
    connection.select(sql, params, store_);
    connection_ = &connection;
    sql_ = sql;
    params_ = params;
    names_ = store_.names();
    rowCount_ = int(store_.rowCount());
    deleted_.assign(size_t(rowCount_), 0);
    asked_.clear();
    hint_ = 0;
    if (!tableExplicit_)
        table_ = singleTableOf(sql);
    // The field mapping belongs to the old query's fields, so the next write has to prepare it
    // again.
    writesReady_ = false;
    open_ = true;
    filter_ = RecordFilter();
    rebuildVisible();
    // The first row is current. With no rows bof() and eof() are both true.
    pos_ = 0;
}

// An edit not yet saved is dropped, not written.
void Recordset::close()
{
    open_ = false;
    editMode_ = EditMode::None;
    editRow_ = -1;
    names_.clear();
    store_.reset({});
    deleted_.clear();
    visible_.clear();
    rowCount_ = 0;
    pos_ = -1;
    onDeleted_ = false;
    asked_.clear();
    hint_ = 0;
}

void Recordset::requery()
{
    requireOpen();
    // The filter's text has to be copied before open() puts an empty filter in its place.
    // Afterwards it is parsed and bound anew, as the columns may stand elsewhere. The cursor ends
    // on the first row shown.
    Connection& c = *connection_;
    const QString sql = sql_;
    const QVariantList params = params_;
    const QString filter = filter_.text();
    const FilterCase mode = filterMode_;
    open(c, sql, params);
    if (!filter.isEmpty())
        setFilter(filter, mode);
}

namespace {

[[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void throwClosed()
{
    throw DbError(QString::fromLatin1(errc::kClosed), QStringLiteral("Operation is not allowed when the object is closed."));
}

}  // namespace

inline void Recordset::requireOpen() const
{
    if (!open_)
        throwClosed();
}

void Recordset::rebuildVisible()
{
    visible_.clear();
    if (filter_.isEmpty()) {
        visible_.resize(size_t(rowCount_));
        size_t n = 0;
        for (int r = 0; r < rowCount_; ++r) {
            // Each row number is written at n, and n moves on only for a row not deleted, so the
            // next one overwrites a deleted row. With row 1 of three deleted, visible_ becomes {0,
            // 2}. n never passes r, so the index stays in range.
            visible_[n] = r;
            n += deleted_[size_t(r)] ? 0 : 1;
        }
        visible_.resize(n);
    } else {
        visible_.reserve(size_t(rowCount_));
        for (int r = 0; r < rowCount_; ++r)
            if (!deleted_[size_t(r)] && passes(filter_, r))
                visible_.push_back(r);
    }
    // pos_ is not touched here; both callers set it to 0 right after, since the old place means
    // nothing in the new list.
    onDeleted_ = false;
}

bool Recordset::passes(const RecordFilter& filter, int row) const
{
    return filter.matches([this, row](int column) { return store_.value(row, column); });
}

// --- cursor ---

bool Recordset::bof() const
{
    // On the place of a row just deleted neither end is reached, even if that was the last row
    // shown.
    if (onDeleted_)
        return false;
    return pos_ < 0 || visible_.empty();
}

bool Recordset::eof() const
{
    if (onDeleted_)
        return false;
    return pos_ >= int(visible_.size()) || visible_.empty();
}

void Recordset::moveFirst()
{
    requireOpen();
    // Saving comes before the move. If update() throws, the cursor stays on the row and the edit
    // stays pending, so the user can correct it.
    savePending();
    pos_ = 0;
    onDeleted_ = false;
}

void Recordset::moveLast()
{
    requireOpen();
    savePending();
    pos_ = visible_.empty() ? 0 : int(visible_.size()) - 1;
    onDeleted_ = false;
}

void Recordset::moveNext()
{
    requireOpen();
    // Moving on from EOF is an error, while moving from the last row to EOF is not.
    if (!onDeleted_ && eof())
        throwNoCurrentRow();
    savePending();
    if (onDeleted_)
        onDeleted_ = false;  // the next row has moved up to pos_
    else
        ++pos_;
    // After the last row was deleted, pos_ already equals the size of the list, which is EOF.
    pos_ = std::min(pos_, int(visible_.size()));
}

void Recordset::movePrevious()
{
    requireOpen();
    if (!onDeleted_ && bof())
        throwNoCurrentRow();
    savePending();
    onDeleted_ = false;
    // After a delete pos_ holds the row that followed, so one less is the row before the deleted
    // one. From the first row this gives -1, which is BOF.
    pos_ = std::max(pos_ - 1, -1);
}

int Recordset::recordCount() const
{
    // Counts the rows shown: those the filter hides and deleted ones are left out, and a row being
    // added is included.
    return int(visible_.size());
}

int Recordset::absolutePosition() const
{
    // Positions count from 1, and the negative numbers are ADO's marks for BOF and EOF. An empty
    // recordset gives -2, as BOF is tested first.
    if (bof())
        return -2;
    if (eof())
        return -3;
    return pos_ + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    requireOpen();
    // The range is checked before the pending edit is saved, so a wrong position writes nothing.
    // Saving does not alter the number of rows shown, so the check still holds afterwards.
    if (position < 1 || position > int(visible_.size()))
        throw DbError(QString::fromLatin1(errc::kBadArguments),
                      QStringLiteral("There is no record %1; the recordset holds %2.").arg(position).arg(visible_.size()));
    savePending();
    pos_ = position - 1;
    onDeleted_ = false;
}

int Recordset::currentRow() const
{
    requireOpen();
    if (onDeleted_ || pos_ < 0 || pos_ >= int(visible_.size()))
        throwNoCurrentRow();
    // This is the row's number in the store, not its place among the rows shown; the two differ
    // once a filter or a delete leaves rows out.
    return visible_[size_t(pos_)];
}

// --- fields ---

namespace {

// The same name as spelled: a caller passing the names read (fieldNames())
// hands the very same text, found without comparing it.
inline bool sameSpelling(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

[[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void throwNoSuchField(const QString& name)
{
    throw DbError(QString::fromLatin1(errc::kNoSuchField),
                  QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                 "or ordinal: %1")
                      .arg(name));
}

[[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void throwNoSuchColumn(int column)
{
    throw DbError(QString::fromLatin1(errc::kNoSuchField),
                  QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                 "or ordinal: %1")
                      .arg(column));
}

}  // namespace

Q_ALWAYS_INLINE int Recordset::indexOf(const QString& name) const
{
    // The very strings of fieldNames() are found by where they stand.
    const QString* first = names_.constData();
    // std::less and std::less_equal give a fixed order even for pointers into unrelated objects,
    // which the plain operators do not promise. name may be any string, not just one held in
    // names_.
    if (std::less_equal<>()(first, &name) && std::less<>()(&name, first + names_.size()))
        return hint_ = int(&name - first);
    return indexOfText(name);
}

int Recordset::indexOfText(const QString& name) const
{
    // Routines read the same field twice or the fields in order: try the last
    // one found and the one after it before the look-up. Copies of the
    // names are found by the address of their text alone.
    const int n = int(names_.size());
    if (n > 0) {
        // After the last field the guess wraps to the first, so a loop that reads every field row
        // by row keeps hitting.
        const int after = hint_ + 1 < n ? hint_ + 1 : 0;
        const QString& last = names_.at(hint_);
        const QString& next = names_.at(after);
        if (last.constData() == name.constData() && last.size() == name.size())
            return hint_;
        if (next.constData() == name.constData() && next.size() == name.size())
            return hint_ = after;
        if (sameSpelling(last, name))
            return hint_;
        if (sameSpelling(next, name))
            return hint_ = after;
    }
    return indexOfAsked(name);
}

// The slow way: a search through the names without regard to letter case, where the first of
// several equal names wins. The result is kept under the spelling asked, so "userid" is searched
// once for a field UserID. A name not found is not remembered and is searched each time.
int Recordset::indexOfAsked(const QString& name) const
{
    const auto it = asked_.constFind(name);
    if (it != asked_.constEnd())
        return hint_ = it.value();
    const int n = int(names_.size());
    for (int i = 0; i < n; ++i) {
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            asked_.insert(name, i);
            return hint_ = i;
        }
    }
    return -1;
}

int Recordset::fieldIndex(const QString& name) const
{
    return indexOf(name);
}

int Recordset::requireField(const QString& name) const
{
    requireOpen();
    const int i = indexOf(name);
    if (i < 0)
        throwNoSuchField(name);
    return i;
}

// Does not test whether the recordset is open; the callers do so first.
Q_ALWAYS_INLINE const RowStore::Cell* Recordset::currentCells() const
{
    if (onDeleted_ || pos_ < 0 || pos_ >= int(visible_.size()))
        throwNoCurrentRow();
    return store_.row(visible_[size_t(pos_)]);
}

// The checks run in a fixed order: closed recordset, unknown field, no current row. A wrong name
// is therefore reported even at EOF.
Q_ALWAYS_INLINE const RowStore::Cell& Recordset::cellNamed(const QString& name) const
{
    requireOpen();
    const int c = indexOf(name);
    if (c < 0)
        throwNoSuchField(name);
    return currentCells()[c];
}

QVariant Recordset::value(const QString& name) const
{
    return store_.value(cellNamed(name));
}

QVariant Recordset::value(int column) const
{
    requireOpen();
    if (column < 0 || column >= names_.size())
        throwNoSuchColumn(column);
    return store_.value(currentCells()[column]);
}

// position counts from 0 within the rows shown. The cursor does not move and a pending edit is not
// saved, so a grid can paint other rows while one is edited.
QVariant Recordset::valueAt(int position, int column) const
{
    requireOpen();
    if (position < 0 || position >= int(visible_.size()) || column < 0 || column >= names_.size())
        throw DbError(QString::fromLatin1(errc::kNoCurrentRow),
                      QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return store_.value(visible_[size_t(position)], column);
}

namespace {

// Blobs and values set by the caller, rarely read by name: apart, so that the
// reads of other fields stay small.
Q_NEVER_INLINE QVariant otherValue(const RowStore& store, const RowStore::Cell& cell)
{
    return store.value(cell);
}

Q_NEVER_INLINE QString otherText(const RowStore& store, const RowStore::Cell& cell)
{
    return store.value(cell).toString();
}

}  // namespace

QString Recordset::text(const QString& name) const
{
    const RowStore::Cell& cell = cellNamed(name);
    switch (cell.kind) {
    case RowStore::Cell::Text: return store_.text(cell);
    // NULL reads as an empty text that is not a null QString; use isNull() to tell NULL from an
    // empty text.
    case RowStore::Cell::Null: return QString(QLatin1String(""));
    // Numbers as QVariant::toString() gives them, without the QVariant.
    case RowStore::Cell::Int: return store_.numberText(cell.i);
    case RowStore::Cell::Double: return store_.doubleText(cell.d);
    default: return otherText(store_, cell);
    }
}

bool Recordset::isNull(const QString& name) const
{
    const RowStore::Cell& cell = cellNamed(name);
    // A field set to NULL by the caller may be held as a Variant cell with an invalid value
    // instead of a Null cell, so both forms are tested.
    return cell.kind == RowStore::Cell::Null
        || (cell.kind == RowStore::Cell::Variant && !otherValue(store_, cell).isValid());
}

void refuseNulText(const QString& field, const QVariant& value)
{
    if (value.typeId() == QMetaType::QString && static_cast<const QString*>(value.constData())->contains(QChar::Null))
        throw DbError(QString::fromLatin1(errc::kBadArguments),
                      QStringLiteral("The text for %1 holds a NUL character, which cannot be stored. "
                                     "Remove it and save again.")
                          .arg(field));
}

// Changes the row in memory only; the value is checked against its column's definition and written
// when update() runs. Every refusal here comes before beginEdit(), so a refused value does not
// start an edit.
void Recordset::setValue(const QString& name, const QVariant& value)
{
    const int c = requireField(name);
    const int row = currentRow();
    prepareWrites();
    // A computed field or one under an alias matches no column of the table and cannot be written.
    if (fieldToColumn_[size_t(c)] < 0)
        throwNotUpdatable(QStringLiteral("the field %1 is not a column of %2").arg(name, table_));
    refuseNulText(name, value);
    if (editMode_ == EditMode::None)
        beginEdit(row);
    if (value.typeId() == QMetaType::QString && !static_cast<const QString*>(value.constData())->isNull())
        store_.setValue(row, c, value);  // as normalized() would give it
    else
        store_.setValue(row, c, normalized(value));
    // Marks the field as set, which is not the same as changed: changed() still compares it with
    // the value read.
    touched_[size_t(c)] = 1;
}

void Recordset::beginEdit(int row)
{
    editMode_ = EditMode::Edit;
    editRow_ = row;
    // The cells as read are copied before the first value is overwritten. They serve to tell what
    // changed, to find the row by its old key and to undo the edit.
    original_.assign(store_.row(row), store_.row(row) + names_.size());
    touched_.assign(size_t(names_.size()), 0);
    // A value set aside counts only where hasOverride_ says so.
    if (readOverride_.size() != size_t(names_.size()))
        readOverride_.assign(size_t(names_.size()), QVariant());
    hasOverride_.assign(size_t(names_.size()), 0);
}

// The value the database is expected to hold: the one given through setReadValues() if there is
// one, else the one read.
QVariant Recordset::readValue(int field) const
{
    if (hasOverride_[size_t(field)])
        return readOverride_[size_t(field)];
    return store_.value(original_[size_t(field)]);
}

bool Recordset::changed(int field) const
{
    if (!touched_[size_t(field)])
        return false;
    // A new row has nothing to compare with, so each field set counts as changed.
    if (editMode_ == EditMode::Add)
        return true;
    if (hasOverride_[size_t(field)])
        return !sameFieldValue(store_.value(editRow_, field), readOverride_[size_t(field)]);
    // A field set and then set back to what was read is not changed and is left out of the UPDATE.
    return !sameCells(store_, store_.row(editRow_)[field], original_[size_t(field)]);
}

bool Recordset::changedFromRead(int field) const
{
    if (editMode_ != EditMode::Edit || field < 0 || field >= names_.size())
        return false;
    return changed(field);
}

QVariant Recordset::valueAsRead(int field) const
{
    if (editMode_ != EditMode::Edit || field < 0 || field >= names_.size())
        return {};
    return readValue(field);
}

void Recordset::revertValue(const QString& name)
{
    const int c = requireField(name);
    if (editMode_ != EditMode::Edit)
        return;
    // The cell as read is put back and the mark removed; the other fields of the edit stay as they
    // are. For a row being added this does nothing, as there is no earlier value.
    store_.row(editRow_)[c] = original_[size_t(c)];
    touched_[size_t(c)] = 0;
}

QVariantMap Recordset::rowValues() const
{
    const int row = currentRow();
    QVariantMap out;
    for (int f = 0; f < names_.size(); ++f)
        if (!out.contains(names_.at(f)))
            out.insert(names_.at(f), store_.value(row, f));
    return out;
}

// Replaces what counts as read for the named fields, so that changes are judged and the UPDATE is
// matched against these values. The key is still taken from the cells really read. Unknown names
// are skipped, and a row being added is left alone.
void Recordset::setReadValues(const QVariantMap& values)
{
    const int row = currentRow();
    if (editMode_ == EditMode::Add)
        return;
    if (editMode_ == EditMode::None) {
        prepareWrites();
        // The values given belong to an edit and would be cleared by a later beginEdit(), so one
        // is started here if none is running.
        beginEdit(row);
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int f = indexOf(it.key());
        if (f < 0)
            continue;
        readOverride_[size_t(f)] = normalized(it.value());
        hasOverride_[size_t(f)] = 1;
    }
}

// --- writes ---

void Recordset::setTable(const QString& table)
{
    table_ = table;
    // An empty name returns the choice to the query, and the table is then worked out again from
    // its text.
    tableExplicit_ = !table.isEmpty();
    if (open_ && !tableExplicit_)
        table_ = singleTableOf(sql_);
    writesReady_ = false;
}

// Names the key column that is numbered automatically; an empty name means that none is. On an
// open recordset the name is checked at once, and after a failure the old setting is back in
// force. On a closed one the check waits for the first write.
void Recordset::setKeyCounter(const QString& column)
{
    const QString oldCounter = keyCounter_;
    const bool oldSet = keyCounterSet_;
    keyCounter_ = column;
    keyCounterSet_ = true;
    writesReady_ = false;
    if (!open_)
        return;
    try {
        prepareWrites();
    } catch (const DbError&) {
        keyCounter_ = oldCounter;
        keyCounterSet_ = oldSet;
        writesReady_ = false;
        throw;
    }
}

// Works out all that writes need from the table's definition and keeps it until open(), setTable()
// or setKeyCounter() clears writesReady_. The flag is set last, so after a throw the next call
// starts again.
void Recordset::prepareWrites()
{
    requireOpen();
    if (writesReady_)
        return;
    if (table_.isEmpty())
        throwNotUpdatable(QStringLiteral("the query does not read a single table"));
    info_ = connection_->tableInfo(table_);
    if (info_.primaryKey.empty())
        throwNotUpdatable(QStringLiteral("the table %1 has no primary key").arg(info_.name));
    fieldToColumn_.assign(size_t(names_.size()), -1);
    // Maps each field read to its column in the table, or -1. For "SELECT Name, ID" on a table
    // with the columns ID and Name the map is {1, 0}, and with ID as the key keyFields_ becomes
    // {1}.
    for (int f = 0; f < names_.size(); ++f)
        fieldToColumn_[size_t(f)] = info_.indexOf(names_.at(f));
    keyFields_.clear();
    for (int col : info_.primaryKey) {
        const auto it = std::find(fieldToColumn_.begin(), fieldToColumn_.end(), col);
        // A key column that was not read is kept as -1 rather than refused: such a recordset can
        // still add rows, while updateRow() and deleteRow() turn it away.
        keyFields_.push_back(it == fieldToColumn_.end() ? -1 : int(it - fieldToColumn_.begin()));
    }
    counterField_ = -1;
    int counterColumn = -1;
    if (keyCounterSet_) {
        if (!keyCounter_.isEmpty()) {
            counterColumn = info_.indexOf(keyCounter_);
            // A counter must be a column of the key and an integer, as insertRow() finds its next
            // value by taking the highest and adding one.
            if (counterColumn < 0
                || std::find(info_.primaryKey.begin(), info_.primaryKey.end(), counterColumn) == info_.primaryKey.end()
                || !info_.columns[size_t(counterColumn)].isInteger)
                throw DbError(QString::fromLatin1(errc::kBadArguments),
                              QStringLiteral("%1 is not an integer key column of %2").arg(keyCounter_, info_.name));
        }
    } else if (info_.primaryKey.size() == 1 && info_.columns[size_t(info_.primaryKey.front())].isInteger) {
        // Without a setting, a key of one integer column is its own counter. A composite key gets
        // none unless setKeyCounter() names it.
        counterColumn = info_.primaryKey.front();
    }
    if (counterColumn >= 0) {
        const auto it = std::find(fieldToColumn_.begin(), fieldToColumn_.end(), counterColumn);
        if (it != fieldToColumn_.end())
            counterField_ = int(it - fieldToColumn_.begin());
    }
    quotedTable_ = Connection::quoteExact(info_.name);
    keyWhere_.clear();
    // The key columns stand in the order of info_.primaryKey, the same as in keyFields_, so values
    // bound by walking keyFields_ meet their own placeholders.
    for (size_t k = 0; k < info_.primaryKey.size(); ++k) {
        if (k)
            keyWhere_ += QLatin1String(" AND ");
        keyWhere_ += Connection::quoteExact(info_.columns[size_t(info_.primaryKey[k])].name) + QLatin1String(" = ?");
    }
    const SqlDialect& dialect = connection_->dialect();
    quotedColumns_.assign(size_t(names_.size()), QString());
    matchClauses_.assign(size_t(names_.size()), QString());
    for (int f = 0; f < names_.size(); ++f) {
        if (fieldToColumn_[size_t(f)] < 0)
            continue;
        const QString column = Connection::quoteExact(info_.columns[size_t(fieldToColumn_[size_t(f)])].name);
        quotedColumns_[size_t(f)] = column;
        // The clause that compares a column with its value as read, ready to be appended after the
        // key. A field that is no column keeps an empty clause, which deleteRow() takes as the
        // sign to skip it.
        matchClauses_[size_t(f)] = QLatin1String(" AND ") + dialect.sameValue(column, QStringLiteral("?"));
    }
    // The column checks and the UPDATE texts kept belong to the old mapping, so both are made
    // anew.
    checkedGeneration_ = -1;
    updateTexts_.clear();
    lastUpdateText_.clear();
    writesReady_ = true;
}

void Recordset::addNew()
{
    requireOpen();
    // Preparing and saving come before the row is added: if either throws, no half-made row is
    // left behind.
    prepareWrites();
    savePending();
    const qsizetype cols = names_.size();
    // store_, rowCount_, deleted_ and visible_ grow together, and cancelUpdate() takes the row off
    // all four again. The new row is shown whatever the filter says, until the filter is applied
    // anew.
    store_.appendEmptyRow();
    const int row = rowCount_++;
    deleted_.push_back(0);
    visible_.push_back(row);
    // The place to return to if the row is cancelled; -1 after a delete, as there is no current
    // row to go back to.
    posBeforeAdd_ = onDeleted_ ? -1 : pos_;
    pos_ = int(visible_.size()) - 1;
    onDeleted_ = false;
    editMode_ = EditMode::Add;
    editRow_ = row;
    original_.clear();
    touched_.assign(size_t(cols), 0);
    readOverride_.clear();
    hasOverride_.clear();
}

void Recordset::savePending()
{
    if (editMode_ != EditMode::None)
        update();
}

void Recordset::refreshChecks()
{
    // The definitions are looked up again only when their generation number has moved, so saving
    // many rows does not repeat the search for every field.
    if (checkedGeneration_ == checkedColumnsGeneration())
        return;
    checkedGeneration_ = checkedColumnsGeneration();
    checkedDefs_.assign(size_t(names_.size()), nullptr);
    for (int f = 0; f < names_.size(); ++f)
        if (fieldToColumn_[size_t(f)] >= 0)
            checkedDefs_[size_t(f)] = checkedColumn(info_.name, info_.columns[size_t(fieldToColumn_[size_t(f)])].name);
}

// Saves the pending edit: finds the changed fields, checks them, then writes. If a check or the
// statement throws, the edit stays pending with its values, to be corrected or cancelled. An edit
// that changed nothing ends without a statement.
void Recordset::update()
{
    requireOpen();
    if (editMode_ == EditMode::None)
        return;
    refreshChecks();
    const bool adding = editMode_ == EditMode::Add;
    written_.assign(size_t(names_.size()), 0);
    bool anyWritten = false;
    // For a new row written_ stays empty; insertText() goes by touched_ instead.
    for (int f = 0; f < names_.size(); ++f) {
        if (!adding && changed(f)) {
            written_[size_t(f)] = 1;
            anyWritten = true;
        }
    }
    // What is written is checked, not what a caller set and took back; a new
    // row is checked whole, so that a required name left unset is refused.
    for (int f = 0; f < names_.size(); ++f)
        if (fieldToColumn_[size_t(f)] >= 0 && (adding || written_[size_t(f)]))
            checkDefinedValue(checkedDefs_[size_t(f)], store_.value(editRow_, f));
    if (adding)
        insertRow(editRow_);
    else if (anyWritten)
        updateRow(editRow_, written_);
    editMode_ = EditMode::None;
    editRow_ = -1;
    original_.clear();
}

void Recordset::updateAlongWithNext(std::function<void()> refused)
{
    // updateRow() reads these two members, which is how the wish to wait gets through update().
    // They are reset on both ways out, or a later plain update() would wait as well. A row being
    // added is inserted as usual.
    updateWaits_ = true;
    refused_ = std::move(refused);
    try {
        update();
    } catch (...) {
        updateWaits_ = false;
        refused_ = nullptr;
        throw;
    }
    updateWaits_ = false;
    refused_ = nullptr;
}

void Recordset::insertAlongWithNext()
{
    requireOpen();
    prepareWrites();
    // Waiting is possible only for a new row on PostgreSQL inside a transaction, and only if the
    // counter has its number already. Otherwise update() does the work, as it may have to ask for
    // a number and try again after a clash.
    if (editMode_ != EditMode::Add || connection_->engine() != Engine::PostgreSQL || !connection_->inTransaction()
        || (counterField_ >= 0 && !store_.value(editRow_, counterField_).isValid())) {
        update();
        return;
    }
    // The checks update() makes of what a new row holds.
    refreshChecks();
    for (int f = 0; f < names_.size(); ++f)
        if (fieldToColumn_[size_t(f)] >= 0)
            checkDefinedValue(checkedDefs_[size_t(f)], store_.value(editRow_, f));
    if (counterField_ >= 0)
        touched_[size_t(counterField_)] = 1;
    QVariantList params;
    const QString sql = insertText(editRow_, params);
    // The edit ends as soon as the statement is handed over. Unlike insertRow(), this path
    // reserves no number and does not retry a taken key, so the caller must bring one that is
    // free.
    connection_->execAlongWithNext(sql, params);
    editMode_ = EditMode::None;
    editRow_ = -1;
    original_.clear();
}

void Recordset::cancelUpdate()
{
    requireOpen();
    if (editMode_ == EditMode::Add) {
        // The added row is the last one read and the last one shown.
        store_.removeLastRow();
        --rowCount_;
        deleted_.pop_back();
        visible_.pop_back();
        // After a delete or at BOF there was no row to return to, so the cursor goes to the first
        // one.
        pos_ = posBeforeAdd_ < 0 ? 0 : std::min(posBeforeAdd_, int(visible_.size()));
    } else if (editMode_ == EditMode::Edit) {
        // Puts back every cell of the row, whether it was set or not.
        std::copy(original_.begin(), original_.end(), store_.row(editRow_));
    }
    editMode_ = EditMode::None;
    editRow_ = -1;
    original_.clear();
}

QString Recordset::keyWhere() const
{
    return keyWhere_;
}

// The values must come in the order of the key's columns, as keyWhere_ has its placeholders in
// that order.
bool Recordset::keyTaken(const std::vector<QVariant>& key)
{
    QVariantList params(key.begin(), key.end());
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                            .arg(Connection::quoteExact(info_.name), keyWhere())
        + connection_->dialect().limit(1);
    return !connection_->select(sql, params).cells.empty();
}

// Names only the fields that were set, so that the others get the table's defaults. params must be
// empty on entry: it also tells whether a comma is due.
QString Recordset::insertText(int row, QVariantList& params) const
{
    QString cols, marks;
    for (int f = 0; f < names_.size(); ++f) {
        if (!touched_[size_t(f)])
            continue;
        if (!params.isEmpty()) {
            cols += QLatin1String(", ");
            marks += QLatin1String(", ");
        }
        cols += quotedColumns_[size_t(f)];
        marks += QLatin1Char('?');
        params << store_.value(row, f);
    }
    // With no field set there is no column list to write, and the statement asks for a row of
    // defaults.
    return params.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable_)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quotedTable_, cols, marks);
}

// Inserts the row and, where the key has a counter, finds it a free number, trying again when
// another writer took the one chosen. The number finally stored is left in the row, where the
// caller can read it.
void Recordset::insertRow(int row)
{
    auto data = [&](int f) { return store_.value(row, f); };
    // A retry needs a counter to raise and every key column among the fields, since keyTaken()
    // must look up the whole key.
    const bool retryable = counterField_ >= 0
        && std::find(keyFields_.begin(), keyFields_.end(), -1) == keyFields_.end();
    // The other columns of a composite key, by name: numbers run separately within each group,
    // such as the lines of one order.
    auto groupOf = [&] {
        QVariantMap group;
        for (int f : keyFields_)
            if (f != counterField_)
                group.insert(info_.columns[size_t(fieldToColumn_[size_t(f)])].name, data(f));
        return group;
    };
    const QString counter =
        retryable ? info_.columns[size_t(fieldToColumn_[size_t(counterField_)])].name : QString();
    // On the server another user's new row is not seen until its transaction
    // ends, so that the highest key + 1 may already be taken: each writer
    // reserves the number it inserts until its transaction ends, and one
    // that finds a number reserved takes the next. Nobody waits for a
    // reservation (so no two writers can wait for each other), and a number
    // is taken from the rows committed and the ones reserved, never both
    // by two writers. An insert outside a transaction is made one, so
    // that it holds its reservation until it is stored. SQLite has one
    // writer at a time.
    const bool reserve = retryable && connection_->engine() == Engine::PostgreSQL;
    std::optional<Transaction> own;
    if (reserve && !connection_->inTransaction())
        own.emplace(*connection_);
    // A number is looked for only if the caller set none. One the caller set is tried first,
    // though a reservation or a clash may still raise it.
    if (retryable && !data(counterField_).isValid()) {
        store_.setValue(row, counterField_, nextKey(*connection_, info_.name, counter, groupOf()));
        touched_[size_t(counterField_)] = 1;
    }
    if (reserve)
        reserveKey(row, groupOf());

    for (int attempt = 0;; ++attempt) {
        QVariantList params;
        const QString sql = insertText(row, params);
        // A failed statement spoils the caller's transaction (on PostgreSQL
        // for the engine, on both for Transaction::commit()); the savepoint
        // undoes a clash that the retry then handles.
        const bool savepoint = connection_->inTransaction();
        // The count of failures is remembered so that a clash handled below can be taken out of it
        // again.
        const quint64 failuresBefore = connection_->failures_;
        if (savepoint)
            connection_->exec(QStringLiteral("SAVEPOINT zav_insert"));
        try {
            connection_->exec(sql, params);
            if (savepoint)
                connection_->exec(QStringLiteral("RELEASE SAVEPOINT zav_insert"));
            if (own)
                own->commit();
            return;
        } catch (const DbError& e) {
            if (savepoint) {
                connection_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT zav_insert"));
                connection_->exec(QStringLiteral("RELEASE SAVEPOINT zav_insert"));
            }
            if (!retryable || !e.isUniqueViolation() || attempt >= kMaxKeyRetries)
                throw;
            // The failure tells only that some unique index was hit. If the row's own key is not
            // in the table, a new number would not help, and the error goes to the caller.
            std::vector<QVariant> key;
            for (int f : keyFields_)
                key.push_back(data(f));
            // A clash on another unique index is the caller's to report.
            if (!keyTaken(key))
                throw;
            if (savepoint)
                connection_->failures_ = failuresBefore;
            // The next try lies above both the number that failed and the highest one stored:
            // after a clash on 8 with 10 stored it is 11. Taking the larger means the same number
            // is not tried twice.
            const qint64 next = std::max(data(counterField_).toLongLong() + 1,
                                         nextKey(*connection_, info_.name, counter, groupOf()));
            store_.setValue(row, counterField_, QVariant(qlonglong(next)));
            if (reserve)
                reserveKey(row, groupOf());
        }
    }
}

namespace {

// A reservation names the table, the group of a composite key and the
// number; two names that hash alike only make a writer skip a number.
QString reservationName(const TableInfo& info, const QVariantMap& group)
{
    // Table and column names are put in lower case, so that writers who spell them differently
    // still get the same reservation. The control character keeps the parts apart.
    QString name = info.name.toLower();
    for (auto it = group.cbegin(); it != group.cend(); ++it)
        name += QLatin1Char('\x1f') + it.key().toLower() + QLatin1Char('=') + it.value().toString();
    return name;
}

// Writes the numbers as a PostgreSQL array literal, such as {4,5,6}, which goes as one parameter
// and keeps the statement the same for any count.
QString keyArray(const std::vector<qint64>& keys)
{
    QString text = QStringLiteral("{");
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i)
            text += QLatin1Char(',');
        text += QString::number(keys[i]);
    }
    return text + QLatin1Char('}');
}

}  // namespace

// Tries to reserve one number and answers at once, false when another session holds it. The lock's
// 64 bits are the hash of the name above the low 32 bits of the number. It lasts until the
// transaction ends, so the caller must be in one that also makes the insert. On SQLite nothing is
// reserved and the answer is true.
bool reserveNewKey(Connection& connection, const QString& table, const QVariantMap& group, qint64 key)
{
    if (connection.engine() != Engine::PostgreSQL)
        return true;
    const QString name = reservationName(connection.tableInfo(table), group);
    const QString sql = QStringLiteral("SELECT pg_try_advisory_xact_lock((hashtext(?)::bigint << 32) "
                                       "+ (CAST(? AS bigint) & 4294967295))");
    return scalar(connection, sql, {name, qlonglong(key)}).toBool();
}

// Reserves many numbers in a few round trips and returns them in the order of wanted, with each
// number that could not be had replaced by a higher one. given, if there is one, returns a number
// that all keys must lie above. On SQLite the wanted numbers come back unchecked.
std::vector<qint64> reserveNewKeys(Connection& connection, const QString& table, const QVariantMap& group,
                                   const std::vector<qint64>& wanted, const std::function<qint64()>& given)
{
    std::vector<qint64> keys = wanted;
    if (connection.engine() != Engine::PostgreSQL || keys.empty())
        return keys;
    const TableInfo& info = connection.tableInfo(table);
    const QString name = reservationName(info, group);
    if (info.primaryKey.empty())
        throw DbError(QString::fromLatin1(errc::kBadArguments), QStringLiteral("%1 has no key.").arg(info.name));
    // The counter: the key column that is not in the group.
    QString counter;
    for (int column : info.primaryKey) {
        const QString& c = info.columns[size_t(column)].name;
        bool grouped = false;
        for (auto it = group.cbegin(); it != group.cend(); ++it)
            grouped = grouped || it.key().compare(c, Qt::CaseInsensitive) == 0;
        if (!grouped)
            counter = c;
    }
    // The keys asked that are stored, each with the highest stored.
    QString inGroup;
    QVariantList groupParams;
    for (auto it = group.cbegin(); it != group.cend(); ++it) {
        const int i = info.indexOf(it.key());
        if (i < 0)
            throw DbError(QString::fromLatin1(errc::kNoSuchField),
                          QStringLiteral("The table %1 has no column %2.").arg(info.name, it.key()));
        const QString column = Connection::quoteExact(info.columns[size_t(i)].name);
        // NULL never equals anything in SQL, so a null group value needs IS NULL and takes no
        // parameter.
        if (it.value().isValid() && !it.value().isNull()) {
            inGroup += QLatin1String(" AND ") + column + QLatin1String(" = ?");
            groupParams << it.value();
        } else {
            inGroup += QLatin1String(" AND ") + column + QLatin1String(" IS NULL");
        }
    }
    const QString quotedCounter = Connection::quoteExact(counter);
    const QString quotedTable = Connection::quoteExact(info.name);
    // The group condition stands twice in the text, in the inner MAX and in the outer WHERE. If
    // none of the numbers asked is stored, no row comes back and the highest stays 0.
    const QString stored = QStringLiteral("SELECT %1, (SELECT MAX(%1) FROM %2 WHERE 1 = 1%3) FROM %2 "
                                          "WHERE %1 = ANY(CAST(? AS bigint[]))%3")
                               .arg(quotedCounter, quotedTable, inGroup);
    // Each key as reserveNewKey takes it; the stored rows and what was given
    // are read after the reservation, by statements of their own, so that a
    // writer that held a key and has just ended is seen.
    const QString lock = QStringLiteral("SELECT k FROM unnest(CAST(? AS bigint[])) AS k WHERE "
                                        "pg_try_advisory_xact_lock((hashtext(?)::bigint << 32) + (k & 4294967295))");
    // Holds the places in keys still without a number. Later rounds ask only for these, and
    // numbers already won are kept.
    std::vector<size_t> pending(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        pending[i] = i;
    qint64 top = *std::max_element(keys.begin(), keys.end());
    for (int tries = 0; tries < 100; ++tries) {
        std::vector<qint64> asked;
        for (size_t i : pending)
            asked.push_back(keys[i]);
        const QString array = keyArray(asked);
        const auto locked = connection.selectAlongWithNext(lock, {array, name});
        // The order follows the placeholders: the group of the inner MAX, the array, then the
        // group of the outer WHERE.
        QVariantList storedParams = groupParams;
        storedParams << array << groupParams;
        const auto taken = connection.selectAlongWithNext(stored, storedParams);
        const qint64 floor = given ? given() : 0;
        // The results of the two selects are read only after this call has sent what was waiting.
        connection.sendAlongNow();
        QSet<qint64> free;
        for (qsizetype r = 0; r < locked->rowCount(); ++r)
            free.insert(locked->value(r, 0).toLongLong());
        qint64 highestStored = 0;
        for (qsizetype r = 0; r < taken->rowCount(); ++r) {
            // A number that could be reserved but is already stored is of no use, so being free
            // takes both a lock and no row.
            free.remove(taken->value(r, 0).toLongLong());
            highestStored = std::max(highestStored, taken->value(r, 1).toLongLong());
        }
        std::vector<size_t> again;
        for (size_t i : pending)
            if (!free.contains(keys[i]) || keys[i] <= floor)
                again.push_back(i);
        if (again.empty())
            return keys;
        // Above every key tried and stored: each taken number belongs to a
        // writer now adding or is stored.
        top = std::max({top, floor, highestStored});
        // New numbers count up from the highest known. With {5, 6, 7} wanted, 6 stored and 9 the
        // highest stored, 6 becomes 10 and the result is {5, 10, 7} if 10 is free in the next
        // round.
        for (size_t i : again)
            keys[i] = ++top;
        pending = std::move(again);
    }
    // The error is made by the constructor, so it has the kind Own and shows this text, although
    // it carries an SQLSTATE.
    throw DbError(QStringLiteral("55P03"), QStringLiteral("No free number could be found for a new row of %1.").arg(info.name));
}

// Counts up from the row's number until one can be reserved, and stores that one in the row: with
// 8 held by another writer it becomes 9. Whether a row with that number exists is not looked up
// here; insertRow() handles such a clash.
void Recordset::reserveKey(int row, const QVariantMap& group)
{
    qint64 key = store_.value(row, counterField_).toLongLong();
    // Each taken number belongs to a writer now adding: there are only as
    // many as writers at once.
    for (int tries = 0; tries < 10000; ++tries, ++key) {
        if (reserveNewKey(*connection_, info_.name, group, key)) {
            store_.setValue(row, counterField_, QVariant(qlonglong(key)));
            return;
        }
    }
    throw DbError(QStringLiteral("55P03"),
                  QStringLiteral("No free number could be found for a new row of %1.").arg(info_.name));
}

// Gives the UPDATE for one set of fields, as a reference to lastUpdateText_, which the next call
// may replace.
const QString& Recordset::updateText(const std::vector<char>& written)
{
    // A grid's save writes the same fields of row after row: the statement
    // is made once per set of fields.
    if (!lastUpdateText_.isEmpty() && written == lastWritten_)
        return lastUpdateText_;
    // The flags themselves, one byte for each field, are the key under which the text is kept.
    const QByteArray key(written.data(), qsizetype(written.size()));
    lastWritten_ = written;
    const auto known = updateTexts_.constFind(key);
    if (known != updateTexts_.constEnd())
        return lastUpdateText_ = known.value();
    // Limits the store of texts: at 64 sets of fields it is emptied and filled again as needed.
    if (updateTexts_.size() >= 64)
        updateTexts_.clear();
    QString sql = QLatin1String("UPDATE ") + quotedTable_ + QLatin1String(" SET ");
    // The key comes first and the changed fields follow. For two changed fields and a key of one
    // column the parameters are two new values, one key value and two old values, the order in
    // which updateRow() binds them.
    QString where = keyWhere_;
    bool first = true;
    for (int f = 0; f < names_.size(); ++f) {
        if (!written[size_t(f)])
            continue;
        if (!first)
            sql += QLatin1String(", ");
        first = false;
        sql += quotedColumns_[size_t(f)] + QLatin1String(" = ?");
        where += matchClauses_[size_t(f)];
    }
    sql += QLatin1String(" WHERE ") + where;
    return lastUpdateText_ = updateTexts_.insert(key, sql).value();
}

// Writes the changed fields and matches only these against the values read. Another user's change
// to a different field of the same row does not stop the save, and is kept.
void Recordset::updateRow(int row, const std::vector<char>& written)
{
    if (std::find(keyFields_.begin(), keyFields_.end(), -1) != keyFields_.end())
        throwNotUpdatable(QStringLiteral("the key of %1 is not among the fields read").arg(info_.name));
    QVariantList params;
    QVariantList matched;
    params.reserve(2 * names_.size() + qsizetype(keyFields_.size()));
    matched.reserve(names_.size());
    for (int f = 0; f < names_.size(); ++f) {
        if (!written[size_t(f)])
            continue;
        params << store_.value(row, f);
        // Matched on the value read, so that a newer change is not overwritten.
        matched << readValue(f);
    }
    // The key comes from the cells as read, so a row whose key was edited is still found under its
    // old one.
    for (int f : keyFields_)
        params << store_.value(original_[size_t(f)]);
    params << matched;
    static const std::function<void()> none;
    writeAsRead(updateText(written), params, updateWaits_, updateWaits_ ? refused_ : none, errc::kRowChangedText);
}

namespace {

// The answer to a write against the row as read: no row changed, the row is
// no longer as read.
void answerAsRead(int changed, const std::function<void()>& refused, const QString& sql, const char* changedText)
{
    // Zero rows changed means that the row is gone or a matched value differs. refused runs before
    // the throw, so an exception of its own takes the place of this one.
    if (changed != 0)
        return;
    if (refused)
        refused();
    throw DbError(QString::fromLatin1(errc::kRowNotFound), QString::fromLatin1(changedText), sql);
}

}  // namespace

void Recordset::writeAsRead(const QString& sql, const QVariantList& params, bool along,
                            const std::function<void()>& refused, const char* changedText)
{
    if (along && connection_->sendsAlong()) {
        // The answer comes later, so the statement's text and the callback are captured by value.
        // changedText is captured as a bare pointer and must point to text that stays in place, as
        // the errc constants do.
        connection_->execAlongWithNext(sql, params, [sql, refused, changedText](int changed) {
            answerAsRead(changed, refused, sql, changedText);
        });
        return;
    }
    answerAsRead(connection_->exec(sql, params), refused, sql, changedText);
}

void Recordset::deleteCurrent()
{
    deleteRow(false, {});
}

void Recordset::deleteAlongWithNext(std::function<void()> refused)
{
    deleteRow(true, std::move(refused));
}

void Recordset::deleteRow(bool along, std::function<void()> refused)
{
    requireOpen();
    // A row being added is not in the table yet, so deleting it only cancels the addition.
    if (editMode_ == EditMode::Add) {
        cancelUpdate();
        return;
    }
    // Undoing the edit first brings back the cells as read, from which the key and the match
    // values below are taken.
    if (editMode_ == EditMode::Edit)
        cancelUpdate();
    const int row = currentRow();
    prepareWrites();
    if (std::find(keyFields_.begin(), keyFields_.end(), -1) != keyFields_.end())
        throwNotUpdatable(QStringLiteral("the key of %1 is not among the fields read").arg(info_.name));
    QVariantList params;
    for (int f : keyFields_)
        params << store_.value(row, f);
    // Against the row as read, as an update is: a row another user changed
    // meanwhile is not deleted.
    QString sql = QLatin1String("DELETE FROM ") + quotedTable_ + QLatin1String(" WHERE ") + keyWhere_;
    for (int f = 0; f < names_.size(); ++f) {
        // Key columns are already in the condition, and fields that are no column cannot be
        // compared. All others are matched, so unlike an update, a delete is refused after a
        // change to any field read.
        if (matchClauses_[size_t(f)].isEmpty() || std::find(keyFields_.begin(), keyFields_.end(), f) != keyFields_.end())
            continue;
        sql += matchClauses_[size_t(f)];
        params << store_.value(row, f);
    }
    writeAsRead(sql, params, along, refused, errc::kRowChangedDeleteText);
    // The row is taken off the list only after the write has not thrown. When the statement waits
    // for the next one, this happens before the database has answered.
    deleted_[size_t(row)] = 1;
    visible_.erase(visible_.begin() + pos_);
    // pos_ now holds the following row; this mark keeps it from being read as current until the
    // cursor moves.
    onDeleted_ = true;
}

// --- filter and find ---

void Recordset::setFilter(const QString& expression, FilterCase mode)
{
    requireOpen();
    // The expression is parsed and bound before anything else happens, so a faulty one leaves the
    // filter, the rows shown and a pending edit as they were.
    RecordFilter f = RecordFilter::parse(expression, mode);
    f.bind([this](const QString& n) { return indexOf(n); });
    savePending();
    filter_ = std::move(f);
    filterMode_ = mode;
    // Builds the list from all rows of the store, not from those shown before, so a new filter
    // replaces the old one. Blank text shows every row not deleted.
    rebuildVisible();
    pos_ = 0;
}

bool Recordset::find(const QString& expression, FilterCase mode)
{
    requireOpen();
    RecordFilter f = RecordFilter::parse(expression, mode);
    f.bind([this](const QString& n) { return indexOf(n); });
    savePending();
    // The search includes the current row, so to find the next match the caller moves on one row
    // first. From BOF it starts at the first row, and after a delete at the row that followed.
    int i = std::max(pos_, 0);
    onDeleted_ = false;
    for (; i < int(visible_.size()); ++i) {
        if (passes(f, visible_[size_t(i)])) {
            pos_ = i;
            return true;
        }
    }
    // Without a match the cursor is left at EOF, not where it was.
    pos_ = int(visible_.size());
    return false;
}

// --- single values ---

qint64 nextKey(Connection& connection, const QString& table, const QString& keyColumn, const QVariantMap& groupColumns)
{
    const TableInfo& info = connection.tableInfo(table);
    // Names are looked up in the table's definition before they go into the statement, so an
    // unknown one is refused, and the definition's own spelling is what gets quoted.
    auto column = [&](const QString& name) {
        const int i = info.indexOf(name);
        if (i < 0)
            throw DbError(QString::fromLatin1(errc::kNoSuchField),
                          QStringLiteral("The table %1 has no column %2.").arg(info.name, name));
        return Connection::quoteExact(info.columns[size_t(i)].name);
    };
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(column(keyColumn), Connection::quoteExact(info.name));
    QVariantList params;
    QStringList where;
    for (auto it = groupColumns.cbegin(); it != groupColumns.cend(); ++it) {
        if (it.value().isValid() && !it.value().isNull()) {
            where << column(it.key()) + QLatin1String(" = ?");
            params << it.value();
        } else {
            where << column(it.key()) + QLatin1String(" IS NULL");
        }
    }
    if (!where.isEmpty())
        sql += QLatin1String(" WHERE ") + where.join(QLatin1String(" AND "));
    const QVariant highest = scalar(connection, sql, params);
    // MAX over no rows is NULL, so the first number in a table or group is 1; with 41 as the
    // highest the result is 42. The number is only read, not reserved, and another writer may get
    // the same.
    return highest.isValid() ? highest.toLongLong() + 1 : 1;
}

bool sameFieldValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    // Two nulls are the same value, but null and an empty text are not.
    if (aNull || bNull)
        return aNull == bNull;
    const int ta = a.typeId(), tb = b.typeId();
    // Numbers are compared by value whatever their types, so an int 5 equals a double 5.0. Two
    // whole numbers are not compared as doubles, which cannot tell very large neighbours apart.
    if (isNumber(ta) && isNumber(tb)) {
        if (isWholeNumber(ta) && isWholeNumber(tb))
            return IntegerOf(a) == IntegerOf(b);
        return a.toDouble() == b.toDouble();
    }
    // A number and a text are never the same, even 5 and "5", so a field changed from one to the
    // other counts as changed.
    if (ta != tb)
        return false;
    if (ta == QMetaType::QString)  // exact, letter case counting
        return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    return a == b;
}

QVariant scalar(Connection& connection, const QString& sql, const QVariantList& params)
{
    const RowSet rows = connection.select(sql, params);
    // Without a row the result is an invalid QVariant, which nextKey() relies on; otherwise it is
    // the first column of the first row.
    if (rows.cells.empty() || rows.names.isEmpty())
        return {};
    return rows.cells.front();
}

}  // namespace zav::db
