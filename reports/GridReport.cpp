/*
 * Turns a dashboard grid into a register sheet from a description: which grid columns to copy, how
 * to write each, and which headings and widths to give them. Headings come from the report's fixed
 * sheet columns if it has them, otherwise from the grid design. Rows are read through the grid's
 * model, each in one call, and written by cell kind. An Excel failure in the body stops the
 * copying but not the finishing.
 */
#include "reports/GridReport.h"

#include "core/AccessRights.h"
#include "platform/ui/DataGrid.h"

#include <QHash>

#include <algorithm>

namespace zav::reports {

using namespace excel;

namespace {

// Twips of the grid to Excel's character units, near what the screen shows.
double characterWidth(int twips)
{
    // 1440 twips give about 13 characters; 600 would give 5.5 and is raised to 8, and from 6600 on
    // the width stays at 60.
    return std::clamp(twips / 110.0, 8.0, 60.0);
}

constexpr int kWrappedTwips = 4000;

// A text that is neither word is tried as a number: "-1" counts as set, "0", "" and "abc" do not.
bool isSet(const QString& text)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    // The grids' usual "False", without reading it as a number first.
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value != 0;
}

}  // namespace


// Both lists grow in the same pass, which keeps them in step. They are appended to, so a second
// call on the same report adds its columns after the first ones. Once sheetColumns is filled, the
// design is no longer used for headings.
void SetFixedColumns(GridReport& report, std::span<const FixedReportColumn> columns)
{
    for (const FixedReportColumn& c : columns) {
        report.columns << GridReportColumn{QLatin1String(c.gridColumn), c.kind,
                                           c.second ? QLatin1String(c.second) : QString()};
        report.sheetColumns << SheetColumn{QLatin1String(c.heading), c.width,
                                           c.kind == CellKind::Date ? kDateFormat : QString(), c.wrap};
    }
}

// "1234 Bridge" with the name "Bridge" gives "1234". A text that does not end in a blank and the
// name comes back unchanged.
QString JobNumber(const QString& numberAndName, const QString& name)
{
    if (numberAndName == name)
        return {};
    const QString suffix = QLatin1Char(' ') + name;
    return numberAndName.endsWith(suffix) ? numberAndName.chopped(suffix.size()) : numberAndName;
}

QList<SheetColumn> SheetColumns(const QList<GridReportColumn>& columns, const QList<ui::GridColumn>& design)
{
    QList<SheetColumn> out;
    for (const GridReportColumn& column : columns) {
        SheetColumn sheetColumn;
        sheetColumn.caption = column.name;
        // Stands for a column the design does not know; its caption is then the grid column's own
        // name.
        int twips = 1440;
        for (const ui::GridColumn& designed : design)
            if (designed.name.compare(column.name, Qt::CaseInsensitive) == 0) {
                sheetColumn.caption = designed.caption;
                twips = designed.widthTwips;
                break;
            }
        sheetColumn.width = characterWidth(twips);
        if (column.kind == CellKind::Date)
            sheetColumn.numberFormat = kDateFormat;
        // Compares the design's twips and not the clamped width; only Text columns wrap.
        sheetColumn.wrap = column.kind == CellKind::Text && twips >= kWrappedTwips;
        out << sheetColumn;
    }
    return out;
}

// Empty texts differ by kind: Text, Reference and Date leave the cell alone, while the yes/no
// kinds write their "No".
void WriteGridCell(Range cell, CellKind kind, const QString& text, const QString& second)
{
    switch (kind) {
    case CellKind::Text:
        if (!text.isEmpty())
            cell.setText(text);
        break;
    case CellKind::Reference:
        if (!text.isEmpty())
            cell.setQuotedText(text);
        break;
    case CellKind::Date:
        if (const QDate date = GridDate(text); date.isValid())
            cell.setDate(date);
        break;
    case CellKind::YesNo:
        cell.setText(isSet(text) ? QStringLiteral("Yes") : QStringLiteral("No"));
        break;
    case CellKind::UpperYesNo:
        cell.setText(isSet(text) ? QStringLiteral("YES") : QStringLiteral("NO"));
        break;
    case CellKind::Project:
        if (text.isEmpty()) {
            if (!second.isEmpty())
                cell.setText(second);
        } else {
            // A number without a name still gets the separator: "1234" becomes "1234 - ".
            cell.setText(text + QStringLiteral(" - ") + second);
        }
        break;
    case CellKind::JobAndName:
        // Cuts the name off and goes through the Project case: "1234 Bridge" becomes "1234 -
        // Bridge", and "Bridge" alone stays "Bridge".
        WriteGridCell(cell, CellKind::Project, JobNumber(text, second), second);
        break;
    case CellKind::MailTo:
        if (!text.isEmpty())
            cell.setText(text);
        // The link depends on the address alone, so an empty text with an address is linked too.
        if (!second.isEmpty())
            cell.addHyperlink(QStringLiteral("Mailto:") + second, text);
        break;
    }
}

