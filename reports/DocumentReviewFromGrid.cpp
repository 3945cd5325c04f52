/*
 * Copies the rows of a document grid into a "Document Review" sheet and hands the workbook over.
 * The entry points check for a missing or empty grid first; then the writer opens the sheet,
 * writes headings, copies cell by cell as kGridColumns directs, and finishes the sheet with the
 * overdue colouring.
 */
#include "reports/DocumentReviewFromGrid.h"

#include "documents/DocumentFormat.h"
#include "documents/VariantLists.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "reports/DocumentReviewFormats.h"
#include "reports/DocumentReviewReport.h"
#include "reports/GridReport.h"

namespace zav::reports {

using namespace excel;

namespace {

enum class FromGrid { Text, Quoted, Date, Definition };

// Columns A to O: the grid column each copies and how.
const struct
{
    // The position in the table decides the sheet column: NextReview, at index 4, lands in E,
    // where the overdue rules look. Moving an entry moves its data away from them.
    const char* name;
    FromGrid kind;
} kGridColumns[] = {
    {"ZAVSystemName", FromGrid::Text},   {"CategoryName", FromGrid::Text}, {"Number", FromGrid::Quoted},
    {"Title", FromGrid::Text},           {"NextReview", FromGrid::Date},   {"WorkStatus", FromGrid::Text},
    {"Priority", FromGrid::Text},        {"VariantLevel", FromGrid::Quoted}, {"VariantDefinition", FromGrid::Definition},
    {"VersionLevel", FromGrid::Text},    {"ApprovedBy", FromGrid::Text},   {"DateApproved", FromGrid::Date},
    {"Author", FromGrid::Text},          {"Owner", FromGrid::Text},        {"OfficeLoc", FromGrid::Text},
};

void writeCell(Range cell, FromGrid kind, const QString& text)
{
    switch (kind) {
    case FromGrid::Text:
        cell.setText(text);
        break;
    case FromGrid::Quoted:
        cell.setQuotedText(text);
        break;
    case FromGrid::Date:
        // The grid's short date, with the approval's time after it.
        if (const QDate date = sys::dateFromIso(DocumentDateToIso(text)); date.isValid())
            cell.setDate(date);
        break;
    case FromGrid::Definition:
        // The "not defined" marker is left out, so the cell stays blank.
        if (text != kVariantNotDefined)
            cell.setText(text);
        break;
    }
}

}  // namespace

bool WriteDocumentReviewFromGrid(Workbook& book, const ui::DataGrid& grid)
{
    Worksheet* sheet = nullptr;
    try {
        sheet = &OpenReportSheet(book, QStringLiteral("Document Review"));
    } catch (const ExcelError&) {
        return false;
    }
    qint64 row = 6;
    try {
        WriteDocumentReviewHeadings(*sheet, true);
        QList<int> sources;
        // Looked up once, before the rows; a negative index marks a column the grid lacks, and its
        // cells are skipped below.
        for (const auto& column : kGridColumns)
            sources << grid.columnIndex(QLatin1String(column.name));
        const qint64 rowCount = grid.rowCount();
        for (qint64 r = 0; r < rowCount; ++r, ++row)
            for (int c = 0; c < sources.size(); ++c)
                if (sources[c] >= 0)
                    writeCell(sheet->cell(int(row), c + 1), kGridColumns[c].kind, grid.cell(int(r), sources[c]));
    } catch (const ExcelError&) {
        // The sheet exists by now, so the rows written so far are kept and the caller goes on to
        // hand them over, without the finishing step.
        return true;
    }
    // row is one past the last row written: three grid rows fill 6 to 8 and leave it at 9.
    FinishDocumentReviewSheet(*sheet, int(row - 1), true, [](Worksheet& s, int lastRow) {
        FormatDocumentReviewReport(s, lastRow, QStringLiteral("Overdue"));
    });
    return true;
}

bool ReportDocumentReviewFromGrid(ui::DataGrid* grid)
{
    if (!grid)
        return false;
    if (grid->rowCount() < 1) {
        ShowNothingToReport(kDocumentReviewTitle);
        return false;
    }
    Workbook book;
    if (!WriteDocumentReviewFromGrid(book, *grid)) {
        ShowReportFailed(kDocumentReviewTitle);
        // The user has been told of the failure; false above stands for no grid or no rows.
        return true;
    }
    FrameValues frame;
    frame.sheetName = QStringLiteral("Document Review");
    frame.failureTitle = kDocumentReviewTitle;
    return HandOver(book, frame);
}

bool ReportDocumentReviewFromGrid()
{
    // The lookup's result goes in unchecked because the other overload tests for null.
    return ReportDocumentReviewFromGrid(DashboardGrid(QStringLiteral("ssgrdDVXDocumentList")));
}

}  // namespace zav::reports
