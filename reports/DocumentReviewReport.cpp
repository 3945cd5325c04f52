/*
 * Builds the review register from the database: one SELECT fills a row store, each of its records
 * becomes a sheet row from row 6 on, and a finishing pass then adds formats, sort, filter, footer
 * and print layout. The field enum ties the two ends together, since cells are read by position
 * and not by name. The documents grid only decides whether there is anything to report; its rows
 * are not read. The query runs before a workbook is created, so a failing query leaves none
 * behind.
 */
#include "reports/DocumentReviewReport.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "documents/DocumentFormat.h"
#include "documents/VariantLists.h"
#include "documents/VersionFile.h"
#include "platform/db/DbError.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "reports/DocumentReviewFormats.h"
#include "reports/ReportFrame.h"

namespace zav::reports {

using namespace excel;

namespace {

// The sort and filter ranges below spell the letter O themselves, so a new column needs those
// changed together with this number.
constexpr int kReviewLastColumn = 15;  // O

// Only texts are set here. The heading row 5 and the first data row 6 stand as literals in the
// functions below, so other rows in the frame would not move this sheet's cells.
FrameValues reviewFrame()
{
    FrameValues frame;
    frame.sheetName = QStringLiteral("Document Review");
    frame.title = QStringLiteral("DOCUMENT REVIEW REGISTER");
    frame.emptyTitle = frame.failureTitle = kDocumentReviewTitle;
    return frame;
}

// The query's fields, in its SELECT order.
enum Field {
    // Each enumerator is an index into a row's cells. A field added to or moved in the SELECT must
    // be added or moved here as well, or the columns after it show their neighbours' values.
    fSystemName,
    fDocType,
    fDocCode,
    fDocTitle,
    fNextReview,
    fWorkStatusID,
    fPriorityID,
    fVariantLevel,
    fDefinition,
    fVersionLevel,
    fApprovedBy,
    fDateApproved,
    fAuthor,
    fDocOwner,
    fOfficeLocation,
    fExternalPath,
    fRepositoryPath,
    fWinFolderID,
    fCatalogueID,
    fFileVerExtension,
    fFileType,
    kFieldCount
};

bool isWebAddress(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// A field as QVariant::toString() gives it; a text straight from the row.
QString fieldText(const db::RowStore& store, const db::RowStore::Cell& cell)
{
    // A null value comes out as "" here, so a caller that must tell Null from an empty text asks
    // the value itself, as the system and priority columns do.
    return cell.kind == db::RowStore::Cell::Text ? store.text(cell) : store.value(cell).toString();
}

// A date column's cell: a date value, nothing for none.
void writeDate(Range cell, const QString& stored)
{
    // An invalid date leaves the cell empty instead of holding a text; Excel sorts empty cells to
    // the end, where undated versions belong.
    if (const QDate date = sys::dateFromIso(stored); date.isValid())
        cell.setDate(date);
}

}  // namespace

void WriteDocumentReviewHeadings(Worksheet& sheet, bool fromGrid)
{
    WriteTopRows(sheet, reviewFrame());
    const QString nextReview = fromGrid ? QStringLiteral("   Next  Review By") : QStringLiteral("     Next Review By");
    WriteHeadingRow(sheet, 5,
                    {{QStringLiteral("ZAV System"), fromGrid ? 15.0 : 12.0},
                     {QStringLiteral("Document Type"), fromGrid ? 20.0 : 15.0},
                     {QStringLiteral("Document Code"), 15},
                     {QStringLiteral("Document Title"), 30, {}, true},
                     {nextReview, 10, kDateFormat, true},
                     {QStringLiteral("Work Status"), 12},
                     {QStringLiteral("Priority"), 8},
                     {QStringLiteral("Variant"), 8},
                     {QStringLiteral("Variant Definition"), 15, {}, true},
                     {QStringLiteral("Version"), 8},
                     {QStringLiteral("Approved By"), 12},
                     {QStringLiteral("Approved On"), 13, kDateFormat},
                     {QStringLiteral("Author"), 12},
                     {QStringLiteral("Owner"), 12},
                     {QStringLiteral("Office/Location"), 12}});
}

// The steps are wrapped one by one so that a failure in one does not take the others along. The
// row formats are optional, but the footer, small print, print layout and selection run even for a
// sheet without data.
void FinishDocumentReviewSheet(Worksheet& sheet, int lastRow, bool blockFormats,
                               const std::function<void(Worksheet&, int lastRow)>& formats)
{
    // Joins a column prefix and a row: "A6:O" with 20 gives "A6:O20".
    const auto range = [&](const char* prefix, int row) {
        return sheet.range(QLatin1String(prefix) + QString::number(row));
    };
    // Without data lastRow is 5, and Excel would read "A6:O5" as rows 5 to 6, pulling the headings
    // into the sort.
    if (blockFormats && lastRow >= 6) {
        if (formats)
            Finishing([&] { formats(sheet, lastRow); });
        // An undated first row is no heading: the whole block is sorted.
        Finishing([&] { range("A6:O", lastRow).sort(range("E6:E", lastRow), SortOrder::Ascending, SortHeader::No); });
        // The borders end at the last data row, while the alignments below reach one row further:
        // with lastRow 20 they cover rows 6 to 21.
        Finishing([&] { DataAreaBorders(sheet, 6, lastRow, kReviewLastColumn); });
        Finishing([&] {
            for (const char* column : {"B6:B", "F6:F", "G6:G", "H6:H", "J6:J"})
                range(column, lastRow + 1).setHorizontalAlignment(HAlign::Center);
            for (const char* column : {"E6:E", "L6:L"})
                range(column, lastRow + 1).setHorizontalAlignment(HAlign::Right);
        });
        // Starts at the heading row so that the headings carry the filter buttons and row 6 stays
        // ordinary data.
        Finishing([&] { range("A5:O", lastRow).autoFilter(); });
    }
    // Counted from the last data row: for lastRow 20 the footer call gets row 22, for an empty
    // register (lastRow 5) row 7.
    Finishing([&] { WriteFooter(sheet, lastRow + 2); });
    Finishing([&] { SmallPrint(sheet, 6, lastRow + 5); });
    Finishing([&] { PrintLayout(sheet, lastRow + 3, kReviewLastColumn, 5, 5); });
    Finishing([&] { sheet.range(QStringLiteral("A6")).select(); });
}

// An external path that is filled in decides alone: when it cannot be linked the result is "", and
// the repository file is not tried. "D:\docs\a.pdf" becomes "D:/docs/a.pdf", which has no leading
// slash and so gets no link, while "/docs/a.pdf" is returned as it is.
QString DocumentReviewLink(const QVariant& externalPath, const QVariant& repositoryPath, const QVariant& folderID,
                           const QVariant& catalogueID, const QVariant& fileVerExtension, const QVariant& fileType)
{
    const QString external = externalPath.toString().trimmed();
    if (!external.isEmpty()) {
        if (isWebAddress(external))
            return external;
        // Backslashes are turned first, so that a share written with two of them is recognised by
        // the same "//" test.
        QString path = external;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A local absolute path; a network share ("//server") or another
        // scheme gets no link.
        if (path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("//")))
            return path;
        return QString();
    }
    // Only the members set here differ from a default record. An id that is Null becomes 0, as
    // toInt gives it.
    DocumentRecord version;
    version.CatalogueID = catalogueID.toInt();
    version.FileRepository = repositoryPath.toString();
    version.FolderNo = short(folderID.toInt());
    version.FileNameExt = fileVerExtension.toString();
    version.FileType = fileType.toString();
    return VersionFilePath(version);
}

// The inner joins drop a document without a variant or without a version; a missing type, system
// or definition keeps its row with Null fields. Versions are matched by variant level and
// catalogue id together, because levels repeat from one document to the next. Two versions in
// force of one variant give two rows.
QString DocumentVersionsInForceSql(const db::SqlDialect& d)
{
    const QString R = QStringLiteral("tblZAV_DocInfoRegister."), V = QStringLiteral("tblZAV_DocInfoRegisterVariants."),
                  W = QStringLiteral("tblZAV_DocInfoRegisterVersions.");
    // The arg calls further down bind to the WHERE literal only, before it is joined to the rest;
    // both its %1 places take the version table's prefix.
    return QStringLiteral("SELECT tblZAV_Systems.SystemName, tblZAV_DocInfoTypes.DocType, ") + R + "DocCode, " + R
        + "DocTitle, " + V + "NextReview, " + W + "fWorkStatusID, " + V + "fPriorityID, " + V + "VariantLevel, "
        + "tblZAV_DocInfoVariantDefinitions.Definition, " + W + "VersionLevel, " + W + "ApprovedBy, " + W
        + "DateApproved, " + V + "Author, " + V + "DocOwner, " + V + "OfficeLocation, " + W + "ExternalPath, " + W
        + "RepositoryPath, " + W + "WinFolderID, " + R + "CatalogueID, " + W + "FileVerExtension, " + W + "FileType"
        + " FROM tblZAV_DocInfoRegister"
          " LEFT JOIN tblZAV_DocInfoTypes ON tblZAV_DocInfoTypes.DocTypeID = tblZAV_DocInfoRegister.fDocTypeID"
          " INNER JOIN tblZAV_DocInfoRegisterVariants"
          " ON tblZAV_DocInfoRegister.CatalogueID = tblZAV_DocInfoRegisterVariants.fCatalogueID"
          " INNER JOIN tblZAV_DocInfoRegisterVersions"
          " ON tblZAV_DocInfoRegisterVariants.VariantLevel = tblZAV_DocInfoRegisterVersions.fVariantLevelID"
          " AND tblZAV_DocInfoRegisterVariants.fCatalogueID = tblZAV_DocInfoRegisterVersions.fCatalogueID"
          " LEFT JOIN tblZAV_Systems ON tblZAV_DocInfoRegister.fSystemID = tblZAV_Systems.SystemID"
          " LEFT JOIN tblZAV_DocInfoThemesList ON tblZAV_DocInfoRegisterVariants.fThemeID = tblZAV_DocInfoThemesList.ThemeID"
          " LEFT JOIN tblZAV_DocInfoVariantDefinitions"
          " ON tblZAV_DocInfoVariantDefinitions.CatalogueID = tblZAV_DocInfoRegister.CatalogueID"
          " AND tblZAV_DocInfoVariantDefinitions.VariantLevel = tblZAV_DocInfoRegisterVariants.VariantLevel"
        + QStringLiteral(" WHERE (%1fWorkStatusID = %2 OR %1fWorkStatusID = %3)").arg(W).arg(kApproved).arg(kCertFinal)
        // Undated variants last, where the sort by E puts them: the sheet's
        // sort then finds its rows in order.
        + " ORDER BY CASE WHEN " + V + "NextReview IS NULL OR " + V + "NextReview = '' THEN 1 ELSE 0 END, "
        + d.orderAsc(V + "NextReview") + ", " + d.orderAsc(QStringLiteral("tblZAV_DocInfoTypes.DocType"))
        + ", " + d.orderDesc(V + "fPriorityID") + ", " + d.orderAsc(R + "DocTitle") + ", " + d.orderAsc(R + "DocCode")
        + ", " + d.orderAsc(R + "CatalogueID") + ", " + d.orderDesc(V + "VariantLevel") + ", "
        + d.orderDesc(W + "DateCreated") + ", " + d.orderDesc(W + "VersionLevel");
}

// The parameter list is empty because the two status ids are already part of the statement's text.
// Exceptions pass through to the caller, which shows the error box.
void QueryDocumentVersionsInForce(db::Connection& connection, db::RowStore& versions)
{
    connection.select(DocumentVersionsInForceSql(connection.dialect()), {}, versions);
}

// Failures have two outcomes. If the sheet cannot be opened the result is false; an ExcelError
// while headings or rows are written ends the writing, skips the finishing and still gives true.
bool WriteDocumentReviewStatus(Workbook& book, const db::RowStore& versions)
{
    const FrameValues frame = reviewFrame();
    Worksheet* sheet = nullptr;
    try {
        sheet = &OpenReportSheet(book, frame.sheetName);
    } catch (const ExcelError&) {
        return false;
    }
    // Always the next row to write, so row - 1 is the last one written: three versions fill rows 6
    // to 8 and leave 9 here.
    qint64 row = 6;
    try {
        WriteDocumentReviewHeadings(*sheet, false);
        const qsizetype count = versions.rowCount();
        for (qsizetype v = 0; v < count; ++v, ++row) {
            const db::RowStore::Cell* cells = versions.row(v);
            const auto text = [&](Field field) { return fieldText(versions, cells[field]); };
            const auto value = [&](Field field) { return versions.value(cells[field]); };
            const int r = int(row);
            // The test is for Null, which the left join gives when no system matches; a system
            // whose name is an empty text stays blank.
            sheet->cell(r, 1).setText(value(fSystemName).isNull() ? QStringLiteral("All ZAV Systems") : text(fSystemName));
            sheet->cell(r, 2).setText(text(fDocType));
            Range code = sheet->cell(r, 3);
            // The quote prefix keeps a code such as "1-2" a text even after someone edits the
            // cell; without it Excel could turn it into a date.
            code.setQuotedText(text(fDocCode));
            const QString link = DocumentReviewLink(value(fExternalPath), value(fRepositoryPath), value(fWinFolderID),
                                                    value(fCatalogueID), value(fFileVerExtension), value(fFileType));
            // An empty link means there is nothing to point to, and the code stays plain text.
            if (!link.isEmpty())
                code.addHyperlink(link);
            sheet->cell(r, 4).setText(text(fDocTitle));
            // Written as a date value and not as text, so that the sort by this column is
            // chronological.
            writeDate(sheet->cell(r, 5), text(fNextReview));
            // The query lets just two statuses through, so no other names appear here.
            sheet->cell(r, 6).setText(GetWorkStatusName(value(fWorkStatusID).toInt()));
            // A Null priority is a number given all the same: "Low".
            QVariant priority = value(fPriorityID);
            if (priority.isNull())
                priority = 0;
            sheet->cell(r, 7).setText(GetPriorityName(priority));
            sheet->cell(r, 8).setQuotedText(text(fVariantLevel));
            // The placeholder for a variant without a definition is not shown; its cell stays
            // blank.
            if (const QString definition = text(fDefinition); definition != kVariantNotDefined)
                sheet->cell(r, 9).setText(definition);
            sheet->cell(r, 10).setText(text(fVersionLevel));
            sheet->cell(r, 11).setText(text(fApprovedBy));
            writeDate(sheet->cell(r, 12), text(fDateApproved));
            sheet->cell(r, 13).setText(text(fAuthor));
            sheet->cell(r, 14).setText(text(fDocOwner));
            sheet->cell(r, 15).setText(text(fOfficeLocation));
        }
    } catch (const ExcelError&) {
        // The user gets the sheet as far as it was written.
        return true;
    }
    const int last = int(row - 1);
    // A single version needs no sorting, filter or colours.
    FinishDocumentReviewSheet(*sheet, last, last >= 7, [](Worksheet& s, int lastRow) {
        // Both passes belong to one finishing step: if the first throws, the second is skipped
        // too, but the sort and the later steps still run.
        FormatDocumentReviewReport(s, lastRow, QStringLiteral("Overdue"));
        FormatDocumentReviewReport(s, lastRow, QStringLiteral("PriorityLevels"));
    });
    return true;
}

// The grid serves as a gate only: its row count is checked, and the data then comes from the
// query, so the sheet can hold other rows than the grid.
bool ReportDocumentReviewStatus(ui::DataGrid* documentsGrid, db::Connection& connection)
{
    if (!documentsGrid)
        return false;
    const FrameValues frame = reviewFrame();
    if (documentsGrid->rowCount() < 1) {
        ShowNothingToReport(frame.emptyTitle);
        return false;
    }
    db::RowStore versions;
    try {
        QueryDocumentVersionsInForce(connection, versions);
    } catch (const std::exception& e) {
        // An empty register would look like a register without versions in force.
        ShowError(frame.failureTitle, e);
        return false;
    }
    Workbook book;
    if (!WriteDocumentReviewStatus(book, versions)) {
        ShowReportFailed(frame.failureTitle);
        // True although the report failed, because false is kept for the cases in which no
        // workbook was made.
        return true;
    }
    return HandOver(book, frame);
}

// Both arguments are evaluated before the call, so the main connection is fetched even when there
// is no grid.
bool ReportDocumentReviewStatus()
{
    return ReportDocumentReviewStatus(DashboardGrid(QStringLiteral("ssgrdDVXDocumentList")), gMainConnection());
}

}  // namespace zav::reports
