#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

// A register grid's mouse as the panels read it: a left click (the release
// that ends a double-click is no click of its own), a left double-click and
// a right click at its place on the screen. Lives as long as the grid.
namespace zav {

namespace ui {
class DataGrid;
}

struct GridClickHooks
{
    std::function<void()> click;
    std::function<void()> doubleClick;
    std::function<void(const QPoint& globalPos)> contextMenu;
};

class GridClicks final : public QObject
{
    Q_OBJECT

public:
    GridClicks(ui::DataGrid& grid, GridClickHooks hooks);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridClickHooks hooks_;
    bool afterDoubleClick_ = false;
};

}  // namespace zav
