/*
 * Checks which tabs a user may open and who may change that, against rows in a database. The
 * fixture stores users of different level and activity with some access rows. One test reads the
 * rights both as text and as a filled list; the others log someone in, save a grant or a
 * withdrawal and read the table back. The login has to come before the save because the caller's
 * own right decides the outcome, and a refusal is recognised by the recorded message box.
 */
#include "UsersFixture.h"

#include "core/Names.h"
#include "users/TabRights.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace userstest;

namespace {

// Joins the shown text and the stored id of each item, as in "NCRs & Improvement=4", so that one
// comparison covers wording, ids and order.
QStringList itemTexts(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text() + QLatin1Char('=') + list.item(i)->data(Qt::UserRole).toString();
    return out;
}

class TabRightsTest : public UsersTest
{
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so without
        // this check the inserts would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser({.id = 1, .name = QStringLiteral("Admin"), .account = QStringLiteral("admin"), .level = 2});
        addUser({.id = 2, .name = QStringLiteral("Plain"), .account = QStringLiteral("plain")});
        addUser({.id = 3, .name = QStringLiteral("Granted"), .account = QStringLiteral("granted"), .level = 1});
        addUser({.id = 4, .name = QStringLiteral("Old Admin"), .account = QStringLiteral("old"), .level = 2, .active = 0});
        addUser({.id = 5, .name = QStringLiteral("Odd"), .account = QStringLiteral("odd")});
        // User 3 gets tab 3 before tab 0, so the ascending order expected later cannot come from
        // the order of insertion.
        for (const auto& [user, tab] : {std::pair{3, 3}, {3, 0}, {4, 4}, {5, 12}, {5, 13}})
            insert(QStringLiteral("tblZAV_UserTabAccess"), {{QStringLiteral("fUserID"), user}, {QStringLiteral("ZAVTabID"), tab}});
        // Rows of an Administrator are not needed and not read.
        insert(QStringLiteral("tblZAV_UserTabAccess"), {{QStringLiteral("fUserID"), 1}, {QStringLiteral("ZAVTabID"), 7}});
    }

    // Reads the table directly, not through the functions under test. The ids sort as numbers: 5
    // comes before 12.
    QStringList tabRows(int userID)
    {
        return texts(QStringLiteral("SELECT ZAVTabID FROM tblZAV_UserTabAccess WHERE fUserID = ? ORDER BY ZAVTabID"),
                     {userID});
    }
};

TEST_P(TabRightsTest, TabTextAndListFollowLevelAndStoredRows)
{
    QListWidget adminList;
    zav::FillModuleTabList(adminList);
    QStringList adminItems = itemTexts(adminList);
    adminItems << QStringLiteral("Documented Information=12");

    struct Case
    {
        int userID;
        QString tabs;
        QStringList items;
    };
    // Without active Administrator rights the text starts with 12, then gives the stored tabs
    // ascending: rows 3 and 0 become ";12;0;3;". A stored 12 is repeated in the text, as for user
    // 5, but listed once and last. Tab 13 is listed under its number. Ids of 0 and below give an
    // empty text and list.
    const Case cases[] = {
        {1, QStringLiteral(";0;2;3;4;5;6;8;9;12;"), adminItems},
        {2, QStringLiteral(";12;"), {QStringLiteral("Documented Information=12")}},
        {3, QStringLiteral(";12;0;3;"),
         {QStringLiteral("ISO Standards Compliance=0"), QStringLiteral("Risk & Opportunity=3"),
          QStringLiteral("Documented Information=12")}},
        // An inactive Administrator has his stored rows only.
        {4, QStringLiteral(";12;4;"), {QStringLiteral("NCRs & Improvement=4"), QStringLiteral("Documented Information=12")}},
        {5, QStringLiteral(";12;12;13;"), {QStringLiteral("13=13"), QStringLiteral("Documented Information=12")}},
        {0, QString(), {}},
        {-3, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userID);
        QListWidget list;
        // This item must be gone after the call, even for the ids that get no tabs.
        list.addItem(QStringLiteral("left over"));
        EXPECT_EQ(zav::GetUserZAVTabs(c.userID, &list), c.tabs);
        EXPECT_EQ(itemTexts(list), c.items);
        EXPECT_EQ(list.currentRow(), c.items.isEmpty() ? -1 : 0);
        EXPECT_EQ(zav::GetUserZAVTabs(c.userID), c.tabs);
    }
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

TEST_P(TabRightsTest, AnAdministratorGrantsOnceAndNeverWithdrawsDocumentedInformation)
{
    logIn(1);
    zav::SaveUserZAVTabs(2, 5, QStringLiteral("ADD"));
    zav::SaveUserZAVTabs(2, 5, QStringLiteral("ADD"));
    zav::SaveUserZAVTabs(2, 12, QStringLiteral("ADD"));
    EXPECT_EQ(tabRows(2), (QStringList{QStringLiteral("5"), QStringLiteral("12")}));

    zav::SaveUserZAVTabs(2, 12, QStringLiteral("REMOVE"));
    EXPECT_EQ(tabRows(2), (QStringList{QStringLiteral("5"), QStringLiteral("12")}));
    // Only "ADD" exactly grants; any other mode withdraws.
    zav::SaveUserZAVTabs(2, 5, QStringLiteral("add"));
    EXPECT_EQ(tabRows(2), QStringList{QStringLiteral("12")});
    zav::SaveUserZAVTabs(3, 8, QStringLiteral("REMOVE"));  // not granted: nothing to do
    EXPECT_EQ(tabRows(3), (QStringList{QStringLiteral("0"), QStringLiteral("3")}));

    // User 0 is passed over silently: no row and no box, although the caller is allowed to save.
    zav::SaveUserZAVTabs(0, 5, QStringLiteral("ADD"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserTabAccess WHERE fUserID = 0")), 0);
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(TabRightsTest, OnlyAnActiveAdministratorChangesRights)
{
    const QString refused = QStringLiteral(
        "ZAV - Save User's ZAV Tabs|Only an Administrator can change user accounts and their rights.");
    // User 3 is below Administrator level; with 0 nobody is logged in. Boxes and current user are
    // reset so that nothing of the previous caller counts.
    for (int caller : {3, 0}) {
        SCOPED_TRACE(caller);
        prompt().clear();
        zav::gCurrentUser = zav::UserRecord();
        if (caller > 0)
            logIn(caller);
        zav::SaveUserZAVTabs(2, 5, QStringLiteral("ADD"));
        // User 3 does hold tab 3, so a withdrawal that went through would show in his rows below.
        zav::SaveUserZAVTabs(3, 3, QStringLiteral("REMOVE"));
        EXPECT_EQ(boxes(), (QStringList{refused, refused}));
        EXPECT_EQ(tabRows(2), QStringList());
        EXPECT_EQ(tabRows(3), (QStringList{QStringLiteral("0"), QStringLiteral("3")}));
    }
    // An Administrator made inactive since his login is refused too.
    prompt().clear();
    logIn(1);
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET Active = 0 WHERE UserID = 1"));
    zav::SaveUserZAVTabs(2, 5, QStringLiteral("ADD"));
    EXPECT_EQ(boxes(), QStringList{refused});
    EXPECT_EQ(tabRows(2), QStringList());
}

}  // namespace

ZAV_INSTANTIATE_DB_TEST(TabRightsTest);
