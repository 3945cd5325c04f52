// The panel every register grid of the dashboard stands on, over a small
// register of its own: the page's controls, reloads, the filter button, the
// search and the header sorts.
#include "core/RegisterPanel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/ScriptedPrompt.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace zav;

namespace {

// The ID column is hidden and serves as the key, Ref is the only column that sorts, and Ref and
// Details are searched. The display order puts Details before Ref, against the order of the
// columns, so that the layout test can tell the two apart.
RegisterDescription describe()
{
    RegisterDescription d;
    RegisterColumn id = DesignedColumn({"ID", "ID", 800, true});
    RegisterColumn ref = DesignedColumn({"Ref", "Identifier", 2000, false, false, "Ref"});
    ref.searched = true;
    RegisterColumn details = DesignedColumn({"Details", "Details", 4000});
    details.searched = true;
    d.columns = {id, ref, details};
    d.keyColumn = QStringLiteral("ID");
    d.layoutName = QStringLiteral("TestPanelGrid");
    d.displayOrder = {QStringLiteral("Details"), QStringLiteral("Ref")};
    return d;
}

// The panel reaches its surroundings through the callbacks of its setup, and here each one writes
// into a member of the fixture. A test changes the rows, drives the panel and then reads what was
// loaded, shown or reported.
class RegisterPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        content = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(content.get());
        RegisterPanelSetup setup;
        setup.description = &description;
        setup.gridName = QStringLiteral("ssgrdTest");
        setup.gridCaption = QStringLiteral("Tests && Trials");
        setup.filterButtonName = QStringLiteral("cmdTestFilter");
        setup.searchBoxName = QStringLiteral("txtTestSearch");
        setup.searchImageName = QStringLiteral("imgTestSearch");
        setup.countLabelName = QStringLiteral("lblTestCount");
        // Passed as a pointer because the panel writes the new sort text back through it after a
        // header click.
        setup.sortText = &sortText;
        // Stands in for a register's query: it notes the sort it was asked for and fills the model
        // from the rows as they are at that moment, so a test can change them between two reloads.
        setup.load = [this](ui::GridModel& model, const QString& sort, int selectID) {
            loads << sort;
            return FillGridRows(model, rows, 0, selectID);
        };
        setup.showFilter = [this] { events << QStringLiteral("filter"); };
        setup.resetFilter = [this] { events << QStringLiteral("reset"); };
        setup.showRow = [this](int row) { shownRows << row; };
        setup.setStatus = [this](const QString& text) { status = text; };
        panel = new RegisterPanel(std::move(setup), *content, *column);
        sub = new ui::DataGrid(QStringLiteral("ssgrdTestActions"), content.get());
        // The parts stand under the grid in the order they are added, so the sub-grid has to come
        // before the notes.
        panel->addCaptionedGrid(sub, QStringLiteral("Related Corrective Actions Register"));
        notes = panel->addNotesAndCount("txtTestDetails", "txtTestTracking");
        // The layout gives the widgets their real places only once the page has a size and is
        // shown; the geometry checks depend on it.
        content->resize(900, 700);
        content->show();
    }

    // Finds a widget by its object name. A missing one is reported by name and null is returned;
    // ASSERT cannot be used in a function that returns a value.
    template <typename T>
    T* child(const char* name) const
    {
        T* widget = content->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    int currentKey() const { return panel->currentKey(); }

    // Members are destroyed in reverse order, so the page and its child widgets go before the
    // description, rows and sort text that the setup refers to.
    RegisterDescription description = describe();
    // One string for each row, its cells parted by tabs in the order of the described columns: ID,
    // Ref, Details.
    QStringList rows{QStringLiteral("1\tT-1\tLadder"), QStringLiteral("2\tT-2\tScaffold"),
                     QStringLiteral("3\tT-3\tLadder rung"), QStringLiteral("4\tT-4\tCrane")};
    QString sortText = kDefaultSortOrder;
    // One entry for each load, so its size also tells how often the panel reloaded.
    QStringList loads;
    QStringList events;
    QList<int> shownRows;
    QString status;
    std::unique_ptr<QWidget> content;
    RegisterPanel* panel = nullptr;
    ui::DataGrid* sub = nullptr;
    RegisterPanel::NotesBoxes notes;
};

