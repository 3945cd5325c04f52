/*
 * Runs the copy of the sibling product's users into tblZAV_UserAccess and checks what it stores,
 * leaves alone and reports. Sibling plays the other product's database; SetUp points the settings
 * at it and swaps the wait between tries for a function that records the call, so the copy tests
 * spend no real minutes waiting. A test typically makes the sibling's table with create(), calls
 * SynchNRVUsers() and reads the rows back with userRow(). Until create() has run the database does
 * not exist, which the tests of an unreachable server rely on. The last test runs the standard
 * wait itself.
 */
#include "UsersFixture.h"

#include "core/Cipher.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "support/TempHome.h"
#include "users/SynchNRVUsers.h"
#include "users/UserAccounts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace userstest;
using zav::db::Connection;
using zav::db::Engine;

namespace {

// A row of the sibling's tblHOJ_Users; a null QVariant is NULL.
struct SiblingRow
{
    int id;
    QString name;
    QVariant account;
    QVariant email;
    // 0 means still a user of the sibling; 1 and NULL both make the copied row inactive.
    QVariant removed;
    // The test that counts exchanges finds the copied rows by this default role, so the two must
    // agree.
    QString role = QStringLiteral("Engineer");
    QString location = QStringLiteral("Perth");
    QString discipline = QStringLiteral("Civil");
};

// The sibling product's user database as the copy reaches it: the SQLite file
// NRV.db in a folder of the test's own, or the database "nrv" on the test
// server. The server database has a fixed name, so tests that make it take
// turns through an advisory lock on the maintenance database.
class Sibling
{
public:
    // Prepares the place but not the database: SQLite gets an empty folder without NRV.db, and the
    // server gets rid of an old nrv. The copy cannot reach the sibling before create().
    explicit Sibling(Engine engine) : engine_(engine)
    {
        if (engine_ == Engine::SQLite) {
            folder_ = QDir(zavtest::currentHome().path()).filePath(QStringLiteral("nrv"));
            QDir().mkpath(folder_);
            // With SQLite the setting names a folder; with the server it holds host and port.
            serverName_ = folder_;
        } else {
            // PostgreSQL cannot drop the database a session is connected to, so nrv is made and
            // dropped from the maintenance database.
            const zav::db::ConnectionParams p = zavtest::testServer(QStringLiteral("postgres"));
            serverName_ = QStringLiteral("%1:%2").arg(p.host).arg(p.port);
            admin_ = std::make_unique<Connection>();
            if (!admin_->open(p))
                throw zav::db::DbError(admin_->lastError().code(), admin_->lastError().description());
            // Returns once no other session holds the lock. It then belongs to this session until
            // the destructor unlocks it or the connection ends, and the number must be the same in
            // both places.
            admin_->select(QStringLiteral("SELECT pg_advisory_lock(20102)"));
            // A run that was broken off may have left the database behind. FORCE ends sessions
            // still connected to it, which would otherwise make the drop fail.
            zavtest::FixtureConnection(*admin_).exec(QStringLiteral("DROP DATABASE IF EXISTS nrv WITH (FORCE)"));
        }
    }

    ~Sibling()
    {
        // The order counts: the connections to nrv are closed, then the database is dropped, and
        // the lock is given up last. Unlocked any earlier, a waiting test could make its own nrv
        // and have it dropped by this one.
        connection_.reset();
        if (admin_) {
            zav::db::slot(zav::db::kNRVSlot).close();
            zavtest::FixtureConnection(*admin_).exec(QStringLiteral("DROP DATABASE IF EXISTS nrv WITH (FORCE)"));
            admin_->select(QStringLiteral("SELECT pg_advisory_unlock(20102)"));
        }
    }

    // What the setting UseNRVServerName names.
    const QString& serverName() const { return serverName_; }

