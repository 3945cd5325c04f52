/*
 * Pins down how cell addresses as text turn into zero-based numbers and back. Tables of cases run
 * through the parsing and naming functions in both directions, and later tests read lists of areas
 * and cut one area out of another. An Area is given as first row, first column, last row, last
 * column, with both ends included, so A2 is {1, 0, 1, 0}.
 */
#include "platform/excel/Address.h"

#include <gtest/gtest.h>

using namespace zav::excel;

TEST(ExcelAddress, ColumnNamesRoundTrip)
{
    // Letters count in base 26 without a zero: AF is 1 * 26 + 6 = 32, less one for the zero-based
    // column, 31. The cases sit where a letter is added, such as 701 to 702.
    const struct
    {
        int col;
        const char* name;
    } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {31, "AF"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"},
                 {16383, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(columnName(c.col), QString::fromLatin1(c.name)) << c.col;
        EXPECT_EQ(columnNumber(QString::fromLatin1(c.name)), c.col) << c.name;
        EXPECT_EQ(columnNumber(QString::fromLatin1(c.name).toLower()), c.col) << c.name;
    }
    EXPECT_EQ(columnName(16384), QString());
    EXPECT_EQ(columnNumber(QStringLiteral("XFE")), -1);
    EXPECT_EQ(columnNumber(QStringLiteral("A1")), -1);
    EXPECT_EQ(columnNumber(QString()), -1);
}

TEST(ExcelAddress, ParsesTheFormsTheReportsUse)
{
    // Swapped corners and dollar signs come down to one normal form. Whole rows and columns are
    // stored with their full extent, which areaName shortens again.
    const struct
    {
        const char* text;
        Area area;
        const char* name;
    } cases[] = {
        {"A2", {1, 0, 1, 0}, "A2"},
        {"A6:AF12", {5, 0, 11, 31}, "A6:AF12"},
        {"AF12:A6", {5, 0, 11, 31}, "A6:AF12"},
        {"$B$3:$D9", {2, 1, 8, 3}, "B3:D9"},
        {"3:4", {2, 0, 3, kMaxColumns - 1}, "3:4"},
        {"1:1", {0, 0, 0, kMaxColumns - 1}, "1:1"},
        {"C:C", {0, 2, kMaxRows - 1, 2}, "C:C"},
        {"W:X", {0, 22, kMaxRows - 1, 23}, "W:X"},
        {" e6:e42 ", {5, 4, 41, 4}, "E6:E42"},
        {"XFD1048576", {kMaxRows - 1, kMaxColumns - 1, kMaxRows - 1, kMaxColumns - 1}, "XFD1048576"},
    };
    for (const auto& c : cases) {
        const auto area = parseArea(QString::fromLatin1(c.text));
        ASSERT_TRUE(area.has_value()) << c.text;
        EXPECT_EQ(*area, c.area) << c.text;
        EXPECT_EQ(areaName(*area), QString::fromLatin1(c.name)) << c.text;
    }
}

TEST(ExcelAddress, RefusesWhatExcelRefuses)
{
    for (const char* text : {"", "A", "1", "A0", "A1048577", "XFE1", "A1:B", "A:1", "A1:B2:C3", "A-1", "1A", "A$",
                             "A1 B2", "Ä1", "A1,"}) {
        EXPECT_FALSE(parseArea(QString::fromUtf8(text)).has_value()) << text;
    }
}

TEST(ExcelAddress, SeveralAreas)
{
    const auto areas = parseAreas(QStringLiteral("A7:A20,E7:E20"));
    ASSERT_TRUE(areas.has_value());
    ASSERT_EQ(areas->size(), 2);
    // Commas separate the areas on reading, spaces on naming.
    EXPECT_EQ(areasName(*areas), QStringLiteral("A7:A20 E7:E20"));
    EXPECT_FALSE(parseAreas(QStringLiteral("A7:A20,,E7")).has_value());
}

TEST(ExcelAddress, SubtractingLeavesTheRestInBlocks)
{
    const Area from{5, 0, 20, 7};  // A6:H21
    const Area cut{9, 0, 9, 7};    // A10:H10
    const QList<Area> rest = subtractArea(from, cut);
    // A6:H21 holds 16 * 8 = 128 cells and the cut 8, so 120 must remain; a lost or overlapping
    // block would change the sum.
    int cells = 0;
    for (const Area& a : rest) {
        EXPECT_FALSE(a.intersects(cut));
        EXPECT_TRUE(from.contains(a));
        cells += a.rowCount() * a.columnCount();
    }
    EXPECT_EQ(cells, 16 * 8 - 8);
    // A cut in the middle leaves four blocks around it.
    EXPECT_EQ(subtractArea({0, 0, 9, 9}, {4, 4, 5, 5}).size(), 4);
    EXPECT_TRUE(subtractArea({0, 0, 1, 1}, {0, 0, 3, 3}).isEmpty());
    EXPECT_EQ(subtractArea({0, 0, 1, 1}, {5, 5, 6, 6}), QList<Area>{Area({0, 0, 1, 1})});
}
