// The documented information register and the review register written from
// the documents grid, each workbook read back from the file handed to the
// desktop: own and vault rows, the "Not Defined" rule, text that keeps its
// leading zeros, hidden columns, block ranges one row past the data, the
// footer; an empty grid, one row, a failed save, a grid past 32,767 rows.
#include "ReportsFixture.h"

#include "core/Globals.h"
#include "documents/DocumentsGrid.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "reports/DocumentReviewFromGrid.h"
#include "reports/DocumentsRegisterReport.h"

#include <QDate>
#include <gtest/gtest.h>

#include <algorithm>

using namespace zav::reports;
using zavtest::XSheet;

namespace {

// One document row as the panel holds it, by grid column.
using DocRow = QList<std::pair<const char*, QString>>;

// Builds a grid with the panel's own columns and fills cells by column name. Tests thus name only
// the cells they care about; an unknown name makes setCell return false and fails the test with
// that name.
std::unique_ptr<zav::ui::DataGrid> documentsGrid(const QList<DocRow>& rows)
{
    auto grid = std::make_unique<zav::ui::DataGrid>(QStringLiteral("ssgrdDVXDocumentList"));
    grid->setColumns(zav::DocumentsGrid().gridColumns());
    for (const DocRow& values : rows) {
        // A row is text split at tabs, so one tab fewer than there are columns makes a row with an
        // empty cell in each column: three columns need two tabs.
        grid->addItem(QString(grid->gridModel()->columnCount() - 1, QLatin1Char('\t')));
        for (const auto& [name, text] : values)
            EXPECT_TRUE(grid->setCell(grid->rowCount() - 1, QLatin1String(name), text)) << name;
    }
    return grid;
}

// The tests change single cells by position, so the order is fixed: 0 is the system, 2 the number,
// 5 the variant definition and 10 the event. With n = 1 the number is 0041 and the definition Site
// 1.
DocRow ownRow(int n)
{
    return {{"ZAVSystemName", QStringLiteral("Quality")},
            {"CategoryName", QStringLiteral("Procedure")},
            {"Number", QStringLiteral("00%1").arg(40 + n)},
            {"Title", QStringLiteral("Control of records %1").arg(n)},
            {"VariantLevel", QString::number(n)},
            {"VariantDefinition", QStringLiteral("Site %1").arg(n)},
            {"VersionLevel", QStringLiteral("B")},
            {"Author", QStringLiteral("Ann Lee")},
            {"OfficeLoc", QStringLiteral("Perth")},
            {"ThemeTitle", QStringLiteral("Records")},
            {"EventTitle", QString()}};
}

// Needs no database: the reports read the grid that is passed in. googletest builds a new fixture
// for each test, so boxes and saved files start afresh, while the global vault flag has to be put
// back in TearDown.
class DocumentsRegisterTest : public ::testing::Test
{
protected:
    void TearDown() override { zav::gUseNRVDocInfo = false; }
    reportstest::ReportSetting setting;
};

TEST_F(DocumentsRegisterTest, OwnRowsUnderTheSeventeenColumns)
{
    DocRow second = ownRow(2);
    // Cell 5 is the variant definition. The exact text Not Defined is to be left out, the same
    // words in small letters are to be kept.
    second[5].second = QStringLiteral("Not Defined");
    DocRow third = ownRow(3);
    third[5].second = QStringLiteral("not defined");
    // A document without a number must give an empty cell, not a missing row.
    third[2].second = QString();
    auto grid = documentsGrid({ownRow(1), second, third});
    grid->setCurrentRow(1);
    ASSERT_TRUE(ReportZAVDocumentsRegister(grid.get()));
    EXPECT_TRUE(setting.boxes().isEmpty()) << setting.boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(grid->currentRow(), 1);
    ASSERT_EQ(setting.savedFiles().size(), 1);
    const zavtest::XlsxBook book = setting.opened();
    ASSERT_EQ(book.sheetNames(), QStringList{QStringLiteral("Documented Information")});
    const XSheet sheet = book.sheet(QStringLiteral("Documented Information"));

    EXPECT_EQ(sheet.pictures.size(), 1u);
    EXPECT_EQ(sheet.text(QStringLiteral("A2")), QStringLiteral("DOCUMENTED INFORMATION REGISTER"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("A2")).fontSize, 20);
    EXPECT_EQ(sheet.rows.value(3).height, 8);

    // A blank heading goes with a hidden column. Event has a heading but is hidden here as well,
    // because the rows are the program's own.
    const char* const headings[17] = {"ZAV System",  "Document Type", "Document Code", "Document Title", "Variant",
                                      "Variant Definition", "Version", "Author", "", "Office Location", "", "", "",
                                      "", "", "Theme", "Event"};
    // Width 0 stands for a hidden column, which is how the loop tells what to expect; the width
    // itself is compared just for the visible ones.
    const double widths[17] = {15, 20, 15, 30, 8, 15, 8, 12, 0, 12, 0, 0, 0, 0, 0, 30, 0};
    for (int c = 0; c < 17; ++c) {
        const QString ref = zav::excel::cellName(4, c);
        SCOPED_TRACE(ref.toStdString());
        EXPECT_EQ(sheet.text(ref), QLatin1String(headings[c]));
        const zavtest::XStyle heading = book.cellStyle(sheet, ref);
        EXPECT_EQ(heading.fillColor, QStringLiteral("FF808080"));
        EXPECT_EQ(heading.fontColor, QStringLiteral("FFFFFFFF"));
        EXPECT_EQ(heading.fontSize, 10);
        EXPECT_TRUE(heading.bold);
        EXPECT_EQ(heading.bottom, QStringLiteral("thin"));
        const zavtest::XColumn* column = sheet.column(c + 1);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->hidden, widths[c] == 0);
        if (widths[c] > 0) {
            EXPECT_NEAR(column->width, widths[c], 0.72);
        }
    }
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("D6")).wrap);
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("F6")).wrap);

    // Values: codes and variants keep their zeros as text; "Not Defined"
    // exactly leaves F empty.
    EXPECT_EQ(sheet.text(QStringLiteral("A6")), QStringLiteral("Quality"));
    EXPECT_EQ(sheet.text(QStringLiteral("C6")), QStringLiteral("0041"));
    // 0041 must stay text with its quote prefix; read as a number it would become 41.
    EXPECT_TRUE(sheet.cell(QStringLiteral("C6")).isText());
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("C6")).quotePrefix);
    EXPECT_EQ(sheet.text(QStringLiteral("E7")), QStringLiteral("2"));
    EXPECT_TRUE(sheet.cell(QStringLiteral("E7")).isText());
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("E7")).quotePrefix);
    EXPECT_EQ(sheet.text(QStringLiteral("F6")), QStringLiteral("Site 1"));
    // Passes when the cell is missing from the file and when it is there without text.
    EXPECT_FALSE(sheet.cell(QStringLiteral("F7")).exists && !sheet.text(QStringLiteral("F7")).isEmpty());
    EXPECT_EQ(sheet.text(QStringLiteral("F8")), QStringLiteral("not defined"));
    EXPECT_TRUE(sheet.text(QStringLiteral("C8")).isEmpty());
    EXPECT_EQ(sheet.text(QStringLiteral("G8")), QStringLiteral("B"));
    EXPECT_EQ(sheet.text(QStringLiteral("J6")), QStringLiteral("Perth"));
    EXPECT_EQ(sheet.text(QStringLiteral("P6")), QStringLiteral("Records"));
    for (const char* empty : {"I6", "K6", "L6", "M6", "N6", "O6", "Q6"})
        EXPECT_TRUE(sheet.text(QLatin1String(empty)).isEmpty()) << empty;

    // Borders A6:Q8 (the hidden columns inside), centring down to row 9,
    // the filter, the footer and small print.
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("A6")).left, QStringLiteral("thin"));
    // The line above row 6 belongs to the bottom edge of the headings, so the block itself sets no
    // top border; in the same way Q9, below the block, has none.
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("A6")).top.isEmpty());
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("L7")).right, QStringLiteral("thin"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("Q8")).bottom, QStringLiteral("thin"));
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("Q9")).top.isEmpty());
    // The last data row R is 8; centring runs to R + 1 = 9 and stops before row 10.
    for (const char* centred : {"B6", "E8", "G7", "B9", "E9", "G9"})
        EXPECT_EQ(book.cellStyle(sheet, QLatin1String(centred)).hAlign, QStringLiteral("center")) << centred;
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("C6")).hAlign.isEmpty());
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("B10")).hAlign.isEmpty());
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:Q8"));
    // The expected day is fixed, so the report's clock has to stand at 16 December 2026; it is
    // passed through toShortDate so that the check follows the program's date format.
    EXPECT_TRUE(sheet.text(QStringLiteral("A10")).startsWith(QStringLiteral("Printed on ") +
                                                             zav::sys::toShortDate(QStringLiteral("2026-12-16"))))
        << sheet.text(QStringLiteral("A10")).toStdString();
    EXPECT_EQ(sheet.text(QStringLiteral("A11")), QStringLiteral("Copyright © 2026"));
    // Rows 6 to 11 run from the first data row to the year row, R + 3. The small type of the
    // review register goes two rows further.
    for (int row = 6; row <= 11; ++row) {
        const zavtest::XRow format = sheet.rows.value(row);
        ASSERT_GE(format.style, 0) << row;
        EXPECT_EQ(book.style(format.style).fontSize, 8) << row;
        EXPECT_EQ(book.style(format.style).vAlign, QStringLiteral("top")) << row;
    }
    EXPECT_LT(sheet.rows.value(12).style, 0);
    EXPECT_EQ(sheet.activeCell, QStringLiteral("A6"));
    EXPECT_TRUE(sheet.rules.empty());
}

