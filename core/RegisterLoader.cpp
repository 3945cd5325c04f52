/*
 * Builds the SQL pieces of a register's query and hands the rows it returns to a grid. Conditions
 * are composed as plain strings in which QueryParams::bind leaves numbered marks; finish must run
 * last, on the complete statement, to turn the marks into placeholders and line up the values. For
 * display, RowCells makes one function per column and RecordsetRows calls it when a cell is asked
 * for. Both forms of FillGridRows return the row to select, so that a reload can keep the user's
 * place.
 */
#include "core/RegisterLoader.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"

#include <cmath>

namespace zav {

// The sort text only picks entries of `columns`; the SQL comes from their `sql`, never from the
// text itself. "job desc, Date" gives the descending term of Job's SQL, then the ascending one of
// Date's.
QString BuildOrderBy(const QString& sortText, const QList<SortColumn>& columns, const QString& defaultOrder,
                     const db::SqlDialect& dialect)
{
    const QString text = sortText.trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0)
        return defaultOrder;
    QStringList terms;
    for (const QString& rawTerm : text.split(QLatin1Char(','))) {
        // simplified() leaves single blanks inside the term, so " DESC" is found, and chop(5) is
        // right, however many blanks were typed.
        QString term = rawTerm.simplified();
        bool descending = false;
        if (term.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            descending = true;
            term.chop(5);
        } else if (term.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            term.chop(4);
        }
        term = term.trimmed();
        const SortColumn* found = nullptr;
        for (const SortColumn& column : columns) {
            if (column.name.compare(term, Qt::CaseInsensitive) == 0) {
                found = &column;
                break;
            }
        }
        // One unknown name drops the whole text, not just its term. The empty term after a
        // trailing comma counts as unknown too, unless a column has an empty name.
        if (!found)
            return defaultOrder;
        terms << (descending ? dialect.orderDesc(found->sql) : dialect.orderAsc(found->sql));
    }
    return terms.join(QStringLiteral(", "));
}

namespace {

// A mark no statement built by the program holds: a control character
// around the value's number.
constexpr QChar kMark = QChar(0x1);

}  // namespace

// The mark carries the value's index in values_: the third value bound gives "2" between two
// control characters. Values are only ever appended, so marks given out earlier stay right.
QString QueryParams::bind(const QVariant& value)
{
    values_ << value;
    return kMark + QString::number(values_.size() - 1) + kMark;
}

// Values are collected in the order their marks are met: with A and B bound in that order but B's
// mark standing first, params becomes B, A. A mark used twice adds its value twice.
QString QueryParams::finish(const QString& sql, QVariantList& params) const
{
    params.clear();
    QString out;
    out.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql.at(i) != kMark) {
            out += sql.at(i);
            continue;
        }
        const qsizetype end = sql.indexOf(kMark, i + 1);
        bool ok = false;
        // A mark without its closing character, with no number inside or with an index never bound
        // ends in the error below.
        const int n = end < 0 ? -1 : sql.mid(i + 1, end - i - 1).toInt(&ok);
        if (!ok || n < 0 || n >= values_.size())
            throw db::DbError(QStringLiteral("3001"), QStringLiteral("A query parameter is out of place."));
        out += QLatin1Char('?');
        params << values_.at(n);
        // Lands on the closing mark; the loop's ++i then steps past it.
        i = end;
    }
    return out;
}

QString ContainsCondition(const db::SqlDialect& dialect, const QString& columnSql, const QString& text,
                          QueryParams& params)
{
    // Both checks come before bind(), so a refused text leaves no value behind in params. The
    // length is that of the text as typed, before escaping lengthens it.
    if (text.size() > kMaxFilterText)
        throw db::DbError(QStringLiteral("3001"),
                          QStringLiteral("A text to look for may have at most %1 characters; the one given has %2. "
                                         "Please shorten it in the filter.")
                              .arg(kMaxFilterText)
                              .arg(text.size()));
    if (text.contains(QChar::Null))
        throw db::DbError(QStringLiteral("3001"),
                          QStringLiteral("A text to look for cannot hold a NUL character. Please remove it in the "
                                         "filter."));
    const QString pattern = QLatin1Char('%') + db::SqlDialect::escapeLike(text) + QLatin1Char('%');
    return dialect.like(columnSql, params.bind(pattern));
}

