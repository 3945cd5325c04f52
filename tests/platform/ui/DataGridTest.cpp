/*
 * Drives DataGrid and DataDropDown through calls, clicks and keys, then reads back cells, header
 * and signals. Rows arrive as tab separated text whose fields follow the order given to
 * setColumns. Moving or hiding a column changes only the display: cells, signals and layout text
 * go on using its index in that order. Widths are given in twips, 1440 to the inch, and shown in
 * pixels at the logical dpi. The fixture shows a new grid for each test, since clicks and visible
 * row counts need a laid out viewport.
 */
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zav::ui;

namespace {

// The ActionID equals the row number, so a row can be found by key or by index alike. Odd rows
// hold -1 in Closed, which counts as checked, and even rows 0: row 3 is 3, Action 3, -1, OPN,
// Owner 3, joined by tabs.
QStringList actionRows(int n)
{
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral("%1\tAction %1\t%2\tOPN\tOwner %1").arg(i).arg(i % 2 ? QStringLiteral("-1") : QStringLiteral("0"));
    return rows;
}

class DataGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = std::make_unique<DataGrid>(QStringLiteral("ssgrdActions"));
        // The two flags after the width are hidden and check box, so ActionID is hidden and Closed
        // is drawn as a check box.
        grid->setColumns({
            {QStringLiteral("ActionID"), QStringLiteral("ID"), 600, true},
            {QStringLiteral("Action"), QStringLiteral("Action"), 3000},
            {QStringLiteral("Closed"), QStringLiteral("Closed"), 900, false, true},
            {QStringLiteral("Status"), QStringLiteral("Status"), 1200},
            {QStringLiteral("Owner"), QStringLiteral("Owner"), 1500},
        });
        // The visible columns take 6600 twips, 440 pixels at 96 dpi, so all of them fit the width
        // and can be clicked without scrolling sideways.
        grid->resize(900, 320);
        grid->show();
        // When this assertion fails, the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    // Scrolls first, because visualRect depends on the scroll position and a row out of view would
    // give a point outside the viewport.
    QPoint cellCenter(int row, int column) const
    {
        grid->scrollTo(grid->gridModel()->index(row, column));
        return grid->visualRect(grid->gridModel()->index(row, column)).center();
    }

    // What a real double click sends: press, release, double click, release.
    void doubleClick(int row, int column) const
    {
        const QPoint at = cellCenter(row, column);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // Gives the column index at each display position: 3, 1, 0, 2, 4 means that column 3 shows
    // first. Hidden columns keep their place in it.
    std::vector<int> order() const
    {
        std::vector<int> o;
        for (int p = 0; p < grid->columnCount(); ++p)
            o.push_back(grid->columnAtPosition(p));
        return o;
    }

    std::unique_ptr<DataGrid> grid;
};

TEST_F(DataGridTest, FillsRowsAndReadsCellsByNameWithHiddenColumns)
{
    grid->setRows(actionRows(3));
    grid->addItem(QStringLiteral("77\tLate one\t0\tCLS\tZed"));
    EXPECT_EQ(grid->objectName(), QStringLiteral("ssgrdActions"));
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->cell(3, QStringLiteral("ActionID")), QStringLiteral("77"));
    EXPECT_EQ(grid->cell(1, QStringLiteral("Owner")), QStringLiteral("Owner 1"));
    EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("ActionID")));
    EXPECT_FALSE(grid->isColumnHidden(QStringLiteral("Action")));
    // The hidden id takes no room on screen but is still a column.
    EXPECT_EQ(grid->columnAt(1), 1);
    EXPECT_EQ(grid->columnPosition(0), 0);

    grid->setColumnHidden(QStringLiteral("Owner"), true);
    EXPECT_TRUE(grid->isColumnHidden(4));
    // Hiding a column affects the display alone; its cells can still be read by name.
    EXPECT_EQ(grid->cell(3, QStringLiteral("Owner")), QStringLiteral("Zed"));

    EXPECT_TRUE(grid->setCell(0, QStringLiteral("Status"), QStringLiteral("CLS")));
    // rowText returns the row in the form setRows takes, with hidden columns included and the
    // changed cell in place.
    EXPECT_EQ(grid->rowText(0), QStringLiteral("0\tAction 0\t0\tCLS\tOwner 0"));

    grid->removeAll();
    EXPECT_EQ(grid->rowCount(), 0);
    // An empty grid has no first row, which -1 tells; 0 would name a row.
    EXPECT_EQ(grid->firstVisibleRow(), -1);
}

