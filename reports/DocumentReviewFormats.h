#pragma once

#include "platform/excel/Workbook.h"

#include <QString>

namespace zav::reports {

// The conditional formats of the document review register, data from row 6
// to lastRow: "Overdue" colours the next review dates (E) against now,
// "PriorityLevels" the priority names (G). Any other kind (compared exactly)
// adds nothing. A spreadsheet failure reaches the caller as ExcelError.
void FormatDocumentReviewReport(excel::Worksheet& sheet, int lastRow, const QString& kind);

}  // namespace zav::reports
