/*
 * Turns the rows of the matrix grid into an Excel workbook and shows it to the user. The entry
 * routine first copies the grid into plain structs, then collects the controlling documents by
 * requirement id, and then writes both into the sheet, so the writing step touches neither the
 * grid nor the database. The documents come from the vault's list or from one query on the main
 * connection, as gUseNRVDocInfo decides. The two collections are joined by the requirement id; a
 * row without documents leaves its last cell blank.
 */
#include "compliance/ComplianceExport.h"

#include "compliance/ComplianceData.h"
#include "compliance/ComplianceGrid.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/ExcelLogo.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/excel/Report.h"
#include "platform/excel/Workbook.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/WaitCursor.h"
#include "vault/VaultCompliance.h"

namespace zav {

namespace {

const QString kTitle = QStringLiteral("ISO Compliance Matrix");
const QString kFailureText = QStringLiteral("Excel report could not be generated.");
const QString kFailureTitle = QStringLiteral("ZAV - Export Compliance Matrix");

// A document as the export names it: its code, or its title without one.
QString documentLine(const QString& code, const QString& title)
{
    return code.isEmpty() ? title : code;
}

}  // namespace

// Cells are looked up by column name, once before the loop, so the export does not depend on the
// order of the grid's columns.
QList<MatrixExportRow> MatrixExportRows(const ui::GridModel& grid, int rows)
{
    QList<MatrixExportRow> out;
    out.reserve(rows);
    const int id = grid.columnIndex(QStringLiteral("RequirementID"));
    const int title = grid.columnIndex(QStringLiteral("RequirementTitle"));
    const int how = grid.columnIndex(QStringLiteral("HowImplemented"));
    const int c1 = grid.columnIndex(QStringLiteral("ISO9001Clauses"));
    const int c2 = grid.columnIndex(QStringLiteral("ISO45001Clauses"));
    const int c3 = grid.columnIndex(QStringLiteral("ISO14001Clauses"));
    // The panel passes a count that leaves out the empty line for a new requirement. The smaller
    // number wins: 12 rows asked of a grid of 10 give 10. A row not stored yet has an empty or
    // zero id and so gets id 0.
    for (int r = 0; r < std::min(rows, grid.count()); ++r)
        out.append({grid.cell(r, id).toInt(), grid.cell(r, title), grid.cell(r, how), grid.cell(r, c1), grid.cell(r, c2),
                    grid.cell(r, c3)});
    return out;
}

// The result may lack a requirement (own register) or hold an empty list for it (vault); readers
// should use value(), which gives an empty list in both cases. The own register's query ignores
// the rows and reads the links of the whole matrix.
QHash<int, QStringList> ControllingDocumentLines(const QList<MatrixExportRow>& rows)
{
    QHash<int, QStringList> lines;
    if (gUseNRVDocInfo) {
        // The vault's own list, requirement by requirement.
        ui::GridModel list;
        list.setColumns(ControllingDocColumns());
        for (const MatrixExportRow& row : rows) {
            // Rows without a stored id have no links to look up, and an id met before is not asked
            // for twice.
            if (row.requirementID <= 0 || lines.contains(row.requirementID))
                continue;
            // The zeros stand where the panel passes its current document and variant; here just
            // the filled rows matter.
            GetVaultISOComplianceResponse(list, row.requirementID, 0, 0);
            // operator[] enters the id even when the list turns out empty, so the test above also
            // recognises requirements without documents.
            QStringList& documents = lines[row.requirementID];
            for (int r = 0; r < list.count(); ++r)
                documents << documentLine(list.cell(r, QStringLiteral("DocCode")), list.cell(r, QStringLiteral("DocTitle")));
        }
        return lines;
    }
    // One read for the whole matrix, in the order of the drop-down.
    try {
        db::Connection& conn = gMainConnection();
        const db::SqlDialect& d = conn.dialect();
        db::Recordset rs;
        // The join yields one row per matching version, so DISTINCT is needed: a document with two
        // such versions would otherwise be listed twice. No version column may join the select
        // list, or the duplicates come back.
        rs.open(conn,
                QStringLiteral("SELECT DISTINCT l.fISORequirementID, d.CatalogueID, d.DocCode, d.DocTitle"
                               " FROM tblZAV_ISOResponse l"
                               " INNER JOIN tblZAV_DocInfoRegister d ON d.CatalogueID = l.fDocInfoID"
                               " INNER JOIN tblZAV_DocInfoRegisterVersions v ON v.fCatalogueID = d.CatalogueID"
                               " WHERE v.fWorkStatusID = 4 OR v.fWorkStatusID = 6"
                               " ORDER BY l.fISORequirementID, %1, %2, d.CatalogueID")
                    .arg(d.orderAsc(QStringLiteral("d.DocCode")), d.orderAsc(QStringLiteral("d.DocTitle"))));
        // Field positions are fetched once, ahead of the loop over the rows.
        const int requirement = rs.fieldIndex(QStringLiteral("fISORequirementID"));
        const int code = rs.fieldIndex(QStringLiteral("DocCode"));
        const int title = rs.fieldIndex(QStringLiteral("DocTitle"));
        for (; !rs.eof(); rs.moveNext())
            lines[rs.value(requirement).toInt()] << documentLine(rs.value(code).toString(), rs.value(title).toString());
    } catch (const std::exception& error) {
        // The lines read before the failure stay in the result, and the export goes on with them.
        ShowError(QStringLiteral("ZAV - Get ISO Compliance Response"), error);
        ClearConnectionErrors();
    }
    return lines;
}

// Row 2 holds the title, row 5 the headings, and the data starts in row 6. With n = 3 requirements
// the data fills rows 6 to 8 and the print line stands in row 10.
void WriteComplianceMatrix(excel::Workbook& book, const QList<MatrixExportRow>& rows,
                           const QHash<int, QStringList>& documents)
{
    using namespace excel;
    Worksheet& sheet = book.sheet(QStringLiteral("Sheet1"));
    sheet.setName(kTitle);
    sheet.activate();
    InsertExcelLogo(book);
    Range title = sheet.range(QStringLiteral("A2"));
    title.setText(QStringLiteral("ISO COMPLIANCE MATRIX"));
    title.font().setSize(20);
    title.font().setBold(true);
    sheet.rows(QStringLiteral("3:4")).setRowHeight(8);

    // The order of the headings must match the widths below and the cell numbers used when the
    // rows are written.
    const char* const headings[] = {"ISO Requirement", "How Implemented", "ISO 9001 Clauses", "ISO 45001 Clauses",
                                    "ISO 14001 Clauses", "Controlling Documents"};
    for (int c = 0; c < 6; ++c)
        sheet.cell(5, c + 1).setText(QLatin1String(headings[c]));
    Range heading = sheet.range(QStringLiteral("A5:F5"));
    heading.font().setColor(excelRgb(255, 255, 255));
    Interior fill = heading.interior();
    fill.setPattern(Pattern::Solid);
    fill.setPatternColorIndex(xlAutomatic);
    fill.setColor(excelRgb(128, 128, 128));
    fill.setTintAndShade(0);
    fill.setPatternTintAndShade(0);
    heading.font().setSize(10);
    heading.font().setBold(true);
    heading.setVerticalAlignment(VAlign::Bottom);
    for (int c = 1; c <= 6; ++c) {
        Border bottom = sheet.cell(5, c).borders(BorderIndex::EdgeBottom);
        bottom.setLineStyle(LineStyle::Continuous);
        bottom.setWeight(BorderWeight::Thin);
    }
    sheet.rows(QStringLiteral("5:5")).font().setBold(true);
    const double widths[] = {30, 50, 20, 20, 20, 20};
    for (int c = 0; c < 6; ++c) {
        // columnName is given the index counted from 0, whereas cell() takes column numbers from
        // 1, hence the c + 1 above.
        const QString letter = columnName(c);
        sheet.columns(letter + QLatin1Char(':') + letter).setColumnWidth(widths[c]);
    }

    int next = 6;
    for (const MatrixExportRow& row : rows) {
        sheet.cell(next, 1).setText(row.title);
        sheet.cell(next, 2).setText(row.howImplemented);
        // Clause numbers such as 4.1 or 7/5 stay text.
        sheet.cell(next, 3).setQuotedText(row.iso9001Clauses);
        sheet.cell(next, 4).setQuotedText(row.iso45001Clauses);
        sheet.cell(next, 5).setQuotedText(row.iso14001Clauses);
        const QStringList lines = documents.value(row.requirementID);
        // The documents share one cell, one per line; the line breaks show because column F gets
        // wrapped text further down.
        if (!lines.isEmpty())
            sheet.cell(next, 6).setText(lines.join(QLatin1Char('\n')));
        ++next;
    }
    const int n = int(rows.size());
    sheet.columns(QStringLiteral("C:E")).setHorizontalAlignment(HAlign::Center);
    for (const char* column : {"A", "B", "F"})
        sheet.range(QStringLiteral("%1%2:%1%3").arg(QLatin1String(column)).arg(6).arg(6 + n)).setWrapText(true);
    // Without rows the address would be A6:F5, which Excel reads as A5:F6, and the heading row
    // would get the borders meant for data.
    if (n > 0) {
        Range area = sheet.range(QStringLiteral("A6:F%1").arg(5 + n));
        for (BorderIndex index : {BorderIndex::DiagonalDown, BorderIndex::DiagonalUp})
            area.borders(index).setLineStyle(LineStyle::None);
        for (BorderIndex index : {BorderIndex::EdgeLeft, BorderIndex::EdgeTop, BorderIndex::EdgeBottom, BorderIndex::EdgeRight,
                                  BorderIndex::InsideVertical, BorderIndex::InsideHorizontal}) {
            Border line = area.borders(index);
            line.setLineStyle(LineStyle::Continuous);
            line.setWeight(BorderWeight::Thin);
            line.setColorIndex(xlAutomatic);
        }
    }
    // The filter range starts at the heading row, which carries the filter buttons, and ends with
    // the last data row.
    sheet.range(QStringLiteral("A5:F%1").arg(5 + n)).autoFilter();
    // One row is left blank after the data, which keeps the print line outside the filter range.
    sheet.cell(7 + n, 1).setText(QStringLiteral("Printed on ") + sys::toShortDateTime(sys::isoDateTime(sys::now())));
    // This reaches past the print line: with n = 3 it covers rows 6 to 11. Headings keep their
    // size of 10.
    Range small = sheet.rows(QStringLiteral("6:%1").arg(8 + n));
    small.font().setSize(8);
    small.setVerticalAlignment(VAlign::Top);
    // Excel selects cells on the active sheet, which is why the sheet is activated at the start.
    sheet.range(QStringLiteral("A5")).select();
}

// The grid is copied before the documents are read, because the vault branch needs the ids of the
// rows. An exception from these steps or from creating the workbook passes to the caller; one
// thrown while writing does not.
QString ExportComplianceMatrix(const ui::GridModel& grid, int rows)
{
    ui::WaitCursor wait;
    const QList<MatrixExportRow> matrix = MatrixExportRows(grid, rows);
    const QHash<int, QStringList> documents = ControllingDocumentLines(matrix);
    excel::Workbook book;
    try {
        WriteComplianceMatrix(book, matrix, documents);
    } catch (const std::exception&) {
        // The user gets the sheet as far as it was written.
    }
    const excel::Shown shown = excel::showReport(book, kTitle, kFailureText, kFailureTitle);
    // An empty path tells the caller that showing the report failed; any other result hands on the
    // path.
    return shown.result == excel::ShowResult::Failed ? QString() : shown.path;
}

}  // namespace zav
