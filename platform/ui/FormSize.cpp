/*
 * Works out the layout's minimum afresh, then fixes each dimension at the larger of that and the
 * designed size.
 */
#include "platform/ui/FormSize.h"

#include <QLayout>
#include <QWidget>

namespace zav::ui {

void setDesignedFixedSize(QWidget* window, QSize designed)
{
    if (QLayout* layout = window->layout()) {
        layout->activate();
        designed = designed.expandedTo(layout->totalMinimumSize());
    }
    window->setFixedSize(designed);
}

}  // namespace zav::ui
