/*
 * Turns mouse events on a grid's viewport into hook calls, leaving out hooks that are not set. It
 * is a child of the grid, which therefore deletes it.
 */
#include "core/GridClicks.h"

#include "platform/ui/DataGrid.h"

#include <QMouseEvent>

namespace zav {

GridClicks::GridClicks(ui::DataGrid& grid, GridClickHooks hooks) : QObject(&grid), hooks_(std::move(hooks))
{
    grid.viewport()->installEventFilter(this);
}

bool GridClicks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Qt sends press, release, double-click, release: the first release calls click, the
            // second only clears the flag.
            if (!afterDoubleClick_ && hooks_.click)
                hooks_.click();
            afterDoubleClick_ = false;
        } else if (mouse->button() == Qt::RightButton && hooks_.contextMenu) {
            hooks_.contextMenu(mouse->globalPosition().toPoint());
        }
    } else if (event->type() == QEvent::MouseButtonDblClick
               && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (hooks_.doubleClick)
            hooks_.doubleClick();
        afterDoubleClick_ = true;
        // Keeps the double-click from the viewport; the other events go on to it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zav
