// Moving the SQLite database to a new PostgreSQL database: every row moves
// and the program goes on on the server; a migration that fails or is
// cancelled leaves the SQLite file, ZAV.ini and the program as they were.
#include "SetupFixture.h"
#include "WizardDriver.h"

#include "core/Connections.h"
#include "platform/config/Stores.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/sys/System.h"
#include "platform/ui/ScriptedPrompt.h"
#include "setup/InstallSetUp.h"
#include "setup/Migration.h"
#include "setup/NewDatabase.h"
#include "setup/SchemaUpgrade.h"
#include "setup/frmZAVMigrateSQL.h"
#include "core/schema/ZavSchema.h"
#include "users/UserAccounts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>

using namespace zav;
using namespace setuptest;

namespace {

// The case CancelledHalfWayThroughATable waits for tableDone to reach 5000 in
// tblZAV_ActionsRegister. With fewer rows than that its callback would never return false, and the
// migration would run to its end.
constexpr int kActions = 6000;  // more than one batch of rows

// Each test starts with the server lock held, the program running on a filled SQLite file and an
// administrator logged in. SetUp keeps the bytes of ZAV.ini and a dump of the whole file;
// expectNothingChanged compares the state after a stopped migration with those two, so a test must
// not take them anew.
class MigrationTest : public ::testing::Test
{
public:
    // Public because the arrange functions in kFailures get the fixture by reference without being
    // members of it. They open the file through a connection of their own, as another user's
    // program would.
    QString databaseFile() const { return folder_ + QStringLiteral("/ZAV.db"); }

protected:
    // The order counts: the lock comes before the tests touch the server, the account name before
    // fillDatabase stores it, the login after the account exists, and the dump last, so that
    // anything the login writes is already in it.
    void SetUp() override
    {
        resetState();
        SETUP_REQUIRE_SERVER();
        lock_ = std::make_unique<ZavDatabaseLock>();
        ASSERT_TRUE(lock_->isHeld());
        server_ = serverEntry();
        // Same text as gCipherKey below, so the value stored for the installation and the one of
        // the running session agree.
        ASSERT_TRUE(config::setInstallationValue(QStringLiteral("CipherKey"), QStringLiteral("MigrateKey")));

        // The program as it runs on its SQLite file, an administrator logged in.
        InitSpecialFolders();
        folder_ = home() + QStringLiteral("/Zavora Database");
        QString why;
        ASSERT_TRUE(CreateLocalDatabase(folder_, &why)) << why.toStdString();
        // "0" with the folder is the form for SQLite; after a migration the first test expects "1"
        // with the server's name between two bars. The folder ends in a slash here and in
        // gServerName, while folder_ itself has none.
        iniBefore_ = iniText("0", folder_ + QLatin1Char('/'));
        writeBytes(iniPath(), iniBefore_);
        gIniPath = GetIniFilePath();
        ASSERT_TRUE(OpenConnection(db::kMainSlot, folder_, QStringLiteral("ZAV"), true));
        gServerName = folder_ + QLatin1Char('/');
        gCipherKey = QStringLiteral("MigrateKey");
        gWindowsUserName = FitAccountName(sys::accountName());
        fillDatabase();
        ASSERT_GT(GetUserSettings(gCurrentUser, 1), 0);
        ASSERT_EQ(gCurrentUser.ZAVAccessLevel, kLevelAdministrator);
        dumpBefore_ = dumpDatabase(gMainConnection());
    }
    // The lock goes last, so that resetState still runs under it. Where SetUp ended before taking
    // it, lock_ is empty and the reset does nothing.
    void TearDown() override
    {
        resetState();
        lock_.reset();
    }

