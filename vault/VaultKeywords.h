#pragma once

#include <QString>

// Keyword conditions of the vault's document queries. A keyword template
// holds units, each Chr(12) + " LIKE " or " NOT LIKE " + a keyword as typed
// + Chr(13), joined by parentheses, AND, OR and NOT. The keywords are plain
// text: the expansion writes each one as a quoted, escaped, case-insensitive
// "contains" test in the dialect of the connection it is meant for.
namespace zav {

namespace db {
class SqlDialect;
}

// The finished condition of a template: every unit one parenthesised group
// testing each switched-on column (code and title, subject, variant note,
// version note), joined by OR, or by AND for a NOT LIKE unit; "" for an
// empty template. The vault's columns while documents come from the vault,
// else the own register's code and title. The dialect defaults to the
// vault connection's (the main connection's for the own register).
// Throws db::DbError for a template whose glue is more than parentheses,
// AND, OR and NOT.
QString BuildKeywordsWhereClause(const QString& keywordText, int searchCodeTitle, int searchSubject,
                                 int searchVariantNote, int searchVersionNote,
                                 const db::SqlDialect* dialect = nullptr);

// The same always over the vault's columns, in the given dialect.
QString ExpandVaultKeywords(const QString& keywordText, int searchCodeTitle, int searchSubject,
                            int searchVariantNote, int searchVersionNote, const db::SqlDialect& dialect);

// Whether the vault accepts the condition on its documents; false after the
// box "DVX - Keywords Syntax Error" (the vault's reason, a blank line, the
// condition).
bool CheckVaultKeywordsSyntax(const QString& condition);

}  // namespace zav
