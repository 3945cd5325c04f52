/*
 * Drives the dialog for action types with mouse and key events on a seeded database, then compares
 * three things: the rows its grid shows, the rows tblZAV_ActionsType holds and the message boxes
 * that came up. A test calls open() first, since the other helpers work through the grid and
 * dialog pointers it sets. Edits stay in the grid, with gConfigTabDirty[0] at -1, until Save
 * writes them or Cancel drops them. Answers to message boxes are queued on the base fixture's
 * prompt before the click that raises the question.
 */
#include "actions/frmZAVConfigActions.h"
#include "lists/ListsFixture.h"
#include "lists/ReferenceLists.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace zav;
using namespace liststest;

namespace {

// Adds seven action types to the base fixture's database and wraps the dialog's controls, so that
// the tests read as user steps. The helpers look controls up by object name, so renaming one in
// the dialog breaks them.
class ConfigActionsDialogTest : public ListsDbTest
{
protected:
    void SetUp() override
    {
        ListsDbTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        logInAdministrator();
        // Each row is id, name, group and active flag. Group 1 marks the review types, which the
        // dialog leaves out, 0 means no group, and 7 is a group without a name. Active appears as
        // both 1 and -1, which count as checked alike. The lower-case "alpha check" shows whether
        // sorting ignores case, as a plain byte order would put it last.
        const std::tuple<int, const char*, int, int> types[] = {
            {1, "Zulu fix", 0, 1}, {2, "Minutes", 1, 1}, {3, "alpha check", 2, 0}, {4, "Bravo", 3, 1},
            {5, "Charlie", 4, -1}, {6, "Delta", 1, 0},   {7, "Echo", 7, 1}};
        for (const auto& [id, name, group, active] : types)
            insert(QStringLiteral("tblZAV_ActionsType"),
                   {{"ActionTypeID", id}, {"ActionType", name}, {"ArisingFrom", group}, {"Active", active}});
    }

    void TearDown() override
    {
        // Drops the handler that the help test sets, because it refers to a local list of that
        // test.
        SetHelpContextHandler({});
        ListsDbTest::TearDown();
    }

    // The caller owns the dialog, while grid and dialog_ are only borrowed and dangle once it is
    // destroyed. Calling open() again points them at the new one. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<frmZAVConfigActions> open()
    {
        auto dialog = std::make_unique<frmZAVConfigActions>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        grid = dialog->findChild<ui::DataGrid*>(QStringLiteral("ssgrdActionsTypeList"));
        EXPECT_NE(grid, nullptr);
        dialog_ = dialog.get();
        return dialog;
    }

    QPushButton* button(const char* name) const
    {
        auto* b = dialog_->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Also checks on each call that Save and Cancel are enabled or disabled together.
    bool saveEnabled() const
    {
        const bool save = button("cmdSave")->isEnabled();
        EXPECT_EQ(button("cmdCancel")->isEnabled(), save);
        return save;
    }

    // Compares the exact text, case and trailing blanks included, and gives -1 if no row matches.
    // Look a row up again after a save, since the rows are sorted anew.
    int rowOf(const QString& name) const
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cell(r, QStringLiteral("ActionType")) == name)
                return r;
        return -1;
    }

    // The grid's last row is the empty line for a new entry. Once the text is committed another
    // empty line follows, so several calls in a row add several types.
    void addType(const QString& name)
    {
        ASSERT_NE(typeIntoCell(grid, grid->rowCount() - 1, QStringLiteral("ActionType"), name), nullptr);
        commitCell(grid);
    }

