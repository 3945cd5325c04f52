/*
 * Holds the grid's EmailSent column in memory, read once at construction, and sends each change to
 * both copies.
 */
#include "mail/NoticeMarks.h"

#include "platform/ui/GridModel.h"

namespace zav {

NoticeMarks::NoticeMarks(ui::GridModel& grid)
    : grid_(grid), column_(grid.columnIndex(QStringLiteral("EmailSent"))), marks_(size_t(grid.count()), 0)
{
    for (int row = 0; row < rowCount(); ++row)
        marks_[size_t(row)] = ui::GridModel::isCheckedText(grid.cell(row, column_)) ? 1 : 0;
}

void NoticeMarks::mark(int row, bool on)
{
    // An unchanged mark ends here, so its grid cell is not written again.
    if (marked(row) == on)
        return;
    // The row must lie below the count taken at construction.
    marks_[size_t(row)] = on ? 1 : 0;
    grid_.setCell(row, column_, on ? QStringLiteral("True") : QStringLiteral("False"));
}

void NoticeMarks::clearAll()
{
    for (int row = 0; row < rowCount(); ++row)
        mark(row, false);
}

}  // namespace zav
