#pragma once

#include "platform/excel/Workbook.h"

#include <QList>
#include <QString>
#include <functional>

namespace zav::ui {
class DataGrid;
}

// The frame every register workbook shares: the report sheet named for the
// report, the logo in row 1, the title in A2, thin rows 3 and 4, the heading
// row, the data-area borders, the filter, the "Printed on" and copyright
// rows in small print, and the workbook handed to the user. The report
// writes its own rows in between.
namespace zav::reports {

inline const QString kNothingToReport = QStringLiteral("There are no items to report.");
inline const QString kReportFailed = QStringLiteral("Excel report could not be generated.");

// The values a report gives the frame.
struct FrameValues
{
    QString sheetName;     // the tab shows its first 30 characters
    QString title;         // in titleCell, 20 points, bold
    QString emptyTitle;    // the "nothing to report" box
    QString failureTitle;  // the "could not be generated" box
    QString titleCell = QStringLiteral("A2");
    int headingRow = 5;
    int firstDataRow = 6;
    // "Printed on" at the last data row + footerGap, the year below it.
    int footerGap = 4;
};

// One column of a report sheet as its heading row sets it.
struct SheetColumn
{
    QString caption;
    double width = 10;       // Excel's character units
    QString numberFormat = {};  // "" leaves General
    bool wrap = false;
};

inline const QString kDateFormat = QStringLiteral("dd-mmm-yy");

// How a column's data cells sit across: as Excel places them, centred, or
// to the right.
enum class ColumnAlign { General, Centre, Right };

// Sets each column's data cells, from firstRow to lastRow, as its `align`
// says; the first of `columns` is column A.
template <class Columns>
void AlignDataColumns(excel::Worksheet& sheet, int firstRow, int lastRow, const Columns& columns)
{
    int column = 1;
    for (const auto& c : columns) {
        if (c.align != ColumnAlign::General)
            sheet.cells(firstRow, column, lastRow, column)
                .setHorizontalAlignment(c.align == ColumnAlign::Centre ? excel::HAlign::Center : excel::HAlign::Right);
        ++column;
    }
}

// "Sheet1" of a new workbook, named for the report. Throws ExcelError.
excel::Worksheet& OpenReportSheet(excel::Workbook& book, const QString& sheetName);

// Logo, title and the two thin rows. Throws ExcelError.
void WriteTopRows(excel::Worksheet& sheet, const FrameValues& values);

// A solid fill of that colour, as the reports set their fills.
void SolidFill(excel::Range range, qint64 color);

// The heading style's font and fill: white, bold, 10 points on grey.
void HeadingStyle(excel::Range cells);

// The headings from column A on in the heading style, with the columns'
// widths, number formats and wraps. Throws ExcelError.
void WriteHeadingRow(excel::Worksheet& sheet, int row, const QList<SheetColumn>& columns);

// Left, bottom, right and inside lines, no top or diagonals.
void DataAreaBorders(excel::Worksheet& sheet, int firstRow, int lastRow, int lastColumn);

// "Printed on <date time>" in column A of that row, "Copyright © <year>"
// below it.
void WriteFooter(excel::Worksheet& sheet, int printedRow);

// 8 points, aligned to the top.
void SmallPrint(excel::Worksheet& sheet, int fromRow, int toRow);

// The pages across a sheet of that width in points takes on landscape A4
// when it prints no smaller than four fifths of its size.
int PagesWide(double widthPoints);

// How a report sheet prints, so that it reads on paper as on screen: rows 1
// to lastRow and columns A to lastColumn (and on, as far as the title in A2
// reaches), landscape A4, the width on as few pages across as keep the text
// readable (PagesWide; as many pages down as it takes) and rows headingFrom
// to headingTo at the top of every page (none when headingFrom is 0).
// Throws ExcelError.
void PrintLayout(excel::Worksheet& sheet, int lastRow, int lastColumn, int headingFrom = 0, int headingTo = 0);

// Runs a finishing step; a spreadsheet failure skips only that step.
void Finishing(const std::function<void()>& step);

// The finishing steps of a register sheet whose last data row is lastRow:
// borders, the report's own formats, the filter over headings and data, the
// footer, the small print, the print layout and the first data cell
// selected.
void FinishRegisterSheet(excel::Worksheet& sheet, const FrameValues& values, int lastRow, int lastColumn,
                         const std::function<void(excel::Worksheet&, int lastRow)>& formats);

// Saves and opens the workbook; a failed save shows the failure box.
// True: the workbook was made (the main window may step back).
bool HandOver(excel::Workbook& book, const FrameValues& values);

void ShowNothingToReport(const QString& title);
void ShowReportFailed(const QString& title);

// A dashboard grid's current row, remembered on the way in and made current
// again on the way out. The reports read the grid's rows by index, so the
// panel's own row handlers do not run for every row written.
class GridPosition
{
public:
    explicit GridPosition(ui::DataGrid& grid);
    ~GridPosition();
    GridPosition(const GridPosition&) = delete;
    GridPosition& operator=(const GridPosition&) = delete;

private:
    ui::DataGrid& grid_;
    int row_;
};

// The dashboard's grid of that name; nullptr while no dashboard is open.
ui::DataGrid* DashboardGrid(const QString& gridName);

// A grid's date text (the program's short date) as a date; invalid for
// anything else.
QDate GridDate(const QString& text);

}  // namespace zav::reports
