// A team on one server: after the migration the Administrator adds his
// colleagues in User Access, each of them a real OS account, and each starts
// Zavora as himself and may do on the server, with any SQL client, exactly
// what his access level may do in the program. The accounts log in through
// the test server's own authentication (trust for named roles on loopback),
// and read the installation's cipher key as members of its group.
#include "SetupFixture.h"

#include "core/Connections.h"
#include "core/ServerDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/sys/System.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ScriptedPrompt.h"
#include "users/ServerLogins.h"
#include "setup/Migration.h"
#include "setup/NewDatabase.h"
#include "setup/SchemaUpgrade.h"
#include "support/OsAccounts.h"
#include "users/UserAccounts.h"
#include "users/UserAdmin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using namespace zav;
using namespace setuptest;

namespace {

constexpr int kNobody = 3;  // a level above every level: nobody may

// What a login may do on the server, and the lowest level that may. Every
// statement runs in a transaction that is rolled back.
struct ServerCase
{
    const char* sql;
    int level;
};

const ServerCase kCases[] = {
    {"SELECT count(*) FROM tblZAV_UserAccess", kLevelUser},
    {"SELECT count(*) FROM tblZAV_ActionsRegister", kLevelUser},
    {"UPDATE tblZAV_Settings SET SurveySent = 1", kLevelUser},
    {"UPDATE tblZAV_Settings SET IMTEPreNotify = 14", kLevelOfficer},
    {"UPDATE tblZAV_Settings SET PesterMode = 0", kLevelAdministrator},
    {"UPDATE tblZAV_Settings SET ZAVRecordsPath = '/elsewhere/'", kLevelAdministrator},
    {"INSERT INTO tblZAV_Settings (SettingID) VALUES (2)", kLevelAdministrator},
    {"UPDATE tblZAV_Settings SET UseNRVUsers = 1", kLevelAdministrator},
    {"UPDATE tblZAV_UserAccess SET UserRole = 'Tester', NTUserName = NTUserName WHERE UserID = 1", kLevelUser},
    {"UPDATE tblZAV_UserAccess SET Active = 1 WHERE UserID = 1", kLevelAdministrator},
    {"UPDATE tblZAV_UserAccess SET ZAVAccessLevel = 2", kLevelAdministrator},
    // The lists and registers as their routines' permits declare them.
    {"UPDATE tblZAV_OfficeLocations SET Location = Location WHERE LocationID = 1", kLevelOfficer},
    {"DELETE FROM tblZAV_ISORequirements WHERE 1 = 0", kLevelAdministrator},
    {"INSERT INTO tblZAV_ActionsRegister (ActionID, ActionTitle) VALUES (-1, 'Raised by anyone')", kLevelUser},
    {"UPDATE tblZAV_ActionsRegister SET ActionTitle = ActionTitle WHERE 1 = 0", kLevelUser},
    // Rows are deleted only where a routine of the level deletes them: no
    // routine deletes an action (the administrators' group owns the tables).
    {"DELETE FROM tblZAV_ActionsRegister WHERE 1 = 0", kLevelAdministrator},
    {"DELETE FROM tblRisk_Impacts WHERE 1 = 0", kLevelUser},
    {"DELETE FROM tblZAV_UserAlerts WHERE 1 = 0", kLevelUser},
    {"DELETE FROM tblIMTE_PreferredSuppliers WHERE 1 = 0", kLevelOfficer},
    {"DELETE FROM tblADI_Register WHERE 1 = 0", kLevelOfficer},
    {"UPDATE tblIMTE_PreferredSuppliers SET fSupplierID = fSupplierID WHERE 1 = 0", kLevelOfficer},
    {"DELETE FROM tblZAV_UserTabAccess WHERE 1 = 0", kLevelAdministrator},
    {"INSERT INTO tblZAV_UserAccess (UserID, NRVUserID, UserName, ZAVAccessLevel, RiskAlertLevel, PriorityAlertLevel, "
     "SendIMTENotifications, Active) VALUES (901, 7, 'Newcomer', 0, -1, -1, 0, 1)",
     kLevelUser},
    {"INSERT INTO tblZAV_UserAccess (UserID, UserName, ZAVAccessLevel, Active) VALUES (900, 'Mallory', 2, 1)",
     kLevelAdministrator},
    {"DELETE FROM tblZAV_UserAccess WHERE UserID = 1", kLevelAdministrator},
    {"CREATE TABLE zav_scratch (x integer)", kLevelAdministrator},
    // The administrators' group owns the database.
    {"CREATE TEMP TABLE zav_scratch (x integer)", kLevelAdministrator},
    {"CREATE ROLE zav_intruder LOGIN", kNobody},
    {"GRANT zav_administrators TO CURRENT_USER", kNobody},
};

const char* const kChildServer = "ZAV_LEVELS_CHILD_SERVER";
const char* const kChildShare = "ZAV_LEVELS_CHILD_SHARE";

QString oneLine(const QString& text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" | "));
    line.replace(QLatin1Char('\n'), QLatin1String(" | "));
    return line;
}