TEST_F(DataGridTest, WidthsAreTwipsAtTheLogicalDpi)
{
    const int dpi = grid->logicalDpiX();
    QHeaderView* head = grid->horizontalHeader();
    // At 96 dpi 3000 twips are 3000 * 96 / 1440 = 200 pixels.
    EXPECT_EQ(head->sectionSize(1), static_cast<int>(std::lround(3000.0 * dpi / 1440)));
    EXPECT_EQ(grid->columnWidthTwips(1), 3000);

    // A width that is no whole number of pixels still reads back as set.
    grid->setColumnWidthTwips(3, 1001);
    // At 96 dpi 1001 twips are 66.7 pixels, shown as 67, and 67 pixels are 1005 twips. Working the
    // width back from the pixels would therefore not give the value that was set.
    EXPECT_EQ(grid->columnWidthTwips(3), 1001);
    EXPECT_EQ(head->sectionSize(3), twipsToPixels(1001, dpi));

    // A hidden column keeps its width, also when set while hidden.
    EXPECT_EQ(grid->columnWidthTwips(0), 600);
    grid->setColumnWidthTwips(0, 750);
    grid->setColumnHidden(0, false);
    // A hidden section has size 0 in the header, so the width set meanwhile has to be applied when
    // the column shows again: 750 twips are 50 pixels at 96 dpi.
    EXPECT_EQ(head->sectionSize(0), twipsToPixels(750, dpi));
    EXPECT_EQ(grid->columnWidthTwips(0), 750);

    // Dragged by the user: the pixels decide.
    head->resizeSection(4, 123);
    // The drag replaces the design width of 1500 twips: at 96 dpi 123 pixels read back as 1845.
    EXPECT_EQ(grid->columnWidthTwips(4), pixelsToTwips(123, dpi));
}

TEST_F(DataGridTest, ClickingACheckBoxCellWritesMinusOneOrZero)
{
    grid->setRows(actionRows(4));  // row 2 unchecked, row 3 checked
    // Counts the edits that took effect. Three clicks and one Space make four; the clicks on a
    // locked column or a grid without updates must add none.
    QSignalSpy edited(grid.get(), &DataGrid::cellEdited);

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(2, 2));
    EXPECT_EQ(grid->cell(2, QStringLiteral("Closed")), QStringLiteral("-1"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(2, 2));
    EXPECT_EQ(grid->cell(2, QStringLiteral("Closed")), QStringLiteral("0"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(3, 2));
    EXPECT_EQ(grid->cell(3, QStringLiteral("Closed")), QStringLiteral("0"));
    EXPECT_EQ(edited.count(), 3);

    // Space toggles the current cell.
    QTest::keyClick(grid->viewport(), Qt::Key_Space);
    // The last click made the check box in row 3 the current cell, so Space turns its 0 back to
    // -1.
    EXPECT_EQ(grid->cell(3, QStringLiteral("Closed")), QStringLiteral("-1"));

    // Clicking elsewhere in the row changes nothing.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(2, 1));
    // Row 2 was checked and unchecked again, so its text is the one it was filled with.
    EXPECT_EQ(grid->rowText(2), QStringLiteral("2\tAction 2\t0\tOPN\tOwner 2"));

    grid->setColumnLocked(QStringLiteral("Closed"), true);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(2, 2));
    EXPECT_EQ(grid->cell(2, QStringLiteral("Closed")), QStringLiteral("0"));

    // The lock is taken off again, so that the next click can be refused only because updates are
    // off for the whole grid.
    grid->setColumnLocked(QStringLiteral("Closed"), false);
    grid->setAllowUpdate(false);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(2, 2));
    EXPECT_EQ(grid->cell(2, QStringLiteral("Closed")), QStringLiteral("0"));
    EXPECT_EQ(edited.count(), 4);
}

