/*
 * Gives the picture tools a prepared database and user, then runs an event loop long enough to
 * show windows and save them as images. The steps build on each other: the folders give the
 * database path, the schema must exist before rows are written, and the user is loaded last from
 * the row inserted here. Failures are returned as false and become the process exit code.
 */
#include "PictureSession.h"

#include "core/AccessRights.h"
#include "core/Cipher.h"
#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "core/schema/ZavSchema.h"
#include "users/UserAccounts.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

const zav::OpenRoutine kOpenPictureSeed{"zavtest::PictureSession",
                                        "a picture tool writes the data its windows show before they open", zav::Writes::wholeSchema()};

}  // namespace

bool StartPictureSession(int argc, char** argv, QString& prefix,
                         const std::function<void(zav::db::Connection&)>& seed)
{
    QApplication::setApplicationName(QStringLiteral("Zavora"));
    QApplication::setOrganizationName(QStringLiteral("ORX"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <picture path prefix>\n", argv[0]);
        return false;
    }
    prefix = QString::fromLocal8Bit(argv[1]);

    zav::InitSpecialFolders();
    zav::db::Connection& conn = zav::db::slot(zav::db::kMainSlot);
    if (!conn.open(zav::db::ConnectionParams::sqlite(QDir(zav::gLocalDataPath).filePath(QStringLiteral("ZAV.db"))))) {
        std::fprintf(stderr, "cannot open the database\n");
        return false;
    }
    // The permit covers the schema, the fixed rows and the tool's own seed. Assigning an empty
    // permit further down ends it before the user is read.
    zav::Permit seeding = kOpenPictureSeed.open();
    zav::ZavSchema().create(conn);
    // Set before the insert below, which enciphers the account and address with it.
    zav::gCipherKey = QStringLiteral("Shot2Key");
    conn.exec(QStringLiteral("UPDATE tblZAV_Settings SET SurveySent = 1"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_UserAccess (UserID, UserName, NTUserName, EmailContact, NRVUserID, "
                             "ZAVAccessLevel, RiskAlertLevel, PriorityAlertLevel, SendIMTENotifications, Active) "
                             "VALUES (1, 'Ann Lee', ?, ?, 0, 2, -1, -1, 0, 1)"),
              {zav::EncipherText(QStringLiteral("ann"), zav::gCipherKey),
               zav::EncipherText(QStringLiteral("ann@zavora.org"), zav::gCipherKey)});
    // The seed is optional, and calling an empty std::function would throw.
    if (seed)
        seed(conn);
    seeding = zav::Permit();
    zav::gIsSqlServer = 0;
    zav::gServerName = zav::gLocalDataPath;
    // Returns the id of the user it loaded, so anything but 1 means the row was not found.
    if (zav::GetUserSettings(zav::gCurrentUser, 1) != 1) {
        std::fprintf(stderr, "no user\n");
        return false;
    }
    return true;
}

int RunPictureTool(int argc, char** argv, const std::function<void(zav::db::Connection&)>& seed,
                   const std::function<void()>& start, int delayMs, const std::function<bool(const QString& prefix)>& take)
{
    // QApplication takes out the arguments it recognises itself, so with "-platform offscreen
    // out/pic" the prefix is still argv[1] afterwards.
    QApplication app(argc, argv);
    QString prefix;
    if (!StartPictureSession(argc, argv, prefix, seed))
        return 1;
    if (start)
        start();
    // The lambda captures locals by reference, which holds because app.exec() below keeps this
    // frame alive until exit() is called. The code given to exit() is what exec() returns.
    QTimer::singleShot(delayMs, &app, [&] {
        const bool saved = take(prefix);
        std::fprintf(stderr, saved ? "saved %s-*.png\n" : "could not save %s-*.png\n", argv[1]);
        QApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}

bool SaveWindowPicture(QWidget& window, const QString& prefix, const QString& name)
{
    window.show();
    QApplication::processEvents();
    // With prefix "out/pic" and name "main" this writes "out/pic-main.png". The result is false if
    // the file cannot be written, for example when the folder does not exist.
    return window.grab().save(prefix + QLatin1Char('-') + name + QStringLiteral(".png"));
}
