/*
 * Turns a keyword template into an SQL condition and can try that condition on the vault.
 * ExpandKeywordTemplate cuts the template into glue, which checkedGlue admits into the SQL, and
 * units, which expandUnit turns into one test per column. The tests come from a callback;
 * boundContains supplies one that collects the keywords in a QueryParams, so that object must go
 * along with the condition until finish is called. CheckVaultKeywordsSyntax makes that call, runs
 * the statement and, when it fails, shows the condition with its values put back.
 */
#include "vault/VaultKeywords.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/TextHelpers.h"
#include "core/Globals.h"
#include "core/RegisterLoader.h"
#include "platform/db/Slots.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/Prompt.h"
#include "vault/VaultRead.h"

#include <QRegularExpression>
#include <QStringList>

namespace zav {

namespace {

// Text between units reaches the SQL as it stands: only joins and groups,
// and parentheses that close no more than they open, so that the condition
// stays inside the parentheses its caller puts round it.
QString checkedGlue(const QString& glue, int& depth)
{
    // depth carries the count of open parentheses from one piece of glue to the next, so a group
    // may open before one unit and close after another. Parentheses typed inside a keyword do not
    // pass through here and do not count.
    QString kept = glue;
    kept.remove(kKeywordEndMark);
    // The word boundaries keep run-together words such as ANDOR from passing as two joins.
    static const QRegularExpression allowed(QStringLiteral("^(\\s|\\(|\\)|\\bAND\\b|\\bOR\\b|\\bNOT\\b)*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!allowed.match(kept).hasMatch())
        throw KeywordTemplateError(QStringLiteral("Only AND, OR, NOT and parentheses may join keywords: ")
                                   + kept.trimmed());
    for (QChar c : kept) {
        depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        // Stopping at the first negative depth catches ")(", which ends at 0 but closes before it
        // opens.
        if (depth < 0)
            break;
    }
    if (depth < 0)
        throw KeywordTemplateError(QStringLiteral("The parentheses of the keyword condition do not match."));
    return kept;
}

QString expandUnit(const QString& unit, const QStringList& columns, const KeywordContainsTest& contains)
{
    // " NOT LIKE " has 10 characters and " LIKE " has 6, so mid starts at the first character of
    // the keyword.
    const bool negated = unit.startsWith(QLatin1String(" NOT LIKE "), Qt::CaseInsensitive);
    QString keyword;
    if (negated)
        keyword = unit.mid(10);
    else if (unit.startsWith(QLatin1String(" LIKE "), Qt::CaseInsensitive))
        keyword = unit.mid(6);
    else
        throw KeywordTemplateError(QStringLiteral("A keyword is not written as a LIKE test: ")
                                   + WithoutControlCharacters(unit).trimmed());
    keyword = WithoutControlCharacters(keyword);
    QStringList tests;
    for (const QString& column : columns) {
        const QString like = contains(column, keyword);
        tests << (negated ? QStringLiteral("NOT (") + like + QLatin1Char(')') : like);
    }
    // The outer parentheses keep a unit's OR from mixing with an AND in the glue. For columns A
    // and B a LIKE unit gives (A-test OR B-test) and a NOT LIKE unit (NOT (A-test) AND NOT
    // (B-test)), so a row that has the keyword in either column fails the latter.
    return QLatin1Char('(') + tests.join(negated ? QLatin1String(" AND ") : QLatin1String(" OR ")) + QLatin1Char(')');
}

// The statements carry their keywords bound, as every filter does.
KeywordContainsTest boundContains(const db::SqlDialect& dialect, QueryParams& params)
{
    // The lambda holds references, so it must not outlive the dialect and params; both callers use
    // it up within one call.
    return [&dialect, &params](const QString& column, const QString& keyword) {
        return ContainsCondition(dialect, column, keyword, params);
    };
}

// The condition as the user reads it: each bound pattern written in quotes.
QString conditionShown(const QString& condition, const QueryParams& params)
{
    QVariantList values;
    const QString marked = params.finish(condition, values);
    QString out;
    int next = 0;
    for (const QChar c : marked) {
        // The n-th question mark takes the n-th value; once the values are used up, a question
        // mark is copied as it stands.
        if (c == QLatin1Char('?') && next < values.size())
            out += QLatin1Char('\'') + values.at(next++).toString() + QLatin1Char('\'');
        else
            out += c;
    }
    return out;
}

}  // namespace

QString ExpandKeywordTemplate(const QString& keywordTemplate, const QStringList& columns,
                              const KeywordContainsTest& contains)
{
    QString out;
    int depth = 0;
    qsizetype pos = 0;
    while (pos < keywordTemplate.size()) {
        const qsizetype mark = keywordTemplate.indexOf(kKeywordColumnMark, pos);
        if (mark < 0) {
            out += checkedGlue(keywordTemplate.mid(pos), depth);
            break;
        }
        out += checkedGlue(keywordTemplate.mid(pos, mark - pos), depth);
        // A unit without its end mark runs to the end of the template.
        qsizetype end = keywordTemplate.indexOf(kKeywordEndMark, mark + 1);
        if (end < 0)
            end = keywordTemplate.size();
        out += expandUnit(keywordTemplate.mid(mark + 1, end - mark - 1), columns, contains);
        pos = end + 1;
    }
    // The glue check only catches closing too much; a group still open shows up here, after the
    // last piece.
    if (depth != 0)
        throw KeywordTemplateError(QStringLiteral("The parentheses of the keyword condition do not match."));
    return out;
}

QString ExpandVaultKeywords(const QString& keywordText, int searchCodeTitle, int searchSubject,
                            int searchVariantNote, int searchVersionNote, const db::SqlDialect& dialect,
                            QueryParams& params)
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
    return ExpandKeywordTemplate(keywordText, columns, boundContains(dialect, params));
}

QString BuildKeywordsWhereClause(const QString& keywordText, int searchCodeTitle, int searchSubject,
                                 int searchVariantNote, int searchVersionNote, QueryParams& params,
                                 const db::SqlDialect* dialect)
{
    const db::SqlDialect& sql =
        dialect ? *dialect : db::slot(gUseNRVDocInfo ? db::kVaultSlot : db::kMainSlot).dialect();
    if (gUseNRVDocInfo)
        return ExpandVaultKeywords(keywordText, searchCodeTitle, searchSubject, searchVariantNote, searchVersionNote,
                                   sql, params);
    // The own register is searched by code and title alone, so the other three switches have no
    // effect here.
    if (searchCodeTitle != 1)
        return QString();
    return ExpandKeywordTemplate(keywordText,
                                 {QStringLiteral("tblZAV_DocInfoRegister.DocCode"),
                                  QStringLiteral("tblZAV_DocInfoRegister.DocTitle")},
                                 boundContains(sql, params));
}

bool CheckVaultKeywordsSyntax(const QString& condition, const QueryParams& params)
{
    try {
        QVariantList values;
        // The condition stands directly after WHERE, so it must not be empty; limit(1) keeps the
        // trial to a single row.
        const QString sql = params.finish(QStringLiteral("SELECT * FROM UtblDVX_Documents WHERE ") + condition
                                              + vaultread::vault().dialect().limit(1),
                                          values);
        db::Recordset rs;
        rs.open(vaultread::vault(), sql, values);
        return true;
    } catch (const std::exception& error) {
        ClearConnectionErrors();
        QString shown = vaultread::failureText(error) + QStringLiteral("\r\n\r\n") + conditionShown(condition, params);
        // A pattern '%pump%' first loses its closing percent sign, then its opening one, and reads
        // 'pump'.
        shown.replace(QStringLiteral("%'"), QStringLiteral("'")).replace(QStringLiteral("'%"), QStringLiteral("'"));
        ui::msgBox(shown, ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("DVX - Keywords Syntax Error"));
        return false;
    }
}

}  // namespace zav
