/*
 * Lays out a register workbook around the rows a report writes itself. The sheet is opened, given
 * its top rows and headings, filled by the report, then passed to FinishRegisterSheet and
 * HandOver. An ExcelError in the opening steps reaches the caller, while the finishing steps drop
 * it one by one, so a late failure costs a detail and not the workbook. Row positions come from
 * FrameValues and are shared by the borders, filter, footer and print layout. The last helpers
 * find a dashboard grid, keep its current row and read its dates.
 */
#include "reports/ReportFrame.h"

#include "core/ExcelLogo.h"
#include "platform/excel/Report.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "shell/frmZAV.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zav::reports {

using namespace excel;

Worksheet& OpenReportSheet(Workbook& book, const QString& sheetName)
{
    // The sheet is looked up by its first name, so this has to come before the rename.
    Worksheet& sheet = book.sheet(QStringLiteral("Sheet1"));
    sheet.setName(sheetName.left(30));
    sheet.activate();
    return sheet;
}

void WriteTopRows(Worksheet& sheet, const FrameValues& values)
{
    InsertExcelLogo(sheet.workbook());
    Range title = sheet.range(values.titleCell);
    title.setText(values.title);
    title.font().setSize(20);
    title.font().setBold(true);
    // Tall enough for the title's 20 points, which would otherwise reach up
    // under the logo in a row of the default height.
    const QString titleRow = QString(values.titleCell).remove(QRegularExpression(QStringLiteral("[A-Za-z$]")));
    // The pattern drops letters and dollar signs: "A2" or "$A$2" leaves "2", the whole row to
    // heighten.
    sheet.rows(titleRow).setRowHeight(26);
    // These two rows are fixed, whatever titleCell says; a title placed in one of them would end
    // up 8 points high.
    sheet.rows(QStringLiteral("3:4")).setRowHeight(8);
}

void SolidFill(Range range, qint64 color)
{
    Interior interior = range.interior();
    interior.setPattern(Pattern::Solid);
    interior.setPatternColorIndex(-4105);
    interior.setColor(color);
    interior.setTintAndShade(0);
    interior.setPatternTintAndShade(0);
}

void HeadingStyle(Range cells)
{
    cells.font().setColor(16777215);
    SolidFill(cells, excelRgb(128, 128, 128));
    cells.font().setSize(10);
    cells.font().setBold(true);
}

void WriteHeadingRow(Worksheet& sheet, int row, const QList<SheetColumn>& columns)
{
    if (columns.isEmpty())
        return;
    const int last = int(columns.size());
    // An empty caption leaves the cell unwritten, but it still gets the heading style and border.
    for (int c = 0; c < last; ++c)
        if (!columns[c].caption.isEmpty())
            sheet.cell(row, c + 1).setText(columns[c].caption);
    Range headings = sheet.cells(row, 1, row, last);
    HeadingStyle(headings);
    headings.setVerticalAlignment(VAlign::Bottom);
    for (int c = 0; c < last; ++c) {
        // columnName counts from 0 and cell() from 1: c = 0 gives "A", hence "A:A", beside
        // cell(row, 1). Width, format and wrap apply to the whole column, so the data rows below
        // take them too.
        const QString letters = columnName(c);
        Range column = sheet.columns(letters + QLatin1Char(':') + letters);
        column.setColumnWidth(columns[c].width);
        if (!columns[c].numberFormat.isEmpty())
            column.setNumberFormat(columns[c].numberFormat);
        if (columns[c].wrap)
            column.setWrapText(true);
    }
    for (int c = 0; c < last; ++c) {
        Border bottom = sheet.cell(row, c + 1).borders(BorderIndex::EdgeBottom);
        bottom.setLineStyle(LineStyle::Continuous);
        bottom.setWeight(BorderWeight::Thin);
    }
    sheet.rows(QStringLiteral("%1:%1").arg(row)).font().setBold(true);
}

void DataAreaBorders(Worksheet& sheet, int firstRow, int lastRow, int lastColumn)
{
    // With headings alone, lastRow is 5 and firstRow 6 in the default frame, and there is no area
    // to draw.
    if (lastRow < firstRow || lastColumn < 1)
        return;
    Range area = sheet.cells(firstRow, 1, lastRow, lastColumn);
    const struct
    {
        BorderIndex index;
        LineStyle style;
    } lines[] = {{BorderIndex::DiagonalDown, LineStyle::None},  {BorderIndex::DiagonalUp, LineStyle::None},
                 {BorderIndex::EdgeLeft, LineStyle::Continuous}, {BorderIndex::EdgeTop, LineStyle::None},
                 {BorderIndex::EdgeBottom, LineStyle::Continuous}, {BorderIndex::EdgeRight, LineStyle::Continuous},
                 {BorderIndex::InsideVertical, LineStyle::Continuous},
                 {BorderIndex::InsideHorizontal, LineStyle::Continuous}};
    for (const auto& line : lines)
        area.borders(line.index).setLineStyle(line.style);
}

void WriteFooter(Worksheet& sheet, int printedRow)
{
    const QDateTime now = sys::now();
    sheet.cell(printedRow, 1).setText(QStringLiteral("Printed on ") + sys::toShortDateTime(sys::isoDateTime(now)));
    sheet.cell(printedRow + 1, 1).setText(QStringLiteral("Copyright © ") + now.toString(QStringLiteral("yyyy")));
}

