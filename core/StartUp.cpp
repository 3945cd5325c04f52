/*
 * Takes the program from launch to its first windows, one condition after another. StartProgram
 * claims the single instance, finds the ini file, opens the main connection (slot 2) or offers the
 * wizard, upgrades and checks the database, loads the settings and the cipher key, and then looks
 * up the user. Later steps read globals set by earlier ones, so their order matters. Work that
 * belongs to other layers is called through gStartUpHooks. A false result means the program must
 * not go on; once a connection has been tried, such an exit closes slot 2 first.
 */
#include "core/StartUp.h"

#include "core/Cipher.h"
#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/KeyFileAccess.h"
#include "core/RecordsLocation.h"
#include "core/Settings.h"
#include "platform/config/Stores.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "platform/sys/SingleInstance.h"
#include "platform/sys/System.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

#ifndef ZAV_VERSION
// Used when the build does not define the version itself. It must be a string literal, because
// GetVersionText puts it into QStringLiteral.
#define ZAV_VERSION "3.2.0"
#endif

namespace zav {

// To be filled before StartProgram runs. An unset hook is skipped, except that without
// getUserSettings no user is found and the login fails.
StartUpHooks gStartUpHooks;

namespace {

// The program's claim on the per-user instance socket; it lives as long as
// the process unless released.
std::unique_ptr<sys::SingleInstance> g_instance;

constexpr int kConnectionTries = 5;
constexpr int kMaxAccountName = 24;

// Reads the digits at the start of one version part: "10b" gives 10, while "rc1" and an empty part
// give 0.
int leadingVersionNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d+)"));
    const auto match = digits.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Shows the box and nothing more; the caller still has to close the connection and return false.
void fatal(const QString& text, ui::Icon icon)
{
    ui::msgBox(text, ui::Buttons::OKOnly, icon, QStringLiteral("Zavora"));
}

// True when the database version is at least the required one; otherwise
// tells the user and closes the main connection.
bool checkDatabaseVersion()
{
    const QString version = GetZAVSetting(QStringLiteral("DBVersion"));
    const QString required = QString::fromLatin1(kRequiredDBVersion);
    // An empty version counts as too old. It also arises when the settings row is missing or could
    // not be read, since GetZAVSetting returns "" then.
    if (!version.trimmed().isEmpty() && CompareVersions(version, required) >= 0)
        return true;
    fatal(QStringLiteral("ATTENTION: This application build is not compatible with your current database version ") +
              version + QStringLiteral("\r\n\r\nYour Administrator must upgrade the ZAV database to at least version ") +
              required,
          ui::Icon::Exclamation);
    CloseConnection(2);
    return false;
}

bool loadCipherKey()
{
    // A missing key and one longer than kMaxCipherKeyBytes are refused alike. The main connection
    // is already open at this point, so a refusal closes it.
    gCipherKey = config::installationValue(QString::fromLatin1(kCipherKeySetting));
    if (!gCipherKey.isEmpty() && gCipherKey.size() <= kMaxCipherKeyBytes)
        return true;
    fatal(QStringLiteral("The cipher key of this installation is missing or not valid.\r\n\r\n"
                         "Please contact your ZAV Administrator to set it in the following file.\r\n") +
              config::installationFileToRead(),
          ui::Icon::Critical);
    CloseConnection(2);
    return false;
}

// Tells which database could not be opened and why; true when the user
// wants the set-up wizard.
bool offerWizardFor(const db::ConnectionParams& database, const db::DbError& error)
{
    const QString which =
        database.engine == db::Engine::SQLite
            ? QStringLiteral("the database file %1").arg(QDir::toNativeSeparators(database.sqliteFile))
            : QStringLiteral("the database \"%1\" on the PostgreSQL server %2")
                  .arg(database.database,
                       database.port > 0 ? QStringLiteral("%1:%2").arg(database.host).arg(database.port) : database.host);
    logEngineText(error);
    const QString why = error.description().isEmpty() ? QStringLiteral("No reason was given.") : error.description();
    // Both texts go in through one arg call, which replaces the markers in a single pass; with two
    // calls, a "%2" inside a file or database name would be taken for the second marker.
    return ui::msgBox(QStringLiteral("Zavora could not open %1.\r\n\r\n%2\r\n\r\nDo you want to open the set-up "
                                     "wizard to choose a database? If the database above still exists, have it "
                                     "made reachable again rather than create a new one.")
                          .arg(which, why),
                      ui::Buttons::YesNo, ui::Icon::Exclamation, QStringLiteral("Zavora"))
        == ui::Answer::Yes;
}

}  // namespace