    // Picks a group in the cell's drop-down, as the user does.
    void chooseGroup(int row, const QString& group)
    {
        const int column = grid->columnIndex(QStringLiteral("ArisingFrom"));
        const QPoint at = cellCenter(grid, row, column);
        // The click makes the cell current and the double click opens its editor, which exists
        // only while the cell is being edited.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        auto* editor = qobject_cast<QComboBox*>(grid->indexWidget(grid->gridModel()->index(row, column)));
        ASSERT_NE(editor, nullptr);
        // An empty name is a valid choice: it finds the blank entry that stands for no group.
        const int index = editor->findText(group);
        ASSERT_GE(index, 0) << group.toStdString();
        editor->setCurrentIndex(index);
        // Return commits the choice to the grid, and the pending events are then handled so that
        // the caller reads the finished state.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    ui::DataGrid* grid = nullptr;
    frmZAVConfigActions* dialog_ = nullptr;
};

TEST_P(ConfigActionsDialogTest, ListsEveryTypeButTheReviewOnesInNameOrder)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Configure Corrective Actions"));
    // Twips are 1440 to the inch, so at 96 dpi the dialog is 576 by 396 pixels.
    EXPECT_EQ(dialog->size(), QSize(ui::twipsToPixels(8640, dialog->logicalDpiX()),
                                    ui::twipsToPixels(5940, dialog->logicalDpiX())));
    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("sstabConfigActions"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Action Types"));
    // Minutes and Delta are missing because of their group 1, not because of the active flag:
    // alpha check is inactive and still listed. Echo's group 7 has no name, so it is shown as 0
    // and blank. The active flag keeps its stored form, as Charlie's -1 shows.
    EXPECT_EQ(gridRows(*grid->gridModel()),
              (QStringList{QStringLiteral("3\talpha check\t2\tNCR or Improvement\t0"),
                           QStringLiteral("4\tBravo\t3\tAccident, Incident or Hazard\t1"),
                           QStringLiteral("5\tCharlie\t4\tRisk or Opportunity\t-1"),
                           QStringLiteral("7\tEcho\t0\t\t1"), QStringLiteral("1\tZulu fix\t0\t\t1")}));
    // The order on screen differs from the order in the model, where Active comes last.
    EXPECT_EQ(grid->columnAtPosition(0), grid->columnIndex(QStringLiteral("Active")));
    EXPECT_EQ(grid->columnAtPosition(1), grid->columnIndex(QStringLiteral("ActionTypeID")));
    EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("ActionTypeID")));
    EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("ArisingFromID")));
    EXPECT_FALSE(grid->isColumnHidden(QStringLiteral("ArisingFrom")));

    auto* dropDown = dialog->findChild<ui::DataDropDown*>(QStringLiteral("ssddActionArisingFrom"));
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(grid->columnDropDown(grid->columnIndex(QStringLiteral("ArisingFrom"))), dropDown);
    // Group 1 is not on offer, so a type cannot be turned into a review type here.
    EXPECT_EQ(dropDown->model()->rowTexts(),
              (QStringList{QStringLiteral("0\t"), QStringLiteral("2\tNCR or Improvement"),
                           QStringLiteral("3\tAccident, Incident or Hazard"), QStringLiteral("4\tRisk or Opportunity")}));
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(button("cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_EQ(button("cmdCancel")->text(), QStringLiteral("Ca&ncel"));
    EXPECT_EQ(button("cmdClose")->text(), QStringLiteral("&Close"));
}

// Each group's name shows whole, and every shown column lies in view.
TEST_P(ConfigActionsDialogTest, TheGroupNamesShowWholeBesideTheTypes)
{
    auto dialog = open();
    const int group = grid->columnIndex(QStringLiteral("ArisingFrom"));
    const QFontMetrics metrics(grid->font());
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString text = grid->cell(row, group);
        // Asks for 8 pixels to spare beside the text, so that a name does not just fit by its bare
        // width.
        EXPECT_LE(metrics.horizontalAdvance(text) + 8, grid->columnWidth(group)) << text.toStdString();
    }
    int shown = 0;
    // Hidden columns take no room on screen and are left out of the sum.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            shown += grid->columnWidth(c);
    EXPECT_LE(shown, grid->viewport()->width()) << "a column lies beyond the grid's right edge";
}

