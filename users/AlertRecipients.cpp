/*
 * Builds recipient strings for e-mails from the user table on the main connection. Both public
 * routines select active users in name order and pass each row through usableAddress, which reads
 * and deciphers the stored address and drops what cannot be mailed to, so one bad row costs only
 * its own entry. They differ in the users they select, in the separator they join with and in
 * whether a database error is shown.
 */
#include "users/AlertRecipients.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "platform/db/Recordset.h"
#include "users/Internal.h"

namespace zav {

using namespace users_detail;

namespace {

// The usable address of the current row, or "" to leave the row out.
QString usableAddress(const db::Recordset& rs)
{
    if (rs.isNull(QStringLiteral("EmailContact")))
        return QString();
    const QString stored = rs.text(QStringLiteral("EmailContact"));
    if (stored.isEmpty())
        return QString();
    QString address;
    try {
        // The column holds cipher text, so trimming and the address check work only on the
        // deciphered form.
        address = decipher(stored).trimmed();
    } catch (const std::exception&) {
        return QString();  // unreadable: no address of this user goes out
    }
    return IsValidEmailAddress(address) ? address : QString();
}

}  // namespace

QString GetAlertUsers(int level, bool byPriority)
{
    const QString column = byPriority ? QStringLiteral("PriorityAlertLevel") : QStringLiteral("RiskAlertLevel");
    QStringList addresses;
    try {
        db::Recordset rs;
        // One arg call fills both %1 places. Level 3 admits thresholds 0 to 3; a threshold of -1
        // keeps a user out, whatever the level.
        rs.open(gMainConnection(),
                QStringLiteral("SELECT UserName, EmailContact FROM tblZAV_UserAccess WHERE (%1 <= ? AND %1 >= 0)"
                               " AND Active <> 0 ORDER BY ")
                        .arg(column)
                    + userNameOrder(),
                {level});
        for (; !rs.eof(); rs.moveNext()) {
            const QString address = usableAddress(rs);
            if (!address.isEmpty())
                addresses << address;
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Alert Users"), error);
    }
    // After an error this still returns the addresses read before it.
    return addresses.join(QStringLiteral("; "));
}

QString GetAdministratorEmails()
{
    QStringList addresses;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE ")
                    + (gUseNRVUsers ? QStringLiteral("NRVUserID > 0") : QStringLiteral("NRVUserID = 0"))
                    + QStringLiteral(" AND Active <> 0 AND ZAVAccessLevel = 2 ORDER BY ") + userNameOrder());
        for (; !rs.eof(); rs.moveNext()) {
            const QString address = usableAddress(rs);
            if (!address.isEmpty())
                addresses << address;
        }
    } catch (const std::exception&) {
        // No box: the enquiry goes to the addresses read so far.
    }
    return addresses.join(QLatin1Char(';'));
}

}  // namespace zav
