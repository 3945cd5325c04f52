/*
 * Translates between A1 text and zero-based Area rectangles, and cuts one rectangle out of
 * another. Reading runs from parseAreas through parseArea to parsePart, which takes one side of a
 * colon and leaves the letters to columnNumber; a failure at any stage refuses the whole text.
 * Writing runs from areasName through areaName to cellName and columnName. Reading expects commas
 * between areas while writing puts blanks there, so a written list of several areas does not parse
 * again.
 */
#include "platform/excel/Address.h"

#include <QStringList>

namespace zav::excel {

QString columnName(int col)
{
    if (col < 0 || col >= kMaxColumns)
        return {};
    QString name;
    // Column letters have no zero digit, so one is taken off before each division. Column 31
    // starts as n = 32: 31 % 26 = 5 gives F, then n = 31 / 26 = 1 gives A, hence "AF".
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

int columnNumber(const QString& letters)
{
    // Three letters keep n at 18278 or below, so the sum cannot overflow.
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int n = 0;
    for (const QChar ch : letters) {
        const char16_t c = ch.toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return -1;
        n = n * 26 + (c - u'A' + 1);
    }
    // "XFD" sums to 24 * 676 + 6 * 26 + 4 = 16384 and gives 16383, the last column; "XFE" is one
    // past it and gives -1.
    return n <= kMaxColumns ? n - 1 : -1;
}

QString cellName(int row, int col)
{
    return columnName(col) + QString::number(row + 1);
}

QString areaName(const Area& area)
{
    // The whole sheet spans both ways, so it fails this test and the next and is written as a
    // block.
    if (area.spansAllColumns() && !area.spansAllRows())
        return QString::number(area.firstRow + 1) + QLatin1Char(':') + QString::number(area.lastRow + 1);
    if (area.spansAllRows() && !area.spansAllColumns())
        return columnName(area.firstCol) + QLatin1Char(':') + columnName(area.lastCol);
    if (area.firstRow == area.lastRow && area.firstCol == area.lastCol)
        return cellName(area.firstRow, area.firstCol);
    return cellName(area.firstRow, area.firstCol) + QLatin1Char(':') + cellName(area.lastRow, area.lastCol);
}

QString areasName(const QList<Area>& areas)
{
    QStringList names;
    for (const Area& area : areas)
        names << areaName(area);
    return names.join(QLatin1Char(' '));
}

namespace {

// One side of an address: letters, digits or both, each with an optional '$'.
struct Part
{
    int row = -1;  // -1: none given
    int col = -1;
};

std::optional<Part> parsePart(QStringView text)
{
    int i = 0;
    const int n = int(text.size());
    Part part;
    if (i < n && text[i] == u'$')
        ++i;
    const int lettersStart = i;
    while (i < n && text[i].isLetter() && text[i].unicode() < 128)
        ++i;
    if (i > lettersStart) {
        part.col = columnNumber(text.mid(lettersStart, i - lettersStart).toString());
        if (part.col < 0)
            return std::nullopt;
        if (i < n && text[i] == u'$')
            ++i;
    }
    const int digitsStart = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    if (i != n)
        return std::nullopt;
    if (i > digitsStart) {
        // Seven digits are enough for 1048576 and keep toInt within an int.
        if (i - digitsStart > 7)
            return std::nullopt;
        const int row = text.mid(digitsStart, i - digitsStart).toInt();
        if (row < 1 || row > kMaxRows)
            return std::nullopt;
        part.row = row - 1;
    } else if (digitsStart > lettersStart && text[digitsStart - 1] == u'$' && part.col >= 0
               && digitsStart - 1 > lettersStart) {
        // "A$" without a row number.
        return std::nullopt;
    }
    if (part.row < 0 && part.col < 0)
        return std::nullopt;
    return part;
}

}  // namespace

std::optional<Area> parseArea(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QStringList sides = text.split(QLatin1Char(':'));
    if (sides.size() > 2)
        return std::nullopt;
    const auto a = parsePart(sides[0]);
    if (!a)
        return std::nullopt;
    if (sides.size() == 1) {
        // A lone "A" or "3" is refused; whole columns and rows need both sides, as in "A:A".
        if (a->row < 0 || a->col < 0)
            return std::nullopt;
        return Area::cell(a->row, a->col);
    }
    const auto b = parsePart(sides[1]);
    if (!b)
        return std::nullopt;
    Area area;
    if (a->row >= 0 && a->col >= 0 && b->row >= 0 && b->col >= 0) {
        area = {std::min(a->row, b->row), std::min(a->col, b->col), std::max(a->row, b->row),
                std::max(a->col, b->col)};
    } else if (a->col < 0 && b->col < 0) {
        area = Area::wholeRows(std::min(a->row, b->row), std::max(a->row, b->row));
    } else if (a->row < 0 && b->row < 0) {
        area = Area::wholeColumns(std::min(a->col, b->col), std::max(a->col, b->col));
    } else {
        // The two sides are of different kinds, as in "A1:3" or "3:C".
        return std::nullopt;
    }
    return area;
}

std::optional<QList<Area>> parseAreas(const QString& address)
{
    QList<Area> areas;
    for (const QString& piece : address.split(QLatin1Char(','))) {
        const auto area = parseArea(piece);
        if (!area)
            return std::nullopt;
        areas << *area;
    }
    return areas;
}

QList<Area> subtractArea(const Area& from, const Area& cut)
{
    if (!from.intersects(cut))
        return {from};
    QList<Area> rest;
    if (cut.firstRow > from.firstRow)
        rest << Area{from.firstRow, from.firstCol, cut.firstRow - 1, from.lastCol};
    if (cut.lastRow < from.lastRow)
        rest << Area{cut.lastRow + 1, from.firstCol, from.lastRow, from.lastCol};
    // The side pieces cover only the rows shared with the cut, so no two pieces overlap. Taking
    // C4:C6 from A1:E10 leaves A1:E3 above, A7:E10 below, A4:B6 on the left and D4:E6 on the
    // right.
    const int top = std::max(from.firstRow, cut.firstRow);
    const int bottom = std::min(from.lastRow, cut.lastRow);
    if (cut.firstCol > from.firstCol)
        rest << Area{top, from.firstCol, bottom, cut.firstCol - 1};
    if (cut.lastCol < from.lastCol)
        rest << Area{top, cut.lastCol + 1, bottom, from.lastCol};
    return rest;
}

}  // namespace zav::excel
