#include "core/schema/Tables.h"

namespace zav {

using db::ColumnType;
using db::TableDef;

void addUserTables(db::Schema& schema)
{
    // NTUserName and EmailContact hold Base64 cipher text, which grows with
    // the plain text; names and roles may come from the sibling product, whose
    // widths are not ours. None of them is capped.
    schema.add(TableDef(QStringLiteral("tblZAV_UserAccess"))
                   .column(QStringLiteral("UserID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("UserName"), ColumnType::Text)
                   .column(QStringLiteral("NTUserName"), ColumnType::Text)
                   .column(QStringLiteral("EmailContact"), ColumnType::Text)
                   .column(QStringLiteral("NRVUserID"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("UserRole"), ColumnType::Text)
                   .column(QStringLiteral("UserLocation"), ColumnType::Text)
                   .column(QStringLiteral("UserDiscipline"), ColumnType::Text)
                   .column(QStringLiteral("ZAVAccessLevel"), ColumnType::Integer)
                   .column(QStringLiteral("RiskAlertLevel"), ColumnType::Integer)
                   .column(QStringLiteral("PriorityAlertLevel"), ColumnType::Integer)
                   .column(QStringLiteral("SendIMTENotifications"), ColumnType::Flag)
                   .column(QStringLiteral("Active"), ColumnType::Flag)
                   .key({QStringLiteral("UserID")}));

    // One row per user and granted module.
    schema.add(TableDef(QStringLiteral("tblZAV_UserTabAccess"))
                   .column(QStringLiteral("fUserID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("ZAVTabID"), ColumnType::Integer, 0, true)
                   .key({QStringLiteral("fUserID"), QStringLiteral("ZAVTabID")}));

    // One row per user and alerted item; the key keeps two users who alert
    // the same item at the same moment from storing a user's alert twice.
    schema.add(TableDef(QStringLiteral("tblZAV_UserAlerts"))
                   .column(QStringLiteral("fUserID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fSIRID"), ColumnType::Integer, 0, true, 0)
                   .column(QStringLiteral("fIHID"), ColumnType::Integer, 0, true, 0)
                   .column(QStringLiteral("fRiskID"), ColumnType::Integer, 0, true, 0)
                   .column(QStringLiteral("fActionID"), ColumnType::Integer, 0, true, 0)
                   .key({QStringLiteral("fUserID"), QStringLiteral("fSIRID"), QStringLiteral("fIHID"),
                         QStringLiteral("fRiskID"), QStringLiteral("fActionID")}));
}

}  // namespace zav
