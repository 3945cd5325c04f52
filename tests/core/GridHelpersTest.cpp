/*
 * Checks the grid and combo helpers: saving and restoring column layouts, widening and fitting
 * columns, scrolling to a row, choosing a combo row by id and exchanging rows. The layout tests
 * pass their state through the stored configuration, and restore into a newly made grid so that
 * nothing can survive in the widget itself. Column order is read by position but widths by column
 * index, so the two lists in an expectation do not line up once a column has moved. Widths are in
 * twips where layouts are stored and in pixels where columns are fitted to a space.
 */
#include "core/GridHelpers.h"

#include "CoreDbFixture.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"

#include <QSettings>
#include <QTest>

#include <QHeaderView>

#include <cmath>
#include <memory>
#include <numeric>

using namespace zav;
using coretest::home;

namespace {

class GridHelpersTest : public coretest::CoreTest
{
protected:
    // Column c is named "Colc" and starts at 1000 + 100 * c twips, so four columns start at 1000,
    // 1100, 1200 and 1300. The expectations below rely on these numbers for columns a helper must
    // leave alone.
    static std::unique_ptr<ui::DataGrid> makeGrid(int columns)
    {
        auto grid = std::make_unique<ui::DataGrid>(QStringLiteral("ssgrdRisk"));
        QList<ui::GridColumn> list;
        for (int c = 0; c < columns; ++c)
            list.append({QStringLiteral("Col%1").arg(c), QStringLiteral("Column %1").arg(c), 1000 + 100 * c});
        grid->setColumns(list);
        return grid;
    }
    // Lists column indexes from left to right: moving column 2 to the front of three gives 2, 0,
    // 1.
    static QList<int> order(const ui::DataGrid& grid)
    {
        QList<int> list;
        for (int p = 0; p < grid.columnCount(); ++p)
            list << grid.columnAtPosition(p);
        return list;
    }
    static QList<int> widths(const ui::DataGrid& grid)
    {
        QList<int> list;
        for (int c = 0; c < grid.columnCount(); ++c)
            list << grid.columnWidthTwips(c);
        return list;
    }
    // Reads the settings file directly rather than through the restore helper, so that a mistake
    // shared by saving and restoring cannot hide.
    static QString storedLayout(const QString& name)
    {
        return QSettings(home() + QStringLiteral("/config/ORX/Zavora.conf"), QSettings::IniFormat).value(name).toString();
    }
    static QStringList rows(int n)
    {
        QStringList list;
        for (int r = 0; r < n; ++r)
            list << QStringLiteral("%1\tSeverity %1\t%2").arg(r).arg(r * 10);
        return list;
    }
};

TEST_F(GridHelpersTest, SavedLayoutRestoresOrderAndWidthsInANewGrid)
{
    auto grid = makeGrid(3);
    grid->setColumnWidthTwips(0, 2400);
    grid->setColumnWidthTwips(1, 900);
    grid->setColumnWidthTwips(2, 1200);
    grid->moveColumn(2, 0);
    SaveGridLayout(*grid, QStringLiteral("RisksGrid"));
    // Entries are column-width pairs in the order shown, between colons; column 2 comes first
    // because it was moved to position 0.
    EXPECT_EQ(storedLayout(QStringLiteral("RisksGrid")), QStringLiteral(":2-1200:0-2400:1-900:"));

    auto fresh = makeGrid(3);
    EXPECT_EQ(RestoreGridLayout(*fresh, QStringLiteral("RisksGrid")), QStringLiteral(":2-1200:0-2400:1-900:"));
    EXPECT_EQ(order(*fresh), QList<int>({2, 0, 1}));
    EXPECT_EQ(widths(*fresh), QList<int>({2400, 900, 1200}));
}

TEST_F(GridHelpersTest, RestoreAppliesWhatTheStoredLayoutNames)
{
    struct Case
    {
        QString stored;
        QList<int> order;
        QList<int> widths;
    };
    // Widths are listed by column, so the 1500 stored first for column 2 is expected third. In the
    // second case the surplus entry names column 1 again, and the earlier 700 must stand against
    // its 900.
    const Case cases[] = {
        // Saved before the grid gained its fourth column: that one follows.
        {QStringLiteral(":2-1500:0-700:1-800:"), {2, 0, 1, 3}, {700, 800, 1500, 1300}},
        // More entries than columns: the extra ones are ignored.
        {QStringLiteral(":3-500:2-600:1-700:0-800:1-900:"), {3, 2, 1, 0}, {800, 700, 600, 500}},
        // A column the grid lacks is skipped.
        {QStringLiteral(":9-100:1-2000:"), {1, 0, 2, 3}, {1000, 2000, 1200, 1300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // The value goes before its name in this call. Each case overwrites the same entry, so the
        // restore below sees only its own layout.
        ASSERT_EQ(SaveConfigValue(QStringLiteral("HKLU"), c.stored, QStringLiteral("HSEGrid")), 1);
        auto grid = makeGrid(4);
        // The stored text comes back unchanged, even when some of its entries were ignored.
        EXPECT_EQ(RestoreGridLayout(*grid, QStringLiteral("HSEGrid")), c.stored);
        EXPECT_EQ(order(*grid), c.order);
        EXPECT_EQ(widths(*grid), c.widths);
    }
}

TEST_F(GridHelpersTest, NoStoredLayoutLeavesTheGridAlone)
{
    auto grid = makeGrid(3);
    grid->moveColumn(1, 0);
    EXPECT_EQ(RestoreGridLayout(*grid, QStringLiteral("IMTEGrid")), QString());
    EXPECT_EQ(order(*grid), QList<int>({1, 0, 2}));
    EXPECT_EQ(widths(*grid), QList<int>({1000, 1100, 1200}));
}

TEST_F(GridHelpersTest, AFirstStartWidensTheNamedColumnsByTheirShares)
{
    // The spare width is split by share and added: 1000 gives Col1 1100 + 200 and Col2 1200 + 800.
    // With -6000 the sums would be -100 and -3600, so both stop at 240. Col0 has no share and
    // keeps 1000.
    const struct
    {
        long spare;
        QList<int> widths;
    } cases[] = {{1000, {1000, 1300, 2000}}, {0, {1000, 1100, 1200}}, {-6000, {1000, 240, 240}}};
    for (const auto& c : cases) {
        auto grid = makeGrid(3);
        // Disturbs the order first, so that the check below proves the named columns are put back
        // in their listed order.
        grid->moveColumn(2, 0);
        // An empty result is expected on all three passes, so widening must not store a layout
        // itself; the next pass would then find one.
        EXPECT_EQ(RestoreGridLayoutOrWiden(*grid, QStringLiteral("ComplianceGrid"),
                                           {QStringLiteral("Col0"), QStringLiteral("Col1"), QStringLiteral("Col2")},
                                           c.spare, {{QStringLiteral("Col1"), 0.2}, {QStringLiteral("Col2"), 0.8}}),
                  QString());
        EXPECT_EQ(order(*grid), QList<int>({0, 1, 2})) << c.spare;
        EXPECT_EQ(widths(*grid), c.widths) << c.spare;
    }
    // A layout the user keeps is not widened.
    auto kept = makeGrid(3);
    kept->setColumnWidthTwips(1, 1500);
    SaveGridLayout(*kept, QStringLiteral("ComplianceGrid"));
    auto grid = makeGrid(3);
    // Widening would have made these columns 1700 and 2000; the kept 1500 and 1200 show that the
    // shares were not used.
    EXPECT_FALSE(RestoreGridLayoutOrWiden(*grid, QStringLiteral("ComplianceGrid"), {}, 1000,
                                          {{QStringLiteral("Col1"), 0.2}, {QStringLiteral("Col2"), 0.8}})
                     .isEmpty());
    EXPECT_EQ(widths(*grid), QList<int>({1000, 1500, 1200}));
}

TEST_F(GridHelpersTest, ColumnsWiderThanTheGridAreNarrowedInProportionDownToTheirCaptions)
{
    // A hidden column counts as 0, so the sum is the width the shown columns really take up.
    const auto pixels = [](const ui::DataGrid& grid) {
        QList<int> list;
        for (int c = 0; c < grid.columnCount(); ++c)
            list << (grid.isColumnHidden(c) ? 0 : grid.columnWidth(c));
        return list;
    };
    const auto sum = [](const QList<int>& list) { return std::accumulate(list.begin(), list.end(), 0); };
    const auto captionWidth = [](const ui::DataGrid& grid, int c) {
        return grid.horizontalHeader()->fontMetrics().horizontalAdvance(
            grid.model()->headerData(c, Qt::Horizontal).toString());
    };

    // Room enough: nothing changes.
    auto wide = makeGrid(3);
    const QList<int> before = widths(*wide);
    FitColumnsToWidth(*wide, sum(pixels(*wide)) + 50);
    EXPECT_EQ(widths(*wide), before);

    // Too narrow: the shown columns keep their proportions; a hidden one is
    // left alone.
    auto grid = makeGrid(4);
    // Widths of 3000, 6000 and 9000 twips stand as 1:2:3, which is why the last shown column
    // should stay three times the first after fitting.
    for (int c = 0; c < 3; ++c)
        grid->setColumnWidthTwips(c, 3000 * (c + 1));
    grid->setColumnHidden(3, true);
    FitColumnsToWidth(*grid, 600);
    const QList<int> fitted = pixels(*grid);
    EXPECT_LE(sum(fitted), 600);
    // The lower bound allows a few pixels lost to rounding but catches columns narrowed more than
    // needed.
    EXPECT_GE(sum(fitted), 590);
    EXPECT_NEAR(double(fitted[2]) / fitted[0], 3.0, 0.1);
    EXPECT_EQ(grid->columnWidthTwips(3), 1300);

    // Far too narrow: a column stops at its caption, the others go on
    // sharing what is left.
    auto tight = makeGrid(3);
    tight->setColumnWidthTwips(2, 20000);
    // By proportion alone the first two columns would get about a tenth of the space between them,
    // as they hold 2100 of 22100 twips. Their captions must hold them wider, and the third column
    // takes what remains of the extra 150 pixels.
    const int least = captionWidth(*tight, 0) + captionWidth(*tight, 1);
    FitColumnsToWidth(*tight, least + 150);
    for (int c = 0; c < 2; ++c)
        EXPECT_GT(tight->columnWidth(c), captionWidth(*tight, c)) << c;
    EXPECT_LE(sum(pixels(*tight)), least + 150);
    EXPECT_GT(tight->columnWidth(2), 100);
}

TEST_F(GridHelpersTest, AFittedColumnKeepsItsShortValuesWholeButMayCutALongText)
{
    // "On" is narrower than the dates under it; the notes are long.
    auto grid = std::make_unique<ui::DataGrid>(QStringLiteral("ssgrdMeetings"));
    grid->setColumns({{QStringLiteral("HeldOn"), QStringLiteral("On"), 1500},
                      {QStringLiteral("Code"), QStringLiteral("C"), 1500},
                      {QStringLiteral("Notes"), QStringLiteral("Notes"), 9000}});
    grid->setRows({QStringLiteral("05/05/2026\tMR-2026-Q2\t") + QString(60, QLatin1Char('x')),
                   QStringLiteral("12/12/2026\tSC\tLadder inspections agreed.")});
    grid->resize(400, 200);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    const QFontMetrics metrics = grid->fontMetrics();
    FitColumnsToWidth(*grid, 400);
    EXPECT_GT(grid->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("05/05/2026")));
    EXPECT_GT(grid->columnWidth(1), metrics.horizontalAdvance(QStringLiteral("MR-2026-Q2")));
    EXPECT_LT(grid->columnWidth(2), metrics.horizontalAdvance(QString(60, QLatin1Char('x'))));
    EXPECT_LE(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), 400);

    // Kept fitted: rows loaded after the grid was fitted count too.
    auto later = std::make_unique<ui::DataGrid>(QStringLiteral("ssgrdMeetings"));
    later->setColumns({{QStringLiteral("HeldOn"), QStringLiteral("On"), 1500},
                       {QStringLiteral("Notes"), QStringLiteral("Notes"), 12000}});
    later->resize(400, 200);
    later->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(later.get()));
    FitColumnsToGridWidth(*later);
    later->setRows({QStringLiteral("05/05/2026\tLadder inspections agreed.")});
    // Polls while events run, so a refit that happens only after control returns to the event loop
    // still counts.
    QTRY_VERIFY(later->columnWidth(0) > metrics.horizontalAdvance(QStringLiteral("05/05/2026")));
    EXPECT_LE(later->columnWidth(0) + later->columnWidth(1), later->viewport()->width());
}