TEST_P(ConfigActionsDialogTest, ATypedTypeIsNewActiveAndSavedWithTheNextKey)
{
    auto dialog = open();
    // The entry line's index, taken before typing. It stays the new row's index until the save
    // sorts the grid.
    const int line = grid->rowCount() - 1;
    addType(QStringLiteral("Inspect site "));
    // A row not yet stored carries the key 0 and gets its real one on saving.
    EXPECT_EQ(grid->cell(line, QStringLiteral("ActionTypeID")), QStringLiteral("0"));
    EXPECT_TRUE(ui::GridModel::isCheckedText(grid->cell(line, QStringLiteral("Active"))));
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(gConfigTabDirty[0], -1);
    chooseGroup(line, QStringLiteral("Risk or Opportunity"));
    EXPECT_EQ(grid->cell(line, QStringLiteral("ArisingFrom")), QStringLiteral("Risk or Opportunity"));
    EXPECT_EQ(grid->cell(line, QStringLiteral("ArisingFromID")), QStringLiteral("4"));

    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(gConfigTabDirty[0], 0);
    // The next key counts the review types too.
    EXPECT_EQ(rows(QStringLiteral("SELECT ActionTypeID, ActionType, ArisingFrom, Active FROM tblZAV_ActionsType "
                                  "WHERE ActionTypeID > 7")),
              QStringList{QStringLiteral("8|Inspect site|4|-1")});
    EXPECT_EQ(grid->cell(rowOf(QStringLiteral("Inspect site")), QStringLiteral("ActionTypeID")), QStringLiteral("8"));
    // Counting from 0, it follows alpha check, Bravo, Charlie and Echo and stands before Zulu fix.
    EXPECT_EQ(rowOf(QStringLiteral("Inspect site")), 4) << "in name order again";
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM tblZAV_ActionsType")), QStringList{QStringLiteral("8")});

    // Destroys the first dialog so that the second one has to read the rows from the database. The
    // grid pointer is stale until open() sets it again.
    dialog.reset();
    auto again = open();
    EXPECT_EQ(rowOf(QStringLiteral("Inspect site")), 4);
}

