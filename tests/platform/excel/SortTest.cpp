/*
 * Sorts ranges on a key column and checks that whole rows move together, with their values, fonts
 * and links, in the order Excel gives to different kinds of value. One test builds a small
 * register through writeRows and checks it both in memory and in the saved file. The others track
 * rows by a number beside the key, or try heading rows and ranges that must be refused.
 */
#include "ExcelTestSupport.h"

using namespace zav::excel;
using zavtest::Saved;

namespace {

// A document review block A6:C(5+n): code with a link, next review date (or
// none) in B, a title in C; a grey font on the rows given.
struct Row
{
    const char* code;
    int day;  // 0: no date
    const char* title;
    bool grey;
};

// Writes from row 6 downwards, leaving row 5 free for a heading outside the sorted block.
void writeRows(Worksheet& sheet, const std::vector<Row>& rows)
{
    int r = 6;
    for (const Row& row : rows) {
        // Quoted text keeps the leading zeros, where a typed "0030" would become the number 30.
        sheet.cell(r, 1).setQuotedText(QString::fromLatin1(row.code));
        sheet.cell(r, 1).addHyperlink(QStringLiteral("/docs/%1.pdf").arg(QString::fromLatin1(row.code)));
        // Without a date the cell in B is left empty, which is what sends such a row to the end.
        if (row.day)
            sheet.cell(r, 2).setDate(QDate(2024, 5, row.day));
        sheet.cell(r, 3).setTyped(QString::fromLatin1(row.title));
        // The grey has to come after the link, as it replaces the link's own colour in column A.
        if (row.grey)
            sheet.cells(r, 1, r, 3).font().setColor(excelRgb(161, 161, 161));
        ++r;
    }
}

}  // namespace

TEST(ExcelSort, RowsMoveWithTheirValuesFormatsAndLinks)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    sheet.range(QStringLiteral("A5")).setText(QStringLiteral("Code"));
    writeRows(sheet, {{"0030", 20, "Gamma", false},
                      {"0010", 0, "Undated", true},
                      {"0020", 3, "Alpha", false},
                      {"0040", 3, "Beta", true}});
    // Set on the whole column after the dates are written, so the undated cell carries the format
    // as well.
    sheet.columns(QStringLiteral("B:B")).setNumberFormat(QStringLiteral("dd-mmm-yy"));
    const Range block = sheet.range(QStringLiteral("A6:C9"));
    block.borders().setLineStyle(LineStyle::Continuous);
    // All the rows look alike, so the guess must find no heading and let row 6 move too. The keys
    // 20, none, 3, 3 put "0020" and "0040" first, then "0030", then "0010".
    block.sort(sheet.range(QStringLiteral("B6:B9")), SortOrder::Ascending, SortHeader::Guess);

    // Stable: the two dated the 3rd keep their order; the undated goes last.
    const QStringList expected = {QStringLiteral("0020"), QStringLiteral("0040"), QStringLiteral("0030"),
                                  QStringLiteral("0010")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sheet.value(6 + i, 1).text, expected[i]);

    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    EXPECT_EQ(s.text(QStringLiteral("A5")), QStringLiteral("Code"));
    for (int i = 0; i < 4; ++i) {
        const QString a = QStringLiteral("A%1").arg(6 + i);
        EXPECT_EQ(s.text(a), expected[i]);
        // The link must follow its row: the address ends in the same code as the cell now holding
        // it.
        EXPECT_EQ(s.hyperlinks.value(a), QStringLiteral("file:///docs/%1.pdf").arg(expected[i]));
        EXPECT_TRUE(saved.style(s, a).quotePrefix);
    }
    EXPECT_EQ(s.text(QStringLiteral("C6")), QStringLiteral("Alpha"));
    EXPECT_EQ(s.text(QStringLiteral("C9")), QStringLiteral("Undated"));
    EXPECT_EQ(s.cell(QStringLiteral("B8")).value, QStringLiteral("45432"));  // 20 May 2024
    // The undated cell may be present in the file for its format alone, so only a value in it
    // counts as wrong.
    EXPECT_FALSE(s.cell(QStringLiteral("B9")).exists && !s.cell(QStringLiteral("B9")).value.isEmpty());
    // The grey font went with "0040" and "0010"; the others keep none.
    const QStringList grey = {QStringLiteral("A7"), QStringLiteral("C7"), QStringLiteral("A9"),
                              QStringLiteral("C9")};
    for (const QString& ref : grey)
        EXPECT_EQ(saved.style(s, ref).fontColor, QStringLiteral("FFA1A1A1")) << ref.toStdString();
    for (const QString& ref : {QStringLiteral("C6"), QStringLiteral("C8")})
        EXPECT_EQ(saved.style(s, ref).fontColor, QString()) << ref.toStdString();
    // The links of the plain rows keep the hyperlink colour.
    for (const QString& ref : {QStringLiteral("A6"), QStringLiteral("A8")})
        EXPECT_EQ(saved.style(s, ref).fontColor, QStringLiteral("FF0563C1")) << ref.toStdString();
    // The hyperlink's own look moved too: underlined text in A.
    EXPECT_EQ(saved.style(s, QStringLiteral("A9")).underline, QStringLiteral("single"));
    // Borders and the column's format are the same on every row.
    EXPECT_EQ(saved.style(s, QStringLiteral("B9")).numberFormat, QStringLiteral("dd-mmm-yy"));
    // The borders were set before the sort. Bottom and top are checked on the last and first rows,
    // where a row moved in from the middle must still have its edge.
    EXPECT_EQ(saved.style(s, QStringLiteral("B9")).bottom, QStringLiteral("thin"));
    EXPECT_EQ(saved.style(s, QStringLiteral("C6")).top, QStringLiteral("thin"));
}

