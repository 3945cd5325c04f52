/*
 * Runs a described query on the main connection and turns its records into list rows, with helpers
 * that build row texts and pieces of SQL. For each record the callbacks of the ListQuery are asked
 * in turn: skip, then row, then matches; skip and matches may be empty, row may not.
 */
#include "lists/ListQuery.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"

namespace zav {

void FillList(ListControl& list, const ListQuery& query)
{
    list.beginFill();
    if (query.clearComboText && list.combo())
        list.combo()->setText(QString());
    QStringList rows = query.firstRows;
    int preselect = 0;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), query.sql, query.params);
        for (; !rs.eof(); rs.moveNext()) {
            if (query.skip && query.skip(rs))
                continue;
            rows << query.row(rs);
            // The index counts the first rows but not skipped records: one blank row, then A
            // skipped and B matching, gives 1. A later match overwrites an earlier one.
            if (query.matches && query.matches(rs))
                preselect = int(rows.size()) - 1;
        }
    } catch (const std::exception& error) {
        ShowError(query.title, error);
    }
    // Stands after the catch so that the repainting stopped by beginFill() resumes after a
    // database failure too.
    list.endFill(rows, preselect);
}

QString ListFields(const db::Recordset& rs, std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* name : names)
        out << rs.text(QString::fromLatin1(name));
    return out.join(QLatin1Char('\t'));
}

int IntField(const db::Recordset& rs, const QString& name)
{
    return rs.isNull(name) ? 0 : rs.value(name).toInt();
}

QString OrderByName(const QString& column)
{
    const db::SqlDialect& d = gMainConnection().dialect();
    // "abc" and "ABC" tie on the first term; the second gives them a fixed order.
    return d.orderAsc(QStringLiteral("lower(%1)").arg(column)) + QStringLiteral(", ") + d.orderAsc(column);
}

QString ActiveOnlyWhere(bool activeOnly, const QString& column)
{
    return activeOnly ? QStringLiteral(" WHERE ") + gMainConnection().dialect().flagTrue(column) : QString();
}

}  // namespace zav
