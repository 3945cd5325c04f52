/*
 * Checks who is alerted to an improvement request or an action, against a real database on the
 * engine the test is run with. SetUp stores six users and three register items; the tests call the
 * alert functions and read tblZAV_UserAlerts back through alerted(), whose user ids are compared
 * with ids(). Within a test the calls build on the rows left by the ones before, so their order
 * matters. A database error reaches the user as a message box, which is why many tests end by
 * checking that none was shown.
 */
#include "UsersFixture.h"

#include "core/Cipher.h"
#include "platform/db/Recordset.h"
#include "users/AlertRecipients.h"
#include "users/UserAlerts.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace userstest;
using zav::db::Engine;

namespace {

// A user is alerted when the threshold is zero or more and not above the item's level. Cal, with
// risk 2, is alerted at levels 2 and 4 but not at 1.
class AlertsTest : public UsersTest
{
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Thresholds: risk (improvement requests) and priority (actions).
        addUser({.id = 1, .name = QStringLiteral("Ada"), .account = QStringLiteral("ada"), .email = QStringLiteral("ada@example.com"),
                 .level = 2, .risk = 4, .priority = 0});
        addUser({.id = 2, .name = QStringLiteral("Bea"), .account = QStringLiteral("bea"), .email = QStringLiteral("bea@example.com"),
                 .risk = 0, .priority = 2});
        addUser({.id = 3, .name = QStringLiteral("Cal"), .account = QStringLiteral("cal"), .email = QStringLiteral("cal@example.com"),
                 .risk = 2, .priority = 3});
        // A bare comparison would admit Dee at any level from -1 up, so she shows that a negative
        // threshold opts out.
        addUser({.id = 4, .name = QStringLiteral("Dee"), .account = QStringLiteral("dee"), .email = QStringLiteral("dee@example.com"),
                 .risk = -1, .priority = -1});
        // Eli's thresholds of 0 would pass at any level from 0 up and he is an Administrator, so
        // Active = 0 is what keeps him out of the results.
        addUser({.id = 5, .name = QStringLiteral("Eli Gone"), .account = QStringLiteral("eli"),
                 .email = QStringLiteral("eli@example.com"), .level = 2, .risk = 0, .priority = 0, .active = 0});
        // Without an address Fay can hold alert rows but cannot appear in a list of addresses.
        addUser({.id = 6, .name = QStringLiteral("Fay"), .account = QStringLiteral("fay"), .level = 2, .risk = 3});
        insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{QStringLiteral("SIRID"), 10}, {QStringLiteral("RiskLevel"), 2}});
        insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{QStringLiteral("SIRID"), 11}, {QStringLiteral("RiskLevel"), 4}});
        insert(QStringLiteral("tblZAV_ActionsRegister"), {{QStringLiteral("ActionID"), 20}, {QStringLiteral("ModuleNo"), 4}});
    }

    // A column name cannot be bound as a parameter, so it goes into the text; the item is bound.
    // The fixed order matters because the result is compared with ids() position by position.
    QStringList alerted(const char* column, int item)
    {
        return texts(QStringLiteral("SELECT fUserID FROM tblZAV_UserAlerts WHERE %1 = ? ORDER BY fUserID")
                         .arg(QLatin1String(column)),
                     {item});
    }

    static QStringList ids(std::initializer_list<int> list)
    {
        QStringList out;
        for (int id : list)
            out << QString::number(id);
        return out;
    }
};

TEST_P(AlertsTest, AlertUsersAreTheActiveUsersWhoseThresholdAdmitsTheLevel)
{
    struct Case
    {
        int level;
        bool byPriority;
        const char* expected;
    };
    // At priority level 2 Ada (0) and Bea (2) pass and Cal (3) does not; level 3 lets Cal in.
    // Level -1 finds nobody, although Dee's threshold equals it.
    const Case cases[] = {
        {2, true, "ada@example.com; bea@example.com"},
        {3, true, "ada@example.com; bea@example.com; cal@example.com"},
        {0, true, "ada@example.com"},
        {-1, true, ""},
        {2, false, "bea@example.com; cal@example.com"},
        {4, false, "ada@example.com; bea@example.com; cal@example.com"},  // Fay has no address
    };
    for (const Case& c : cases)
        EXPECT_EQ(zav::GetAlertUsers(c.level, c.byPriority), QString::fromLatin1(c.expected)) << c.level;

    // An address that fails the check is left out; the rest stay.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET EmailContact = ? WHERE UserID = 1"),
                {zav::EncipherText(QStringLiteral("not an address"), kCipherKey)});
    // A NULL address is left out in the same way, so of the three found at level 3 Bea remains,
    // with no stray separator.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET EmailContact = NULL WHERE UserID = 3"));
    EXPECT_EQ(zav::GetAlertUsers(3, true), QStringLiteral("bea@example.com"));
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

