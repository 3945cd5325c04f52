/*
 * Runs the whole start-up inside the test process and checks how far it got. A test writes a
 * ZAV.ini below its own home folder, installs hooks that log into a HookLog, calls StartProgram,
 * and then reads the result, the message boxes and the globals. The first tests need no database
 * of the program; those on StartUpDbTest build one per test and run on both engines. The start-up
 * works on globals, so a further start within a test needs resetCoreState first and the hooks
 * installed again after it, because the reset drops them.
 */
#include "core/StartUp.h"

#include "CoreDbFixture.h"
#include "core/Connections.h"
#include "core/Settings.h"
#include "platform/config/Stores.h"
#include "platform/sys/SingleInstance.h"
#include "platform/sys/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <unistd.h>

using namespace zav;
using coretest::home;
using coretest::readBytes;
using coretest::writeBytes;

namespace {

// The program adds the full path of the file it looked for, so the test compares with this text
// plus iniPath().
const QString kIniMissing = QStringLiteral(
    "The ZAV.ini file was not found!\r\n\r\nPlease contact your ZAV Administrator to restore the following "
    "important file.\r\n");
// Expected both when the login hook returns user 0 and when no login hook is installed.
const QString kLoginFailed =
    QStringLiteral("Login failed.\r\nPlease contact your Administrator to create a new Zavora User Account.");

// The place the start-up reads its ini file from, and also where it puts the copy of the sibling's
// file.
QString iniPath()
{
    return home() + QStringLiteral("/data/ORX/Zavora/ZAV.ini");
}

// The number after DBSQL is passed as raw bytes so that a test can also write an empty or
// non-numeric one. For example, "0" and "/db" give the lines DBSQL:0, ServerName:/db and an empty
// MirrorName, each ended by CR LF.
QByteArray iniText(const QByteArray& dbsql, const QString& serverName)
{
    return "DBSQL:" + dbsql + "\r\nServerName:" + serverName.toLocal8Bit() + "\r\nMirrorName:\r\n\r\n\r\n";
}

// What the start-up's hooks saw.
struct HookLog
{
    // Tests add several counters and expect 0 to show with one check that none of those hooks ran.
    int wizard = 0;
    int synch = 0;
    int login = 0;
    int windows = 0;
    QString account;
    // Both wizard values are taken while the wizard hook runs, because the state after
    // StartProgram no longer shows what the wizard found.
    bool mainOpenInWizard = false;
    QString serverNameInWizard;
};

// Hooks that log their calls; the login finds a user of the given level.
StartUpHooks loggingHooks(HookLog& log, int level = kLevelAdministrator, int userId = 1)
{
    // The hooks keep a reference to the log, so it must outlive them. Assigning a new HookLog to
    // the same variable is fine, since the reference stays valid.
    StartUpHooks hooks;
    hooks.showSetUpWizard = [&log] {
        ++log.wizard;
        log.mainOpenInWizard = gMainConnection().isOpen();
        log.serverNameInWizard = gServerName;
        // The name is logged above before it is emptied here; after StartProgram it could no
        // longer be read from the global.
        gServerName.clear();  // Cancel
    };
    hooks.synchNRVUsers = [&log] { ++log.synch; };
    // The user is handed over twice, in the record and as the return value. A return value of 0
    // means that nobody was found and ends the start.
    hooks.getUserSettings = [&log, level, userId](UserRecord& user, const QString& account) {
        ++log.login;
        log.account = account;
        user.UserID = userId;
        user.NTUserName = account;
        user.ZAVAccessLevel = short(level);
        return userId;
    };
    hooks.createFirstWindows = [&log] { ++log.windows; };
    return hooks;
}

// --- before any database ---

using StartUpTest = coretest::CoreTest;

TEST_F(StartUpTest, ASecondInstanceEndsSilently)
{
    // This object takes the instance first, so the attempt inside StartProgram finds it held. The
    // ini file is written as well, so that a missing file cannot be what ends the start.
    sys::SingleInstance running;
    ASSERT_TRUE(running.acquire());
    writeBytes(iniPath(), iniText("0", home() + QStringLiteral("/db")));
    HookLog log;
    gStartUpHooks = loggingHooks(log);

    EXPECT_FALSE(StartProgram());
    EXPECT_EQ(boxes().boxCount(), 0);
    EXPECT_EQ(log.wizard + log.login + log.windows, 0);
    // Empty paths and a missing Temp folder show that the instance check comes before any path is
    // set or folder made.
    EXPECT_EQ(gIniPath, QString());
    EXPECT_EQ(gLocalDataPath, QString());
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/data/ORX/Zavora/Temp")));
    // The refused start must not release the hold of the instance that was there first.
    EXPECT_TRUE(running.holds());
}

// The instance's runtime file cannot be made: the program says where, why
// and what to do, instead of ending without a window or a word.
TEST_F(StartUpTest, ARuntimeFolderThatCannotBeUsedIsSaidWithWhatToDo)
{
    // The folder is never made. With XDG_RUNTIME_DIR unset the start-up falls back to TMPDIR,
    // which then points to it.
    const QString missing = home() + QStringLiteral("/no such tmp");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(missing));
    writeBytes(iniPath(), iniText("0", home() + QStringLiteral("/db")));
    HookLog log;
    gStartUpHooks = loggingHooks(log);

