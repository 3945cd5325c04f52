#pragma once

#include "reports/GridReport.h"

// The inspection, measuring and test equipment register copied from the
// dashboard's equipment grid into 18 columns A to R.
namespace zav::reports {

GridReport IMTERegisterReport();
bool ReportIMTERegister();

}  // namespace zav::reports
