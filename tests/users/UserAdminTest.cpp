/*
 * Checks how user accounts are listed, edited and saved, either as a whole grid or one column at a
 * time. Stored levels and flags are loaded into the grid as words, the tests change cells as a
 * user would, and the save turns the words back into numbers, which are then read from the table.
 * A grid has to be loaded before it is edited, because the save compares it with the values it
 * showed at that time. Saving also needs a logged in Administrator, and refusals and errors are
 * read from the recorded message boxes.
 */
#include "UsersFixture.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "users/UserAdmin.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace userstest;

namespace {

// The order matters, not only the names: rows are compared and added as tab separated texts in
// this order, and users are found by column 0, which has to stay UserID.
QList<zav::ui::GridColumn> usersGridColumns()
{
    QList<zav::ui::GridColumn> columns;
    for (const char* name : {"UserID", "UserName", "NTUserName", "UserRole", "EmailContact", "ZAVAccessLevel",
                             "RiskAlertLevel", "PriorityAlertLevel", "Active", "AutoSendIMTE", "UserLocation",
                             "UserDiscipline", "NRVUserID"})
        columns.append({.name = QString::fromLatin1(name), .caption = QString::fromLatin1(name)});
    return columns;
}

// Holds one grid with its columns set and five stored users, which the tests load and change.
class UserAdminTest : public UsersTest
{
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // Returning from the base SetUp after a skip or fatal failure does not end this one, so it
        // has to stop by itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The highest id is 7, so the two users added in the save test are expected as 8 and 9.
        // Level order and name order differ on purpose: "Zoe Admin" sorts last by name but has the
        // highest level. User 7 has an NRV id and so belongs to the other population.
        addUser({.id = 1, .name = QStringLiteral("Zoe Admin"), .account = QStringLiteral("zoe"),
                 .email = QStringLiteral("zoe@example.com"), .level = 2, .risk = 0, .priority = 3, .sendIMTE = 1,
                 .role = QStringLiteral("Boss"), .location = QStringLiteral("Perth"), .discipline = QStringLiteral("QA")});
        addUser({.id = 2, .name = QStringLiteral("amy user"), .account = QStringLiteral("amy")});
        addUser({.id = 3, .name = QStringLiteral("Ben Officer"), .account = QStringLiteral("ben"), .level = 1, .risk = 4,
                 .priority = 0});
        addUser({.id = 4, .name = QStringLiteral("Al Gone"), .account = QStringLiteral("al"), .level = 2, .active = 0});
        addUser({.id = 7, .name = QStringLiteral("Cat Copied"), .account = QStringLiteral("cat"), .nrv = 70});
        grid_.setColumns(usersGridColumns());
    }

    zav::ui::DataGrid grid_{QStringLiteral("ssgrdUserSettings")};
};

TEST_P(UserAdminTest, UsersGridRowsShowTheStoredUsersOfThePopulation)
{
    // With true the inactive users are included and come last: user 4 has level 2 and still
    // follows user 2 with level 0. Among the active ones the higher level comes first.
    zav::GetUsersList(grid_, true);
    // Levels appear as words: for user 3 risk 4 gives Catastrophic and priority 0 gives Low, while
    // the unset values of user 2 give empty cells, not the word for 0.
    const QStringList expected = {
        QStringLiteral("1\tZoe Admin\tzoe\tBoss\tzoe@example.com\tAdministrator\tInsignificant\tCritical\tTrue\tTrue\tPerth\tQA\t0"),
        QStringLiteral("3\tBen Officer\tben\t\t\tZAV Officer\tCatastrophic\tLow\tTrue\tFalse\t\t\t0"),
        QStringLiteral("2\tamy user\tamy\t\t\tUser\t\t\tTrue\tFalse\t\t\t0"),
        QStringLiteral("4\tAl Gone\tal\t\t\tAdministrator\t\t\tFalse\tFalse\t\t\t0"),
    };
    EXPECT_EQ(grid_.gridModel()->rowTexts(), expected);
    EXPECT_EQ(grid_.currentRow(), 0);

    zav::GetUsersList(grid_, false);
    EXPECT_EQ(grid_.rowCount(), 3);

    // The switch exchanges the population rather than adding to it: the four users shown before
    // disappear and user 7 alone remains.
    zav::gUseNRVUsers = true;
    zav::GetUsersList(grid_, true);
    ASSERT_EQ(grid_.rowCount(), 1);
    EXPECT_EQ(grid_.cell(0, QStringLiteral("UserName")), QStringLiteral("Cat Copied"));
    EXPECT_EQ(grid_.cell(0, QStringLiteral("NRVUserID")), QStringLiteral("70"));
}

