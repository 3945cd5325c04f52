#pragma once

#include "reports/GridReport.h"

// The accidents, incidents and hazards register copied from the dashboard's
// incident grid into 30 columns A to AD.
namespace zav::reports {

// Conditional formats of the register sheet from row 6: "Overdue" the target
// close dates (S), "RiskLevels" the level names (Q), "Notifiable" the flags
// (O).
void FormatIncidentsRegisterReport(excel::Worksheet& sheet, int lastRow, const QString& kind);

GridReport IncidentsRegisterReport();
bool ReportIncidentsRegister();

}  // namespace zav::reports
