#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The keys the configuration grids have given (tblZAV_KeysGiven): the
// highest key given in each table a grid saves, or in each group of a table
// numbered by group, so that the key of a row deleted since is never given
// again to another row, which a stale grid would then write onto.
namespace zav {

namespace db {
class Connection;
}

// A table whose keys the grids give: its key column and, for one numbered
// within a group, the group column.
struct GridKeyedTable
{
    QString table;
    QString key;
    QString group;
};

// Every table a configuration grid saves (ConfigGridSaver).
const QList<GridKeyedTable>& GridKeyedTables();
bool IsGridKeyedTable(const QString& table, const QString& key, const QString& group);

// The mark's group of a table numbered by group ("" for none).
QString KeyGroupName(const QString& groupColumn, const QVariant& groupValue);

// The highest key given in the table (or group) as marked; 0 when unmarked.
qint64 KeyGivenMark(db::Connection& connection, const QString& table, const QString& group);
// The query KeyGivenMark runs (table in lower case, group), for a saver that
// sends it along with its own first query.
QString KeyGivenMarkQuery();
// Raises the mark to `key`; a higher one stays.
void RaiseKeyGivenMark(db::Connection& connection, const QString& table, const QString& group, qint64 key);
// The statement RaiseKeyGivenMark sends (table in lower case, group, key),
// for a saver that sends it along with its rows' writes.
QString KeyGivenMarkText();

// Marks the highest key stored in every grid-saved table the database
// holds as given, in each group of one numbered by group: the rows that
// came otherwise than through a grid (the first rows of a new database, an
// upgraded or migrated one's) keep their keys when deleted. No mark is
// lowered. Nothing without tblZAV_KeysGiven.
void MarkKeysGiven(db::Connection& connection);
// Whether a grid-saved table (one not numbered by group) the database holds
// has no mark yet.
bool KeysGivenUnmarked(db::Connection& connection);

}  // namespace zav
