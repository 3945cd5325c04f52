#include "reports/IMTERegisterReport.h"

#include "equipment/EquipmentGrid.h"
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
    const char* second = nullptr;
};

constexpr CellKind T = CellKind::Text;
constexpr CellKind R = CellKind::Reference;
constexpr CellKind D = CellKind::Date;

const Column kColumns[] = {
    {"Item Type", 20, "TypeName", T, false, None},                                          // A
    {"Identifier", 14, "Identifier", R, false, Centre},                                     // B
    {"Serial No", 14, "SerialNo", R, false, Centre},                                        // C
    {"Model No", 13, "ModelNo", R, false, Centre},                                          // D
    {"Description", 30, "Description", T, true, None},                                     // E
    {"Manufacturer", 15, "Manufacturer", T, false, None},                                   // F
    {"Owner", 15, "Owner", T, false, Centre},                                               // G
    {"Category", 9, "Category", T, false, Centre},                                          // H
    {"Status", 15, "Status", T, false, Centre},                                             // I
    {"Service Required", 15, "ServiceType", T, false, Centre},                              // J
    {"Last Service", 11, "LastService", D, false, Right},                                   // K
    {"Next Service", 11, "NextService", D, false, Right},                                   // L
    {"Life Expires", 11, "LifeExpiryDate", D, false, Right},                                // M
    {"Alerts", 10, "Indicator", T, false, Centre},                                          // N
    {"Holder Name", 15, "HolderName", CellKind::MailTo, false, Centre, "HolderContact"},    // O
    {"Location", 15, "Location", T, false, None},                                           // P
    {"Project", 25, "ProjectNo", CellKind::JobAndName, false, None, "ProjectName"},         // Q
    {"Controlling Document", 25, "DocName", T, true, None},                                 // R
};

}  // namespace

GridReport IMTERegisterReport()
{
    GridReport report;
    report.gridName = QStringLiteral("ssgrdIMTE");
    report.frame.sheetName = QStringLiteral("IMTE Register");
    report.frame.title = QStringLiteral("INSPECTION, TEST & MEASURING EQUIPMENT REGISTER");
    report.frame.emptyTitle = report.frame.failureTitle = QStringLiteral("ZAV - IMTE Register Report");
    for (const Column& c : kColumns) {
        report.columns << GridReportColumn{QLatin1String(c.gridColumn), c.kind,
                                           c.second ? QLatin1String(c.second) : QString()};
        // Every date column, Life Expires included, shows its dates as dates.
        report.sheetColumns << SheetColumn{QLatin1String(c.heading), c.width, c.kind == D ? kDateFormat : QString(),
                                           c.wrap};
    }
    report.design = EquipmentGrid().gridColumns();
    report.formats = [](Worksheet& sheet, int lastRow) {
        if (lastRow < 6)
            return;
        Finishing([&] {
            for (int c = 0; c < int(std::size(kColumns)); ++c)
                if (kColumns[c].align != None)
                    sheet.cells(6, c + 1, lastRow, c + 1)
                        .setHorizontalAlignment(kColumns[c].align == Centre ? HAlign::Center : HAlign::Right);
        });
        const auto range = [&](const char* column) {
            return sheet.range(QStringLiteral("%1%2:%1%3").arg(QLatin1String(column)).arg(6).arg(lastRow));
        };
        Finishing([&] { AddRules(range("L"), OverdueRules()); });
        Finishing([&] {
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
