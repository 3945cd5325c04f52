#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the register panels of the dashboard share about their grids: the
// search box that steps through the rows whose texts hold a typed text, and
// the "Item <n> of <m>" count under each grid.
namespace zav {

namespace ui {
class GridModel;
}

struct GridSearchResult
{
    int row = -1;           // the matching row, -1 when none
    bool underWay = false;  // the next search continues below the match
};

// The next row whose cell in any of the columns holds the text, without
// regard to case and taken as typed (not trimmed). A search under way starts
// at the row after currentRow, otherwise at the first row, and goes down to
// the last row without wrapping. A match on the last row, or no match, ends
// the search, so that the next one starts at the top again. An empty cell
// never matches, so an empty text finds the first row with any text.
// Unknown columns (-1) are skipped.
GridSearchResult FindNextGridRow(const ui::GridModel& grid, const QList<int>& columns, const QString& text,
                                 int currentRow, bool underWay);
GridSearchResult FindNextGridRow(const ui::GridModel& grid, const QStringList& columnNames, const QString& text,
                                 int currentRow, bool underWay);

// "Item <row + 1> of <count>", or "Item 0 of 0" for an empty grid.
QString ItemCountText(int currentRow, int rowCount);

}  // namespace zav