TEST_P(UserAdminTest, ListBoxAndComboGetTheActiveUsersByLevelThenName)
{
    QListWidget list;
    zav::GetUsersList(list, false);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Zoe Admin"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Ben Officer"));
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("amy user"));
    // The item carries the user id, 2 here, which differs from its position only by the sorting;
    // callers must read the id from the item data.
    EXPECT_EQ(list.item(2)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(list.currentRow(), 0);

    zav::ui::DataCombo combo(QStringLiteral("sscboUsers"));
    // The second argument names the column whose value becomes the text of the combo, so the name
    // is shown while currentId gives the id.
    combo.setColumns(QStringList{QStringLiteral("UserID"), QStringLiteral("UserName")}, QStringLiteral("UserName"));
    zav::GetUsersList(combo, false);
    EXPECT_EQ(combo.gridModel()->rowTexts(),
              (QStringList{QStringLiteral("1\tZoe Admin"), QStringLiteral("3\tBen Officer"), QStringLiteral("2\tamy user")}));
    EXPECT_EQ(combo.text(), QStringLiteral("Zoe Admin"));
    EXPECT_EQ(combo.currentId(), 1);

    // No users of the population: empty, nothing chosen.
    zav::gUseNRVUsers = true;
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET Active = 0 WHERE NRVUserID > 0"));
    // The list still holds three items from the first call, so a count of 0 shows that filling
    // clears it even when no user is found.
    zav::GetUsersList(list, false);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentRow(), -1);
    zav::GetUsersList(combo, false);
    EXPECT_EQ(combo.rowCount(), 0);
    EXPECT_EQ(combo.text(), QString());
}

TEST_P(UserAdminTest, SaveUsersSettingsWritesTheGridBack)
{
    logIn(1);
    zav::GetUsersList(grid_, true);
    // Looks the row up by user id at each call, because added, removed and reloaded rows can shift
    // the positions. It gives -1 when the user is not in the grid.
    auto row = [&](int userID) { return grid_.gridModel()->findRow(0, QString::number(userID)); };
    // Zoe demotes herself by accident: her stored level stays.
    grid_.setCell(row(1), QStringLiteral("ZAVAccessLevel"), QStringLiteral("User"));
    grid_.setCell(row(1), QStringLiteral("EmailContact"), QString());
    grid_.setCell(row(3), QStringLiteral("ZAVAccessLevel"), QStringLiteral("User"));
    // A single space means no risk level and is stored as -1, which differs from 0, the value of
    // Insignificant.
    grid_.setCell(row(3), QStringLiteral("RiskAlertLevel"), QStringLiteral(" "));
    grid_.setCell(row(3), QStringLiteral("PriorityAlertLevel"), QStringLiteral("High"));
    // Flags are accepted as numbers as well as True and False; -1 counts as ticked and is stored
    // as 1.
    grid_.setCell(row(3), QStringLiteral("AutoSendIMTE"), QStringLiteral("-1"));
    grid_.setCell(row(2), QStringLiteral("NTUserName"), QString());  // no account: stored inactive
    grid_.setCell(row(2), QStringLiteral("RiskAlertLevel"), QStringLiteral("Major"));
    // An unknown priority is not refused but stored as 0, and so is the unknown access level in
    // the next line.
    grid_.setCell(row(2), QStringLiteral("PriorityAlertLevel"), QStringLiteral("bogus"));
    grid_.setCell(row(2), QStringLiteral("ZAVAccessLevel"), QStringLiteral("bogus"));
    // Id 0 marks a new user. The fields follow the column order: -1 and 0 are Active and
    // AutoSendIMTE, and the blank between Minor and -1 is the priority, stored as -1.
    grid_.addItem(QStringLiteral("0\tNew One\tnew1\tClerk\tnew1@example.com\tZAV Officer\tMinor\t\t-1\t0\tDarwin\tHSE\t"));
    // The unknown risk text is stored as 1, unlike an unknown priority, which becomes 0. The blank
    // access level gives 0, an ordinary user.
    grid_.addItem(QStringLiteral("0\tNew Two\tnew2\t\t\t\tnonsense\t\t-1\t0\t\t\t"));
    // A row removed from the grid is not deleted.
    grid_.gridModel()->removeItem(row(4));

    zav::SaveUsersSettings(*grid_.gridModel());
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    struct Expected
    {
        int userID;
        const char* account;
        const char* email;
        int level, risk, priority, active, sendIMTE, nrv;
    };
    // The columns follow the struct: level, risk, priority, active, sendIMTE, nrv. User 3 ends
    // with risk -1 from the space and priority 2 from High; user 4 keeps all his values although
    // his row left the grid.
    const Expected rows[] = {
        {1, "zoe", "", 2, 0, 3, 1, 1, 0},
        {2, "", "", 0, 3, 0, 0, 0, 0},
        {3, "ben", "", 0, -1, 2, 1, 1, 0},
        {4, "al", "", 2, -1, -1, 0, 0, 0},
        {8, "new1", "new1@example.com", 1, 1, -1, 1, 0, 0},
        {9, "new2", "", 0, 1, -1, 1, 0, 0},
    };
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.userID);
        const QVariantMap r = userRow(e.userID);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r.value(QStringLiteral("NTUserName")).toString(), QString::fromLatin1(e.account));
        EXPECT_EQ(r.value(QStringLiteral("EmailContact")).toString(), QString::fromLatin1(e.email));
        EXPECT_EQ(r.value(QStringLiteral("ZAVAccessLevel")).toInt(), e.level);
        EXPECT_EQ(r.value(QStringLiteral("RiskAlertLevel")).toInt(), e.risk);
        EXPECT_EQ(r.value(QStringLiteral("PriorityAlertLevel")).toInt(), e.priority);
        EXPECT_EQ(r.value(QStringLiteral("Active")).toInt(), e.active);
        EXPECT_EQ(r.value(QStringLiteral("SendIMTENotifications")).toInt(), e.sendIMTE);
        EXPECT_EQ(r.value(QStringLiteral("NRVUserID")).toInt(), e.nrv);
    }
    EXPECT_EQ(userRow(8).value(QStringLiteral("UserLocation")).toString(), QStringLiteral("Darwin"));
    // Stored enciphered.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE NTUserName = 'new1'")), 0);
    // Each new user may open the documented information.
    EXPECT_EQ(texts(QStringLiteral("SELECT fUserID FROM tblZAV_UserTabAccess WHERE ZAVTabID = 12 ORDER BY fUserID")),
              (QStringList{QStringLiteral("8"), QStringLiteral("9")}));

    // The reloaded grid shows the row without an account unticked.
    zav::GetUsersList(grid_, true);
    EXPECT_EQ(grid_.cell(row(2), QStringLiteral("Active")), QStringLiteral("False"));
    EXPECT_NE(row(4), -1);
}