    // Makes the database and its user table with the rows (anew when it
    // was made before).
    void create(const QList<SiblingRow>& rows)
    {
        // The ASSERT macros below return from the function they stand in, so it has to be void;
        // after a failed one the calling test still goes on.
        connection_ = std::make_unique<Connection>();
        if (engine_ == Engine::SQLite) {
            QFile::remove(folder_ + QStringLiteral("/NRV.db"));
            ASSERT_TRUE(connection_->open(zav::db::ConnectionParams::sqlite(folder_ + QStringLiteral("/NRV.db"))));
        } else {
            // The copy's slot may still be connected to the nrv of an earlier call, so it is
            // closed before that database is dropped.
            zav::db::slot(zav::db::kNRVSlot).close();
            zavtest::FixtureConnection(*admin_).exec(QStringLiteral("DROP DATABASE IF EXISTS nrv WITH (FORCE)"));
            zavtest::FixtureConnection(*admin_).exec(QStringLiteral("CREATE DATABASE nrv"));
            ASSERT_TRUE(connection_->open(zavtest::testServer(QStringLiteral("nrv"))));
        }
        zavtest::FixtureConnection(*connection_).exec(QStringLiteral(
            "CREATE TABLE tblHOJ_Users (UserID INTEGER PRIMARY KEY, UserName VARCHAR(50), NTUserName VARCHAR(50),"
            " EmailContact VARCHAR(255), UserRole VARCHAR(50), UserLocation VARCHAR(50), UserDiscipline VARCHAR(50),"
            " RemovedUser SMALLINT, PasswordHash VARCHAR(64))"));
        // The values are bound, so a null QVariant arrives as NULL and a name may hold an
        // apostrophe.
        for (const SiblingRow& r : rows)
            zavtest::FixtureConnection(*connection_).exec(QStringLiteral("INSERT INTO tblHOJ_Users (UserID, UserName, NTUserName, EmailContact,"
                                             " UserRole, UserLocation, UserDiscipline, RemovedUser, PasswordHash)"
                                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'x')"),
                              {r.id, r.name, r.account, r.email, r.role, r.location, r.discipline, r.removed});
        // Closed but kept, because change() opens the same object again; change() therefore needs
        // create() to have run first.
        connection_->close();
    }

    // A change of the sibling's users, as its own program makes it.
    void change(const QString& sql)
    {
        ASSERT_TRUE(connection_->open(engine_ == Engine::SQLite
                                          ? zav::db::ConnectionParams::sqlite(folder_ + QStringLiteral("/NRV.db"))
                                          : zavtest::testServer(QStringLiteral("nrv"))));
        zavtest::FixtureConnection(*connection_).exec(sql);
        connection_->close();
    }

private:
    Engine engine_;
    QString folder_;
    QString serverName_;
    // Made for the server only. A null pointer tells the destructor that there is neither a
    // database to drop nor a lock to give up.
    std::unique_ptr<Connection> admin_;
    std::unique_ptr<Connection> connection_;
};

// The arguments of one call of the wait function, as the replacement in SetUp records them.
struct Wait
{
    QString server;
    int attempt;
    int milliseconds;
};

class SynchNRVUsersTest : public UsersTest
{
protected:
    // The sibling server the settings name, written as an Administrator's
    // setup options save leaves it.
    void setServerName(const QString& server)
    {
        conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET UseNRVServerName = ?"), {server});
    }

    void SetUp() override
    {
        UsersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // On the server this can block until another test gives up the advisory lock.
        sibling_ = std::make_unique<Sibling>(engine());
        setServerName(sibling_->serverName());
        // The replacement returns at once, so five waits of 60000 ms take no time. The call is
        // recorded before the hook runs. The lambda holds this, so it must not stay installed
        // after the fixture is gone.
        previousWait_ = zav::SetNRVWaitFunction([this](const QString& server, int attempt, int ms) {
            waits_.append({server, attempt, ms});
            if (onWait_)
                onWait_(attempt);
        });
    }

    void TearDown() override
    {
        zav::SetNRVWaitFunction(previousWait_);
        // Drops the sibling's database and gives up the lock while the base fixture still stands.
        sibling_.reset();
        UsersTest::TearDown();
    }