TEST_F(DocumentsRegisterTest, VaultRowsTitleInB2AndShowTheEventInsteadOfTheSystem)
{
    // Set before the report is called, which lays out the sheet according to it.
    zav::gUseNRVDocInfo = true;
    DocRow row = ownRow(1);
    // The system is still written to column A although that column is hidden, as A6 shows below.
    row[0].second = QStringLiteral("System kept");
    row[10].second = QStringLiteral("Audit 2026");
    auto grid = documentsGrid({row});
    ASSERT_TRUE(ReportZAVDocumentsRegister(grid.get()));
    const zavtest::XlsxBook book = setting.opened();
    const XSheet sheet = book.sheet(QStringLiteral("Documented Information"));
    EXPECT_EQ(sheet.text(QStringLiteral("B2")), QStringLiteral("DOCUMENTED INFORMATION REGISTER"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A2")).isEmpty());
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("B2")).fontSize, 20);
    ASSERT_NE(sheet.column(1), nullptr);
    EXPECT_TRUE(sheet.column(1)->hidden);
    ASSERT_NE(sheet.column(17), nullptr);
    EXPECT_FALSE(sheet.column(17)->hidden);
    EXPECT_NEAR(sheet.column(17)->width, 20, 0.72);
    EXPECT_EQ(sheet.text(QStringLiteral("A5")), QStringLiteral("ZAV System"));
    EXPECT_EQ(sheet.text(QStringLiteral("A6")), QStringLiteral("System kept"));
    EXPECT_EQ(sheet.text(QStringLiteral("Q6")), QStringLiteral("Audit 2026"));
    // One row: R = 6.
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:Q6"));
    // R is 6 with one row, so the centring ends in row 7, the print line is in row 8 and the year
    // in row 9.
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("E7")).hAlign, QStringLiteral("center"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A8")).startsWith(QLatin1String("Printed on ")));
    EXPECT_EQ(sheet.text(QStringLiteral("A9")), QStringLiteral("Copyright © 2026"));
    EXPECT_EQ(book.style(sheet.rows.value(9).style).fontSize, 8);
}

