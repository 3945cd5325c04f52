#include "core/GridSearch.h"
#include "platform/ui/GridModel.h"

#include <gtest/gtest.h>

namespace {

using zav::FindNextGridRow;
using zav::GridSearchResult;

// A grid of (id, title, description, note) rows.
class GridSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setColumns({{.name = QStringLiteral("ID"), .caption = QStringLiteral("ID")},
                         {.name = QStringLiteral("Title"), .caption = QStringLiteral("Title")},
                         {.name = QStringLiteral("Description"), .caption = QStringLiteral("Description")},
                         {.name = QStringLiteral("Note"), .caption = QStringLiteral("Note")}});
    }
    void rows(const QStringList& texts) { grid.setRows(texts); }
    GridSearchResult next(const QString& text, int current, bool underWay) const
    {
        return FindNextGridRow(grid, QStringList{QStringLiteral("Title"), QStringLiteral("Description")}, text,
                               current, underWay);
    }

    zav::ui::GridModel grid;
};

// Seven rows, the text only in rows 2 and 5 (counted from 1), once in the
// title and once in the description, in mixed case.
TEST_F(GridSearchTest, StepsDownThroughTheMatchesAndEndsAtTheBottom)
{
    rows({"1\ta\tb\tpump", "2\tCheck the PUMP\tx", "3\tc\td", "4\te\tf", "5\tg\tReplace the Pump seal",
          "6\th\ti", "7\tj\tk"});
    bool underWay = false;
    int current = 0;
    struct Step
    {
        int row;
        bool underWay;
    };
    // The fourth search starts at the top again.
    const Step expected[] = {{1, true}, {4, true}, {-1, false}, {1, true}};
    for (const Step& step : expected) {
        const GridSearchResult r = next(QStringLiteral("pUmP"), current, underWay);
        EXPECT_EQ(r.row, step.row);
        EXPECT_EQ(r.underWay, step.underWay);
        underWay = r.underWay;
        if (r.row >= 0)
            current = r.row;
    }
}

TEST_F(GridSearchTest, AMatchOnTheLastRowEndsTheSearch)
{
    rows({"1\tvalve\t", "2\tx\t", "3\ty\tvalve"});
    GridSearchResult r = next(QStringLiteral("valve"), 0, true);
    EXPECT_EQ(r.row, 2);
    EXPECT_FALSE(r.underWay);
    r = next(QStringLiteral("valve"), r.row, r.underWay);
    EXPECT_EQ(r.row, 0);
    EXPECT_TRUE(r.underWay);
}

TEST_F(GridSearchTest, WhereTheSearchStartsAndWhatMatches)
{
    rows({"1\t\t", "2\tAlpha beta\t", "3\t\tgamma", "4\tbeta\t", "5\t\t"});
    struct Case
    {
        const char* text;
        int current;
        bool underWay;
        int row;
        bool stillUnderWay;
    };
    const Case cases[] = {
        {"", 0, false, 1, true},           // an empty text: the first row with any text
        {"", 3, true, -1, false},          // ...and nothing below the last text
        {"beta", 3, false, 1, true},       // not under way: from the top, whatever row is current
        {"beta", 1, true, 3, true},        // under way: from the row after the current one
        {"beta", 4, true, -1, false},      // under way from the last row: nothing left
        {" beta", 0, false, 1, true},      // taken as typed: the blank is part of the text
        {"beta ", 0, false, -1, false},    // ...and is not trimmed away
        {"GAMMA", 0, false, 2, true},      // case does not matter
        {"pha be", -1, true, 1, true},     // no current row
        {"note", 0, false, -1, false},     // columns not named are not searched
    };
    for (const Case& c : cases) {
        const GridSearchResult r = next(QString::fromUtf8(c.text), c.current, c.underWay);
        EXPECT_EQ(r.row, c.row) << '"' << c.text << "\" from " << c.current;
        EXPECT_EQ(r.underWay, c.stillUnderWay) << '"' << c.text << "\" from " << c.current;
    }
}

TEST_F(GridSearchTest, EmptyGridAndUnknownColumns)
{
    GridSearchResult r = next(QStringLiteral("x"), -1, true);
    EXPECT_EQ(r.row, -1);
    EXPECT_FALSE(r.underWay);
    rows({"1\tx\t"});
    r = FindNextGridRow(grid, QStringList{QStringLiteral("Nope"), QStringLiteral("Title")}, QStringLiteral("x"), 0,
                        false);
    EXPECT_EQ(r.row, 0);
    EXPECT_FALSE(r.underWay);  // the only row is the last
    r = FindNextGridRow(grid, QList<int>{-1, 0}, QStringLiteral("1"), 0, false);
    EXPECT_EQ(r.row, 0);
}

TEST(ItemCountText, CountsFromOne)
{
    EXPECT_EQ(zav::ItemCountText(-1, 0), QStringLiteral("Item 0 of 0"));
    EXPECT_EQ(zav::ItemCountText(4, 0), QStringLiteral("Item 0 of 0"));
    EXPECT_EQ(zav::ItemCountText(2, 25), QStringLiteral("Item 3 of 25"));
    EXPECT_EQ(zav::ItemCountText(0, 1), QStringLiteral("Item 1 of 1"));
}

}  // namespace