    EXPECT_FALSE(StartProgram());
    // This comes before the first ASSERT, which leaves the test when it fails and would let later
    // tests run with the missing folder as TMPDIR.
    qputenv("XDG_RUNTIME_DIR", runtime);
    // An empty saved value is taken as "was not set", so the variable is removed instead of being
    // set to nothing.
    if (tmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
    ASSERT_EQ(boxes().boxCount(), 1);
    const auto& box = boxes().lastBox();
    EXPECT_EQ(box.icon, ui::Icon::Critical);
    // The file name carries the effective user id, so user 1000 would read 'zavora-1000'. Only the
    // start of the text is compared; the advice that follows is checked by a phrase of its own.
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The program could not make its runtime file 'zavora-%1' in the "
                                                   "folder '%2': the folder does not exist.")
                                        .arg(::geteuid())
                                        .arg(missing)))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("make sure it exists and that you may write in it")));
    EXPECT_EQ(log.wizard + log.login + log.windows, 0);
}

// Neither ZAV.ini nor the sibling's file exists here, so there is nothing to copy and the start
// ends before any hook is called.
TEST_F(StartUpTest, WithoutZavIniTheProgramEndsWithTheCriticalBox)
{
    HookLog log;
    gStartUpHooks = loggingHooks(log);
    EXPECT_FALSE(StartProgram());
    ASSERT_EQ(boxes().boxCount(), 1);
    const auto& box = boxes().lastBox();
    EXPECT_EQ(box.title, QStringLiteral("Zavora"));
    EXPECT_EQ(box.icon, ui::Icon::Critical);
    EXPECT_EQ(box.buttons, ui::Buttons::OKOnly);
    EXPECT_EQ(box.text, kIniMissing + iniPath());
    EXPECT_EQ(log.wizard + log.login + log.windows, 0);
    // The local data folders were made before the look-up.
    EXPECT_TRUE(QFileInfo(home() + QStringLiteral("/data/ORX/Zavora/Graphic Files")).isDir());
    EXPECT_FALSE(gMainConnection().isOpen());
}