// Run as another OS account by the test below, which starts this test program
// again: starts Zavora on the server as that account and prints how far it
// came, the boxes it showed, and which cases the server let through.
TEST(ServerLevelsChild, StartsZavoraAndTriesTheServer)
{
    const QString server = qEnvironmentVariable(kChildServer);
    if (server.isEmpty())
        GTEST_SKIP() << "run by ServerLevelsTest as another OS account";
    // The machine's shared folder with the key file, and this account's own
    // login on the server.
    qputenv("XDG_DATA_DIRS", qgetenv(kChildShare));
    qunsetenv("PGUSER");
    resetState();
    writeBytes(iniPath(), iniText("1", QLatin1Char('|') + server + QLatin1Char('|')));
    ui::ScopedScriptedPrompt prompt;
    gStartUpHooks.upgradeDatabase = UpgradeDatabase;
    gStartUpHooks.getUserSettings = LoginUser;
    const bool started = StartProgram();
    std::cout << "STARTED " << started << " LEVEL " << gCurrentUser.ZAVAccessLevel << std::endl;
    for (const auto& box : prompt->boxes())
        std::cout << "BOX " << oneLine(box.text).toStdString() << std::endl;
    if (!started)
        return;
    db::Connection c;
    ASSERT_TRUE(c.open(zavtest::testServer(QStringLiteral("zav")))) << c.lastError().what();
    for (size_t i = 0; i < std::size(kCases); ++i) {
        zavtest::FixtureConnection(c).exec(QStringLiteral("BEGIN"));
        try {
            zavtest::FixtureConnection(c).exec(QString::fromUtf8(kCases[i].sql));
            std::cout << "CASE " << i << " ran" << std::endl;
        } catch (const db::DbError& e) {
            std::cout << "CASE " << i << " refused " << e.code().toStdString() << std::endl;
        }
        zavtest::FixtureConnection(c).exec(QStringLiteral("ROLLBACK"));
    }
}

// What a child run printed.
struct ChildRun
{
    bool started = false;
    int level = -1;
    QStringList boxes;
    QMap<int, QString> cases;  // case -> "ran" or "refused <code>"
    QString output;
};

ChildRun parseChild(const zavtest::OsAccount::Result& result)
{
    ChildRun run;
    run.output = QString::fromLocal8Bit(result.output + result.errors);
    static const QRegularExpression startedLine(QStringLiteral("^STARTED (\\d) LEVEL (-?\\d+)$"));
    static const QRegularExpression caseLine(QStringLiteral("^CASE (\\d+) (.*)$"));
    for (const QString& line : run.output.split(QLatin1Char('\n'))) {
        if (const auto m = startedLine.match(line); m.hasMatch()) {
            run.started = m.captured(1) == QLatin1String("1");
            run.level = m.captured(2).toInt();
        } else if (line.startsWith(QLatin1String("BOX "))) {
            run.boxes << line.mid(4);
        } else if (const auto c = caseLine.match(line); c.hasMatch()) {
            run.cases.insert(c.captured(1).toInt(), c.captured(2));
        }
    }
    return run;
}

class ServerLevelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetState();
        SETUP_REQUIRE_SERVER();
        lock_ = std::make_unique<ZavDatabaseLock>();
        ASSERT_TRUE(lock_->isHeld());
        server_ = serverEntry();
        gCipherKey = QStringLiteral("TeamKey");
        InitSpecialFolders();
        const QString folder = home() + QStringLiteral("/Zavora Database");
        QString why;
        ASSERT_TRUE(CreateLocalDatabase(folder, &why)) << why.toStdString();
        writeBytes(iniPath(), iniText("0", folder + QLatin1Char('/')));
        gIniPath = GetIniFilePath();
        ASSERT_TRUE(OpenConnection(db::kMainSlot, folder, QStringLiteral("ZAV"), true));
        gServerName = folder + QLatin1Char('/');
        gWindowsUserName = FitAccountName(sys::accountName());
        UserRecord admin;
        admin.UserName = QStringLiteral("Grace Hopper");
        admin.NTUserName = gWindowsUserName;
        admin.ZAVAccessLevel = short(kLevelAdministrator);
        ASSERT_EQ(NewUserAccount(admin), 1);
        ASSERT_GT(GetUserSettings(gCurrentUser, 1), 0);
        const MigrationOutcome outcome = MigrateToServer(server_);
        ASSERT_EQ(outcome.result, MigrationResult::Done) << outcome.message.toStdString();
        ASSERT_EQ(gMainConnection().engine(), db::Engine::PostgreSQL);
    }
    void TearDown() override
    {
        resetState();
        if (lock_ && lock_->isHeld())
            for (const QString& role : roles_)
                zavtest::FixtureConnection(lock_->admin())
                    .exec(QStringLiteral("DROP ROLE IF EXISTS ") + db::Connection::quoteExact(role));
        lock_.reset();
    }

    // The machine's shared data folder, with the key file as the set-up
    // lays it down: owned by the account that set Zavora up, readable by
    // the group.
    QString shareWithKey(const zavtest::OsGroup& group)
    {
        share_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/zavshare-XXXXXX"));
        const QString root = share_->path();
        EXPECT_TRUE(QDir(root).mkpath(QStringLiteral("ORX/Zavora")));
        for (const QString& dir : {root, root + QStringLiteral("/ORX"), root + QStringLiteral("/ORX/Zavora")})
            ::chmod(QFile::encodeName(dir).constData(), 0755);
        const QString key = root + QStringLiteral("/ORX/Zavora/Zavora.conf");
        writeBytes(key, QByteArray("[General]\nCipherKey=") + gCipherKey.toUtf8() + '\n');
        EXPECT_EQ(::chown(QFile::encodeName(key).constData(), 0, group.gid()), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(key).constData(), 0640), 0);
        return root;
    }

    ChildRun startAs(const zavtest::OsAccount& account)
    {
        QProcessEnvironment env = account.environment();
        env.insert(QLatin1String(kChildServer), server_);
        env.insert(QLatin1String(kChildShare), share_->path());
        env.remove(QStringLiteral("PGUSER"));
        const auto result = account.run(QCoreApplication::applicationFilePath(),
                                        {QStringLiteral("--gtest_filter=ServerLevelsChild.*")}, env);
        return parseChild(result);
    }

    // The level groups the login is a member of.
    QStringList groupsOf(const QString& login)
    {
        QStringList groups;
        const db::RowSet rows = lock_->admin().select(
            QStringLiteral("SELECT g.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                           "JOIN pg_roles u ON u.oid = m.member WHERE u.rolname = ? ORDER BY 1"),
            {login});
        for (const QVariant& g : rows.cells)
            groups << g.toString();
        return groups;
    }

    void expectLevel(const ChildRun& run, const QString& who, int level)
    {
        SCOPED_TRACE(who.toStdString());
        ASSERT_TRUE(run.started) << run.output.toStdString();
        EXPECT_EQ(run.level, level);
        ASSERT_EQ(run.cases.size(), qsizetype(std::size(kCases))) << run.output.toStdString();
        for (int i = 0; i < int(std::size(kCases)); ++i) {
            const bool may = level >= kCases[i].level;
            const QString got = run.cases.value(i);
            EXPECT_EQ(got.toStdString(), may ? "ran" : "refused 42501") << kCases[i].sql;
        }
    }

    std::unique_ptr<ZavDatabaseLock> lock_;
    std::unique_ptr<QTemporaryDir> share_;
    QString server_;
    QStringList roles_;
};

