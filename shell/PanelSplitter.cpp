/*
 * Turns mouse presses and moves into a vertical drag whose limits and layout come from the
 * callbacks of the Spec. beginDrag notes the start position, dragTo works out each new top from
 * it, and endDrag ends the drag; whether one is running is kept by the dashboard, not here.
 */
#include "shell/PanelSplitter.h"

#include "shell/ShellUi.h"
#include "shell/frmZAV.h"

#include <QMouseEvent>

#include <cmath>
#include <exception>

namespace zav {

PanelSplitter::PanelSplitter(frmZAV& dashboard, int index, Spec spec, QWidget* parent)
    : QLabel(parent), dashboard_(dashboard), index_(index), spec_(std::move(spec))
{
    setObjectName(shellui::arrayName(QStringLiteral("lblHeightAdjuster"), index));
    // Moves must arrive without a pressed button too, for the resize pointer.
    setMouseTracking(true);
}

void PanelSplitter::beginDrag(int screenY)
{
    dashboard_.setSplitterDragging(true);
    if (spec_.movedTop)
        startTop_ = int(std::lround(spec_.movedTop()));
    startY_ = shellui::twips(screenY);
}

void PanelSplitter::dragTo(int screenY)
{
    if (!dashboard_.splitterDragging()) {
        shellui::screenPointer(Qt::SizeVerCursor);
        return;
    }
    try {
        const float y = float(shellui::twips(screenY));
        // Positive when the mouse is above the start: pressed at 3000, now at 2700, d is 300 and a
        // top of 5000 moves to 4700.
        const float d = float(startY_) - y;
        if (d > 0 && spec_.refuseUp && spec_.refuseUp())
            return;
        if (d < 0 && spec_.refuseDown && spec_.refuseDown())
            return;
        if (spec_.moveTo)
            spec_.moveTo(double(float(startTop_) - d));
    } catch (const std::exception&) {
        // A failed move ends this move only; the drag goes on.
    }
}

void PanelSplitter::endDrag()
{
    dashboard_.setSplitterDragging(false);
}

void PanelSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        beginDrag(qRound(event->globalPosition().y()));
}

void PanelSplitter::mouseMoveEvent(QMouseEvent* event)
{
    dragTo(qRound(event->globalPosition().y()));
}

void PanelSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        endDrag();
}

}  // namespace zav