// An empty value after DBSQL is not a number, so the start goes straight to the wizard: no
// database is tried, and no box is shown although the copied file names a folder that holds a good
// database.
TEST_F(StartUpTest, TheSiblingsIniIsCopiedAndANumberlessDatabaseLineOpensTheWizard)
{
    // A database the tries would reach, were they made.
    const QString folder = home() + QStringLiteral("/db");
    {
        // The inner block ends this connection before the start, so that only the finished file
        // remains.
        db::Connection maker;
        db::ConnectionParams p;
        p.sqliteFile = folder + QStringLiteral("/ZAV.db");
        QDir().mkpath(folder);
        ASSERT_TRUE(maker.open(p));
        zavtest::createAsFixture(ZavSchema(), maker);
    }
    const QByteArray sibling = iniText("", folder);
    writeBytes(home() + QStringLiteral("/data/ORX/Nerova/NRV.ini"), sibling);
    HookLog log;
    gStartUpHooks = loggingHooks(log);

    EXPECT_FALSE(StartProgram());
    // The copy must be equal byte for byte, line ends included.
    EXPECT_EQ(readBytes(iniPath()), sibling);
    EXPECT_EQ(gIniPath, iniPath());
    EXPECT_EQ(log.wizard, 1);
    // A main connection that is still closed, together with the empty server name below, shows
    // that the line with the folder was not acted on.
    EXPECT_FALSE(log.mainOpenInWizard);
    EXPECT_EQ(log.serverNameInWizard, QString());
    EXPECT_EQ(log.login + log.windows, 0);
    EXPECT_EQ(boxes().boxCount(), 0);

    // A letter and a single blank count as "no number" just like the empty value. ZAV.ini is
    // written directly this time, so the copying plays no part.
    for (const QByteArray& dbsql : {QByteArray("x"), QByteArray(" ")}) {
        coretest::resetCoreState();
        writeBytes(iniPath(), iniText(dbsql, folder));
        log = HookLog();
        gStartUpHooks = loggingHooks(log);
        EXPECT_FALSE(StartProgram());
        EXPECT_EQ(log.wizard, 1) << dbsql.toStdString();
        EXPECT_FALSE(log.mainOpenInWizard);
        EXPECT_EQ(gIsSqlServer, 0);
    }
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(StartUpTest, AMissingDatabaseIsNamedWithItsReasonBeforeTheWizardIsOffered)
{
    const QString folder = home() + QStringLiteral("/no such folder");
    // The blanks around the folder check that the name is trimmed before it is used; the wizard
    // later sees it without them and with a closing slash.
    writeBytes(iniPath(), iniText("0", QStringLiteral("  ") + folder + QStringLiteral(" ")));
    HookLog log;
    gStartUpHooks = loggingHooks(log);

    // No answer is queued for the question, and the scripted prompt then takes Yes, as the one
    // wizard call below confirms.
    EXPECT_FALSE(StartProgram());
    ASSERT_EQ(boxes().boxCount(), 1);
    const ui::ScriptedPrompt::Box box = boxes().lastBox();
    EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Zavora could not open the database file %1/ZAV.db.")
                                        .arg(QDir::toNativeSeparators(folder))))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("does not exist"))) << box.text.toStdString();
    EXPECT_EQ(log.wizard, 1);  // Yes
    EXPECT_EQ(log.serverNameInWizard, folder + QLatin1Char('/'));  // trimmed, then completed by the tries
    EXPECT_FALSE(log.mainOpenInWizard);
    EXPECT_EQ(log.login + log.windows, 0);
    // A failed try must not make the folder or a new, empty database as a side effect.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(gMainConnection().isOpen());

    // No: no wizard, the program ends and nothing is made.
    coretest::resetCoreState();
    // The ini file written above is still in place, so this start meets the same missing folder;
    // only the answer differs.
    log = HookLog();
    gStartUpHooks = loggingHooks(log);
    boxes().clear();
    boxes().queueAnswer(ui::Answer::No);
    EXPECT_FALSE(StartProgram());
    EXPECT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(log.wizard + log.login + log.windows, 0);
    EXPECT_FALSE(QFileInfo::exists(folder));

    // A wizard that returns without a database ends the program the same way.
    coretest::resetCoreState();
    log = HookLog();
    gStartUpHooks = loggingHooks(log);
    // Unlike the standard hook, this one leaves gServerName as it is. The start must therefore end
    // because no database is open, not because the name is empty.
    gStartUpHooks.showSetUpWizard = [&log] { ++log.wizard; };
    boxes().clear();
    EXPECT_FALSE(StartProgram());
    EXPECT_EQ(log.wizard, 1);
    EXPECT_EQ(log.login, 0);
    // Only the question about the database is shown; the wizard's return without a result brings
    // no second box.
    EXPECT_EQ(boxes().boxCount(), 1);
}

// The limit includes 24: such a name is kept whole, while one of 25 characters is not cut to 24
// but becomes empty.
TEST(StartUpValues, AccountNamesLongerThanTwentyFourCharactersReadEmpty)
{
    EXPECT_EQ(FitAccountName(QStringLiteral("jsmith")), QStringLiteral("jsmith"));
    EXPECT_EQ(FitAccountName(QString(24, QLatin1Char('a'))), QString(24, QLatin1Char('a')));
    EXPECT_EQ(FitAccountName(QString(25, QLatin1Char('a'))), QString());
    EXPECT_EQ(FitAccountName(QString(40, QLatin1Char('a'))), QString());
}

TEST(StartUpValues, VersionsCompareComponentByComponent)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    // Components compare as numbers, so 3.10.0 is above 3.2.0 because 10 is more than 2, where a
    // comparison as text would put it below. Missing components count as 0, which makes 3.2 equal
    // to 3.2.0 and the empty text lower. Letters add nothing: 3.2.1b equals 3.2.1, and abc equals
    // 0.
    const Case cases[] = {
        {"3.1.10", "3.2.0", -1}, {"3.1.9", "3.2.0", -1}, {"3.2.0", "3.2.0", 0}, {"3.2", "3.2.0", 0},
        {"3.10.0", "3.2.0", 1},  {"4.0", "3.2.0", 1},    {"", "3.2.0", -1},     {"3.2.1b", "3.2.1", 0},
        {"10", "9.9.9", 1},      {"abc", "0", 0},
    };
    for (const Case& c : cases) {
        const int result = CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Reduces the result to -1, 0 or 1, so that only its sign matters and not its size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
    // The build's own version, which is also the lowest database version that the server check
    // below accepts.
    EXPECT_EQ(GetVersionText(), QStringLiteral("3.2.0"));
}

