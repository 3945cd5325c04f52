/*
 * Reads the risk register for other areas: a list of items an action can belong to, and single
 * columns of one item as text. InstallRiskActionParents registers both functions as the action
 * parent source of the risk module, so callers reach them through that registration. Each call
 * opens its own recordset on the main connection, and a failure ends in an error box and not in an
 * exception for the caller. The list takes no account of the user's granted types while the column
 * lookup does, so a listed item can still give empty text.
 */
#include "risk/RiskLookups.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/ModuleNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Dates.h"
#include "risk/RiskRegister.h"

namespace zav {

namespace {

constexpr ZavModule kLookupModule = ZavModule::RiskAndOpportunity;

bool isOneOf(const QString& column, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QList<ParentItemRow> GetOpenROList(bool includeClosed)
{
    QList<ParentItemRow> rows;
    try {
        // The inner join leaves out an item whose status id matches no status row, even when
        // closed items are included. In SQL a Null status name also fails the <> 'Closed' test.
        QString sql = QStringLiteral(
            "SELECT tblRisk_ItemsRegister.ROItemID, tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.RODetails"
            " FROM tblRisk_ItemsRegister INNER JOIN tblRisk_Status"
            " ON tblRisk_ItemsRegister.fROStatusID = tblRisk_Status.ROStatusID");
        if (!includeClosed)
            sql += QStringLiteral(" WHERE tblRisk_Status.ROStatus <> 'Closed'");
        sql += QStringLiteral(" ORDER BY tblRisk_ItemsRegister.ROReference DESC");
        db::Recordset rs;
        rs.open(gMainConnection(), sql);
        for (; !rs.eof(); rs.moveNext())
            rows.append({rs.value(0).toInt(), rs.text(QStringLiteral("ROReference")),
                         rs.text(QStringLiteral("RODetails"))});
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Open Risk/Opportunity List"), error);
    }
    return rows;
}

QString GetROItemDetail(int roItemID, const QString& columnName)
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), RiskItemQuery(RiskAccessRestriction(gCurrentUser.UserID)), {roItemID});
        // Tested before the end-of-rows check, so a wrong column name is reported even when the
        // item itself is not found. The exception is caught below and shown with the column name.
        if (rs.fieldIndex(columnName) < 0)
            throw db::DbError(QStringLiteral("3265"),
                              QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                             "name or ordinal."));
        if (rs.eof())
            return QString();
        const QVariant value = rs.value(columnName);
        if (value.isNull())
            return QString();
        if (isOneOf(columnName, {"DateRaised", "NextReviewDate", "ClosedOn"}))
            return sys::toShortDate(value.toString());
        // Any non-zero number counts as set, so both 1 and -1 give "True".
        if (isOneOf(columnName, {"Confidential"}))
            return value.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return value.toString();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Risk/Opportunity Item Detail"), error,
                  QStringLiteral(" (") + columnName + QLatin1Char(')'));
    }
    return QString();
}


void InstallRiskActionParents()
{
    RegisterActionParentSource(kLookupModule, {GetOpenROList, GetROItemDetail});
}

}  // namespace zav