void SmallPrint(Worksheet& sheet, int fromRow, int toRow)
{
    if (toRow < fromRow)
        return;
    Range rows = sheet.rows(QStringLiteral("%1:%2").arg(fromRow).arg(toRow));
    rows.font().setSize(8);
    rows.setVerticalAlignment(VAlign::Top);
}

namespace {

// A4 across, less the default margins of 0.7 inch each side.
constexpr double kLandscapeWidthPoints = 841.9 - 2 * 0.7 * 72;
// A register is printed at least this large, over as many pages across as
// that takes, so that its 8-point rows stay readable.
constexpr double kLeastScale = 0.8;
// The title's 20-point bold capitals, about this wide a character.
constexpr double kTitleCharacterPoints = 13.5;

}  // namespace

int PagesWide(double widthPoints)
{
    // A width of 1500 points shrunk to 0.8 is 1200; over the 741.1 printable points that is 1.62,
    // so 2 pages. The 1e-9 keeps a rounding error on an exact whole number from adding a page, and
    // the clamp turns a width of 0 into 1 page.
    return std::clamp(int(std::ceil(widthPoints * kLeastScale / kLandscapeWidthPoints - 1e-9)), 1, 255);
}

void PrintLayout(Worksheet& sheet, int lastRow, int lastColumn, int headingFrom, int headingTo)
{
    if (lastRow < 1 || lastColumn < 1)
        return;
    double width = 0;
    for (int c = 1; c <= lastColumn; ++c)
        width += sheet.columnWidthPoints(c);
    // A title wider than the columns would be cut at the edge of the print
    // area: the area takes in the columns it runs over.
    const double title = sheet.value(2, 1).text.size() * kTitleCharacterPoints;
    // A title of 27 characters counts as 364.5 points; if the columns make up 300, more are taken
    // in until the sum reaches that, or column 255. The added widths also count towards the pages
    // across.
    int printedColumns = lastColumn;
    while (width < title && printedColumns < 255) {
        ++printedColumns;
        width += sheet.columnWidthPoints(printedColumns);
    }
    sheet.setPrintArea(QStringLiteral("A1:") + columnName(printedColumns - 1) + QString::number(lastRow));
    sheet.setLandscape(true);
    sheet.fitToPagesWide(PagesWide(width));
    // The max keeps the row range in order: headingFrom 5 with headingTo left at 0 gives "5:5".
    if (headingFrom >= 1)
        sheet.setPrintTitleRows(QStringLiteral("%1:%2").arg(headingFrom).arg(std::max(headingFrom, headingTo)));
}

void Finishing(const std::function<void()>& step)
{
    // Just ExcelError is caught; other exceptions go on to the caller. What the step had written
    // before failing stays on the sheet.
    try {
        step();
    } catch (const ExcelError&) {
        // The user still gets the workbook as far as it was written.
    }
}

void FinishRegisterSheet(Worksheet& sheet, const FrameValues& values, int lastRow, int lastColumn,
                         const std::function<void(Worksheet&, int lastRow)>& formats)
{
    // Nothing below the headings was reached: the sheet stays as written.
    if (lastRow < values.headingRow)
        return;
    Finishing([&] { DataAreaBorders(sheet, values.headingRow + 1, lastRow, lastColumn); });
    if (formats)
        Finishing([&] { formats(sheet, lastRow); });
    // The range ends at the last data row, so the footer stays out of the filter.
    Finishing([&] {
        if (lastColumn >= 1)
            sheet.cells(values.headingRow, 1, lastRow, lastColumn).autoFilter();
    });
    Finishing([&] { WriteFooter(sheet, lastRow + values.footerGap); });
    Finishing([&] { SmallPrint(sheet, values.firstDataRow, lastRow + values.footerGap + 1); });
    // With the default frame and lastRow 20, "Printed on" is in row 24 and the year in 25; rows 1
    // to 25 are printed, with row 5 repeated as the heading.
    Finishing([&] {
        PrintLayout(sheet, lastRow + values.footerGap + 1, lastColumn, values.headingRow, values.firstDataRow - 1);
    });
    Finishing([&] { sheet.cell(values.firstDataRow, 1).select(); });
}

bool HandOver(Workbook& book, const FrameValues& values)
{
    // The result is true even when the save fails, since the failure box has then told the user.
    showReport(book, values.sheetName, kReportFailed, values.failureTitle);
    return true;
}

void ShowNothingToReport(const QString& title)
{
    ui::msgBox(kNothingToReport, ui::Buttons::OKOnly, ui::Icon::Information, title);
}

void ShowReportFailed(const QString& title)
{
    ui::msgBox(kReportFailed, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

GridPosition::GridPosition(ui::DataGrid& grid) : grid_(grid), row_(grid.currentRow()) {}

GridPosition::~GridPosition()
{
    // The position is a row index, not a record. The test avoids setting a current row that has
    // not moved; the repaint below happens either way.
    if (grid_.currentRow() != row_)
        grid_.setCurrentRow(row_);
    grid_.viewport()->update();
}

ui::DataGrid* DashboardGrid(const QString& gridName)
{
    frmZAV* board = frmZAV::instance();
    // The result is also null when the dashboard is open but has no grid of that name, so callers
    // must test it.
    return board ? board->findChild<ui::DataGrid*>(gridName) : nullptr;
}

QDate GridDate(const QString& text)
{
    if (text.isEmpty())
        return {};
    // The text goes from short date to ISO text and then to a QDate.
    return sys::dateFromIso(sys::fromShortDate(text));
}

}  // namespace zav::reports
