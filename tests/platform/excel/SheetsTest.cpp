/*
 * Covers the workbook's sheets: naming, adding, deleting and activating them, addressing their
 * cells, and the panes, page setup and column widths they carry. Some checks ask the live objects,
 * others save the workbook and read the file back, which shows that a setting reached the file.
 * Sheet positions, rows and columns count from 1 in the workbook, while the active tab read from
 * the file counts from 0.
 */
#include "ExcelTestSupport.h"

using namespace zav::excel;
using zavtest::Saved;

TEST(ExcelSheets, ANewWorkbookHasSheet1Active)
{
    Workbook book;
    ASSERT_EQ(book.sheetCount(), 1);
    EXPECT_EQ(book.sheet(1).name(), QStringLiteral("Sheet1"));
    // Comparing addresses shows that the lookup ignores letter case and returns the same sheet
    // object, not a copy.
    EXPECT_EQ(&book.activeSheet(), &book.sheet(QStringLiteral("sheet1")));
    Saved saved(book);
    EXPECT_EQ(saved.file.sheetNames(), QStringList{QStringLiteral("Sheet1")});
}

TEST(ExcelSheets, RenameFollowsExcelsRules)
{
    Workbook book;
    Worksheet& other = book.addSheet();
    other.setName(QStringLiteral("Safety Trends"));
    Worksheet& sheet = book.sheet(QStringLiteral("Sheet1"));
    // The cases run in order on one sheet, so each starts from the name the last accepted one
    // left. Lengths 31 and 32 stand on either side of Excel's limit, and "history" is a name Excel
    // reserves. An apostrophe is refused at either end but accepted inside.
    const struct
    {
        QString name;
        bool accepted;
    } cases[] = {
        {QStringLiteral("Risks and Opportunities"), true},
        {QString(31, QLatin1Char('x')), true},
        {QString(32, QLatin1Char('x')), false},
        {QString(), false},
        {QStringLiteral("Q1/Q2"), false},
        {QStringLiteral("a:b"), false},
        {QStringLiteral("what?"), false},
        {QStringLiteral("[x]"), false},
        {QStringLiteral("back\\slash"), false},
        {QStringLiteral("star*"), false},
        {QStringLiteral("'quoted"), false},
        {QStringLiteral("quoted'"), false},
        {QStringLiteral("it's"), true},
        {QStringLiteral("history"), false},
        {QStringLiteral("SAFETY TRENDS"), false},  // taken, letter case aside
        {QStringLiteral("Sheet1"), true},          // its own name
    };
    for (const auto& c : cases) {
        // Taken before the attempt, to show that a refused name leaves the old one in place.
        const QString before = sheet.name();
        if (c.accepted) {
            EXPECT_NO_THROW(sheet.setName(c.name)) << c.name.toStdString();
            EXPECT_EQ(sheet.name(), c.name);
        } else {
            EXPECT_THROW(sheet.setName(c.name), ExcelError) << c.name.toStdString();
            EXPECT_EQ(sheet.name(), before);
        }
    }
}