TEST_F(GridHelpersTest, ScrollGridToRowShowsTheRowWithSixAbove)
{
    auto grid = makeGrid(3);
    grid->resize(500, 300);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));

    ScrollGridToRow(*grid, 10);  // no rows: nothing happens
    EXPECT_EQ(grid->firstVisibleRow(), -1);

    grid->setRows(rows(200));
    // Rows before this limit belong to the first page. With a viewport of 270 pixels and rows of
    // 20, 13.5 - 3 = 10.5 rounds to 11: row 10 leaves the grid at the top, while row 11 puts row 5
    // first.
    const int limit = int(std::lround(double(grid->viewport()->height()) / grid->defaultRowHeight() - 3));
    ASSERT_GT(limit, 2);

    ScrollGridToRow(*grid, 120);
    EXPECT_EQ(grid->firstVisibleRow(), 114);
    ScrollGridToRow(*grid, 0);
    EXPECT_EQ(grid->firstVisibleRow(), 0);
    // Scrolls away first, so that the next call has to bring the grid back to the top instead of
    // finding it there.
    ScrollGridToRow(*grid, 150);
    ScrollGridToRow(*grid, limit - 1);  // still on the first page
    EXPECT_EQ(grid->firstVisibleRow(), 0);
    ScrollGridToRow(*grid, limit);
    EXPECT_EQ(grid->firstVisibleRow(), std::max(0, limit - 6));
    EXPECT_EQ(grid->selectedRows(), QList<int>());  // it never selects
}

