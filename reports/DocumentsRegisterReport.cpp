/*
 * Copies the documents grid as it stands into a sheet of seventeen columns, A to Q, some of them
 * empty and hidden. Two parallel tables drive it, one naming the grid column and cell kind, the
 * other the heading and width, and both are read by the same index. One flag, taken once per
 * report, chooses between own and vault documents and sets the title cell and the widths of the
 * first and last columns.
 */
#include "reports/DocumentsRegisterReport.h"

#include "core/Globals.h"
#include "documents/VariantLists.h"
#include "platform/ui/DataGrid.h"
#include "reports/GridReport.h"

namespace zav::reports {

using namespace excel;

namespace {

constexpr int kDocumentsLastColumn = 17;  // Q

// For vault rows column A has width 0, so a title in A2 would sit in a column nobody sees; it
// moves to B2.
FrameValues documentsFrame(bool vaultRows)
{
    FrameValues frame;
    frame.sheetName = QStringLiteral("Documented Information");
    frame.title = QStringLiteral("DOCUMENTED INFORMATION REGISTER");
    frame.emptyTitle = QStringLiteral("ZAV - Documented Information Report");
    frame.failureTitle = QStringLiteral("ZAV - Documented Information Register Report");
    frame.titleCell = vaultRows ? QStringLiteral("B2") : QStringLiteral("A2");
    frame.footerGap = 2;
    return frame;
}

// Columns A to Q: the grid column each copies ("" for the empty hidden ones)
// and how.
struct DocumentColumn
{
    const char* gridColumn;
    CellKind kind;
};

// The index is the sheet column less one, so "VariantLevel" at index 4 lands in E. An entry must
// keep its place even when it is empty, or the later columns slip under wrong headings.
const DocumentColumn kDocumentColumns[kDocumentsLastColumn] = {
    {"ZAVSystemName", CellKind::Text}, {"CategoryName", CellKind::Text}, {"Number", CellKind::Reference},
    {"Title", CellKind::Text},         {"VariantLevel", CellKind::Reference}, {"VariantDefinition", CellKind::Text},
    {"VersionLevel", CellKind::Text},  {"Author", CellKind::Text},       {"", CellKind::Text},
    {"OfficeLoc", CellKind::Text},     {"", CellKind::Text},             {"", CellKind::Text},
    {"", CellKind::Text},              {"", CellKind::Text},             {"", CellKind::Text},
    {"ThemeTitle", CellKind::Text},    {"EventTitle", CellKind::Text},
};

// Zero-based like the table above; the sheet column is 6.
constexpr int kDefinitionColumn = 5;  // F

// Same order and length as kDocumentColumns. The flag changes widths only: the system and event
// texts are written either way, one of them into a column of width 0.
QList<SheetColumn> sheetColumns(bool vaultRows)
{
    const struct
    {
        const char* caption;
        double width;
        bool wrap;
    } columns[kDocumentsLastColumn] = {
        {"ZAV System", vaultRows ? 0.0 : 15.0, false},
        {"Document Type", 20, false},
        {"Document Code", 15, false},
        {"Document Title", 30, true},
        {"Variant", 8, false},
        {"Variant Definition", 15, true},
        {"Version", 8, false},
        {"Author", 12, false},
        {"", 0, false},
        {"Office Location", 12, false},
        {"", 0, false},
        {"", 0, false},
        {"", 0, false},
        {"", 0, false},
        {"", 0, false},
        {"Theme", 30, false},
        {"Event", vaultRows ? 20.0 : 0.0, false},
    };
    QList<SheetColumn> out;
    for (const auto& column : columns)
        out << SheetColumn{QLatin1String(column.caption), column.width, QString(), column.wrap};
    return out;
}

}  // namespace

bool WriteDocumentsRegister(Workbook& book, const ui::DataGrid& grid, bool vaultRows)
{
    const FrameValues frame = documentsFrame(vaultRows);
    Worksheet* sheet = nullptr;
    try {
        sheet = &OpenReportSheet(book, frame.sheetName);
    } catch (const ExcelError&) {
        return false;
    }
    // Moves on with each finished stage, so that after an exception row - 1 leaves out the row
    // that failed. If the third data row fails, row is 8 and the finishing gets 7.
    qint64 row = 0;
    try {
        WriteTopRows(*sheet, frame);
        row = frame.headingRow;
        WriteHeadingRow(*sheet, frame.headingRow, sheetColumns(vaultRows));
        row = frame.firstDataRow;
        int sources[kDocumentsLastColumn];
        // The names are looked up once, before the rows; -1 marks a column without a source.
        for (int c = 0; c < kDocumentsLastColumn; ++c)
            sources[c] = *kDocumentColumns[c].gridColumn ? grid.columnIndex(QLatin1String(kDocumentColumns[c].gridColumn)) : -1;
        const qint64 rowCount = grid.rowCount();
        for (qint64 r = 0; r < rowCount; ++r, ++row)
            for (int c = 0; c < kDocumentsLastColumn; ++c) {
                // Also skips a column whose lookup gave a negative index, leaving its cells empty.
                if (sources[c] < 0)
                    continue;
                const QString text = grid.cell(int(r), sources[c]);
                // An undefined variant leaves F blank instead of repeating the placeholder text.
                if (c == kDefinitionColumn && text == kVariantNotDefined)
                    continue;
                WriteGridCell(sheet->cell(int(row), c + 1), kDocumentColumns[c].kind, text);
            }
    } catch (const ExcelError&) {
        // The finishing runs on what was written.
    }
    FinishRegisterSheet(*sheet, frame, int(row - 1), kDocumentsLastColumn, [](Worksheet& s, int lastRow) {
        // Down to the row below the data, as the register has always done.
        for (const char* column : {"B", "E", "G"})
            s.range(QStringLiteral("%1%2:%1%3").arg(QLatin1String(column)).arg(6).arg(lastRow + 1))
                .setHorizontalAlignment(HAlign::Center);
    });
    return true;
}

// The flag is read into a local so that the frame and the sheet agree on one layout.
bool ReportZAVDocumentsRegister(ui::DataGrid* grid)
{
    if (!grid)
        return false;
    const bool vaultRows = gUseNRVDocInfo;
    const FrameValues frame = documentsFrame(vaultRows);
    if (grid->rowCount() < 1) {
        ShowNothingToReport(frame.emptyTitle);
        return false;
    }
    // A named object, so it lives until the function returns and spans both the copying and the
    // hand-over.
    GridPosition position(*grid);
    Workbook book;
    if (!WriteDocumentsRegister(book, *grid, vaultRows)) {
        ShowReportFailed(frame.failureTitle);
        // The workbook exists by now, so a failed sheet still counts as true.
        return true;
    }
    return HandOver(book, frame);
}

bool ReportZAVDocumentsRegister()
{
    return ReportZAVDocumentsRegister(DashboardGrid(QStringLiteral("ssgrdDVXDocumentList")));
}

}  // namespace zav::reports
