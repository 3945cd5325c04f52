/*
 * Covers finding a user by account, id, name or sibling id, and adding one. A successful lookup
 * returns the user's id, and a failed one returns -1. SetUp stores eight users chosen for their
 * edges, such as a shared account, an inactive user, an apostrophe, an empty account and a
 * wildcard character in a name. The expected ids refer to those rows, so changing one can upset
 * several tests. The test of adding users empties the table and starts afresh.
 */
#include "UsersFixture.h"

#include "users/UserAccounts.h"

#include <gtest/gtest.h>

using namespace userstest;
using zav::UserRecord;

namespace {

class LoginTest : public UsersTest
{
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two active users share the account ann. The lower id has the lower level, so taking the
        // first row found would give 1 where 2 is expected.
        addUser({.id = 1, .name = QStringLiteral("Ann Officer"), .account = QStringLiteral("ann"),
                 .email = QStringLiteral("ann.o@example.com"), .level = 1});
        addUser({.id = 2, .name = QStringLiteral("Ann Admin"), .account = QStringLiteral("ann"),
                 .email = QStringLiteral("ann@example.com"), .level = 2, .sendIMTE = 1, .role = QStringLiteral("QA Manager"),
                 .location = QStringLiteral("Perth"), .discipline = QStringLiteral("Quality")});
        addUser({.id = 3, .name = QStringLiteral("Bob Gone"), .account = QStringLiteral("bob"), .level = 2, .active = 0,
                 .role = QStringLiteral("Former")});
        addUser({.id = 4, .name = QStringLiteral("Pat O'Brien"), .account = QStringLiteral("obrien"), .nrv = 40});
        // Stored with an empty account, so a login with an empty account has a row it could
        // wrongly match.
        addUser({.id = 5, .name = QStringLiteral("No Account"), .account = QString()});
        addUser({.id = 6, .name = QStringLiteral("Carl"), .account = QStringLiteral("Carl"), .level = 1});
        addUser({.id = 7, .name = QStringLiteral("a_b"), .account = QStringLiteral("ab")});
        // An underscore working as a LIKE wildcard would make the pattern a_b match this name too.
        addUser({.id = 8, .name = QStringLiteral("axb"), .account = QStringLiteral("axb")});
    }
};

struct LoginCase
{
    const char* account;
    int expected;
};

TEST_P(LoginTest, LogsTheAccountInExactlyAndPrefersTheHighestLevel)
{
    const LoginCase cases[] = {
        {"ann", 2},    // two active rows: the Administrator's
        {"ANN", -1},   // letter case counts
        {"Carl", 6},
        {"carl", -1},
        {"bob", -1},   // inactive
        {"", -1},      // an unreadable account logs nobody in, not even the row without one
        {"zed", -1},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.account);
        // A failed login must leave the caller's record as it was. Neither of these values is
        // stored for a user, so a record that was overwritten would show.
        UserRecord sentinel;
        sentinel.UserName = QStringLiteral("unchanged");
        sentinel.UserID = 99;
        UserRecord user = sentinel;
        EXPECT_EQ(zav::LoginUser(user, QString::fromLatin1(c.account)), c.expected);
        if (c.expected < 0) {
            EXPECT_EQ(user.UserName, sentinel.UserName);
            EXPECT_EQ(user.UserID, sentinel.UserID);
        }
    }
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(LoginTest, FillsTheRecordOfTheUserFound)
{
    UserRecord user;
    ASSERT_EQ(zav::LoginUser(user, QStringLiteral("ann")), 2);
    EXPECT_EQ(user.UserID, 2);
    EXPECT_EQ(user.UserName, QStringLiteral("Ann Admin"));
    EXPECT_EQ(user.NTUserName, QStringLiteral("ann"));
    EXPECT_EQ(user.EmailContact, QStringLiteral("ann@example.com"));
    EXPECT_EQ(user.UserRole, QStringLiteral("QA Manager"));
    EXPECT_EQ(user.UserLocation, QStringLiteral("Perth"));
    EXPECT_EQ(user.UserDiscipline, QStringLiteral("Quality"));
    EXPECT_EQ(user.ZAVAccessLevel, 2);
    EXPECT_TRUE(user.SendIMTENotifications);

    // A user without an address: the record's address is emptied, not kept.
    ASSERT_EQ(zav::GetUserSettings(user, 4), 4);
    // The record still holds Ann Admin's values from the login above. Her role of QA Manager and
    // her notification flag must give way to Pat's empty ones as well.
    EXPECT_EQ(user.EmailContact, QString());
    EXPECT_EQ(user.UserRole, QString());
    EXPECT_FALSE(user.SendIMTENotifications);
}