TEST_F(DocumentsRegisterTest, AnEmptyGridSaysThereIsNothingToReport)
{
    auto grid = documentsGrid({});
    EXPECT_FALSE(ReportZAVDocumentsRegister(grid.get()));
    EXPECT_EQ(setting.boxes(),
              QStringList{QStringLiteral("ZAV - Documented Information Report|There are no items to report.")});
    EXPECT_EQ(setting.prompt().lastBox().icon, zav::ui::Icon::Information);
    EXPECT_TRUE(setting.savedFiles().isEmpty());
    EXPECT_TRUE(setting.openedPath().isEmpty());
    EXPECT_FALSE(ReportZAVDocumentsRegister()) << "no dashboard is open";
}

TEST_F(DocumentsRegisterTest, AFailedSaveShowsTheFailureBoxAndLeavesNoFile)
{
    auto grid = documentsGrid({ownRow(1), ownRow(2)});
    // A row other than the first is made current, to show at the end that a failed save leaves it
    // in place.
    grid->setCurrentRow(1);
    reportstest::BlockReportsFolder();
    setting.prompt().queueAnswer(zav::ui::Answer::OK);
    // True means that the report was run, not that a file exists: the save fails and the box says
    // so.
    EXPECT_TRUE(ReportZAVDocumentsRegister(grid.get()));
    EXPECT_EQ(setting.boxes(),
              QStringList{QStringLiteral("ZAV - Documented Information Register Report|Excel report could not be generated.")});
    EXPECT_EQ(setting.prompt().lastBox().icon, zav::ui::Icon::Exclamation);
    EXPECT_TRUE(setting.openedPath().isEmpty());
    EXPECT_EQ(grid->currentRow(), 1);
}