    // Sibling user 1 is the other product's administrator, whom the copy leaves out. Of the other
    // three Ann is active, Bob is removed and Cy has no value for it, so a first copy stores three
    // rows of which one is active.
    QList<SiblingRow> standardSiblings()
    {
        return {
            {1, QStringLiteral("lmigcohu"), QStringLiteral("lmigcohu"), QVariant(), 0},
            {7, QStringLiteral("Ann Smith"), QStringLiteral("ann"), QStringLiteral("ann@example.com"), 0,
             QStringLiteral("Manager"), QStringLiteral("Sydney"), QStringLiteral("Quality")},
            {9, QStringLiteral("Bob Jones"), QStringLiteral("bob"), QVariant(), 1},
            {12, QStringLiteral("Cy Null"), QStringLiteral("cy"), QStringLiteral(""), QVariant()},
        };
    }

    std::unique_ptr<Sibling> sibling_;
    QList<Wait> waits_;
    // Optional hook run during a wait, with which a test can change the sibling between two tries.
    std::function<void(int)> onWait_;
    zav::NRVWaitFunction previousWait_;
};

TEST_P(SynchNRVUsersTest, FirstCopyNumbersTheSiblingsUsersInTheirOrder)
{
    sibling_->create(standardSiblings());
    zav::SynchNRVUsers();
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // The sibling was reached at the first try, so nothing was waited for.
    EXPECT_TRUE(waits_.isEmpty());
    EXPECT_FALSE(zav::db::slot(zav::db::kNRVSlot).isOpen());

    // Sibling ids 7, 9 and 12 become 1, 2 and 3; no number is used up for the administrator left
    // out.
    ASSERT_EQ(texts(QStringLiteral("SELECT UserID FROM tblZAV_UserAccess ORDER BY UserID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    const QVariantMap ann = userRow(1);
    EXPECT_EQ(ann.value(QStringLiteral("NRVUserID")).toInt(), 7);
    EXPECT_EQ(ann.value(QStringLiteral("UserName")).toString(), QStringLiteral("Ann Smith"));
    EXPECT_EQ(ann.value(QStringLiteral("NTUserName")).toString(), QStringLiteral("ann"));
    EXPECT_EQ(ann.value(QStringLiteral("EmailContact")).toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(ann.value(QStringLiteral("UserRole")).toString(), QStringLiteral("Manager"));
    EXPECT_EQ(ann.value(QStringLiteral("UserLocation")).toString(), QStringLiteral("Sydney"));
    EXPECT_EQ(ann.value(QStringLiteral("UserDiscipline")).toString(), QStringLiteral("Quality"));
    // The sibling's table has no columns for these settings, so a copied user starts with access
    // level 0, no alerts and no notifications.
    EXPECT_EQ(ann.value(QStringLiteral("ZAVAccessLevel")).toInt(), 0);
    EXPECT_EQ(ann.value(QStringLiteral("RiskAlertLevel")).toInt(), -1);
    EXPECT_EQ(ann.value(QStringLiteral("PriorityAlertLevel")).toInt(), -1);
    EXPECT_EQ(ann.value(QStringLiteral("SendIMTENotifications")).toInt(), 0);
    EXPECT_EQ(ann.value(QStringLiteral("Active")).toInt(), 1);

    const QVariantMap bob = userRow(2);
    EXPECT_EQ(bob.value(QStringLiteral("NRVUserID")).toInt(), 9);
    EXPECT_EQ(bob.value(QStringLiteral("EmailContact")).toString(), QString());
    EXPECT_EQ(bob.value(QStringLiteral("Active")).toInt(), 0);  // removed in the sibling
    EXPECT_EQ(userRow(3).value(QStringLiteral("Active")).toInt(), 0);  // no value counts as removed

    zav::UserRecord user;
    // Logging in shows that the account was stored in the form LoginUser looks for. Bob's fails
    // because his row is inactive.
    EXPECT_EQ(zav::LoginUser(user, QStringLiteral("ann")), 1);
    EXPECT_EQ(zav::LoginUser(user, QStringLiteral("bob")), -1);
}

TEST_P(SynchNRVUsersTest, RefreshesLinkedRowsAndLinksOnlyEqualEncipheredAccounts)
{
    // Own rows before the copy.
    addUser({.id = 1, .name = QStringLiteral("Old Ann"), .account = QStringLiteral("ann"), .level = 2, .risk = 3,
             .priority = 1, .sendIMTE = 1});
    // Inserted directly, because addUser would store the account enciphered.
    insert(QStringLiteral("tblZAV_UserAccess"),  // an account stored in plain text
           {{QStringLiteral("UserID"), 2}, {QStringLiteral("UserName"), QStringLiteral("Plain Dan")},
            {QStringLiteral("NTUserName"), QStringLiteral("dan")}, {QStringLiteral("NRVUserID"), 0},
            {QStringLiteral("ZAVAccessLevel"), 1}, {QStringLiteral("Active"), 1}});
    addUser({.id = 3, .name = QStringLiteral("Bob"), .account = QStringLiteral("bob"), .level = 1, .nrv = 9});
    // Eve's account differs from the sibling's eve2, so her sibling id 15 is the one thing that
    // ties the two rows together.
    addUser({.id = 4, .name = QStringLiteral("Eve"), .account = QStringLiteral("eve"), .nrv = 15});
    addUser({.id = 5, .name = QStringLiteral("Zed"), .account = QStringLiteral("zed"), .level = 2});
    // No sibling user has the id 99, but the row still counts as linked, so an equal account must
    // not tie it to somebody else.
    addUser({.id = 6, .name = QStringLiteral("Gus Old"), .account = QStringLiteral("gus"), .nrv = 99});
    addUser({.id = 7, .name = QStringLiteral("Kim"), .account = QStringLiteral("KIM")});

    // A sibling user is matched by sibling id, or by an equal enciphered account on a row whose
    // NRVUserID is 0; otherwise a row is added. Here 9 and 15 match by id and 7 by account, while
    // 8, 20, 30 and 31 are added as 8 to 11, after the highest own id of 7.
    sibling_->create({
        {7, QStringLiteral("Ann Smith"), QStringLiteral("ann"), QStringLiteral("ann@example.com"), 0},
        {8, QStringLiteral("Dan Brown"), QStringLiteral("dan"), QVariant(), 0},
        {9, QStringLiteral("Bob Jones"), QStringLiteral("bob"), QStringLiteral("bob@example.com"), 1},
        {15, QStringLiteral("Eve Adams"), QStringLiteral("eve2"), QVariant(), 0},
        {20, QStringLiteral("Gus New"), QStringLiteral("gus"), QVariant(), 0},
        {30, QStringLiteral("No Account"), QVariant(), QVariant(), 0},
        {31, QStringLiteral("Kim Lower"), QStringLiteral("kim"), QVariant(), 0},
    });
    zav::SynchNRVUsers();
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    struct Expected
    {
        int userID;
        int nrv;
        const char* name;
        const char* account;
        int level;
        int risk;
        int active;
    };
    // UserID 2 is not in the list because its account is plain text; it is read as stored further
    // down.
    const Expected rows[] = {
        {1, 7, "Ann Smith", "ann", 2, 3, 1},        // linked on the equal account; its settings kept
        {3, 9, "Bob Jones", "bob", 1, -1, 0},       // linked before; removed in the sibling now
        {4, 15, "Eve Adams", "eve2", 0, -1, 1},     // refreshed by its sibling id
        {5, 0, "Zed", "zed", 2, -1, 1},             // no sibling user: untouched
        {6, 99, "Gus Old", "gus", 0, -1, 1},        // linked to another sibling user: untouched
        {7, 0, "Kim", "KIM", 0, -1, 1},             // account differs in case: not linked
        {8, 8, "Dan Brown", "dan", 0, -1, 1},       // the plain-text row is not taken over
        {9, 20, "Gus New", "gus", 0, -1, 1},
        {10, 30, "No Account", "", 0, -1, 1},
        {11, 31, "Kim Lower", "kim", 0, -1, 1},
    };
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.userID);
        const QVariantMap row = userRow(e.userID);
        // An empty map would fail the checks below one after another for the same cause, so the
        // test stops here.
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(row.value(QStringLiteral("NRVUserID")).toInt(), e.nrv);
        EXPECT_EQ(row.value(QStringLiteral("UserName")).toString(), QString::fromLatin1(e.name));
        EXPECT_EQ(row.value(QStringLiteral("NTUserName")).toString(), QString::fromLatin1(e.account));
        EXPECT_EQ(row.value(QStringLiteral("ZAVAccessLevel")).toInt(), e.level);
        EXPECT_EQ(row.value(QStringLiteral("RiskAlertLevel")).toInt(), e.risk);
        EXPECT_EQ(row.value(QStringLiteral("Active")).toInt(), e.active);
    }
    EXPECT_EQ(userRow(1).value(QStringLiteral("EmailContact")).toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(userRow(1).value(QStringLiteral("SendIMTENotifications")).toInt(), 1);
    EXPECT_EQ(texts(QStringLiteral("SELECT NTUserName FROM tblZAV_UserAccess WHERE UserID = 2")),
              QStringList{QStringLiteral("dan")});
    // The seven own rows and the four added ones.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), 11);

    // A second copy finds every sibling user again, the one without an
    // account by its sibling id, and adds nobody.
    zav::SynchNRVUsers();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), 11);
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

TEST_P(SynchNRVUsersTest, ASiblingWithOnlyItsAdministratorCopiesNothing)
{
    // Both rows are left out. The second shows that the user name decides, in any letter case,
    // since its account is a different one.
    sibling_->create({{1, QStringLiteral("lmigcohu"), QStringLiteral("lmigcohu"), QVariant(), 0},
                      {2, QStringLiteral("LMIGCOHU"), QStringLiteral("other"), QVariant(), 0}});
    zav::SynchNRVUsers();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), 0);
    EXPECT_TRUE(prompt().boxes().isEmpty());
    EXPECT_FALSE(zav::db::slot(zav::db::kNRVSlot).isOpen());
}

TEST_P(SynchNRVUsersTest, AnEmptyServerNameIsReportedWithoutTrying)
{
    // Replaces the name SetUp stored. The copy rejects an empty one before its first try, so there
    // is no wait to record.
    setServerName(QString());
    zav::SynchNRVUsers();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Synch NRV User List|NRV server '' is invalid.")});
    EXPECT_TRUE(waits_.isEmpty());
}

TEST_P(SynchNRVUsersTest, AnUnreachableServerIsTriedFiveTimesWithAWaitAfterEach)
{
    // No sibling database exists.
    zav::SynchNRVUsers();
    // The loop indexes up to 4, so a wrong size has to end the test here. Five entries also mean
    // that a wait follows the last try.
    ASSERT_EQ(waits_.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(waits_[i].attempt, i + 1);
        EXPECT_EQ(waits_[i].milliseconds, 60000);
        EXPECT_EQ(waits_[i].server, sibling_->serverName());
    }
    // With PostgreSQL the server itself is up and just the database nrv does not exist, yet the
    // message is the one for a server out of reach.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Synch NRV User List|NRV server '%1' could not be contacted.")
                                       .arg(sibling_->serverName())});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), 0);
}

