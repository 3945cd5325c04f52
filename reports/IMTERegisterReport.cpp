/*
 * Describes the equipment register as a GridReport and passes it to RunGridReport. The description
 * joins a fixed table of columns to the grid named ssgrdIMTE and to the column design taken from
 * EquipmentGrid, and adds a callback that formats the data rows from row 6 down. The callback
 * addresses the date columns by letter, which ties it to the order of the table.
 */
#include "reports/IMTERegisterReport.h"

#include "equipment/EquipmentGrid.h"
#include "reports/RegisterFormats.h"

namespace zav::reports {

using namespace excel;

namespace {

// The position in this table decides the column letter, and the formats below name L and M
// outright. A column added ahead of them moves the dates to other letters, so those ranges and the
// M6 formula must change with it.
const FixedReportColumn kEquipmentColumns[] = {
    {"Item Type", 20, "TypeName", CellKind::Text, false, ColumnAlign::General},                        // A
    {"Identifier", 14, "Identifier", CellKind::Reference, false, ColumnAlign::Centre},                 // B
    {"Serial No", 14, "SerialNo", CellKind::Reference, false, ColumnAlign::Centre},                    // C
    {"Model No", 13, "ModelNo", CellKind::Reference, false, ColumnAlign::Centre},                      // D
    {"Description", 30, "Description", CellKind::Text, true, ColumnAlign::General},                    // E
    {"Manufacturer", 15, "Manufacturer", CellKind::Text, false, ColumnAlign::General},                 // F
    {"Owner", 15, "Owner", CellKind::Text, false, ColumnAlign::Centre},                                // G
    {"Category", 9, "Category", CellKind::Text, false, ColumnAlign::Centre},                           // H
    {"Status", 15, "Status", CellKind::Text, false, ColumnAlign::Centre},                              // I
    {"Service Required", 15, "ServiceType", CellKind::Text, false, ColumnAlign::Centre},               // J
    {"Last Service", 11, "LastService", CellKind::Date, false, ColumnAlign::Right},                    // K
    {"Next Service", 11, "NextService", CellKind::Date, false, ColumnAlign::Right},                    // L
    {"Life Expires", 11, "LifeExpiryDate", CellKind::Date, false, ColumnAlign::Right},                 // M
    {"Alerts", 10, "Indicator", CellKind::Text, false, ColumnAlign::Centre},                           // N
    {"Holder Name", 15, "HolderName", CellKind::MailTo, false, ColumnAlign::Centre, "HolderContact"},  // O
    {"Location", 15, "Location", CellKind::Text, false, ColumnAlign::General},                         // P
    {"Project", 25, "ProjectNo", CellKind::JobAndName, false, ColumnAlign::General, "ProjectName"},    // Q
    {"Controlling Document", 25, "DocName", CellKind::Text, true, ColumnAlign::General},               // R
};

}  // namespace

GridReport IMTERegisterReport()
{
    GridReport report;
    report.gridName = QStringLiteral("ssgrdIMTE");
    report.frame.sheetName = QStringLiteral("IMTE Register");
    report.frame.title = QStringLiteral("INSPECTION, TEST & MEASURING EQUIPMENT REGISTER");
    report.frame.emptyTitle = report.frame.failureTitle = QStringLiteral("ZAV - IMTE Register Report");
    // Every date column, Life Expires included, shows its dates as dates.
    SetFixedColumns(report, kEquipmentColumns);
    report.design = EquipmentGrid().gridColumns();
    report.formats = [](Worksheet& sheet, int lastRow) {
        // Without data rows a range such as L6:L5 would not be empty: Excel takes it as rows 5 and
        // 6, so the formats would reach the row above the data.
        if (lastRow < 6)
            return;
        Finishing([&] { AlignDataColumns(sheet, 6, lastRow, kEquipmentColumns); });
        const auto range = [&](const char* column) {
            return sheet.range(QStringLiteral("%1%2:%1%3").arg(QLatin1String(column)).arg(6).arg(lastRow));
        };
        Finishing([&] { AddRules(range("L"), OverdueRules()); });
        Finishing([&] {
            // The blank test is listed ahead of the overdue rules, which follow in the reverse of
            // their own order. M6 is the first cell of the range, and being a relative reference
            // it makes each row test its own cell.
            QList<RuleSpec> rules{{ConditionType::Expression, ConditionOperator::Equal,
                                   QStringLiteral("=LEN(TRIM(M6))=0"), kGreenLook}};
            rules << OverdueRules().value(1) << OverdueRules().value(0);
            AddRules(range("M"), rules);
        });
    };
    return report;
}

bool ReportIMTERegister()
{
    return RunGridReport(IMTERegisterReport());
}

}  // namespace zav::reports
