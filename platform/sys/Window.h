#pragma once

class QWidget;

// Window translucency and placement of the always-visible side tab.
namespace zav::sys {

// Alpha 0 (invisible) to 255 (opaque); values outside are clamped. Needs a
// compositing desktop to show.
void setWindowAlpha(QWidget* window, int alpha);

// Puts the window into the always-on-top band or takes it out; a window that
// was shown stays shown, with its position and size.
void setTopmost(QWidget* window, bool on);

// Makes the window a frameless tool window (no taskbar entry) and moves it
// so that its right side lies `rightGap` pixels left of the right edge of its
// screen's available area. Its top stays, unless it lies outside that area.
void placeAtRightEdge(QWidget* window, int rightGap = 0);

}  // namespace zav::sys