// An edit of many stored users goes to the server in one go, each row
// against the row as read: it costs the same exchanges however many rows
// it writes, and one row another Administrator changed meanwhile undoes
// the whole save, named.
TEST_P(UserAdminTest, AnEditOfManyUsersCostsTheExchangesOfAFew)
{
    logIn(1);
    // The exchange counter belongs to this connection, so it is read here before and after each
    // save.
    zav::db::Connection& main = conn();
    std::vector<quint64> exchanges;
    int added = 0;
    // The users of the grid, all but Zoe, given the role `role`.
    const auto retitle = [&](const QString& role) {
        for (int r = 0; r < grid_.gridModel()->count(); ++r)
            if (grid_.cell(r, QStringLiteral("UserID")) != QLatin1String("1"))
                grid_.setCell(r, QStringLiteral("UserRole"), role);
    };
    // The counts are running totals, so the rounds add 2, 0, 1, 27 and 270 users to those already
    // stored.
    for (const int n : {2, 2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        while (added < n) {
            ++added;
            addUser({.id = 100 + added, .name = QStringLiteral("Person %1").arg(added), .account = QStringLiteral("p%1").arg(added)});
        }
        zav::GetUsersList(grid_, true);
        retitle(QStringLiteral("Role %1").arg(n));
        // Taken after the grid is loaded and edited, so that only the exchanges of the save itself
        // are counted.
        const quint64 before = main.roundTrips();
        zav::SaveUsersSettings(*grid_.gridModel());
        exchanges.push_back(main.roundTrips() - before);
        EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
        // The three extra rows are users 2, 3 and 4. User 1 is left out by retitle and user 7 is
        // not in this population.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE UserRole = ?"), {QStringLiteral("Role %1").arg(n)}),
                  n + 3);
        EXPECT_FALSE(main.inTransaction());
    }
    // The first two made the statements known: a text is prepared on its
    // second run.
    exchanges.erase(exchanges.begin(), exchanges.begin() + 2);
    // The level looked up, the hold, the administrators counted, the key
    // given, the rows read, the writes with the count after them, the
    // commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 9);

    // Another Administrator gives one of them a role after the grid showed it.
    for (const int refused : {1, 150, 300}) {
        SCOPED_TRACE(refused);
        prompt().clear();
        // Each round loads the grid again, so that the change of the round before is part of what
        // was read and only the new one conflicts.
        zav::GetUsersList(grid_, true);
        {
            // The second connection changes the row after the grid was loaded. It lives only in
            // this block and is gone before the save starts.
            auto other = openSecond();
            zavtest::FixtureWrites writes(*other);
            ASSERT_EQ(other->exec(QStringLiteral("UPDATE tblZAV_UserAccess SET UserRole = 'Theirs' WHERE UserID = ?"),
                                  {100 + refused}),
                      1);
        }
        retitle(QStringLiteral("Mine"));
        zav::SaveUsersSettings(*grid_.gridModel());
        // The other 302 edited rows had no conflict, yet none of them may keep the new role.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE UserRole = 'Mine'")), 0);
        ASSERT_EQ(prompt().boxCount(), 1);
        EXPECT_TRUE(prompt().lastBox().text.contains(QStringLiteral("Another user changed Person %1 meanwhile").arg(refused)))
            << prompt().lastBox().text.toStdString();
        EXPECT_FALSE(main.inTransaction());
    }
}