// --- with the program's database, on both engines ---

// The start-up opens the database named "zav" on the server. Tests of several
// processes share the server, so they take turns through an advisory lock
// (key 0x5A4156, "ZAV") for as long as that database exists.
constexpr qint64 kZavDatabaseLock = 0x5A4156;

// Builds the database that StartProgram is to find and writes a ZAV.ini that names it. On the
// server this is a database called zav, otherwise a ZAV.db in a folder below home. The fixture
// keeps its own connection to it, so a test can change a setting, start, change it again and start
// once more.
class StartUpDbTest : public coretest::CoreDbTest
{
protected:
    void SetUp() override
    {
        coretest::CoreDbTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's own SetUp, so it has to
        // be asked for here before anything is built on it.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Closes the shared connections, so that one found open after a start was opened by that
        // start.
        db::closeAll();
        program_ = std::make_unique<db::Connection>();
        db::ConnectionParams p;
        if (isServer()) {
            lock_ = std::make_unique<db::Connection>();
            // The lock session is connected to the postgres database, because PostgreSQL cannot
            // drop a database from a session that is connected to it.
            ASSERT_TRUE(lock_->open(zavtest::testServer(QStringLiteral("postgres")))) << lock_->lastError().what();
            // Waits here until no other process holds the key. The lock belongs to the session, so
            // lock_ must stay open for the whole test.
            lock_->select(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kZavDatabaseLock));
            // Removes what an interrupted run may have left. FORCE ends sessions that are still
            // connected, which would otherwise make the DROP fail.
            zavtest::FixtureConnection(*lock_).exec(QStringLiteral("DROP DATABASE IF EXISTS zav WITH (FORCE)"));
            zavtest::FixtureConnection(*lock_).exec(QStringLiteral("CREATE DATABASE zav"));
            p = zavtest::testServer(QStringLiteral("zav"));
            entry_ = QStringLiteral("%1:%2").arg(p.host).arg(p.port);
        } else {
            // The blank inside the folder name checks that only blanks at the ends of the entry
            // are trimmed.
            entry_ = home() + QStringLiteral("/Zavora Database");
            ASSERT_TRUE(QDir().mkpath(entry_));
            p.sqliteFile = entry_ + QStringLiteral("/ZAV.db");
        }
        ASSERT_TRUE(program_->open(p)) << program_->lastError().what();
        zavtest::createAsFixture(ZavSchema(), *program_);
        // Tests read this name back through the settings to show that the start reached this very
        // database.
        setSetting(QStringLiteral("CompanyName"), QStringLiteral("Program Database Ltd"));
        // The user the login hook gives, as stored: routines check the stored level.
        zavtest::FixtureConnection(*program_).exec(QStringLiteral("INSERT INTO tblZAV_UserAccess (UserID, UserName, NRVUserID, ZAVAccessLevel, "
                                      "Active) VALUES (1, 'Hook User', 0, 2, 1)"));
        // Without a cipher key the start ends with a critical box, so every test that expects to
        // get further depends on this line.
        ASSERT_TRUE(config::setInstallationValue(QString::fromLatin1(kCipherKeySetting), QStringLiteral("TestKey1")));
        recordsRoot_ = home() + QStringLiteral("/Records");
        ASSERT_TRUE(QDir().mkpath(recordsRoot_));
        setSetting(QStringLiteral("ZAVRecordsPath"), recordsRoot_);
        // The server entry is written in the list form with bars, the folder of the file database
        // as plain text.
        writeIni(isServer() ? QStringLiteral("|%1|").arg(entry_) : entry_);
    }

    void TearDown() override
    {
        // Connections go first, then the database, then the lock. If the lock went before the
        // DROP, another process could create its own zav and have it dropped here.
        db::closeAll();
        program_.reset();
        if (lock_) {
            zavtest::FixtureConnection(*lock_).exec(QStringLiteral("DROP DATABASE IF EXISTS zav WITH (FORCE)"));
            lock_.reset();  // ends the session and its lock
        }
        coretest::CoreDbTest::TearDown();
    }

    // A column name cannot be bound, so it is put into the SQL text and must be a literal from the
    // tests. The value is bound, and an empty QVariant writes NULL. There is no WHERE, so the
    // column is set in every row of the table.
    void setSetting(const QString& column, const QVariant& value)
    {
        zavtest::FixtureConnection(*program_).exec(QStringLiteral("UPDATE tblZAV_Settings SET %1 = ?").arg(column), {value});
    }
    // A null dbsql picks the number that fits the engine, 1 for the server and 0 for the file. An
    // empty but not null one, such as "", is written as it is and gives a line without a number.
    void writeIni(const QString& serverName, const QByteArray& dbsql = QByteArray())
    {
        writeBytes(iniPath(), iniText(dbsql.isNull() ? QByteArray(isServer() ? "1" : "0") : dbsql, serverName));
    }
    // A fresh start in the same process: clean state, the hooks, no boxes.
    bool start(int level = kLevelAdministrator, int userId = 1)
    {
        // The reset has to come before the hooks are installed, as it would clear them. ZAV.ini is
        // not touched, so the start uses whatever was written last.
        coretest::resetCoreState();
        seen = HookLog();
        gStartUpHooks = loggingHooks(seen, level, userId);
        boxes().clear();
        return StartProgram();
    }
    // The server name the start-up ends with.
    QString connectedName() const { return isServer() ? entry_ : entry_ + QLatin1Char('/'); }

    QString entry_;  // "host:port", or the database folder
    QString recordsRoot_;
    // A member and not a local of start(), because the installed hooks still refer to it after
    // start() has returned.
    HookLog seen;

