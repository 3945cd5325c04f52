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

QList<GridReportColumn> columns(std::initializer_list<std::pair<const char*, CellKind>> list)
{
    QList<GridReportColumn> out;
    for (const auto& [name, kind] : list)
        out << GridReportColumn{QLatin1String(name), kind};
    return out;
}

}  // namespace

FrameValues GridFrame(const QString& caption)
{
    FrameValues frame;
    frame.sheetName = caption;
    frame.title = caption.toUpper();
    frame.emptyTitle = frame.failureTitle = QStringLiteral("ZAV - ") + caption + QStringLiteral(" Report");
    return frame;
}

// Risk Level in I, Respond By in O.
GridReport ImprovementsRegisterReport()
{
    GridReport report;
    report.gridName = QStringLiteral("ssgrdSIR");
    report.frame = GridFrame(QStringLiteral("NCR & Improvements Register"));
    report.columns = columns({{"SIRReference", R},      {"SystemName", T},       {"SIRDetails", T},
                              {"DateRaised", D},        {"SIRInitiator", T},     {"SIRScope", T},
                              {"SIRType", T},           {"SIRClassification", T}, {"RiskLevel", T},
                              {"SIRStatus", T},         {"IssuedTo", T},         {"IssuedToPosition", T},
                              {"IssuedCompany", T},     {"IssuedDate", D},       {"ResponseDue", D},
                              {"ADIReference", R},      {"QADocument", T},       {"Location", T},
                              {"Department", T},        {"ProjectNumber", R},    {"ProjectName", T},
                              {"ClientName", T},        {"CorrectiveAction", T}, {"RootCause", T},
                              {"PreventiveAction", T}});
    report.design = ImprovementsGrid().gridColumns();
    report.formats = [](excel::Worksheet& sheet, int lastRow) {
        FormatImprovementsRegister(sheet, lastRow, QStringLiteral("RiskLevels"));
        FormatImprovementsRegister(sheet, lastRow, QStringLiteral("Overdue"));
    };
    return report;
}

// Priority in J, For Action By in K.
GridReport CorrectiveActionsReport()
{
    GridReport report;
    report.gridName = QStringLiteral("ssgrdCorrectiveActions");
    report.frame = GridFrame(QStringLiteral("Corrective Actions Register"));
    report.columns = columns({{"Reference", R},   {"ZAVModule", T},     {"ActionTitle", T},   {"ActionDescription", T},
                              {"ActionType", T},  {"SystemName", T},    {"DateRaised", D},    {"ByDepartment", T},
                              {"ByWho", T},       {"PriorityLevel", T}, {"ByWhen", D},        {"DateClosed", D},
                              {"ActionReply", T}, {"Location", T},      {"Department", T},    {"Project", T}});
    report.design = ActionsGrid().gridColumns();
    report.formats = [](excel::Worksheet& sheet, int lastRow) {
        FormatCorrectiveActionsRegister(sheet, lastRow, QStringLiteral("PriorityLevels"));
        FormatCorrectiveActionsRegister(sheet, lastRow, QStringLiteral("Overdue"));
    };
    return report;
}

// Risk Level D, Planned Start E, Actual End H, Cancelled I, Discontinued J.
GridReport SurveillancePlanReport()
{
    GridReport report;
    report.gridName = QStringLiteral("ssgrdADIPlan");
    report.frame = GridFrame(QStringLiteral("Surveillance Plan"));
    report.columns = columns({{"ADIReference", R}, {"ADIType", T},       {"ZAVSystem", T},    {"RiskLevel", T},
                              {"PlannedStart", D}, {"PlannedEnd", D},    {"ActualStart", D},  {"ActualEnd", D},
                              {"Cancelled", CellKind::YesNo},            {"Discontinued", CellKind::YesNo},
                              {"PlannedScope", T}, {"ADIProvider", T},   {"ADILead", T},      {"Location", T},
                              {"Department", T},   {"JobNo", R},         {"JobName", T},      {"ClientName", T}});
    report.design = ADIPlanGrid().gridColumns();
    // A failing kind drops only the rest of its own rules.
    report.formats = [](excel::Worksheet& sheet, int lastRow) {
        for (const char* kind : {"RiskLevels", "Overdue", "Cancelled", "Discontinued"})
            Finishing([&] { FormatSurveillanceReport(sheet, lastRow, QLatin1String(kind)); });
    };
    return report;
}

// Result E, Resolved H.
GridReport SurveillanceFindingsReport()
{
    GridReport report;
    report.gridName = QStringLiteral("ssgrdADIFindings");
    report.frame = GridFrame(QStringLiteral("Surveillance Findings"));
    report.columns = columns({{"ADIReference", R}, {"ADIType", T},     {"Finding", T},  {"SIRType", T},
                              {"Result", T},       {"ZAVDocument", T}, {"ClauseNo", R}, {"Resolved", CellKind::UpperYesNo}});
    report.design = FindingsGrid().gridColumns();
    report.formats = [](excel::Worksheet& sheet, int lastRow) {
        for (const char* kind : {"Result", "Resolved"})
            Finishing([&] { FormatSurveillanceReport(sheet, lastRow, QLatin1String(kind)); });
    };
    return report;
}

GridReport ObjectivesReport()
{
    GridReport report;
    report.gridName = QStringLiteral("ssgrdObjectives");
    report.frame = GridFrame(QStringLiteral("Objectives & Targets"));
    report.columns = columns({{"ZAVSystem", T}, {"Objective", T}, {"TargetDate", D}, {"Progress", T},
                              {"CompletedOn", D}, {"Outcome", T}, {"PriorityLevel", T}});
    report.design = ObjectivesGridColumns();
    return report;
}

GridReport ReviewActionsReport()
{
    GridReport report;
    report.gridName = QStringLiteral("ssgrdReviewActions");
    report.frame = GridFrame(QStringLiteral("Review Actions Register"));
    report.columns = columns({{"Reference", R},  {"ActionTitle", T},  {"ActionDescription", T}, {"ActionType", T},
                              {"DateRaised", D}, {"ByDepartment", T}, {"ByWho", T},             {"PriorityLevel", T},
                              {"ByWhen", D},     {"DateClosed", D},   {"ActionReply", T},       {"Location", T},
                              {"Department", T}, {"Project", T}});
    report.design = ReviewActionsGrid().gridColumns();
    return report;
}

bool ReportImprovementsRegister()
{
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