bool WriteGridReport(Workbook& book, const ui::DataGrid& grid, const GridReport& report)
{
    const FrameValues& frame = report.frame;
    Worksheet* sheet = nullptr;
    try {
        sheet = &OpenReportSheet(book, frame.sheetName);
    } catch (const ExcelError&) {
        return false;
    }
    const int lastColumn = int(report.columns.size());
    const qint64 rowCount = grid.rowCount();
    // Set to the heading row and then the first data row as the stages succeed, so row - 1 below
    // never counts a row that was not finished.
    qint64 row = 0;
    try {
        WriteTopRows(*sheet, frame);
        row = frame.headingRow;
        WriteHeadingRow(*sheet, frame.headingRow,
                        report.sheetColumns.isEmpty() ? SheetColumns(report.columns, report.design)
                                                      : report.sheetColumns);
        row = frame.firstDataRow;
        // Each row is read once: the report's columns, then their second columns.
        QList<int> sources;
        // The list holds two halves: with three columns, entries 0 to 2 are the columns and 3 to 5
        // their second columns. The second half needs its -1 entries, because column c finds its
        // partner at lastColumn + c.
        for (const GridReportColumn& column : report.columns)
            sources << grid.columnIndex(column.name);
        for (const GridReportColumn& column : report.columns)
            sources << (column.second.isEmpty() ? -1 : grid.columnIndex(column.second));
        const ui::GridModel& model = *grid.gridModel();
        // A register's dates repeat: each text is read as a date once.
        QHash<QString, QDate> dates;
        for (qint64 r = 0; r < rowCount; ++r, ++row) {
            const QStringList cells = model.rowCells(int(r), sources);
            for (int c = 0; c < lastColumn; ++c) {
                const CellKind kind = report.columns[c].kind;
                const QString& text = cells[c];
                // An empty text, date or reference leaves its cell alone.
                if (text.isEmpty() && (kind == CellKind::Text || kind == CellKind::Date || kind == CellKind::Reference))
                    continue;
                if (kind == CellKind::Date) {
                    // Texts that are no date are remembered as well, as invalid dates, so they too
                    // are parsed only once.
                    auto known = dates.constFind(text);
                    if (known == dates.constEnd())
                        known = dates.insert(text, GridDate(text));
                    if (known->isValid())
                        sheet->cell(int(row), c + 1).setDate(*known);
                } else {
                    // Kinds that can write something for an empty text get here with it: a project
                    // shows its name, a yes/no column its "No".
                    WriteGridCell(sheet->cell(int(row), c + 1), kind, text, cells[lastColumn + c]);
                }
            }
        }
    } catch (const ExcelError&) {
        // The rest of the body is skipped; the finishing runs on what was written.
    }
    FinishRegisterSheet(*sheet, frame, int(row - 1), lastColumn, report.formats);
    return true;
}

// The checks come before the workbook is created, so a null or empty grid leaves nothing to clean
// up. After that point the result is no longer a plain false for a failed sheet: the box is shown
// and true returned.
bool RunGridReport(ui::DataGrid* grid, const GridReport& report)
{
    if (!grid)
        return false;
    if (grid->rowCount() < 1) {
        ShowNothingToReport(report.frame.emptyTitle);
        return false;
    }
    // Kept in a named variable so that it lasts through the hand-over.
    GridPosition position(*grid);
    Workbook book;
    if (!WriteGridReport(book, *grid, report)) {
        ShowReportFailed(report.frame.failureTitle);
        return true;
    }
    return HandOver(book, report.frame);
}

// A null grid from the lookup is handled by the overload above, which returns false without a
// message.
bool RunGridReport(const GridReport& report)
{
    return RunGridReport(DashboardGrid(report.gridName), report);
}

}  // namespace zav::reports
