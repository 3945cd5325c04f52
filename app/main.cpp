#include "actions/ActionsModule.h"
#include "compliance/ComplianceModule.h"
#include "core/StartUp.h"
#include "documents/DocumentsModule.h"
#include "equipment/EquipmentModule.h"
#include "equipment/frmZAVDetailsIMTE.h"
#include "improvements/ImprovementLookups.h"
#include "improvements/ImprovementsModule.h"
#include "improvements/ImprovementsPanel.h"
#include "incidents/IncidentsModule.h"
#include "mail/InstallNotifications.h"
#include "reports/InstallReports.h"
#include "review/ReviewModule.h"
#include "review/frmZAVDetailsReview.h"
#include "risk/RiskModule.h"
#include "risk/frmZAVDetailsRisk.h"
#include "setup/InstallSetUp.h"
#include "setup/SchemaUpgrade.h"
#include "setup/frmZAVMigrateSQL.h"
#include "shell/InstallShell.h"
#include "shell/InstallationCheck.h"
#include "shell/ProgramApplication.h"
#include "shell/ShellRegistry.h"
#include "surveillance/SurveillanceModule.h"
#include "surveillance/frmZAVDetailsADI.h"
#include "platform/ui/SelectAllKey.h"
#include "users/SynchNRVUsers.h"
#include "users/UserAccounts.h"
#include "vault/frmDVXSearchJobs.h"

#include <QApplication>
#include <QTextStream>

#include <exception>

int main(int argc, char** argv)
{
    // Every event passes its handler of faults: none ends the program.
    zav::ProgramApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zavora"));
    QApplication::setOrganizationName(QStringLiteral("ORX"));
    QApplication::setApplicationVersion(zav::GetVersionText());
    // The desktop entry's name, so that the desktop shows the window with its icon.
    QApplication::setDesktopFileName(QStringLiteral("com.orx.Zavora"));
    zav::ui::installSelectAllKey(app);

    // For an administrator or a package test: are the program's files there?
    if (QApplication::arguments().contains(QStringLiteral("--check-installation"))) {
        QTextStream out(stdout);
        return zav::ReportInstallation(out);
    }

    // The areas plug into the start-up and the shell before anything shows.
    zav::InstallSetUp();
    zav::gStartUpHooks.upgradeDatabase = zav::UpgradeDatabase;
    zav::gStartUpHooks.synchNRVUsers = zav::SynchNRVUsers;
    zav::gStartUpHooks.getUserSettings = zav::LoginUser;
    zav::RegisterMigrationWizard(zav::ShowMigrationWizard);
    zav::InstallImprovementsModule();
    zav::InstallShell();
    zav::InstallActionsModule();
    zav::InstallImprovementActionParents();
    zav::InstallImprovementsPanel();
    zav::InstallRiskModule();
    zav::InstallIncidentsModule();
    zav::InstallSurveillanceModule();
    zav::InstallReviewModule();
    zav::InstallDocumentsModule();
    zav::InstallEquipmentModule();
    zav::InstallComplianceModule();
    // The details dialogs' job search is the vault's.
    zav::InstallVaultJobSearch();
    zav::SetRiskJobSearch(zav::SearchVaultJobs);
    zav::SetADIJobSearch(zav::SearchVaultJobs);
    zav::SetReviewJobSearch(zav::SearchVaultJobs);
    zav::SetIMTEJobSearch(zav::SearchVaultJobs);
    zav::InstallNotifications();
    zav::InstallReports();

    try {
        if (!zav::StartProgram())
            return 0;
    } catch (...) {
        zav::TellStartFault(std::current_exception());
        return 1;
    }
    return app.exec();
}
