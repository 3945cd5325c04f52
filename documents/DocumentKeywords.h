#pragma once

#include "vault/VaultKeywords.h"

#include <QString>

// Keyword conditions of the documents queries. A keyword template is a
// sequence of units joined by AND, OR, NOT and parentheses; a unit is
// Chr(12) + " LIKE " or " NOT LIKE " + the term as typed + Chr(13). The term
// is never SQL: the expansion writes it as a case-insensitive "contains" test
// with the escaped term bound as a parameter, so no typed text reaches the
// statement or acts as a wildcard.
namespace zav {

namespace db {
class SqlDialect;
}

class QueryParams;

// A unit for the term: characters below code 32 removed (the separators
// among them), the rest kept as typed.
QString KeywordUnit(const QString& term, bool notLike = false);

// The own register's expansion (ExpandKeywordTemplate, VaultKeywords.h),
// over the document's code and title, the terms bound in params. Throws
// KeywordTemplateError for a malformed template.
QString ExpandDocKeywordsClause(const QString& keywordTemplate, const db::SqlDialect& dialect, QueryParams& params);

// Tries the template against the register; false after the box "Zavora -
// Keywords Syntax Error" naming what the database or the template check
// refused and the condition.
bool CheckKeywordsSyntax(const QString& keywordTemplate);

}  // namespace zav