QString DateRangeCondition(const db::SqlDialect& dialect, const QString& columnSql, const QDateTime& from,
                           const QDateTime& to, DateRangeEnd end)
{
    // The times of both bounds are ignored: 3 March 10:00 to 5 March 09:00 becomes ">= 3 March AND
    // < 6 March", which takes in all of 5 March.
    if (end == DateRangeEnd::WholeDays)
        return QStringLiteral("%1 >= %2 AND %1 < %3")
            .arg(columnSql, dialect.dateLiteral(from.date()), dialect.dateLiteral(to.date().addDays(1)));
    const QString lower =
        from.time() == QTime(0, 0) ? dialect.dateLiteral(from.date()) : dialect.dateTimeLiteral(from);
    return QStringLiteral("%1 >= %2 AND %1 <= %3").arg(columnSql, lower, dialect.dateTimeLiteral(to));
}

QString JoinConditions(const QStringList& conditions)
{
    QStringList kept;
    for (const QString& c : conditions)
        if (!c.isEmpty())
            kept << c;
    return kept.join(QStringLiteral(" AND "));
}

int FillGridRows(ui::GridModel& model, QStringList rows, int keyColumn, qint64 keyID)
{
    // Has to be read before the move, which may leave `rows` empty.
    const bool empty = rows.isEmpty();
    model.setRows(std::move(rows));
    if (empty)
        return -1;
    // Key 0 names no item: the first row, without reading every row's key.
    if (keyID == 0)
        return 0;
    const int found = model.findRow(keyColumn, QString::number(keyID));
    return found < 0 ? 0 : found;
}

// With the prefix "QA-", "QA-0012" shows as "12", "12.6" as "13" and "QA-7B" as "7B".
QString ReferenceDisplay(const QString& reference, const QString& prefix, bool fullReference)
{
    QString shown = reference;
    if (!fullReference && !prefix.isEmpty())
        shown.remove(prefix, Qt::CaseInsensitive);
    const QString bare = shown.trimmed();
    bool number = false;
    // Whole numbers are read as integers first, since a double would lose digits of long ones.
    qlonglong value = bare.toLongLong(&number);
    if (!number) {
        const double real = bare.toDouble(&number);
        if (number && std::isfinite(real) && std::abs(real) < 9.0e18)
            value = qRound64(real);
        else
            number = false;
    }
    if (number)
        return value == 0 ? QString() : QString::number(value);
    return shown;
}

QString GridText(const QVariant& value)
{
    if (value.isNull())
        return {};
    QString t = value.toString();
    if (t.contains(QLatin1Char('\t')))
        t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t;
}

QString ShortDateCache::operator()(const QVariant& value)
{
    if (value.isNull())
        return {};
    const QString iso = value.toString();
    const auto it = shown_.constFind(iso);
    if (it != shown_.cend())
        return *it;
    const QString shown = sys::dateFromIso(iso).isValid() ? sys::toShortDate(iso) : QString();
    // Texts that are no valid date are kept as well, with "", so they are not parsed again.
    shown_.insert(iso, shown);
    return shown;
}

// rows_ has to count through the member rs_, as the parameter is already moved from. This relies
// on rs_ being declared before rows_. Without a recordset the count is 0, so cell() returns before
// it would use rs_.
RecordsetRows::RecordsetRows(std::unique_ptr<db::Recordset> rs, QList<RowCell> cells)
    : rs_(std::move(rs)), cells_(std::move(cells)), rows_(rs_ ? rs_->recordCount() : 0)
{
}

