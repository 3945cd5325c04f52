/*
 * Turns the dashboard's incident grid into an Excel sheet through the shared grid report. A column
 * table fixes heading, width, source field and cell kind; the report object built from it carries
 * the titles and a formatting callback, and RunGridReport does the run. The callback gets the last
 * filled row and lays fills, conditional rules and alignment over the data from row 6. Fills and
 * rules name their columns by letter, so they depend on the order of the table.
 */
#include "reports/IncidentsRegisterReport.h"

#include "incidents/IncidentsGrid.h"
#include "reports/RegisterFormats.h"

namespace zav::reports {

using namespace excel;

namespace {

// The position in this table gives the sheet column, as the letters on the right show. Inserting,
// removing or moving a line shifts the columns after it, and the letters in
// FormatIncidentsRegisterReport (S, Q, O) and in the fills must then move too. Classification2 and
// Classification3 have no heading and width 0 but still take up L and M, so Severity lands in N.
const FixedReportColumn kIncidentColumns[] = {
    {"Identifier", 15, "IHReference", CellKind::Reference, false, ColumnAlign::General},              // A
    {"ZAV System", 12, "SystemName", CellKind::Text, false, ColumnAlign::Centre},                     // B
    {"Details", 50, "IHDetails", CellKind::Text, true, ColumnAlign::General},                         // C
    {"Occurred On", 10, "DateOccurred", CellKind::Date, false, ColumnAlign::Right},                   // D
    {"Reported By", 15, "ReportedBy", CellKind::Text, false, ColumnAlign::Centre},                    // E
    {"Reported On", 10, "DateReported", CellKind::Date, false, ColumnAlign::Right},                   // F
    {"Recorded By", 15, "RecordedBy", CellKind::Text, false, ColumnAlign::Centre},                    // G
    {"Recorded On", 10, "DateRecorded", CellKind::Date, false, ColumnAlign::Right},                   // H
    {"ADI Identifier", 14, "ADIReference", CellKind::Reference, false, ColumnAlign::Centre},          // I
    {"Type", 12, "IHType", CellKind::Text, true, ColumnAlign::Centre},                                // J
    {"Classification 1", 20, "Classification1", CellKind::Text, true, ColumnAlign::General},          // K
    {"", 0, "Classification2", CellKind::Text, false, ColumnAlign::General},                          // L
    {"", 0, "Classification3", CellKind::Text, false, ColumnAlign::General},                          // M
    {"Severity", 15, "Severity", CellKind::Text, true, ColumnAlign::Centre},                          // N
    {"Notifiable", 8, "IsNotifiable", CellKind::YesNo, false, ColumnAlign::Centre},                   // O
    {"Date Notified", 10, "DateNotified", CellKind::Date, false, ColumnAlign::Centre},                // P
    {"Risk Level", 10, "RiskLevel", CellKind::Text, false, ColumnAlign::Centre},                      // Q
    {"Status", 12, "Status", CellKind::Text, true, ColumnAlign::Centre},                              // R
    {"Target Close", 10, "TargetCloseOut", CellKind::Date, true, ColumnAlign::Right},                 // S
    {"Closed On", 10, "DateClosed", CellKind::Date, false, ColumnAlign::Right},                       // T
    {"Corrective Action", 40, "CorrectiveAction", CellKind::Text, true, ColumnAlign::General},        // U
    {"CloseOut Report", 40, "CloseOutReport", CellKind::Text, true, ColumnAlign::General},            // V
    {"Preventive Action", 40, "PreventiveAction", CellKind::Text, true, ColumnAlign::General},        // W
    {"Root Cause", 40, "RootCause", CellKind::Text, true, ColumnAlign::General},                      // X
    {"ZAV Document", 25, "QADocument", CellKind::Text, true, ColumnAlign::General},                   // Y
    {"Location", 15, "Location", CellKind::Text, false, ColumnAlign::General},                        // Z
    {"Department", 15, "Department", CellKind::Text, false, ColumnAlign::General},                    // AA
    {"Project", 20, "ProjectNumber", CellKind::Project, false, ColumnAlign::General, "ProjectName"},  // AB
    {"Client", 15, "ClientName", CellKind::Text, false, ColumnAlign::General},                        // AC
    {"Tracking History", 40, "IHTracking", CellKind::Text, true, ColumnAlign::General},               // AD
};

// Takes two column letters joined by a colon and adds the rows itself: "D:I" with lastRow 20 fills
// D6:I20. The colon must be there, since both halves are read. The caller makes sure that lastRow
// is at least 6.
void fillIncidentColumns(Worksheet& sheet, const QString& columns, int lastRow, qint64 color)
{
    const QStringList ends = columns.split(QLatin1Char(':'));
    SolidFill(sheet.range(QStringLiteral("%1%2:%3%4").arg(ends[0]).arg(6).arg(ends[1]).arg(lastRow)), color);
}

}  // namespace

void FormatIncidentsRegisterReport(Worksheet& sheet, int lastRow, const QString& kind)
{
    // Without data rows the address would run backwards, such as S6:S5, which Excel reads as
    // S5:S6, and the row above the data would get the rules.
    if (lastRow < 6)
        return;
    // %1 stands twice in the pattern and one arg fills both, so "S" with lastRow 20 gives S6:S20.
    const auto range = [&](const char* column) {
        return sheet.range(QStringLiteral("%1%2:%1%3").arg(QLatin1String(column)).arg(6).arg(lastRow));
    };
    // The kind is matched exactly, case included; any other text adds no rules.
    if (kind == QLatin1String("Overdue"))
        AddRules(range("S"), OverdueRules());
    else if (kind == QLatin1String("RiskLevels"))
        AddRules(range("Q"), RiskLevelRules());
    else if (kind == QLatin1String("Notifiable"))
        AddRules(range("O"), {EqualRule(QStringLiteral("No"), kGreenLook), EqualRule(QStringLiteral("Yes"), kRedLook)});
}

GridReport IncidentsRegisterReport()
{
    GridReport report;
    report.gridName = QStringLiteral("ssgrdHSE");
    report.frame.sheetName = QStringLiteral("Accidents and Hazards");
    report.frame.title = QStringLiteral("ACCIDENTS, INCIDENTS & HAZARDS REGISTER");
    report.frame.emptyTitle = QStringLiteral("ZAV - Accident, Incidents & Hazard Register Report");
    report.frame.failureTitle = QStringLiteral("ZAV - Accident, Incidents & Hazards Register Report");
    SetFixedColumns(report, kIncidentColumns);
    report.design = IncidentsGrid().gridColumns();
    report.formats = [](Worksheet& sheet, int lastRow) {
        // The fills need this test here, because fillIncidentColumns does not make it itself.
        if (lastRow < 6)
            return;
        Finishing([&] { fillIncidentColumns(sheet, QStringLiteral("D:I"), lastRow, 15986394); });
        Finishing([&] { fillIncidentColumns(sheet, QStringLiteral("Z:AC"), lastRow, 11796479); });
        Finishing([&] { fillIncidentColumns(sheet, QStringLiteral("U:V"), lastRow, 15523812); });
        Finishing([&] { fillIncidentColumns(sheet, QStringLiteral("W:X"), lastRow, 14610923); });
        // Each kind colours a column of its own, so the order of the three does not matter.
        for (const char* kind : {"RiskLevels", "Overdue", "Notifiable"})
            Finishing([&] { FormatIncidentsRegisterReport(sheet, lastRow, QLatin1String(kind)); });
        Finishing([&] { AlignDataColumns(sheet, 6, lastRow, kIncidentColumns); });
    };
    return report;
}

bool ReportIncidentsRegister()
{
    return RunGridReport(IncidentsRegisterReport());
}

}  // namespace zav::reports
