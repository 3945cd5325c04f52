/*
 * Supplies the fixed column sets of the improvement and actions grids as ordered lists. The
 * improvement set carries names alone; the actions set pairs each name with a caption, and its
 * list of names is derived from those pairs rather than kept beside them. Nothing is shared
 * between calls: each one builds a fresh list that the caller may change.
 */
#include "core/RegisterColumns.h"

namespace zav {

QStringList ImprovementGridColumnNames()
{
    // A name's position is its index, so SIRReference is 0 and SIRID is 20. Inserting or moving a
    // name shifts the index of those behind it, and sort orders that hold the old number would
    // then mean another column.
    return {QStringLiteral("SIRReference"),     QStringLiteral("DateRaised"),       QStringLiteral("ADIID"),
            QStringLiteral("ADIReference"),     QStringLiteral("ProjectNumber"),    QStringLiteral("ProjectName"),
            QStringLiteral("ClientName"),       QStringLiteral("Location"),         QStringLiteral("SIRInitiator"),
            QStringLiteral("SIRDetails"),       QStringLiteral("SIRDetailsLink"),   QStringLiteral("SIRScope"),
            QStringLiteral("SIRType"),          QStringLiteral("IssuedDate"),       QStringLiteral("IssuedTo"),
            QStringLiteral("IssuedToPosition"), QStringLiteral("IssuedCompany"),    QStringLiteral("ResponseDue"),
            QStringLiteral("SIRStatus"),        QStringLiteral("SIRClassification"), QStringLiteral("SIRID"),
            QStringLiteral("IssuedEmailContact"), QStringLiteral("QADocument"),     QStringLiteral("SIRTracking"),
            QStringLiteral("EmailSent"),        QStringLiteral("CorrectiveAction"), QStringLiteral("PreventiveAction"),
            QStringLiteral("CloseoutEvidence"), QStringLiteral("RootCause"),        QStringLiteral("SystemID"),
            QStringLiteral("SystemName"),       QStringLiteral("RiskLevel"),        QStringLiteral("IssuedBy"),
            QStringLiteral("LocationID"),       QStringLiteral("DepartmentID"),     QStringLiteral("Department")};
}

QList<ui::GridColumn> ActionsGridColumns()
{
    // Name first, then caption; the two can differ widely, as with ByDepartment, shown as "From".
    // ActionID is index 0 and Department 25. The texts are read as Latin-1, so an accented letter
    // saved as UTF-8 would show as two characters.
    static const char* const kColumns[][2] = {
        {"ActionID", "ActionID"},         {"ActionTitle", "Action Title"},
        {"ActionDescription", "Action Required"}, {"DateRaised", "Date Raised"},
        {"Location", "Office/Location"},  {"Reference", "Reference"},
        {"QADocument", "ZAV Document"},   {"ByWho", "Assigned To"},
        {"ByWhoEmail", "Email Address"},  {"DateClosed", "Date Closed"},
        {"Project", "Job"},               {"Closed", "Closed"},
        {"ByWhen", "For Action By"},      {"ActionType", "Action Type"},
        {"ByDepartment", "From"},         {"ReferenceID", "ReferenceID"},
        {"ActionReply", "Action Reply"},  {"PriorityLevel", "Priority"},
        {"EmailSent", "EmailSent"},       {"SystemName", "ZAV System"},
        {"IssuedBy", "IssuedBy"},         {"ModuleNo", "ModuleNo"},
        {"ZAVModule", "ZAV Module"},      {"LocationID", "LocationID"},
        {"DepartmentID", "DepartmentID"}, {"Department", "Department"}};
    QList<ui::GridColumn> columns;
    for (const auto& c : kColumns) {
        // Width, visibility and the other properties keep the defaults of GridColumn.
        ui::GridColumn column;
        column.name = QLatin1String(c[0]);
        column.caption = QLatin1String(c[1]);
        columns << column;
    }
    return columns;
}

QStringList ActionsGridColumnNames()
{
    // Taken from the full columns so that index i names the same column in both lists.
    QStringList names;
    for (const ui::GridColumn& column : ActionsGridColumns())
        names << column.name;
    return names;
}

}  // namespace zav
