// Opens the main window with the corrective-action panel on a database of its
// own with a few actions, then the action details and filter dialogs, and
// saves pictures of them for a look at the layout under a virtual X server
// (scripts/screenshot.sh). Not a test.
#include "actions/ActionsModule.h"
#include "actions/ActionsRegister.h"
#include "actions/frmZAVDetailsActions.h"
#include "actions/frmZAVFilterActions.h"
#include "core/Cipher.h"
#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/StartUp.h"
#include "improvements/ImprovementLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "setup/schema/ZavSchema.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVMain.h"
#include "users/UserAccounts.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

bool seed(zav::db::Connection& conn)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    conn.exec(QStringLiteral("UPDATE tblZAV_Settings SET SurveySent = 1"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_UserAccess (UserID, UserName, NTUserName, EmailContact, NRVUserID, "
                             "ZAVAccessLevel, RiskAlertLevel, PriorityAlertLevel, SendIMTENotifications, Active) "
                             "VALUES (1, 'Ann Lee', ?, ?, 0, 2, -1, -1, 0, 1)"),
              {zav::EncipherText(QStringLiteral("ann"), zav::gCipherKey),
               zav::EncipherText(QStringLiteral("ann@zavora.org"), zav::gCipherKey)});
    conn.exec(QStringLiteral("INSERT INTO tblZAV_OfficeLocations (LocationID, Location, Active) VALUES (2, 'Perth', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_OfficeDepartments (DepartmentID, DepartmentName, Active) "
                             "VALUES (1, 'Works', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_Jobs (ProjectID, ProjectNumber, ProjectName, Active) "
                             "VALUES (1, 'J-100', 'Bridge', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_ActionsType (ActionTypeID, ActionType, ArisingFrom, Active) "
                             "VALUES (1, 'Corrective', 0, 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsRegister (SIRID, SIRReference, SIRDetails, fSIRStatusID, "
                             "fLocationID, fDepartmentID, fProjectID, fSystemID) "
                             "VALUES (5, 'IR-26-005', 'Handrail loose on level 2', 2, 2, 1, 1, 1)"));
    const char* titles[] = {"Replace handrail fixings", "Review scaffold inspection form", "Retrain site crew",
                            "Update spill kit checklist"};
    for (int i = 0; i < 4; ++i)
        conn.exec(QStringLiteral("INSERT INTO tblZAV_ActionsRegister (ActionID, ModuleNo, DateRaised, ActionTitle, "
                                 "ActionDescription, ByWho, ByWhen, PriorityLevel, Closed, fActionType, fSIRID, "
                                 "fIHID, fRiskID, fMeetingID, fLocationID, fDepartmentID, fProjectID, fQADocID, "
                                 "fSystemID, fIssuedBy) VALUES (?, 4, ?, ?, ?, 'Ann Lee', ?, ?, 0, 1, 5, 0, 0, 0, 2, "
                                 "1, 1, 0, 1, 1)"),
                  {i + 1, today, QString::fromLatin1(titles[i]),
                   QStringLiteral("What is to be done about: ") + QString::fromLatin1(titles[i]), today, i % 4});
    return true;
}

// Grabs the active modal dialog once it shows, then closes it.
void grabModal(const QString& path, bool* saved)
{
    QTimer::singleShot(700, [path, saved] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            *saved = modal->grab().save(path) && *saved;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zavora"));
    QApplication::setOrganizationName(QStringLiteral("ORX"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <picture path prefix>\n", argv[0]);
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);

    zav::InitSpecialFolders();
    zav::db::Connection& conn = zav::db::slot(zav::db::kMainSlot);
    if (!conn.open(zav::db::ConnectionParams::sqlite(QDir(zav::gLocalDataPath).filePath(QStringLiteral("ZAV.db"))))) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }
    zav::ZavSchema().create(conn);
    zav::gCipherKey = QStringLiteral("Shot2Key");
    seed(conn);
    zav::gIsSqlServer = 0;
    zav::gServerName = zav::gLocalDataPath;
    if (zav::GetUserSettings(zav::gCurrentUser, 1) != 1) {
        std::fprintf(stderr, "no user\n");
        return 1;
    }

    zav::InstallShell();
    zav::InstallActionsModule();
    zav::InstallImprovementActionParents();
    zav::gStartUpHooks.createFirstWindows();
    QTimer::singleShot(4500, &app, [&] {
        bool saved = true;
        if (auto* board = zav::frmZAV::instance())
            board->ShowPanel(8);
        QApplication::processEvents();
        if (auto* main = zav::frmZAVMain::instance())
            saved = main->grab().save(prefix + QStringLiteral("-panel.png")) && saved;

        zav::gCurrentActionID = 2;
        zav::gActionModuleNo = 4;
        zav::gActionParentID = 5;
        grabModal(prefix + QStringLiteral("-details.png"), &saved);
        zav::ShowActionDetails(zav::frmZAVMain::instance());

        zav::gCurrentActionID = 0;
        zav::gActionModuleNo = -1;
        zav::gActionParentID = 0;
        grabModal(prefix + QStringLiteral("-new.png"), &saved);
        zav::ShowActionDetails(zav::frmZAVMain::instance());

        grabModal(prefix + QStringLiteral("-filter.png"), &saved);
        zav::ShowActionsFilter(zav::frmZAVMain::instance(), false);

        std::fprintf(stderr, saved ? "saved %s-*.png\n" : "could not save %s-*.png\n", argv[1]);
        QApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}
