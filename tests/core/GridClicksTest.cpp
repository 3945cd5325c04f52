/*
 * Sends synthetic mouse events to a shown grid and checks which click hooks run, in what order and
 * with which row current. The fixture's hooks append a line to one shared list, so a single
 * comparison covers both the order and the absence of extra calls. A second grid gets only one
 * hook, to check that events without a hook pass quietly.
 */
#include "core/GridClicks.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown grid of three rows whose mouse events are written down.
class GridClicksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setColumns({{.name = QStringLiteral("ID"), .caption = QStringLiteral("ID")},
                         {.name = QStringLiteral("Title"), .caption = QStringLiteral("Title")}});
        grid.setRows({QStringLiteral("1\tone"), QStringLiteral("2\ttwo"), QStringLiteral("3\tthree")});
        grid.resize(400, 300);
        grid.show();
        // Lets the pending show and layout events run, so that the row rectangles used for aiming
        // are settled.
        QCoreApplication::processEvents();
        zav::GridClickHooks hooks;
        hooks.click = [this] { seen << QStringLiteral("click %1").arg(grid.currentRow()); };
        hooks.doubleClick = [this] { seen << QStringLiteral("double %1").arg(grid.currentRow()); };
        hooks.contextMenu = [this](const QPoint& at) {
            // The hook is expected to hand over a screen position, so the row's centre is mapped
            // from the viewport before comparing.
            seen << QStringLiteral("menu %1").arg(at == grid.viewport()->mapToGlobal(rowPoint(1)) ? "here" : "elsewhere");
        };
        new zav::GridClicks(grid, std::move(hooks));
    }
    QPoint rowPoint(int row) const { return grid.visualRect(grid.gridModel()->index(row, 1)).center(); }

    zav::ui::DataGrid grid{QStringLiteral("ssgrdTest")};
    QStringList seen;
};

TEST_F(GridClicksTest, ClickDoubleClickAndRightClick)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(2));
    // A double-click as the mouse makes it: a click, then the second press
    // and its release, which is no click of its own.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(0));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(0));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, rowPoint(0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(1));
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, rowPoint(1));
    // The right-click adds only its menu entry, with no second "click 1" before it.
    EXPECT_EQ(seen, (QStringList{"click 2", "click 0", "double 0", "click 1", "menu here"}));
}

TEST_F(GridClicksTest, MissingHooksAreLeftOut)
{
    zav::ui::DataGrid other(QStringLiteral("ssgrdOther"));
    other.setColumns({{.name = QStringLiteral("ID"), .caption = QStringLiteral("ID")}});
    other.setRows({QStringLiteral("1")});
    other.show();
    int clicks = 0;
    zav::GridClickHooks onlyClick;
    onlyClick.click = [&clicks] { ++clicks; };
    new zav::GridClicks(other, std::move(onlyClick));
    const QPoint at = other.visualRect(other.gridModel()->index(0, 0)).center();
    QTest::mouseClick(other.viewport(), Qt::RightButton, {}, at);
    // No single click comes first here, so the count must still be 0 after the release below; the
    // full click that follows makes it 1.
    QTest::mouseDClick(other.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(other.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(other.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, 1) << "the release after the double-click is no click; the next click is";
}

}  // namespace
