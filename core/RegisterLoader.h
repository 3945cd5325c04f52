#pragma once

#include "platform/ui/GridModel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <functional>
#include <memory>

// What the register grids share: the ORDER BY built from a stored sort text,
// the text criteria of the filter records, and filling a grid model from one
// query with the row of a given key chosen again.
namespace zav {

namespace db {
class Recordset;
class SqlDialect;
}

// A column a sort text may name: the name as the sort orders write it
// (compared without regard to case) and the SQL that the query sorts by.
struct SortColumn
{
    QString name;
    QString sql;
};

// The ORDER BY list for a sort text of comma-separated terms "<name>" or
// "<name> DESC". "DEFAULT", "" or a text naming a column the query does not
// have gives `defaultOrder` unchanged, so that one sort text shared by grids
// of different joins never breaks a load. Ascending terms put empty values
// first, descending ones last, on both engines.
QString BuildOrderBy(const QString& sortText, const QList<SortColumn>& columns, const QString& defaultOrder,
                     const db::SqlDialect& dialect);

// The texts a user typed into a register's filter, bound as parameters of
// the register's query, never written into it. A condition takes a mark
// from bind() for each, in whatever order the statement is put together;
// finish() gives the statement with "?" for each mark and the values in the
// order their "?" stand.
class QueryParams
{
public:
    QString bind(const QVariant& value);
    QString finish(const QString& sql, QVariantList& params) const;
    bool isEmpty() const { return values_.isEmpty(); }

private:
    QVariantList values_;
};

// The longest text a filter looks for.
inline constexpr int kMaxFilterText = 255;

// "<column> contains <text>" as a case-insensitive LIKE, the text escaped and
// bound. A text longer than kMaxFilterText characters, or holding a NUL
// character, is refused (DbError 3001) with a message saying so.
QString ContainsCondition(const db::SqlDialect& dialect, const QString& columnSql, const QString& text,
                          QueryParams& params);

// "<column> from <from> to <to>", both bounds kept. A lower bound at
// midnight is written as the day (stored dates carry no time). AtBound ends
// at `to` itself; WholeDays takes the days of the bounds whole, up to the
// start of the day after `to`.
enum class DateRangeEnd { AtBound, WholeDays };
QString DateRangeCondition(const db::SqlDialect& dialect, const QString& columnSql, const QDateTime& from,
                           const QDateTime& to, DateRangeEnd end = DateRangeEnd::AtBound);

// Joins conditions with AND, skipping empty ones.
QString JoinConditions(const QStringList& conditions);

// Replaces the model's rows and gives the row whose key column holds `keyID`
// (0 when none does, and for key 0, which names no item), or -1 for an empty
// model.
int FillGridRows(ui::GridModel& model, QStringList rows, int keyColumn, qint64 keyID);

// One join of a register query: its kind ("LEFT" or "INNER"), the joined
// table, the register's column and the joined table's key.
struct RegisterJoin
{
    const char* kind;
    const char* table;
    const char* column;
    const char* key;
};

// " FROM " the register's table with the joins, in the given order, in the
// nested form both engines read: " FROM ((t LEFT JOIN a ON t.c = a.k) ...".
QString NestedJoinsFrom(const QString& table, const QList<RegisterJoin>& joins);

// A register reference as its grid shows it: without `prefix` (any case)
// unless fullReference; then, in both modes, a reference that reads as a
// number shows as that whole number (rounded, no leading zeros), "" for 0.
QString ReferenceDisplay(const QString& reference, const QString& prefix, bool fullReference);

// A query's field as a grid shows it: "" for Null, TABs as blanks.
QString GridText(const QVariant& value);

// Stored ISO dates as the screen's short dates, "" for Null or no valid
// date. A register holds few distinct days, so each is converted once.
class ShortDateCache
{
public:
    QString operator()(const QVariant& value);

private:
    QHash<QString, QString> shown_;
};

// One grid column's text from a row of a register query (the row's
// position among the recordset's rows).
using RowCell = std::function<QString(const db::Recordset& rs, int row)>;

// The cells a register grid's columns are made of; the date cells of one
// maker share one cache of shown days.
class RowCells
{
public:
    RowCells() : dates_(std::make_shared<ShortDateCache>()) {}
    // The field as GridText shows it; "" for a field the query lacks (below 0).
    static RowCell field(int column);
    // A stored date as a short date.
    RowCell date(int column) const;
    // A job's field, only for a job that exists (its id above 0).
    static RowCell job(int projectIDColumn, int column);
    // The item's system, "All ZAV Systems" for none.
    static RowCell systemName(int systemIDColumn, int nameColumn);
    // The controlling document: its vault text by id while documents come
    // from the vault, else its code and title ("" when the query has no code).
    static RowCell document(std::shared_ptr<const QHash<int, QString>> vaultTexts, int idColumn, int codeColumn,
                            int titleColumn);

private:
    std::shared_ptr<ShortDateCache> dates_;
};

// The rows of an opened recordset as the grid's rows: the query's values
// stay as read and a cell's text is made by its column's function only when
// the cell is asked for. One function per grid column; a missing one reads "".
class RecordsetRows final : public ui::GridRowSource
{
public:
    RecordsetRows(std::unique_ptr<db::Recordset> rs, QList<RowCell> cells);
    ~RecordsetRows() override;
    int rowCount() const override;
    QString cell(int row, int column) const override;

private:
    std::unique_ptr<db::Recordset> rs_;
    QList<RowCell> cells_;
    int rows_ = 0;
};

// Makes the recordset's rows the model's and gives the row whose key column
// holds keyID as FillGridRows does.
int FillGridRows(ui::GridModel& model, std::unique_ptr<db::Recordset> rs, QList<RowCell> cells, int keyColumn,
                 qint64 keyID);

}  // namespace zav