TEST(ExcelSheets, AddedSheetsGoBeforeTheActiveOneAndDeleteKeepsTheLast)
{
    Workbook book;
    // As the trend report does it: the defaults deleted as far as allowed,
    // then two sheets added and named.
    EXPECT_THROW(book.sheet(QStringLiteral("Sheet1")).remove(), ExcelError);
    // A lookup by an unknown name throws, whereas findSheet further down returns null.
    EXPECT_THROW(book.sheet(QStringLiteral("Sheet2")), ExcelError);
    // Each added sheet goes in front of the active one and becomes active itself. From Sheet1
    // alone this gives Sheet2, Sheet1, and the next call puts Sheet3 ahead of both, so the sheets
    // end up in the reverse of the order they were added.
    Worksheet& environmental = book.addSheet();
    EXPECT_EQ(environmental.name(), QStringLiteral("Sheet2"));
    environmental.setName(QStringLiteral("Environmental Trends"));
    Worksheet& safety = book.addSheet();
    safety.setName(QStringLiteral("Safety Trends"));
    EXPECT_EQ(&book.activeSheet(), &safety);
    ASSERT_EQ(book.sheetCount(), 3);
    EXPECT_EQ(book.sheet(1).name(), QStringLiteral("Safety Trends"));
    EXPECT_EQ(book.sheet(2).name(), QStringLiteral("Environmental Trends"));
    EXPECT_EQ(book.sheet(3).name(), QStringLiteral("Sheet1"));

    Worksheet& first = book.sheet(QStringLiteral("Sheet1"));
    // The reference outlives the removal: it can still be asked whether it is deleted, but
    // reaching for its cells throws.
    first.remove();
    EXPECT_TRUE(first.isDeleted());
    EXPECT_THROW(first.range(QStringLiteral("A1")), ExcelError);
    EXPECT_EQ(book.findSheet(QStringLiteral("Sheet1")), nullptr);
    // The next added sheet keeps counting.
    EXPECT_EQ(book.addSheet().name(), QStringLiteral("Sheet4"));
    // Sheet4 was added in front and became active. Once it is gone, the sheet now in first place
    // is the active one.
    book.sheet(QStringLiteral("Sheet4")).remove();
    EXPECT_EQ(&book.activeSheet(), &book.sheet(1));

    // The second sheet is made active and the first written to afterwards, which shows that
    // writing to a sheet does not activate it. The file then gives tab 1, counted from 0.
    environmental.activate();
    safety.range(QStringLiteral("A2")).setText(QStringLiteral("SAFETY"));
    environmental.range(QStringLiteral("A2")).setText(QStringLiteral("ENVIRONMENT"));
    Saved saved(book);
    EXPECT_EQ(saved.file.sheetNames(),
              (QStringList{QStringLiteral("Safety Trends"), QStringLiteral("Environmental Trends")}));
    EXPECT_EQ(saved.file.activeTab(), 1);
    EXPECT_EQ(saved.sheet(QStringLiteral("Safety Trends")).text(QStringLiteral("A2")), QStringLiteral("SAFETY"));
    EXPECT_EQ(saved.sheet(QStringLiteral("Environmental Trends")).text(QStringLiteral("A2")),
              QStringLiteral("ENVIRONMENT"));
}

TEST(ExcelSheets, BadAddressesThrow)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    // In turn: nothing at all, a row 0, a range without its end, a column far past Excel's last
    // one (XFD), and digits ahead of the letters.
    for (const char* address : {"", "A0", "A1:", "ZZZZ1", "1A"})
        EXPECT_THROW(sheet.range(QString::fromLatin1(address)), ExcelError) << address;
    EXPECT_THROW(sheet.rows(QStringLiteral("A1")), ExcelError);
    EXPECT_THROW(sheet.columns(QStringLiteral("3:4")), ExcelError);
    EXPECT_THROW(sheet.cell(0, 1), ExcelError);
    // A single row or column is given back as a range from itself to itself.
    EXPECT_EQ(sheet.rows(QStringLiteral("5")).address(), QStringLiteral("5:5"));
    EXPECT_EQ(sheet.columns(QStringLiteral("D")).address(), QStringLiteral("D:D"));
    // The row comes first, then the column: 32 is 26 + 6, hence "AF". The four numbers of cells
    // are first row, first column, last row, last column.
    EXPECT_EQ(sheet.cell(12, 32).address(), QStringLiteral("AF12"));
    EXPECT_EQ(sheet.cells(6, 1, 12, 32).address(), QStringLiteral("A6:AF12"));
}

