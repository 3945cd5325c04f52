/*
 * Builds a workbook of two sheets for one month: the requests still open at its end, and eight
 * counts around its boundaries. The month is asked for and turned into a reference date, from
 * which GetMonthStart derives the boundaries. Both queries run before a workbook exists, so a
 * database failure ends the report early. Counts and list share the conditions raisedBefore and
 * openAt, which keeps the number open at the end in step with the list.
 */
#include "reports/MonthlySIRStatus.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/ExcelLogo.h"
#include "core/Names.h"
#include "core/RegisterLoader.h"
#include "improvements/ImprovementsGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"
#include "reports/GridReport.h"
#include "reports/RegisterFormats.h"

#include <QLocale>

#include <algorithm>

namespace zav::reports {

using namespace excel;

namespace {

const QString kMonthlyTitle = QStringLiteral("ZAV - Monthly Progress Report");

// The outstanding list: Risk Level in H, Respond By in N.
const std::pair<const char*, CellKind> kOutstanding[] = {
    {"SIRReference", CellKind::Reference}, {"SIRDetails", CellKind::Text},     {"DateRaised", CellKind::Date},
    {"SIRInitiator", CellKind::Text},      {"SIRScope", CellKind::Text},       {"SIRType", CellKind::Text},
    {"SIRClassification", CellKind::Text}, {"RiskLevel", CellKind::Text},      {"SIRStatus", CellKind::Text},
    {"IssuedTo", CellKind::Text},          {"IssuedToPosition", CellKind::Text}, {"IssuedCompany", CellKind::Text},
    {"IssuedDate", CellKind::Date},        {"ResponseDue", CellKind::Date},    {"SystemName", CellKind::Text},
    {"Location", CellKind::Text},          {"Department", CellKind::Text},
};

// Left joins keep a request whose scope, type, status or other lookup row is missing; an inner
// join would drop it from the list while the counts still had it. fSystemID is read besides
// SystemName so that a request without a system can be recognised. The text ends before WHERE, and
// conditions added to it must use the alias r.
const char* const kOutstandingSelect =
    "SELECT r.SIRReference, r.SIRDetails, r.DateRaised, r.SIRInitiator, s.ScopeName, t.SIRType,"
    " c.ClassificationName, r.RiskLevel, st.SIRStatus, r.IssuedTo, r.IssuedToPosition, r.IssuedCompany,"
    " r.IssuedDate, r.ResponseDue, r.fSystemID, sy.SystemName, l.Location, d.DepartmentName"
    " FROM ((((((tblZAV_ImprovementsRegister r"
    " LEFT JOIN tblZAV_ImprovementsScope s ON s.ScopeID = r.fScopeID)"
    " LEFT JOIN tblZAV_ImprovementsType t ON t.SIRTypeID = r.fSIRTypeID)"
    " LEFT JOIN tblZAV_ImprovementsClassification c ON c.ClassificationID = r.fClassificationID)"
    " LEFT JOIN tblZAV_ImprovementsStatus st ON st.SIRStatusID = r.fSIRStatusID)"
    " LEFT JOIN tblZAV_Systems sy ON sy.SystemID = r.fSystemID)"
    " LEFT JOIN tblZAV_OfficeLocations l ON l.LocationID = r.fLocationID)"
    " LEFT JOIN tblZAV_OfficeDepartments d ON d.DepartmentID = r.fDepartmentID";

// Raised before the boundary (a request without a raised date never counts).
QString raisedBefore(const db::SqlDialect& d, const QDate& boundary)
{
    // Where dates are stored as text, an empty one sorts before every date and would pass the
    // comparison, so it is ruled out on its own.
    return QStringLiteral("(r.DateRaised IS NOT NULL AND r.DateRaised <> '' AND r.DateRaised < %1)")
        .arg(d.dateLiteral(boundary));
}

// Not closed before the boundary: no closed date, or one on or after it.
QString openAt(const db::SqlDialect& d, const QDate& boundary)
{
    // A request closed on 2 April still counts as open at the boundary 1 April, so a past month
    // can be reported afterwards.
    return QStringLiteral("(r.ClosedDate IS NULL OR r.ClosedDate = '' OR r.ClosedDate >= %1)")
        .arg(d.dateLiteral(boundary));
}

QString between(const QString& column, const db::SqlDialect& d, const QDate& from, const QDate& before)
{
    // The upper end is left out, so passing the first of the next month takes in the whole last
    // day, whatever time a value carries. A Null date makes the condition unknown, and countWhen
    // then adds 0.
    return QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(column, d.dateLiteral(from), d.dateLiteral(before));
}

QString countWhen(const QString& condition)
{
    // SUM over an empty register gives Null; COALESCE turns that into 0.
    return QStringLiteral("COALESCE(SUM(CASE WHEN ") + condition + QStringLiteral(" THEN 1 ELSE 0 END), 0)");
}

QDate monthStart(const QDate& reference, const char* mode, int offset)
{
    // GetMonthStart tests only for "NEXT", so "THIS" means the reference's own month.
    return GetMonthStart(reference, QLatin1String(mode), offset).date();
}

// The month's last day, or today while the month is not over, in the form
// of the sheets' date cells.
QString asAtText(const QDate& reference)
{
    // For a reference in March 2024 this is 31-Mar-24 when run in April, and 10-Mar-24 when run on
    // 10 March. The C locale keeps the month names English whatever the machine's settings.
    const QDate asAt = std::min(monthStart(reference, "NEXT", 0).addDays(-1), sys::today());
    return QLocale::c().toString(asAt, QStringLiteral("dd-MMM-yy"));
}

void writeCountsSheet(Worksheet& sheet, const QDate& reference, const MonthlySIRCounts& counts)
{
    FrameValues frame;
    frame.title = QStringLiteral("NCRs & IMPROVEMENTS MONTHLY PROGRESS: ") +
                  QLocale::c().toString(reference, QStringLiteral("MMMM yyyy")).toUpper();
    WriteTopRows(sheet, frame);
    WriteHeadingRow(sheet, 5,
                    {{QStringLiteral("Requests"), 52}, {QStringLiteral("From"), 12, kDateFormat},
                     {QStringLiteral("To"), 12, kDateFormat}, {QStringLiteral("Count"), 10}});
    const QDate start = monthStart(reference, "THIS", 0);
    const QDate next = monthStart(reference, "NEXT", 0);
    const QDate last = next.addDays(-1);
    // For March 2024, start is 1 March and last is 31 March. Counted from NEXT, 1 April, the
    // offsets -1, -2, -6 and -12 give 1 March, 1 February, 1 October 2023 and 1 April 2023.
    // CountMonthlySIRStatus works with the same offsets, so a change there must be made here too.
    const struct
    {
        const char* text;
        QDate from;
        QDate to;
        qint64 count;
    } lines[] = {
        {"Open at the start of the month", {}, start.addDays(-1), counts.openAtStart},
        {"Raised in the month", start, last, counts.raised},
        {"Closed in the month", start, last, counts.closed},
        {"Open at the end of the month", {}, last, counts.openAtEnd},
        {"Open at the end of the month, raised on or before", {}, monthStart(reference, "NEXT", -1),
         counts.openSinceMonth},
        {"Open at the end of the month, raised on or before", {}, monthStart(reference, "NEXT", -2),
         counts.openSince2},
        {"Open at the end of the month, raised on or before", {}, monthStart(reference, "NEXT", -6),
         counts.openSince6},
        {"Raised in the twelve months to the end of the month", monthStart(reference, "NEXT", -12), last,
         counts.raisedTwelve},
    };
    int row = 6;
    for (const auto& line : lines) {
        sheet.cell(row, 1).setText(QLatin1String(line.text));
        // The open counts have no lower limit; their default QDate is invalid and the From cell
        // stays blank.
        if (line.from.isValid())
            sheet.cell(row, 2).setDate(line.from);
        sheet.cell(row, 3).setDate(line.to);
        sheet.cell(row, 4).setNumber(double(line.count));
        ++row;
    }
    // These must name the rows used above. Eight lines from row 6 end at row 13, which is row - 1.
    frame.headingRow = 5;
    frame.firstDataRow = 6;
    FinishRegisterSheet(sheet, frame, row - 1, 4, {});
}

void writeOutstandingSheet(Worksheet& sheet, const QDate& reference, const QList<QStringList>& rows)
{
    FrameValues frame;
    frame.title = QStringLiteral("OUTSTANDING NCRs & IMPROVEMENTS AS AT: ") + asAtText(reference);
    // One row higher than on the counts sheet: row 3 is a thin gap, the headings stand in 4 and
    // the data starts in 5. FormatMonthlyOutstandingList has the 5 written into it, so both must
    // change together.
    frame.headingRow = 4;
    frame.firstDataRow = 5;
    InsertExcelLogo(sheet.workbook());
    Range title = sheet.range(QStringLiteral("A2"));
    title.setText(frame.title);
    title.font().setSize(20);
    title.font().setBold(true);
    // As the frame's title row: clear of the logo above it.
    sheet.rows(QStringLiteral("2:2")).setRowHeight(26);
    sheet.rows(QStringLiteral("3:3")).setRowHeight(8);
    QList<GridReportColumn> columns;
    for (const auto& [name, kind] : kOutstanding)
        columns << GridReportColumn{QLatin1String(name), kind};
    WriteHeadingRow(sheet, frame.headingRow, SheetColumns(columns, ImprovementsGrid().gridColumns()));
    int row = frame.firstDataRow;
    // row moves on only after a whole line is written. If Excel fails in sheet row 7, the filling
    // stops there and row - 1 gives 6, the last complete line, to the finishing below.
    try {
        for (const QStringList& cells : rows) {
            for (int c = 0; c < columns.size(); ++c) {
                const QString text = cells.value(c);
                WriteGridCell(sheet.cell(row, c + 1), columns[c].kind,
                              columns[c].kind == CellKind::Date ? sys::toShortDate(text) : text);
            }
            ++row;
        }
    } catch (const ExcelError&) {
    }
    // Without requests row is still 5 and the last row is 4, the heading; the rules are then
    // skipped, as their first row lies beyond it.
    FinishRegisterSheet(sheet, frame, std::max(row - 1, frame.headingRow), int(columns.size()),
                        [](Worksheet& s, int lastRow) {
                            FormatMonthlyOutstandingList(s, lastRow, QStringLiteral("RiskLevels"));
                            FormatMonthlyOutstandingList(s, lastRow, QStringLiteral("Overdue"));
                        });
}

}  // namespace

QDateTime GetMonthStart(const QDate& reference, const QString& mode, int monthOffset)
{
    int month = reference.month();
    int year = reference.year();
    // December rolls over: 15 December 2024 with "NEXT" gives 1 January 2025, and an offset of -1
    // leads back to 1 December 2024.
    if (mode == QLatin1String("NEXT")) {
        if (month == 12) {
            month = 1;
            ++year;
        } else {
            ++month;
        }
    }
    // Moving from the first of the month avoids the shortening that addMonths applies to days such
    // as the 31st.
    const QDate first = QDate(year, month, 1).addMonths(monthOffset);
    if (!reference.isValid() || !first.isValid() || first.year() < 1 || first.year() > 9999) {
        ui::msgBox(QStringLiteral("The month is outside the dates the program keeps."), ui::Buttons::OKOnly,
                   ui::Icon::None, QStringLiteral("Zavora"));
        return sys::now();
    }
    return QDateTime(first, QTime(0, 0));
}

QDate ReportMonthReference(int month, const QDate& today)
{
    // On 10 March 2025, month 11 gives 15 November 2024 and month 3 gives 15 March 2025. The month
    // must be 1 to 12, which ReportMonthlySIRStatus checks before the call.
    const int year = month > today.month() ? today.year() - 1 : today.year();
    return QDate(year, month, 15);
}

MonthlySIRCounts CountMonthlySIRStatus(const QDate& reference)
{
    db::Connection& conn = gMainConnection();
    const db::SqlDialect& d = conn.dialect();
    const QDate start = monthStart(reference, "THIS", 0);
    const QDate next = monthStart(reference, "NEXT", 0);
    // Base of four of the sums. The three with a cut only narrow it, so an older cut never gives a
    // larger count than a newer one.
    const QString openAtEnd = raisedBefore(d, next) + QStringLiteral(" AND ") + openAt(d, next);
    const auto raisedOnOrBefore = [&](const QDate& cut) {
        return openAtEnd + QStringLiteral(" AND r.DateRaised <= ") + d.dateLiteral(cut);
    };
    // One pass over the register yields all eight. The order must match the fields list below,
    // since the results are read by position. A request raised on 5 March and closed on 20 March
    // adds to raised and closed for March, but to neither the open count at the start nor the one
    // at the end.
    const QStringList sums = {
        countWhen(raisedBefore(d, start) + QStringLiteral(" AND ") + openAt(d, start)),
        countWhen(between(QStringLiteral("r.DateRaised"), d, start, next)),
        countWhen(between(QStringLiteral("r.ClosedDate"), d, start, next)),
        countWhen(openAtEnd),
        countWhen(raisedOnOrBefore(monthStart(reference, "NEXT", -1))),
        countWhen(raisedOnOrBefore(monthStart(reference, "NEXT", -2))),
        countWhen(raisedOnOrBefore(monthStart(reference, "NEXT", -6))),
        countWhen(between(QStringLiteral("r.DateRaised"), d, monthStart(reference, "NEXT", -12), next)),
    };
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM tblZAV_ImprovementsRegister r"));
    MonthlySIRCounts counts;
    if (rs.eof())
        return counts;
    qint64* const fields[] = {&counts.openAtStart, &counts.raised,         &counts.closed,     &counts.openAtEnd,
                              &counts.openSinceMonth, &counts.openSince2, &counts.openSince6, &counts.raisedTwelve};
    // The 8 is the length of both lists; a new count needs an entry in each and a higher limit
    // here.
    for (int i = 0; i < 8; ++i)
        *fields[i] = rs.valueAt(0, i).toLongLong();
    return counts;
}

QStringList OutstandingColumns()
{
    QStringList names;
    for (const auto& column : kOutstanding)
        names << QLatin1String(column.first);
    return names;
}

QList<QStringList> GetOutstandingSIRs(const QDate& reference)
{
    db::Connection& conn = gMainConnection();
    const db::SqlDialect& d = conn.dialect();
    const QDate next = monthStart(reference, "NEXT", 0);
    db::Recordset rs;
    // SIRID settles ties between equal dates and references, so the order is the same on each run.
    rs.open(conn, QLatin1String(kOutstandingSelect) + QStringLiteral(" WHERE ") + raisedBefore(d, next) +
                      QStringLiteral(" AND ") + openAt(d, next) +
                      QStringLiteral(" ORDER BY r.DateRaised, r.SIRReference, r.SIRID"));
    const QString allSystems = QStringLiteral("All ZAV Systems");
    QList<QStringList> rows;
    for (int row = 0; row < rs.recordCount(); ++row) {
        const auto text = [&](const char* field) { return GridText(rs.valueAt(row, rs.fieldIndex(QLatin1String(field)))); };
        // toInt on a Null would give 0, the same as a stored 0, so a missing level goes in as -1.
        const QVariant level = rs.valueAt(row, rs.fieldIndex(QStringLiteral("RiskLevel")));
        const QVariant system = rs.valueAt(row, rs.fieldIndex(QStringLiteral("fSystemID")));
        // The values must stand in the order of kOutstanding, as writeOutstandingSheet pairs them
        // by position: the eighth is the risk level coloured in H. Only a Null system ID becomes
        // "All ZAV Systems", not one whose system row is missing.
        rows << QStringList{text("SIRReference"),  text("SIRDetails"),       text("DateRaised"),
                            text("SIRInitiator"),  text("ScopeName"),        text("SIRType"),
                            text("ClassificationName"),
                            MapRiskLevel(0, std::nullopt, level.isNull() ? -1 : level.toInt()),
                            text("SIRStatus"),     text("IssuedTo"),         text("IssuedToPosition"),
                            text("IssuedCompany"), text("IssuedDate"),       text("ResponseDue"),
                            system.isNull() ? allSystems : text("SystemName"),
                            text("Location"),      text("DepartmentName")};
    }
    return rows;
}

bool ReportMonthlySIRStatus()
{
    const std::optional<QString> typed =
        ui::inputBox(kMonthlyTitle, QStringLiteral("Enter the number of the month to report (1 to 12):"),
                     QString::number(sys::today().month()));
    if (!typed)
        return false;
    const QString text = typed->trimmed();
    bool ok = false;
    const int month = text.toInt(&ok);
    // Blank input ends quietly, like Cancel; "13" or "abc" gets the message.
    if (!ok || month < 1 || month > 12) {
        if (!text.isEmpty())
            ui::msgBox(QStringLiteral("Invalid month number."), ui::Buttons::OKOnly, ui::Icon::Exclamation, kMonthlyTitle);
        return false;
    }
    return ReportMonthlySIRStatus(ReportMonthReference(month, sys::today()));
}

bool ReportMonthlySIRStatus(const QDate& reference)
{
    ui::WaitCursor wait;
    MonthlySIRCounts counts;
    QList<QStringList> outstanding;
    try {
        counts = CountMonthlySIRStatus(reference);
        outstanding = GetOutstandingSIRs(reference);
    } catch (const std::exception& e) {
        ShowError(kMonthlyTitle, e);
        return false;
    }
    FrameValues frame;
    frame.sheetName = QStringLiteral("Monthly Progress");
    frame.failureTitle = kMonthlyTitle;
    Workbook book;
    Worksheet* outstandingSheet = nullptr;
    Worksheet* countsSheet = nullptr;
    try {
        // Both pointers stay in use after addSheet, so the workbook has to keep a sheet's address
        // when another is added.
        outstandingSheet = &OpenReportSheet(book, QStringLiteral("Outstanding"));
        countsSheet = &book.addSheet();
        countsSheet->setName(frame.sheetName);
    } catch (const ExcelError&) {
        ShowReportFailed(kMonthlyTitle);
        return true;
    }
    Finishing([&] {
        outstandingSheet->activate();
        writeOutstandingSheet(*outstandingSheet, reference, outstanding);
    });
    // Filled second so that the counts sheet is the one activated last.
    Finishing([&] {
        countsSheet->activate();
        writeCountsSheet(*countsSheet, reference, counts);
    });
    // The tab already has its name; this longer one with the month, such as 2024-03, is for
    // HandOver and exceeds the 31 characters Excel allows a tab.
    frame.sheetName = QStringLiteral("NCR & Improvements Monthly Progress ") +
                      QLocale::c().toString(reference, QStringLiteral("yyyy-MM"));
    return HandOver(book, frame);
}

}  // namespace zav::reports