TEST_F(DataGridTest, DropDownEditWritesTheDataColumnValue)
{
    // The grid is the parent, but this object lives on the stack and is destroyed at the end of
    // the test, before the fixture's grid, so the grid does not delete it a second time.
    DataDropDown statuses(QStringLiteral("ssddStatus"), grid.get());
    statuses.setColumns({{QStringLiteral("StatusID"), QString(), 400, true},
                         {QStringLiteral("Code"), QStringLiteral("Code"), 600},
                         {QStringLiteral("Description"), QStringLiteral("Description"), 2000}});
    // The cell stores the data column while the editor shows the display column: a cell holding
    // OPN opens an editor that reads Open.
    statuses.setDataColumn(QStringLiteral("Code"));
    statuses.setDisplayColumn(QStringLiteral("Description"));
    statuses.setRows({QStringLiteral("1\tOPN\tOpen"), QStringLiteral("2\tCLS\tClosed"),
                      QStringLiteral("3\tHLD\tOn hold")});
    grid->setColumnDropDown(QStringLiteral("Status"), &statuses);
    EXPECT_EQ(grid->findChild<DataDropDown*>(QStringLiteral("ssddStatus")), &statuses);
    grid->setRows(actionRows(3));
    QSignalSpy edited(grid.get(), &DataGrid::cellEdited);

    doubleClick(1, 3);
    // The editor is found by the drop-down's object name with Editor added.
    auto* editor = grid->findChild<QComboBox*>(QStringLiteral("ssddStatusEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentText(), QStringLiteral("Open"));
    EXPECT_EQ(editor->count(), 3);
    // The editor starts on row 0, the one whose Code matches the cell. Two steps down reach row 2,
    // On hold, whose Code HLD is then stored.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(editor->currentText(), QStringLiteral("On hold"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view stores the editor's value queued

    EXPECT_EQ(grid->cell(1, QStringLiteral("Status")), QStringLiteral("HLD"));
    EXPECT_EQ(grid->cell(0, QStringLiteral("Status")), QStringLiteral("OPN"));
    ASSERT_EQ(edited.count(), 1);
    // The signal carries the row first and then the column index.
    EXPECT_EQ(edited.at(0).at(0).toInt(), 1);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 3);

    // Picked with the mouse from the open list: stored at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
    // A processEvents call made here does not delete objects waiting from deleteLater, so that
    // event is sent on its own. The next editor gets the same name, and findChild could otherwise
    // return the old one.
    EXPECT_TRUE(grid->findChildren<QComboBox*>().isEmpty());
    doubleClick(0, 3);
    editor = grid->findChild<QComboBox*>(QStringLiteral("ssddStatusEditor"));
    ASSERT_NE(editor, nullptr);
    editor->showPopup();
    auto* list = qobject_cast<QTableView*>(editor->view());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(list->isColumnHidden(0)) << "the list hides the drop-down's hidden columns";
    // Row 1, column 2 of the list is the description Closed. Clicking it must store that row's
    // Code, CLS, and not the text clicked.
    const QPoint closed = list->visualRect(list->model()->index(1, 2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, closed);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->cell(0, QStringLiteral("Status")), QStringLiteral("CLS"));
    EXPECT_EQ(edited.count(), 2);
}

TEST_F(DataGridTest, HeaderClickReportsTheColumnIndexAndNeverSorts)
{
    grid->setRows({QStringLiteral("1\tb\t0\tOPN\tZed"), QStringLiteral("2\ta\t0\tOPN\tAnn")});
    grid->moveColumn(4, 1);  // "Owner" now shows second
    QSignalSpy clicks(grid.get(), &DataGrid::headClick);
    QHeaderView* head = grid->horizontalHeader();
    // The header's section functions take the column index, not the position, so 4 still finds
    // Owner after the move.
    const QPoint at(head->sectionViewportPosition(4) + head->sectionSize(4) / 2, head->height() / 2);
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, at);

    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 4);
    // Zed still stands above Ann: the click was reported, and ordering the rows is left to whoever
    // receives the signal.
    EXPECT_EQ(grid->cell(0, QStringLiteral("Owner")), QStringLiteral("Zed"));
}

