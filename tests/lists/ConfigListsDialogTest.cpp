/*
 * Drives the configuration dialog with key and mouse events against a test database, then compares
 * three things: the widgets, the message boxes raised and the rows stored. A test opens the dialog
 * through the fixture, edits a grid by typing into its blank last line or an existing row, and
 * ends with Save, Cancel, Close or a change of tab. Answers for message boxes are queued on the
 * shared prompt before the click that raises them, since the box is answered while that click
 * runs. The global gConfigTabDirty holds -1 for a changed tab and 0 for an unchanged one, and the
 * Save button is checked to follow it.
 */
#include "ListsFixture.h"
#include "core/RecordsLocation.h"
#include "lists/frmZAVConfig.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Twips.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

using namespace zav;
using namespace liststest;

#include "support/GridTyping.h"

namespace {

// Fixture that starts with an administrator logged in. A test that needs a lesser user logs that
// one in afterwards, before it opens the dialog.
class ConfigListsDialogTest : public ListsDbTest
{
protected:
    // A skip or fatal failure in the base SetUp returns only from that function, so both are
    // tested here. Without the check the login would run although the base had given up.
    void SetUp() override
    {
        ListsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        logInAdministrator();
    }

    // The mode travels through the global gConfigMode, not through the constructor, so it has to
    // be set before the dialog is built. Waiting for the window to be exposed comes before the
    // simulated input. The caller owns the dialog and destroys it with reset() where it has to be
    // gone before the test goes on.
    std::unique_ptr<frmZAVConfig> open(int mode = kConfigLists)
    {
        gConfigMode = mode;
        auto dialog = std::make_unique<frmZAVConfig>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // Finds a widget by its object name, so renaming one in the dialog breaks the tests here.
    // EXPECT_NE does not stop the test: a missing widget is recorded with its name, and the null
    // pointer is still returned.
    template <typename T>
    static T* child(const frmZAVConfig& dialog, const char* name)
    {
        T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Sends a real mouse click, which a disabled button ignores. One test below relies on that.
    static void click(const frmZAVConfig& dialog, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
    }

    // Clicks the tab itself, as a user does. This is not the same as setCurrentIndex(): the
    // question about unsaved changes comes with the click, while the tests switch tabs by index
    // past unsaved edits without being asked.
    static void clickTab(QTabWidget* tabs, int index)
    {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // Types a value into the new-row line of a grid and leaves the cell.
    static void addRow(ui::DataGrid* grid, const QString& column, const QString& text)
    {
        // The blank line is the last one, hence rowCount() - 1. A failed ASSERT leaves only this
        // helper; the calling test carries on.
        ASSERT_NE(typeIntoCell(grid, grid->rowCount() - 1, column, text), nullptr);
        commitCell(grid);
    }

    // Save and Cancel have to be enabled or disabled together, so a call checks that they agree
    // and returns the state of Save for both.
    static bool saveEnabled(const frmZAVConfig& dialog)
    {
        const bool save = child<QPushButton>(dialog, "cmdSave")->isEnabled();
        EXPECT_EQ(child<QPushButton>(dialog, "cmdCancel")->isEnabled(), save);
        return save;
    }
};

// Follows one new location from the first keystroke to the table and back into a second dialog. It
// pins when the tab becomes changed (on typing, before the cell is left) and when the row gets its
// ID (on Save).
TEST_P(ConfigListsDialogTest, ATypedLocationIsSavedAndFoundAfterReopening)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Configure Settings"));
    auto* tabs = child<QTabWidget>(*dialog, "sstabConfigLists");
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_FALSE(child<QTabWidget>(*dialog, "sstabConfigUserAccess")->isVisible());
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Jobs && Projects"));
    auto* grid = child<ui::DataGrid>(*dialog, "ssgrdLocationList");
    // The order on screen differs from the order in the model: Active is shown first, while
    // gridRows() lists ID, name and Active, as the next expectations show.
    EXPECT_EQ(grid->columnAtPosition(0), grid->columnIndex(QStringLiteral("Active")));
    EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("LocationID")));
    EXPECT_EQ(gridRows(*grid->gridModel()), QStringList{QStringLiteral("1\tHead Office Location\t1")});
    EXPECT_FALSE(saveEnabled(*dialog));