TEST_P(LoginTest, FindsByIdAndByName)
{
    UserRecord user;
    EXPECT_EQ(zav::GetUserSettings(user, 4), 4);
    EXPECT_EQ(zav::GetUserSettings(user, 3), -1);  // inactive
    // Names are matched without regard to letter case, unlike accounts, and the apostrophe must
    // reach the query as part of the value.
    EXPECT_EQ(zav::GetUserSettings(user, std::nullopt, QStringLiteral("Pat O'Brien")), 4);
    EXPECT_EQ(zav::GetUserSettings(user, std::nullopt, QStringLiteral("pat o'brien")), 4);
    // The first key passed counts, even when a later one would match.
    EXPECT_EQ(zav::GetUserSettings(user, 99, QStringLiteral("Carl")), -1);
    // With no key at all nobody is found, rather than some first user.
    EXPECT_EQ(zav::GetUserSettings(user), -1);
}

TEST_P(LoginTest, ReportsARowThatCannotLogInWithItsKey)
{
    // The account still matches, so the row is found, but without a name it cannot make a usable
    // record.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET UserName = NULL WHERE UserID = 6"));
    UserRecord user;
    user.UserName = QStringLiteral("unchanged");
    EXPECT_EQ(zav::LoginUser(user, QStringLiteral("Carl")), -1);
    // The record stays untouched here too, although a row was found.
    EXPECT_EQ(user.UserName, QStringLiteral("unchanged"));
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Get User Settings"));
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Error (94) ")));
    // The box ends with the key that was searched for: the account here, the id in the next call.
    EXPECT_TRUE(prompt().lastBox().text.endsWith(QStringLiteral(" <Carl>")));

    EXPECT_EQ(zav::GetUserSettings(user, 6), -1);
    EXPECT_TRUE(prompt().lastBox().text.endsWith(QStringLiteral(" <6>")));
    // By name only: no box.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET UserName = 'Carl', ZAVAccessLevel = NULL WHERE UserID = 6"));
    // The name was put back so that the search finds the row, and the NULL level is now what stops
    // it. The count stays at the 2 boxes shown above.
    EXPECT_EQ(zav::GetUserSettings(user, std::nullopt, QStringLiteral("Carl")), -1);
    EXPECT_EQ(prompt().boxCount(), 2);
}