TEST_F(GridHelpersTest, SelectComboRowChoosesTheRowOfTheIdOrTheFirst)
{
    ui::DataCombo combo(QStringLiteral("sscboSystem"));
    combo.setColumns(QStringList{QStringLiteral("SystemID"), QStringLiteral("SystemName")},
                     QStringLiteral("SystemName"));
    combo.setRows({QStringLiteral("0\tNot Applicable"), QStringLiteral("1\tQuality"), QStringLiteral("007\tSafety"),
                   QStringLiteral("12\tEnvironment")});
    struct Case
    {
        qint64 id;
        int row;
        const char* text;
    };
    // Id 7 must find "007", so ids are compared as numbers, not as text. The unknown 99 runs last,
    // when row 1 is current, and must go to row 0 rather than keep the old choice.
    const Case cases[] = {{12, 3, "Environment"}, {7, 2, "Safety"}, {1, 1, "Quality"}, {99, 0, "Not Applicable"}};
    for (const Case& c : cases) {
        SelectComboRow(combo, QStringLiteral("SystemID"), c.id, QStringLiteral("SystemName"));
        EXPECT_EQ(combo.currentRow(), c.row) << c.id;
        EXPECT_EQ(combo.text(), QString::fromLatin1(c.text)) << c.id;
        // Repainting must be on again after the call, or the combo would stop showing changes.
        EXPECT_TRUE(combo.updatesEnabled());
    }
}