TEST_F(RegisterPanelTest, ThePageStandsInItsOrderUnderTheGrid)
{
    // The setup doubles the ampersand, and the label has to hold a single one.
    EXPECT_EQ(child<QLabel>("ssgrdTestCaption")->text(), QStringLiteral("Tests & Trials"));
    EXPECT_EQ(child<QPushButton>("cmdTestFilter")->toolTip(), QStringLiteral("Right click to turn OFF "));
    EXPECT_EQ(child<QLabel>("ssgrdTestActionsCaption")->text(), QStringLiteral("Related Corrective Actions Register"));
    for (QPlainTextEdit* box : {notes.details, notes.tracking})
        EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(notes.details->objectName(), QStringLiteral("txtTestDetails"));
    EXPECT_EQ(notes.tracking->objectName(), QStringLiteral("txtTestTracking"));
    // Top to bottom: grid, caption, sub-grid, the two boxes side by side, the count at the right.
    const int gridBottom = panel->grid()->geometry().bottom();
    const QRect caption = child<QLabel>("ssgrdTestActionsCaption")->geometry();
    EXPECT_LT(gridBottom, caption.top());
    EXPECT_LT(caption.bottom(), sub->geometry().top());
    EXPECT_LT(sub->geometry().bottom(), notes.details->geometry().top());
    EXPECT_EQ(notes.details->geometry().top(), notes.tracking->geometry().top());
    EXPECT_LT(notes.details->geometry().right(), notes.tracking->geometry().left());
    EXPECT_GT(notes.tracking->width(), notes.details->width()) << "the notes take the wider part";
    const QLabel* count = panel->countLabel();
    EXPECT_EQ(count->objectName(), QStringLiteral("lblTestCount"));
    EXPECT_LT(notes.tracking->geometry().bottom(), count->geometry().top());
    EXPECT_GT(count->geometry().left(), content->width() / 2);
}

TEST_F(RegisterPanelTest, AReloadChoosesTheItemAndCountsTheRows)
{
    panel->reload(3);
    EXPECT_EQ(currentKey(), 3);
    EXPECT_EQ(panel->countLabel()->text(), QStringLiteral("Item 3 of 4"));
    // Rows count from 0 and the label from 1: key 3 is row 2 and reads "Item 3 of 4".
    EXPECT_EQ(shownRows.last(), 2);
    EXPECT_EQ(panel->currentCell(QStringLiteral("Ref")), QStringLiteral("T-3"));

    // The item to keep, 3, is gone along with all the others. An empty grid answers with key 0 and
    // row -1, and the callback still runs, so whatever shows the row can be cleared.
    rows.clear();
    panel->reloadKeepingCurrent();
    EXPECT_EQ(currentKey(), 0);
    EXPECT_EQ(panel->countLabel()->text(), QStringLiteral("Item 0 of 0"));
    EXPECT_EQ(shownRows.last(), -1);
}

TEST_F(RegisterPanelTest, AnEditedItemThatLeftTheFilterLeavesItsPlaceToTheNextRow)
{
    panel->reload(2);
    rows.removeAt(1);
    // Takes the item's key and the row it stood in before. Without item 2 the rows are 1, 3, 4, so
    // row 1 now holds item 3.
    panel->reloadAfterEdit(2, 1);
    EXPECT_EQ(currentKey(), 3) << "the row that now holds its place";
    // Leaves item 1 alone in row 0. Row 1 no longer exists, so there is no neighbour to move to.
    rows.removeLast();
    rows.removeLast();
    panel->reloadAfterEdit(3, 1);
    EXPECT_EQ(currentKey(), 1) << "its place is gone: the loader's row";
}

