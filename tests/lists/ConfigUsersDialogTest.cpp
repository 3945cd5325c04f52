/*
 * Drives the user-access page of the configuration dialog with simulated mouse and keyboard input,
 * then compares the grid on screen with the rows in the database. SetUp creates two Administrators
 * and an Officer and logs the first one in; a test that needs another login or setting changes it
 * before calling open(). That call builds the dialog, runs its list load and stores the grid
 * pointer, so the grid helpers work only after it. Level choices and module rights are expected in
 * the tables at once, while ticks and typed text wait for cmdSave. Expected messages are read as
 * "title|text" from the recorded prompts.
 */
#include "ListsFixture.h"
#include "lists/frmZAVConfig.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/Twips.h"
#include "users/SynchNRVUsers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

using namespace zav;
using namespace liststest;

namespace {

class ConfigUsersDialogTest : public ListsDbTest
{
protected:
    void SetUp() override
    {
        ListsDbTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function only, so it has
        // to be tested here before the accounts are added.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The first account, then the others as she adds them.
        ann = addUser(QStringLiteral("Ann Admin"), QStringLiteral("ann"), kLevelAdministrator);
        logIn(ann, kLevelAdministrator);
        bob = addUser(QStringLiteral("Bob Boss"), QStringLiteral("bob"), kLevelAdministrator);
        olga = addUser(QStringLiteral("Olga Officer"), QStringLiteral("olga"), kLevelOfficer);
        // The wait is replaced by a function that returns at once, so that no test sits through
        // it. The earlier function is kept for TearDown to put back.
        previousWait = SetNRVWaitFunction([](const QString&, int, int) {});
    }

    void TearDown() override
    {
        // The replacement would otherwise outlive this test and affect the ones run after it.
        SetNRVWaitFunction(previousWait);
        ListsDbTest::TearDown();
    }

    // Opens the user-access page and runs its one-shot list load.
    std::unique_ptr<frmZAVConfig> open()
    {
        // The mode is a global, so it is set before the dialog is constructed.
        gConfigMode = kConfigUserAccess;
        auto dialog = std::make_unique<frmZAVConfig>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        auto* timer = dialog->findChild<QTimer*>(QStringLiteral("tmrUserList"));
        // The load hangs on a 250 ms timer. The test checks that it is armed, then calls its
        // handler directly instead of waiting, which keeps the moment of loading under the test's
        // control.
        EXPECT_TRUE(timer && timer->isActive() && timer->interval() == 250);
        dialog->tmrUserList_Timer();
        // A timer still running would load the list again in the middle of a test and could wipe
        // out edits on screen.
        EXPECT_FALSE(timer->isActive());
        // The grid belongs to the dialog. The pointer is valid only while the caller keeps the
        // returned dialog alive.
        grid = dialog->findChild<ui::DataGrid*>(QStringLiteral("ssgrdUserSettings"));
        return dialog;
    }

    // Reads the table and not the grid, so that a test can tell a stored level from one that is
    // merely shown. The user must have a row, since the first cell is taken unchecked.
    int storedLevel(int userID)
    {
        return conn().select(QStringLiteral("SELECT ZAVAccessLevel FROM tblZAV_UserAccess WHERE UserID = ?"), {userID})
            .cells.at(0)
            .toInt();
    }

