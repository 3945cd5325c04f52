/*
 * Checks fonts, fills, borders, alignment, sizes and outline by what the saved file holds. The
 * tests format cells, rows and columns in a chosen order, build a Saved and look up the styles,
 * rows and columns in it. Order matters throughout: where two calls touch the same property of a
 * cell, the later one is expected to win, however wide its range. Properties that a later call
 * doesn't touch must keep their earlier value.
 */
#include "ExcelTestSupport.h"

using namespace zav::excel;
using zavtest::Saved;
using zavtest::XStyle;

namespace {

// The report frame on a sheet with columns A to E and three data rows (6 to
// 8), in the order its steps run.
void buildFrame(Worksheet& sheet)
{
    sheet.range(QStringLiteral("A2")).setText(QStringLiteral("EQUIPMENT REGISTER"));
    sheet.range(QStringLiteral("A2")).font().setSize(20);
    sheet.range(QStringLiteral("A2")).font().setBold(true);
    sheet.rows(QStringLiteral("3:4")).setRowHeight(8);
    const QStringList headings = {QStringLiteral("Item"), QStringLiteral("Type"), QStringLiteral("Details"),
                                  QStringLiteral("Next Service"), QStringLiteral("Holder")};
    // The list counts from 0 and sheet.cell() from 1, for rows and columns alike.
    for (int c = 0; c < headings.size(); ++c)
        sheet.cell(5, c + 1).setText(headings[c]);
    Range heading = sheet.range(QStringLiteral("A5:E5"));
    // 16777215 is FFFFFF, white, and the fill 8421504 below is 808080, a grey; both read the same
    // in either byte order.
    heading.font().setColor(16777215);
    heading.interior().setPattern(Pattern::Solid);
    heading.interior().setPatternColorIndex(xlAutomatic);
    heading.interior().setColor(8421504);
    heading.interior().setTintAndShade(0);
    heading.interior().setPatternTintAndShade(0);
    heading.font().setSize(10);
    heading.font().setBold(true);
    heading.setVerticalAlignment(VAlign::Bottom);
    // Column formats are set while rows 6 to 8 are still empty, so the cells written later must
    // pick them up, as must C5, which already has its text.
    sheet.columns(QStringLiteral("C:C")).setColumnWidth(40);
    sheet.columns(QStringLiteral("C:C")).setWrapText(true);
    sheet.columns(QStringLiteral("D:D")).setNumberFormat(QStringLiteral("dd-mmm-yy"));
    for (int c = 1; c <= 5; ++c) {
        sheet.cell(5, c).borders(BorderIndex::EdgeBottom).setLineStyle(LineStyle::Continuous);
        sheet.cell(5, c).borders(BorderIndex::EdgeBottom).setWeight(BorderWeight::Thin);
    }
    // The heading cells are bold already; formatting the row as a whole also reaches the cells to
    // the right of E.
    sheet.rows(QStringLiteral("5:5")).font().setBold(true);
    for (int r = 6; r <= 8; ++r) {
        sheet.cell(r, 1).setQuotedText(QStringLiteral("IM-%1").arg(r));
        sheet.cell(r, 2).setText(QStringLiteral("Gauge"));
        sheet.cell(r, 3).setText(QStringLiteral("Pressure gauge, bay %1").arg(r));
        // Row 7 gets no date, which leaves D7 an empty cell inside the bordered block.
        if (r != 7)
            sheet.cell(r, 4).setDate(QDate(2024, 1, r));
        sheet.cell(r, 5).setText(QStringLiteral("Ann"));
    }
    Range block = sheet.range(QStringLiteral("A6:E8"));
    block.borders(BorderIndex::DiagonalDown).setLineStyle(LineStyle::None);
    block.borders(BorderIndex::DiagonalUp).setLineStyle(LineStyle::None);
    block.borders(BorderIndex::EdgeLeft).setLineStyle(LineStyle::Continuous);
    // Rows 5 and 6 share this edge. Clearing it here leaves row 6 without a top line but must not
    // wipe the bottom line that row 5 was given for itself.
    block.borders(BorderIndex::EdgeTop).setLineStyle(LineStyle::None);
    block.borders(BorderIndex::EdgeBottom).setLineStyle(LineStyle::Continuous);
    block.borders(BorderIndex::EdgeRight).setLineStyle(LineStyle::Continuous);
    block.borders(BorderIndex::InsideVertical).setLineStyle(LineStyle::Continuous);
    // Each inside line shows on two cells: the one between rows 6 and 7 is the bottom of A6 and
    // the top of A7.
    block.borders(BorderIndex::InsideHorizontal).setLineStyle(LineStyle::Continuous);
    sheet.range(QStringLiteral("A5:E8")).autoFilter();
    sheet.range(QStringLiteral("A12")).setText(QStringLiteral("Printed on today"));
    Range small = sheet.range(QStringLiteral("6:13"));
    // Rows 6 to 13 go past the block, so the note in A12 and empty rows such as 13 get the small
    // size as well.
    small.font().setSize(8);
    small.setVerticalAlignment(VAlign::Top);
    sheet.range(QStringLiteral("A6")).select();
}

}  // namespace