TEST_F(RegisterPanelTest, NewAndEditRunTheDetailsDialogAndChooseTheItemAfter)
{
    ui::ScopedScriptedPrompt prompt;
    panel->reload(1);
    QList<int> opened;
    // The dialog gets 0 for a new item and returns the ID it saved. The new row is added in here,
    // so the panel can choose item 5 only if it reloads after the dialog has closed.
    const RegisterPanel::ShowDetails show = [&](QWidget* parent, int id) {
        EXPECT_EQ(parent, content.get());
        opened << id;
        if (id == 0)
            rows << QStringLiteral("5\tT-5\tHoist");
        return id == 0 ? 5 : id;
    };
    panel->newItem(show, content.get());
    EXPECT_EQ(currentKey(), 5) << "the saved item is current";
    panel->reload(2);
    panel->editItem(show, content.get(), QStringLiteral("Nothing to edit."), QStringLiteral("ZAV - Edit"));
    EXPECT_EQ(opened, (QList<int>{0, 2}));
    EXPECT_EQ(currentKey(), 2);
    EXPECT_EQ(prompt->boxCount(), 0);

    // An empty function stands for a register without a details dialog: the panel says so in the
    // status and calls nothing.
    panel->newItem({}, content.get());
    EXPECT_EQ(status, QStringLiteral("Requested function not available!"));
    status.clear();
    panel->sayNotAvailable();
    EXPECT_EQ(status, QStringLiteral("Requested function not available!")) << "a command the register does not offer";
    rows.clear();
    panel->reload(0);
    // With no current item the panel shows the caller's text and title in a box instead of opening
    // the dialog with ID 0, which would start a new item.
    panel->editItem(show, content.get(), QStringLiteral("Nothing to edit."), QStringLiteral("ZAV - Edit"));
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().text, QStringLiteral("Nothing to edit."));
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Edit"));
    EXPECT_EQ(opened.size(), 2) << "an empty grid opens no dialog";
}

TEST_F(RegisterPanelTest, TheFilterButtonShowsTheDialogAndItsRightClickResets)
{
    panel->reload(4);
    QPushButton* filter = child<QPushButton>("cmdTestFilter");
    QTest::mouseClick(filter, Qt::LeftButton);
    QTest::mouseClick(filter, Qt::RightButton);
    EXPECT_EQ(events, (QStringList{QStringLiteral("filter"), QStringLiteral("reset")}));
    // One load comes from the reload at the top and one from each of the two clicks.
    EXPECT_EQ(loads.size(), 3) << "each reloads";
    EXPECT_EQ(currentKey(), 4) << "keeping the item";
}