// The column the rows are sorted by carries the arrow of its direction in
// its header, at the start of its caption, where it shows even when the
// column is wider than the grid; the other headers stay as they were.
TEST_F(DataGridTest, TheSortedColumnShowsItsArrowInTheHeader)
{
    grid->setRows({QStringLiteral("1\tb\t0\tOPN\tZed"), QStringLiteral("2\ta\t0\tOPN\tAnn")});
    grid->setColumnWidthTwips(1, 30000);  // "Action" runs past the grid's right edge
    QApplication::processEvents();
    QHeaderView* head = grid->horizontalHeader();
    // The part of the section in view, up to `width` pixels of it.
    const auto section = [head](int column, int width) {
        // Both ends are cut to the viewport. At 96 dpi Action is 2000 pixels wide in a grid of
        // 900, so only its beginning can be in view.
        const int left = std::max(0, head->sectionViewportPosition(column));
        const int right = std::min(head->viewport()->width(), head->sectionViewportPosition(column) + head->sectionSize(column));
        return head->viewport()->grab(QRect(left, 0, std::min(width, right - left), head->height())).toImage();
    };
    // 1 << 20 is more pixels than the section has, so the smaller value, the whole part in view,
    // is taken.
    const QImage plainAction = section(1, 1 << 20);
    const QImage plainOwner = section(4, 1 << 20);

    grid->setSortArrow(1, Qt::AscendingOrder);
    QApplication::processEvents();
    EXPECT_EQ(grid->sortArrowColumn(), 1);
    EXPECT_NE(section(1, 1 << 20), plainAction) << "the arrow of the wide column is in view";
    const QImage up = section(1, 40);
    // The first 40 pixels alone have to change. An arrow drawn at the far end of this section
    // would lie outside the view.
    EXPECT_NE(up, plainAction.copy(0, 0, 40, head->height())) << "before the caption";
    EXPECT_EQ(section(4, 1 << 20), plainOwner) << "no arrow elsewhere";

    grid->setSortArrow(1, Qt::DescendingOrder);
    QApplication::processEvents();
    EXPECT_EQ(grid->sortArrowOrder(), Qt::DescendingOrder);
    EXPECT_NE(section(1, 40), up) << "the arrow turns with the order";

    // -1 stands for no sorted column, and the header must then look pixel for pixel as it did at
    // the start.
    grid->setSortArrow(-1);
    QApplication::processEvents();
    EXPECT_EQ(grid->sortArrowColumn(), -1);
    EXPECT_EQ(section(1, 1 << 20), plainAction) << "no sorted column, no arrow";
}

TEST_F(DataGridTest, DoubleClickOnARowIsReported)
{
    // With updates off a double click opens no editor, and the row must be reported all the same.
    grid->setAllowUpdate(false);
    grid->setRows(actionRows(5));
    QSignalSpy opened(grid.get(), &DataGrid::rowDoubleClicked);
    doubleClick(3, 1);
    // The single click that comes before the double click must not be reported as one, so the
    // count is exactly 1.
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toInt(), 3);
}

TEST_F(DataGridTest, SelectionAndCurrentRowAreSeparate)
{
    grid->setRows(actionRows(10));
    // addSelectedRow adds to the rows already selected, so the test starts from none.
    grid->clearSelection();
    grid->addSelectedRow(5);
    grid->addSelectedRow(2);
    grid->setCurrentRow(7);
    // The rows come back in ascending order, not in the order they were added. Making row 7
    // current neither selects it nor drops the others, unlike setCurrentIndex on a plain item
    // view, which changes the selection as well.
    EXPECT_EQ(grid->selectedRows(), QList<int>({2, 5}));
    EXPECT_EQ(grid->currentRow(), 7);
    grid->clearSelection();
    EXPECT_TRUE(grid->selectedRows().isEmpty());
}

TEST_F(DataGridTest, ReselectByKeySelectsAndShowsTheRow)
{
    grid->setRows(actionRows(500));
    grid->addSelectedRow(3);

    // A key that is not found returns false and leaves the earlier selection as it was.
    EXPECT_FALSE(grid->reselectByKey(QStringLiteral("ActionID"), QStringLiteral("9999")));
    EXPECT_EQ(grid->selectedRows(), QList<int>({3}));

    EXPECT_TRUE(grid->reselectByKey(QStringLiteral("ActionID"), QStringLiteral("420")));
    // A key that is found replaces the selection: row 3 is no longer in it.
    EXPECT_EQ(grid->selectedRows(), QList<int>({420}));
    EXPECT_EQ(grid->currentRow(), 420);
    const int first = grid->firstVisibleRow();
    EXPECT_LE(first, 420);
    // The rows in view run from first up to, but not including, first plus the count.
    EXPECT_LT(420, first + grid->visibleRowCount());
}

