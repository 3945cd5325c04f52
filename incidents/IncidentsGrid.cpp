/*
 * Describes the incident register grid as data: columns, search flags, sort texts, key, stored
 * layout name and display order. build() turns the table kColumns into a RegisterDescription,
 * patches the sorts that break the common pattern, and pairs the names used in sort texts with
 * qualified SQL columns. IncidentsGrid() builds it once and hands out that one object, which the
 * incident panel takes for its setup. GetAIHSortOrder() combines it with the shared gHSESortOrder
 * to work out the text after a header click and leaves the storing to its caller.
 */
#include "incidents/IncidentsGrid.h"

namespace zav {

// The panel's setup holds a pointer to this variable, so the order is shared rather than copied.
// InitHSEPanel puts it back to the default before its first load.
QString gHSESortOrder = QStringLiteral("DEFAULT");

namespace {

const QString kOccurredDesc = QStringLiteral("DateOccurred DESC");

// The sort key of a header click is followed by the occurrence, newest
// first, unless `alone`.
constexpr ColumnDesign kColumns[] = {
    {"IHID", "IHID", 1814, true, false, ""},
    {"IHReference", "Identifier", 1440, false, false, "IHReference", true},
    {"DateOccurred", "Occurred On", 1140, false, false, "DateOccurred", true},
    {"DateReported", "Reported On", 1140, false, false, "DateReported", true},
    {"ReportedBy", "Reported By", 1395, false, false, "ReportedBy"},
    {"ADIID", "ADIID", 1814, true, false, ""},
    {"ADIReference", "ADI Reference", 1800, false, true, "tblADI_Register.ADIReference"},
    {"SystemID", "SystemID", 1814, true, false, ""},
    {"SystemName", "ZAV System", 1200, false, true, "SystemName"},
    {"IHTypeID", "IHTypeID", 1814, true, false, ""},
    {"IHType", "Type", 1590, false, true, "IHType"},
    {"IHDetails", "Details", 4530, false, false, ""},
    {"IHDetailsLink", "IHDetailsLink", 1814, true, false, ""},
    {"DateRecorded", "Recorded On", 1140, false, false, "DateRecorded", true},
    {"RecordedBy", "Recorded By", 1395, false, false, "RecordedBy"},
    {"SeverityID", "SeverityID", 1814, true, false, ""},
    {"Severity", "Severity", 1605, false, true, "Severity"},
    {"Classification1", "Classification", 1814, false, false, "Classification1"},
    {"Classification2", "Classification 2", 1814, false, false, "Classification2"},
    {"Classification3", "Classification 3", 1814, false, false, "Classification3"},
    {"RiskLevel", "Risk Level", 1185, false, true, "RiskLevel"},
    {"TargetCloseOut", "Target CloseOut", 1320, false, false, "TargetCloseOut", true},
    {"DateClosed", "Closed On", 1140, false, false, "DateClosed", true},
    {"Status", "Status", 1140, false, true, "IHStatus"},
    {"QADocument", "ZAV Document", 1905, false, false, ""},
    {"ProjectNumber", "Job No", 945, false, true, "ProjectNumber"},
    {"ProjectName", "Job Name", 1740, false, false, "ProjectName"},
    {"ClientName", "Client Name", 1485, false, false, "ClientName"},
    {"Location", "Location", 1440, false, false, "Location"},
    {"IHTracking", "IHTracking", 1814, true, false, ""},
    {"CorrectiveAction", "Corrective Action", 3495, false, false, ""},
    {"PreventiveAction", "Preventive Action", 3495, false, false, ""},
    {"CloseOutReport", "CloseOut Report", 3495, false, false, ""},
    {"RootCause", "Root Cause", 3495, false, false, ""},
    {"IsNotifiable", "Notifiable", 975, false, true, "IsNotifiable"},
    {"DateNotified", "Date Notified", 1170, false, false, ""},
    {"LocationID", "LocationID", 1814, true, false, ""},
    {"DepartmentID", "DepartmentID", 1814, true, false, ""},
    {"Department", "Department", 1560, false, true, "DepartmentName"},
};

// The columns must be filled from the table before single ones are changed by name. Those lookups
// index d.columns directly, so a name used there has to exist in kColumns.
RegisterDescription build()
{
    RegisterDescription d;
    for (const ColumnDesign& design : kColumns) {
        RegisterColumn c = DesignedColumn(design, kOccurredDesc);
        c.searched = c.name == QLatin1String("IHReference") || c.name == QLatin1String("IHDetails");
        d.columns << c;
    }
    // The sorts that differ from "<key>, DateOccurred DESC".
    auto at = [&d](const char* name) -> RegisterColumn& { return d.columns[d.columnIndex(QLatin1String(name))]; };
    // The reporter and the type sort ascending alone.
    at("ReportedBy").sortAscending = QStringLiteral("ReportedBy");
    // Without this the type would sort as "IHType, DateOccurred DESC". The descending text stays
    // as DesignedColumn made it.
    at("IHType").sortAscending = QStringLiteral("IHType");
    // The key of this column is empty in kColumns, so both directions are written out: document
    // code, then title, then newest occurrence.
    at("QADocument").sortAscending = QStringLiteral("DocCode, DocTitle, ") + kOccurredDesc;
    at("QADocument").sortDescending = QStringLiteral("DocCode DESC, DocTitle DESC, ") + kOccurredDesc;
    // The flag splits rows with the same notification date, such as those with none, before the
    // occurrence does. It runs descending in both directions of the click.
    at("DateNotified").sortAscending = QStringLiteral("DateNotified, IsNotifiable DESC, ") + kOccurredDesc;
    at("DateNotified").sortDescending = QStringLiteral("DateNotified DESC, IsNotifiable DESC, ") + kOccurredDesc;

    d.keyColumn = QStringLiteral("IHID");
    d.layoutName = QStringLiteral("HSEGrid");
    // These are the 30 columns whose first flag in kColumns is false; the nine with it true are
    // left out. A new column of the first kind needs its name here as well as in the table.
    for (const char* name :
         {"IHReference", "SystemName", "IHDetails", "DateOccurred", "IHType", "Severity", "IsNotifiable", "DateNotified",
          "RiskLevel", "DateReported", "ReportedBy", "ADIReference", "DateRecorded", "RecordedBy", "Status",
          "TargetCloseOut", "DateClosed", "Classification1", "Classification2", "Classification3", "QADocument",
          "Location", "Department", "ProjectNumber", "ProjectName", "ClientName", "CorrectiveAction",
          "PreventiveAction", "CloseOutReport", "RootCause"})
        d.displayOrder << QLatin1String(name);

    // Qualified because a bare name can be ambiguous once tables are joined: "DateClosed" pairs
    // with "tblHSE_IncidentsHazardsRegister.DateClosed".
    const QString reg = QStringLiteral("tblHSE_IncidentsHazardsRegister.");
    const auto sort = [&d](const char* name, const QString& sql) { d.sortColumns << SortColumn{QLatin1String(name), sql}; };
    for (const char* own : {"IHReference", "DateOccurred", "DateReported", "ReportedBy", "DateRecorded", "RecordedBy",
                            "RiskLevel", "TargetCloseOut", "DateClosed", "IsNotifiable", "DateNotified"})
        sort(own, reg + QLatin1String(own));
    sort("tblADI_Register.ADIReference", QStringLiteral("tblADI_Register.ADIReference"));
    sort("SystemName", QStringLiteral("tblZAV_Systems.SystemName"));
    sort("IHType", QStringLiteral("tblHSE_IHType.IHType"));
    sort("Severity", QStringLiteral("tblHSE_IHSeverity.Severity"));
    sort("Classification1", QStringLiteral("tblHSE_IHClassifications1.Classification1"));
    sort("Classification2", QStringLiteral("tblHSE_IHClassifications2.Classification2"));
    sort("Classification3", QStringLiteral("tblHSE_IHClassifications3.Classification3"));
    // The names here are sort keys, not column names: the Status column sorts by IHStatus and the
    // Department column by DepartmentName.
    sort("IHStatus", QStringLiteral("tblHSE_IHStatus.IHStatus"));
    // DocCode and DocTitle occur in the QADocument sorts and need a query that joins
    // tblZAV_DocInfoRegister, as AIHJoinedFrom(true) does.
    sort("DocCode", QStringLiteral("tblZAV_DocInfoRegister.DocCode"));
    sort("DocTitle", QStringLiteral("tblZAV_DocInfoRegister.DocTitle"));
    sort("ProjectNumber", QStringLiteral("tblZAV_Jobs.ProjectNumber"));
    sort("ProjectName", QStringLiteral("tblZAV_Jobs.ProjectName"));
    sort("ClientName", QStringLiteral("tblZAV_Jobs.ClientName"));
    sort("Location", QStringLiteral("tblZAV_OfficeLocations.Location"));
    sort("DepartmentName", QStringLiteral("tblZAV_OfficeDepartments.DepartmentName"));
    return d;
}

}  // namespace

const RegisterDescription& IncidentsGrid()
{
    // Built on the first call and kept until the program ends, so pointers to it, such as the
    // panel's setup.description, stay valid.
    static const RegisterDescription description = build();
    return description;
}

QString GetAIHSortOrder(int columnIndex)
{
    return IncidentsGrid().clickedSortText(gHSESortOrder, columnIndex);
}

}  // namespace zav