private:
    // Set on the server engine only; TearDown uses it to tell whether there is a database to drop.
    std::unique_ptr<db::Connection> lock_;
    // Separate from the main connection, so it stays usable after a start has failed and closed
    // that one.
    std::unique_ptr<db::Connection> program_;
};

TEST_P(StartUpDbTest, StartsWithTheDatabaseOfZavIniAndCreatesTheFirstWindows)
{
    setSetting(QStringLiteral("EmailORXSales"), QStringLiteral("sales@orx.example"));
    // A NULL in this column must read as 0; the second start below shows a real number coming
    // through.
    setSetting(QStringLiteral("IMTEPreNotify"), QVariant());
    ASSERT_TRUE(start());
    // Compares the texts and not just the count, so a failure prints the box that was not
    // expected.
    EXPECT_EQ(coretest::shown(boxes()), QStringList());

    EXPECT_EQ(gIniPath, iniPath());
    EXPECT_FALSE(gFirstRunAfterSetup);
    EXPECT_EQ(gWindowsUserName, FitAccountName(sys::accountName()));
    EXPECT_FALSE(gWindowsUserName.isEmpty());
    EXPECT_EQ(seen.account, gWindowsUserName);
    EXPECT_EQ(gNRVAdminUserName, QStringLiteral("lmigcohu"));
    EXPECT_EQ(gIsSqlServer, isServer() ? 1 : 0);
    EXPECT_EQ(gServerName, connectedName());
    ASSERT_TRUE(gMainConnection().isOpen());
    EXPECT_EQ(gMainConnection().engine(), engine());
    EXPECT_EQ(GetZAVSetting(QStringLiteral("CompanyName")), QStringLiteral("Program Database Ltd"));
    EXPECT_EQ(gSettings.CompanyName, QStringLiteral("Program Database Ltd"));
    EXPECT_EQ(gSettings.EmailORXSales, QStringLiteral("sales@orx.example"));
    EXPECT_EQ(gCipherKey, QStringLiteral("TestKey1"));
    EXPECT_EQ(gCurrentUser.UserID, 1);
    // The name is also remembered as a setting outside the database, in the completed form the
    // start ended with.
    EXPECT_EQ(GetRegSetting(QStringLiteral("ZAVServerName")), gServerName);
    // The path is stored without a closing slash and gets one; the folder checked next was made by
    // the start, as SetUp creates only the root.
    EXPECT_EQ(gRecordsPath, recordsRoot_ + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(recordsRoot_ + QStringLiteral("/Risk Records")).isDir());
    EXPECT_EQ(gIMTEPreNotify, 0);
    EXPECT_FALSE(gUseNRVUsers || gUseNRVJobs || gUseNRVDocInfo);
    EXPECT_EQ(seen.wizard, 0);
    EXPECT_EQ(seen.synch, 0);
    EXPECT_EQ(seen.login, 1);
    EXPECT_EQ(seen.windows, 1);

    setSetting(QStringLiteral("IMTEPreNotify"), 14);
    // Each start reads the settings anew, so the changed value arrives without the database being
    // rebuilt.
    ASSERT_TRUE(start());
    EXPECT_EQ(gIMTEPreNotify, 14);
}