TEST_P(UserAdminTest, SaveUsersSettingsStoresAllRowsOrNone)
{
    logIn(1);
    zav::GetUsersList(grid_, true);
    // Row 0 is user 1, the first by level. This change is valid by itself, so it can only be
    // missing afterwards because the whole save was undone.
    grid_.setCell(0, QStringLiteral("UserRole"), QStringLiteral("Changed"));
    grid_.addItem(QStringLiteral("0\tBoom\tboom\t\t\tUser\t\t\tTrue\tFalse\t\t\t"));
    // Makes the database refuse the insert of this one name, so the failure arises during the save
    // and not from a check of the grid.
    failInserts(QStringLiteral("tblZAV_UserAccess"), QStringLiteral("NEW.UserName = 'Boom'"));
    zav::SaveUsersSettings(*grid_.gridModel());
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Users Settings"));
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Error (")));
    EXPECT_EQ(userRow(1).value(QStringLiteral("UserRole")).toString(), QStringLiteral("Boss"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), 5);
}

TEST_P(UserAdminTest, AStaleUsersGridKeepsWhatAnotherAdministratorChanged)
{
    // Done before the grid is loaded, so the grid shows user 4 as active with level 2 and would
    // bring that back if unchanged cells were written.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET Active = 1 WHERE UserID = 4"));
    logIn(1);
    zav::GetUsersList(grid_, true);
    auto row = [&](int userID) { return grid_.gridModel()->findRow(0, QString::number(userID)); };

    // Meanwhile another Administrator removes Al and gives amy a role.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET Active = 0, ZAVAccessLevel = 0 WHERE UserID = 4"));
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET UserRole = 'Clerk' WHERE UserID = 2"));

    // This one moves amy and Ben and saves the grid he loaded before.
    grid_.setCell(row(2), QStringLiteral("UserLocation"), QStringLiteral("Darwin"));
    grid_.setCell(row(3), QStringLiteral("UserDiscipline"), QStringLiteral("HSE"));
    zav::SaveUsersSettings(*grid_.gridModel());
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(userRow(4).value(QStringLiteral("Active")).toInt(), 0);
    EXPECT_EQ(userRow(4).value(QStringLiteral("ZAVAccessLevel")).toInt(), 0);
    EXPECT_EQ(userRow(2).value(QStringLiteral("UserRole")).toString(), QStringLiteral("Clerk"));
    EXPECT_EQ(userRow(2).value(QStringLiteral("UserLocation")).toString(), QStringLiteral("Darwin"));
    EXPECT_EQ(userRow(3).value(QStringLiteral("UserDiscipline")).toString(), QStringLiteral("HSE"));
    EXPECT_EQ(userRow(3).value(QStringLiteral("ZAVAccessLevel")).toInt(), 1);
}

TEST_P(UserAdminTest, OnlyAnActiveAdministratorChangesUsers)
{
    const QString refusal = QStringLiteral("Only an Administrator can change user accounts and their rights.");
    // User 3 has level 1, which lets him load the list but not save it.
    logIn(3);
    zav::GetUsersList(grid_, true);
    grid_.setCell(0, QStringLiteral("UserRole"), QStringLiteral("Changed"));
    zav::SaveUsersSettings(*grid_.gridModel());
    // The arguments after the column are the value as it was shown and the new value. A refusal
    // gives false as well as a box.
    EXPECT_FALSE(zav::SaveUserAccess(2, QStringLiteral("ZAVAccessLevel"), 0, 2));
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("ZAV - Save Users Settings|") + refusal,
                                    QStringLiteral("ZAV - Save User Access|") + refusal}));
    EXPECT_EQ(userRow(1).value(QStringLiteral("UserRole")).toString(), QStringLiteral("Boss"));
    EXPECT_EQ(userRow(2).value(QStringLiteral("ZAVAccessLevel")).toInt(), 0);
}