TEST_F(DocumentsRegisterTest, AGridPast32767RowsIsReportedWhole)
{
    QStringList rows;
    auto grid = documentsGrid({});
    const int number = grid->columnIndex(QStringLiteral("Number"));
    // Just above 32,767, the largest value of a signed 16-bit integer: a row counter of that size
    // would overflow before the end.
    const int count = 32800;
    for (int r = 0; r < count; ++r) {
        QStringList cells(grid->gridModel()->columnCount());
        cells[number] = QString::number(r + 1);
        rows << cells.join(QLatin1Char('\t'));
    }
    grid->addItems(rows);
    ASSERT_TRUE(ReportZAVDocumentsRegister(grid.get()));
    const XSheet sheet = setting.opened().sheet(QStringLiteral("Documented Information"));
    // Data starts in row 6, so the last row is 5 + 32800 = 32805 and the year stands in row 32808.
    const int last = 5 + count;
    EXPECT_EQ(sheet.text(QStringLiteral("C%1").arg(last)), QString::number(count));
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:Q%1").arg(last));
    EXPECT_EQ(sheet.text(QStringLiteral("A%1").arg(last + 3)), QStringLiteral("Copyright © 2026"));
}

// --- the review register from the grid ---------------------------------------

DocRow reviewRow(const char* code, const QString& nextReview, const char* priority)
{
    // Starts from ownRow(1), so these rows share the definition Site 1, and adds the review's
    // columns by name at the end, which leaves positions 0 to 10 as they were.
    DocRow row = ownRow(1);
    row[2].second = QLatin1String(code);
    // The approval date carries a time of 02:15:00 PM; the sheet is expected to keep the day
    // alone.
    row << std::pair{"NextReview", nextReview} << std::pair{"WorkStatus", QStringLiteral("APPROVED")}
        << std::pair{"Priority", QLatin1String(priority)} << std::pair{"ApprovedBy", QStringLiteral("Bob Hart")}
        << std::pair{"DateApproved", zav::sys::toShortDate(QStringLiteral("2026-02-03")) + QStringLiteral(" 02:15:00 PM")}
        << std::pair{"Owner", QStringLiteral("Cath Moss")};
    return row;
}

// Days since 30 December 1899, Excel's numbering of dates: 1 June 2029 gives 47270.
QString excelSerial(const QDate& date)
{
    return QString::number(QDate(1899, 12, 30).daysTo(date));
}

