#pragma once

#include "lists/ListControl.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <initializer_list>

namespace zav {

namespace db {
class Recordset;
}

// One list as the list fillers build it: the first rows, then one row per
// record of the query (those `skip` leaves out), and the last record that
// `matches` made the current row, else the first row.
struct ListQuery
{
    QString title;  // the filler's box title, "ZAV - Get Locations"
    QStringList firstRows;
    QString sql;
    QVariantList params;
    std::function<bool(const db::Recordset&)> skip;
    std::function<QString(const db::Recordset&)> row;
    std::function<bool(const db::Recordset&)> matches;
    bool clearComboText = false;
};

// Fills the control. A database failure shows "Error (<n>) <description>"
// titled with the query's title; the rows read until then stay and the
// preselection still happens.
void FillList(ListControl& list, const ListQuery& query);

// The fields of the current record as one TAB-separated row ("" for NULL).
QString ListFields(const db::Recordset& rs, std::initializer_list<const char*> names);
// A numeric field; NULL reads 0.
int IntField(const db::Recordset& rs, const QString& name);
// An ORDER BY term that sorts names without regard to case on both engines.
QString OrderByName(const QString& column);
// " WHERE <column> <> 0" when activeOnly, else "".
QString ActiveOnlyWhere(bool activeOnly, const QString& column = QStringLiteral("Active"));

}  // namespace zav
