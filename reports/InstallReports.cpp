/*
 * Fills the module menus with the report commands. Each entry pairs an object name and a caption
 * with a function that runs the report, and is handed to AppendModuleReport under its module.
 * Plain entries go through a small helper; the two that need a flag the helper does not set build
 * their ReportCommand by hand. No report runs during the installation, only the commands are
 * stored.
 */
#include "reports/InstallReports.h"

#include "core/AccessRights.h"
#include "reports/DocumentReviewReport.h"
#include "reports/DocumentsRegisterReport.h"
#include "reports/IMTERegisterReport.h"
#include "reports/IMTEServicePlan.h"
#include "reports/IncidentTrends.h"
#include "reports/IncidentsRegisterReport.h"
#include "reports/MonthlySIRStatus.h"
#include "reports/RegisterReports.h"
#include "reports/RiskRegisterReport.h"
#include "shell/ShellRegistry.h"

namespace zav {

namespace {

// Sets name, caption, panel and action and leaves the other ReportCommand fields at their
// defaults. Only the risk register passes a panel of its own.
void append(ZavModule module, const char* objectName, const char* caption, std::function<bool()> run,
            int panel = ReportCommand::kModulePanel)
{
    ReportCommand report;
    report.objectName = QLatin1String(objectName);
    report.caption = QString::fromUtf8(caption);
    report.panel = panel;
    report.run = std::move(run);
    AppendModuleReport(module, std::move(report));
}

}  // namespace


void InstallReports()
{
    using namespace reports;
    // A doubled && in a caption shows as one ampersand in a Qt menu, where a single & marks the
    // shortcut letter, as in "&Monthly Progress" below.
    append(ZavModule::LeadershipAndCommitment, "mnuReportLeadership(0)", "Objectives && Targets", ReportObjectives);
    append(ZavModule::LeadershipAndCommitment, "mnuReportLeadership(1)", "Review Actions Register",
           ReportReviewActions);
    // Reads the risk panel's grids whichever panel is in front.
    append(ZavModule::RiskAndOpportunity, "mnuReportRiskRegister", "Risk/Opportunity Register",
           [] { return ReportRORegister(); }, ReportCommand::kPanelUnchanged);
    append(ZavModule::NonConformanceAndImprovement, "mnuReportImprovementRegister", "NCR && Improvements Register",
           ReportImprovementsRegister);
    {
        // Asks for its month first; no dashboard needed, the main window stays.
        ReportCommand monthly;
        monthly.objectName = QStringLiteral("mnuReportMonthlyStats");
        monthly.caption = QStringLiteral("&Monthly Progress");
        monthly.framed = false;
        // The lambda picks the overload without arguments, the one that asks for the month; the
        // bare name would be ambiguous for std::function.
        monthly.run = [] { return ReportMonthlySIRStatus(); };
        AppendModuleReport(ZavModule::NonConformanceAndImprovement, std::move(monthly));
    }
    // The number in an object name is not the place in this list: the second surveillance entry
    // carries (2), not (1).
    append(ZavModule::AuditDrillAndInspection, "mnuReportADIPlan(0)", "Surveillance Plan", ReportSurveillancePlan);
    append(ZavModule::AuditDrillAndInspection, "mnuReportADIPlan(2)", "Surveillance Findings",
           ReportSurveillanceFindings);
    append(ZavModule::AccidentIncidentAndHazard, "mnuReportIncidentRegister", "Accident, Incidents && Hazards Register",
           ReportIncidentsRegister);
    append(ZavModule::AccidentIncidentAndHazard, "mnuReportIncidentTrends", "Accident, Incident && Hazard Trends",
           ReportIncidentTrends);
    append(ZavModule::CorrectiveAction, "mnuReportCorrectiveActions", "Corrective Actions Register",
           ReportCorrectiveActions);
    append(ZavModule::Equipment, "mnuReportIMTEItems", "IMTE Register", ReportIMTERegister);
    append(ZavModule::Equipment, "mnuReportIMTEPLan", "IMTE Service Plan", ReportIMTEServicePlan);
    append(ZavModule::DocumentedInformation, "mnuReportDocuments(0)", "ZAV Document Register",
           [] { return ReportZAVDocumentsRegister(); });
    {
        // Lists the own register's versions, which the vault replaces.
        ReportCommand review;
        review.objectName = QStringLiteral("mnuReportDocuments(1)");
        review.caption = QStringLiteral("Document Review Status");
        review.hiddenWithVaultDocuments = true;
        review.run = [] { return ReportDocumentReviewStatus(); };
        AppendModuleReport(ZavModule::DocumentedInformation, std::move(review));
    }
}

}  // namespace zav
