/*
 * Checks what is typed in the setup options and tries the vault connection. PreNoticeQuestion
 * weighs a number of days against the interval that GetShortestServiceInterval reads from the item
 * types, and gives a text only when the user has something to confirm. TestVaultConnection applies
 * both name checks before it opens anything.
 */
#include "lists/SetupOptions.h"

#include "core/Connections.h"
#include "core/TextHelpers.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"

#include <QRegularExpression>

namespace zav {

QString CleanOptionText(const QString& text)
{
    return ReplaceTabs(text, QString());
}

// A sign, a point or a letter makes the text fail, and days is then left untouched. 40000 reads as
// 32768, one above the limit, so the caller can tell it from a valid number.
bool ReadPreNotifyDays(const QString& text, int& days)
{
    const QString t = text.trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(t).hasMatch())
        return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // A number too long for any integer still counts as too many days.
    days = ok && n <= kMaxPreNotifyDays ? int(n) : kMaxPreNotifyDays + 1;
    return true;
}

ShortestServiceInterval GetShortestServiceInterval()
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT ItemTypeName, RecommendedInterval FROM tblIMTE_ItemTypes "
                               "WHERE Active <> 0 AND RecommendedInterval > 0 ORDER BY RecommendedInterval, ItemTypeName"));
        // The rows are sorted by interval, so the first one is the answer; equal intervals go by
        // name.
        if (rs.eof())
            return {};
        return {rs.value(QStringLiteral("ItemTypeName")).toString(), rs.value(QStringLiteral("RecommendedInterval")).toInt()};
    } catch (const std::exception&) {
        // Only a question hangs on it: without the types nothing is asked.
        return {};
    }
}

QString PreNoticeQuestion(int days, const ShortestServiceInterval& shortest)
{
    // With a shortest interval of 30 days, 30 asks nothing and 31 asks.
    if (shortest.days <= 0 || days <= shortest.days)
        return QString();
    return QStringLiteral("Pre-Notify IMTE by %1 days is longer than the service interval of the item type \"%2\" "
                          "(%3 days), so its items would always count as impending.\r\n\r\nSave it anyway?")
        .arg(days)
        .arg(shortest.itemType.trimmed())
        .arg(shortest.days);
}

bool IsValidServerName(const QString& server)
{
    if (server.isEmpty() || server.size() > 255)
        return false;
    // An IPv6 address: hex groups and colons (an IPv4 tail allowed).
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    // With two or more colons the text can only be IPv6, so no port is split off.
    if (server.count(QLatin1Char(':')) > 1)
        return ipv6.match(server).hasMatch();
    QString host = server;
    const int colon = server.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        const int port = server.mid(colon + 1).toInt(&ok);
        // toInt accepts a leading plus sign, so that is refused separately.
        if (!ok || port < 1 || port > 65535 || server.mid(colon + 1).startsWith(QLatin1Char('+')))
            return false;
        host = server.left(colon);
    }
    // A label has 1 to 63 characters and no hyphen at either end; an empty one, as in a..b, fails.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9_]([A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?$"));
    const QStringList labels = host.split(QLatin1Char('.'));
    for (const QString& part : labels)
        if (!label.match(part).hasMatch())
            return false;
    return true;
}

bool IsValidVaultName(const QString& vault)
{
    // The pattern counts characters, the second test UTF-8 bytes: forty two-byte letters fit the
    // pattern but take 80 bytes and are refused.
    static const QRegularExpression name(QStringLiteral("^[\\p{L}\\p{N}_][\\p{L}\\p{N}_ .$-]{0,62}$"));
    return name.match(vault).hasMatch() && vault.toUtf8().size() <= 63;
}

bool TestVaultConnection(const QString& server, const QString& vault)
{
    if (!IsValidServerName(server) || !IsValidVaultName(vault))
        return false;
    return OpenConnection(db::kVaultSlot, server, vault, true);
}

}  // namespace zav