TEST_F(GridHelpersTest, MoveGridRowExchangesRowsOrRefusesAtTheEnds)
{
    auto grid = makeGrid(3);
    grid->setRows(rows(5));
    const QStringList original = grid->gridModel()->rowTexts();

    // Gives the refused moves a selection that they must leave as it is.
    grid->addSelectedRow(0);
    EXPECT_EQ(MoveGridRow(*grid, QStringLiteral("UP"), 0, 1), -1);
    EXPECT_EQ(MoveGridRow(*grid, QStringLiteral("DOWN"), 4, 1), -1);
    // Row 1 has room below it, so this is refused for the lower-case direction alone.
    EXPECT_EQ(MoveGridRow(*grid, QStringLiteral("down"), 1, 1), -1);
    EXPECT_EQ(grid->gridModel()->rowTexts(), original);
    EXPECT_EQ(grid->selectedRows(), QList<int>({0}));

    EXPECT_EQ(MoveGridRow(*grid, QStringLiteral("DOWN"), 2, 1), 1);
    EXPECT_EQ(grid->rowText(2), original.at(3));
    EXPECT_EQ(grid->rowText(3), original.at(2));
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(grid->selectedRows(), QList<int>({3}));

    // Two rows trade places and the one between stays put: the order 0 1 3 2 4 becomes 0 2 3 1 4.
    // Sliding the row up instead would give 0 2 1 3 4, which the check of row 3 rules out.
    EXPECT_EQ(MoveGridRow(*grid, QStringLiteral("UP"), 3, 2), 1);
    EXPECT_EQ(grid->rowText(1), original.at(2));
    EXPECT_EQ(grid->rowText(3), original.at(1));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->selectedRows(), QList<int>({1}));
    EXPECT_EQ(grid->rowText(0), original.at(0));
    EXPECT_EQ(grid->rowText(4), original.at(4));
}

}  // namespace