    // The rows are computed from their IDs, so each run stores the same values and the remainders
    // decide where a NULL, an empty text or an odd character falls. References stay within the
    // rows they name: id % 400 + 1 gives 1 to 400 for the 400 requests, id % 30 + 1 gives 1 to 30
    // for the locations.
    void fillDatabase()
    {
        db::Connection& c = gMainConnection();
        UserRecord admin;
        admin.UserName = QStringLiteral("Grace Hopper");
        admin.NTUserName = gWindowsUserName;
        admin.EmailContact = QStringLiteral("grace@example.com");
        admin.ZAVAccessLevel = short(kLevelAdministrator);
        // The alerts below and the case AdministratorDemotedMeanwhile address this account as
        // UserID 1.
        ASSERT_EQ(NewUserAccount(admin), 1);
        // One transaction holds the thousands of inserts; SQLite would otherwise commit each of
        // them by itself, which is far slower. The wrappers are temporaries, but BEGIN and COMMIT
        // both act on the connection c.
        zavtest::FixtureConnection(c).exec(QStringLiteral("BEGIN"));
        // Starts at 2 because a new database already has location 1. The 29 rows made here and
        // that one are the 30 which RowsAddedMeanwhile and RowChangedMeanwhile expect on the
        // server. The names carry a letter outside ASCII and single quotes.
        for (int id = 2; id <= 30; ++id)
            zavtest::FixtureConnection(c).exec(QStringLiteral("INSERT INTO tblZAV_OfficeLocations (LocationID, Location, Active) VALUES (?, ?, ?)"),
                   {id, QStringLiteral("Office \u00c5%1 'x'").arg(id), id % 2});
        // NULL and empty text must stay two different things on the server: the 12 jobs whose ID
        // divides by 10 have no number, the 17 whose ID divides by 7 have an empty client, and job
        // 70 has both. The last ID, 120, is the highest key looked up after the migration.
        for (int id = 1; id <= 120; ++id)
            zavtest::FixtureConnection(c).exec(QStringLiteral("INSERT INTO tblZAV_Jobs (ProjectID, ProjectNumber, ProjectName, ClientName) "
                                  "VALUES (?, ?, ?, ?)"),
                   {id, id % 10 == 0 ? QVariant() : QVariant(QStringLiteral("J%1").arg(id)),
                    QStringLiteral("Project %1").arg(id), id % 7 == 0 ? QStringLiteral("") : QStringLiteral("Client")});
        // The details mix a line break, double quotes, a dash outside ASCII, a tab and
        // backslashes. The text ends in a backslash and N, which PostgreSQL's COPY text format
        // reads as NULL when it is not escaped. Every ninth request, 44 of them, has a real NULL
        // instead, so a mix-up of the two would show in the dump.
        for (int id = 1; id <= 400; ++id)
            zavtest::FixtureConnection(c).exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsRegister (SIRID, SIRReference, DateRaised, SIRDetails, "
                                  "RiskLevel, fSIRStatusID, fLocationID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {id, QStringLiteral("IR-24-%1").arg(id, 4, 10, QLatin1Char('0')), QStringLiteral("2024-05-17"),
                    id % 9 == 0 ? QVariant() : QVariant(QStringLiteral("Line one\r\nline \"two\" \u2013 %1\tC:\\Quality\\N").arg(id)),
                    id % 5, id % 5 + 1, id % 30 + 1});
        // Every third action is closed with -1 and every fourth has no ByWhen. The others fall on
        // day id % 9 + 1, which stays between 1 and 9 and so makes a valid date behind the fixed
        // 0.
        for (int id = 1; id <= kActions; ++id)
            zavtest::FixtureConnection(c).exec(QStringLiteral("INSERT INTO tblZAV_ActionsRegister (ActionID, ModuleNo, DateRaised, ActionTitle, "
                                  "ActionDescription, Closed, ByWhen, fSIRID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, id % 13, QStringLiteral("2024-06-01"), QStringLiteral("Action %1").arg(id),
                    QString(300, QLatin1Char('a' + id % 26)), id % 3 == 0 ? -1 : 0,
                    id % 4 ? QVariant(QStringLiteral("2024-07-0%1").arg(id % 9 + 1)) : QVariant(), id % 400 + 1});
        // Alert id points to request id and action 2 * id, at most 50 and 100, so both rows exist.
        for (int id = 1; id <= 50; ++id)
            zavtest::FixtureConnection(c).exec(QStringLiteral("INSERT INTO tblZAV_UserAlerts (fUserID, fSIRID, fActionID) VALUES (1, ?, ?)"), {id, id * 2});
        // What only this file has: a column and a table of its own.
        zavtest::FixtureConnection(c).exec(QStringLiteral("ALTER TABLE tblZAV_Jobs ADD COLUMN LocalNote TEXT"));
        // Jobs 3, 6 and so on up to 120 get a note, 40 in all; the other 80 keep NULL in the added
        // column.
        zavtest::FixtureConnection(c).exec(QStringLiteral("UPDATE tblZAV_Jobs SET LocalNote = 'note ' || ProjectID WHERE ProjectID % 3 = 0"));
        zavtest::FixtureConnection(c).exec(QStringLiteral("CREATE TABLE tblLocal_Measures (MeasureID INTEGER PRIMARY KEY, Reading REAL, "
                              "Label TEXT, Raw BLOB)"));
        // The 1e-9 is too small for single precision beside 0.125, so a reading squeezed through a
        // float would differ. The blob of row id has id bytes of the value id * 7: row 18 holds
        // 126, and from row 19 on, with 133, the bytes lie outside ASCII.
        for (int id = 1; id <= 25; ++id)
            zavtest::FixtureConnection(c).exec(QStringLiteral("INSERT INTO tblLocal_Measures VALUES (?, ?, ?, ?)"),
                   {id, id * 0.125 + 1e-9, QStringLiteral("m%1").arg(id), QByteArray(id, char(id * 7))});
        zavtest::FixtureConnection(c).exec(QStringLiteral("COMMIT"));
    }