QList<ui::GridColumn> usersGridColumns()
{
    QList<ui::GridColumn> columns;
    for (const char* name : {"UserID", "UserName", "NTUserName", "UserRole", "EmailContact", "ZAVAccessLevel",
                             "RiskAlertLevel", "PriorityAlertLevel", "Active", "AutoSendIMTE", "UserLocation",
                             "UserDiscipline", "NRVUserID"})
        columns.append({.name = QString::fromLatin1(name), .caption = QString::fromLatin1(name)});
    return columns;
}

TEST_F(ServerLevelsTest, EachAccountStartsAndMayDoOnTheServerExactlyWhatItsLevelMay)
{
    zavtest::OsGroup keyGroup(QStringLiteral("zavkey"));
    ZAV_SKIP_UNLESS_ACCOUNTS(keyGroup);
    zavtest::OsAccount user(QStringLiteral("user"), {&keyGroup});
    zavtest::OsAccount officer(QStringLiteral("officer"), {&keyGroup});
    zavtest::OsAccount admin(QStringLiteral("admin"), {&keyGroup});
    zavtest::OsAccount noKey(QStringLiteral("nokey"));
    zavtest::OsAccount noLogin(QStringLiteral("nologin"), {&keyGroup});
    for (const zavtest::OsAccount* a : {&user, &officer, &admin, &noKey, &noLogin}) {
        ZAV_SKIP_UNLESS_ACCOUNTS(*a);
        roles_ << a->name();
    }
    shareWithKey(keyGroup);

    // The Administrator adds his colleagues in User Access: each gets his
    // login on the server in his level's group, and nobody is asked to run
    // anything (the Administrator's rights on the server reach).
    ui::ScopedScriptedPrompt boxes;
    ui::DataGrid grid(QStringLiteral("ssgrdUserSettings"));
    grid.setColumns(usersGridColumns());
    GetUsersList(grid, true);
    const auto row = [](const QString& name, const QString& account, const char* level) {
        return QStringLiteral("0\t%1\t%2\t\t\t%3\t\t\t-1\t0\t\t\t0").arg(name, account, QLatin1String(level));
    };
    grid.addItem(row(QStringLiteral("Uma User"), user.name(), "User"));
    grid.addItem(row(QStringLiteral("Otto Officer"), officer.name(), "ZAV Officer"));
    grid.addItem(row(QStringLiteral("Ada Admin"), admin.name(), "Administrator"));
    grid.addItem(row(QStringLiteral("Nick Nokey"), noKey.name(), "User"));
    ASSERT_TRUE(SaveUsersSettings(*grid.gridModel()));
    EXPECT_EQ(boxes->boxCount(), 0) << (boxes->boxCount() ? boxes->lastBox().text.toStdString() : std::string());
    EXPECT_EQ(groupsOf(user.name()), QStringList{QLatin1String(kUsersGroup)});
    EXPECT_EQ(groupsOf(officer.name()), QStringList{QLatin1String(kOfficersGroup)});
    EXPECT_EQ(groupsOf(admin.name()), QStringList{QLatin1String(kAdministratorsGroup)});
    EXPECT_TRUE(db::scalar(lock_->admin(), QStringLiteral("SELECT rolcanlogin AND rolpassword IS NULL FROM pg_authid "
                                                          "WHERE rolname = ?"),
                           {user.name()})
                    .toBool())
        << "a login, never a password";
    // A login outside the groups, for the check below.
    zavtest::FixtureConnection(lock_->admin())
        .exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(db::Connection::quoteExact(noLogin.name())));

    // Each starts as himself and may do what his level may; the server's
    // rights and the program's say the same.
    expectLevel(startAs(user), user.name(), kLevelUser);
    expectLevel(startAs(officer), officer.name(), kLevelOfficer);
    expectLevel(startAs(admin), admin.name(), kLevelAdministrator);

    // An account outside the key's group is told the file cannot be read,
    // and what to run; a login in no group does not reach the database.
    const ChildRun outside = startAs(noKey);
    EXPECT_FALSE(outside.started) << outside.output.toStdString();
    ASSERT_EQ(outside.boxes.size(), 1) << outside.output.toStdString();
    EXPECT_TRUE(outside.boxes.first().contains(QStringLiteral("cannot be read by your account (%1)").arg(noKey.name())))
        << outside.boxes.first().toStdString();
    EXPECT_TRUE(outside.boxes.first().contains(QStringLiteral("sudo adduser %1 %2").arg(noKey.name(), keyGroup.name())))
        << outside.boxes.first().toStdString();
    EXPECT_FALSE(outside.boxes.first().contains(QStringLiteral("missing or not valid")));
    const ChildRun stranger = startAs(noLogin);
    EXPECT_FALSE(stranger.started) << stranger.output.toStdString();
    EXPECT_TRUE(stranger.cases.isEmpty());

    // The Officer is made a User, and the User leaves: their logins follow.
    GetUsersList(grid, true);
    const auto at = [&](const QString& account) {
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.cell(r, QStringLiteral("NTUserName")) == account)
                return r;
        return -1;
    };
    ASSERT_GE(at(officer.name()), 0);
    grid.setCell(at(officer.name()), QStringLiteral("ZAVAccessLevel"), QStringLiteral("User"));
    grid.setCell(at(user.name()), QStringLiteral("Active"), QStringLiteral("False"));
    ASSERT_TRUE(SaveUsersSettings(*grid.gridModel()));
    EXPECT_EQ(boxes->boxCount(), 0) << (boxes->boxCount() ? boxes->lastBox().text.toStdString() : std::string());
    EXPECT_EQ(groupsOf(officer.name()), QStringList{QLatin1String(kUsersGroup)});
    EXPECT_TRUE(groupsOf(user.name()).isEmpty());
    expectLevel(startAs(officer), officer.name(), kLevelUser);
    EXPECT_FALSE(startAs(user).started);
}

