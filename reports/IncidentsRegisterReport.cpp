#include "reports/IncidentsRegisterReport.h"

#include "incidents/IncidentsGrid.h"
#include "reports/RegisterFormats.h"

namespace zav::reports {

using namespace excel;

namespace {

enum Align { None, Centre, Right };

struct Column
{
    const char* heading;
    double width;
    const char* gridColumn;
    CellKind kind;
    bool wrap;
    Align align;
};

constexpr CellKind T = CellKind::Text;
constexpr CellKind D = CellKind::Date;

const Column kColumns[] = {
    {"Identifier", 15, "IHReference", CellKind::Reference, false, None},   // A
    {"ZAV System", 12, "SystemName", T, false, Centre},                     // B
    {"Details", 50, "IHDetails", T, true, None},                            // C
    {"Occurred On", 10, "DateOccurred", D, false, Right},                   // D
    {"Reported By", 15, "ReportedBy", T, false, Centre},                    // E
    {"Reported On", 10, "DateReported", D, false, Right},                   // F
    {"Recorded By", 15, "RecordedBy", T, false, Centre},                    // G
    {"Recorded On", 10, "DateRecorded", D, false, Right},                   // H
    {"ADI Identifier", 14, "ADIReference", CellKind::Reference, false, Centre},  // I
    {"Type", 12, "IHType", T, true, Centre},                                // J
    {"Classification 1", 20, "Classification1", T, true, None},             // K
    {"", 0, "Classification2", T, false, None},                             // L
    {"", 0, "Classification3", T, false, None},                             // M
    {"Severity", 15, "Severity", T, true, Centre},                          // N
    {"Notifiable", 8, "IsNotifiable", CellKind::YesNo, false, Centre},      // O
    {"Date Notified", 10, "DateNotified", D, false, Centre},                // P
    {"Risk Level", 10, "RiskLevel", T, false, Centre},                      // Q
    {"Status", 12, "Status", T, true, Centre},                              // R
    {"Target Close", 10, "TargetCloseOut", D, true, Right},                 // S
    {"Closed On", 10, "DateClosed", D, false, Right},                       // T
    {"Corrective Action", 40, "CorrectiveAction", T, true, None},           // U
    {"CloseOut Report", 40, "CloseOutReport", T, true, None},               // V
    {"Preventive Action", 40, "PreventiveAction", T, true, None},           // W
    {"Root Cause", 40, "RootCause", T, true, None},                         // X
    {"ZAV Document", 25, "QADocument", T, true, None},                      // Y
    {"Location", 15, "Location", T, false, None},                           // Z
    {"Department", 15, "Department", T, false, None},                       // AA
    {"Project", 20, "ProjectNumber", CellKind::Project, false, None},       // AB
    {"Client", 15, "ClientName", T, false, None},                           // AC
    {"Tracking History", 40, "IHTracking", T, true, None},                  // AD
};

void fill(Worksheet& sheet, const QString& columns, int lastRow, qint64 color)
{
    const QStringList ends = columns.split(QLatin1Char(':'));
    SolidFill(sheet.range(QStringLiteral("%1%2:%3%4").arg(ends[0]).arg(6).arg(ends[1]).arg(lastRow)), color);
}

}  // namespace

void FormatIncidentsRegisterReport(Worksheet& sheet, int lastRow, const QString& kind)
{
    if (lastRow < 6)
        return;
    const auto range = [&](const char* column) {
        return sheet.range(QStringLiteral("%1%2:%1%3").arg(QLatin1String(column)).arg(6).arg(lastRow));
    };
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
    for (const Column& c : kColumns) {
        GridReportColumn column{QLatin1String(c.gridColumn), c.kind};
        if (c.kind == CellKind::Project)
            column.second = QStringLiteral("ProjectName");
        report.columns << column;
        report.sheetColumns << SheetColumn{QLatin1String(c.heading), c.width,
                                           c.kind == D ? kDateFormat : QString(), c.wrap};
    }
    report.design = IncidentsGrid().gridColumns();
    report.formats = [](Worksheet& sheet, int lastRow) {
        if (lastRow < 6)
            return;
        Finishing([&] { fill(sheet, QStringLiteral("D:I"), lastRow, 15986394); });
        Finishing([&] { fill(sheet, QStringLiteral("Z:AC"), lastRow, 11796479); });
        Finishing([&] { fill(sheet, QStringLiteral("U:V"), lastRow, 15523812); });
        Finishing([&] { fill(sheet, QStringLiteral("W:X"), lastRow, 14610923); });
        for (const char* kind : {"RiskLevels", "Overdue", "Notifiable"})
            Finishing([&] { FormatIncidentsRegisterReport(sheet, lastRow, QLatin1String(kind)); });
        Finishing([&] {
            for (int c = 0; c < int(std::size(kColumns)); ++c)
                if (kColumns[c].align != None)
                    sheet.cells(6, c + 1, lastRow, c + 1)
                        .setHorizontalAlignment(kColumns[c].align == Centre ? HAlign::Center : HAlign::Right);
        });
    };
    return report;
}

bool ReportIncidentsRegister()
{
    return RunGridReport(IncidentsRegisterReport());
}

}  // namespace zav::reports