TEST_P(AlertsTest, AdministratorEmailsAreTheActiveAdministratorsOfThePopulation)
{
    // Abe has a higher id than Ada but is expected before her, so the list does not follow the
    // ids.
    addUser({.id = 7, .name = QStringLiteral("Abe"), .account = QStringLiteral("abe"), .email = QStringLiteral("abe@example.com"),
             .level = 2});
    addUser({.id = 8, .name = QStringLiteral("Ann Copied"), .account = QStringLiteral("ann"),
             .email = QStringLiteral("ann@example.com"), .level = 2, .nrv = 80});
    addUser({.id = 9, .name = QStringLiteral("Bad Address"), .account = QStringLiteral("bad"), .email = QStringLiteral("bad@"),
             .level = 2});
    EXPECT_EQ(zav::GetAdministratorEmails(), QStringLiteral("abe@example.com;ada@example.com"));
    // The flag switches from own users to those with a sibling id: Ann, with nrv 80, was left out
    // before and is now the one address given.
    zav::gUseNRVUsers = true;
    EXPECT_EQ(zav::GetAdministratorEmails(), QStringLiteral("ann@example.com"));
}

TEST_P(AlertsTest, SetReplacesTheItemsAlertsByThreshold)
{
    // No threshold would give Dee these rows, so they show what a set removes: the one on item 10
    // must go, the one on item 11 must stay.
    insert(QStringLiteral("tblZAV_UserAlerts"), {{QStringLiteral("fUserID"), 4}, {QStringLiteral("fSIRID"), 10}});
    insert(QStringLiteral("tblZAV_UserAlerts"), {{QStringLiteral("fUserID"), 4}, {QStringLiteral("fSIRID"), 11}});

    zav::AlertIRUsers(10, 2, 0, QStringLiteral("SET"));
    EXPECT_EQ(alerted("fSIRID", 10), ids({2, 3}));  // Ada (4) and Fay (3) are above 2; Eli is inactive
    zav::AlertIRUsers(10, 4, 3, QStringLiteral("SET"));  // the user id plays no part
    EXPECT_EQ(alerted("fSIRID", 10), ids({1, 2, 3, 6}));
    zav::AlertIRUsers(10, 4, 0, QStringLiteral("SET"));
    EXPECT_EQ(alerted("fSIRID", 10), ids({1, 2, 3, 6}));
    zav::AlertIRUsers(10, -1, 0, QStringLiteral("SET"));
    EXPECT_EQ(alerted("fSIRID", 10), QStringList());
    EXPECT_EQ(alerted("fSIRID", 11), ids({4}));  // other items keep theirs

    // Actions go by the priority threshold: Ada (0) and Bea (2) pass at level 2, where the risk
    // threshold would give Bea and Cal.
    zav::AlertActionUsers(20, 2, 0, QStringLiteral("SET"));
    EXPECT_EQ(alerted("fActionID", 20), ids({1, 2}));
    // An alert row belongs to one kind of item; this would find a row of the action that names
    // another kind as well.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAlerts WHERE fActionID = 20 AND "
                                   "(fSIRID <> 0 OR fIHID <> 0 OR fRiskID <> 0)")),
              0);
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

