/*
 * Describes the findings grid and works out the sort text for a click on its header. The column
 * table gives the basic design, and buildFindingsGrid adds the combined sorts, the colours and the
 * database column behind each sort name. The description is built once and shared by all callers.
 * The sort order itself is kept in a global that is read here but not updated by a click.
 */
#include "surveillance/FindingsGrid.h"

namespace zav {

QString gADIFindingsSortOrder = kDefaultSortOrder;

namespace {

// The document and clause columns sort alike, the clause last.
constexpr ColumnDesign kFindingsColumns[] = {
    {"FindingID", "FindingID", 1814, true, false, ""},
    {"ADIID", "ADIID", 1814, true, false, ""},
    {"ADIReference", "ADI Identifier", 1605, false, false, "ADIReference"},
    {"ADIType", "Surveillance Type", 1814, false, false, "ADIType"},
    {"Finding", "Finding Details", 6810, false, false, ""},
    {"ZAVDocument", "Related ZAV Document", 1935, false, false, ""},
    {"ClauseNo", "Clause No", 945, false, true, ""},
    {"SIRType", "SIR Type", 2880, false, false, "SIRType"},
    {"Result", "Result", 1065, false, true, "Failed"},
    {"Resolved", "Resolved", 900, false, true, "Resolved"},
};

RegisterDescription buildFindingsGrid()
{
    RegisterDescription d;
    // Display order and column index both follow the table, so moving an entry there also changes
    // the index that GetADIFindingsSortOrder expects for it.
    for (const ColumnDesign& design : kFindingsColumns) {
        d.columns << DesignedColumn(design);
        d.displayOrder << d.columns.last().name;
    }
    // The name must be one from kFindingsColumns, as its index is used directly.
    auto at = [&d](const char* name) -> RegisterColumn& { return d.columns[d.columnIndex(QLatin1String(name))]; };
    at("ZAVDocument").sortAscending = QStringLiteral("DocCode, DocTitle, ClauseNo");
    // Descending turns the documents round but keeps the clauses ascending within each; the
    // ClauseNo column does the reverse.
    at("ZAVDocument").sortDescending = QStringLiteral("DocCode DESC, DocTitle DESC, ClauseNo");
    at("ClauseNo").sortAscending = QStringLiteral("DocCode, DocTitle, ClauseNo");
    at("ClauseNo").sortDescending = QStringLiteral("DocCode, DocTitle, ClauseNo DESC");
    at("ADIType").backColor = QColor(191, 191, 255);
    at("ZAVDocument").backColor = QColor(255, 255, 128);
    at("ClauseNo").backColor = QColor(255, 255, 128);
    at("Resolved").backColor = QColor(128, 255, 255);
    d.keyColumn = QStringLiteral("FindingID");
    d.layoutName = QStringLiteral("ADIFindingsGrid");
    const auto sort = [&d](const char* name, const char* sql) {
        d.sortColumns << SortColumn{QLatin1String(name), QLatin1String(sql)};
    };
    // Each name used in a sort text needs its entry here. DocCode and DocTitle occur only in the
    // combined sorts, and Failed is what the Result column sorts by.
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
    static const RegisterDescription description = buildFindingsGrid();
    return description;
}

QString GetADIFindingsSortOrder(int columnIndex)
{
    // Returns the new text only; the caller has to store it in gADIFindingsSortOrder for the next
    // click to toggle from it.
    return FindingsGrid().clickedSortText(gADIFindingsSortOrder, columnIndex);
}

}  // namespace zav
