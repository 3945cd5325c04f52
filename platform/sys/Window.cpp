/*
 * Sets a widget's opacity, its stacking and its place at the screen's edge; a null window is
 * ignored. Both functions that alter window flags go through changeFlags, which does nothing when
 * the flags already match, so repeating a call does not hide and show the window again.
 */
#include "platform/sys/Window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zav::sys {

namespace {

// Changing window flags hides a window; show it again where it was.
void changeFlags(QWidget* window, Qt::WindowFlags flags)
{
    if (window->windowFlags() == flags)
        return;
    // Both are read before setWindowFlags, which hides the window and can lose its position.
    const bool visible = window->isVisible();
    const QPoint position = window->pos();
    window->setWindowFlags(flags);
    window->move(position);
    if (visible)
        window->show();
}

}  // namespace

void setWindowAlpha(QWidget* window, int alpha)
{
    if (!window)
        return;
    window->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void setTopmost(QWidget* window, bool on)
{
    if (!window)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    changeFlags(window, flags);
}

void placeAtRightEdge(QWidget* window, int rightGap)
{
    if (!window)
        return;
    // The old type is cleared first: Qt::Tool is made of several bits, and merged with those of
    // another type it could name a third.
    Qt::WindowFlags flags = window->windowFlags() & ~Qt::WindowType_Mask;
    flags |= Qt::Tool | Qt::FramelessWindowHint;
    changeFlags(window, flags);

    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // With an area starting at x 0 and 1920 wide, a gap of 10 and a frame 30 wide, the window goes
    // to x 1880.
    const QRect area = screen->availableGeometry();
    int top = window->y();
    if (top < area.top() || top > area.bottom())
        top = area.top();
    // The frame, if the desktop still draws one, counts to the width.
    window->move(area.x() + area.width() - rightGap - window->frameGeometry().width(), top);
}

}  // namespace zav::sys
