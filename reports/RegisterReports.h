#pragma once

#include "reports/GridReport.h"

// The register reports the main window's report menus run. Each returns
// true when it made a workbook (or met a failure after the report began),
// false when there was nothing to report or the input was refused.
namespace zav::reports {

// The frame of a report copied from a grid: the menu caption (with "&" as
// it shows) names the sheet and, in capitals, titles it; "ZAV - <caption>
// Report" titles its boxes.
FrameValues GridFrame(const QString& caption);

GridReport ImprovementsRegisterReport();
GridReport CorrectiveActionsReport();
GridReport SurveillancePlanReport();
GridReport SurveillanceFindingsReport();
GridReport ObjectivesReport();
GridReport ReviewActionsReport();

bool ReportImprovementsRegister();
bool ReportCorrectiveActions();
bool ReportSurveillancePlan();
bool ReportSurveillanceFindings();
bool ReportObjectives();
bool ReportReviewActions();

}  // namespace zav::reports
