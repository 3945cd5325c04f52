// Opens the program's first windows on a database of its own and saves
// pictures of the screen and of the main window, for a look at the layout
// under a virtual X server (scripts/screenshot.sh). Not a test.
#include "core/Cipher.h"
#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/StartUp.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "setup/schema/ZavSchema.h"
#include "shell/InstallShell.h"
#include "shell/frmZAVMain.h"
#include "shell/frmZAVMonitor.h"
#include "users/UserAccounts.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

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
    conn.exec(QStringLiteral("UPDATE tblZAV_Settings SET SurveySent = 1"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_UserAccess (UserID, UserName, NTUserName, EmailContact, NRVUserID, "
                             "ZAVAccessLevel, RiskAlertLevel, PriorityAlertLevel, SendIMTENotifications, Active) "
                             "VALUES (1, 'Ann Lee', ?, '', 0, 2, -1, -1, 0, 1)"),
              {zav::EncipherText(QStringLiteral("ann"), zav::gCipherKey)});
    zav::gIsSqlServer = 0;
    zav::gServerName = zav::gLocalDataPath;
    if (zav::GetUserSettings(zav::gCurrentUser, 1) != 1) {
        std::fprintf(stderr, "no user\n");
        return 1;
    }

    zav::InstallShell();
    zav::gStartUpHooks.createFirstWindows();
    // The monitor opens the main window after 0.5 s; the splash closes 3 s
    // after that.
    QTimer::singleShot(4500, &app, [&] {
        QScreen* screen = QGuiApplication::primaryScreen();
        bool saved = screen->grabWindow(0).save(prefix + QStringLiteral("-screen.png"));
        if (auto* main = zav::frmZAVMain::instance())
            saved = main->grab().save(prefix + QStringLiteral("-main.png")) && saved;
        // The monitor tab expanded over the main window.
        if (auto* monitor = zav::frmZAVMonitor::instance()) {
            monitor->btnExposeMonitor_Click();
            QApplication::processEvents();
            saved = screen->grabWindow(0).save(prefix + QStringLiteral("-expanded.png")) && saved;
        }
        std::fprintf(stderr, saved ? "saved %s-*.png\n" : "could not save %s-*.png\n", argv[1]);
        QApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}
