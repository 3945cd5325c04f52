#pragma once

#include "documents/DocumentFilter.h"
#include "vault/VaultDocumentQuery.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <array>
#include <optional>

class QLabel;

// The register query that fills a documents grid: one row per version that
// passes the filter, or one per document in the collapsed view.
namespace zav {

namespace db {
class SqlDialect;
}
namespace ui {
class GridModel;
}

// What the own register's list takes of the documents list's arguments
// (the vault's own ones are not among them). Texts are as typed.
struct DocumentListArgs
{
    QString typeIDs;  // "1;2;5"; empty lists nothing
    QString ownerText;
    QString authorText;
    int themeID = 0;  // 0 or -1: any
    QDateTime createdFrom;
    QDateTime createdTo;
    QString officeText;  // words; a variant matches one of them or has no office
    std::array<int, 4> keywordFlags{1, 0, 0, 0};
    QString keywordCondition;  // a keyword template
    QString workStatusDigits = QStringLiteral("0123456");
    int minPriority = 1;
    int systemID = -1;  // above 0: that system and every-system documents
    QString sortName = QStringLiteral("DEFAULT");
    short view = 0;  // 0 collapsed (one row per document), else expanded
    QString reselectText;  // Certificate or CatalogueName of the row to choose
    bool clearAndChoose = true;
    QLabel* progressLabel = nullptr;
    std::optional<int> variantLevel;
    std::optional<QString> versionLevel;
};

// The arguments the documents panel passes for the filter, sort and view.
DocumentListArgs DocumentListArgsFromFilter(const DocumentFilter& filter, const QString& sortName, short view);

// The vault's criteria for the filter and sort, while documents come from
// the vault (texts as typed; every archive state).
VaultDocumentCriteria VaultCriteriaFromFilter(const DocumentFilter& filter, const QString& sortName);

// The statement for the arguments; "" when the type list is empty. Throws
// KeywordTemplateError for a malformed keyword condition.
QString DocumentListQuery(const DocumentListArgs& args, const db::SqlDialect& dialect, QVariantList& values);

// Fills the grid (the columns of DocumentsGrid) through the main connection
// and returns the chosen row (the last matching the reselect text, else the
// first), current and tagged; -1 for an empty grid. A failure shows "[Error
// <n>] <description>" titled "ZAV - Retrieve Document List".
int RetrieveDocumentList(ui::GridModel& grid, const DocumentListArgs& args);

}  // namespace zav
