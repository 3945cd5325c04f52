#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RowStore.h"
#include "platform/excel/Workbook.h"

#include <QString>
#include <functional>

namespace zav::ui {
class DataGrid;
}

// The document review register: the sheet "Document Review" with one row
// per document version, columns A to O (system, type, code, next review,
// work status, priority, variant and its definition, version, approval,
// author, owner, office), sorted by the next review date in E.
namespace zav::reports {

inline const QString kDocumentReviewTitle = QStringLiteral("ZAV - Documented Information Review Report");

// --- The sheet both review registers write ---

// Logo, title and the heading row; fromGrid gives the grid report's widths
// and its E heading. Throws ExcelError.
void WriteDocumentReviewHeadings(excel::Worksheet& sheet, bool fromGrid);

// The rows' block formats (the report's conditional formats, the sort by E,
// borders, alignment and filter) and the footer, the rows being 6 to
// lastRow; blockFormats false leaves out all but the footer. Each step that
// fails is skipped.
void FinishDocumentReviewSheet(excel::Worksheet& sheet, int lastRow, bool blockFormats,
                               const std::function<void(excel::Worksheet&, int lastRow)>& formats);

// The link of a version's document code: its external link when that is a
// local path or a web address (none for anything else), else its own file
// in the register's repository.
QString DocumentReviewLink(const QVariant& externalPath, const QVariant& repositoryPath, const QVariant& folderID,
                           const QVariant& catalogueID, const QVariant& fileVerExtension, const QVariant& fileType);

// --- From the database ---

// The versions in force (APPROVED and CERT FINAL) of the own register, with
// their variants, documents, types, systems, themes and definitions, by
// next review, type, priority (highest first), title, code, catalogue id,
// variant (highest first), creation (newest first) and version. Throws
// DbError.
QString DocumentVersionsInForceSql(const db::SqlDialect& dialect);
void QueryDocumentVersionsInForce(db::Connection& connection, db::RowStore& versions);

// Writes the versions into the workbook's report sheet; false when the
// sheet cannot be opened.
bool WriteDocumentReviewStatus(excel::Workbook& book, const db::RowStore& versions);

// The review register of the versions in force, when the documents grid
// holds any row ("nothing to report" otherwise). False when it made no
// workbook: no grid, nothing to report, or the query failed (its error box
// shown).
bool ReportDocumentReviewStatus(ui::DataGrid* documentsGrid, db::Connection& connection);
bool ReportDocumentReviewStatus();

}  // namespace zav::reports
