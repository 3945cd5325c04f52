#pragma once

#include "reports/ReportFrame.h"
#include "platform/ui/GridModel.h"

#include <QList>
#include <QString>
#include <functional>
#include <span>

// A register report copied from a dashboard grid: one sheet row per grid
// row, in the grid's order, under the headings its register gives the
// columns, then the report's own formats.
namespace zav::reports {

// How a grid cell is written.
enum class CellKind {
    Text,         // a text cell, whatever it holds
    Reference,    // a text cell that keeps the quote prefix
    Date,         // a date value ("dd-mmm-yy"); nothing for no date
    YesNo,        // "Yes" for "True" or a number other than 0, else "No"
    UpperYesNo,   // the same as "YES" and "NO"
    Project,      // the job's name alone without a number, else number, " - ", name
    JobAndName,   // the same from a cell that holds the number, a blank and the name
    MailTo,       // the text, linked to "Mailto:" and the second column's address when it has one
};

struct GridReportColumn
{
    QString name;  // the grid's column
    CellKind kind = CellKind::Text;
    QString second = {};  // Project, JobAndName: the job's name; MailTo: the address
};

// A column of a report whose Part fixes its headings, widths, wraps and
// alignments: the sheet column and the grid column it copies.
struct FixedReportColumn
{
    const char* heading;
    double width;
    const char* gridColumn;
    CellKind kind;
    bool wrap;
    ColumnAlign align;
    const char* second = nullptr;  // see GridReportColumn
};

struct GridReport
{
    QString gridName;
    FrameValues frame;
    QList<GridReportColumn> columns;
    // The register's design of the grid's columns: captions and widths.
    QList<ui::GridColumn> design;
    // A report whose Part fixes its headings, widths and wraps gives them
    // here instead, one per column.
    QList<SheetColumn> sheetColumns;
    // The report's conditional formats, given the last data row.
    std::function<void(excel::Worksheet&, int lastRow)> formats;
};

// The sheet columns of a report: captions from the design, its widths in
// character units, dates in "dd-mmm-yy", long texts wrapped.
QList<SheetColumn> SheetColumns(const QList<GridReportColumn>& columns, const QList<ui::GridColumn>& design);

// The report's columns and sheet columns from its fixed columns, dates in
// "dd-mmm-yy".
void SetFixedColumns(GridReport& report, std::span<const FixedReportColumn> columns);

// The job number of a grid's "<number> <name>" text ("" when it holds the
// name alone).
QString JobNumber(const QString& numberAndName, const QString& name);

// Writes one grid cell as its kind says; `second` is the job name of the
// project kinds, the address of MailTo.
void WriteGridCell(excel::Range cell, CellKind kind, const QString& text, const QString& second = {});

// Writes the grid's rows into the workbook's report sheet, frame and
// formats included; false when the sheet cannot be opened.
bool WriteGridReport(excel::Workbook& book, const ui::DataGrid& grid, const GridReport& report);

// Copies the grid into a new workbook and hands it over. False when it
// made none: no dashboard, or an empty grid (the "nothing to report" box).
bool RunGridReport(ui::DataGrid* grid, const GridReport& report);
// The same from the dashboard's grid of the report.
bool RunGridReport(const GridReport& report);

}  // namespace zav::reports
