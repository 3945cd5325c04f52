/*
 * Works out the ORDER BY text that follows a click on a grid header. Each grid kind has a table
 * from column index to an ascending and a descending text, and toggledOrder picks one of the two
 * by comparing the current order with them. The text itself is the state: no direction is kept
 * apart from it. The caller must therefore store the result unchanged in the global it was worked
 * out from, or the next click starts from the old order.
 */
#include "core/SortOrders.h"

namespace zav {

QString gSIRSortOrder;
QString gActionsSortOrder;

namespace {

// Holds two complete texts rather than a column and a direction, since the second sort key often
// keeps its own direction while the first one turns.
struct ColumnOrder
{
    // The column's index in the grid, not the place in the table. The gaps are columns without an
    // order: 2 is missing from both tables, so a click there gives "DEFAULT".
    int index;
    const char* ascending;
    // Also serves as the mark that the column is sorted descending; it is compared whole, so a
    // stored order must match it to the letter.
    const char* descending;
};

// Columns of ssgrdSIR; the second key is the raised date, newest first, but
// for the audit reference.
constexpr ColumnOrder kSIROrders[] = {
    {0, "SIRReference", "SIRReference DESC"},
    {1, "tblZAV_ImprovementsRegister.DateRaised", "tblZAV_ImprovementsRegister.DateRaised DESC"},
    {3, "tblADI_Register.ADIReference, tblZAV_ImprovementsRegister.DateRaised",
     "tblADI_Register.ADIReference DESC, tblZAV_ImprovementsRegister.DateRaised"},
    {4, "ProjectNumber, tblZAV_ImprovementsRegister.DateRaised DESC",
     "ProjectNumber DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {5, "ProjectName, tblZAV_ImprovementsRegister.DateRaised DESC",
     "ProjectName DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {6, "ClientName, tblZAV_ImprovementsRegister.DateRaised DESC",
     "ClientName DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {7, "Location, tblZAV_ImprovementsRegister.DateRaised DESC",
     "Location DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {8, "SIRInitiator, tblZAV_ImprovementsRegister.DateRaised DESC",
     "SIRInitiator DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {11, "ScopeName, tblZAV_ImprovementsRegister.DateRaised DESC",
     "ScopeName DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {12, "SIRType, tblZAV_ImprovementsRegister.DateRaised DESC",
     "SIRType DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {13, "IssuedDate", "IssuedDate DESC"},
    {14, "IssuedTo, tblZAV_ImprovementsRegister.DateRaised DESC",
     "IssuedTo DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {16, "IssuedCompany, tblZAV_ImprovementsRegister.DateRaised DESC",
     "IssuedCompany DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {17, "ResponseDue", "ResponseDue DESC"},
    {18, "SIRStatus, tblZAV_ImprovementsRegister.DateRaised DESC",
     "SIRStatus DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {19, "ClassificationName, tblZAV_ImprovementsRegister.DateRaised DESC",
     "ClassificationName DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {22, "DocCode, DocTitle, tblZAV_ImprovementsRegister.DateRaised DESC",
     "DocCode DESC, DocTitle DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {30, "SystemName, tblZAV_ImprovementsRegister.DateRaised DESC",
     "SystemName DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {31, "RiskLevel, tblZAV_ImprovementsRegister.DateRaised DESC",
     "RiskLevel DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
    {35, "DepartmentName, tblZAV_ImprovementsRegister.DateRaised DESC",
     "DepartmentName DESC, tblZAV_ImprovementsRegister.DateRaised DESC"},
};

// Columns of the actions grids; the second key is the raised date, oldest
// first, but for the job.
constexpr ColumnOrder kActionsOrders[] = {
    {1, "ActionTitle", "ActionTitle DESC"},
    {3, "tblZAV_ActionsRegister.DateRaised", "tblZAV_ActionsRegister.DateRaised DESC"},
    {4, "Location, tblZAV_ActionsRegister.DateRaised", "Location DESC, tblZAV_ActionsRegister.DateRaised"},
    {5, "SIRReference, IHReference, ROReference, tblZAV_ActionsRegister.DateRaised",
     "SIRReference DESC, IHReference DESC, ROReference DESC, tblZAV_ActionsRegister.DateRaised"},
    {6, "DocCode, tblZAV_ActionsRegister.DateRaised", "DocCode DESC, tblZAV_ActionsRegister.DateRaised"},
    {7, "ByWho, tblZAV_ActionsRegister.DateRaised", "ByWho DESC, tblZAV_ActionsRegister.DateRaised"},
    {9, "DateClosed", "DateClosed DESC"},
    {10, "ProjectNumber, ProjectName, tblZAV_ActionsRegister.DateRaised DESC",
     "ProjectNumber DESC, ProjectName DESC, tblZAV_ActionsRegister.DateRaised DESC"},
    {12, "ByWhen", "ByWhen DESC"},
    {13, "ActionType, tblZAV_ActionsRegister.DateRaised", "ActionType DESC, tblZAV_ActionsRegister.DateRaised"},
    {14, "ByDepartment, tblZAV_ActionsRegister.DateRaised",
     "ByDepartment DESC, tblZAV_ActionsRegister.DateRaised"},
    {17, "PriorityLevel, tblZAV_ActionsRegister.DateRaised",
     "PriorityLevel DESC, tblZAV_ActionsRegister.DateRaised"},
    {19, "SystemName, tblZAV_ActionsRegister.DateRaised", "SystemName DESC, tblZAV_ActionsRegister.DateRaised"},
    {22, "ModuleNo, tblZAV_ActionsRegister.DateRaised", "ModuleNo DESC, tblZAV_ActionsRegister.DateRaised"},
    {25, "DepartmentName, tblZAV_ActionsRegister.DateRaised",
     "DepartmentName DESC, tblZAV_ActionsRegister.DateRaised"},
};

// The array's length is deduced, so both tables share this function and rows can be added without
// changing a count.
template <std::size_t N>
QString toggledOrder(const ColumnOrder (&orders)[N], int columnIndex, const QString& current)
{
    for (const ColumnOrder& order : orders) {
        if (order.index != columnIndex)
            continue;
        // Register column 13 from "DEFAULT": the first click gives "IssuedDate", the second
        // "IssuedDate DESC", the third "IssuedDate" again. Clicks on the same column do not lead
        // back to "DEFAULT".
        const QString descending = QLatin1String(order.descending);
        if (current == descending || current == kDefaultSortOrder)
            return QLatin1String(order.ascending);
        // Reached from the column's ascending text and from any text that is neither of the two
        // tested, such as another column's order: going from "IssuedDate" to column 17 gives
        // "ResponseDue DESC" first.
        return descending;
    }
    return kDefaultSortOrder;
}

}  // namespace

QString GetSIRSortOrder(int columnIndex)
{
    // Repeated calls give the same text until the caller stores it in gSIRSortOrder.
    return toggledOrder(kSIROrders, columnIndex, gSIRSortOrder);
}

QString GetActionsSortOrder(int columnIndex)
{
    // One order serves all the actions grids, so a click in one grid continues from the order last
    // stored by another.
    return toggledOrder(kActionsOrders, columnIndex, gActionsSortOrder);
}

}  // namespace zav
