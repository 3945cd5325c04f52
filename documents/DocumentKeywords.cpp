/*
 * Turns typed keywords into template units, expands templates into conditions on the own register,
 * and tests a template before it is used. The test runs the real expansion in a real query, so
 * whatever the template check or the database rejects is found there and shown to the user. When
 * gUseNRVDocInfo is set, the vault's builder and check take over.
 */
#include "documents/DocumentKeywords.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/TextHelpers.h"
#include "core/Globals.h"
#include "core/RegisterLoader.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/Prompt.h"

namespace zav {

QString KeywordUnit(const QString& term, bool notLike)
{
    // "pump" becomes the column mark, " LIKE ", pump and the end mark. Control characters are
    // dropped because a mark inside the term would end the unit early.
    return kKeywordColumnMark + (notLike ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE "))
        + WithoutControlCharacters(term) + kKeywordEndMark;
}

QString ExpandDocKeywordsClause(const QString& keywordTemplate, const db::SqlDialect& dialect, QueryParams& params)
{
    return ExpandKeywordTemplate(
        keywordTemplate,
        {QStringLiteral("tblZAV_DocInfoRegister.DocCode"), QStringLiteral("tblZAV_DocInfoRegister.DocTitle")},
        [&dialect, &params](const QString& column, const QString& keyword) {
            // Called for a column and a keyword at a time; the term goes into params, and only the
            // condition text is returned.
            return ContainsCondition(dialect, column, keyword, params);
        });
}

bool CheckKeywordsSyntax(const QString& keywordTemplate)
{
    const auto refuse = [&keywordTemplate](QString description) {
        // Wildcards beside quotes are taken out of the message, so '%pump%' reads 'pump', as the
        // user typed it.
        description.replace(QStringLiteral("%'"), QStringLiteral("'")).replace(QStringLiteral("'%"), QStringLiteral("'"));
        QString shown = keywordTemplate;
        shown.remove(kKeywordColumnMark).remove(kKeywordEndMark);
        ui::msgBox(description + QStringLiteral("\r\n\r\n") + shown, ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("Zavora - Keywords Syntax Error"));
        return false;
    };
    if (gUseNRVDocInfo) {
        QString condition;
        QueryParams vaultParams;
        try {
            condition = BuildKeywordsWhereClause(keywordTemplate, 1, 0, 0, 0, vaultParams);
        } catch (const std::exception& error) {
            QString shown = keywordTemplate;
            shown.remove(kKeywordColumnMark).remove(kKeywordEndMark);
            ui::msgBox(describeError(error).description + QStringLiteral("\r\n\r\n") + shown, ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, QStringLiteral("DVX - Keywords Syntax Error"));
            return false;
        }
        // An empty condition has nothing to test and passes.
        return condition.isEmpty() || CheckVaultKeywordsSyntax(condition, vaultParams);
    }
    try {
        db::Connection& conn = gMainConnection();
        QueryParams params;
        // An empty condition becomes "1 = 1", so the statement stays valid. One row is enough,
        // since only an error matters and not what is found.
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
