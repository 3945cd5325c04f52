#pragma once

#include <QColor>
#include <QIcon>
#include <QRect>
#include <QString>
#include <Qt>

class QWidget;

// Small window helpers of the shell: twips, the screen, the screen-wide
// mouse pointer and the look of array controls.
namespace zav::shellui {

// Twips at the screen's logical resolution, and back.
int px(double twips);
int twips(int pixels);
// The whole screen (primary), in pixels and twips.
QRect screenPixels();
int screenWidthTwips();
int screenHeightTwips();

// The screen-wide pointer, one setting at a time: a shape, the hourglass,
// and back to the default (every pointer set so far taken off).
void screenPointer(Qt::CursorShape shape);
void screenHourglass();
void screenDefaultPointer();

// The name of element `index` of a control array: "fraZAV(3)".
QString arrayName(const QString& name, int index);

// A widget's background colour (filled).
void setBackground(QWidget* widget, const QColor& colour);
QColor background(const QWidget* widget);

// The product's mark, for window icons.
QIcon productIcon();

// The colour of the system's button face.
QColor buttonFace();

}  // namespace zav::shellui