    // Looks the row up by name on each call, because a deletion or a reload can move rows. Gives
    // -1 when the name is not in the grid.
    int rowOf(const QString& name) const
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cell(r, QStringLiteral("UserName")) == name)
                return r;
        return -1;
    }

    // Picks a level in the cell's drop-down, as the user does.
    void choose(int row, const QString& column, const QString& level)
    {
        // The single click comes first to make the cell current, and the double click then opens
        // its editor, which the grid holds as the index widget of that cell.
        const QPoint at = cellCenter(grid, row, grid->columnIndex(column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        auto* editor = qobject_cast<QComboBox*>(grid->indexWidget(grid->gridModel()->index(row, grid->columnIndex(column))));
        // An ASSERT in a helper ends the helper only; the calling test carries on and its own
        // checks then fail too.
        ASSERT_NE(editor, nullptr) << column.toStdString();
        const int index = editor->findText(level);
        ASSERT_GE(index, 0) << level.toStdString();
        editor->setCurrentIndex(index);
        // Return commits the choice. Pending events are then processed so that the checks that
        // follow see the finished result.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // One click in the middle of the cell switches the tick; unlike choose(), no editor is opened.
    void clickCheck(int row, const char* column)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          cellCenter(grid, row, grid->columnIndex(QString::fromLatin1(column))));
    }

    // True only when Save and Cancel are both enabled, so an expected false is already met when
    // one of them is disabled.
    static bool saveEnabled(const frmZAVConfig& dialog)
    {
        return dialog.findChild<QPushButton*>(QStringLiteral("cmdSave"))->isEnabled() &&
               dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->isEnabled();
    }

    static void click(const frmZAVConfig& dialog, const QString& name)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(name), Qt::LeftButton);
    }

    // Set from addUser. In a fresh database the three accounts get the IDs 1, 2 and 3, which the
    // tests with literal IDs rely on.
    int ann = 0, bob = 0, olga = 0;
    ui::DataGrid* grid = nullptr;
    NRVWaitFunction previousWait;
};