    // The program is exactly as before the migration.
    void expectNothingChanged(bool fileUnchanged = true)
    {
        // The globals are checked first, then the connection behind them. A failed ASSERT leaves
        // only this helper; the calling test goes on with its own checks.
        EXPECT_EQ(gIsSqlServer, 0);
        EXPECT_EQ(gServerName, folder_ + QLatin1Char('/'));
        ASSERT_TRUE(gMainConnection().isOpen());
        EXPECT_EQ(gMainConnection().engine(), db::Engine::SQLite);
        EXPECT_EQ(gMainConnection().params().sqliteFile, folder_ + QStringLiteral("/ZAV.db"));
        // Left out for the cases that write to the SQLite file themselves, as the dump from SetUp
        // can no longer match there.
        if (fileUnchanged) {
            EXPECT_EQ(dumpDatabase(gMainConnection()), dumpBefore_);
        }
        EXPECT_EQ(readBytes(iniPath()), iniBefore_);
        // A completed migration keeps the old ZAV.ini under this name, so the copy must not appear
        // when nothing was switched.
        EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/data/ORX/Zavora/ZAV_.ini")));
        // Both slots are closed after a success as well as after a failure; only the main slot
        // stays open.
        EXPECT_FALSE(db::slot(db::kMasterSlot).isOpen());
        EXPECT_FALSE(db::slot(db::kMigrateSlot).isOpen());
    }

    // Reads the file anew at each call, so it has to be called after the migration whose lines are
    // wanted.
    QString log() { return QString::fromUtf8(readBytes(MigrationLogPath())); }

    ui::ScopedScriptedPrompt boxes;
    std::unique_ptr<ZavDatabaseLock> lock_;
    QString server_;
    QString folder_;
    QByteArray iniBefore_;
    QStringList dumpBefore_;
};

