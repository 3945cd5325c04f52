/*
 * Checks what values, formats, links and merges become once a workbook is saved. Each test fills
 * the active sheet through cells and ranges, passes the book to Saved, and compares the sheet read
 * back with what was set. The writes therefore come before the Saved object. Formats are looked up
 * through the cell's style, so a value and its look are checked separately.
 */
#include "ExcelTestSupport.h"

#include "platform/excel/Values.h"

#include <QLocale>

using namespace zav::excel;
using zavtest::Saved;

TEST(ExcelCells, TextStaysTextWhateverItLooksLike)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    // Typed into Excel, several of these would turn into a number, a formula, a date or a boolean.
    // Others test the XML: markup characters, outer spaces, a carriage return, and U+0001, which
    // XML 1.0 does not allow as a plain character.
    const QStringList texts = {QStringLiteral("0012"), QStringLiteral("=SUM(A1:A9)"), QStringLiteral("05-Mar-20"),
                               QStringLiteral("TRUE"), QStringLiteral("+44 20 7946 0000"), QStringLiteral("@user"),
                               QStringLiteral("line one\r\nline two"), QStringLiteral("<&>\"'"),
                               QStringLiteral("  padded  "), QStringLiteral("tab\there\u0001")};
    // cell() counts rows and columns from one, unlike the zero-based Area, so text i lands in A(i
    // + 1).
    for (int i = 0; i < texts.size(); ++i)
        sheet.cell(i + 1, 1).setText(texts[i]);
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    for (int i = 0; i < texts.size(); ++i) {
        const QString ref = QStringLiteral("A%1").arg(i + 1);
        EXPECT_TRUE(s.cell(ref).isText()) << ref.toStdString();
        // Equal text alone would not prove enough: =SUM(A1:A9) has to be stored as a string with
        // no formula beside it.
        EXPECT_TRUE(s.cell(ref).formula.isEmpty()) << ref.toStdString();
        EXPECT_EQ(s.text(ref), texts[i]) << ref.toStdString();
    }
}

TEST(ExcelCells, QuotePrefixOnlyWhereAsked)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    // Same look, one with the apostrophe and one without.
    sheet.range(QStringLiteral("A1:B1")).font().setBold(true);
    sheet.range(QStringLiteral("A1")).setQuotedText(QStringLiteral("0012"));
    sheet.range(QStringLiteral("B1")).setText(QStringLiteral("0012"));
    // setTyped treats its text as keyboard input: the leading apostrophe forces text and is
    // dropped from the value, while plain 4.1 in D1 becomes a number.
    sheet.range(QStringLiteral("C1")).setTyped(QStringLiteral("'4.1"));
    sheet.range(QStringLiteral("D1")).setTyped(QStringLiteral("4.1"));
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    EXPECT_EQ(s.text(QStringLiteral("A1")), QStringLiteral("0012"));
    EXPECT_TRUE(saved.style(s, QStringLiteral("A1")).quotePrefix);
    EXPECT_TRUE(saved.style(s, QStringLiteral("A1")).bold);
    EXPECT_FALSE(saved.style(s, QStringLiteral("B1")).quotePrefix);
    EXPECT_TRUE(saved.style(s, QStringLiteral("B1")).bold);
    // The apostrophe is a flag of the style and not a character of the text, so A1 and B1 need two
    // styles although both are bold and hold 0012.
    EXPECT_NE(s.cell(QStringLiteral("A1")).styleIndex, s.cell(QStringLiteral("B1")).styleIndex);
    EXPECT_EQ(s.text(QStringLiteral("C1")), QStringLiteral("4.1"));
    EXPECT_TRUE(s.cell(QStringLiteral("C1")).isText());
    EXPECT_TRUE(saved.style(s, QStringLiteral("C1")).quotePrefix);
    // Number is the default cell type in the file format, so the type attribute stays empty.
    EXPECT_EQ(s.cell(QStringLiteral("D1")).type, QString());
    EXPECT_EQ(s.cell(QStringLiteral("D1")).value.toDouble(), 4.1);
    EXPECT_FALSE(saved.style(s, QStringLiteral("D1")).quotePrefix);
}

