#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

// Keyword conditions of the vault's document queries. A keyword template
// holds units, each Chr(12) + " LIKE " or " NOT LIKE " + a keyword as typed
// + Chr(13), joined by parentheses, AND, OR and NOT. The keywords are plain
// text: the expansion writes each one as a bound, escaped, case-insensitive
// "contains" test in the dialect of the connection it is meant for.
namespace zav {

namespace db {
class SqlDialect;
}
class QueryParams;

inline constexpr QChar kKeywordColumnMark = QChar(12);
inline constexpr QChar kKeywordEndMark = QChar(13);

// A template that is not units, blanks, AND, OR, NOT and balanced
// parentheses.
class KeywordTemplateError : public std::runtime_error
{
public:
    explicit KeywordTemplateError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The test that a column contains a keyword (plain text, characters below
// code 32 removed), as the caller writes it: a literal or a bound value.
using KeywordContainsTest = std::function<QString(const QString& column, const QString& keyword)>;

// The one expansion of a template, for the vault and the own register alike:
// each unit becomes "(" + its test on every column, joined by OR (by AND of
// negated tests for a NOT LIKE unit) + ")"; the glue is copied without end
// marks; "" for an empty template. A unit without its end mark runs to the
// end of the template. Throws KeywordTemplateError for glue other than
// blanks, AND, OR, NOT and parentheses, for parentheses that do not pair
// (they would reach past the caller's own), and for a unit that is not a
// LIKE or NOT LIKE test.
QString ExpandKeywordTemplate(const QString& keywordTemplate, const QStringList& columns,
                              const KeywordContainsTest& contains);

// The finished condition of a template: every unit one parenthesised group
// testing each switched-on column (code and title, subject, variant note,
// version note), joined by OR, or by AND for a NOT LIKE unit; "" for an
// empty template. The vault's columns while documents come from the vault,
// else the own register's code and title. The dialect defaults to the
// vault connection's (the main connection's for the own register).
// The keywords are bound in params (ContainsCondition). Throws
// KeywordTemplateError as ExpandKeywordTemplate does, and DbError (3001) for
// a keyword too long to look for.
QString BuildKeywordsWhereClause(const QString& keywordText, int searchCodeTitle, int searchSubject,
                                 int searchVariantNote, int searchVersionNote, QueryParams& params,
                                 const db::SqlDialect* dialect = nullptr);

// The same always over the vault's columns, in the given dialect.
QString ExpandVaultKeywords(const QString& keywordText, int searchCodeTitle, int searchSubject,
                            int searchVariantNote, int searchVersionNote, const db::SqlDialect& dialect,
                            QueryParams& params);

// Whether the vault accepts the condition on its documents, its keywords
// bound in params; false after the box "DVX - Keywords Syntax Error" (why, in
// words, a blank line, the condition with its keywords written in).
bool CheckVaultKeywordsSyntax(const QString& condition, const QueryParams& params);

}  // namespace zav