// User id 0 is the "nobody found" result. The login needs the database, so the connection was open
// by then and has to be closed again on the way out.
TEST_P(StartUpDbTest, AFailedLoginEndsTheProgramWithTheMainConnectionClosed)
{
    EXPECT_FALSE(start(kLevelAdministrator, 0));
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("Zavora"));
    EXPECT_EQ(boxes().lastBox().icon, ui::Icon::Critical);
    EXPECT_EQ(boxes().lastBox().text, kLoginFailed);
    EXPECT_EQ(seen.login, 1);
    EXPECT_EQ(seen.windows, 0);
    EXPECT_FALSE(gMainConnection().isOpen());
    // The records path and the remembered server name are set only after a successful login, so
    // both are still empty here.
    EXPECT_EQ(gRecordsPath, QString());
    EXPECT_EQ(GetRegSetting(QStringLiteral("ZAVServerName")), QString());

    // Without a login routine nobody is found either.
    coretest::resetCoreState();
    boxes().clear();
    // The reset has removed the hooks and none are installed. The missing login routine must lead
    // to the same box as a failed login, not to a crash.
    EXPECT_FALSE(StartProgram());
    EXPECT_EQ(coretest::shown(boxes()), QStringList({QStringLiteral("Zavora|") + kLoginFailed}));
}