// Rows go to the file in order, each once: what was set from the bottom up,
// rows formatted beyond and between the cells, a merged block over rows whose
// other cells come later, and a filter ending above the last cells all stay.
TEST(ExcelCells, EverythingSetOutOfRowOrderIsWritten)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    sheet.range(QStringLiteral("A30")).setText(QStringLiteral("last, set first"));
    // Row 40 gets no cells and lies below the last one, so its height is the only reason to write
    // it.
    sheet.rows(QStringLiteral("40:40")).setRowHeight(30);
    // A height of zero hides the row, which is how it reads back below.
    sheet.rows(QStringLiteral("35:35")).setRowHeight(0);
    // Formatted before its cells exist: A12 and D12 are filled by the loop that follows, and the
    // row must still keep its own style.
    sheet.rows(QStringLiteral("12:12")).font().setItalic(true);
    for (int row = 20; row >= 2; --row) {
        sheet.cell(row, 1).setNumber(row);
        sheet.cell(row, 4).setText(QStringLiteral("row %1").arg(row));
    }
    sheet.cell(30, 4).addHyperlink(QStringLiteral("https://intranet/doc/30"));
    sheet.rows(QStringLiteral("6:6")).setRowHeight(24);
    Range block = sheet.range(QStringLiteral("B3:C5"));
    block.setMergeCells(true);
    // The block's right edge is column C, so the line has to appear on C3, C4 and C5, even though
    // the merged text sits in B3.
    block.borders(BorderIndex::EdgeRight).setLineStyle(LineStyle::Continuous);
    sheet.range(QStringLiteral("B3")).setText(QStringLiteral("merged"));
    sheet.range(QStringLiteral("A2:D10")).autoFilter();
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    for (int row = 2; row <= 20; ++row) {
        EXPECT_EQ(s.text(QStringLiteral("A%1").arg(row)), QString::number(row)) << row;
        EXPECT_EQ(s.text(QStringLiteral("D%1").arg(row)), QStringLiteral("row %1").arg(row)) << row;
    }
    EXPECT_EQ(s.text(QStringLiteral("A30")), QStringLiteral("last, set first"));
    EXPECT_EQ(s.hyperlinks.value(QStringLiteral("D30")), QStringLiteral("https://intranet/doc/30"));
    EXPECT_EQ(s.rows.value(6).height, 24);
    EXPECT_TRUE(s.rows.value(35).hidden);
    EXPECT_EQ(s.rows.value(40).height, 30);
    // Guards the lookup on the next line, which needs a style index of zero or more.
    ASSERT_GE(s.rows.value(12).style, 0);
    EXPECT_TRUE(saved.file.style(s.rows.value(12).style).italic);
    EXPECT_EQ(s.merges, QStringList{QStringLiteral("B3:C5")});
    EXPECT_EQ(s.text(QStringLiteral("B3")), QStringLiteral("merged"));
    for (const char* ref : {"C3", "C4", "C5"})
        EXPECT_EQ(saved.style(s, QLatin1String(ref)).right, QStringLiteral("thin")) << ref;
    EXPECT_EQ(s.autoFilter, QStringLiteral("A2:D10"));
}