TEST_F(DocumentsRegisterTest, TheReviewFromTheGridSortsItsRowsByTheNextReview)
{
    // The grid holds dates as text in the program's short format, so the report has to turn them
    // back into dates before it sorts.
    const auto shortDate = [](const char* iso) { return zav::sys::toShortDate(QLatin1String(iso)); };
    DocRow undefined = reviewRow("0003", shortDate("2029-06-01"), "Low");
    undefined[5].second = QStringLiteral("Not Defined");
    auto grid = documentsGrid({reviewRow("0001", QString(), "High"), reviewRow("0002", shortDate("2031-01-05"), "Critical"),
                               undefined});
    grid->setCurrentRow(2);
    ASSERT_TRUE(ReportDocumentReviewFromGrid(grid.get()));
    EXPECT_TRUE(setting.boxes().isEmpty()) << setting.boxes().join(QLatin1Char('\n')).toStdString();
    const zavtest::XlsxBook book = setting.opened();
    const XSheet sheet = book.sheet(QStringLiteral("Document Review"));
    EXPECT_EQ(sheet.text(QStringLiteral("A2")), QStringLiteral("DOCUMENT REVIEW REGISTER"));
    // The heading's spaces are part of the expected text and differ from those in the register
    // made from the database.
    EXPECT_EQ(sheet.text(QStringLiteral("E5")), QStringLiteral("   Next  Review By"));
    EXPECT_EQ(sheet.text(QStringLiteral("O5")), QStringLiteral("Office/Location"));
    ASSERT_NE(sheet.column(1), nullptr);
    // Columns A and B are 15 and 20 wide here, against 12 and 15 in the register made from the
    // database.
    EXPECT_NEAR(sheet.column(1)->width, 15, 0.72);
    EXPECT_NEAR(sheet.column(2)->width, 20, 0.72);

    // Sorted by E: 2029, 2031, then the row without a date.
    EXPECT_EQ(sheet.text(QStringLiteral("C6")), QStringLiteral("0003"));
    EXPECT_EQ(sheet.text(QStringLiteral("E6")), excelSerial(QDate(2029, 6, 1)));
    // The rest of a row has to move with its date: code 0003 belongs to 2029, 0002 to 2031.
    EXPECT_EQ(sheet.text(QStringLiteral("C7")), QStringLiteral("0002"));
    EXPECT_EQ(sheet.text(QStringLiteral("E7")), excelSerial(QDate(2031, 1, 5)));
    EXPECT_EQ(sheet.text(QStringLiteral("C8")), QStringLiteral("0001"));
    EXPECT_TRUE(sheet.text(QStringLiteral("E8")).isEmpty());
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("E6")).numberFormat, QStringLiteral("dd-mmm-yy"));
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("C6")).quotePrefix);
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("H6")).quotePrefix);
    EXPECT_TRUE(sheet.text(QStringLiteral("I6")).isEmpty()) << "Not Defined";
    EXPECT_EQ(sheet.text(QStringLiteral("I7")), QStringLiteral("Site 1"));
    EXPECT_EQ(sheet.text(QStringLiteral("G7")), QStringLiteral("Critical"));
    EXPECT_EQ(sheet.text(QStringLiteral("L6")), excelSerial(QDate(2026, 2, 3)));
    EXPECT_EQ(sheet.text(QStringLiteral("N6")), QStringLiteral("Cath Moss"));
    // The grid version writes no links on the codes, unlike the database version.
    EXPECT_TRUE(sheet.hyperlinks.isEmpty());

    // Only the next review dates are coloured.
    ASSERT_EQ(sheet.rules.size(), 2u);
    // A copy is sorted by priority, as the order in the file need not be the order in which Excel
    // applies the rules.
    std::vector<zavtest::XRule> rules = sheet.rules;
    std::sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) { return a.priority < b.priority; });
    EXPECT_EQ(rules[0].sqref, QStringLiteral("E6:E8"));
    EXPECT_EQ(rules[0].op, QStringLiteral("lessThanOrEqual"));
    EXPECT_EQ(rules[0].fillColor, QStringLiteral("FFFFC7CE"));
    EXPECT_EQ(rules[1].op, QStringLiteral("greaterThan"));
    EXPECT_EQ(rules[1].fillColor, QStringLiteral("FFC6EFCE"));

    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:O8"));
    // R is 8: the alignment ends at R + 1 = 9 and the small type at R + 5 = 13.
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("E9")).hAlign, QStringLiteral("right"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("J9")).hAlign, QStringLiteral("center"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A10")).startsWith(QLatin1String("Printed on ")));
    EXPECT_EQ(sheet.text(QStringLiteral("A11")), QStringLiteral("Copyright © 2026"));
    EXPECT_EQ(book.style(sheet.rows.value(13).style).fontSize, 8);
    EXPECT_LT(sheet.rows.value(14).style, 0);
    EXPECT_EQ(grid->currentRow(), 2) << "the rows are read without moving the grid";
}

TEST_F(DocumentsRegisterTest, TheReviewFromAnEmptyGridSaysThereIsNothingToReport)
{
    auto grid = documentsGrid({});
    EXPECT_FALSE(ReportDocumentReviewFromGrid(grid.get()));
    // The box has the same title and text as the register made from the database gives for an
    // empty grid.
    EXPECT_EQ(setting.boxes(),
              QStringList{QStringLiteral("ZAV - Documented Information Review Report|There are no items to report.")});
    EXPECT_TRUE(setting.savedFiles().isEmpty());
}

}  // namespace