TEST(ExcelFormats, ReportFrame)
{
    Workbook book;
    buildFrame(book.activeSheet());
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();

    const XStyle title = saved.style(s, QStringLiteral("A2"));
    EXPECT_EQ(title.fontSize, 20);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(s.rows.value(3).height, 8);
    EXPECT_EQ(s.rows.value(4).height, 8);

    for (const char* ref : {"A5", "C5", "E5"}) {
        const XStyle h = saved.style(s, QString::fromLatin1(ref));
        EXPECT_EQ(h.fontColor, QStringLiteral("FFFFFFFF")) << ref;
        EXPECT_EQ(h.pattern, QStringLiteral("solid")) << ref;
        EXPECT_EQ(h.fillColor, QStringLiteral("FF808080")) << ref;
        EXPECT_EQ(h.fontSize, 10) << ref;
        EXPECT_TRUE(h.bold) << ref;
        // The data block's "no top edge" leaves the heading's own line alone.
        EXPECT_EQ(h.bottom, QStringLiteral("thin")) << ref;
        EXPECT_EQ(h.left, QString()) << ref;
    }
    // The heading cell in the wrapped column also wraps.
    EXPECT_TRUE(saved.style(s, QStringLiteral("C5")).wrap);
    // Row 5 is bold as a whole row, so an empty cell beyond the headings is.
    const zavtest::XRow row5 = s.rows.value(5);
    // Stops the test before a negative index, which is no style, reaches style().
    ASSERT_GE(row5.style, 0);
    EXPECT_TRUE(saved.file.style(row5.style).bold);

    // Block borders: outer edges, inside lines, no top edge, no diagonals.
    const struct
    {
        const char* ref;
        const char* left;
        const char* top;
        const char* right;
        const char* bottom;
    } edges[] = {
        {"A6", "thin", "", "thin", "thin"}, {"C6", "thin", "", "thin", "thin"}, {"E6", "thin", "", "thin", "thin"},
        {"A7", "thin", "thin", "thin", "thin"}, {"D7", "thin", "thin", "thin", "thin"},
        {"E8", "thin", "thin", "thin", "thin"},
    };
    // Row 6 has no top line because of the cleared edge; rows 7 and 8 get theirs from the inside
    // lines. The samples take in corners, a middle cell and the empty D7.
    for (const auto& e : edges) {
        const QString ref = QString::fromLatin1(e.ref);
        // D7 has no value, so it is in the file merely for its format; without a cell entry its
        // borders would be lost.
        ASSERT_TRUE(s.cell(ref).exists) << e.ref;
        const XStyle st = saved.style(s, ref);
        EXPECT_EQ(st.left, QString::fromLatin1(e.left)) << e.ref;
        EXPECT_EQ(st.top, QString::fromLatin1(e.top)) << e.ref;
        EXPECT_EQ(st.right, QString::fromLatin1(e.right)) << e.ref;
        EXPECT_EQ(st.bottom, QString::fromLatin1(e.bottom)) << e.ref;
        EXPECT_EQ(st.diagonal, QString()) << e.ref;
        EXPECT_EQ(st.fontSize, 8) << e.ref;
        EXPECT_EQ(st.vAlign, QStringLiteral("top")) << e.ref;
    }
    // Outside the block no border.
    EXPECT_EQ(saved.style(s, QStringLiteral("A12")).left, QString());
    EXPECT_EQ(saved.style(s, QStringLiteral("A12")).fontSize, 8);

    // Whole-column formats meet the cells and the small print.
    const XStyle details = saved.style(s, QStringLiteral("C7"));
    // Wrap comes from column C and size 8 from rows 6 to 13; neither call may undo the other.
    EXPECT_TRUE(details.wrap);
    EXPECT_EQ(details.fontSize, 8);
    EXPECT_EQ(saved.style(s, QStringLiteral("D6")).numberFormat, QStringLiteral("dd-mmm-yy"));
    // An empty cell of the date column inside the block keeps its borders.
    EXPECT_EQ(s.cell(QStringLiteral("D7")).value, QString());
    EXPECT_EQ(saved.style(s, QStringLiteral("D7")).numberFormat, QStringLiteral("dd-mmm-yy"));
    // An empty cell where a formatted row crosses a formatted column gets both.
    ASSERT_TRUE(s.cell(QStringLiteral("C10")).exists);
    // In an xlsx file a cell without an entry takes one style, from its row or else its column,
    // and the two are not merged. C10 therefore needs an entry holding both.
    EXPECT_TRUE(saved.style(s, QStringLiteral("C10")).wrap);
    EXPECT_EQ(saved.style(s, QStringLiteral("C10")).fontSize, 8);
    // A column's own format for the cells nobody wrote.
    const zavtest::XColumn* c = s.column(3);
    ASSERT_NE(c, nullptr);
    // The file holds the width with a fixed 0.7109375 added, so 40 is stored as 40.7109375.
    EXPECT_EQ(c->width, 40 + 0.7109375);
    EXPECT_TRUE(saved.file.style(c->style).wrap);
    const zavtest::XRow row13 = s.rows.value(13);
    // Nothing was written into row 13, so its size has to come from the row's own style.
    ASSERT_GE(row13.style, 0);
    EXPECT_EQ(saved.file.style(row13.style).fontSize, 8);

    EXPECT_EQ(s.autoFilter, QStringLiteral("A5:E8"));
    EXPECT_EQ(s.activeCell, QStringLiteral("A6"));
}

