#pragma once

#include "platform/db/SqlDialect.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// The vault's document query, apart from any control: what to list, the SQL
// that lists it in the vault connection's dialect, and the rows it gives.
namespace zav {

class QueryParams;

// The criteria of a vault document list. Typed texts are plain: the SQL
// writer makes them literal.
struct VaultDocumentCriteria
{
    QString categories;  // ";"-list of vault category ids; empty lists nothing
    QString ownerLike;
    QString authorLike;
    int themeFilter = 0;  // 0 or -1: any
    int eventFilter = 0;
    QDateTime createdFrom;
    QDateTime createdTo;
    QString transmittalLike;
    QString officeWords;          // blank-separated; any one, or no office
    QString workStatusSet;        // digits of the work statuses to list
    int minPriority = 1;          // 1 or less: any
    int archiveBox = 0;           // > 0 that box; 0 not archived; < 0 either
    QString sortName = QStringLiteral("DEFAULT");
    // A keyword template (VaultKeywords.h) and the columns it searches, each
    // switch 1 = on.
    QString keywordText;
    int searchCodeTitle = 0;
    int searchSubject = 0;
    int searchVariantNote = 0;
    int searchVersionNote = 0;
    // The variants and versions lists apply the created range only when set.
    bool useDateRange = true;
    // Only the columns a pick-list shows (CatalogueID, DocCode, DocTitle).
    bool pickListColumns = false;
};

// The column contains the plain text: a case-insensitive LIKE with the text
// escaped and bound in params (ContainsCondition: a text too long to look
// for, or holding a NUL, is refused in words).
QString VaultContainsTerm(const db::SqlDialect& dialect, const QString& column, const QString& text,
                          QueryParams& params);
// The condition of a work-status digit set: every status but OBSOLETE for
// "0123456", else the statuses whose digits occur; "" for none.
QString VaultWorkStatusTerm(const QString& set);
// The keyword condition of the criteria, its keywords bound in params; ""
// when there is none.
QString VaultKeywordTerm(const VaultDocumentCriteria& criteria, const db::SqlDialect& dialect, QueryParams& params);

// The category ids of a ";"-list, in their order; blanks and non-numbers
// are dropped.
QList<int> VaultCategoryIDs(const QString& categories);

// " ORDER BY ..." of the list query for a sort name of the documents grid
// ("DEFAULT" is "Category"); "" for a name it has none for, which leaves the
// rows unordered.
QString GetVaultOrderBy(const QString& sortName, const db::SqlDialect& dialect);

// The whole list query with "?" for the typed texts, whose values go into
// params in their order; the empty text when no category is given. Throws
// DbError (3001) for a text that cannot be looked for.
QString VaultDocumentListSql(const VaultDocumentCriteria& criteria, const db::SqlDialect& dialect,
                             QVariantList& params);

// The columns a pick list needs, as the query names them.
struct VaultDocumentRow
{
    int catalogueID = 0;
    QString code;   // trimmed
    QString title;
    QString certificate;  // code and title as the lists show a document
};


}  // namespace zav
