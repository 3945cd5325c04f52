#pragma once

#include <QDateTime>
#include <QString>

// The conditions the documents list and the variant and version lists
// share, as " AND ..." texts ("" when the criterion is any).
namespace zav {

namespace db {
class SqlDialect;
}

class QueryParams;

// "0123456": every status but OBSOLETE; otherwise the statuses whose digit
// 0-7 occurs; none of them: no condition.
QString WorkStatusCondition(const QString& digits);
// The column contains the text as typed (case aside, no wildcards), the
// text bound in params.
QString TextCondition(const db::SqlDialect& dialect, const QString& column, const QString& text, QueryParams& params);
// The version was created within the bounds, both included (an invalid
// bound is none).
QString CreatedCondition(const db::SqlDialect& dialect, const QDateTime& from, const QDateTime& to);
// The column contains one of the words (bound in params), or holds no text.
QString OfficeCondition(const db::SqlDialect& dialect, const QString& column, const QString& words,
                        QueryParams& params);

}  // namespace zav