TEST_P(ConfigActionsDialogTest, GroupNameAndActiveEditsAreStoredAndFollowedByTheLists)
{
    auto dialog = open();
    // Takes Bravo out of group 3, which must change the hidden ArisingFromID to 0 along with the
    // name.
    chooseGroup(rowOf(QStringLiteral("Bravo")), QString());
    EXPECT_EQ(grid->cell(rowOf(QStringLiteral("Bravo")), QStringLiteral("ArisingFromID")), QStringLiteral("0"));
    EXPECT_TRUE(saveEnabled());
    clickCell(grid, rowOf(QStringLiteral("Charlie")), QStringLiteral("Active"));
    EXPECT_FALSE(ui::GridModel::isCheckedText(grid->cell(rowOf(QStringLiteral("Charlie")), QStringLiteral("Active"))));
    // Renames Echo without touching its group. The grid shows that group as 0, yet the stored 7
    // must survive the save.
    ASSERT_NE(typeIntoCell(grid, rowOf(QStringLiteral("Echo")), QStringLiteral("ActionType"), QStringLiteral("Foxtrot")),
              nullptr);
    commitCell(grid);
    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT ActionTypeID, ActionType, ArisingFrom, Active FROM tblZAV_ActionsType "
                                  "WHERE ActionTypeID IN (4, 5, 7) ORDER BY ActionTypeID")),
              (QStringList{QStringLiteral("4|Bravo|0|1"), QStringLiteral("5|Charlie|4|0"), QStringLiteral("7|Foxtrot|7|1")}))
        << "a cell the user left alone (Echo's unknown group) stays as stored";
    EXPECT_EQ(rowOf(QStringLiteral("Charlie")), 2) << "an inactive type stays listed here";

    // The action dialogs and filters offer active types only; a type without
    // a group serves every kind of action.
    ui::GridModel offered;
    offered.setColumns({ui::GridColumn{QStringLiteral("ActionTypeID"), QString()},
                        ui::GridColumn{QStringLiteral("ActionType"), QString()}});
    // The two calls differ only in the last argument. With true the list holds the review type
    // Minutes beside the types without a group, Bravo and Zulu fix. With false Minutes goes and
    // Foxtrot with its group 7 comes in. Charlie is missing from both because it was unchecked
    // above.
    GetActionTypes(offered, -1, QString(), false, true, true);
    QStringList names;
    for (int r = 0; r < offered.count(); ++r)
        names << offered.cell(r, QStringLiteral("ActionType"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Bravo"), QStringLiteral("Minutes"), QStringLiteral("Zulu fix")}));
    GetActionTypes(offered, -1, QString(), false, true, false);
    names.clear();
    for (int r = 0; r < offered.count(); ++r)
        names << offered.cell(r, QStringLiteral("ActionType"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Bravo"), QStringLiteral("Foxtrot"), QStringLiteral("Zulu fix")}));
}

TEST_P(ConfigActionsDialogTest, ADuplicateNameIsReportedAndTheOtherRowsStored)
{
    auto dialog = open();
    addType(QStringLiteral("Golf"));
    // Clashes with the stored Bravo, as neither case nor trailing blanks make a name different.
    addType(QStringLiteral("bravo  "));
    addType(QStringLiteral("Minutes"));  // a review type's name
    addType(QStringLiteral("Hotel"));
    click("cmdSave");
    // One box for each refused row, in grid order, with the name trimmed. The clash with Minutes
    // is found although the dialog does not list that type.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("ZAV - Save Action Types|Action Type bravo already exists."),
                                    QStringLiteral("ZAV - Save Action Types|Action Type Minutes already exists.")}));
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(rows(QStringLiteral("SELECT ActionType FROM tblZAV_ActionsType WHERE ActionTypeID > 7 "
                                  "ORDER BY ActionTypeID")),
              (QStringList{QStringLiteral("Golf"), QStringLiteral("Hotel")}));
    EXPECT_EQ(rowOf(QStringLiteral("bravo  ")), -1);
    // The five types listed at first plus Golf and Hotel. The refused rows are gone from the grid,
    // and the dialog counts as saved.
    EXPECT_EQ(gridRows(*grid->gridModel()).size(), 7);
}

TEST_P(ConfigActionsDialogTest, AnyOtherFailureShowsTheErrorAndStoresNothing)
{
    auto dialog = open();
    addType(QStringLiteral("India"));
    // Leaves the editor open after the first letter, so that the long rest can be inserted at
    // once. The name ends up 301 characters long.
    QLineEdit* editor = typeIntoCell(grid, grid->rowCount() - 1, QStringLiteral("ActionType"), QStringLiteral("J"));
    ASSERT_NE(editor, nullptr);
    editor->insert(QString(300, QLatin1Char('j')));  // longer than a name may be
    commitCell(grid);

    click("cmdSave");
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Save Action Types"));
    EXPECT_TRUE(prompt->lastBox().text.startsWith(QStringLiteral("Error ("))) << prompt->lastBox().text.toStdString();
    EXPECT_FALSE(prompt->lastBox().text.contains(QStringLiteral("already exists")));
    EXPECT_TRUE(saveEnabled()) << "the changes are still unsaved";
    EXPECT_EQ(gConfigTabDirty[0], -1);
    EXPECT_NE(rowOf(QStringLiteral("India")), -1) << "the edits stay on screen";
    // India was valid and came first, yet only the seven seeded rows remain: a failure of this
    // kind undoes the whole save, unlike a duplicate name.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM tblZAV_ActionsType")), QStringList{QStringLiteral("7")});

    click("cmdCancel");
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(rowOf(QStringLiteral("India")), -1);
    // Cancel brings back the five stored rows that the dialog lists.
    EXPECT_EQ(gridRows(*grid->gridModel()).size(), 5);
}

