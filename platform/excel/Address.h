#pragma once

#include <QList>
#include <QString>
#include <optional>

// A1 addresses as the reports build them: cells ("A2"), blocks ("A6:AF12"),
// runs of whole rows ("3:4") and whole columns ("C:C", "W:X"); "$" marks are
// accepted and ignored. Rows and columns are counted from 0 inside the layer.
namespace zav::excel {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

struct Area
{
    int firstRow = 0;
    int firstCol = 0;
    int lastRow = 0;
    int lastCol = 0;

    static Area cell(int row, int col) { return {row, col, row, col}; }
    static Area wholeRows(int first, int last) { return {first, 0, last, kMaxColumns - 1}; }
    static Area wholeColumns(int first, int last) { return {0, first, kMaxRows - 1, last}; }

    int rowCount() const { return lastRow - firstRow + 1; }
    int columnCount() const { return lastCol - firstCol + 1; }
    bool contains(int row, int col) const
    {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
    bool contains(const Area& other) const
    {
        return other.firstRow >= firstRow && other.lastRow <= lastRow && other.firstCol >= firstCol
               && other.lastCol <= lastCol;
    }
    bool intersects(const Area& other) const
    {
        return other.firstRow <= lastRow && other.lastRow >= firstRow && other.firstCol <= lastCol
               && other.lastCol >= firstCol;
    }
    // Spans every column / every row of the sheet.
    bool spansAllColumns() const { return firstCol == 0 && lastCol == kMaxColumns - 1; }
    bool spansAllRows() const { return firstRow == 0 && lastRow == kMaxRows - 1; }

    friend bool operator==(const Area&, const Area&) = default;
};

// 0 -> "A", 25 -> "Z", 26 -> "AA"; "" outside the sheet.
QString columnName(int col);
// "A" -> 0, "af" -> 31; -1 for anything else.
int columnNumber(const QString& letters);
// (5, 0) -> "A6".
QString cellName(int row, int col);
// The shortest address of an area: "A6", "A6:AF12", "3:4", "C:C", "W:X".
QString areaName(const Area& area);
// Several areas, separated by a blank as the file format keeps them.
QString areasName(const QList<Area>& areas);

// One area; nullopt for anything that is no valid address inside the sheet.
// A block given corner to corner in any order is normalised.
std::optional<Area> parseArea(const QString& address);
// Areas separated by commas ("A7:A20,E7:E20"); nullopt when any is invalid.
std::optional<QList<Area>> parseAreas(const QString& address);

// The parts of `from` that lie outside `cut` (up to four blocks).
QList<Area> subtractArea(const Area& from, const Area& cut);

}  // namespace zav::excel