TEST_P(SynchNRVUsersTest, TheFifthTryCanStillSucceed)
{
    // The database appears during the wait after the fourth try, so the fifth try finds it. No
    // wait follows a try that succeeds, which leaves 4 recorded.
    onWait_ = [this](int attempt) {
        if (attempt == 4)
            sibling_->create(standardSiblings());
    };
    zav::SynchNRVUsers();
    EXPECT_EQ(waits_.size(), 4);
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), 3);
}

TEST_P(SynchNRVUsersTest, AFailingCopyStoresNothingAndSaysSo)
{
    // She has no sibling id, so the copy links her to sibling user 7 by account and would rename
    // her Ann Smith.
    addUser({.id = 1, .name = QStringLiteral("Old Ann"), .account = QStringLiteral("ann")});
    // Sibling user 12 is Cy, whose row is new. Refusing it makes the copy fail with a refresh and
    // another new row in the same work.
    failInserts(QStringLiteral("tblZAV_UserAccess"), QStringLiteral("NEW.NRVUserID = 12"));
    sibling_->create(standardSiblings());
    zav::SynchNRVUsers();
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Synch NRV Users"));
    // Ann's refresh and Bob's row went back with the failed row.
    EXPECT_EQ(userRow(1).value(QStringLiteral("UserName")).toString(), QStringLiteral("Old Ann"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), 1);
    // The connection to the sibling is closed after a failure too.
    EXPECT_FALSE(zav::db::slot(zav::db::kNRVSlot).isOpen());
}