TEST(ExcelFormats, LaterCallsWinWhateverTheirRange)
{
    // A1 and B1 together meet both orders: A1 a cell call and then a wider one, B1 a wider call
    // and then one on the cell itself.
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    sheet.range(QStringLiteral("A1")).setText(QStringLiteral("a"));
    sheet.range(QStringLiteral("B1")).setText(QStringLiteral("b"));
    sheet.range(QStringLiteral("A1")).font().setBold(true);
    sheet.rows(QStringLiteral("1:1")).font().setBold(false);  // after the cell: A1 loses it
    sheet.rows(QStringLiteral("1:1")).font().setItalic(true);
    sheet.range(QStringLiteral("B1")).font().setItalic(false);  // after the row: B1 loses it
    sheet.columns(QStringLiteral("A:B")).font().setColor(excelRgb(255, 0, 0));
    // Automatic takes back the column's red for B1 alone and is stored as no colour at all.
    sheet.range(QStringLiteral("B1")).font().setColorIndex(xlAutomatic);
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    const XStyle a = saved.style(s, QStringLiteral("A1"));
    const XStyle b = saved.style(s, QStringLiteral("B1"));
    EXPECT_FALSE(a.bold);
    EXPECT_TRUE(a.italic);
    EXPECT_EQ(a.fontColor, QStringLiteral("FFFF0000"));
    EXPECT_FALSE(b.italic);
    EXPECT_EQ(b.fontColor, QString());
}