    // One stored row and the blank line give a rowCount() of 2, so line is 1 here. It stays valid
    // after the commit because the next blank line is added below it.
    const int line = grid->rowCount() - 1;
    ASSERT_NE(typeIntoCell(grid, line, QStringLiteral("LocationName"), QStringLiteral("Depot")), nullptr);
    EXPECT_TRUE(saveEnabled(*dialog)) << "typing marks the tab at once";
    EXPECT_EQ(gConfigTabDirty[0], -1);
    commitCell(grid);
    // An ID of 0 marks a row that is not stored yet. After Save the same row shows 2.
    EXPECT_EQ(grid->cell(line, QStringLiteral("LocationID")), QStringLiteral("0"));
    EXPECT_TRUE(ui::GridModel::isCheckedText(grid->cell(line, QStringLiteral("Active"))));
    EXPECT_EQ(grid->rowCount(), line + 2) << "a new line for the next row";

    click(*dialog, "cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(saveEnabled(*dialog));
    EXPECT_EQ(gConfigTabDirty[0], 0);
    // The grid is filled anew after Save: the new row comes before the seeded one and carries its
    // stored ID. A ticked box is written as -1, while the seeded row keeps its 1.
    EXPECT_EQ(gridRows(*grid->gridModel()),
              (QStringList{QStringLiteral("2\tDepot\t-1"), QStringLiteral("1\tHead Office Location\t1")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM tblZAV_OfficeLocations ORDER BY LocationID")),
              (QStringList{QStringLiteral("1|Head Office Location|1"), QStringLiteral("2|Depot|-1")}));

    // The first dialog is destroyed before the second opens, so the row found there has to come
    // from the table and not from a grid still in memory.
    dialog.reset();
    auto again = open();
    EXPECT_EQ(gridRows(*child<ui::DataGrid>(*again, "ssgrdLocationList")->gridModel()).first(),
              QStringLiteral("2\tDepot\t-1"));
}

// The new row's Active box shows what the row gets. The first click on it
// changes what it shows, whether the name was typed before or after, and
// the rows are stored as they show.
TEST_P(ConfigListsDialogTest, TheFirstClickOnANewRowsActiveBoxTakesEffect)
{
    auto dialog = open();
    auto* grid = child<ui::DataGrid>(*dialog, "ssgrdLocationList");
    const QString active = QStringLiteral("Active");
    const auto ticked = [&](int row) { return ui::GridModel::isCheckedText(grid->cell(row, active)); };

    // The name typed first, the box clicked while the name is still open.
    const int first = grid->rowCount() - 1;
    // The state shown before the click is kept, and the later expectations are its opposite. They
    // so test that the click takes effect, whatever a new row starts with; only the next line pins
    // the start as ticked.
    const bool firstShown = ticked(first);
    EXPECT_TRUE(firstShown) << "a new row is active";
    ASSERT_NE(typeIntoCell(grid, first, QStringLiteral("LocationName"), QStringLiteral("Depot")), nullptr);
    clickCell(grid, first, active);
    EXPECT_EQ(ticked(first), !firstShown);

    // The box of the blank line clicked first, the name typed after.
    const int second = grid->rowCount() - 1;
    // Typing into the first line has added a new blank one below it. If it had not, both halves of
    // the test would work on the same row, so the test stops here.
    ASSERT_GT(second, first);
    const bool secondShown = ticked(second);
    clickCell(grid, second, active);
    EXPECT_EQ(ticked(second), !secondShown);
    ASSERT_NE(typeIntoCell(grid, second, QStringLiteral("LocationName"), QStringLiteral("Annex")), nullptr);
    commitCell(grid);
    // Checked again after the name is typed and committed, because filling in the rest of the row
    // must not put the box back to its initial state.
    EXPECT_EQ(ticked(second), !secondShown);

    click(*dialog, "cmdSave");
    // New rows store -1 for a ticked box and 0 for an empty one. With firstShown true, the click
    // empties the box and the row expected is "Depot|0".
    const auto flag = [](bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); };
    EXPECT_EQ(rows(QStringLiteral("SELECT Location, Active FROM tblZAV_OfficeLocations ORDER BY LocationID")),
              (QStringList{QStringLiteral("Head Office Location|1"), QStringLiteral("Depot|") + flag(!firstShown),
                           QStringLiteral("Annex|") + flag(!secondShown)}));
}

// A duplicate is refused for its own row only: the row after it is stored, the duplicate leaves
// the grid, and the tab counts as saved. A department name that is too long, tested next, holds
// back the whole save instead.
TEST_P(ConfigListsDialogTest, ADuplicateNameIsReportedAndTheOtherRowsStored)
{
    auto dialog = open();
    auto* grid = child<ui::DataGrid>(*dialog, "ssgrdLocationList");
    // Differs from the seeded "Head Office Location" only in case, so the comparison of names has
    // to ignore case.
    addRow(grid, QStringLiteral("LocationName"), QStringLiteral("head office location"));
    addRow(grid, QStringLiteral("LocationName"), QStringLiteral("Annex"));
    click(*dialog, "cmdSave");
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Save Locations|Location head office location already exists.")});
    EXPECT_FALSE(saveEnabled(*dialog));
    // Annex is expected under ID 3, not 2: the refused row leaves a gap in the numbers, and
    // nothing here depends on IDs without gaps.
    EXPECT_EQ(gridRows(*grid->gridModel()),
              (QStringList{QStringLiteral("3\tAnnex\t-1"), QStringLiteral("1\tHead Office Location\t1")}));
}

// A save that fails on one row stores none of them. The valid "Alpha" is typed first for this
// reason: it has to be missing from the table and still be in the grid, with the tab still marked
// changed.
TEST_P(ConfigListsDialogTest, ARefusedSaveKeepsTheTabChangedWithItsEdits)
{
    auto dialog = open();
    child<QTabWidget>(*dialog, "sstabConfigLists")->setCurrentIndex(1);
    auto* grid = child<ui::DataGrid>(*dialog, "ssgrdDepartmentsList");
    addRow(grid, QStringLiteral("DepartmentName"), QStringLiteral("Alpha"));
    // Pasted, far longer than a name may be.
    QLineEdit* editor = typeIntoCell(grid, grid->rowCount() - 1, QStringLiteral("DepartmentName"), QStringLiteral("B"));
    ASSERT_NE(editor, nullptr);
    // Text put in with insert() arrives in one piece, without key events, as a paste does. It
    // follows the typed "B", which makes the 301 characters expected below.
    editor->insert(QString(300, QLatin1Char('b')));
    commitCell(grid);

    click(*dialog, "cmdSave");
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Save Departments"));
    EXPECT_TRUE(prompt->lastBox().text.startsWith(QStringLiteral("Error ("))) << prompt->lastBox().text.toStdString();
    EXPECT_TRUE(saveEnabled(*dialog));
    EXPECT_EQ(gConfigTabDirty[1], -1);
    EXPECT_EQ(grid->cell(0, QStringLiteral("DepartmentName")), QStringLiteral("Alpha"));
    EXPECT_EQ(grid->cell(1, QStringLiteral("DepartmentName")).size(), 301);
    // Empty although "Alpha" came before the failing row: no part of a refused save may stay
    // behind.
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM tblZAV_OfficeDepartments")).isEmpty());

    // Cancel loads the list from the table again. As nothing was stored, the grid ends up empty,
    // and both edits are gone.
    click(*dialog, "cmdCancel");
    EXPECT_FALSE(saveEnabled(*dialog));
    EXPECT_TRUE(gridRows(*grid->gridModel()).isEmpty());
}

// Another user renamed a department this one renames too: the save is
// refused in words, the list shows the departments as stored now, and what
// else was typed (a row added, another row renamed) stays on it, to be
// stored by the next Save.
TEST_P(ConfigListsDialogTest, ARefusedSaveShowsTheListAsStoredAndKeepsTheRestTyped)
{
    // Stored before the dialog opens, so that both names are loaded as the values its edits start
    // from.
    conn().exec(QStringLiteral("INSERT INTO tblZAV_OfficeDepartments (DepartmentID, DepartmentName, Active) "
                               "VALUES (1, 'Quality', 1), (2, 'Safety', 1)"));
    auto dialog = open();
    child<QTabWidget>(*dialog, "sstabConfigLists")->setCurrentIndex(1);
    auto* grid = child<ui::DataGrid>(*dialog, "ssgrdDepartmentsList");
    // The reference is used across both saves, so the grid has to keep the same model object when
    // its list is loaded again.
    ui::GridModel& model = *grid->gridModel();
    // Rows are looked up by name at the time of use, because their positions can change when the
    // list is loaded again. A name that is not there gives a negative row, which the EXPECT_LT
    // below uses.
    const auto rowOf = [&](const char* name) { return model.findRow(model.columnIndex(QStringLiteral("DepartmentName")), QLatin1String(name)); };
    ASSERT_GE(rowOf("Quality"), 0);
    ASSERT_GE(rowOf("Safety"), 0);
    zavtest::RetypeCell(grid, rowOf("Quality"), QStringLiteral("DepartmentName"), QStringLiteral("QA"));
    zavtest::RetypeCell(grid, rowOf("Safety"), QStringLiteral("DepartmentName"), QStringLiteral("HSE"));
    addRow(grid, QStringLiteral("DepartmentName"), QStringLiteral("Finance"));
    // Done straight in the table after the edits were typed. The dialog still holds "Quality" as
    // the name it loaded, and Save has to notice that the stored one is now different.
    conn().exec(QStringLiteral("UPDATE tblZAV_OfficeDepartments SET DepartmentName = 'Quality Dept' WHERE DepartmentID = 1"));

    click(*dialog, "cmdSave");
    ASSERT_EQ(prompt->boxCount(), 1) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Save Departments"));
    EXPECT_TRUE(prompt->lastBox().text.startsWith(QStringLiteral("Another user changed Quality meanwhile")))
        << prompt->lastBox().text.toStdString();
    // Safety keeps its old name too. Its change conflicts with nobody, but the save is refused as
    // a whole.
    EXPECT_EQ(rows(QStringLiteral("SELECT DepartmentID, DepartmentName FROM tblZAV_OfficeDepartments ORDER BY 1")),
              (QStringList{QStringLiteral("1|Quality Dept"), QStringLiteral("2|Safety")}));
    EXPECT_GE(rowOf("Quality Dept"), 0) << gridRows(model).join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(rowOf("HSE"), 0) << gridRows(model).join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(rowOf("Finance"), 0) << gridRows(model).join(QLatin1Char(' ')).toStdString();
    // The user's own "QA" gives way to the stored "Quality Dept". Only edits to rows without a
    // conflict survive the refusal.
    EXPECT_LT(rowOf("QA"), 0);
    EXPECT_TRUE(saveEnabled(*dialog));

    // Clears the recorded boxes so that the check after the second Save sees that save's boxes
    // alone. It passes because the dialog now knows the name stored by the other user.
    prompt->clear();
    click(*dialog, "cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT DepartmentID, DepartmentName FROM tblZAV_OfficeDepartments ORDER BY 1")),
              (QStringList{QStringLiteral("1|Quality Dept"), QStringLiteral("2|HSE"), QStringLiteral("3|Finance")}));
    EXPECT_FALSE(saveEnabled(*dialog));
}

// One question covers the edits of more than one tab: Yes stores both, No drops both, and in
// either case the clicked tab opens with nothing left to save.
TEST_P(ConfigListsDialogTest, SaveChangesIsAskedOnTheTabStrip)
{
    for (ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        prompt->clear();
        auto dialog = open();
        auto* tabs = child<QTabWidget>(*dialog, "sstabConfigLists");
        addRow(child<ui::DataGrid>(*dialog, "ssgrdLocationList"), QStringLiteral("LocationName"), QStringLiteral("Yard"));
        // Switching by index raises no question, so the location edit is still unsaved when the
        // department is added and two tabs are changed at once.
        tabs->setCurrentIndex(1);
        addRow(child<ui::DataGrid>(*dialog, "ssgrdDepartmentsList"), QStringLiteral("DepartmentName"), QStringLiteral("Legal"));
        prompt->queueAnswer(answer);
        clickTab(tabs, 2);
        EXPECT_TRUE(prompt->planUsedExactly());
        ASSERT_EQ(shown(), QStringList{QStringLiteral("ZAV|Save changes?")});
        EXPECT_EQ(prompt->lastBox().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(tabs->currentIndex(), 2);
        EXPECT_FALSE(saveEnabled(*dialog));
        // Yes is expected to store the edits of both tabs, No of neither. The row ID filter in the
        // query leaves out the seeded location.
        const QStringList expected = answer == ui::Answer::Yes ? QStringList{QStringLiteral("Yard"), QStringLiteral("Legal")}
                                                               : QStringList();
        EXPECT_EQ(rows(QStringLiteral("SELECT Location FROM tblZAV_OfficeLocations WHERE LocationID > 1 UNION ALL "
                                      "SELECT DepartmentName FROM tblZAV_OfficeDepartments")),
                  expected);
        // Half of the expected rows are departments: 2 / 2 = 1 after Yes and 0 / 2 = 0 after No,
        // where the dropped edit has to leave the grid as well.
        EXPECT_EQ(gridRows(*child<ui::DataGrid>(*dialog, "ssgrdDepartmentsList")->gridModel()).size(), expected.size() / 2);
        // Unchanged: a click asks nothing.
        clickTab(tabs, 0);
        EXPECT_EQ(prompt->boxCount(), 1);
        // The second pass uses the same database, so the rows stored by the first are removed. The
        // dialog goes first, and the seeded location with ID 1 stays.
        dialog.reset();
        conn().exec(QStringLiteral("DELETE FROM tblZAV_OfficeDepartments"));
        conn().exec(QStringLiteral("DELETE FROM tblZAV_OfficeLocations WHERE LocationID > 1"));
    }
}

// The Close button asks only when something has changed. The window's own close box drops the
// edits unasked, so nothing is stored in the last case.
TEST_P(ConfigListsDialogTest, SaveChangesIsAskedOnClose)
{
    struct Case
    {
        // Whether a department is typed before closing.
        bool change;
        // The answer to queue. No value means that no box may appear, and the number of boxes
        // expected below is taken from it.
        std::optional<ui::Answer> answer;
        // Closes through QWidget::close() in place of the dialog's Close button.
        bool closeBox;
        // The number of departments expected in the table afterwards.
        int stored;
    };
    const Case cases[] = {
        {false, std::nullopt, false, 0},
        {true, ui::Answer::Yes, false, 1},
        {true, ui::Answer::No, false, 0},
        {true, std::nullopt, true, 0},  // the window's close box asks nothing
    };
    for (const Case& k : cases) {
        prompt->clear();
        // Emptied before the dialog opens, since the case answered with Yes leaves a row that
        // would count for the next one.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_OfficeDepartments"));
        auto dialog = open();
        dialog->findChild<QTabWidget*>(QStringLiteral("sstabConfigLists"))->setCurrentIndex(1);
        if (k.change)
            addRow(child<ui::DataGrid>(*dialog, "ssgrdDepartmentsList"), QStringLiteral("DepartmentName"),
                   QStringLiteral("Legal"));
        if (k.answer)
            prompt->queueAnswer(*k.answer);
        if (k.closeBox)
            dialog->close();
        else
            click(*dialog, "cmdClose");
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(prompt->boxCount(), k.answer ? 1 : 0);
        EXPECT_TRUE(prompt->planUsedExactly());
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM tblZAV_OfficeDepartments")).size(), k.stored);
    }
}

// The lists filter the apostrophe in two places, the grid before an edit begins and the editor
// during one. The first refusal still marks the tab changed, although no cell has a new value.
TEST_P(ConfigListsDialogTest, TheApostropheIsRefusedInTheListsYetMarksTheTab)
{
    auto dialog = open();
    auto* grid = child<ui::DataGrid>(*dialog, "ssgrdLocationList");
    clickCell(grid, 0, QStringLiteral("LocationName"));
    // The key goes to the grid, not to an editor: this is the keystroke that would otherwise begin
    // an edit of the current cell.
    QTest::keyClick(grid, '\'');
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr) << "no edit begins";
    EXPECT_TRUE(saveEnabled(*dialog));
    EXPECT_EQ(gConfigTabDirty[0], -1);

    QLineEdit* editor = typeIntoCell(grid, grid->rowCount() - 1, QStringLiteral("LocationName"), QStringLiteral("O"));
    ASSERT_NE(editor, nullptr);
    // The editor already holds "O". The apostrophe is dropped while the two letters pass, which
    // gives "OBr".
    for (char key : {'\'', 'B', 'r'})
        QTest::keyClick(editor, key);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->text(), QStringLiteral("OBr"));
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), editor) << "Enter does not end the edit";

    // The sub-folders take every key.
    child<QTabWidget>(*dialog, "sstabConfigLists")->setCurrentIndex(3);
    auto* folders = child<ui::DataGrid>(*dialog, "ssgrdSubFolders");
    QLineEdit* folder = typeIntoCell(folders, folders->rowCount() - 1, QStringLiteral("FolderPath"), QStringLiteral("Boss's"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text(), QStringLiteral("Boss's"));
}

