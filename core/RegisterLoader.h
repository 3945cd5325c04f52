#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the register grids share: the ORDER BY built from a stored sort text,
// the text criteria of the filter records, and filling a grid model from one
// query with the row of a given key chosen again.
namespace zav {

namespace db {
class SqlDialect;
}
namespace ui {
class GridModel;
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

// "<column> contains <text>" as a case-insensitive LIKE with the text escaped
// and quoted.
QString ContainsCondition(const db::SqlDialect& dialect, const QString& columnSql, const QString& text);

// Joins conditions with AND, skipping empty ones.
QString JoinConditions(const QStringList& conditions);

// Replaces the model's rows and gives the row whose key column holds `keyID`
// (0 when none does, and for key 0, which names no item), or -1 for an empty
// model.
int FillGridRows(ui::GridModel& model, QStringList rows, int keyColumn, qint64 keyID);

}  // namespace zav