TEST(ExcelSort, OrderOfKinds)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    const QStringList typed = {QStringLiteral("beta"), QStringLiteral(""), QStringLiteral("10"),
                               QStringLiteral("TRUE"), QStringLiteral("Alpha"), QStringLiteral("2"),
                               QStringLiteral("alpha")};
    for (int i = 0; i < typed.size(); ++i) {
        // Typed input yields mixed kinds: "10" and "2" become numbers, "TRUE" a boolean and the
        // empty string an empty cell. Hence 2 sorts before 10, which it would not do as text.
        sheet.cell(i + 1, 1).setTyped(typed[i]);
        sheet.cell(i + 1, 2).setNumber(i);  // where each row came from
    }
    // No heading is named in the sorts below, and row 1 counts as data: "beta" moves away from it.
    const Range all = sheet.range(QStringLiteral("A1:B7"));
    all.sort(sheet.range(QStringLiteral("A1:A7")));
    // Numbers, texts (letter case aside, stable), booleans, empty.
    const std::vector<int> ascending = {5, 2, 4, 6, 0, 3, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sheet.value(i + 1, 2).number, ascending[size_t(i)]) << i;
    all.sort(sheet.range(QStringLiteral("A1:A7")), SortOrder::Descending);
    // Not simply the ascending list reversed: the empty row stays last, and Alpha and alpha, being
    // equal, keep their order 4, 6.
    const std::vector<int> descending = {3, 0, 4, 6, 2, 5, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sheet.value(i + 1, 2).number, descending[size_t(i)]) << i;
}

TEST(ExcelSort, HeadingRowAndRefusals)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    sheet.range(QStringLiteral("A1")).setText(QStringLiteral("Due"));
    sheet.range(QStringLiteral("A2")).setNumber(3);
    sheet.range(QStringLiteral("A3")).setNumber(1);
    // A text above numbers is guessed to be a heading. Taken as data it would have gone below
    // them, since texts sort after numbers.
    sheet.range(QStringLiteral("A1:A3")).sort(sheet.range(QStringLiteral("A1:A3")), SortOrder::Ascending,
                                               SortHeader::Guess);
    EXPECT_EQ(sheet.value(1, 1).text, QStringLiteral("Due"));
    EXPECT_EQ(sheet.value(2, 1).number, 1);
    // Here the heading is stated outright. Descending order would leave "Due" on top in any case,
    // so the check is on the 3 returning to row 2.
    sheet.range(QStringLiteral("A1:A3")).sort(sheet.range(QStringLiteral("A1:A3")), SortOrder::Descending,
                                               SortHeader::Yes);
    EXPECT_EQ(sheet.value(2, 1).number, 3);
    // The key must lie inside the range being sorted.
    EXPECT_THROW(sheet.range(QStringLiteral("A1:A3")).sort(sheet.range(QStringLiteral("C1:C3"))), ExcelError);
    // The merged cells are outside the key column but inside the sorted range, and that is enough
    // for a refusal.
    sheet.range(QStringLiteral("B2:C2")).setMergeCells(true);
    EXPECT_THROW(sheet.range(QStringLiteral("A1:C3")).sort(sheet.range(QStringLiteral("A1:A3"))), ExcelError);
}