// No events are processed between the fill and the scrolling. The scroll range must already cover
// all 1000 rows by then, or row 250 would be cut to the end of the old range.
TEST_F(DataGridTest, FirstVisibleRowRightAfterARefill)
{
    grid->setRows(actionRows(1000));
    grid->setFirstVisibleRow(250);
    EXPECT_EQ(grid->firstVisibleRow(), 250);
    const int fit = grid->visibleRowCount();
    // Whole rows alone count: the integer division drops a row that is partly in view at the
    // bottom.
    EXPECT_EQ(fit, grid->viewport()->height() / grid->defaultRowHeight());
    EXPECT_GT(fit, 3);
    // Past the last page the grid shows its last page.
    grid->setFirstVisibleRow(999);
    // When the height is no whole number of rows, the last page can begin with a partly shown row,
    // one earlier. With 10 rows fitting, the first is 989 or 990.
    EXPECT_GE(grid->firstVisibleRow(), 1000 - fit - 1);
    EXPECT_LE(grid->firstVisibleRow(), 1000 - fit);
    grid->setFirstVisibleRow(0);
    EXPECT_EQ(grid->firstVisibleRow(), 0);
}

TEST_F(DataGridTest, LayoutTextListsColumnsInDisplayOrderWithTwipWidths)
{
    DataGrid three(QStringLiteral("ssgrdThree"));
    three.setColumns({{QStringLiteral("A"), QString(), 2400},
                      {QStringLiteral("B"), QString(), 900},
                      {QStringLiteral("C"), QString(), 1200}});
    three.moveColumn(2, 0);
    // Each entry is a column index, a dash and its width in twips, with a colon before, between
    // and after the entries. Column 2 was moved to the front, so its 1200 comes first and columns
    // 0 and 1 follow.
    EXPECT_EQ(three.layoutText(), QStringLiteral(":2-1200:0-2400:1-900:"));
}

TEST_F(DataGridTest, LayoutTextRoundTripsOnTheSameGrid)
{
    grid->setRows(actionRows(20));
    // moveColumn takes a column index and the display position it goes to. The order becomes 4, 0,
    // 1, 2, 3, and after the next call 4, 0, 1, 3, 2.
    grid->moveColumn(4, 0);
    grid->moveColumn(2, 4);
    // The two widths come from different sides: 2001 twips are no whole number of pixels at 96
    // dpi, while column 3 below is set in pixels, as a drag would do. Both must survive the round
    // trip.
    grid->setColumnWidthTwips(1, 2001);
    grid->horizontalHeader()->resizeSection(3, 77);
    const QString saved = grid->layoutText();
    // All five columns are written, the hidden ActionID included.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^:(\\d+-\\d+:){5}$")).match(saved).hasMatch())
        << saved.toStdString();
    const std::vector<int> savedOrder = order();
    std::vector<int> savedPixels;
    for (int c = 0; c < grid->columnCount(); ++c)
        savedPixels.push_back(grid->horizontalHeader()->sectionSize(c));

    // Back to the design, then restored.
    grid->setColumns(grid->gridModel()->columns());
    // Setting the columns again must bring back the design order first; otherwise the restore
    // below would prove nothing.
    ASSERT_NE(order(), savedOrder);
    grid->applyLayoutText(saved);
    EXPECT_EQ(order(), savedOrder);
    EXPECT_EQ(grid->layoutText(), saved);
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_EQ(grid->horizontalHeader()->sectionSize(c), savedPixels[c]) << c;

    // A refill keeps the layout and the hidden column.
    grid->setRows(actionRows(5));
    // setRows replaces the rows alone, while setColumns also resets order and widths.
    EXPECT_EQ(grid->layoutText(), saved);
    EXPECT_TRUE(grid->isColumnHidden(0));
}

