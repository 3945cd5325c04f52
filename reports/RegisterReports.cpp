/*
 * Describes six register grids as sheet reports and hands each description to RunGridReport. A
 * builder lists the grid's columns in sheet order, so a column's place in the list fixes its
 * letter, and the conditional formats in RegisterFormats colour fixed letters. Inserting, removing
 * or moving a column therefore means checking those letters as well. The formats travel in the
 * description as a callback that takes the sheet and its last data row; two of the reports have
 * none.
 */
#include "reports/RegisterReports.h"

#include "actionservice/ActionsGrid.h"
#include "improvements/ImprovementsGrid.h"
#include "reports/RegisterFormats.h"
#include "review/ReviewGrids.h"
#include "surveillance/ADIPlan.h"
#include "surveillance/FindingsGrid.h"

namespace zav::reports {

namespace {

constexpr CellKind T = CellKind::Text;
constexpr CellKind R = CellKind::Reference;
constexpr CellKind D = CellKind::Date;

using Formats = std::function<void(excel::Worksheet&, int lastRow)>;

// A report of a register grid: its grid, caption, the grid's columns in the
// sheet's order with their kinds, the register's design and its formats.
GridReport gridReport(const char* gridName, const char* caption,
                      std::initializer_list<std::pair<const char*, CellKind>> columns, QList<ui::GridColumn> design,
                      Formats formats = {})
{
    GridReport report;
    report.gridName = QLatin1String(gridName);
    report.frame = GridFrame(QLatin1String(caption));
    for (const auto& [name, kind] : columns)
        report.columns << GridReportColumn{QLatin1String(name), kind};
    report.design = std::move(design);
    // Left out, formats is an empty std::function, which throws when called; FinishRegisterSheet
    // tests for that first.
    report.formats = std::move(formats);
    return report;
}

}  // namespace

FrameValues GridFrame(const QString& caption)
{
    // The fields not set here keep their defaults: title in A2, headings in row 5, data from row
    // 6. The register formats colour these layouts from row 6, so a change of firstDataRow has to
    // be made there too.
    FrameValues frame;
    frame.sheetName = caption;
    frame.title = caption.toUpper();
    frame.emptyTitle = frame.failureTitle = QStringLiteral("ZAV - ") + caption + QStringLiteral(" Report");
    return frame;
}

// Risk Level in I, Respond By in O.
GridReport ImprovementsRegisterReport()
{
    // RiskLevel is the ninth pair, hence I, and ResponseDue the fifteenth, hence O;
    // FormatImprovementsRegister relies on both. The grid object is a temporary, and its column
    // list is taken by value into the report.
    return gridReport("ssgrdSIR", "NCR & Improvements Register",
                      {{"SIRReference", R},      {"SystemName", T},       {"SIRDetails", T},
                       {"DateRaised", D},        {"SIRInitiator", T},     {"SIRScope", T},
                       {"SIRType", T},           {"SIRClassification", T}, {"RiskLevel", T},
                       {"SIRStatus", T},         {"IssuedTo", T},         {"IssuedToPosition", T},
                       {"IssuedCompany", T},     {"IssuedDate", D},       {"ResponseDue", D},
                       {"ADIReference", R},      {"QADocument", T},       {"Location", T},
                       {"Department", T},        {"ProjectNumber", R},    {"ProjectName", T},
                       {"ClientName", T},        {"CorrectiveAction", T}, {"RootCause", T},
                       {"PreventiveAction", T}},
                      ImprovementsGrid().gridColumns(),
                      [](excel::Worksheet& sheet, int lastRow) {
                          // The kind texts are compared exactly, so a misspelt one adds no rules
                          // and raises no error. An ExcelError in this call leaves the lambda, and
                          // the Overdue rules are then not reached.
                          FormatImprovementsRegister(sheet, lastRow, QStringLiteral("RiskLevels"));
                          FormatImprovementsRegister(sheet, lastRow, QStringLiteral("Overdue"));
                      });
}

// Priority in J, For Action By in K.
GridReport CorrectiveActionsReport()
{
    return gridReport("ssgrdCorrectiveActions", "Corrective Actions Register",
                      {{"Reference", R},   {"ZAVModule", T},     {"ActionTitle", T},   {"ActionDescription", T},
                       {"ActionType", T},  {"SystemName", T},    {"DateRaised", D},    {"ByDepartment", T},
                       {"ByWho", T},       {"PriorityLevel", T}, {"ByWhen", D},        {"DateClosed", D},
                       {"ActionReply", T}, {"Location", T},      {"Department", T},    {"Project", T}},
                      ActionsGrid().gridColumns(),
                      [](excel::Worksheet& sheet, int lastRow) {
                          FormatCorrectiveActionsRegister(sheet, lastRow, QStringLiteral("PriorityLevels"));
                          FormatCorrectiveActionsRegister(sheet, lastRow, QStringLiteral("Overdue"));
                      });
}

// Risk Level D, Planned Start E, Actual End H, Cancelled I, Discontinued J.
GridReport SurveillancePlanReport()
{
    // Pairs after Discontinued lie to the right of the coloured columns, so adding one there
    // shifts no rule.
    return gridReport("ssgrdADIPlan", "Surveillance Plan",
                      {{"ADIReference", R}, {"ADIType", T},       {"ZAVSystem", T},    {"RiskLevel", T},
                       {"PlannedStart", D}, {"PlannedEnd", D},    {"ActualStart", D},  {"ActualEnd", D},
                       {"Cancelled", CellKind::YesNo},            {"Discontinued", CellKind::YesNo},
                       {"PlannedScope", T}, {"ADIProvider", T},   {"ADILead", T},      {"Location", T},
                       {"Department", T},   {"JobNo", R},         {"JobName", T},      {"ClientName", T}},
                      ADIPlanGrid().gridColumns(),
                      [](excel::Worksheet& sheet, int lastRow) {
                          // Each kind runs as a finishing step of its own: if "Overdue" meets an
                          // ExcelError, the rules it had added stay, and "Cancelled" and
                          // "Discontinued" are still tried.
                          for (const char* kind : {"RiskLevels", "Overdue", "Cancelled", "Discontinued"})
                              Finishing([&] { FormatSurveillanceReport(sheet, lastRow, QLatin1String(kind)); });
                      });
}

// Result E, Resolved H.
GridReport SurveillanceFindingsReport()
{
    return gridReport("ssgrdADIFindings", "Surveillance Findings",
                      {{"ADIReference", R}, {"ADIType", T},     {"Finding", T},  {"SIRType", T},
                       {"Result", T},       {"ZAVDocument", T}, {"ClauseNo", R}, {"Resolved", CellKind::UpperYesNo}},
                      FindingsGrid().gridColumns(),
                      [](excel::Worksheet& sheet, int lastRow) {
                          // FormatSurveillanceReport also serves the plan, and the kind alone
                          // picks the column: "Overdue" would colour E, which holds Result on this
                          // sheet. Pass just the kinds that belong to this layout.
                          for (const char* kind : {"Result", "Resolved"})
                              Finishing([&] { FormatSurveillanceReport(sheet, lastRow, QLatin1String(kind)); });
                      });
}

GridReport ObjectivesReport()
{
    // No formats are passed, so PriorityLevel shows in G without colours.
    return gridReport("ssgrdObjectives", "Objectives & Targets",
                      {{"ZAVSystem", T}, {"Objective", T}, {"TargetDate", D}, {"Progress", T},
                       {"CompletedOn", D}, {"Outcome", T}, {"PriorityLevel", T}},
                      ObjectivesGridColumns());
}

GridReport ReviewActionsReport()
{
    // Close to the corrective actions columns, but without ZAVModule and SystemName, so
    // PriorityLevel falls in H and ByWhen in I. The letters of FormatCorrectiveActionsRegister do
    // not fit this sheet.
    return gridReport("ssgrdReviewActions", "Review Actions Register",
                      {{"Reference", R},  {"ActionTitle", T},  {"ActionDescription", T}, {"ActionType", T},
                       {"DateRaised", D}, {"ByDepartment", T}, {"ByWho", T},             {"PriorityLevel", T},
                       {"ByWhen", D},     {"DateClosed", D},   {"ActionReply", T},       {"Location", T},
                       {"Department", T}, {"Project", T}},
                      ReviewActionsGrid().gridColumns());
}

bool ReportImprovementsRegister()
{
    // The description is built anew on each run, with the grid's column design read at that
    // moment.
    return RunGridReport(ImprovementsRegisterReport());
}

bool ReportCorrectiveActions()
{
    return RunGridReport(CorrectiveActionsReport());
}

bool ReportSurveillancePlan()
{
    return RunGridReport(SurveillancePlanReport());
}

bool ReportSurveillanceFindings()
{
    return RunGridReport(SurveillanceFindingsReport());
}

bool ReportObjectives()
{
    return RunGridReport(ObjectivesReport());
}

bool ReportReviewActions()
{
    return RunGridReport(ReviewActionsReport());
}

}  // namespace zav::reports
