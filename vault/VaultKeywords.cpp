#include "vault/VaultKeywords.h"

#include "core/ErrorBox.h"
#include "core/TextHelpers.h"
#include "core/Globals.h"
#include "platform/db/DbError.h"
#include "platform/db/Slots.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/Prompt.h"
#include "vault/VaultRead.h"

#include <QRegularExpression>
#include <QStringList>

namespace zav {

namespace {

constexpr QChar kColumnMark = QChar(12);
constexpr QChar kEndMark = QChar(13);

// Text between units reaches the SQL as it stands: only joins and groups.
QString checkedGlue(const QString& glue)
{
    QString kept = glue;
    kept.remove(kColumnMark).remove(kEndMark);
    static const QRegularExpression allowed(QStringLiteral("^(\\s|\\(|\\)|\\bAND\\b|\\bOR\\b|\\bNOT\\b)*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!allowed.match(kept).hasMatch())
        throw db::DbError(QStringLiteral("-1"),
                          QStringLiteral("Only AND, OR, NOT and parentheses may join keywords: ") + kept.trimmed());
    return kept;
}

QString expandUnit(const QString& unit, const QStringList& columns, const db::SqlDialect& dialect)
{
    const bool negated = unit.startsWith(QLatin1String(" NOT LIKE "), Qt::CaseInsensitive);
    QString keyword;
    if (negated)
        keyword = unit.mid(10);
    else if (unit.startsWith(QLatin1String(" LIKE "), Qt::CaseInsensitive))
        keyword = unit.mid(6);
    else
        throw db::DbError(QStringLiteral("-1"), QStringLiteral("A keyword is not written as a LIKE test: ")
                                                    + WithoutControlCharacters(unit).trimmed());
    const QString pattern =
        dialect.quoteLiteral(QLatin1Char('%') + db::SqlDialect::escapeLike(WithoutControlCharacters(keyword)) + QLatin1Char('%'));
    QStringList tests;
    for (const QString& column : columns) {
        const QString like = dialect.like(column, pattern);
        tests << (negated ? QStringLiteral("NOT (") + like + QLatin1Char(')') : like);
    }
    return QLatin1Char('(') + tests.join(negated ? QLatin1String(" AND ") : QLatin1String(" OR ")) + QLatin1Char(')');
}

QString expandTemplate(const QString& keywordText, const QStringList& columns, const db::SqlDialect& dialect)
{
    QString out;
    qsizetype pos = 0;
    while (pos < keywordText.size()) {
        const qsizetype mark = keywordText.indexOf(kColumnMark, pos);
        if (mark < 0) {
            out += checkedGlue(keywordText.mid(pos));
            break;
        }
        out += checkedGlue(keywordText.mid(pos, mark - pos));
        // A unit without its end mark runs to the end of the template.
        qsizetype end = keywordText.indexOf(kEndMark, mark + 1);
        if (end < 0)
            end = keywordText.size();
        out += expandUnit(keywordText.mid(mark + 1, end - mark - 1), columns, dialect);
        pos = end + 1;
    }
    return out;
}

}  // namespace

QString ExpandVaultKeywords(const QString& keywordText, int searchCodeTitle, int searchSubject,
                            int searchVariantNote, int searchVersionNote, const db::SqlDialect& dialect)
{
    QStringList columns;
    if (searchCodeTitle == 1)
        columns << QStringLiteral("UtblDVX_Documents.DocCode") << QStringLiteral("UtblDVX_Documents.DocTitle");
    if (searchSubject == 1)
        columns << QStringLiteral("UtblDVX_Documents.Subject");
    if (searchVariantNote == 1)
        columns << QStringLiteral("UtblDVX_Variants.VariantNote");
    if (searchVersionNote == 1)
        columns << QStringLiteral("UtblDVX_Versions.VersionNote");
    // Without a searched column the units stand for nothing.
    if (keywordText.isEmpty() || columns.isEmpty())
        return QString();
    return expandTemplate(keywordText, columns, dialect);
}

QString BuildKeywordsWhereClause(const QString& keywordText, int searchCodeTitle, int searchSubject,
                                 int searchVariantNote, int searchVersionNote, const db::SqlDialect* dialect)
{
    const db::SqlDialect& sql =
        dialect ? *dialect : db::slot(gUseNRVDocInfo ? db::kVaultSlot : db::kMainSlot).dialect();
    if (gUseNRVDocInfo)
        return ExpandVaultKeywords(keywordText, searchCodeTitle, searchSubject, searchVariantNote, searchVersionNote,
                                   sql);
    if (keywordText.isEmpty() || searchCodeTitle != 1)
        return QString();
    return expandTemplate(keywordText,
                          {QStringLiteral("tblZAV_DocInfoRegister.DocCode"),
                           QStringLiteral("tblZAV_DocInfoRegister.DocTitle")},
                          sql);
}

bool CheckVaultKeywordsSyntax(const QString& condition)
{
    try {
        db::Recordset rs;
        rs.open(vaultread::vault(), QStringLiteral("SELECT * FROM UtblDVX_Documents WHERE ") + condition
                                        + vaultread::vault().dialect().limit(1));
        return true;
    } catch (const std::exception& error) {
        QString description = describeError(error).description;
        description.replace(QStringLiteral("%'"), QStringLiteral("'")).replace(QStringLiteral("'%"), QStringLiteral("'"));
        ui::msgBox(description + QStringLiteral("\r\n\r\n") + condition, ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("DVX - Keywords Syntax Error"));
        return false;
    }
}

}  // namespace zav
