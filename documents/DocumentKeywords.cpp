#include "documents/DocumentKeywords.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/TextHelpers.h"
#include "core/Globals.h"
#include "core/RegisterLoader.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/Prompt.h"
#include "vault/VaultKeywords.h"

#include <QRegularExpression>

namespace zav {

namespace {

constexpr QChar kColumn = QChar(12);
constexpr QChar kEnd = QChar(13);

// The text between units may only join and group them.
void checkConnective(const QString& text)
{
    static const QRegularExpression allowed(QStringLiteral("^(\\s|\\(|\\)|\\bAND\\b|\\bOR\\b|\\bNOT\\b)*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!allowed.match(text).hasMatch())
        throw KeywordTemplateError(QStringLiteral("Only AND, OR, NOT and parentheses may join keywords: ")
                                   + text.trimmed());
}

QString expandUnit(const QString& unit, const QStringList& columns, const db::SqlDialect& dialect,
                   QueryParams& params)
{
    bool negated = false;
    QString term;
    if (unit.startsWith(QLatin1String(" NOT LIKE "), Qt::CaseInsensitive)) {
        negated = true;
        term = unit.mid(10);
    } else if (unit.startsWith(QLatin1String(" LIKE "), Qt::CaseInsensitive)) {
        term = unit.mid(6);
    } else {
        throw KeywordTemplateError(QStringLiteral("A keyword is not written as a LIKE test: ") + unit.trimmed());
    }
    QStringList tests;
    for (const QString& column : columns) {
        const QString like = ContainsCondition(dialect, column, WithoutControlCharacters(term), params);
        tests << (negated ? QStringLiteral("NOT (") + like + QLatin1Char(')') : like);
    }
    return QLatin1Char('(') + tests.join(negated ? QStringLiteral(" AND ") : QStringLiteral(" OR "))
        + QLatin1Char(')');
}

}  // namespace

QString KeywordUnit(const QString& term, bool notLike)
{
    return kColumn + (notLike ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + WithoutControlCharacters(term)
        + kEnd;
}

QString ExpandKeywords(const QString& keywordTemplate, const QStringList& columns, const db::SqlDialect& dialect,
                       QueryParams& params)
{
    if (keywordTemplate.isEmpty())
        return QString();
    QString out;
    QString joins;  // every connective, for the parenthesis count
    qsizetype pos = 0;
    bool anyUnit = false;
    while (pos < keywordTemplate.size()) {
        const qsizetype start = keywordTemplate.indexOf(kColumn, pos);
        const QString between = keywordTemplate.mid(pos, start < 0 ? -1 : start - pos);
        if (between.contains(kEnd))
            throw KeywordTemplateError(QStringLiteral("A keyword is not complete."));
        checkConnective(between);
        out += between;
        joins += between;
        if (start < 0)
            break;
        const qsizetype end = keywordTemplate.indexOf(kEnd, start + 1);
        if (end < 0)
            throw KeywordTemplateError(QStringLiteral("A keyword is not complete."));
        const QString unit = keywordTemplate.mid(start + 1, end - start - 1);
        if (unit.contains(kColumn))
            throw KeywordTemplateError(QStringLiteral("A keyword is not complete."));
        out += expandUnit(unit, columns, dialect, params);
        anyUnit = true;
        pos = end + 1;
    }
    if (!anyUnit) {
        if (out.trimmed().isEmpty())
            return QString();
        throw KeywordTemplateError(QStringLiteral("The keyword condition holds no keyword."));
    }
    int depth = 0;
    for (QChar c : joins) {
        depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        if (depth < 0)
            break;
    }
    if (depth != 0)
        throw KeywordTemplateError(QStringLiteral("The parentheses of the keyword condition do not match."));
    return out;
}

QString ExpandDocKeywordsClause(const QString& keywordTemplate, const db::SqlDialect& dialect, QueryParams& params)
{
    return ExpandKeywords(keywordTemplate,
                          {QStringLiteral("tblZAV_DocInfoRegister.DocCode"), QStringLiteral("tblZAV_DocInfoRegister.DocTitle")},
                          dialect, params);
}

bool CheckKeywordsSyntax(const QString& keywordTemplate)
{
    const auto refuse = [&keywordTemplate](QString description) {
        description.replace(QStringLiteral("%'"), QStringLiteral("'")).replace(QStringLiteral("'%"), QStringLiteral("'"));
        QString shown = keywordTemplate;
        shown.replace(kColumn, QString()).replace(kEnd, QString());
        ui::msgBox(description + QStringLiteral("\r\n\r\n") + shown, ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("Zavora - Keywords Syntax Error"));
        return false;
    };
    if (gUseNRVDocInfo) {
        QString condition;
        try {
            condition = BuildKeywordsWhereClause(keywordTemplate, 1, 0, 0, 0);
        } catch (const std::exception& error) {
            QString shown = keywordTemplate;
            shown.replace(kColumn, QString()).replace(kEnd, QString());
            ui::msgBox(describeError(error).description + QStringLiteral("\r\n\r\n") + shown, ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, QStringLiteral("DVX - Keywords Syntax Error"));
            return false;
        }
        return condition.isEmpty() || CheckVaultKeywordsSyntax(condition);
    }
    try {
        db::Connection& conn = gMainConnection();
        QueryParams params;
        const QString condition = ExpandDocKeywordsClause(keywordTemplate, conn.dialect(), params);
        QVariantList values;
        const QString sql = params.finish(QStringLiteral("SELECT CatalogueID FROM tblZAV_DocInfoRegister WHERE ")
                                              + (condition.isEmpty() ? QStringLiteral("1 = 1") : condition)
                                              + conn.dialect().limit(1),
                                          values);
        db::Recordset rs;
        rs.open(conn, sql, values);
        return true;
    } catch (const std::exception& error) {
        ClearConnectionErrors();
        return refuse(describeError(error).description);
    }
}

}  // namespace zav
