/*
 * Small helpers over the recordset and the cipher that the users area shares. The cipher pair
 * binds the core routines to gCipherKey, the filter pair turns stored cipher text into an exact
 * record filter, and the value readers map Null and unreadable fields to plain integers, so
 * callers need no checks of their own.
 */
#include "users/Internal.h"

#include "core/Cipher.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"

namespace zav::users_detail {

QString encipher(const QString& plain)
{
    return EncipherText(plain, gCipherKey);
}

QString decipher(const QString& cipher)
{
    return DecipherText(cipher, gCipherKey);
}

QString filterLiteral(const QString& text)
{
    QString out = text;
    // Doubling keeps an apostrophe from ending the literal: O'Neil becomes 'O''Neil'.
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

void filterExactAccount(db::Recordset& rs, const QString& cipherText)
{
    // Base64 is case-sensitive; the column's own collation is not.
    rs.setFilter(QStringLiteral("NTUserName = ") + filterLiteral(cipherText), db::CaseSensitive);
}

int intValue(const db::Recordset& rs, const QString& field, int fallback)
{
    const QVariant v = rs.value(field);
    if (v.isNull())
        return fallback;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : fallback;
}

int flagValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    // Text is read as a word or a number: "True" and "-1" give 1, while "0", "abc" and empty text
    // give 0.
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return 1;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok && d != 0 ? 1 : 0;
    }
    return value.toDouble() != 0 ? 1 : 0;
}

void deleteAllRows(db::Recordset& rs)
{
    if (rs.recordCount() == 0)
        return;
    rs.moveFirst();
    while (!rs.eof()) {
        try {
            rs.deleteCurrent();
        } catch (const db::DbError& error) {
            // Other errors go on to the caller, leaving the remaining rows undeleted.
            if (error.code() != QLatin1String(db::errc::kRowNotFound))
                throw;
        }
        rs.moveNext();
    }
}

void ShowAdministratorsOnly(const QString& title)
{
    ui::msgBox(QStringLiteral("Only an Administrator can change user accounts and their rights."), ui::Buttons::OKOnly,
               ui::Icon::Exclamation, title);
}

QString userNameOrder()
{
    // lower() on both engines, so that names sort alike whatever the
    // database's collation.
    return QStringLiteral("lower(UserName), UserName");
}

}  // namespace zav::users_detail