// Defined here because the header only declares db::Recordset, and destroying the unique_ptr needs
// the full type.
RecordsetRows::~RecordsetRows() = default;

int RecordsetRows::rowCount() const
{
    return rows_;
}

QString RecordsetRows::cell(int row, int column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= cells_.size() || !cells_[column])
        return QString();
    return cells_[column](*rs_, row);
}

int FillGridRows(ui::GridModel& model, std::unique_ptr<db::Recordset> rs, QList<RowCell> cells, int keyColumn,
                 qint64 keyID)
{
    // Counted before the recordset moves into the row source, which the model then owns.
    const int rows = rs ? rs->recordCount() : 0;
    model.setSource(std::make_unique<RecordsetRows>(std::move(rs), std::move(cells)));
    if (rows == 0)
        return -1;
    if (keyID == 0)
        return 0;
    const int found = model.findRow(keyColumn, QString::number(keyID));
    return found < 0 ? 0 : found;
}

// Each join but the last closes one of the leading brackets, so three joins open with "((" and
// none or one opens with no bracket. The left side of every ON is the register's own table, so a
// join cannot hang on another joined table.
QString NestedJoinsFrom(const QString& table, const QList<RegisterJoin>& joins)
{
    QString sql = QStringLiteral(" FROM ") + QString(qMax(qsizetype(0), joins.size() - 1), QLatin1Char('(')) + table;
    for (qsizetype i = 0; i < joins.size(); ++i) {
        const RegisterJoin& j = joins[i];
        sql += QStringLiteral(" %1 JOIN %2 ON %3.%4 = %2.%5")
                   .arg(QLatin1String(j.kind), QLatin1String(j.table), table, QLatin1String(j.column),
                        QLatin1String(j.key));
        if (i + 1 < joins.size())
            sql += QLatin1Char(')');
    }
    return sql;
}

RowCell RowCells::field(int column)
{
    return [column](const db::Recordset& rs, int row) { return column < 0 ? QString() : GridText(rs.valueAt(row, column)); };
}

// The function holds its own share of the cache, so it may outlive the RowCells that made it.
RowCell RowCells::date(int column) const
{
    return [dates = dates_, column](const db::Recordset& rs, int row) { return (*dates)(rs.valueAt(row, column)); };
}

// A Null id converts to 0 and so shows "".
RowCell RowCells::job(int projectIDColumn, int column)
{
    return [projectIDColumn, column](const db::Recordset& rs, int row) {
        return rs.valueAt(row, projectIDColumn).toLongLong() > 0 ? GridText(rs.valueAt(row, column)) : QString();
    };
}

// The system's id decides, not its name: an id whose name is Null shows "".
RowCell RowCells::systemName(int systemIDColumn, int nameColumn)
{
    return [systemIDColumn, nameColumn](const db::Recordset& rs, int row) {
        return rs.valueAt(row, systemIDColumn).isNull() ? QStringLiteral("All ZAV Systems")
                                                         : GridText(rs.valueAt(row, nameColumn));
    };
}

RowCell RowCells::document(std::shared_ptr<const QHash<int, QString>> vaultTexts, int idColumn, int codeColumn,
                           int titleColumn)
{
    return [vaultTexts, idColumn, codeColumn, titleColumn](const db::Recordset& rs, int row) {
        // A map that is given decides alone, even when empty: an id it lacks shows "", with no
        // fall back to code and title.
        if (vaultTexts)
            return vaultTexts->value(rs.valueAt(row, idColumn).toInt());
        if (codeColumn < 0)
            return QString();
        const QString code = GridText(rs.valueAt(row, codeColumn));
        const QString title = GridText(rs.valueAt(row, titleColumn));
        return code.isEmpty() ? title : code + QLatin1Char(' ') + title;
    };
}

}  // namespace zav
