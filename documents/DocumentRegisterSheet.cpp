// The approved documents register of the tagged rows, as an Excel sheet.
#include "documents/DocumentFiles.h"

#include "core/FileOps.h"
#include "core/TextHelpers.h"
#include "documents/DocumentFormat.h"
#include "platform/excel/Report.h"
#include "platform/excel/Workbook.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

#include <QLocale>

#include <cstdio>

namespace zav {

namespace {

// "Dec 5 2020 02:05 PM"; "" for no date. Written out by hand: the locale's
// formatting took much of a long register's time.
QString registerDate(const QString& shown)
{
    // Left as they are when the text can't be read; the function then returns before either is
    // used.
    QDate date;
    QTime time;
    if (!ReadDocumentDateTime(shown, &date, &time))
        return QString();
    const int year = date.year();
    // Only four-digit years take the quick path below; any other year goes through the locale's
    // formatting.
    if (year < 1000 || year > 9999) {
        const QLocale c = QLocale::c();
        return c.toString(date, QStringLiteral("MMM d yyyy")) + QLatin1Char(' ')
            + c.toString(time, QStringLiteral("hh:mm AP"));
    }
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Midnight and noon both show as 12: hour 0 gives 12, 12 gives 12, and 14 gives 2, printed as
    // "02" with PM.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    char text[32];
    // The longest result, such as "Dec 31 2020 12:59 PM", has 20 characters, so it fits the buffer
    // and the returned size is the text's exact length.
    const int size = std::snprintf(text, sizeof text, "%s %d %04d %02d:%02d %s", kMonths[date.month() - 1], date.day(),
                                   year, hour, time.minute(), time.hour() < 12 ? "AM" : "PM");
    return QString::fromLatin1(text, size);
}

}  // namespace

// Writes one sheet row for each tagged grid row that has a file extension and a positive
// CatalogueID, then shows the workbook. Returns the path the report was shown under, or "" when
// showing it failed. An exception while writing does not reach the caller.
QString SendDocInfoToExcel(const ui::GridModel& grid)
{
    ui::WaitCursor wait;
    using namespace excel;
    // Declared outside the try block, so that what was written before an exception can still be
    // shown at the end.
    Workbook book;
    Worksheet& sheet = book.sheet(QStringLiteral("Sheet1"));
    // The sheet row the next document goes to: the title is in row 1, the headings in row 3,
    // documents from row 4. The last complete row is always next - 1.
    int next = 4;
    try {
        sheet.range(QStringLiteral("A1")).setText(QStringLiteral("ZAV DOCUMENTED INFORMATION - APPROVED DOCUMENTS REGISTER"));
        sheet.range(QStringLiteral("A1")).font().setBold(true);
        sheet.columns(QStringLiteral("A:AN")).setWrapText(false);
        const struct
        {
            const char* heading;
            double width;
        } columns[] = {{"Item", 6},         {"Document Type", 25}, {"Document No", 20},  {"Title", 50},
                       {"Owner", 22},       {"Author", 17},        {"Variant", 8},       {"Version", 10},
                       {"Version Date", 18}, {"Work Status", 10},  {"Approval Date", 18}, {"Priority", 7},
                       {"Theme", 20},       {"Event", 20}};
        // The 14 must match the entries of columns and the A to N ranges used below. The index c
        // counts from 0 but sheet cells from 1, so "Item" (c = 0) goes to column 1.
        for (int c = 0; c < 14; ++c) {
            sheet.cell(3, c + 1).setText(QLatin1String(columns[c].heading));
            sheet.columns(QStringLiteral("%1:%1").arg(columnName(c))).setColumnWidth(columns[c].width);
        }
        sheet.rows(QStringLiteral("3:3")).font().setItalic(true);
        sheet.range(QStringLiteral("A3:N3")).interior().setColorIndex(1);
        sheet.range(QStringLiteral("A3:N3")).font().setColorIndex(2);
        sheet.rows(QStringLiteral("3:3")).setHorizontalAlignment(HAlign::Center);

        // The row's cells read in one pass, by their columns' places.
        const char* const names[] = {"FileNameExt", "CatalogueID", "Tag",          "Number",       "CategoryName",
                                     "Title",       "Owner",       "Author",       "VariantLevel", "VersionLevel",
                                     "DateCreated", "WorkStatus",  "DateApproved", "Priority",     "ThemeTitle",
                                     "EventTitle",  "ExternalPath"};
        // These values index the cells read for each row, so their order must be that of names; a
        // column added to one needs the same place in the other.
        enum { kSuffix, kCatalogue, kTag, kNumber, kType, kTitleCell, kOwner, kAuthor, kVariant, kVersion, kCreated,
               kStatus, kApproved, kPriority, kTheme, kEvent, kExternal };
        // Looked up once before the loop, as the places are the same for every row.
        QList<int> places;
        for (const char* name : names)
            places << grid.columnIndex(QLatin1String(name));
        // Alignments by column over the rows written, also when the writing
        // stops half-way.
        const auto alignWritten = [&] {
            // Without documents the range would run from row 4 back to row 3, where the headings
            // are.
            if (next <= 4)
                return;
            for (int column : {1, 7, 8, 10, 12})
                sheet.cells(4, column, next - 1, column).setHorizontalAlignment(HAlign::Center);
            for (int column : {9, 11})
                sheet.cells(4, column, next - 1, column).setHorizontalAlignment(HAlign::Right);
        };
        int item = 0;
        try {
            for (int row = 0; row < grid.count(); ++row) {
                const QStringList c = grid.rowCells(row, places);
                // A CatalogueID that isn't a number converts to 0, so such a row is skipped too.
                if (c[kSuffix].isEmpty() || c[kCatalogue].toInt() <= 0 || !ui::GridModel::isCheckedText(c[kTag]))
                    continue;
                const QString& number = c[kNumber];
                // Counted for written rows only, so the item numbers have no gaps where grid rows
                // were skipped.
                sheet.cell(next, 1).setNumber(++item);
                sheet.cell(next, 2).setText(c[kType]);
                sheet.cell(next, 3).setQuotedText(number);
                sheet.cell(next, 4).setText(c[kTitleCell]);
                // A web address is the row's link as it stands; the rest is looked up.
                const QString& external = c[kExternal];
                const QString path = !external.isEmpty() && IsInternetAddress(external)
                    ? external
                    : GetDocumentFilePath(grid, row, true, false);
                // A document without a number carries its link on the title; without a path the
                // row gets no link.
                if (!path.isEmpty())
                    sheet.cell(next, number.isEmpty() ? 4 : 3).addHyperlink(path);
                sheet.cell(next, 5).setText(c[kOwner]);
                sheet.cell(next, 6).setText(c[kAuthor]);
                sheet.cell(next, 7).setText(c[kVariant]);
                sheet.cell(next, 8).setQuotedText(c[kVersion]);
                const QString created = registerDate(c[kCreated]);
                const QString approved = registerDate(c[kApproved]);
                // A missing or unreadable date puts a single space in the cell; the approval date
                // below does the same.
                sheet.cell(next, 9).setText(created.isEmpty() ? QStringLiteral(" ") : created);
                sheet.cell(next, 10).setText(c[kStatus]);
                sheet.cell(next, 11).setText(approved.isEmpty() ? QStringLiteral(" ") : approved);
                sheet.cell(next, 12).setText(c[kPriority]);
                sheet.cell(next, 13).setText(c[kTheme]);
                sheet.cell(next, 14).setText(c[kEvent]);
                // Raised only once the whole row is written, so after an exception a half-written
                // row isn't counted as complete.
                ++next;
            }
        } catch (const std::exception&) {
            // The complete rows are aligned before the exception goes on to the outer catch, which
            // skips the filter, the row formatting and the printed line.
            alignWritten();
            throw;
        }
        alignWritten();
        // The filter runs from the headings to the last document: with three documents next is 7
        // and the range is A3:N6. With none the message appears, and the sheet with its headings
        // is still shown afterwards.
        if (item > 0)
            sheet.range(QStringLiteral("A3:N%1").arg(next - 1)).autoFilter();
        else
            ui::msgBox(QStringLiteral("Requested report is empty.\r\nPlease tag documents to include in this report."),
                       ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("DVX - Document List Report"));
        // The formatting reaches one row past the last document; the printed line at next + 2
        // stays outside it.
        sheet.rows(QStringLiteral("2:%1").arg(next)).font().setSize(8);
        sheet.rows(QStringLiteral("2:%1").arg(next)).setVerticalAlignment(VAlign::Top);
        sheet.rows(QStringLiteral("3:%1").arg(next)).setRowHeight(12.75);
        // Read once, so that the printed date and time belong to the same moment, even around
        // midnight.
        const QDateTime now = sys::now();
        sheet.cell(next + 2, 1).setText(QStringLiteral("Printed on ")
                                        + QLocale::c().toString(now.date(), QStringLiteral("MMM d yyyy"))
                                        + QStringLiteral("  ") + QLocale::c().toString(now.time(), QStringLiteral("hh:mm AP")));
    } catch (const std::exception&) {
        // The sheet is shown as far as it was written.
    }
    // Reached after a complete and after a broken-off writing alike; being outside the try block,
    // an exception from here would reach the caller.
    const Shown shown = showReport(book, QStringLiteral("Approved Documents Register"),
                                   QStringLiteral("The approved documents register could not be saved."),
                                   QStringLiteral("ZAV - Send Documented Info to Excel"));
    return shown.result == ShowResult::Failed ? QString() : shown.path;
}

}  // namespace zav