// The main connection opened again as another login of the server, the
// program's user staying the same.
void reopenAs(const QString& login, const QString& server)
{
    qputenv("PGUSER", login.toUtf8());
    ASSERT_TRUE(OpenConnection(db::kMainSlot, server, QLatin1String(kDatabaseCatalog), true));
    qunsetenv("PGUSER");
}

// An Administrator whose own login may not make roles is told exactly what
// to have run, and nothing is half made.
TEST_F(ServerLevelsTest, AnAdministratorWithoutTheRightsIsToldWhatToRun)
{
    const QString weak = QStringLiteral("zt_weakadmin_%1").arg(QCoreApplication::applicationPid());
    const QString newcomer = QStringLiteral("zt_newcomer_%1").arg(QCoreApplication::applicationPid());
    roles_ << weak << newcomer;
    zavtest::FixtureConnection(lock_->admin())
        .exec(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE zav_administrators").arg(db::Connection::quoteExact(weak)));
    reopenAs(weak, server_);

    ui::ScopedScriptedPrompt boxes;
    ui::DataGrid grid(QStringLiteral("ssgrdUserSettings"));
    grid.setColumns(usersGridColumns());
    GetUsersList(grid, true);
    grid.addItem(QStringLiteral("0\tNew Comer\t%1\t\t\tZAV Officer\t\t\t-1\t0\t\t\t0").arg(newcomer));
    ASSERT_TRUE(SaveUsersSettings(*grid.gridModel())) << "the user is stored all the same";
    ASSERT_EQ(boxes->boxCount(), 1);
    const QString text = boxes->lastBox().text;
    EXPECT_TRUE(text.contains(QStringLiteral("CREATE ROLE \"%1\" LOGIN IN ROLE \"zav_officers\";").arg(newcomer)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("psql -d zav"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("PASSWORD"), Qt::CaseInsensitive));
    EXPECT_FALSE(db::scalar(lock_->admin(), QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {newcomer}).isValid());
}

// A server set up with two groups (users and administrators, the users'
// group writing everything but the two narrowed tables): the next start of
// a login that may changes it to a group per level; an ordinary user's
// start leaves it. The Administrator's start then offers to move the
// Officer's login, and the Officer may do what an Officer may.
TEST_F(ServerLevelsTest, AServerWithTwoGroupsGetsOnePerLevelAndTheOfficerHisGroup)
{
    zavtest::OsGroup keyGroup(QStringLiteral("zavkey"));
    ZAV_SKIP_UNLESS_ACCOUNTS(keyGroup);
    zavtest::OsAccount officer(QStringLiteral("officer"), {&keyGroup});
    zavtest::OsAccount user(QStringLiteral("user"), {&keyGroup});
    ZAV_SKIP_UNLESS_ACCOUNTS(officer);
    ZAV_SKIP_UNLESS_ACCOUNTS(user);
    roles_ << officer.name() << user.name();
    shareWithKey(keyGroup);

    // As the earlier program left it: both colleagues in the users' group.
    db::Connection& pg = gMainConnection();
    for (const auto& [account, level] : {std::pair{officer.name(), kLevelOfficer}, std::pair{user.name(), kLevelUser}}) {
        UserRecord r;
        r.UserName = account;
        r.NTUserName = account;
        r.ZAVAccessLevel = short(level);
        ASSERT_GT(NewUserAccount(r), 0);
        zavtest::FixtureConnection(lock_->admin())
            .exec(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE zav_users").arg(db::Connection::quoteExact(account)));
    }
    {
        zavtest::FixtureConnection old(pg);
        old.exec(QStringLiteral("REASSIGN OWNED BY zav_officers TO zav_administrators"));
        old.exec(QStringLiteral("DROP OWNED BY zav_officers"));
        old.exec(QStringLiteral("DROP ROLE zav_officers"));
        for (const QString& table : pg.tableNames())
            if (table.compare(QStringLiteral("tblZAV_UserAccess"), Qt::CaseInsensitive) != 0
                && table.compare(QStringLiteral("tblZAV_Settings"), Qt::CaseInsensitive) != 0)
                old.exec(QStringLiteral("GRANT INSERT, UPDATE, DELETE ON %1 TO zav_users").arg(pg.dialect().quoteIdentifier(table)));
        old.exec(QStringLiteral("DROP POLICY zav_users_insert ON tblzav_useraccess"));
        old.exec(QStringLiteral("CREATE POLICY zav_users_insert ON tblzav_useraccess FOR INSERT TO zav_users "
                                "WITH CHECK (coalesce(zavaccesslevel, 0) = 0)"));
    }
    ASSERT_FALSE(LevelGroupDifferences(pg).isEmpty());
    // Its users' group may delete actions, which the program lets nobody do.
    EXPECT_TRUE(LevelGroupDifferences(pg).contains(
        QStringLiteral("The group zav_users does not hold its level's rights on the table tblzav_actionsregister.")));

    // An ordinary user's start changes nothing of it.
    const ChildRun before = startAs(user);
    ASSERT_TRUE(before.started) << before.output.toStdString();
    EXPECT_TRUE(LevelGroupDifferences(pg).contains(QStringLiteral("The server has no group zav_officers.")));

    // The Administrator's start: the upgrade makes the group and the rights.
    ASSERT_TRUE(UpgradeDatabase());
    EXPECT_EQ(LevelGroupDifferences(pg), QStringList());
    EXPECT_EQ(groupsOf(officer.name()), QStringList{QLatin1String(kUsersGroup)}) << "his login is not moved unasked";

    // After his login he is told and moves it.
    ui::ScopedScriptedPrompt boxes;
    boxes->queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    ReviewServerLogins();
    ASSERT_EQ(boxes->boxCount(), 2);
    EXPECT_TRUE(boxes->boxes().first().text.contains(
        QStringLiteral("%1 has no login in the group zav_officers.").arg(officer.name())))
        << boxes->boxes().first().text.toStdString();
    EXPECT_EQ(boxes->lastBox().text,
              QStringLiteral("The server's groups and the users' logins are now as their access levels ask."));
    EXPECT_EQ(groupsOf(officer.name()), QStringList{QLatin1String(kOfficersGroup)});
    EXPECT_EQ(groupsOf(user.name()), QStringList{QLatin1String(kUsersGroup)});
    boxes->clear();
    ReviewServerLogins();
    EXPECT_EQ(boxes->boxCount(), 0) << "nothing left to tell";

    expectLevel(startAs(officer), officer.name(), kLevelOfficer);
    expectLevel(startAs(user), user.name(), kLevelUser);
}

}  // namespace
