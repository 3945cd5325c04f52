#include "platform/ui/ColumnPopup.h"

#include "platform/ui/GridModel.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <algorithm>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

namespace zav::ui {

void useColumnPopup(QComboBox* combo, GridModel* model)
{
    combo->setModel(model);
    auto* view = new QTableView(combo);
    view->setObjectName(QStringLiteral("popupList"));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setMinimumSectionSize(0);
    combo->setView(view);
    refreshColumnPopup(combo, model);
}

void refreshColumnPopup(QComboBox* combo, GridModel* model)
{
    auto* view = qobject_cast<QTableView*>(combo->view());
    if (!view)
        return;
    const int dpi = combo->logicalDpiX();
    for (int c = 0; c < model->columnCount(); ++c) {
        const GridColumn& col = model->column(c);
        view->setColumnHidden(c, col.hidden);
        view->setColumnWidth(c, twipsToPixels(col.widthTwips, dpi));
    }
    // A list with one visible column fills the popup's width.
    int visible = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        visible += model->column(c).hidden ? 0 : 1;
    view->horizontalHeader()->setStretchLastSection(visible <= 1);
    // Columns side by side are told apart by their captions, as a grid's
    // are; a list of one column needs none.
    bool captioned = false;
    for (int c = 0; c < model->columnCount(); ++c)
        captioned = captioned || (!model->column(c).hidden && !model->column(c).caption.isEmpty());
    view->horizontalHeader()->setVisible(visible > 1 && captioned);
}

void widenColumnPopup(QComboBox* combo)
{
    auto* view = qobject_cast<QTableView*>(combo->view());
    if (!view)
        return;
    // A column narrower than its texts (a system code, a long name) grows to
    // show them whole rather than cut them.
    const int widest = combo->screen() ? combo->screen()->availableGeometry().width() / 2 : 600;
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        int need = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c);
        if (!view->horizontalHeader()->isHidden())
            need = std::max(need, view->horizontalHeader()->sectionSizeHint(c));
        need = std::min(need, widest);
        if (need > view->columnWidth(c))
            view->setColumnWidth(c, need);
    }
    int width = 2 * view->frameWidth();
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (!view->isColumnHidden(c))
            width += view->columnWidth(c);
    }
    if (view->verticalScrollBar()->isVisible() || view->model()->rowCount() > combo->maxVisibleItems())
        width += view->verticalScrollBar()->sizeHint().width();
    QWidget* popup = view->window();
    if (popup != combo->window() && popup->width() < width)
        popup->resize(width, popup->height());
    // The combo measures its list by the cells of its shown column; when the
    // list hides that column (a combo showing a joined text) it measures
    // nothing and opens a one-line strip. The list is given its rows.
    int rows = 0;
    int height = 0;
    for (int r = 0; r < view->model()->rowCount() && rows < combo->maxVisibleItems(); ++r) {
        if (view->isRowHidden(r))
            continue;
        height += view->rowHeight(r);
        ++rows;
    }
    height += 2 * view->frameWidth();
    if (!view->horizontalHeader()->isHidden())
        height += view->horizontalHeader()->sizeHint().height();
    const int listHeight = height;
    height += popup->height() - view->height();
    if (popup != combo->window() && popup->height() < height) {
        QRect place(popup->pos(), QSize(popup->width(), height));
        if (const QScreen* screen = combo->screen()) {
            const QRect room = screen->availableGeometry();
            const QPoint below = combo->mapToGlobal(QPoint(0, combo->height()));
            const QPoint above = combo->mapToGlobal(QPoint(0, 0));
            place.moveTop(below.y() + height <= room.bottom() + 1 || above.y() - height < room.top() ? below.y()
                                                                                                    : above.y() - height);
            if (place.bottom() > room.bottom())
                place.setBottom(room.bottom());
        }
        popup->setGeometry(place);
        // The scroll marks of a list too short for its rows go once it fits.
        if (QLayout* layout = popup->layout())
            layout->activate();
        if (const int spare = view->height() - listHeight; spare > 0)
            popup->resize(popup->width(), popup->height() - spare);
        if (combo->currentIndex() >= 0)
            view->scrollTo(view->model()->index(combo->currentIndex(), 0));
    }
    // The combo scrolled the list to its shown column while the list was
    // still narrow: it opens at its first column, as the grids do.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
}

}  // namespace zav::ui
