/*
 * Runs a prefix search over a small grid of tab-separated rows, comparing the row index found for
 * each typed text in column 1, and then tries a column of -1.
 */
#include "core/ComboSearch.h"
#include "platform/ui/GridModel.h"

#include <gtest/gtest.h>

namespace {

// Which row a typed beginning finds: the first from the top, without regard
// to case, in the searched column only.
TEST(ComboSearchTest, FindsTheFirstRowFromTheTopThatBeginsWithTheText)
{
    zav::ui::GridModel rows;
    rows.setColumns({{.name = QStringLiteral("ID"), .caption = QStringLiteral("ID")},
                     {.name = QStringLiteral("Title"), .caption = QStringLiteral("Title")},
                     {.name = QStringLiteral("Details"), .caption = QStringLiteral("Details")}});
    // Row 0 has an empty title, yet an empty typed text must give -1. Rows 1 and 2 share "Safety",
    // so "safety p" passes over row 1 and gives 2. "Fire drills" stands in column 2, so "fire"
    // gives -1.
    rows.setRows({"0\t\t", "5\tSafety\tFire drills", "8\tSafety Plan\t", "7\tSecurity\tSafe rooms",
                  QStringLiteral("9\t\u00d6kologie\t"), QStringLiteral("10\t\u015eantiye\t")});
    const struct
    {
        const char* typed;
        int row;
    } cases[] = {{"s", 1},          {"SAFETY", 1},       {"safety p", 2}, {"sec", 3},  {"fire", -1},
                 {"\u00f6k", 4},    {"\u015fa", 5},      {"sa", 1},       {"x", -1},   {"", -1},
                 {"Safety Plan!", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(zav::FirstRowBeginningWith(rows, 1, QString::fromUtf8(c.typed)), c.row) << c.typed;
    EXPECT_EQ(zav::FirstRowBeginningWith(rows, -1, QStringLiteral("s")), -1);
}

}  // namespace
