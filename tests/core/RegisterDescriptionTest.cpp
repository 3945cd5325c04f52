/*
 * Checks how the description of a register's columns is turned into sort texts, the header arrow,
 * grid columns and an ORDER BY, with no database connection. Each test builds its own copy of one
 * three-column description, so no state passes between them. The sort text links the parts: a
 * header click makes the next text from the current one, reading it gives a column and a
 * direction, and writing those gives the text again. DEFAULT stands for no chosen sort.
 */
#include "core/RegisterDescription.h"
#include "platform/db/SqlDialect.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Three columns: one sorting alone, one with a second key, one without.
RegisterDescription sample()
{
    RegisterDescription d;
    // After the two names and a number come the hidden flag, the centred flag, the ascending and
    // descending sort texts and the searched flag.
    d.columns = {{QStringLiteral("Ref"), QStringLiteral("Identifier"), 2000, false, false, QStringLiteral("Ref"),
                  QStringLiteral("Ref DESC"), true},
                 {QStringLiteral("Owner"), QStringLiteral("Owner"), 1500, false, true, QStringLiteral("Owner, Raised DESC"),
                  QStringLiteral("Owner DESC, Raised DESC"), false},
                 {QStringLiteral("ID"), QStringLiteral("ID"), 800, true, false, {}, {}, false}};
    d.keyColumn = QStringLiteral("ID");
    // Raised is no column of the grid, but Owner's texts use it as their second key, so it has an
    // SQL name here too.
    d.sortColumns = {{QStringLiteral("Ref"), QStringLiteral("t.Ref")},
                     {QStringLiteral("Owner"), QStringLiteral("t.Owner")},
                     {QStringLiteral("Raised"), QStringLiteral("t.Raised")}};
    return d;
}

TEST(RegisterDescription, HeaderClicksToggleThroughTheStoredTexts)
{
    const RegisterDescription d = sample();
    // The direction flips from that of the current text even when another column is clicked: "Ref"
    // is ascending, so Owner starts with its descending text, while from DEFAULT it starts
    // ascending. Letter case counts, as "ref desc" gives "Ref DESC" again. A column without sort
    // texts or an index out of range gives DEFAULT.
    struct Case
    {
        const char* current;
        int column;
        const char* expected;
    } cases[] = {
        {"DEFAULT", 0, "Ref"},          {"Ref", 0, "Ref DESC"},          {"Ref DESC", 0, "Ref"},
        {"Ref", 1, "Owner DESC, Raised DESC"}, {"DEFAULT", 1, "Owner, Raised DESC"},
        {"Owner DESC, Raised DESC", 1, "Owner, Raised DESC"}, {"ref desc", 0, "Ref DESC"},
        {"Ref", 2, "DEFAULT"},          {"Ref", 3, "DEFAULT"},           {"Ref", -1, "DEFAULT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.clickedSortText(QLatin1String(c.current), c.column), QLatin1String(c.expected))
            << c.current << " / " << c.column;
}

TEST(RegisterDescription, SortTextsReadAsColumnAndDirection)
{
    const RegisterDescription d = sample();
    EXPECT_EQ(d.readSort(QStringLiteral("Owner DESC, Raised DESC")), (RegisterSort{1, true}));
    // Reading, unlike the click, ignores case and the spaces around the text.
    EXPECT_EQ(d.readSort(QStringLiteral(" ref ")), (RegisterSort{0, false}));
    EXPECT_EQ(d.readSort(QStringLiteral("DEFAULT")), RegisterSort{});
    EXPECT_EQ(d.readSort(QStringLiteral("Nothing")), RegisterSort{});
    EXPECT_EQ(d.sortText({1, false}), QStringLiteral("Owner, Raised DESC"));
    EXPECT_EQ(d.sortText({2, true}), QStringLiteral("DEFAULT"));
    EXPECT_EQ(d.sortText({}), QStringLiteral("DEFAULT"));
    // Only columns 0 and 1 make the round trip; column 2 has no texts, so it is written as DEFAULT
    // and its index is lost.
    for (int c = 0; c < 2; ++c)
        for (bool desc : {false, true})
            EXPECT_EQ(d.readSort(d.sortText({c, desc})), (RegisterSort{c, desc}));
}

TEST(RegisterDescription, TheSortedColumnAndItsDirectionForTheHeaderArrow)
{
    const RegisterDescription d = sample();
    // Starts as the opposite of the first expected direction, so an argument left unset would
    // show.
    Qt::SortOrder order = Qt::DescendingOrder;
    // The text ends in DESC and still counts as ascending: the whole text is matched, not its last
    // word.
    EXPECT_EQ(d.sortedColumn(QStringLiteral("Owner, Raised DESC"), order), 1);
    EXPECT_EQ(order, Qt::AscendingOrder);
    EXPECT_EQ(d.sortedColumn(QStringLiteral("Ref DESC"), order), 0);
    EXPECT_EQ(order, Qt::DescendingOrder);
    for (const char* none : {"DEFAULT", "", "Nothing"})
        EXPECT_EQ(d.sortedColumn(QLatin1String(none), order), -1) << none;
}

TEST(RegisterDescription, ColumnsSearchAndOrder)
{
    const RegisterDescription d = sample();
    EXPECT_EQ(d.columnIndex(QStringLiteral("owner")), 1);
    EXPECT_EQ(d.columnIndex(QStringLiteral("Nope")), -1);
    EXPECT_EQ(d.searchedColumns(), QStringList{QStringLiteral("Ref")});
    const QList<ui::GridColumn> grid = d.gridColumns();
    ASSERT_EQ(grid.size(), 3);
    EXPECT_EQ(grid[0].caption, QStringLiteral("Identifier"));
    EXPECT_TRUE(grid[2].hidden);
    EXPECT_EQ(grid[1].alignment, Qt::AlignHCenter | Qt::AlignVCenter);
    const db::SqlDialect& sqlite = db::dialectFor(db::Engine::SQLite);
    // An unknown sort text falls back to the key passed in, so the query still has an order.
    EXPECT_EQ(d.orderBy(QStringLiteral("Nothing"), QStringLiteral("t.ID"), sqlite), QStringLiteral("t.ID"));
    EXPECT_NE(d.orderBy(QStringLiteral("Owner DESC, Raised DESC"), QStringLiteral("t.ID"), sqlite), QStringLiteral("t.ID"));
}

}  // namespace
