/*
 * Checks that closing a workbook into a file writes the same content as saveAs, and what is left
 * of the workbook afterwards. One function fills a varied book, so that the two ways of writing
 * start from equal data. The first test compares the files entry by entry; the others use the
 * workbook after a successful and a failed close. Closing is final in both cases, so cell values
 * have to be read before it.
 */
#include "ExcelTestSupport.h"

using namespace zav::excel;

namespace {

// Two sheets with what the writer treats apart: texts shared by many cells,
// quoted and typed values, formulas, links, a merged block with a border,
// formats on empty cells, rows and columns, rules and a filter.
void fillCloseBook(Workbook& book)
{
    Worksheet& first = book.sheet(1);
    first.range(QStringLiteral("A1:C1")).setMergeCells(true);
    first.range(QStringLiteral("A1")).setText(QStringLiteral("Register \u00e9t\u00e9 \u2014 2024"));
    first.range(QStringLiteral("A1:C1")).borders(BorderIndex::EdgeBottom).setLineStyle(LineStyle::Continuous);
    // Set before the rows above it: its text is kept until the end.
    first.range(QStringLiteral("A420")).setText(QStringLiteral("Printed last, set first"));
    first.range(QStringLiteral("A3:D3")).setText(QStringLiteral("same"));
    first.range(QStringLiteral("A3:D3")).font().setBold(true);
    for (int row = 4; row <= 400; ++row) {
        first.cell(row, 1).setNumber(row);
        first.cell(row, 2).setQuotedText(QStringLiteral("00%1").arg(row));
        // Odd rows hold typed dates and even rows typed booleans, so two kinds of value alternate
        // down the column.
        first.cell(row, 3).setTyped(row % 2 ? QStringLiteral("12/03/2024") : QStringLiteral("TRUE"));
        // row % 7 leaves only seven different texts for 397 rows, so many cells share each one.
        first.cell(row, 4).setText(QStringLiteral("row %1 \u0141\u00f3d\u017a").arg(row % 7));
        if (row % 5 == 0)
            first.cell(row, 4).addHyperlink(QStringLiteral("https://intranet/doc/%1").arg(row));
        if (row % 9 == 0)
            first.cell(row, 5).setFormula(QStringLiteral("=A%1*2").arg(row), row * 2.0);
        // Texts over several blocks, one longer than a block.
        first.cell(row, 8).setText(QString(row == 200 ? 25000 : 200, QChar(0x20AC)) + QString::number(row));
        if (row % 11 == 0)
            first.cell(row, 6).setFormula(QStringLiteral("=D%1").arg(row), QStringLiteral("row"));
    }
    // Column G gets no values, so its cells have nothing but the fill to be written for.
    first.range(QStringLiteral("G4:G400")).interior().setColorIndex(6);
    first.rows(QStringLiteral("402:402")).font().setItalic(true);
    first.columns(QStringLiteral("H:H")).setColumnWidth(30);
    first.range(QStringLiteral("D4:D400")).formatConditions().add(ConditionType::CellValue, ConditionOperator::Equal,
                                                                  QStringLiteral("=\"row 3\""));
    // Rows moved after their texts were set.
    first.range(QStringLiteral("A4:H400")).sort(first.range(QStringLiteral("A4")), SortOrder::Descending);
    first.range(QStringLiteral("A3:F400")).autoFilter();
    Worksheet& second = book.addSheet();
    second.range(QStringLiteral("B2")).setText(QStringLiteral("second"));
    second.range(QStringLiteral("B3:C4")).setMergeCells(true);
    first.activate();
}

}  // namespace

TEST(ExcelClose, WritesTheSameFileAsSaveAs)
{
    Workbook kept;
    fillCloseBook(kept);
    const QString keptPath = zavtest::savedCopy(kept, QStringLiteral("kept.xlsx"));
    // A second book is needed because close() lets go of the cells it has written.
    Workbook closed;
    fillCloseBook(closed);
    const QString closedPath = zavtest::currentHome().path() + QStringLiteral("/closed.xlsx");
    closed.close(closedPath);
    EXPECT_TRUE(closed.isClosed());

    const zavtest::XlsxBook a(keptPath);
    const zavtest::XlsxBook b(closedPath);
    ASSERT_TRUE(a.isOpen());
    ASSERT_TRUE(b.isOpen());
    // The names are compared first, since the loop walks only the entries of the first file and
    // would not notice an extra one in the second.
    ASSERT_EQ(a.entryNames(), b.entryNames());
    for (const QString& name : a.entryNames()) {
        // The package's properties carry the time of writing.
        if (name.startsWith(QLatin1String("docProps/")))
            continue;
        EXPECT_EQ(a.entry(name), b.entry(name)) << name.toStdString();
    }
    const zavtest::XSheet sheet = b.sheet(QStringLiteral("Sheet1"));
    EXPECT_EQ(sheet.text(QStringLiteral("A1")), QStringLiteral("Register \u00e9t\u00e9 \u2014 2024"));
    // The descending sort moved rows 4 to 400 so that row r now stands at 404 - r. D5 therefore
    // shows what was set in row 399, and 399 % 7 = 0. In the same way B4 comes from row 400, H400
    // from row 4, and the long text of row 200 is in H204.
    EXPECT_EQ(sheet.text(QStringLiteral("D5")), QStringLiteral("row 0 \u0141\u00f3d\u017a"));
    EXPECT_EQ(sheet.text(QStringLiteral("B4")), QStringLiteral("00400"));
    EXPECT_EQ(sheet.text(QStringLiteral("H400")), QString(200, QChar(0x20AC)) + QStringLiteral("4"));
    EXPECT_EQ(sheet.text(QStringLiteral("H204")), QString(25000, QChar(0x20AC)) + QStringLiteral("200"));
    EXPECT_EQ(sheet.text(QStringLiteral("A420")), QStringLiteral("Printed last, set first"));
    // Saved with saveAs, a workbook keeps its cells.
    EXPECT_EQ(kept.sheet(QStringLiteral("Sheet1")).value(4, 1).number, 400);
}

TEST(ExcelClose, AClosedWorkbookRefusesEveryFurtherCall)
{
    Workbook book;
    fillCloseBook(book);
    // Taken before the close, so the calls below go through a reference that was already held and
    // must throw, not reach for released cells.
    Worksheet& sheet = book.sheet(1);
    const QString path = zavtest::currentHome().path() + QStringLiteral("/closed.xlsx");
    book.close(path);
    EXPECT_THROW(sheet.range(QStringLiteral("A1")).setText(QStringLiteral("late")), ExcelError);
    EXPECT_THROW(sheet.cell(2, 2), ExcelError);
    EXPECT_THROW(book.saveAs(path), ExcelError);
    EXPECT_THROW(book.close(path), ExcelError);
    // What was let go of reads back empty.
    Worksheet& first = book.sheet(QStringLiteral("Sheet1"));
    EXPECT_EQ(first.value(4, 1).kind, CellValue::Kind::Empty);
    EXPECT_EQ(first.lastRow(), 0);
}

TEST(ExcelClose, AFailedCloseLeavesNoFileAndTheWorkbookClosed)
{
    Workbook book;
    fillCloseBook(book);
    // The folder "nowhere" is not created here, so the file cannot be opened for writing.
    const QString path = zavtest::currentHome().path() + QStringLiteral("/nowhere/x.xlsx");
    EXPECT_THROW(book.close(path), ExcelError);
    EXPECT_FALSE(QFileInfo::exists(path));
    // A failed close cannot be tried again: the workbook counts as closed although nothing was
    // written.
    EXPECT_TRUE(book.isClosed());
}