TEST_P(StartUpDbTest, AMissingOrOverlongCipherKeyEndsTheProgram)
{
    struct Case
    {
        const char* key;  // nullptr: no installation file at all
        QString value;
    };
    // The three ways to have no usable key: no file, a file that holds only another setting, and a
    // key of 57 characters, which is too long.
    const Case cases[] = {
        {nullptr, QString()},
        {"OtherSetting", QStringLiteral("x")},
        {kCipherKeySetting, QString(57, QLatin1Char('k'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "no file");
        // SetUp has stored a good key, and without this removal it would still be found in the
        // first two cases.
        QFile::remove(config::installationFilePath());
        if (c.key) {
            ASSERT_TRUE(config::setInstallationValue(QString::fromLatin1(c.key), c.value));
        }
        EXPECT_FALSE(start());
        ASSERT_EQ(boxes().boxCount(), 1);
        EXPECT_EQ(boxes().lastBox().title, QStringLiteral("Zavora"));
        EXPECT_EQ(boxes().lastBox().icon, ui::Icon::Critical);
        // The last line of the box is the path of the file to look at, so the user knows where the
        // key is expected.
        EXPECT_TRUE(boxes().lastBox().text.endsWith(QStringLiteral("\r\n") + config::installationFileToRead()));
        // The key is checked before the login, so no user is asked for when it is missing.
        EXPECT_EQ(seen.login, 0);
        EXPECT_EQ(seen.windows, 0);
        EXPECT_FALSE(gMainConnection().isOpen());
    }
}

// The same setting is stored on both engines, but the file database ignores it: the hook is not
// called and the flag stays off, while the start itself succeeds.
TEST_P(StartUpDbTest, UsersAreCopiedFromTheSiblingOnTheServerOnly)
{
    setSetting(QStringLiteral("UseNRVUsers"), 1);
    ASSERT_TRUE(start());
    EXPECT_EQ(seen.synch, isServer() ? 1 : 0);
    EXPECT_EQ(gUseNRVUsers, isServer());
    EXPECT_EQ(seen.login, 1);

    setSetting(QStringLiteral("UseNRVUsers"), 0);
    ASSERT_TRUE(start());
    EXPECT_EQ(seen.synch, 0);
    EXPECT_FALSE(gUseNRVUsers);
}

TEST_P(StartUpDbTest, TheVaultIsOpenedOnceWhenConfiguredAndOnlyAnAdministratorHearsOfAFailure)
{
    // The file database never contacts a vault, so any name will do there.
    const QString server = isServer() ? entry_ : QStringLiteral("vaulthost");
    const QString reachable = params().database;  // the fixture's own database stands in for a vault
    struct Case
    {
        QVariant server;
        QVariant vault;
        int jobs;
        int docInfo;
        int level;
        // on the server:
        bool jobsFlag;
        bool docInfoFlag;
        bool open;
        bool box;
    };
    // A failed vault keeps the flags for jobs and documented information, and only the
    // administrator gets the box. A vault that can be reached is opened when at least one of the
    // two is asked for, and left closed when neither is. If the vault or its server is NULL, both
    // flags are turned off without a try or a box.
    const Case cases[] = {
        {server, QStringLiteral("nosuchvault"), 1, 0, kLevelAdministrator, true, false, false, true},
        {server, QStringLiteral("nosuchvault"), 0, 1, kLevelUser, false, true, false, false},
        {server, reachable, 0, 1, kLevelUser, false, true, true, false},
        {server, reachable, 0, 0, kLevelAdministrator, false, false, false, false},
        {server, QVariant(), 1, 1, kLevelAdministrator, false, false, false, false},
        {QVariant(), reachable, 1, 1, kLevelAdministrator, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vault.toString().toStdString() + " level " + std::to_string(c.level));
        setSetting(QStringLiteral("UseNRVServerName"), c.server);
        setSetting(QStringLiteral("UseNRVVaultName"), c.vault);
        setSetting(QStringLiteral("UseNRVJobs"), c.jobs);
        setSetting(QStringLiteral("UseNRVDocInfo"), c.docInfo);
        ASSERT_TRUE(start(c.level));
        // Whatever becomes of the vault, the start goes on to the first windows; only the main
        // database can stop it.
        EXPECT_EQ(seen.windows, 1);
        // The columns for flags, connection and box hold for the server alone. With the file
        // database the settings are ignored in every row.
        if (!isServer()) {
            EXPECT_FALSE(gUseNRVJobs || gUseNRVDocInfo);
            EXPECT_FALSE(db::slot(db::kVaultSlot).isOpen());
            EXPECT_EQ(boxes().boxCount(), 0);
            continue;
        }
        EXPECT_EQ(gUseNRVJobs, c.jobsFlag);
        EXPECT_EQ(gUseNRVDocInfo, c.docInfoFlag);
        EXPECT_EQ(db::slot(db::kVaultSlot).isOpen(), c.open);
        if (c.box) {
            ASSERT_EQ(boxes().boxCount(), 1);
            EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - NRV Vault Connection Failed"));
            EXPECT_EQ(boxes().lastBox().icon, ui::Icon::Exclamation);
            // The vault is named as server, backslash and vault, so the administrator sees which
            // entry failed.
            EXPECT_EQ(boxes().lastBox().text,
                      QStringLiteral("The selected NRV Vault could not be contacted to source Jobs and/or Documented "
                                     "Information!\r\nNRV Vault: ") +
                          server + QStringLiteral("\\nosuchvault"));
        } else {
            EXPECT_EQ(boxes().boxCount(), 0);
        }
    }
}

TEST_P(StartUpDbTest, TheServerDatabaseVersionIsCheckedComponentByComponent)
{
    struct Case
    {
        QVariant version;
        bool passes;
    };
    // The database must be at least 3.2.0. NULL and the empty text count as lower and fail, 3.2
    // passes as equal, and 3.10.0 passes because its second component is 10.
    const Case cases[] = {
        {QStringLiteral("3.1.10"), false}, {QStringLiteral("3.1.9"), false}, {QVariant(), false},
        {QStringLiteral(""), false},       {QStringLiteral("3.2.0"), true},  {QStringLiteral("3.2"), true},
        {QStringLiteral("3.10.0"), true},  {QStringLiteral("4.0"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toString().toStdString());
        setSetting(QStringLiteral("DBVersion"), c.version);
        // The file database is never checked.
        const bool passes = c.passes || !isServer();
        EXPECT_EQ(start(), passes);
        // The version is checked before the login, so a database that is too old never gets as far
        // as asking for the user.
        EXPECT_EQ(seen.login, passes ? 1 : 0);
        EXPECT_EQ(gMainConnection().isOpen(), passes);
        if (passes) {
            EXPECT_EQ(boxes().boxCount(), 0);
            continue;
        }
        ASSERT_EQ(boxes().boxCount(), 1);
        const auto& box = boxes().lastBox();
        EXPECT_EQ(box.title, QStringLiteral("Zavora"));
        EXPECT_EQ(box.icon, ui::Icon::Exclamation);
        // For NULL the version converts to an empty text, so the sentence simply ends after the
        // blank.
        EXPECT_EQ(box.text,
                  QStringLiteral("ATTENTION: This application build is not compatible with your current database "
                                 "version ") +
                      c.version.toString() +
                      QStringLiteral("\r\n\r\nYour Administrator must upgrade the ZAV database to at least version 3.2.0"));
    }
}

TEST_P(StartUpDbTest, ADatabaseChosenInTheWizardIsNotCheckedAndTheStartGoesOn)
{
    // On the server this version would stop an ordinary start, so getting through shows that the
    // check is left out after the wizard.
    setSetting(QStringLiteral("DBVersion"), QStringLiteral("1.0"));
    // The empty DBSQL value sends the start straight to the wizard.
    writeIni(QString(), "");
    // These steps are written out because start() would install the standard wizard hook, which
    // cancels, and run at once.
    coretest::resetCoreState();
    seen = HookLog();
    gStartUpHooks = loggingHooks(seen);
    const bool server = isServer();
    const QString entry = entry_;
    // A lambda cannot capture a member by its name alone, so seen is captured as a reference to
    // it; server and entry are copied.
    gStartUpHooks.showSetUpWizard = [&seen = seen, server, entry] {
        ++seen.wizard;
        gIsSqlServer = server ? 1 : 0;
        gServerName = entry;
        QString catalog = QStringLiteral("ZAV"), workgroup = entry;
        // The hook does what choosing a database in the wizard does: it sets the engine and the
        // name and leaves the main connection open.
        OpenConnection(2, gServerName, catalog, workgroup, false);
    };
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(boxes().boxCount(), 0);
    EXPECT_EQ(seen.wizard, 1);
    EXPECT_EQ(seen.windows, 1);
    // The hook gave the folder without a closing slash; the name has been completed by the end of
    // the start.
    EXPECT_EQ(gServerName, connectedName());
    EXPECT_EQ(gSettings.CompanyName, QStringLiteral("Program Database Ltd"));
}

TEST_P(StartUpDbTest, TheNewestEntryOfTheServerListIsTried)
{
    if (!isServer())
        GTEST_SKIP() << "the list of recent servers belongs to the server database";
    // Nothing listens on port 1, so a try there is refused at once instead of waiting for a
    // timeout.
    const QString refused = QStringLiteral("127.0.0.1:1");
    struct Case
    {
        QString list;
        QString tried;
        bool connects;
    };
    // The newest entry stands first and is the only one tried. In the last row the good server
    // comes second, and the start still fails. An entry without bars but with blanks around it is
    // accepted too.
    const Case cases[] = {
        {QStringLiteral("|%1|%2|").arg(entry_, refused), entry_, true},
        {QStringLiteral("  %1  ").arg(entry_), entry_, true},
        {QStringLiteral("|%1|%2|").arg(refused, entry_), refused, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        writeIni(c.list);
        EXPECT_EQ(start(), c.connects);
        EXPECT_EQ(boxes().boxCount(), c.connects ? 0 : 1);
        EXPECT_EQ(seen.wizard, c.connects ? 0 : 1);
        // After a failed start the wizard hook has emptied gServerName, so the name that was tried
        // is taken from the log.
        EXPECT_EQ(c.connects ? gServerName : seen.serverNameInWizard, c.tried);
    }
}

TEST_P(StartUpDbTest, ADatabaseOutOfReachIsNamedWithTheReasonAndNoEndsTheProgram)
{
    // The file deleted, or the server stopped (nothing listens on port 1).
    QString which, why;
    if (isServer()) {
        writeIni(QStringLiteral("|127.0.0.1:1|"));
        which = QStringLiteral("the database \"zav\" on the PostgreSQL server 127.0.0.1:1");
        // The expected words come from the same table the program uses, so the test holds if their
        // wording changes.
        why = db::DbError::wordsFor(db::DbError::Kind::ConnectionLost, db::Engine::PostgreSQL);
    } else {
        db::closeAll();
        // SQLite may keep a write-ahead log and its index beside the database; they are removed
        // with it so that nothing of the database remains.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(entry_ + QStringLiteral("/ZAV.db") + QLatin1String(suffix));
        which = QStringLiteral("the database file %1").arg(QDir::toNativeSeparators(entry_ + QStringLiteral("/ZAV.db")));
        why = QStringLiteral("does not exist");
    }
    coretest::resetCoreState();
    seen = HookLog();
    gStartUpHooks = loggingHooks(seen);
    boxes().clear();
    // start() leaves no room for queueing an answer between its clearing of the boxes and the
    // start, so the steps are written out here.
    boxes().queueAnswer(ui::Answer::No);
    EXPECT_FALSE(StartProgram());
    ASSERT_EQ(boxes().boxCount(), 1);
    const QString text = boxes().lastBox().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Zavora could not open ") + which)) << text.toStdString();
    EXPECT_TRUE(text.contains(why)) << text.toStdString();
    // The raw English message of the database client must not reach the user; the program's own
    // words take its place.
    EXPECT_FALSE(text.contains(QStringLiteral("Connection refused"))) << text.toStdString();
    EXPECT_EQ(seen.wizard + seen.login + seen.windows, 0);
    EXPECT_FALSE(gMainConnection().isOpen());
    if (!isServer()) {
        // SQLite can create a missing file on opening, so this checks that the failed try did not
        // leave an empty database behind.
        EXPECT_FALSE(QFileInfo::exists(entry_ + QStringLiteral("/ZAV.db")));
    }
}

ZAV_INSTANTIATE_DB_TEST(StartUpDbTest);

}  // namespace
