#include "surveillance/FindingsGrid.h"

namespace zav {

QString gADIFindingsSortOrder = kDefaultSortOrder;

namespace {

struct Design
{
    const char* name;
    const char* caption;
    int width;
    bool hidden;
    bool centred;
    const char* ascending;
    const char* descending;
};

// The document and clause columns sort alike, the clause last.
constexpr Design kColumns[] = {
    {"FindingID", "FindingID", 1814, true, false, "", ""},
    {"ADIID", "ADIID", 1814, true, false, "", ""},
    {"ADIReference", "ADI Identifier", 1605, false, false, "ADIReference", "ADIReference DESC"},
    {"ADIType", "Surveillance Type", 1814, false, false, "ADIType", "ADIType DESC"},
    {"Finding", "Finding Details", 6810, false, false, "", ""},
    {"ZAVDocument", "Related ZAV Document", 1935, false, false, "DocCode, DocTitle, ClauseNo",
     "DocCode DESC, DocTitle DESC, ClauseNo"},
    {"ClauseNo", "Clause No", 945, false, true, "DocCode, DocTitle, ClauseNo", "DocCode, DocTitle, ClauseNo DESC"},
    {"SIRType", "SIR Type", 2880, false, false, "SIRType", "SIRType DESC"},
    {"Result", "Result", 1065, false, true, "Failed", "Failed DESC"},
    {"Resolved", "Resolved", 900, false, true, "Resolved", "Resolved DESC"},
};

RegisterDescription build()
{
    RegisterDescription d;
    for (const Design& design : kColumns) {
        RegisterColumn c = DesignedColumn(design.name, design.caption, design.width, design.hidden, design.centred);
        c.sortAscending = QLatin1String(design.ascending);
        c.sortDescending = QLatin1String(design.descending);
        d.columns << c;
        d.displayOrder << c.name;
    }
    const auto shade = [&d](const char* name, const QColor& colour) {
        d.columns[d.columnIndex(QLatin1String(name))].backColor = colour;
    };
    shade("ADIType", QColor(191, 191, 255));
    shade("ZAVDocument", QColor(255, 255, 128));
    shade("ClauseNo", QColor(255, 255, 128));
    shade("Resolved", QColor(128, 255, 255));
    d.keyColumn = QStringLiteral("FindingID");
    d.layoutName = QStringLiteral("ADIFindingsGrid");
    const auto sort = [&d](const char* name, const char* sql) {
        d.sortColumns << SortColumn{QLatin1String(name), QLatin1String(sql)};
    };
    sort("ADIReference", "tblADI_Register.ADIReference");
    sort("ADIType", "tblADI_Types.ADIType");
    sort("DocCode", "tblZAV_DocInfoRegister.DocCode");
    sort("DocTitle", "tblZAV_DocInfoRegister.DocTitle");
    sort("ClauseNo", "tblADI_Findings.ClauseNo");
    sort("SIRType", "tblZAV_ImprovementsType.SIRType");
    sort("Failed", "tblADI_Findings.Failed");
    sort("Resolved", "tblADI_Findings.Resolved");
    return d;
}

}  // namespace

const RegisterDescription& FindingsGrid()
{
    static const RegisterDescription description = build();
    return description;
}

QString GetADIFindingsSortOrder(int columnIndex)
{
    return FindingsGrid().clickedSortText(gADIFindingsSortOrder, columnIndex);
}

}  // namespace zav