TEST(ExcelFormats, RowsFormattedOneByOneAlikeKeepTheirOwnOrder)
{
    // Each row of a block gets its own grey font or its own fill, in turns,
    // with whole-column formats after and a cell format between them: bands
    // of rows alike share their cut, bands apart do not.
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    for (int r = 1; r <= 12; ++r) {
        for (int c = 1; c <= 4; ++c)
            sheet.cell(r, c).setText(QStringLiteral("r%1c%2").arg(r).arg(c));
        // Rows 1, 4, 7 and 10 get grey in A and B; rows 2, 5, 8 and 11 get yellow in B and C; rows
        // 3, 6, 9 and 12 get neither.
        if (r % 3 == 1)
            sheet.range(QStringLiteral("A%1:B%1").arg(r)).font().setColor(excelRgb(161, 161, 161));
        else if (r % 3 == 2)
            sheet.range(QStringLiteral("B%1:C%1").arg(r)).interior().setColor(excelRgb(255, 255, 0));
    }
    sheet.range(QStringLiteral("B7")).font().setBold(true);
    // Coming later, red replaces the grey in B, while A, outside the column, keeps FFA1A1A1.
    sheet.columns(QStringLiteral("B:B")).font().setColor(excelRgb(255, 0, 0));
    sheet.columns(QStringLiteral("C:D")).setHorizontalAlignment(HAlign::Center);
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    for (int r = 1; r <= 12; ++r) {
        const XStyle a = saved.style(s, QStringLiteral("A%1").arg(r));
        const XStyle b = saved.style(s, QStringLiteral("B%1").arg(r));
        const XStyle c = saved.style(s, QStringLiteral("C%1").arg(r));
        const XStyle d = saved.style(s, QStringLiteral("D%1").arg(r));
        EXPECT_EQ(a.fontColor, r % 3 == 1 ? QStringLiteral("FFA1A1A1") : QString()) << r;
        EXPECT_EQ(b.fontColor, QStringLiteral("FFFF0000")) << r;
        // The column call changed the colour and nothing else, so B7 stays bold.
        EXPECT_EQ(b.bold, r == 7) << r;
        EXPECT_EQ(b.fillColor, r % 3 == 2 ? QStringLiteral("FFFFFF00") : QString()) << r;
        EXPECT_EQ(c.fillColor, r % 3 == 2 ? QStringLiteral("FFFFFF00") : QString()) << r;
        EXPECT_EQ(c.hAlign, QStringLiteral("center")) << r;
        EXPECT_EQ(d.hAlign, QStringLiteral("center")) << r;
        EXPECT_TRUE(d.fillColor.isEmpty()) << r;
    }
}

TEST(ExcelFormats, CellByCellFormatsDownAColumnKeepTheirOrder)
{
    // Red then blue on C2 and red again on C2: the last call wins, though
    // the first red lies on the cell just above. Links down a column keep
    // their look, and a later format of one linked cell wins over it.
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    sheet.cell(1, 3).font().setColor(excelRgb(255, 0, 0));
    sheet.cell(2, 3).font().setColor(excelRgb(0, 0, 255));
    // C1 was made red as well, but this call comes after the blue on C2. Joined to C1's call, it
    // would land before the blue and C2 would end up blue.
    sheet.cell(2, 3).font().setColor(excelRgb(255, 0, 0));
    sheet.cell(3, 3).font().setColor(excelRgb(0, 0, 255));
    for (int r = 5; r <= 9; ++r) {
        sheet.cell(r, 1).setText(QStringLiteral("r%1").arg(r));
        // A link brings its own look, blue 0563C1 with a single underline, and a plain path is
        // stored as a file URL.
        sheet.cell(r, 1).addHyperlink(QStringLiteral("/srv/docs/%1.pdf").arg(r));
        sheet.cell(r, 2).setHorizontalAlignment(HAlign::Center);
        // Just the colour is replaced here: A7 turns green and keeps the link's underline.
        if (r == 7)
            sheet.cell(r, 1).font().setColor(excelRgb(0, 128, 0));
    }
    sheet.cell(10, 1).setText(QStringLiteral("plain"));
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    EXPECT_EQ(saved.style(s, QStringLiteral("C1")).fontColor, QStringLiteral("FFFF0000"));
    EXPECT_EQ(saved.style(s, QStringLiteral("C2")).fontColor, QStringLiteral("FFFF0000"));
    EXPECT_EQ(saved.style(s, QStringLiteral("C3")).fontColor, QStringLiteral("FF0000FF"));
    for (int r = 5; r <= 9; ++r) {
        const XStyle a = saved.style(s, QStringLiteral("A%1").arg(r));
        EXPECT_EQ(a.fontColor, r == 7 ? QStringLiteral("FF008000") : QStringLiteral("FF0563C1")) << r;
        EXPECT_EQ(a.underline, QStringLiteral("single")) << r;
        EXPECT_EQ(s.hyperlinks.value(QStringLiteral("A%1").arg(r)), QStringLiteral("file:///srv/docs/%1.pdf").arg(r));
    }
    EXPECT_EQ(saved.style(s, QStringLiteral("A10")).fontColor, QString());
    EXPECT_EQ(saved.style(s, QStringLiteral("A10")).underline, QString());
}

