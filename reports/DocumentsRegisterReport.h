#pragma once

#include "platform/excel/Workbook.h"

namespace zav::ui {
class DataGrid;
}

// The documented information register: every row of the documents panel's
// grid (own documents or the vault's), in its order, on the sheet
// "Documented Information" under a filtered heading row A5:Q5.
namespace zav::reports {

// Writes the grid into the workbook's report sheet; vaultRows moves the
// title to B2 and shows the event column in place of the system's. False
// when the sheet cannot be opened.
bool WriteDocumentsRegister(excel::Workbook& book, const ui::DataGrid& grid, bool vaultRows);

// Copies the grid into a new workbook and hands it over; false when it made
// none (no grid, or "nothing to report").
bool ReportZAVDocumentsRegister(ui::DataGrid* grid);
// The same from the dashboard's documents grid, vault rows while documented
// information comes from the vault.
bool ReportZAVDocumentsRegister();

}  // namespace zav::reports