TEST_P(LoginTest, GetUserFieldReadsAnyUserByTheFirstKey)
{
    struct Case
    {
        const char* what;
        QString value;
        QString expected;
    };
    // The parameters after the column are id, sibling id, name and account. The calls run while
    // this table is built, so the box check at the end covers them. Unlike a login, a lookup here
    // finds inactive users, and an unknown column or an absent key gives an empty text without a
    // box.
    const Case cases[] = {
        {"address by id", zav::GetUserField(QStringLiteral("EmailContact"), 2), QStringLiteral("ann@example.com")},
        {"account by id", zav::GetUserField(QStringLiteral("NTUserName"), 2), QStringLiteral("ann")},
        {"role of an inactive user by name", zav::GetUserField(QStringLiteral("UserRole"), std::nullopt, std::nullopt,
                                                               QStringLiteral("Bob Gone")),
         QStringLiteral("Former")},
        {"name by sibling id", zav::GetUserField(QStringLiteral("UserName"), std::nullopt, 40),
         QStringLiteral("Pat O'Brien")},
        {"id by account", zav::GetUserField(QStringLiteral("UserID"), std::nullopt, std::nullopt, std::nullopt,
                                            QStringLiteral("Carl")),
         QStringLiteral("6")},
        {"account in other case", zav::GetUserField(QStringLiteral("UserID"), std::nullopt, std::nullopt,
                                                    std::nullopt, QStringLiteral("CARL")),
         QString()},
        {"no address", zav::GetUserField(QStringLiteral("EmailContact"), 4), QString()},
        {"no key", zav::GetUserField(QStringLiteral("UserName")), QString()},
        {"no such user", zav::GetUserField(QStringLiteral("UserName"), 77), QString()},
        {"no such column", zav::GetUserField(QStringLiteral("Shoe"), 2), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

TEST_P(LoginTest, GetActiveUserIDFindsActiveUsersOnly)
{
    EXPECT_EQ(zav::GetActiveUserID(QStringLiteral("Pat O'Brien")), 4);
    EXPECT_EQ(zav::GetActiveUserID(QStringLiteral("Bob Gone")), -1);
    // As at login, the shared account gives the Administrator's row.
    EXPECT_EQ(zav::GetActiveUserID(std::nullopt, QStringLiteral("ann")), 2);
    // Nobody is found for an empty account, although user 5 is stored with one.
    EXPECT_EQ(zav::GetActiveUserID(std::nullopt, QString()), -1);
    // A name passed decides, the account is not looked at.
    EXPECT_EQ(zav::GetActiveUserID(QStringLiteral("Nobody"), QStringLiteral("ann")), -1);
}

TEST_P(LoginTest, CompleteUserNameTakesTheTypedTextLiterally)
{
    // The typed text is a prefix, compared without regard to letter case. Read as a pattern, a%
    // would match both Anns and an empty text would match everybody; here both give nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"pat o'", "Pat O'Brien"},
        {"Bob", "Bob Gone"},  // inactive users too
        {"a_", "a_b"},        // "_" is no wildcard
        {"a%", ""},
        {"%", ""},
        {"zz", ""},
        {"", ""},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(zav::CompleteUserName(QString::fromLatin1(typed)), QString::fromLatin1(expected)) << typed;
}

TEST_P(LoginTest, NewUserAccountAddsAnActiveOwnUserOnce)
{
    // With no users left the new ids start at 1, so the calls below can be compared with fixed
    // numbers.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess"));
    UserRecord first;
    first.UserName = QStringLiteral("First Admin");
    first.NTUserName = QStringLiteral("first");
    first.EmailContact = QStringLiteral("first@example.com");
    first.UserRole = QStringLiteral("Director");
    first.ZAVAccessLevel = 2;
    first.SendIMTENotifications = true;
    ASSERT_EQ(zav::NewUserAccount(first), 1);

    const QVariantMap row = userRow(1);
    EXPECT_EQ(row.value(QStringLiteral("UserName")).toString(), QStringLiteral("First Admin"));
    EXPECT_EQ(row.value(QStringLiteral("NTUserName")).toString(), QStringLiteral("first"));
    EXPECT_EQ(row.value(QStringLiteral("EmailContact")).toString(), QStringLiteral("first@example.com"));
    // 0 marks an own user, one that was not copied from the sibling product.
    EXPECT_EQ(row.value(QStringLiteral("NRVUserID")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("ZAVAccessLevel")).toInt(), 2);
    // The record passed in sets no alert levels; 1 for risk and 0 for priority are what a new own
    // user starts with. Users copied from the sibling get -1 for both.
    EXPECT_EQ(row.value(QStringLiteral("RiskAlertLevel")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("PriorityAlertLevel")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("SendIMTENotifications")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("Active")).toInt(), 1);
    // Stored enciphered, not as typed.
    EXPECT_EQ(texts(QStringLiteral("SELECT UserID FROM tblZAV_UserAccess WHERE NTUserName = 'first'")), QStringList());

    UserRecord user;
    EXPECT_EQ(zav::LoginUser(user, QStringLiteral("first")), 1);
    // The first, an Administrator, adds the next ones.
    zav::gCurrentUser = user;

    UserRecord second;
    second.UserName = QStringLiteral("Second");
    second.NTUserName = QStringLiteral("second");
    EXPECT_EQ(zav::NewUserAccount(second), 2);
    // No address was set in the record, and the stored row reads back as an empty text.
    EXPECT_EQ(userRow(2).value(QStringLiteral("EmailContact")).toString(), QString());

    // An account already stored, active or not, is not added again.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET Active = 0 WHERE UserID = 2"));
    second.UserName = QStringLiteral("Second Again");
    // The name differs this time, so it is the account that makes the call fail; the unchanged
    // count below shows that no row was added.
    EXPECT_EQ(zav::NewUserAccount(second), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), 2);
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

}  // namespace

// A TEST_P body runs for the parameters its suite is instantiated with, so the tests above depend
// on this line.
ZAV_INSTANTIATE_DB_TEST(LoginTest);