// A copy writes every user along, the new ones under keys claimed
// together: copying or refreshing 300 users costs the exchanges of 3.
TEST_P(SynchNRVUsersTest, ACopyOfManyUsersCostsTheExchangesOfAFew)
{
    zav::db::Connection& main = conn();
    std::vector<quint64> copied, refreshed;
    for (const int n : {2, 2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        // Emptied in each round, so the first copy consists of new users alone and the second,
        // after change(), of refreshes alone.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess"));
        QList<SiblingRow> rows;
        // The sibling ids start at 101, which the counts with NRVUserID > 100 below rely on.
        for (int i = 1; i <= n; ++i)
            rows << SiblingRow{100 + i, QStringLiteral("Person %1").arg(i), QStringLiteral("p%1").arg(i), QVariant(), 0};
        sibling_->create(rows);
        // The counter belongs to the connection of the own database, so what the copy reads
        // through the sibling's slot is not in the figure.
        quint64 before = main.roundTrips();
        zav::SynchNRVUsers();
        copied.push_back(main.roundTrips() - before);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE NRVUserID > 100 AND UserRole = 'Engineer'")), n);

        // The new role gives the second copy something to write in each row, and the count below
        // uses it to show that the refresh was stored.
        sibling_->change(QStringLiteral("UPDATE tblHOJ_Users SET UserRole = 'Surveyor'"));
        before = main.roundTrips();
        zav::SynchNRVUsers();
        refreshed.push_back(main.roundTrips() - before);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE NRVUserID > 100 AND UserRole = 'Surveyor'")), n);
        // Still n rows in total: the second copy found its users again and added none.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), n);
        EXPECT_FALSE(main.inTransaction());
    }
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // The first two made the statements known: a text is prepared on its
    // second run.
    copied.erase(copied.begin(), copied.begin() + 2);
    refreshed.erase(refreshed.begin(), refreshed.begin() + 2);
    // The settings read, the hold, the users read, the keys claimed (new
    // users), the writes, the commit.
    zavtest::ExpectExchangesHeld(engine(), copied, 6);
    // A refresh adds nobody and so claims no keys, which makes one exchange fewer than a first
    // copy.
    zavtest::ExpectExchangesHeld(engine(), refreshed, 5);
}

ZAV_INSTANTIATE_DB_TEST(SynchNRVUsersTest);

// The standard wait shows a window while it lets the program's events run.
TEST(NRVWait, ShowsThatTheProgramWaitsAndKeepsHandlingEvents)
{
    QString seen;
    bool visible = false;
    // A timer of 0 ms fires as soon as events are handled, and nothing here handles them before
    // WaitForNRVServer does. That the lambda runs at all shows that the wait lets events through,
    // even when told to wait 0 ms.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Found by object name, as the application may have other top-level widgets.
            if (w->objectName() == QLatin1String("dlgWaitNRVServer") && w->isVisible()) {
                visible = true;
                if (auto* label = w->findChild<QLabel*>())
                    seen = label->text();
                // A modal window keeps the user from working in the program's other windows while
                // events are being handled.
                EXPECT_TRUE(w->isModal());
            }
        }
    });
    // The server name and the number of the try must both turn up in the label's text.
    zav::WaitForNRVServer(QStringLiteral("db1"), 2, 0);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(seen.contains(QStringLiteral("'db1'"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("try 2 of 5"))) << seen.toStdString();
    // The widget may still exist when the wait returns, but it must no longer be visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("dlgWaitNRVServer") && w->isVisible());
}

}  // namespace
