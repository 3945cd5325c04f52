#pragma once

#include <QLabel>
#include <functional>

namespace zav {

class frmZAV;

// A splitter bar of a dashboard panel (lblHeightAdjuster(index)): a drag
// with the left button moves the lower grid of a stack with the mouse and
// lets the panel lay out the controls around it. Positions are in twips.
class PanelSplitter : public QLabel
{
    Q_OBJECT

public:
    struct Spec
    {
        // Top of the moved (lower) grid.
        std::function<double()> movedTop;
        // The limits, looked at before a move: true refuses a move up (the
        // mouse above where it was pressed), respectively down.
        std::function<bool()> refuseUp;
        std::function<bool()> refuseDown;
        // Puts the moved grid's top at the value and lays out the rest of
        // the panel; runs only for a move that was not refused.
        std::function<void(double movedTop)> moveTo;
    };

    PanelSplitter(frmZAV& dashboard, int index, Spec spec, QWidget* parent);

    int index() const { return index_; }
    // The moved grid's top and the cursor's height on the screen (twips,
    // whole) when the drag began.
    int startTop() const { return startTop_; }
    int startY() const { return startY_; }

    // The drag by the cursor's height on the screen in pixels.
    void beginDrag(int screenY);
    void dragTo(int screenY);
    void endDrag();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    frmZAV& dashboard_;
    int index_;
    Spec spec_;
    int startTop_ = 0;
    int startY_ = 0;
};

}  // namespace zav