// The users grid's columns are all in view, or the dialog is as wide as the
// screen lets it be: the designed width cut the last ones off.
TEST_P(ConfigUsersDialogTest, TheDialogWidensToShowEveryUserColumn)
{
    auto dialog = open();
    // Lets pending layout and resize work finish before any width is measured.
    QApplication::processEvents();
    int columns = 0;
    for (int column = 0; column < grid->gridModel()->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            columns += grid->columnWidth(column);
    // There are 1440 twips to the inch, so at 96 dpi the designed 10110 twips come to 674 pixels.
    const int designed = ui::twipsToPixels(10110, dialog->logicalDpiX());
    // The dialog may take 95 percent of the free screen width: 1824 of 1920 pixels, for example.
    // The check below allows one pixel less for rounding.
    const int widest = dialog->screen()->availableGeometry().width() * 95 / 100;
    EXPECT_GT(dialog->width(), designed);
    EXPECT_TRUE(columns <= grid->viewport()->width() || dialog->width() >= widest - 1)
        << columns << " px of columns in " << grid->viewport()->width() << " px; dialog " << dialog->width()
        << " px of at most " << widest;
    // The larger of the two is the limit, because on a small screen the designed width can itself
    // exceed the 95 percent.
    EXPECT_LE(dialog->width(), std::max(widest, designed));
}

TEST_P(ConfigUsersDialogTest, TheAccessLevelDropDownKeepsAnActiveAdministrator)
{
    auto dialog = open();
    // Row text is separated by tabs, so section 1 is the second field in model order. The position
    // checks below use the order on screen instead, where Active stands first.
    EXPECT_EQ(grid->gridModel()->rowText(0).section(QLatin1Char('\t'), 1, 1), QStringLiteral("Ann Admin"));
    EXPECT_EQ(grid->columnAtPosition(0), grid->columnIndex(QStringLiteral("Active")));
    EXPECT_EQ(grid->columnAtPosition(3), grid->columnIndex(QStringLiteral("ZAVAccessLevel")));
    const QString title = QStringLiteral("Zavora - Update User Access Level");

    // Bob may step down because Ann is still an active Administrator.
    choose(rowOf(QStringLiteral("Bob Boss")), QStringLiteral("ZAVAccessLevel"), QStringLiteral("ZAV Officer"));
    EXPECT_TRUE(prompt->boxes().isEmpty());
    EXPECT_EQ(storedLevel(bob), kLevelOfficer) << "stored at once";
    EXPECT_FALSE(saveEnabled(*dialog)) << "a level choice marks nothing";

    // Ann is the one logged in, so lowering her own level is refused, the cell goes back to its
    // old text and the table is untouched.
    choose(rowOf(QStringLiteral("Ann Admin")), QStringLiteral("ZAVAccessLevel"), QStringLiteral("User"));
    EXPECT_EQ(shown(), QStringList{title + QStringLiteral("|Your own user account must keep its Administrator permissions.")});
    EXPECT_EQ(grid->cell(rowOf(QStringLiteral("Ann Admin")), QStringLiteral("ZAVAccessLevel")), QStringLiteral("Administrator"));
    EXPECT_EQ(storedLevel(ann), kLevelAdministrator);

    // Bob is raised again so that the next step can try to lower him while Ann is unticked.
    choose(rowOf(QStringLiteral("Bob Boss")), QStringLiteral("ZAVAccessLevel"), QStringLiteral("Administrator"));
    EXPECT_EQ(storedLevel(bob), kLevelAdministrator);

    // With Ann's Active tick cleared on screen, Bob is the only active
    // Administrator left.
    clickCheck(rowOf(QStringLiteral("Ann Admin")), "Active");
    EXPECT_TRUE(saveEnabled(*dialog));
    // Ann's cleared tick is not saved yet, so the refusal shows that the grid's state counts here
    // and not the stored one.
    choose(rowOf(QStringLiteral("Bob Boss")), QStringLiteral("ZAVAccessLevel"), QStringLiteral("User"));
    EXPECT_EQ(shown().last(), title + QStringLiteral("|At least 1 User account must have Administrator permissions."));
    EXPECT_EQ(grid->cell(rowOf(QStringLiteral("Bob Boss")), QStringLiteral("ZAVAccessLevel")), QStringLiteral("Administrator"));
    EXPECT_EQ(storedLevel(bob), kLevelAdministrator);

    // The blank alert level is stored at once as none.
    choose(rowOf(QStringLiteral("Olga Officer")), QStringLiteral("RiskAlertLevel"), QStringLiteral(" "));
    // The blank entry is a single space in the drop-down, and it arrives in the table as -1.
    EXPECT_EQ(conn().select(QStringLiteral("SELECT RiskAlertLevel FROM tblZAV_UserAccess WHERE UserID = ?"), {olga})
                  .cells.at(0)
                  .toInt(),
              -1);
}

TEST_P(ConfigUsersDialogTest, ASaveWithoutAnActiveAdministratorIsRefusedAndStaysChanged)
{
    auto dialog = open();
    clickCheck(rowOf(QStringLiteral("Ann Admin")), "Active");
    clickCheck(rowOf(QStringLiteral("Bob Boss")), "Active");
    ASSERT_TRUE(saveEnabled(*dialog));
    click(*dialog, QStringLiteral("cmdSave"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Zavora - Save Users|At least 1 User account must have Administrator permissions.")});
    EXPECT_TRUE(saveEnabled(*dialog));
    // The refused save must leave the page marked as changed; -1 is the value the flag holds then.
    EXPECT_EQ(gConfigTabDirty[0], -1);
    EXPECT_FALSE(dialog->gbInitForm());
    // Nothing was written: Ann, Bob and Olga are all still active in the table, although two ticks
    // are cleared on screen.
    EXPECT_EQ(rows(QStringLiteral("SELECT UserID FROM tblZAV_UserAccess WHERE Active <> 0 ORDER BY UserID")).size(), 3);
    EXPECT_FALSE(ui::GridModel::isCheckedText(grid->cell(rowOf(QStringLiteral("Bob Boss")), QStringLiteral("Active"))))
        << "the edits stay on screen";
}

TEST_P(ConfigUsersDialogTest, AnActiveUserWithoutAWindowsNameIsAskedAbout)
{
    auto dialog = open();
    // For an Administrator the last row is the empty line for a new user; typing a name there
    // starts the record.
    const int line = grid->rowCount() - 1;
    ASSERT_NE(typeIntoCell(grid, line, QStringLiteral("UserName"), QStringLiteral("Nora O'New")), nullptr);
    commitCell(grid);
    // Committing the name fills in the defaults. UserID stays 0 until the save gives the row its
    // real ID.
    EXPECT_EQ(grid->cell(line, QStringLiteral("UserID")), QStringLiteral("0"));
    EXPECT_EQ(grid->cell(line, QStringLiteral("ZAVAccessLevel")), QStringLiteral("User"));
    EXPECT_TRUE(ui::GridModel::isCheckedText(grid->cell(line, QStringLiteral("Active"))));

    const QString question = QStringLiteral("ZAV - Save Users|Some active Users do not have a valid Login Name. Users "
                                            "can only login to Zavora using a valid Login Name.");
    // The answer is queued before the click, because the prompt is raised and answered while the
    // click is being handled.
    prompt->queueAnswer(ui::Answer::Cancel);
    click(*dialog, QStringLiteral("cmdSave"));
    EXPECT_EQ(shown(), QStringList{question});
    EXPECT_EQ(prompt->lastBox().buttons, ui::Buttons::OKCancel);
    EXPECT_TRUE(saveEnabled(*dialog));
    // Cancel stops the whole save: still three stored users, and the typed name stays in the grid.
    EXPECT_EQ(rows(QStringLiteral("SELECT UserID FROM tblZAV_UserAccess")).size(), 3);
    EXPECT_EQ(grid->cell(line, QStringLiteral("UserName")), QStringLiteral("Nora O'New"));

    prompt->queueAnswer(ui::Answer::OK);
    click(*dialog, QStringLiteral("cmdSave"));
    EXPECT_TRUE(prompt->planUsedExactly());
    EXPECT_FALSE(saveEnabled(*dialog));
    // The fields are UserID, name, level, Active and NRVUserID. The new ID is 4 after the three
    // accounts, and Active is expected as 0 although the tick was set on screen. The apostrophe in
    // the name must survive storing.
    EXPECT_EQ(rows(QStringLiteral("SELECT UserID, UserName, ZAVAccessLevel, Active, NRVUserID FROM tblZAV_UserAccess "
                                  "WHERE UserID > 3")),
              QStringList{QStringLiteral("4|Nora O'New|0|0|0")});
    // Saving a new user also grants module 12, with a row of its own.
    EXPECT_EQ(rows(QStringLiteral("SELECT ZAVTabID FROM tblZAV_UserTabAccess WHERE fUserID = 4")),
              QStringList{QStringLiteral("12")});
    EXPECT_GE(rowOf(QStringLiteral("Nora O'New")), 0);
}

TEST_P(ConfigUsersDialogTest, ADeletedRowIsNotStoredAndComesBack)
{
    auto dialog = open();
    const int row = rowOf(QStringLiteral("Olga Officer"));
    clickCell(grid, row, QStringLiteral("UserName"));
    // The selection is rebuilt so that exactly Olga's row is selected when Delete is pressed.
    grid->clearSelection();
    grid->addSelectedRow(row);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(rowOf(QStringLiteral("Olga Officer")), -1);
    // An edit to another row goes along with the deletion, so the test can see that the save
    // really stored something.
    ASSERT_NE(typeIntoCell(grid, rowOf(QStringLiteral("Bob Boss")), QStringLiteral("UserRole"), QStringLiteral("Auditor")),
              nullptr);
    commitCell(grid);
    click(*dialog, QStringLiteral("cmdSave"));
    EXPECT_TRUE(prompt->boxes().isEmpty());
    // Olga's row is still there and still active: deleting a line takes it off the screen but not
    // out of the table.
    EXPECT_EQ(rows(QStringLiteral("SELECT UserName, UserRole, Active FROM tblZAV_UserAccess ORDER BY UserID")),
              (QStringList{QStringLiteral("Ann Admin||1"), QStringLiteral("Bob Boss|Auditor|1"),
                           QStringLiteral("Olga Officer||1")}));
    EXPECT_GE(rowOf(QStringLiteral("Olga Officer")), 0) << "the reload shows the user again";
}

TEST_P(ConfigUsersDialogTest, ModuleRightsAreStoredAtOnce)
{
    auto dialog = open();
    auto* users = dialog->findChild<ui::DataCombo*>(QStringLiteral("sscboUsers"));
    auto* all = dialog->findChild<QListWidget*>(QStringLiteral("lstZAVTabs"));
    auto* granted = dialog->findChild<QListWidget*>(QStringLiteral("lstUsersTabs"));
    dialog->findChild<QTabWidget*>(QStringLiteral("sstabConfigUserAccess"))->setCurrentIndex(1);
    EXPECT_EQ(users->text(), QStringLiteral("Ann Admin"));
    EXPECT_EQ(granted->count(), 9) << "an Administrator has every module";
    // One module fewer is on offer than an Administrator holds.
    EXPECT_EQ(all->count(), 8);

    users->setFocus();
    // Two steps down lead from Ann past Bob to Olga, and each step has to refresh the granted
    // list.
    QTest::keyClick(users, Qt::Key_Down);
    QTest::keyClick(users, Qt::Key_Down);
    ASSERT_EQ(users->text(), QStringLiteral("Olga Officer"));
    ASSERT_EQ(granted->count(), 1);
    EXPECT_EQ(granted->item(0)->data(Qt::UserRole).toInt(), 12);

    for (int i = 0; i < all->count(); ++i) {
        const int module = all->item(i)->data(Qt::UserRole).toInt();
        if (module == 3 || module == 9)
            all->item(i)->setCheckState(Qt::Checked);
    }
    // The second click repeats the grant on purpose: it must not store a module twice or raise a
    // message.
    click(*dialog, QStringLiteral("cmdUsersTabs(0)"));
    click(*dialog, QStringLiteral("cmdUsersTabs(0)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ZAVTabID FROM tblZAV_UserTabAccess WHERE fUserID = %1 ORDER BY ZAVTabID").arg(olga)),
              (QStringList{QStringLiteral("3"), QStringLiteral("9")}));
    // Modules 3 and 9 join module 12, which is shown as granted without a row in the table.
    EXPECT_EQ(granted->count(), 3);

    // Everything is ticked, module 12 included, to show that revoking removes the two stored rows
    // but cannot take that one away.
    for (int i = 0; i < granted->count(); ++i)
        granted->item(i)->setCheckState(Qt::Checked);
    click(*dialog, QStringLiteral("cmdUsersTabs(1)"));
    EXPECT_TRUE(rows(QStringLiteral("SELECT ZAVTabID FROM tblZAV_UserTabAccess WHERE fUserID = %1").arg(olga)).isEmpty());
    ASSERT_EQ(granted->count(), 1) << "Documented Information stays";
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

TEST_P(ConfigUsersDialogTest, AnOfficerSeesTheUsersReadOnly)
{
    // The login changes before open(), since the page sets up its rights while it opens and loads.
    logIn(olga, kLevelOfficer);
    auto dialog = open();
    EXPECT_EQ(grid->rowCount(), 3) << "no line for a new user";
    EXPECT_FALSE(grid->allowUpdate());
    EXPECT_EQ(grid->columnDropDown(grid->columnIndex(QStringLiteral("ZAVAccessLevel"))), nullptr);
    for (const char* name : {"cmdUsersTabs(0)", "cmdUsersTabs(1)", "cmdRiskAccess(0)", "cmdRiskAccess(1)"})
        EXPECT_FALSE(dialog->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled()) << name;
    // The risk-type rights keep their place until the risk register comes.
    EXPECT_FALSE(dialog->findChild<QListWidget*>(QStringLiteral("lstROTypes"))->isEnabled());
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("lblRiskAccessPending"))->text().isEmpty());
    // A click on the tick must have no effect, so Save and Cancel stay disabled.
    clickCheck(0, "Active");
    EXPECT_FALSE(saveEnabled(*dialog));
}

TEST_P(ConfigUsersDialogTest, UsersFromTheSiblingProductKeepTheirNames)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "users come from the sibling product on the server database only";
    // Bob and Olga get the linked IDs 72 and 73; Ann keeps none, which is why the grid shows two
    // rows below.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET NRVUserID = 70 + UserID WHERE UserID <> ?"), {ann});
    gUseNRVUsers = true;
    auto dialog = open();
    // The synchronisation reports the server name and goes no further, yet the linked users
    // already in the table are still listed.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Synch NRV User List|NRV server '' is invalid.")});
    EXPECT_EQ(grid->rowCount(), 2) << "the copied users, no line for a new one";
    for (const char* column : {"UserName", "NTUserName", "UserRole", "EmailContact", "UserLocation", "UserDiscipline"})
        EXPECT_TRUE(grid->isColumnLocked(QString::fromLatin1(column))) << column;
    // Active and the access level are kept in this program, so they stay open to editing while the
    // copied columns are locked.
    EXPECT_FALSE(grid->isColumnLocked(QStringLiteral("Active")));
    EXPECT_FALSE(grid->isColumnLocked(QStringLiteral("ZAVAccessLevel")));
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("cmdResynchNRVUsers"))->isVisible());
}

// Runs each TEST_P above once per database engine; without an instantiation the bodies would not
// be run.
ZAV_INSTANTIATE_DB_TEST(ConfigUsersDialogTest);

}  // namespace