TEST_F(RegisterPanelTest, EnterInTheSearchBoxStepsThroughTheSearchedColumns)
{
    panel->reload(1);
    QLineEdit* search = panel->searchBox();
    search->setText(QStringLiteral("ladder"));
    QTest::keyClick(search, Qt::Key_Return);
    // The first hit is the row that was already current, so a new search does not skip it; the
    // second Enter has to go on past it.
    const int first = currentKey();
    QTest::keyClick(search, Qt::Key_Return);
    const int second = currentKey();
    EXPECT_EQ((QList<int>{first, second}), (QList<int>{1, 3}));
    // Only the crane is left after item 3. The search does not wrap round to item 1 but reports
    // the end and leaves the current row alone.
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(status, QStringLiteral("Searched to end of list!"));
    EXPECT_EQ(currentKey(), 3) << "the search's start stays chosen";

    // Found in the Ref column, where "ladder" was found in Details. A hit also has to clear the
    // message left by the search before.
    search->setText(QStringLiteral("T-4"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(currentKey(), 4);
    EXPECT_TRUE(status.isEmpty());
    EXPECT_EQ(panel->countLabel()->text(), QStringLiteral("Item 4 of 4"));
}

TEST_F(RegisterPanelTest, HeaderClicksToggleTheSortAndReload)
{
    panel->reload(2);
    const int ref = panel->grid()->columnIndex(QStringLiteral("Ref"));
    // The click passes the column's own index, looked up by name, and not its place on the screen,
    // which a moved column would change.
    panel->headClick(ref);
    EXPECT_EQ(sortText, QStringLiteral("Ref")) << "from the loader's order: ascending";
    panel->headClick(ref);
    EXPECT_EQ(sortText, QStringLiteral("Ref DESC"));
    panel->headClick(panel->grid()->columnIndex(QStringLiteral("Details")));
    EXPECT_EQ(sortText, kDefaultSortOrder) << "a column that does not sort";
    // The first load, made by the reload at the top, is left out; each click then loads once with
    // the text it has just set.
    EXPECT_EQ(loads.mid(1), (QStringList{QStringLiteral("Ref"), QStringLiteral("Ref DESC"), kDefaultSortOrder}));
    EXPECT_EQ(currentKey(), 2);
}

TEST_F(RegisterPanelTest, WithoutAStoredLayoutTheDisplayOrderHolds)
{
    panel->restoreLayout();
    ui::DataGrid* grid = panel->grid();
    QStringList shown;
    // The outer loop goes by place on the screen and the inner one looks for the column standing
    // there, so the names are gathered from left to right.
    for (int position = 0; position < 3; ++position)
        for (int c = 0; c < 3; ++c)
            if (grid->horizontalHeader()->visualIndex(c) == position)
                shown << grid->columnName(c);
    // The place of the hidden ID column is not compared, as the display order does not name it.
    EXPECT_EQ(shown.mid(0, 2), (QStringList{QStringLiteral("Details"), QStringLiteral("Ref")}));
}

}  // namespace

// A panel on a column of its own whose notes boxes show two of the row's
// columns.
TEST(RegisterPanelNotes, TheBoxesShowTheCurrentRowAndASearchShowsTheFoundDetails)
{
    // The description and rows are declared before the page, so they outlive it and the references
    // in the setup hold while it is torn down.
    const RegisterDescription description = describe();
    QStringList rows{QStringLiteral("1\tT-1\tLadder"), QStringLiteral("2\tT-2\tScaffold")};
    QWidget content;
    RegisterPanelSetup setup;
    setup.description = &description;
    setup.gridName = QStringLiteral("ssgrdNotes");
    setup.searchBoxName = QStringLiteral("txtNotesSearch");
    setup.load = [&rows](ui::GridModel& model, const QString&, int selectID) {
        return FillGridRows(model, rows, 0, selectID);
    };
    RegisterPanel* panel = nullptr;
    // The panel does not exist yet when the callback is made, so the pointer is captured by
    // reference and read only when a row is shown.
    setup.showRow = [&panel](int) { panel->showNotes(); };
    // Given no column, the panel sets up a layout on the page itself, which the next two checks
    // look at.
    panel = new RegisterPanel(std::move(setup), content);
    EXPECT_EQ(content.layout(), panel->column());
    EXPECT_EQ(panel->column()->contentsMargins(), QMargins()) << "the panel fills its page to the edges";
    // The last two arguments name the columns whose cells fill the two boxes when the notes are
    // shown.
    const RegisterPanel::NotesBoxes notes =
        panel->addNotesAndCount("txtNotesDetails", "txtNotesTracking", QStringLiteral("Details"), QStringLiteral("Ref"));

    panel->reload(2);
    EXPECT_EQ(notes.details->toPlainText(), QStringLiteral("Scaffold"));
    EXPECT_EQ(notes.tracking->toPlainText(), QStringLiteral("T-2"));

    // Item 2 is current and the match stands above it in row 0, so a new text is searched from the
    // top and not from the current row down.
    panel->searchBox()->setText(QStringLiteral("ladder"));
    QTest::keyClick(panel->searchBox(), Qt::Key_Return);
    EXPECT_EQ(notes.details->toPlainText(), QStringLiteral("Ladder")) << "the found row's details";
    QTest::keyClick(panel->searchBox(), Qt::Key_Return);
    EXPECT_TRUE(notes.details->toPlainText().isEmpty()) << "searched to the end: none found";

    // The boxes still have to be emptied when no row is left, or they would show the text of an
    // item that is gone.
    rows.clear();
    panel->reload(0);
    EXPECT_TRUE(notes.details->toPlainText().isEmpty());
    EXPECT_TRUE(notes.tracking->toPlainText().isEmpty());
}