TEST_F(DataGridTest, ApplyingLayoutTextFollowsTheRestoreRules)
{
    struct Case
    {
        const char* what;
        QString text;
        std::vector<int> order;
        std::vector<int> widths;  // by column index
    };
    // Before each case: display order 3,1,0,2,4 and the design widths.
    const std::vector<int> design = {600, 3000, 900, 1200, 1500};
    // Columns named in the text take the front places in turn, and the others follow in their old
    // order: from 3, 1, 0, 2, 4 the entries for 2 and 0 give 2, 0, 3, 1, 4. No more entries are
    // read than there are columns, and skipped ones count too, so after five unknown indexes the
    // valid sixth, 4-100, is not reached. Of a repeated column the first entry holds, so 2 gets
    // 300 and not 999.
    const Case cases[] = {
        {"fewer entries: the named first, the rest in their previous order", QStringLiteral(":2-500:0-700:"),
         {2, 0, 3, 1, 4}, {700, 3000, 500, 1200, 1500}},
        {"more entries than columns: the extra are ignored",
         QStringLiteral(":4-100:3-200:2-300:1-400:0-450:1-999:7-1:"), {4, 3, 2, 1, 0}, {450, 400, 300, 200, 100}},
        {"entries beyond the column count are not read even when earlier ones are skipped",
         QStringLiteral(":9-1:8-1:7-1:6-1:5-1:4-100:"), {3, 1, 0, 2, 4}, design},
        {"an unknown column index is skipped", QStringLiteral(":7-999:1-800:"), {1, 3, 0, 2, 4},
         {600, 800, 900, 1200, 1500}},
        {"malformed and repeated entries are skipped", QStringLiteral(":x-1:4-abc:2-300:2-999:"), {2, 3, 1, 0, 4},
         {600, 3000, 300, 1200, 1500}},
        {"an empty value changes nothing", QString(), {3, 1, 0, 2, 4}, design},
        {"a lone colon changes nothing", QStringLiteral(":"), {3, 1, 0, 2, 4}, design},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts order and widths back to the design, so no case sees the result of the one before.
        // Column 3 then goes to position 0, giving 3, 0, 1, 2, 4, and column 1 to position 1,
        // giving 3, 1, 0, 2, 4.
        grid->setColumns(grid->gridModel()->columns());
        grid->moveColumn(3, 0);
        grid->moveColumn(1, 1);
        ASSERT_EQ(order(), std::vector<int>({3, 1, 0, 2, 4}));
        grid->applyLayoutText(c.text);
        EXPECT_EQ(order(), c.order);
        std::vector<int> widths;
        for (int col = 0; col < grid->columnCount(); ++col)
            widths.push_back(grid->columnWidthTwips(col));
        EXPECT_EQ(widths, c.widths);
        // A layout entry can move the hidden column and set its width, as 0-700 does, but it does
        // not show it.
        EXPECT_TRUE(grid->isColumnHidden(0));
    }
}

}  // namespace

namespace {

// A grid all of whose columns must be seen: its window grows at the first
// showing until they are, and one that need not stays as laid out.
TEST(DataGridWindow, AGridThatMustShowEveryColumnWidensItsWindow)
{
    // Runs the same window with and without the setting, so the second pass shows that the growth
    // comes from the setting.
    for (const bool widen : {true, false}) {
        SCOPED_TRACE(widen);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Adding the grid to the layout makes it a child of window, which deletes both at the end
        // of each pass.
        auto* grid = new DataGrid(QStringLiteral("ssgrdServiceHistory"));
        layout->addWidget(grid);
        // The three visible columns need 7100 twips, about 473 pixels at 96 dpi, nearly twice the
        // 240 the window is given.
        grid->setColumns({{QStringLiteral("Key"), QStringLiteral("Key"), 900, true},
                          {QStringLiteral("Sent"), QStringLiteral("Sent On"), 1900},
                          {QStringLiteral("By"), QStringLiteral("Performed By"), 3400},
                          {QStringLiteral("Result"), QStringLiteral("Result"), 1800}});
        // Set before the window shows, since the growth happens at the first showing.
        grid->setWidensWindowToColumns(widen);
        window.resize(240, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        int shown = 0;
        // Starts at 1 because column 0, Key, is hidden and takes no room.
        for (int c = 1; c < grid->columnCount(); ++c)
            shown += grid->columnWidth(c);
        if (widen)
            EXPECT_GE(grid->viewport()->width(), shown) << "Result lies beyond the right edge";
        else
            EXPECT_EQ(window.width(), 240);
    }
}

}  // namespace
