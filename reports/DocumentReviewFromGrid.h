#pragma once

#include "platform/excel/Workbook.h"

namespace zav::ui {
class DataGrid;
}

// The document review register written from the documents panel's rows, as
// the grid shows them, without links, its next review dates coloured and
// sorted. No command runs it.
namespace zav::reports {

// Writes the grid's rows into the workbook's report sheet; false when the
// sheet cannot be opened.
bool WriteDocumentReviewFromGrid(excel::Workbook& book, const ui::DataGrid& grid);

// Copies the grid into a new workbook and hands it over; false when it made
// none (no grid, or "nothing to report").
bool ReportDocumentReviewFromGrid(ui::DataGrid* grid);
bool ReportDocumentReviewFromGrid();

}  // namespace zav::reports
