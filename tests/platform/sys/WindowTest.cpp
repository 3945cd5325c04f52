/*
 * Calls the window helpers of zav::sys on real widgets and reads opacity, flags, visibility and
 * position back through Qt. Changing the window flags of a QWidget hides it, so a helper that
 * changes them has to show the widget again and keep its place. The tests therefore check the
 * flags together with visibility and position.
 */
#include "platform/sys/Window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace zs = zav::sys;

namespace {

TEST(WindowHelpers, AlphaBecomesOpacity)
{
    QWidget w;
    struct Case
    {
        int alpha;
        double opacity;
    };
    // Alpha is divided by 255, so 180 gives about 0.706. Values outside 0 to 255 are clamped: -5
    // gives 0 and 300 gives 1.
    for (const Case c : {Case{180, 180 / 255.0}, Case{255, 1.0}, Case{0, 0.0}, Case{-5, 0.0}, Case{300, 1.0}}) {
        zs::setWindowAlpha(&w, c.alpha);
        EXPECT_NEAR(w.windowOpacity(), c.opacity, 0.01) << c.alpha;
    }
}

TEST(WindowHelpers, TopmostKeepsVisibilityAndPosition)
{
    QWidget shown;
    shown.setGeometry(120, 140, 200, 100);
    shown.show();
    const QPoint position = shown.pos();

    zs::setTopmost(&shown, true);
    EXPECT_TRUE(shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.pos(), position);

    zs::setTopmost(&shown, false);
    EXPECT_FALSE(shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.pos(), position);

    QWidget hidden;
    // Setting the flag must not show a widget that was hidden before.
    zs::setTopmost(&hidden, true);
    EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(hidden.isVisible());
}

TEST(WindowHelpers, SideTabSitsAtTheRightEdgeOfTheScreen)
{
    QWidget tab;
    tab.resize(31, 64);
    tab.move(0, 80);
    tab.show();
    const QRect area = tab.screen()->availableGeometry();

    zs::placeAtRightEdge(&tab);
    EXPECT_TRUE(tab.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(tab.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(tab.isVisible());
    EXPECT_EQ(tab.frameGeometry().right(), area.right());
    EXPECT_EQ(tab.y(), 80);

    zs::placeAtRightEdge(&tab, 10);
    // The second argument is a gap in pixels to the screen's right edge.
    EXPECT_EQ(tab.frameGeometry().right(), area.right() - 10);
    EXPECT_EQ(tab.width(), 31);

    // A top outside the screen's area is brought back to its top.
    tab.move(tab.x(), area.bottom() + 500);
    zs::placeAtRightEdge(&tab);
    EXPECT_EQ(tab.y(), area.top());
}

}  // namespace
