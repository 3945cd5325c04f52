#include "platform/ui/ColumnPopup.h"

#include "platform/ui/GridModel.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QHeaderView>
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
}

void widenColumnPopup(QComboBox* combo)
{
    auto* view = qobject_cast<QTableView*>(combo->view());
    if (!view)
        return;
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
    // The combo scrolled the list to its shown column while the list was
    // still narrow: it opens at its first column, as the grids do.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
}

}  // namespace zav::ui