// The grid shows the sub-folders of the record type chosen in the combo. Changing the type drops
// unsaved rows without a question, so "Photos" must not turn up in the table at the end.
TEST_P(ConfigListsDialogTest, SubFoldersFollowTheChosenRecordType)
{
    auto dialog = open();
    child<QTabWidget>(*dialog, "sstabConfigLists")->setCurrentIndex(3);
    auto* combo = child<ui::DataCombo>(*dialog, "sscboSubFolders");
    auto* grid = child<ui::DataGrid>(*dialog, "ssgrdSubFolders");
    EXPECT_EQ(combo->text(), QStringLiteral("Management Review"));
    EXPECT_EQ(combo->rowCount(), 8);
    EXPECT_EQ(gridRows(*grid->gridModel()), (QStringList{QStringLiteral("1\tAgenda\t1"), QStringLiteral("2\tMinutes\t1")}));

    addRow(grid, QStringLiteral("FolderPath"), QStringLiteral("Photos"));
    EXPECT_TRUE(saveEnabled(*dialog));
    // The user picks "Corrective Action", the fourth entry.
    combo->setFocus();
    // The first entry is selected on opening, so three steps down reach the fourth.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->text(), QStringLiteral("Corrective Action"));
    EXPECT_TRUE(gridRows(*grid->gridModel()).isEmpty()) << "the edits of the type shown before are dropped";
    // The tab stays marked although the edit that marked it is gone.
    EXPECT_TRUE(saveEnabled(*dialog));
    addRow(grid, QStringLiteral("FolderPath"), QStringLiteral("Evidence"));
    click(*dialog, "cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    // Folder IDs are counted per record type: "Evidence" gets 1 under type 2, while "Agenda"
    // already has 1 under type 6. A folder is therefore identified only by both numbers together.
    EXPECT_EQ(rows(QStringLiteral("SELECT RecordTypeID, RecordsFolderID, RecordsFolderName FROM tblZAV_RecordsFolders "
                                  "ORDER BY RecordTypeID, RecordsFolderID")),
              (QStringList{QStringLiteral("2|1|Evidence"), QStringLiteral("6|1|Agenda"), QStringLiteral("6|2|Minutes")}));
    EXPECT_EQ(gridRows(*grid->gridModel()), QStringList{QStringLiteral("1\tEvidence\t1")});

    click(*dialog, "cmdSave");  // disabled: nothing happens
    addRow(grid, QStringLiteral("FolderPath"), QStringLiteral("More"));
    click(*dialog, "cmdCancel");
    EXPECT_EQ(combo->text(), QStringLiteral("Management Review")) << "a reload shows the first type again";
}

TEST_P(ConfigListsDialogTest, OthersEditTheListsButNotTheSharedFoldersAndPictures)
{
    // Replaces the administrator logged in by SetUp. It has to come before open(), as the dialog
    // is checked with the rights of this user.
    logIn(addUser(QStringLiteral("Olga Officer"), QStringLiteral("olga"), kLevelOfficer), kLevelOfficer);
    auto dialog = open();
    auto* folders = child<ui::DataGrid>(*dialog, "ssgrdSubFolders");
    EXPECT_TRUE(folders->isColumnLocked(QStringLiteral("FolderPath")));
    EXPECT_TRUE(folders->isColumnLocked(QStringLiteral("Active")));
    // The two rows are the stored folders. A grid that accepts new rows would count one more for
    // its blank line.
    EXPECT_EQ(folders->rowCount(), 2) << "no line for a new sub-folder";
    EXPECT_FALSE(child<QPushButton>(*dialog, "cmdChangeAppearence")->isEnabled());

    auto* locations = child<ui::DataGrid>(*dialog, "ssgrdLocationList");
    addRow(locations, QStringLiteral("LocationName"), QStringLiteral("Branch"));
    click(*dialog, "cmdSave");
    EXPECT_EQ(rows(QStringLiteral("SELECT Location FROM tblZAV_OfficeLocations WHERE LocationID = 2")),
              QStringList{QStringLiteral("Branch")});
}

// A picture takes effect without Save: it is checked, copied to both folders under a fixed name,
// and shown. Cancelling or choosing an unreadable file leaves the old picture where it was.
TEST_P(ConfigListsDialogTest, APictureIsInstalledAtOnceWhenItReadsAsAPicture)
{
    const QString home = zavtest::currentHome().path();
    // Both paths are globals and point into the test's own home folder. They are set before the
    // dialog opens, which shows the picture already stored.
    gGraphicsRecordsPath = home + QStringLiteral("/Records/ZAV Graphics/");
    gGraphicFilesPath = home + QStringLiteral("/Graphic Files/");
    QDir().mkpath(gGraphicsRecordsPath);
    // The old picture is 5 by 5 and the chosen one 3 by 2, so the size of the preview tells which
    // of them is shown.
    QImage old(5, 5, QImage::Format_RGB32);
    old.fill(Qt::red);
    ASSERT_TRUE(old.save(gGraphicsRecordsPath + QStringLiteral("ZAV_Background.bmp"), "BMP"));
    QImage chosen(3, 2, QImage::Format_RGB32);
    chosen.fill(Qt::blue);
    ASSERT_TRUE(chosen.save(home + QStringLiteral("/Corporate.JPG"), "JPG"));
    // Named like a picture but holding plain text, so that it can only be refused by trying to
    // read it, not by its extension.
    QFile text(home + QStringLiteral("/readme.gif"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    auto dialog = open();
    child<QTabWidget>(*dialog, "sstabConfigLists")->setCurrentIndex(4);
    auto* preview = child<QLabel>(*dialog, "imgSampleBackground");
    EXPECT_EQ(preview->pixmap().size(), QSize(5, 5));

    prompt->queueAnswer(ui::Answer::Cancel);
    click(*dialog, "cmdChangeAppearence");
    EXPECT_EQ(prompt->boxCount(), 1) << "no file box after Cancel";
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("Zavora - Corporate Background Picture"));

    // The queue follows the order of the boxes: OK to the introduction, the path for the file box,
    // then OK to the failure message.
    prompt->queueAnswer(ui::Answer::OK).queueText(home + QStringLiteral("/readme.gif")).queueAnswer(ui::Answer::OK);
    click(*dialog, "cmdChangeAppearence");
    EXPECT_EQ(shown().last(), QStringLiteral("ZAV - Set Image|Image failed to load!"));
    EXPECT_TRUE(QFile::exists(gGraphicsRecordsPath + QStringLiteral("ZAV_Background.bmp")));

    prompt->queueAnswer(ui::Answer::OK).queueText(home + QStringLiteral("/Corporate.JPG"));
    click(*dialog, "cmdChangeAppearence");
    EXPECT_TRUE(prompt->planUsedExactly());
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("Select an Image"));
    // The folder must hold exactly this one file. That covers three things: the old .bmp is gone,
    // the extension is written in lower case, and no temporary file is left, hidden ones included.
    EXPECT_EQ(QDir(gGraphicsRecordsPath).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ZAV_Background.jpg")});
    EXPECT_EQ(QDir(gGraphicFilesPath).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ZAV_Background.jpg")});
    EXPECT_EQ(preview->pixmap().size(), QSize(3, 2));
    EXPECT_FALSE(saveEnabled(*dialog)) << "a picture is in place at once";

    // The logo option shows the shared logo, of which there is none.
    QTest::mouseClick(child<QRadioButton>(*dialog, "optAppearence(1)"), Qt::LeftButton);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(child<QFrame>(*dialog, "fraMyLogo")->isVisible());
    EXPECT_TRUE(child<QLabel>(*dialog, "imgSampleLogo")->pixmap().isNull());
    prompt->queueAnswer(ui::Answer::OK).queueCancel();
    click(*dialog, "cmdChangeAppearence");
    // The file box is recorded as a box too and comes last, so the question before it is the
    // second from the end.
    EXPECT_EQ(prompt->boxes().at(prompt->boxCount() - 2).title, QStringLiteral("Zavora - Excel Report Logo"));
    EXPECT_TRUE(prompt->planUsedExactly());
    EXPECT_FALSE(QFile::exists(gGraphicsRecordsPath + QStringLiteral("MyLogo.jpg")));
}

TEST_P(ConfigListsDialogTest, HelpOpensTheTopicOfTheTabShown)
{
    QList<int> topics;
    // The handler refers to the local list, so it is taken out again below before the list goes
    // out of scope.
    SetHelpContextHandler([&topics](int id) { topics << id; });
    struct Case
    {
        int mode;
        const char* caption;
        const char* tabs;
        int widthTwips;
    };
    const Case cases[] = {{kConfigLists, "ZAV - Configure Settings", "sstabConfigLists", 7995},
                          {kConfigUserAccess, "ZAV - Configure User Access", "sstabConfigUserAccess", 10110},
                          {kConfigOptions, "ZAV - Configure Setup Options", "sstabConfigOptions", 7995}};
    for (const Case& k : cases) {
        auto dialog = open(k.mode);
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(k.caption));
        auto* tabs = child<QTabWidget>(*dialog, k.tabs);
        EXPECT_TRUE(tabs->isVisible());
        EXPECT_EQ(tabs->currentIndex(), 0);
        // Twips are 1/1440 inch: 7995 of them are 533 pixels at 96 dpi. The layout's minimum takes
        // over where it is wider, so the expected width does not depend on the fonts of the
        // desktop.
        const int designed = std::max(ui::twipsToPixels(k.widthTwips, dialog->logicalDpiX()),
                                      dialog->layout()->totalMinimumSize().width());
        // User access grows further to show its users' columns.
        if (k.mode == kConfigUserAccess)
            EXPECT_GE(dialog->width(), designed);
        else
            EXPECT_EQ(dialog->width(), designed) << "the designed width, grown where this desktop's fonts need more";
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            click(*dialog, "cmdHelp");
        }
    }
    SetHelpContextHandler({});
    // One topic per tab, in the order of the cases and of the tabs within them. The later tabs
    // share topics, so this also checks that each click on Help reported exactly once.
    EXPECT_EQ(topics, (QList<int>{1450, 1560, 1570, 1580, 1590, 1430, 1430, 1430, 1440, 1440}));
}

// Tests written with TEST_P run only through an instantiation, so this line is what makes the
// tests above run.
ZAV_INSTANTIATE_DB_TEST(ConfigListsDialogTest);

}  // namespace