TEST(ExcelFormats, FillsFontsAndBorderVariants)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    // A section title: white darkened by a quarter, 10-point bold underlined.
    Range title = sheet.range(QStringLiteral("A6:H6"));
    title.interior().setPattern(Pattern::Solid);
    title.interior().setPatternColorIndex(xlAutomatic);
    title.interior().setTintAndShade(-0.249977111117893);
    title.font().setSize(10);
    title.font().setFontStyle(QStringLiteral("Bold"));
    title.font().setUnderline(Underline::Single);
    // Palette colours: black fill, white font.
    Range heads = sheet.range(QStringLiteral("A3:N3"));
    heads.interior().setColorIndex(1);
    heads.font().setColorIndex(2);
    heads.font().setItalic(true);
    // Takes the fill from B3 alone; its white font must stay.
    sheet.range(QStringLiteral("B3")).interior().setColorIndex(xlNone);
    // Borders of every kind around one block.
    Range box = sheet.range(QStringLiteral("B9:C10"));
    // Without an index, this draws the outer edges and the lines between the cells; the calls
    // below then change single edges.
    box.borders().setLineStyle(LineStyle::Continuous);
    box.borders(BorderIndex::EdgeTop).setWeight(BorderWeight::Thick);
    box.borders(BorderIndex::EdgeBottom).setLineStyle(LineStyle::Double);
    box.borders(BorderIndex::EdgeLeft).setLineStyle(LineStyle::Dash);
    // The saved line type comes from style and weight together: Dash with Medium becomes
    // mediumDashed.
    box.borders(BorderIndex::EdgeLeft).setWeight(BorderWeight::Medium);
    box.borders(BorderIndex::EdgeRight).setColor(excelRgb(255, 0, 0));
    sheet.range(QStringLiteral("E9")).borders(BorderIndex::DiagonalDown).setLineStyle(LineStyle::Continuous);
    sheet.range(QStringLiteral("E10")).borders(BorderIndex::DiagonalUp).setLineStyle(LineStyle::Dot);
    // E11 gets weights and no line style; setting a weight on a bare edge must draw a line by
    // itself.
    sheet.range(QStringLiteral("E11")).borders(BorderIndex::DiagonalUp).setWeight(BorderWeight::Thin);
    sheet.range(QStringLiteral("E11")).borders(BorderIndex::DiagonalDown).setWeight(BorderWeight::Thin);
    sheet.range(QStringLiteral("F9")).setHorizontalAlignment(HAlign::Center);
    sheet.range(QStringLiteral("F10")).setHorizontalAlignment(HAlign::Right);
    sheet.range(QStringLiteral("F11")).setHorizontalAlignment(HAlign::Left);
    sheet.range(QStringLiteral("F11")).setVerticalAlignment(VAlign::Center);
    // Each value lies outside what is accepted: a size above 0, a tint from -1 to 1, a palette
    // index up to 56, a known style name. The title's checks further down also show that the
    // failed calls left its formats as they were.
    EXPECT_THROW(title.font().setSize(0), ExcelError);
    EXPECT_THROW(title.interior().setTintAndShade(-1.5), ExcelError);
    EXPECT_THROW(title.font().setColorIndex(57), ExcelError);
    EXPECT_THROW(title.font().setFontStyle(QStringLiteral("Heavy")), ExcelError);

    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    for (const char* ref : {"A6", "H6"}) {
        const XStyle t = saved.style(s, QString::fromLatin1(ref));
        EXPECT_EQ(t.pattern, QStringLiteral("solid")) << ref;
        EXPECT_EQ(t.fillColor, QStringLiteral("FFBFBFBF")) << ref;
        EXPECT_EQ(t.fontSize, 10) << ref;
        EXPECT_TRUE(t.bold) << ref;
        EXPECT_FALSE(t.italic) << ref;
        EXPECT_EQ(t.underline, QStringLiteral("single")) << ref;
    }
    EXPECT_EQ(saved.style(s, QStringLiteral("A3")).fillColor, QStringLiteral("FF000000"));
    EXPECT_EQ(saved.style(s, QStringLiteral("A3")).fontColor, QStringLiteral("FFFFFFFF"));
    EXPECT_TRUE(saved.style(s, QStringLiteral("N3")).italic);
    EXPECT_EQ(saved.style(s, QStringLiteral("B3")).pattern, QString());
    EXPECT_EQ(saved.style(s, QStringLiteral("B3")).fontColor, QStringLiteral("FFFFFFFF"));

    const XStyle b9 = saved.style(s, QStringLiteral("B9"));
    // B9 is the top left corner of the box and C10 the bottom right, so each shows two outer edges
    // and two inside lines.
    EXPECT_EQ(b9.top, QStringLiteral("thick"));
    EXPECT_EQ(b9.left, QStringLiteral("mediumDashed"));
    EXPECT_EQ(b9.right, QStringLiteral("thin"));  // inside line
    EXPECT_EQ(b9.bottom, QStringLiteral("thin"));
    const XStyle c10 = saved.style(s, QStringLiteral("C10"));
    EXPECT_EQ(c10.bottom, QStringLiteral("double"));
    EXPECT_EQ(c10.right, QStringLiteral("thin"));
    EXPECT_EQ(c10.rightColor, QStringLiteral("FFFF0000"));
    EXPECT_EQ(c10.top, QStringLiteral("thin"));
    EXPECT_EQ(c10.left, QStringLiteral("thin"));
    const XStyle e9 = saved.style(s, QStringLiteral("E9"));
    EXPECT_TRUE(e9.diagonalDown);
    EXPECT_FALSE(e9.diagonalUp);
    EXPECT_EQ(e9.diagonal, QStringLiteral("thin"));
    const XStyle e10 = saved.style(s, QStringLiteral("E10"));
    EXPECT_TRUE(e10.diagonalUp);
    EXPECT_EQ(e10.diagonal, QStringLiteral("dotted"));
    const XStyle e11 = saved.style(s, QStringLiteral("E11"));
    // One cell holds both directions at once, each switched on by its own call.
    EXPECT_TRUE(e11.diagonalUp && e11.diagonalDown);
    EXPECT_EQ(saved.style(s, QStringLiteral("F9")).hAlign, QStringLiteral("center"));
    EXPECT_EQ(saved.style(s, QStringLiteral("F10")).hAlign, QStringLiteral("right"));
    EXPECT_EQ(saved.style(s, QStringLiteral("F11")).hAlign, QStringLiteral("left"));
    EXPECT_EQ(saved.style(s, QStringLiteral("F11")).vAlign, QStringLiteral("center"));
}