int CompareVersions(const QString& a, const QString& b)
{
    const QStringList x = a.trimmed().split(QLatin1Char('.'));
    const QStringList y = b.trimmed().split(QLatin1Char('.'));
    // Runs to the longer of the two, and value() gives an empty part, thus 0, past the end of the
    // shorter. So "3.2" equals "3.2.0", and "3.10" is above "3.9" because parts are compared as
    // numbers.
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const int p = leadingVersionNumber(x.value(i));
        const int q = leadingVersionNumber(y.value(i));
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

QString FitAccountName(const QString& account)
{
    // A name of 24 characters is kept; one of 25 gives "" rather than its first 24, which might be
    // another user's account.
    return account.size() <= kMaxAccountName ? account : QString();
}

void ReleaseProgramInstance()
{
    // Drops the claim object, so a later StartProgram makes a new one.
    g_instance.reset();
}

QString GetVersionText()
{
    return QStringLiteral(ZAV_VERSION);
}

void LocaliseForm(QWidget*) {}

bool StartProgram()
{
    if (!g_instance)
        g_instance = std::make_unique<sys::SingleInstance>();
    if (!g_instance->acquire()) {
        // Another instance: it ends without a word. A socket that cannot be
        // made is said, with what to do.
        if (!g_instance->anotherRuns())
            fatal(g_instance->failure()
                      + QStringLiteral("\r\n\r\nZavora cannot start without it. The folder is the one named by "
                                       "XDG_RUNTIME_DIR, or the temporary folder when that is not yours: make sure "
                                       "it exists and that you may write in it (log out and in again, or ask your "
                                       "administrator), then start Zavora again."),
                  ui::Icon::Critical);
        return false;
    }

    InitSpecialFolders();
    gIniPath = GetIniFilePath();
    gFirstRunAfterSetup = false;
    if (gIniPath.isEmpty() || !QFileInfo(gIniPath).isFile()) {
        fatal(QStringLiteral("The ZAV.ini file was not found!\r\n\r\n"
                             "Please contact your ZAV Administrator to restore the following important file.\r\n") +
                  gLocalDataPath + QStringLiteral("/ZAV.ini"),
              ui::Icon::Critical);
        return false;
    }

    gWindowsUserName = FitAccountName(sys::accountName());
    gNRVAdminUserName = QStringLiteral("lmigcohu");

    // Cleared first, so a missing or non-numeric DBSQL leaves the server name empty, and the start
    // then goes to the wizard without asking.
    gIsSqlServer = 0;
    gServerName.clear();
    bool numeric = false;
    const int kind = GetConfigValue(QStringLiteral("HKLM"), QStringLiteral("DBSQL")).trimmed().toInt(&numeric);
    if (numeric) {
        gIsSqlServer = kind;
        gServerName = GetConfigValue(QStringLiteral("HKLM"), QStringLiteral("ServerName")).trimmed();
        if (!gServerName.isEmpty() && gIsSqlServer == 1) {
            // Takes the part between a leading bar and the next one. For "|SRV|X" the search from
            // position 1 finds the bar at 4, and mid(1, 3) gives "SRV". A name with no bar after
            // its first character stays whole.
            const int bar = gServerName.indexOf(QLatin1Char('|'), 1);
            if (bar > 0)
                gServerName = gServerName.mid(1, bar - 1).trimmed();
        }
    }

    // Remembered beyond the loop: it also tells below whether the database came from the
    // configuration or from the wizard.
    bool openedByTries = false;
    if (!gServerName.isEmpty()) {
        for (int attempt = 0; attempt < kConnectionTries && !openedByTries; ++attempt) {
            // Made anew for each try, so every try starts from the same values whatever the call
            // before did with them.
            QString catalog = QStringLiteral("ZAV");
            QString workgroup = gServerName;
            openedByTries = OpenConnection(2, gServerName, catalog, workgroup, true);
        }
    }
    if (!openedByTries) {
        // A database was named but could not be opened: say which and why
        // before the wizard, which could otherwise make a second database
        // beside one that is only out of reach.
        if (!gServerName.isEmpty() && !offerWizardFor(gMainConnection().params(), gMainConnection().lastError())) {
            // The user declined the wizard. The error and the parameters were read for the message
            // before this close.
            CloseConnection(2);
            return false;
        }
        if (gStartUpHooks.showSetUpWizard)
            gStartUpHooks.showSetUpWizard();
        // The wizard returns no result; its success is read from the globals, which must now name
        // a server and hold an open connection. A cancelled wizard and an unset hook both end
        // here.
        if (gServerName.isEmpty() || !gMainConnection().isOpen()) {
            CloseConnection(2);
            return false;
        }
    }

    // Comes before the version check and RetrieveSettings, so both see the database as the upgrade
    // left it.
    if (gStartUpHooks.upgradeDatabase && !gStartUpHooks.upgradeDatabase()) {
        CloseConnection(2);
        return false;
    }
    // Checked for a database of kind 1 opened from the configuration, not for one the wizard has
    // just opened. The check closes the connection itself when it fails.
    if (openedByTries && gIsSqlServer == 1 && !checkDatabaseVersion())
        return false;
    RetrieveSettings(gSettings);
    if (!loadCipherKey())
        return false;

    gUseNRVUsers = gUseNRVJobs = gUseNRVDocInfo = false;
    // Runs before the user is looked up, so that what the hook changes is in place for this very
    // login.
    if (GetZAVSetting(QStringLiteral("UseNRVUsers")) == QLatin1String("True") && gIsSqlServer == 1) {
        gUseNRVUsers = true;
        if (gStartUpHooks.synchNRVUsers)
            gStartUpHooks.synchNRVUsers();
    }

    const int userID =
        gStartUpHooks.getUserSettings ? gStartUpHooks.getUserSettings(gCurrentUser, gWindowsUserName) : -1;
    // Valid user IDs start at 1, so the -1 of an unset hook fails as well.
    if (userID < 1) {
        fatal(QStringLiteral("Login failed.\r\nPlease contact your Administrator to create a new Zavora User Account."),
              ui::Icon::Critical);
        CloseConnection(2);
        return false;
    }
    // Saved after the login succeeded, so a start that failed earlier leaves the remembered server
    // name alone.
    SaveRegSetting(gServerName, QStringLiteral("ZAVServerName"));
    // This and the key file check need the access level, which getUserSettings has put into
    // gCurrentUser.
    InitRecordsLocation(gCurrentUser.ZAVAccessLevel);
    CheckKeyFileAccess(config::installationFileToRead(), gCurrentUser.ZAVAccessLevel);

    if (gIsSqlServer == 1) {
        const QString server = GetZAVSetting(QStringLiteral("UseNRVServerName"));
        const QString vault = GetZAVSetting(QStringLiteral("UseNRVVaultName"));
        // Both names are needed to open the vault; with either one empty the two flags stay false
        // and no connection is tried.
        if (!server.isEmpty() && !vault.isEmpty()) {
            gUseNRVJobs = GetZAVSetting(QStringLiteral("UseNRVJobs")) == QLatin1String("True");
            gUseNRVDocInfo = GetZAVSetting(QStringLiteral("UseNRVDocInfo")) == QLatin1String("True");
        }
        // The connection is tried whatever the user's level, because the level is tested last; the
        // box is for Administrators. A failure here does not stop the start.
        if ((gUseNRVJobs || gUseNRVDocInfo) && !OpenConnection(5, server, vault, true) &&
            gCurrentUser.ZAVAccessLevel == kLevelAdministrator) {
            ui::msgBox(QStringLiteral("The selected NRV Vault could not be contacted to source Jobs and/or Documented "
                                      "Information!\r\nNRV Vault: ") +
                           server + QLatin1Char('\\') + vault,
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - NRV Vault Connection Failed"));
        }
    }

    bool ok = false;
    // An empty setting or one that is not a whole number gives 0.
    gIMTEPreNotify = GetZAVSetting(QStringLiteral("IMTEPreNotify")).trimmed().toInt(&ok);
    if (!ok)
        gIMTEPreNotify = 0;

    // Called last, so the windows find the user, settings and connections already in place.
    if (gStartUpHooks.createFirstWindows)
        gStartUpHooks.createFirstWindows();
    return true;
}

}  // namespace zav