// Runs the whole way through the wizard: the content is read from SQLite, the migration is started
// by a click, and then the globals, both ini files, each table, the log and the untouched file are
// checked. At the end a simulated restart has to find the server by ZAV.ini alone.
TEST_F(MigrationTest, TheWizardMovesEveryRowAndTheProgramGoesOnOnPostgreSQL)
{
    // The columns are kept with the rows because the same list is handed to dumpTable on both
    // engines. The values then come in the same order, whatever order the server's table has, and
    // the file's own LocalNote and tblLocal_Measures are covered too.
    struct Expected
    {
        QString table;
        QStringList columns;
        QStringList rows;
    };
    std::vector<Expected> expected;
    db::Connection& main = gMainConnection();
    // Has to happen before the wizard runs: main refers to the program's main connection, which is
    // on PostgreSQL afterwards.
    for (const QString& table : main.tableNames()) {
        QStringList columns;
        for (const auto& c : main.tableInfo(table).columns)
            columns << c.name;
        expected.push_back({table, columns, dumpTable(main, table, columns)});
    }
    QStringList started;
    int barAtEnd = -1;
    // The answer and the whenShown action are both laid down before ShowMigrationWizard, since the
    // box and the form appear during that call.
    boxes->queueAnswer(ui::Answer::OK);
    whenShown<frmZAVMigrateSQL>([&](frmZAVMigrateSQL* w) {
        QObject::connect(w, &frmZAVMigrateSQL::tableStarted, [&](const QString& table, int, int) { started << table; });
        type(w, "txtServerName", server_);
        // The click returns only when the migration has ended, so the bar read on the next line
        // shows its final value.
        click(w, "cmdMigrate");
        barAtEnd = control<QProgressBar>(w, "akProgressBar")->value();
    });
    ShowMigrationWizard();

    ASSERT_EQ(boxes->boxCount(), 1) << boxes->lastBox().text.toStdString();
    EXPECT_EQ(boxes->lastBox().title, QStringLiteral("ZAV - Migrate to PostgreSQL"));
    EXPECT_EQ(boxes->lastBox().icon, ui::Icon::Information);
    EXPECT_EQ(barAtEnd, 1000);
    // One tableStarted per table of the file, the file's own tblLocal_Measures included.
    EXPECT_EQ(started.size(), int(expected.size()));

    // Switched: the server database open, ZAV.ini rewritten, the old one kept.
    EXPECT_EQ(gIsSqlServer, 1);
    EXPECT_EQ(gServerName, server_);
    db::Connection& pg = gMainConnection();
    ASSERT_TRUE(pg.isOpen());
    ASSERT_EQ(pg.engine(), db::Engine::PostgreSQL);
    EXPECT_EQ(pg.params().database, QStringLiteral("zav"));
    EXPECT_EQ(readBytes(iniPath()), iniText("1", QLatin1Char('|') + server_ + QLatin1Char('|')));
    // Byte for byte the ZAV.ini from before the migration, which still names the SQLite folder.
    EXPECT_EQ(readBytes(home() + QStringLiteral("/data/ORX/Zavora/ZAV_.ini")), iniBefore_);
    EXPECT_FALSE(db::slot(db::kMasterSlot).isOpen());
    EXPECT_FALSE(db::slot(db::kMigrateSlot).isOpen());

    // Every row of every table, value for value; the keys the file's rows
    // hold count as given, whether the file had marked them or not.
    for (const Expected& e : expected) {
        if (e.table.compare(QLatin1String("tblZAV_KeysGiven"), Qt::CaseInsensitive) != 0) {
            EXPECT_EQ(dumpTable(pg, e.table, e.columns), e.rows) << e.table.toStdString();
        }
    }
    expectKeysMarked(pg);
    // TableName holds the table's name in lower case. 120 is the ID of the last job that
    // fillDatabase made.
    EXPECT_EQ(db::scalar(pg, QStringLiteral("SELECT HighestKey FROM tblZAV_KeysGiven WHERE TableName = 'tblzav_jobs'")).toInt(),
              120);
    EXPECT_EQ(db::scalar(pg, QStringLiteral("SELECT COUNT(*) FROM tblZAV_ActionsRegister")).toInt(), kActions);
    const QString text = log();
    // One call of arg fills both places, because it replaces each occurrence of %1; the line must
    // therefore name 6000 rows on either side.
    EXPECT_TRUE(text.contains(QStringLiteral("tblZAV_ActionsRegister: %1 rows in the SQLite file, %1 on the server, 0 rows differ.").arg(kActions)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Done: ")));
    // The file is left as it was, for whoever still needs it.
    db::Connection file;
    // The main connection now belongs to the server, so the file is opened through one of its own.
    ASSERT_TRUE(file.open(db::ConnectionParams::sqlite(folder_ + QStringLiteral("/ZAV.db"))));
    EXPECT_EQ(dumpDatabase(file), dumpBefore_);
    file.close();

    // The next start goes to the server by ZAV.ini and logs the same user in.
    const int userID = gCurrentUser.UserID;
    resetState();
    int wizards = 0;
    InstallSetUp();
    // Set after InstallSetUp, so that these are the hooks StartProgram finds. A start that misses
    // the database would ask for the setup wizard and raise the count.
    gStartUpHooks.showSetUpWizard = [&] { ++wizards; };
    gStartUpHooks.getUserSettings = LoginUser;
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(wizards, 0);
    EXPECT_EQ(gIsSqlServer, 1);
    EXPECT_EQ(gMainConnection().engine(), db::Engine::PostgreSQL);
    EXPECT_EQ(gCurrentUser.UserID, userID);
    EXPECT_EQ(gCurrentUser.EmailContact, QStringLiteral("grace@example.com"));
}

// Cancel has two meanings in the wizard: while the migration runs it stops it and leaves the form
// open, and once nothing runs it closes the form. The test clicks it once for each.
TEST_F(MigrationTest, CancelInTheWizardHalfWayChangesNothing)
{
    // Answers the box that tells of the cancellation.
    boxes->queueAnswer(ui::Answer::OK);
    bool stillOpen = false;
    int barAfter = -1;
    whenShown<frmZAVMigrateSQL>([&](frmZAVMigrateSQL* w) {
        // The click comes from inside the signal, thus while cmdMigrate is still at work. With w
        // as the context object the connection ends together with the form.
        QObject::connect(w, &frmZAVMigrateSQL::tableStarted, w, [w](const QString&, int index, int) {
            if (index == 3)
                click(w, "cmdCancel");
        });
        type(w, "txtServerName", server_);
        click(w, "cmdMigrate");
        stillOpen = w->isVisible();
        barAfter = control<QProgressBar>(w, "akProgressBar")->value();
        EXPECT_EQ(w->outcome().result, MigrationResult::Cancelled);
        click(w, "cmdCancel");  // now it closes
    });
    ShowMigrationWizard();

    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(barAfter, 0);
    ASSERT_EQ(boxes->boxCount(), 1);
    // Stopped as a table starts, the message says "before the table"; stopped between rows, as in
    // CancelledHalfWayThroughATable, it says "while copying the table".
    EXPECT_TRUE(boxes->lastBox().text.startsWith(QStringLiteral("The migration was cancelled before the table ")))
        << boxes->lastBox().text.toStdString();
    EXPECT_TRUE(boxes->lastBox().text.endsWith(QStringLiteral("\r\n\r\nZavora goes on with the SQLite database.")));
    expectNothingChanged();
    EXPECT_FALSE(lock_->zavExists());
}

// Two desks migrate at once: the second is told in words that another is
// under way and leaves the first's half-built database alone; the first,
// a process of its own held half-way meanwhile, completes.
TEST_F(MigrationTest, ASecondMigrationMeanwhileIsToldAndLeavesTheFirstToComplete)
{
    const QString building = QLatin1String(kBuildingDatabase);
    const QString deskIni = home() + QStringLiteral("/desk/ZAV.ini");
    // The other desk gets an ini file of its own, so that its success does not rewrite the one
    // which expectNothingChanged compares.
    writeBytes(deskIni, iniBefore_);
    QProcess desk;
    // A copy of this process's environment, so that settings for the server connection reach the
    // desk too; the key is added to it and is not among the arguments.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZAV_DESK_CIPHER_KEY"), gCipherKey);
    desk.setProcessEnvironment(env);
    desk.start(QStringLiteral(ZAV_MIGRATION_DESK),
               {databaseFile(), server_, deskIni, home() + QStringLiteral("/desk")});
    // Waits without a time limit for a whole line. When the desk ends early, waitForReadyRead
    // returns false and the loop stops; the line is then empty and the assertion below prints what
    // the desk wrote to its error output.
    while (!desk.canReadLine() && desk.waitForReadyRead(-1)) {
    }
    ASSERT_EQ(QString::fromUtf8(desk.readLine()).trimmed(), QStringLiteral("building"))
        << desk.readAllStandardError().toStdString();
    // Opens and closes a connection for each count, so that none of the test's own stays in the
    // database while the first desk goes on.
    const auto buildingTables = [&] {
        db::Connection half;
        EXPECT_TRUE(half.open(zavtest::testServer(building))) << half.lastError().what();
        const int n = half.tableNames().size();
        half.close();
        return n;
    };
    const int tablesBuilt = buildingTables();
    EXPECT_GT(tablesBuilt, 20);

    // Runs in this process while the desk waits for its "go", so the two migrations really
    // overlap.
    const MigrationOutcome second = MigrateToServer(server_);
    EXPECT_EQ(second.result, MigrationResult::Failed);
    EXPECT_TRUE(second.message.startsWith(QStringLiteral("Another desk is building Zavora's database on this server "
                                                         "at this moment")))
        << second.message.toStdString();
    expectNothingChanged();
    // The same number of tables as before shows that the second migration neither removed the
    // half-built database nor began it again.
    EXPECT_EQ(buildingTables(), tablesBuilt);
    EXPECT_FALSE(lock_->zavExists());

    // Lets the desk go on; closing the channel afterwards gives it the end of its input, so it
    // cannot wait for more.
    desk.write("go\n");
    desk.waitForBytesWritten(-1);
    desk.closeWriteChannel();
    ASSERT_TRUE(desk.waitForFinished(-1));
    // The line "building" was taken by readLine above, so only "done" is left to read.
    EXPECT_EQ(QString::fromUtf8(desk.readAllStandardOutput()).trimmed(), QStringLiteral("done"));
    EXPECT_EQ(desk.exitCode(), 0);
    ASSERT_TRUE(lock_->zavExists());
    db::Connection made;
    ASSERT_TRUE(made.open(zavtest::testServer(QStringLiteral("zav")))) << made.lastError().what();
    EXPECT_EQ(db::scalar(made, QStringLiteral("SELECT COUNT(*) FROM tblZAV_ActionsRegister")).toInt(), kActions);
    made.close();
}

// A migration killed half-way leaves a database of the building name, with
// some tables and rows: the next migration removes it and runs whole, and
// the program opens "zav".
TEST_F(MigrationTest, AHalfMadeDatabaseOfAnUnfinishedMigrationIsRemovedByTheNext)
{
    const QString building = QLatin1String(kBuildingDatabase);
    zavtest::FixtureConnection(lock_->admin()).exec(QStringLiteral("CREATE DATABASE ") + building);
    {
        // In a block of its own so that the connection is gone before the migration starts:
        // PostgreSQL does not drop a database that another session is using, unless forced.
        db::Connection half;
        ASSERT_TRUE(half.open(zavtest::testServer(building))) << half.lastError().what();
        // A table of the real name but with a single column: building on top of it instead of
        // starting anew could not give the full register.
        zavtest::FixtureConnection(half).exec(QStringLiteral("CREATE TABLE tblzav_actionsregister (actionid integer)"));
        zavtest::FixtureConnection(half).exec(QStringLiteral("INSERT INTO tblzav_actionsregister VALUES (1)"));
    }
    const MigrationOutcome outcome = MigrateToServer(server_);
    ASSERT_EQ(outcome.result, MigrationResult::Done) << outcome.message.toStdString();
    EXPECT_EQ(boxes->boxCount(), 0) << "no name to correct";
    EXPECT_TRUE(lock_->zavExists());
    EXPECT_TRUE(lock_->admin()
                    .select(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {building})
                    .cells.empty());
    // Exactly 6000: the row put into the half-made table is not among them.
    EXPECT_EQ(db::scalar(gMainConnection(), QStringLiteral("SELECT COUNT(*) FROM tblZAV_ActionsRegister")).toInt(),
              kActions);
}

// On the server whoever is in no group cannot connect; a table that another
// administrator's upgrade adds reaches the users too, as their level asks. What each level's
// group may do is held by ServerLevelsTest, with real OS accounts.
TEST_F(MigrationTest, ServerRolesKeepOutsidersAndReachLaterTables)
{
    ASSERT_EQ(MigrateToServer(server_).result, MigrationResult::Done);
    db::closeAll();
    // Roles belong to the whole server and not to one database, so the process number keeps the
    // names of parallel runs apart.
    const qint64 pid = QCoreApplication::applicationPid();
    const QString user = QStringLiteral("zavtest_user_%1").arg(pid);
    const QString outsider = QStringLiteral("zavtest_outsider_%1").arg(pid);
    const QString admin = QStringLiteral("zavtest_admin_%1").arg(pid);
    db::Connection& server = lock_->admin();
    // Called before the roles are made, in case a run with the same number left them behind, and
    // again at the end.
    auto dropRoles = [&] {
        for (const QString& role : {user, outsider, admin})
            zavtest::FixtureConnection(server).exec(QStringLiteral("DROP ROLE IF EXISTS ") + db::Connection::quoteExact(role));
    };
    dropRoles();
    // The three roles differ only in their group: zav_users, none, and zav_administrators. None of
    // them is given a right directly, so whatever they may do in zav comes through the group.
    zavtest::FixtureConnection(server).exec(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE zav_users").arg(db::Connection::quoteExact(user)));
    zavtest::FixtureConnection(server).exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(db::Connection::quoteExact(outsider)));
    zavtest::FixtureConnection(server).exec(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE zav_administrators").arg(db::Connection::quoteExact(admin)));
    db::ConnectionParams as = zavtest::testServer(QStringLiteral("zav"));
    {
        db::Connection c;
        as.user = outsider;
        // PostgreSQL lets every role connect to a new database by default, so the refusal shows
        // that this default no longer holds for zav.
        EXPECT_FALSE(c.open(as));
        EXPECT_TRUE(c.lastError().engineText().contains(QStringLiteral("permission denied"))) << c.lastError().what();
        EXPECT_EQ(c.lastError().kind(), db::DbError::Kind::NoPermission);
    }
    {
        // Another administrator's upgrade adds a table.
        db::Connection c;
        as.user = admin;
        ASSERT_TRUE(c.open(as)) << c.lastError().what();
        // The current schema and one table more; as the rest is already there, the upgrade must
        // report this table alone.
        db::Schema later = ZavSchema();
        later.add(db::TableDef(QStringLiteral("tblZAV_LaterTable"))
                      .column(QStringLiteral("ID"), db::ColumnType::Integer)
                      .column(QStringLiteral("Name"), db::ColumnType::Text, 50)
                      .key({QStringLiteral("ID")}));
        const SchemaChanges changes = UpgradeSchema(c, later, QStringLiteral("3.2.0"));
        EXPECT_EQ(changes.tables, QStringList{QStringLiteral("tblZAV_LaterTable")});
        as.user = user;
        db::Connection u;
        ASSERT_TRUE(u.open(as)) << u.lastError().what();
        // No routine of a User's writes it: he reads it; the administrators
        // write it.
        EXPECT_THROW(zavtest::FixtureConnection(u).exec(QStringLiteral("INSERT INTO tblZAV_LaterTable (ID, Name) VALUES (1, 'One')")),
                     db::DbError);
        EXPECT_NO_THROW(zavtest::FixtureConnection(c).exec(QStringLiteral("INSERT INTO tblZAV_LaterTable (ID, Name) VALUES (2, 'Two')")));
        // Only the administrator's row counts, as the user's insert was refused. That the user can
        // count at all shows that the right to read reached a table made after the migration.
        EXPECT_EQ(db::scalar(u, QStringLiteral("SELECT count(*) FROM tblZAV_LaterTable")).toInt(), 1);
    }
    // The database goes before the roles: PostgreSQL refuses to drop a role that still owns
    // objects or holds rights in a database, as the administrator role may through
    // tblZAV_LaterTable.
    lock_->dropZav();
    dropRoles();
}

// The ways a migration stops short, each run through the migration routine.
struct FailureCase
{
    // Becomes part of the test's name through failureName, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    MigrationResult result;
    // Prepares the server; may script boxes. Returns what to do per progress
    // report (false cancels).
    std::function<MigrationCallback(MigrationTest&, ZavDatabaseLock&, ui::ScriptedPrompt&)> arrange;
    bool zavRemains;     // a database zav that was there before stays
    bool fileUnchanged;  // the test itself changes the file in one case
    const char* message;  // the start of the outcome's message
};

// GoogleTest finds this by argument type, which is why it stands in the namespace of FailureCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs the set-up of MigrationTest anew for each entry of kFailures, so no case sees the changes
// of another.
class MigrationFailureTest : public MigrationTest, public ::testing::WithParamInterface<FailureCase>
{
};

std::string failureName(const ::testing::TestParamInfo<FailureCase>& info)
{
    return info.param.name;
}

// CreateSQLDatabase's boxes when the server refuses: the failure, the input
// box to correct the name (cancelled), the failure once more.
void refuseTheCorrection(ui::ScriptedPrompt& boxes)
{
    // The order is that of the boxes. The test asks for planUsedExactly, so a box less or a box
    // more than these three fails it.
    boxes.queueAnswer(ui::Answer::OK).queueCancel().queueAnswer(ui::Answer::OK);
}

// The arrange functions capture nothing and get all they need as arguments. The callbacks they
// return may hold references to the fixture or the lock, which both outlive the migration.
const FailureCase kFailures[] = {
    // A database "zav" that is not being built is nobody's to remove: refused
    // at once, saying what to do, without a name to correct.
    {"DatabaseNameTaken", MigrationResult::Failed,
     [](MigrationTest&, ZavDatabaseLock& lock, ui::ScriptedPrompt&) {
         // The foreign table makes the database somebody's in content too. It must still be there
         // afterwards, which zavRemains checks.
         zavtest::FixtureConnection(lock.admin()).exec(QStringLiteral("CREATE DATABASE zav"));
         db::Connection zav;
         zav.open(zavtest::testServer(QStringLiteral("zav")));
         zavtest::FixtureConnection(zav).exec(QStringLiteral("CREATE TABLE somebody_elses (x integer)"));
         return MigrationCallback();
     },
     true, true, "The server already holds a database named \"zav\""},
    {"RoleWithoutRights", MigrationResult::Failed,
     [](MigrationTest&, ZavDatabaseLock& lock, ui::ScriptedPrompt& boxes) {
         const QString role = QStringLiteral("zavtest_norights_%1").arg(QCoreApplication::applicationPid());
         zavtest::FixtureConnection(lock.admin()).exec(QStringLiteral("DROP ROLE IF EXISTS ") + db::Connection::quoteExact(role));
         zavtest::FixtureConnection(lock.admin()).exec(QStringLiteral("CREATE ROLE %1 LOGIN NOCREATEDB NOSUPERUSER").arg(db::Connection::quoteExact(role)));
         // libpq takes the user from PGUSER when the connection names none, so the migration logs
         // in as this role. The variable holds for the whole process, hence the qunsetenv right
         // after the migration.
         qputenv("PGUSER", role.toUtf8());
         refuseTheCorrection(boxes);
         return MigrationCallback();
     },
     false, true, "[Error 42501]"},
    {"ServerStopsHalfWay", MigrationResult::Failed,
     [](MigrationTest&, ZavDatabaseLock& lock, ui::ScriptedPrompt&) {
         // Ends each other session in the building database once the first rows of the actions are
         // over. It returns true, so the stop is no cancellation: the migration itself must run
         // into the lost connection and name the table.
         return MigrationCallback([&lock](const MigrationProgress& p) {
             if (p.table.compare(QStringLiteral("tblZAV_ActionsRegister"), Qt::CaseInsensitive) == 0 && p.tableDone > 0)
                 lock.admin().select(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                    "WHERE datname = 'zav_building' AND pid <> pg_backend_pid()"));
             return true;
         });
     },
     false, true, "tblZAV_ActionsRegister: ["},
    {"InsertRefusedByTheServer", MigrationResult::Failed,
     [](MigrationTest&, ZavDatabaseLock&, ui::ScriptedPrompt&) {
         // The only account is an administrator with level 2, which the added check refuses. The
         // report with tableDone 0 comes when the table exists but holds no rows yet, so ALTER
         // TABLE finds nothing to object to and the copying fails.
         return MigrationCallback([](const MigrationProgress& p) {
             // Before the users are copied, the server starts refusing one.
             if (p.table == QStringLiteral("tblZAV_UserAccess") && p.tableDone == 0) {
                 db::Connection zav;
                 zav.open(zavtest::testServer(QLatin1String(kBuildingDatabase)));
                 zavtest::FixtureConnection(zav).exec(QStringLiteral("ALTER TABLE tblzav_useraccess ADD CONSTRAINT no_admins CHECK (zavaccesslevel < 2)"));
             }
             return true;
         });
     },
     false, true, "tblZAV_UserAccess: [23514]"},
    {"CancelledHalfWayThroughATable", MigrationResult::Cancelled,
     [](MigrationTest&, ZavDatabaseLock&, ui::ScriptedPrompt&) {
         // Stops once 5000 of the 6000 actions are done, thus in the middle of the table and after
         // many rows have reached the server.
         return MigrationCallback([](const MigrationProgress& p) {
             return !(p.table == QStringLiteral("tblZAV_ActionsRegister") && p.tableDone >= 5000);
         });
     },
     false, true, "The migration was cancelled while copying the table tblZAV_ActionsRegister."},
    {"RowsAddedMeanwhile", MigrationResult::Failed,
     [](MigrationTest& test, ZavDatabaseLock&, ui::ScriptedPrompt&) {
         // The start of the last table is late enough for the locations to be over, and early
         // enough to come before the comparison. The file then has 31 locations against 30, and
         // the one without a partner is the 1 that differs.
         return MigrationCallback([&test](const MigrationProgress& p) {
             // Another user adds a location after the locations were copied.
             if (p.tableIndex == p.tableCount && p.tableDone == 0) {
                 db::Connection other;
                 other.open(db::ConnectionParams::sqlite(test.databaseFile()));
                 zavtest::FixtureConnection(other).exec(QStringLiteral("INSERT INTO tblZAV_OfficeLocations (LocationID, Location) VALUES (99, 'Late')"));
             }
             return true;
         });
     },
     false, false, "The content of the SQLite file and the server differs in: tblZAV_OfficeLocations (31 rows in the file, 30 on "
                   "the server, 1 differ)."},
    {"ValueLongerThanItsServerColumn", MigrationResult::Failed,
     [](MigrationTest& test, ZavDatabaseLock&, ui::ScriptedPrompt&) {
         // A file of an earlier build, whose columns had no length check.
         db::Connection other;
         other.open(db::ConnectionParams::sqlite(test.databaseFile()));
         // The setting holds only for this connection. It lets a text of 256 characters into a
         // column checked for 255, which PostgreSQL would refuse. The row is there before the
         // migration starts, so no callback is needed.
         zavtest::FixtureConnection(other).exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
         zavtest::FixtureConnection(other).exec(QStringLiteral("INSERT INTO tblZAV_OfficeLocations (LocationID, Location) VALUES (99, ?)"),
                    {QString(256, QLatin1Char('x'))});
         return MigrationCallback();
     },
     false, false,
     "The value of the column Location in the row LocationID = 99 of the table tblZAV_OfficeLocations does not fit "
     "the server's column (character varying(255))."},
    {"RowChangedMeanwhile", MigrationResult::Failed,
     [](MigrationTest& test, ZavDatabaseLock&, ui::ScriptedPrompt&) {
         // With equal counts only the comparison of the values can find this. The changed row
         // counts as 2: the new text is missing on the server and the old one in the file.
         return MigrationCallback([&test](const MigrationProgress& p) {
             // Another user renames a location after the locations were copied:
             // the counts still agree.
             if (p.tableIndex == p.tableCount && p.tableDone == 0) {
                 db::Connection other;
                 other.open(db::ConnectionParams::sqlite(test.databaseFile()));
                 zavtest::FixtureConnection(other).exec(QStringLiteral("UPDATE tblZAV_OfficeLocations SET Location = 'Perth WA' WHERE LocationID = 1"));
             }
             return true;
         });
     },
     false, false, "The content of the SQLite file and the server differs in: tblZAV_OfficeLocations (30 rows in the file, 30 on "
                   "the server, 2 differ)."},
    {"AdministratorDemotedMeanwhile", MigrationResult::Failed,
     [](MigrationTest&, ZavDatabaseLock&, ui::ScriptedPrompt&) {
         // The session logged in as an administrator; the stored level is 0 now.
         zavtest::FixtureConnection(gMainConnection()).exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = 0 WHERE UserID = 1"));
         // gCurrentUser still holds the administrator's level from SetUp, so the refusal shows
         // that the level is read from the database again.
         return MigrationCallback();
     },
     false, false, "Only an administrator may migrate the database."},
};

// One course for every case: arrange, migrate, tidy up, check that all is as before, then undo
// what the case itself did and migrate once more with success.
TEST_P(MigrationFailureTest, LeavesTheSQLiteDatabaseAndZavIniAsTheyWere)
{
    const FailureCase& c = GetParam();
    const MigrationCallback callback = c.arrange(*this, *lock_, *boxes);
    const MigrationOutcome outcome = MigrateToServer(server_, callback);
    // Comes before the first check, so that later connections of this process no longer log in as
    // the role without rights, however the checks end.
    qunsetenv("PGUSER");
    // Done in each case, although only RoleWithoutRights makes the role; IF EXISTS covers the
    // others.
    zavtest::FixtureConnection(lock_->admin()).exec(QStringLiteral("DROP ROLE IF EXISTS ") +
                        db::Connection::quoteExact(QStringLiteral("zavtest_norights_%1").arg(QCoreApplication::applicationPid())));

    EXPECT_EQ(outcome.result, c.result);
    EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.message))) << outcome.message.toStdString();
    // Every scripted answer was taken and no box came that was not foreseen. Cases that script
    // nothing must therefore run without a box.
    EXPECT_TRUE(boxes->planUsedExactly()) << boxes->planErrors().join(QLatin1Char(';')).toStdString();
    expectNothingChanged(c.fileUnchanged);
    EXPECT_EQ(lock_->zavExists(), c.zavRemains);
    EXPECT_TRUE(lock_->admin()
                    .select(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {QLatin1String(kBuildingDatabase)})
                    .cells.empty())
        << "nothing half-made is left on the server";
    const QString text = log();
    EXPECT_TRUE(text.contains(c.result == MigrationResult::Cancelled ? QStringLiteral("Cancelled: ") : QStringLiteral("Failed: ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Zavora goes on with the SQLite database")));

    // Nothing is left half-done: the same migration can be run again.
    if (c.zavRemains)
        lock_->dropZav();
    // Takes back what the cases wrote: the location 99, added or too long, and the lowered level,
    // without which the second run would be refused again. In a case that did not write one of
    // them the statement changes nothing. The renamed location may stay, as it is a valid row.
    if (!c.fileUnchanged) {
        zavtest::FixtureConnection(gMainConnection()).exec(QStringLiteral("DELETE FROM tblZAV_OfficeLocations WHERE LocationID = 99"));
        zavtest::FixtureConnection(gMainConnection()).exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = 2 WHERE UserID = 1"));
    }
    boxes->clear();
    // Runs without a callback, so nothing disturbs it this time; it needs the administrator's
    // login from SetUp, which the failed run left in place.
    EXPECT_EQ(MigrateToServer(server_).result, MigrationResult::Done);
}

INSTANTIATE_TEST_SUITE_P(Migration, MigrationFailureTest, ::testing::ValuesIn(kFailures), failureName);

}  // namespace