TEST_P(UserAdminTest, GetUserAccessGivesTheGridTextsOfActiveUsers)
{
    // A missing value has to be told apart from the stored -1: here risk becomes NULL while
    // priority stays -1, and the two read differently below.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET RiskAlertLevel = NULL WHERE UserID = 2"));
    struct Case
    {
        int userID;
        const char* column;
        const char* expected;
    };
    // Inactive users, id 0 and unknown ids all get the same defaults: "User", a space, or "False".
    // The notification flag of an active user comes as "1" or "0" instead, so callers meet both
    // forms. A stored -1 reads as a space, not as the empty cell of the grid, and UserName is not
    // answered at all.
    const Case cases[] = {
        {1, "ZAVAccessLevel", "Administrator"},
        {1, "RiskAlertLevel", "Insignificant"},
        {1, "PriorityAlertLevel", "Critical"},
        {1, "SendIMTENotifications", "1"},
        {3, "RiskAlertLevel", "Catastrophic"},
        {3, "SendIMTENotifications", "0"},
        {2, "RiskAlertLevel", "Insignificant"},  // no value counts as 0
        {2, "PriorityAlertLevel", " "},
        {4, "ZAVAccessLevel", "User"},  // inactive
        {4, "SendIMTENotifications", "False"},
        {0, "ZAVAccessLevel", "User"},
        {0, "RiskAlertLevel", " "},
        {99, "PriorityAlertLevel", " "},
        {99, "SendIMTENotifications", "False"},
        {1, "UserName", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zav::GetUserAccess(c.userID, QString::fromLatin1(c.column)), QString::fromLatin1(c.expected))
            << c.userID << " " << c.column;
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

TEST_P(UserAdminTest, SaveUserAccessWritesOneColumnOfAnyUser)
{
    logIn(1);
    // Each against the value as the grid showed it.
    EXPECT_TRUE(zav::SaveUserAccess(4, QStringLiteral("RiskAlertLevel"), -1, 2));  // inactive users too
    EXPECT_TRUE(zav::SaveUserAccess(3, QStringLiteral("EmailContact"), QString(), QStringLiteral("ben@example.com")));
    EXPECT_TRUE(zav::SaveUserAccess(1, QStringLiteral("EmailContact"), QStringLiteral("zoe@example.com"), QString()));
    // The new value -1 means ticked and is stored as 1, as in the grid save.
    EXPECT_TRUE(zav::SaveUserAccess(2, QStringLiteral("SendIMTENotifications"), false, -1));
    // Ids without a stored user count as success, with no box and, as the final count of five
    // shows, no row added.
    EXPECT_TRUE(zav::SaveUserAccess(0, QStringLiteral("ZAVAccessLevel"), 0, 2));
    EXPECT_TRUE(zav::SaveUserAccess(99, QStringLiteral("ZAVAccessLevel"), 0, 2));
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(userRow(4).value(QStringLiteral("RiskAlertLevel")).toInt(), 2);
    EXPECT_EQ(userRow(3).value(QStringLiteral("EmailContact")).toString(), QStringLiteral("ben@example.com"));
    // The address is stored enciphered: userRow gives it in plain text, while a query for the
    // plain text finds nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE EmailContact = 'ben@example.com'")), 0);
    // Read straight from the table, an emptied address has no text at all, so an empty value is
    // not enciphered.
    EXPECT_EQ(texts(QStringLiteral("SELECT EmailContact FROM tblZAV_UserAccess WHERE UserID = 1")), QStringList{QString()});
    EXPECT_EQ(userRow(2).value(QStringLiteral("SendIMTENotifications")).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAccess")), 5);
}

}  // namespace

ZAV_INSTANTIATE_DB_TEST(UserAdminTest);