TEST_P(ConfigActionsDialogTest, SaveChangesIsAskedOnClose)
{
    // An answer left empty means that no question is expected. The stored count is of rows with a
    // key above 7, that is, those added by the test.
    struct Case
    {
        bool change;
        std::optional<ui::Answer> answer;
        bool closeBox;
        int stored;
    };
    const Case cases[] = {
        {false, std::nullopt, false, 0},
        {true, ui::Answer::Yes, false, 1},
        {true, ui::Answer::No, false, 0},
        {true, std::nullopt, true, 0},  // the window's close box asks nothing
    };
    for (const Case& k : cases) {
        // The rounds share one database and one prompt. Without this, the Juliet stored by the Yes
        // round would be counted in the rounds after it.
        prompt->clear();
        conn().exec(QStringLiteral("DELETE FROM tblZAV_ActionsType WHERE ActionTypeID > 7"));
        auto dialog = open();
        if (k.change)
            addType(QStringLiteral("Juliet"));
        // Queued before the click, because the question is raised and answered while the click is
        // still being handled.
        if (k.answer)
            prompt->queueAnswer(*k.answer);
        if (k.closeBox)
            dialog->close();
        else
            click("cmdClose");
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(shown(), k.answer ? QStringList{QStringLiteral("ZAV|Save changes?")} : QStringList());
        // With no question there is no last box to look at.
        if (k.answer) {
            EXPECT_EQ(prompt->lastBox().buttons, ui::Buttons::YesNo);
        }
        EXPECT_TRUE(prompt->planUsedExactly());
        EXPECT_EQ(rows(QStringLiteral("SELECT ActionType FROM tblZAV_ActionsType WHERE ActionTypeID > 7")).size(),
                  k.stored);
    }
}

TEST_P(ConfigActionsDialogTest, AClickOnTheTabStripAsksToSave)
{
    for (ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        prompt->clear();
        conn().exec(QStringLiteral("DELETE FROM tblZAV_ActionsType WHERE ActionTypeID > 7"));
        auto dialog = open();
        auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("sstabConfigActions"));
        QTabBar* bar = tabs->tabBar();
        // The dialog has a single tab and it is already current, so this click changes no tab. The
        // question must therefore come from the click itself.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        EXPECT_TRUE(prompt->boxes().isEmpty()) << "nothing to save, nothing asked";

        addType(QStringLiteral("Kilo"));
        prompt->queueAnswer(answer);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        EXPECT_TRUE(prompt->planUsedExactly());
        EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV|Save changes?")});
        EXPECT_FALSE(saveEnabled());
        const bool saved = answer == ui::Answer::Yes;
        EXPECT_EQ(rows(QStringLiteral("SELECT ActionType FROM tblZAV_ActionsType WHERE ActionTypeID > 7")),
                  saved ? QStringList{QStringLiteral("Kilo")} : QStringList());
        // After Yes the row is listed again from storage; after No it is gone from both grid and
        // table.
        EXPECT_EQ(rowOf(QStringLiteral("Kilo")) != -1, saved) << "No cancels the edits";
    }
}

TEST_P(ConfigActionsDialogTest, ShownModallyWithItsHelpTopic)
{
    QList<int> topics;
    SetHelpContextHandler([&topics](int id) { topics << id; });
    QString caption;
    // ShowConfigActions blocks until the dialog closes, so the timer is set beforehand and fires
    // in the dialog's own event loop.
    QTimer::singleShot(0, [&caption] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The test holds no pointer to this dialog and has to find it by object name among the
            // open windows.
            if (w->objectName() == QLatin1String("frmZAVConfigActions") && w->isVisible()) {
                caption = w->windowTitle();
                w->findChild<QPushButton*>(QStringLiteral("cmdHelp"))->click();
                // Ends the modal loop; without it ShowConfigActions would not return.
                w->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
            }
        }
    });
    ShowConfigActions();
    EXPECT_EQ(caption, QStringLiteral("ZAV - Configure Corrective Actions"));
    // Exactly one request for help arrived, with topic 920.
    EXPECT_EQ(topics, QList<int>{920});
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

// Tests written with TEST_P run only for the parameters that an instantiation supplies.
ZAV_INSTANTIATE_DB_TEST(ConfigActionsDialogTest);

}  // namespace