TEST(ExcelSheets, FreezePanesAndSelection)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    sheet.range(QStringLiteral("H7")).select();
    // The cell given is the first one that scrolls: rows 1 to 6 and columns A to G stay in view.
    // The later selection of A7 must move the active cell and leave the panes alone.
    sheet.freezePanes(QStringLiteral("H7"));
    sheet.range(QStringLiteral("A7")).select();
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    EXPECT_EQ(s.paneTopLeft, QStringLiteral("H7"));
    EXPECT_EQ(s.activeCell, QStringLiteral("A7"));
}

TEST(ExcelSheets, PageSetupOfEachSheet)
{
    Workbook book;
    Worksheet& report = book.activeSheet();
    report.setName(QStringLiteral("IMTE Register"));
    // Column 18 is R, so this text sits in the last corner of the print area set next.
    report.cell(11, 18).setText(QStringLiteral("last"));
    report.setPrintArea(QStringLiteral("A1:R11"));
    report.setLandscape(true);
    report.fitToPagesWide(1);
    report.setPrintTitleRows(QStringLiteral("5:6"));
    // This sheet gets no page setup of its own, to show that the settings above belong to one
    // sheet and do not spread to the next.
    Worksheet& plain = book.addSheet();
    plain.cell(1, 1).setText(QStringLiteral("as Excel prints it"));
    Saved saved(book);

    const zavtest::XSheet r = saved.sheet(QStringLiteral("IMTE Register"));
    // The file holds these ranges as absolute references with the sheet's name in front, quoted
    // because it contains a space.
    EXPECT_EQ(r.printArea, QStringLiteral("'IMTE Register'!$A$1:$R$11"));
    EXPECT_EQ(r.printTitles, QStringLiteral("'IMTE Register'!$5:$6"));
    EXPECT_EQ(r.orientation, QStringLiteral("landscape"));
    EXPECT_TRUE(r.fitToPage);
    EXPECT_EQ(r.fitToWidth, 1);
    EXPECT_EQ(r.fitToHeight, 0);  // as many pages down as the rows take
    EXPECT_EQ(r.paperSize, 9) << "A4";

    const zavtest::XSheet p = saved.sheet(plain.name());
    EXPECT_TRUE(p.printArea.isEmpty());
    EXPECT_TRUE(p.printTitles.isEmpty());
    EXPECT_NE(p.orientation, QStringLiteral("landscape"));
    EXPECT_FALSE(p.fitToPage);
    EXPECT_EQ(p.paperSize, 9) << "every sheet prints on A4";

    // "rows" has letters but no row number, and so is no address either.
    for (const char* address : {"", "A0:B2", "rows"})
        EXPECT_THROW(plain.setPrintArea(QString::fromLatin1(address)), ExcelError) << address;
    EXPECT_THROW(plain.setPrintTitleRows(QStringLiteral("A1")), ExcelError);
    EXPECT_THROW(plain.fitToPagesWide(-1), ExcelError);
}

TEST(ExcelSheets, AColumnPrintsAsWideAsExcelDrawsIt)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    sheet.columns(QStringLiteral("B:B")).setColumnWidth(10);
    sheet.columns(QStringLiteral("C:C")).setColumnWidth(0);
    sheet.columns(QStringLiteral("D:D")).setColumnWidth(52);
    // Grouping puts E one outline level down, and showing only level 1 of the columns hides it, so
    // its width comes out as 0.
    sheet.columns(QStringLiteral("E:E")).group();
    sheet.showOutlineLevels(0, 1);
    // A width in characters becomes pixels at 7 a character plus 5 of padding, and a pixel is 0.75
    // points: 10 gives 75 pixels or 56.25 points, 52 gives 369 pixels or 276.75 points. Column A
    // keeps the default of 64 pixels, 48 points. A width of 0 gets no padding.
    const struct
    {
        int column;
        double points;
    } cases[] = {{1, 48}, {2, 56.25}, {3, 0}, {4, 276.75}, {5, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(sheet.columnWidthPoints(c.column), c.points) << c.column;
}
