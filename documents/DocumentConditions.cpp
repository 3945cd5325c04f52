/*
 * Builds the pieces of a WHERE clause that limit a list by status, text, creation date and office
 * words. A piece starts with " AND " or is empty when its criterion sets no limit, so it can be
 * appended directly to an existing condition. Typed text is handed to ContainsCondition with
 * params, while dates and statuses are written into the SQL itself.
 */
#include "documents/DocumentConditions.h"

#include "core/RegisterLoader.h"
#include "platform/db/SqlDialect.h"

#include <QRegularExpression>
#include <QStringList>

namespace zav {

QString WorkStatusCondition(const QString& digits)
{
    if (digits == QLatin1String("0123456"))
        return QStringLiteral(" AND tblZAV_DocInfoRegisterVersions.fWorkStatusID <> 7");
    QStringList statuses;
    // Looping over the statuses, not the digits, drops repeats and other characters: "52x5" gives
    // IN (2, 5).
    for (int s = 0; s <= 7; ++s)
        if (digits.contains(QChar(u'0' + s)))
            statuses << QString::number(s);
    if (statuses.isEmpty())
        return QString();
    return QStringLiteral(" AND tblZAV_DocInfoRegisterVersions.fWorkStatusID IN (") + statuses.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

QString TextCondition(const db::SqlDialect& d, const QString& column, const QString& text, QueryParams& params)
{
    return text.isEmpty() ? QString() : QStringLiteral(" AND ") + ContainsCondition(d, column, text, params);
}

QString CreatedCondition(const db::SqlDialect& d, const QDateTime& from, const QDateTime& to)
{
    QString sql;
    if (from.isValid())
        sql += QStringLiteral(" AND tblZAV_DocInfoRegisterVersions.DateCreated >= ") + d.dateTimeLiteral(from);
    if (to.isValid())
        sql += QStringLiteral(" AND tblZAV_DocInfoRegisterVersions.DateCreated <= ") + d.dateTimeLiteral(to);
    return sql;
}

QString OfficeCondition(const db::SqlDialect& d, const QString& column, const QString& words, QueryParams& params)
{
    const QStringList parts = words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    QStringList tests;
    for (const QString& word : parts)
        tests << ContainsCondition(d, column, word, params);
    tests << d.isEmptyText(column);
    // The parentheses keep the ORs together; without them a row matching one word would pass
    // whatever the other conditions say.
    return QStringLiteral(" AND (") + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

}  // namespace zav
