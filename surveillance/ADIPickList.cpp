/*
 * Builds the SQL and the row handlers of the activities pick list, then leaves running it and
 * filling the control to FillList. The mode flags only choose the WHERE text; columns, join and
 * order are the same for each mode. The dates are written as literals in the dialect of the main
 * connection, so that connection is needed before the query can run.
 */
#include "surveillance/ADIPickList.h"

#include "core/Connections.h"
#include "lists/ListQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"

#include <QDateTime>

namespace zav {

void GetADIsList(ListControl list, bool recent, bool completed, bool overdue, bool blankFirst, int selectID)
{
    ListQuery query;
    query.title = QStringLiteral("ZAV - Get ADIs List");
    if (blankFirst)
        query.firstRows << QStringLiteral("0\t");
    QString condition;
    // If the connection throws, the condition stays empty and the code still goes on to FillList.
    try {
        const db::SqlDialect& d = gMainConnection().dialect();
        // Now with its time of day: a start stored as a bare date 365 days
        // ago lies before the lower bound.
        const QDateTime now = sys::now();
        // At 14:30 on 10 May of a common year, a start stored as 10 May a year earlier is out and
        // 11 May is in.
        if (recent)
            condition = QStringLiteral(" WHERE tblADI_Register.ActualStart <= %1 AND tblADI_Register.ActualStart >= %2"
                                       " AND tblADI_Register.Cancelled = 0")
                            .arg(d.dateTimeLiteral(now), d.dateTimeLiteral(now.addDays(-365)));
        else if (overdue)
            condition = QStringLiteral(" WHERE tblADI_Register.PlannedEnd <= %1 AND tblADI_Register.ActualEnd IS NULL")
                            .arg(d.dateTimeLiteral(now));
        else if (completed)
            condition = QStringLiteral(" WHERE tblADI_Register.PlannedEnd <= %1 AND tblADI_Register.ActualEnd IS NOT NULL")
                            .arg(d.dateTimeLiteral(now));
    } catch (const std::exception&) {
        // No connection: FillList reports it.
    }
    query.sql = QStringLiteral("SELECT tblADI_Register.ADIID, tblADI_Register.ADIReference, tblADI_Types.ADIType,"
                               " tblADI_Register.fZAVSystemID, tblADI_Register.fLocationID,"
                               " tblADI_Register.fDepartmentID, tblADI_Register.fProjectID"
                               " FROM tblADI_Register INNER JOIN tblADI_Types"
                               " ON tblADI_Types.ADITypeID = tblADI_Register.fADITypeID")
                + condition + QStringLiteral(" ORDER BY tblADI_Register.ADIReference DESC");
    query.row = [](const db::Recordset& rs) {
        // This order is the column order of the list; the blank row supplies only the first two
        // fields, id 0 and an empty reference.
        return ListFields(rs, {"ADIID", "ADIReference", "ADIType", "fZAVSystemID", "fLocationID", "fDepartmentID",
                               "fProjectID"});
    };
    query.matches = [selectID](const db::Recordset& rs) { return IntField(rs, QStringLiteral("ADIID")) == selectID; };
    FillList(list, query);
}

}  // namespace zav