TEST(ExcelCells, NumbersDatesBooleansAndFormulas)
{
    // A default-constructed QLocale is the current default. It is kept so that the writes can run
    // under the C locale, whatever the machine uses, and the old setting can return after them.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    // Set before the cells are filled, so that the dates written to D1 and D2 find a format on
    // their column and keep it, where C1 has to bring its own.
    sheet.columns(QStringLiteral("D:D")).setNumberFormat(QStringLiteral("dd-mmm-yy"));
    sheet.range(QStringLiteral("A1")).setNumber(1234.5);
    sheet.range(QStringLiteral("B1")).setBoolean(true);
    sheet.range(QStringLiteral("C1")).setDate(QDate(2020, 3, 5));       // the column has no format: short date
    sheet.range(QStringLiteral("D1")).setDate(QDate(2020, 3, 5));       // the column's own format
    sheet.range(QStringLiteral("D2")).setTyped(QStringLiteral("05-Mar-20"));
    sheet.range(QStringLiteral("E1")).setDateTime(QDateTime(QDate(2020, 3, 5), QTime(18, 0)));
    // The second argument is the formula's result, stored beside it as the cell's value. The
    // leading equals sign is required here but is not written to the file.
    sheet.range(QStringLiteral("F1")).setFormula(QStringLiteral("=SUM(A1:A1)"), 1234.5);
    sheet.range(QStringLiteral("G1")).setFormula(QStringLiteral("=\"a\"&\"b\""), QStringLiteral("ab"));
    sheet.range(QStringLiteral("H1")).setTyped(QStringLiteral("12%"));
    // Three refusals on one cell: a value that is not a number, a date in 1899, and a formula
    // without its equals sign. Each throws before anything is stored, so A2 must not exist in the
    // saved sheet.
    EXPECT_THROW(sheet.range(QStringLiteral("A2")).setNumber(std::nan("")), ExcelError);
    EXPECT_THROW(sheet.range(QStringLiteral("A2")).setDate(QDate(1899, 1, 1)), ExcelError);
    EXPECT_THROW(sheet.range(QStringLiteral("A2")).setFormula(QStringLiteral("SUM(A1)"), 0), ExcelError);
    QLocale::setDefault(before);

    const CellValue read = sheet.range(QStringLiteral("D2")).value();
    EXPECT_EQ(read.kind, CellValue::Kind::Number);
    EXPECT_TRUE(read.isDate);
    // Dates are numbers counted in days from 30 December 1899. 1 January 2020 is 43831, and 31 +
    // 29 + 4 days more give 43895 for 5 March.
    EXPECT_EQ(read.number, 43895);

    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    EXPECT_EQ(s.cell(QStringLiteral("A1")).value, QStringLiteral("1234.5"));
    EXPECT_EQ(s.cell(QStringLiteral("B1")).type, QStringLiteral("b"));
    EXPECT_EQ(s.cell(QStringLiteral("B1")).value, QStringLiteral("1"));
    EXPECT_EQ(s.cell(QStringLiteral("C1")).value, QStringLiteral("43895"));
    EXPECT_EQ(saved.style(s, QStringLiteral("C1")).numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(s.cell(QStringLiteral("D1")).value, QStringLiteral("43895"));
    EXPECT_EQ(saved.style(s, QStringLiteral("D1")).numberFormat, QStringLiteral("dd-mmm-yy"));
    EXPECT_EQ(s.cell(QStringLiteral("D2")).value, QStringLiteral("43895"));
    EXPECT_EQ(saved.style(s, QStringLiteral("D2")).numberFormat, QStringLiteral("dd-mmm-yy"));
    // The time is a fraction of the day: 18:00 is 18 / 24 = 0.75.
    EXPECT_EQ(s.cell(QStringLiteral("E1")).value.toDouble(), 43895.75);
    EXPECT_EQ(saved.style(s, QStringLiteral("E1")).numberFormat, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    EXPECT_EQ(s.cell(QStringLiteral("F1")).formula, QStringLiteral("SUM(A1:A1)"));
    EXPECT_EQ(s.cell(QStringLiteral("F1")).value, QStringLiteral("1234.5"));
    // The type "str" marks a string that a formula returned, as opposed to text entered in the
    // cell.
    EXPECT_EQ(s.cell(QStringLiteral("G1")).type, QStringLiteral("str"));
    EXPECT_EQ(s.cell(QStringLiteral("G1")).value, QStringLiteral("ab"));
    // The percent sign divides by 100 and also gives the cell its format, so 12% is stored as 0.12
    // and shown with 0%.
    EXPECT_EQ(s.cell(QStringLiteral("H1")).value.toDouble(), 0.12);
    EXPECT_EQ(saved.style(s, QStringLiteral("H1")).numberFormat, QStringLiteral("0%"));
    EXPECT_FALSE(s.cell(QStringLiteral("A2")).exists);
}

TEST(ExcelCells, LongTextIsCutWithAMark)
{
    Workbook book;
    // 40000 characters exceed the 32767 that an Excel cell can hold.
    const QString text = QString(40000, QLatin1Char('a'));
    book.activeSheet().range(QStringLiteral("C3")).setText(text);
    Saved saved(book);
    const QString written = saved.sheet().text(QStringLiteral("C3"));
    // The mark counts towards the limit: the result is exactly kMaxCellText long, so the text
    // gives up room for it.
    EXPECT_EQ(written.size(), kMaxCellText);
    EXPECT_TRUE(written.endsWith(kCutMark));
}

TEST(ExcelCells, HyperlinksAndTheirText)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    // Equipment register: a holder's name linked to his address.
    EXPECT_TRUE(sheet.range(QStringLiteral("O6")).addHyperlink(QStringLiteral("Mailto:ann@example.com"),
                                                               QStringLiteral("Ann Holder")));
    // Document review: the code keeps its text, the link goes to the file.
    sheet.range(QStringLiteral("C6")).setQuotedText(QStringLiteral("0012"));
    // Without a text argument the cell keeps what it has, including its quote flag.
    EXPECT_TRUE(sheet.range(QStringLiteral("C6")).addHyperlink(QStringLiteral("/srv/docs/QP 12 rev A.pdf")));
    // C7 is empty, so the address itself becomes the text.
    EXPECT_TRUE(sheet.range(QStringLiteral("C7")).addHyperlink(QStringLiteral("https://example.com/a?b=1&c=2")));
    sheet.range(QStringLiteral("C8")).setNumber(7);
    // A link leaves a number a number: C8 still holds 7 and not the address.
    EXPECT_TRUE(sheet.range(QStringLiteral("C8")).addHyperlink(QStringLiteral("file:///srv/docs/x.pdf")));
    // Longer than the file format holds: no link, the text stays.
    const QString tooLong = QStringLiteral("https://example.com/") + QString(2100, QLatin1Char('x'));
    // The address is 20 + 2100 = 2120 characters long. It is refused by returning false, not by
    // throwing, and the text is written all the same, without the underline of a link.
    EXPECT_FALSE(sheet.range(QStringLiteral("C9")).addHyperlink(tooLong, QStringLiteral("Too long")));

    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    // The scheme comes back in lower case although it was given as Mailto.
    EXPECT_EQ(s.hyperlinks.value(QStringLiteral("O6")), QStringLiteral("mailto:ann@example.com"));
    EXPECT_EQ(s.text(QStringLiteral("O6")), QStringLiteral("Ann Holder"));
    EXPECT_EQ(saved.style(s, QStringLiteral("O6")).underline, QStringLiteral("single"));
    // A bare path becomes a file URL, with each space written as %20.
    EXPECT_EQ(s.hyperlinks.value(QStringLiteral("C6")), QStringLiteral("file:///srv/docs/QP%2012%20rev%20A.pdf"));
    EXPECT_EQ(s.text(QStringLiteral("C6")), QStringLiteral("0012"));
    EXPECT_TRUE(saved.style(s, QStringLiteral("C6")).quotePrefix);
    EXPECT_EQ(s.hyperlinks.value(QStringLiteral("C7")), QStringLiteral("https://example.com/a?b=1&c=2"));
    EXPECT_EQ(s.text(QStringLiteral("C7")), QStringLiteral("https://example.com/a?b=1&c=2"));
    EXPECT_EQ(s.hyperlinks.value(QStringLiteral("C8")), QStringLiteral("file:///srv/docs/x.pdf"));
    EXPECT_EQ(s.cell(QStringLiteral("C8")).value, QStringLiteral("7"));
    EXPECT_FALSE(s.hyperlinks.contains(QStringLiteral("C9")));
    EXPECT_EQ(s.text(QStringLiteral("C9")), QStringLiteral("Too long"));
    EXPECT_TRUE(saved.style(s, QStringLiteral("C9")).underline.isEmpty());
    EXPECT_EQ(s.hyperlinks.size(), 4);
}

TEST(ExcelCells, MergingKeepsTheFirstValue)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    sheet.range(QStringLiteral("A5")).setText(QStringLiteral("IDENTIFY"));
    // Merging A5:G5 drops this text, since only the first cell's value survives.
    sheet.range(QStringLiteral("B5")).setText(QStringLiteral("lost"));
    Range group = sheet.range(QStringLiteral("A5:G5"));
    group.setMergeCells(true);
    // Red 228, green 223 and blue 236 are E4, DF and EC in hex; the file puts FF in front for
    // alpha, giving FFE4DFEC.
    group.interior().setColor(excelRgb(228, 223, 236));
    sheet.range(QStringLiteral("H5:Q5")).setMergeCells(true);
    // H5:J5 is only part of H5:Q5, yet the whole merge goes, and none of it is among the saved
    // merges.
    sheet.range(QStringLiteral("H5:J5")).setMergeCells(false);  // unmerging frees the block
    sheet.range(QStringLiteral("R5:U5")).setMergeCells(true);
    // A whole column cannot be merged; the call throws and adds no block to the list.
    EXPECT_THROW(sheet.range(QStringLiteral("A:A")).setMergeCells(true), ExcelError);
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    EXPECT_EQ(s.merges, (QStringList{QStringLiteral("A5:G5"), QStringLiteral("R5:U5")}));
    EXPECT_EQ(s.text(QStringLiteral("A5")), QStringLiteral("IDENTIFY"));
    // B5 may be missing or present without text, as a merged cell can be written for its format
    // alone.
    EXPECT_FALSE(s.cells.contains(QStringLiteral("B5")) && !s.text(QStringLiteral("B5")).isEmpty());
    // Every cell of the merged block carries the fill.
    for (const char* ref : {"A5", "D5", "G5"})
        EXPECT_EQ(saved.style(s, QString::fromLatin1(ref)).fillColor, QStringLiteral("FFE4DFEC")) << ref;
}