TEST(ExcelFormats, WidthsHiddenColumnsHeightsAndOutline)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    sheet.columns(QStringLiteral("W:X")).setColumnWidth(12);
    // Width 0 hides X and leaves W, which shared the call before, at 12.
    sheet.columns(QStringLiteral("X:X")).setColumnWidth(0);
    for (const char* group : {"D:F", "J:Q", "AA:AE"})
        sheet.columns(QString::fromLatin1(group)).group();
    // The width comes after the grouping and must survive the hiding that follows: E is hidden and
    // still stores 15.7109375.
    sheet.columns(QStringLiteral("E:E")).setColumnWidth(15);
    // Level 1 shows just what lies outside the groups, so the three groups close.
    sheet.showOutlineLevels(1, 1);
    sheet.range(QStringLiteral("7:9")).setRowHeight(46);
    sheet.range(QStringLiteral("10:10")).setRowHeight(0);
    // 256 and 410 are just past Excel's limits of 255 characters and 409 points; A1:B2 is neither
    // whole columns nor whole rows, which group() needs.
    EXPECT_THROW(sheet.range(QStringLiteral("A1")).setColumnWidth(256), ExcelError);
    EXPECT_THROW(sheet.range(QStringLiteral("A1")).setRowHeight(410), ExcelError);
    EXPECT_THROW(sheet.range(QStringLiteral("A1:B2")).group(), ExcelError);

    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    const auto column = [&](const char* name) {
        // columnNumber() counts from 0 and s.column() from 1: D is 3 and is looked up as 4. A
        // column without an entry gives a default XColumn, so the checks on it need no null test.
        const zavtest::XColumn* c = s.column(columnNumber(QString::fromLatin1(name)) + 1);
        return c ? *c : zavtest::XColumn{};
    };
    EXPECT_FALSE(column("W").hidden);
    EXPECT_EQ(column("W").width, 12 + 0.7109375);
    EXPECT_TRUE(column("X").hidden);
    for (const char* name : {"D", "E", "F", "J", "Q", "AA", "AE"}) {
        EXPECT_TRUE(column(name).hidden) << name;
        EXPECT_EQ(column(name).outlineLevel, 1) << name;
    }
    EXPECT_EQ(column("E").width, 15 + 0.7109375);
    // The collapsed mark sits on the column right after each group: G after D:F, R after J:Q, AF
    // after AA:AE.
    for (const char* name : {"G", "R", "AF"})
        EXPECT_TRUE(column(name).collapsed) << name;
    EXPECT_FALSE(column("G").hidden);
    EXPECT_FALSE(column("C").hidden);
    EXPECT_EQ(s.rows.value(7).height, 46);
    EXPECT_EQ(s.rows.value(9).height, 46);
    EXPECT_TRUE(s.rows.value(10).hidden);
}