// An item's alerts are replaced in one go: however many users the old and
// the new alerts reach, the same exchanges.
TEST_P(AlertsTest, AlertingManyUsersCostsTheExchangesOfAFew)
{
    zav::db::Connection& main = conn();
    std::vector<quint64> exchanges;
    int added = 0;
    // The table grows through the rounds, as added carries on from the round before: the second 2
    // adds nobody, 3 adds one person and 30 adds 27.
    for (const int n : {2, 2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        while (added < n) {
            ++added;
            addUser({.id = 100 + added, .name = QStringLiteral("Person %1").arg(added),
                     .account = QStringLiteral("p%1").arg(added), .risk = 0});
        }
        // At level 1 Bea and the people are alerted; at 4 Ada, Cal and Fay too.
        zav::AlertIRUsers(11, 4, 0, QStringLiteral("SET"));
        // Leaves 1 + n rows on item 10, so the measured set finds old rows to replace as well as
        // users to add.
        zav::AlertIRUsers(10, 1, 0, QStringLiteral("SET"));
        // The counter is read right around the one call, which keeps the preparing calls above and
        // the checks below out of the figure.
        const quint64 before = main.roundTrips();
        zav::AlertIRUsers(10, 4, 0, QStringLiteral("SET"));
        exchanges.push_back(main.roundTrips() - before);
        // Ada, Bea, Cal and Fay make the 4, and the added people pass with risk 0: n = 30 gives 34
        // rows.
        EXPECT_EQ(alerted("fSIRID", 10).size(), 4 + n);
        EXPECT_EQ(alerted("fSIRID", 11).size(), 4 + n);
        EXPECT_FALSE(main.inTransaction());
    }
    // The first two made the statements known: a text is prepared on its
    // second run.
    exchanges.erase(exchanges.begin(), exchanges.begin() + 2);
    // The item's alerts read with the level, the users read, the deletes
    // and the alerts with the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 4);
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(AlertsTest, ClearRemovesOneUsersRowOrAllAndOtherModesNothing)
{
    zav::AlertIRUsers(11, 4, 0, QStringLiteral("SET"));
    zav::AlertActionUsers(20, 3, 0, QStringLiteral("SET"));
    ASSERT_EQ(alerted("fSIRID", 11), ids({1, 2, 3, 6}));

    // CLEAR removes one user's row when given an id above zero; 0 and -5, further down, clear the
    // whole item.
    zav::AlertIRUsers(11, 0, 2, QStringLiteral("CLEAR"));
    EXPECT_EQ(alerted("fSIRID", 11), ids({1, 3, 6}));
    // Modes are matched exactly, letter case included. The arguments are chosen so that a mode
    // wrongly taken for SET would show: item 11 at level 4 would get Bea back, and action 20 at
    // level 0 would keep Ada alone.
    for (const char* mode : {"clear", "Set", "", "RESET"}) {
        zav::AlertIRUsers(11, 4, 0, QString::fromLatin1(mode));
        zav::AlertActionUsers(20, 0, 0, QString::fromLatin1(mode));
    }
    EXPECT_EQ(alerted("fSIRID", 11), ids({1, 3, 6}));
    EXPECT_EQ(alerted("fActionID", 20), ids({1, 2, 3}));
    zav::AlertIRUsers(0, 4, 0, QStringLiteral("SET"));
    zav::AlertIRUsers(-11, 4, 0, QStringLiteral("CLEAR"));
    EXPECT_EQ(alerted("fSIRID", 11), ids({1, 3, 6}));

    zav::AlertIRUsers(11, 0, 0, QStringLiteral("CLEAR"));
    EXPECT_EQ(alerted("fSIRID", 11), QStringList());
    EXPECT_EQ(alerted("fActionID", 20), ids({1, 2, 3}));
    zav::AlertActionUsers(20, 0, -5, QStringLiteral("CLEAR"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAlerts")), 0);
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

TEST_P(AlertsTest, AdministratorsAreAlertedOnceToANewRequest)
{
    zav::AlertIRUsers(11, 4, 0, QStringLiteral("SET"));
    zav::AlertIRAdminUsers(11);
    zav::AlertIRAdminUsers(11);
    // Ada has a row already; Fay gets one whatever her threshold; Eli is inactive.
    EXPECT_EQ(alerted("fSIRID", 11), ids({1, 2, 3, 6}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAlerts WHERE fSIRID = 11 AND fUserID = 1")), 1);

    // Item 10 has no rows yet, so Ada and Fay come from this call alone, which is given no level.
    zav::AlertIRAdminUsers(10);
    EXPECT_EQ(alerted("fSIRID", 10), ids({1, 6}));
    // Issuing at a level no threshold admits takes the administrators' rows away.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET RiskAlertLevel = -1"));
    zav::AlertIRUsers(10, 4, 0, QStringLiteral("SET"));
    EXPECT_EQ(alerted("fSIRID", 10), QStringList());
    zav::AlertIRAdminUsers(0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAlerts WHERE fSIRID = 0")), 0);
}

TEST_P(AlertsTest, CheckUserAlertsCountsAlertsOfExistingItemsOnly)
{
    EXPECT_FALSE(zav::CheckUserAlerts(2));
    // Bea's priority of 2 is within level 3. Dee's -1 is not, and no user has the id 0.
    zav::AlertActionUsers(20, 3, 0, QStringLiteral("SET"));
    EXPECT_TRUE(zav::CheckUserAlerts(2));
    EXPECT_FALSE(zav::CheckUserAlerts(4));
    EXPECT_FALSE(zav::CheckUserAlerts(0));

    // The action is removed: its alert no longer counts.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ActionsRegister WHERE ActionID = 20"));
    EXPECT_FALSE(zav::CheckUserAlerts(2));
    zav::AlertIRUsers(10, 2, 0, QStringLiteral("SET"));
    EXPECT_TRUE(zav::CheckUserAlerts(2));
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ImprovementsRegister WHERE SIRID = 10"));
    EXPECT_FALSE(zav::CheckUserAlerts(2));
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

TEST_P(AlertsTest, AFailingSetKeepsTheItemsAlertsAsTheyWere)
{
    zav::AlertIRUsers(11, 4, 0, QStringLiteral("SET"));
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET RiskAlertLevel = 0, PriorityAlertLevel = 0 WHERE UserID = 4"));
    failInserts(QStringLiteral("tblZAV_UserAlerts"), QStringLiteral("NEW.fUserID = 4"));
    // At level 1 Ada, Cal and Fay would lose their rows and Dee, now at 0, would gain one. Finding
    // 1, 2, 3 and 6 afterwards shows that nothing was deleted for good when Dee's insert was
    // refused.
    zav::AlertIRUsers(11, 1, 0, QStringLiteral("SET"));
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - IR Alert Users"));
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Error (")));
    EXPECT_EQ(alerted("fSIRID", 11), ids({1, 2, 3, 6}));

    // Dee's priority is 0 now too, so this set fails as well, and Ada, Bea and Cal get no rows
    // either.
    zav::AlertActionUsers(20, 3, 0, QStringLiteral("SET"));
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Alert Users"));
    EXPECT_EQ(alerted("fActionID", 20), QStringList());
}

TEST_P(AlertsTest, AUserHoldsOneRowPerItem)
{
    insert(QStringLiteral("tblZAV_UserAlerts"), {{QStringLiteral("fUserID"), 2}, {QStringLiteral("fSIRID"), 10}});
    // The table itself refuses the second row, so the rule holds even when two connections write
    // at the same time.
    EXPECT_THROW(insert(QStringLiteral("tblZAV_UserAlerts"), {{QStringLiteral("fUserID"), 2}, {QStringLiteral("fSIRID"), 10}}),
                 zav::db::DbError);
}

// Another user sets the same item's alerts while this one does: each user
// ends up with one row of the item, and neither is told of a failure.
TEST_P(AlertsTest, TwoUsersSettingOneItemAtOnceLeaveOneRowPerUser)
{
    std::atomic<bool> inserted{false};
    std::atomic<bool> done{false};
    std::string failure;
    const bool server = engine() == Engine::PostgreSQL;
    std::thread other([&] {
        try {
            auto c = openSecond();
            // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would put it
            // off until the first write.
            zavtest::FixtureConnection(*c).exec(server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
            // The set below wants this same row for Bea, so on the server it has to wait until
            // this transaction ends.
            zavtest::FixtureConnection(*c).exec(QStringLiteral("INSERT INTO tblZAV_UserAlerts (fUserID, fSIRID, fIHID, fRiskID, fActionID)"
                                   " VALUES (2, 11, 0, 0, 0)"));
            inserted = true;
            if (server) {
                // Holds the row until this user's set waits for it.
                QElapsedTimer patience;
                patience.start();
                // Polls until some session of this database waits for a lock. The 30 seconds bound
                // the loop: after them the row is committed anyway and the test goes on.
                while (patience.elapsed() < 30000
                       && zav::db::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity"
                                                             " WHERE datname = current_database()"
                                                             " AND wait_event_type = 'Lock'"))
                               .toInt()
                           == 0) {
                }
            }
            zavtest::FixtureConnection(*c).exec(QStringLiteral("COMMIT"));
        } catch (const std::exception& e) {
            // An exception leaving the thread function would end the whole process, so its text is
            // kept and checked after the join.
            failure = e.what();
        }
        // Set after a failure too, so that the loop below ends even when the insert was never
        // made.
        done = true;
    });
    while (!inserted && !done) {
    }
    // On the server the set must start before the join, because the other thread holds its row
    // until it sees a session blocked.
    if (server) {
        zav::AlertIRUsers(11, 4, 0, QStringLiteral("SET"));
    } else {
        // SQLite lets one writer in at a time: the set runs after the other's.
        other.join();
        zav::AlertIRUsers(11, 4, 0, QStringLiteral("SET"));
    }
    // On SQLite the thread is joined already, and joining it again would throw.
    if (other.joinable())
        other.join();
    EXPECT_EQ(failure, std::string());
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(alerted("fSIRID", 11), ids({1, 2, 3, 6}));
}

}  // namespace

ZAV_INSTANTIATE_DB_TEST(AlertsTest);
