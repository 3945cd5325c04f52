/*
 * Describes the improvement-request grid in one place: its columns, click sorts, searched columns,
 * display order and the SQL column behind each sort key. The builder turns the column table into a
 * RegisterDescription, then overrides the sorts that the table's single key cannot express.
 * ImprovementsGrid builds the description once and shares it, and the column names and
 * header-click sorts are taken from it. Every sort key used by a column has its counterpart among
 * the sort columns, so the two lists have to be changed together.
 */
#include "improvements/ImprovementsGrid.h"

namespace zav {

// Shared by the dashboard's grid and the page of issued requests in the alert panel, so an order
// set in one is what the other finds at its next read.
QString gSIRSortOrder;

namespace {

// Written without ASC because the same text also serves as a name in the sort columns below; the
// two uses must stay identical.
const QString kRaisedAsc = QStringLiteral("tblZAV_ImprovementsRegister.DateRaised");
const QString kRaisedDesc = QStringLiteral("tblZAV_ImprovementsRegister.DateRaised DESC");

// The sort key of a header click is followed by the raised date, newest
// first, unless `alone`.
constexpr ColumnDesign kColumns[] = {
    {"SIRReference", "Identifier", 2540, false, false, "SIRReference", true},
    {"DateRaised", "Date Raised", 2037, false, false, "", true},
    {"ADIID", "ADIID", 3200, true, false, ""},
    {"ADIReference", "ADI Reference", 3175, false, false, ""},
    {"ProjectNumber", "Job No", 1667, false, false, "ProjectNumber"},
    {"ProjectName", "Job Name", 3069, false, false, "ProjectName"},
    {"ClientName", "Client Name", 2619, false, false, "ClientName"},
    {"Location", "Office/Location", 2540, false, false, "Location"},
    {"SIRInitiator", "Initiator", 2566, false, false, "SIRInitiator"},
    {"SIRDetails", "Improvement Requested", 7990, false, false, ""},
    {"SIRDetailsLink", "Details Link", 3200, true, false, ""},
    {"SIRScope", "Scope", 2355, false, false, "ScopeName"},
    {"SIRType", "Type", 3757, false, false, "SIRType"},
    {"IssuedDate", "Date Issued", 2011, false, false, "IssuedDate", true},
    {"IssuedTo", "Issued To", 2037, false, false, "IssuedTo"},
    {"IssuedToPosition", "Position", 2223, false, false, ""},
    {"IssuedCompany", "Company", 2566, false, false, "IssuedCompany"},
    {"ResponseDue", "Respond By", 2011, false, false, "ResponseDue", true},
    {"SIRStatus", "Status", 2011, false, false, "SIRStatus"},
    {"SIRClassification", "Classification", 4630, false, false, "ClassificationName"},
    {"SIRID", "SIRID", 3200, true, false, ""},
    {"IssuedEmailContact", "IssuedEmailContact", 3200, true, false, ""},
    {"QADocument", "ZAV Document", 3360, false, false, ""},
    {"SIRTracking", "Tracking", 3200, true, false, ""},
    {"EmailSent", "EmailSent", 3200, true, false, ""},
    {"CorrectiveAction", "Corrective Action", 6165, false, false, ""},
    {"PreventiveAction", "Preventive Action", 6165, false, false, ""},
    {"CloseoutEvidence", "Closeout Evidence", 3200, true, false, ""},
    {"RootCause", "Root Cause", 6165, false, false, ""},
    {"SystemID", "SystemID", 3200, true, false, ""},
    {"SystemName", "ZAV System", 2117, false, false, "SystemName"},
    {"RiskLevel", "Risk Level", 2355, false, false, "RiskLevel"},
    {"IssuedBy", "IssuedBy", 3200, true, false, ""},
    {"LocationID", "LocationID", 3200, true, false, ""},
    {"DepartmentID", "DepartmentID", 3200, true, false, ""},
    {"Department", "Department", 2646, false, false, "DepartmentName"},
};

// The columns have to be added first, because the overrides that follow look them up by name in
// the description.
RegisterDescription build()
{
    RegisterDescription d;
    for (const ColumnDesign& design : kColumns) {
        // The raised date goes along as the second key that orders rows with equal values.
        RegisterColumn c = DesignedColumn(design, kRaisedDesc);
        // Set here for each column, not in the table: only the identifier and the details are
        // marked as searched.
        c.searched = c.name == QLatin1String("SIRReference") || c.name == QLatin1String("SIRDetails");
        d.columns << c;
    }
    // The sorts that are no column name plus a raised-date key.
    auto at = [&d](const char* name) -> RegisterColumn& { return d.columns[d.columnIndex(QLatin1String(name))]; };
    // The names passed to the helper must exist in the column table, since the index found is used
    // directly. The raised date gets complete texts of its own, as adding the usual second key
    // would name the same column twice.
    at("DateRaised").sortAscending = kRaisedAsc;
    at("DateRaised").sortDescending = kRaisedDesc;
    // The audit reference keeps the oldest first on equal references.
    at("ADIReference").sortAscending = QStringLiteral("tblADI_Register.ADIReference, ") + kRaisedAsc;
    // Only the reference is turned round; rows with equal references stay oldest first in both
    // directions.
    at("ADIReference").sortDescending = QStringLiteral("tblADI_Register.ADIReference DESC, ") + kRaisedAsc;
    // One grid column sorted by two fields, code and then title. DESC applies to a single term in
    // SQL, so the descending text repeats it for both.
    at("QADocument").sortAscending = QStringLiteral("DocCode, DocTitle, ") + kRaisedDesc;
    at("QADocument").sortDescending = QStringLiteral("DocCode DESC, DocTitle DESC, ") + kRaisedDesc;

    // The panel reads this column to find a request's actions, so it must stay in the table
    // although it is not in the display order.
    d.keyColumn = QStringLiteral("SIRID");
    d.layoutName = QStringLiteral("ImprovementsGrid");
    // The order on screen, independent of the order of the table. It names the 25 columns whose
    // fourth table value is false and leaves out the other 11.
    d.displayOrder = {QStringLiteral("SIRReference"),     QStringLiteral("SystemName"),      QStringLiteral("SIRDetails"),
                      QStringLiteral("DateRaised"),       QStringLiteral("ADIReference"),    QStringLiteral("SIRInitiator"),
                      QStringLiteral("SIRScope"),         QStringLiteral("SIRType"),         QStringLiteral("SIRClassification"),
                      QStringLiteral("RiskLevel"),        QStringLiteral("SIRStatus"),       QStringLiteral("IssuedTo"),
                      QStringLiteral("IssuedToPosition"), QStringLiteral("IssuedCompany"),   QStringLiteral("IssuedDate"),
                      QStringLiteral("ResponseDue"),      QStringLiteral("QADocument"),      QStringLiteral("Location"),
                      QStringLiteral("Department"),       QStringLiteral("ProjectNumber"),   QStringLiteral("ProjectName"),
                      QStringLiteral("ClientName"),       QStringLiteral("CorrectiveAction"), QStringLiteral("RootCause"),
                      QStringLiteral("PreventiveAction")};

    const QString reg = QStringLiteral("tblZAV_ImprovementsRegister.");
    // Each entry pairs a name that can occur in a sort text with the table-qualified column it
    // stands for.
    const auto sort = [&d](const QString& name, const QString& sql) { d.sortColumns << SortColumn{name, sql}; };
    sort(QStringLiteral("SIRReference"), reg + QStringLiteral("SIRReference"));
    // The raised date is entered under two names: the qualified one, as the second sort keys write
    // it, and the bare one in the next entry.
    sort(kRaisedAsc, reg + QStringLiteral("DateRaised"));
    sort(QStringLiteral("DateRaised"), reg + QStringLiteral("DateRaised"));
    sort(QStringLiteral("tblADI_Register.ADIReference"), QStringLiteral("tblADI_Register.ADIReference"));
    sort(QStringLiteral("ProjectNumber"), QStringLiteral("tblZAV_Jobs.ProjectNumber"));
    sort(QStringLiteral("ProjectName"), QStringLiteral("tblZAV_Jobs.ProjectName"));
    sort(QStringLiteral("ClientName"), QStringLiteral("tblZAV_Jobs.ClientName"));
    sort(QStringLiteral("Location"), QStringLiteral("tblZAV_OfficeLocations.Location"));
    sort(QStringLiteral("SIRInitiator"), reg + QStringLiteral("SIRInitiator"));
    // The key is the field's name, not the grid column's: the column SIRScope sorts by ScopeName,
    // just as SIRClassification sorts by ClassificationName and Department by DepartmentName.
    sort(QStringLiteral("ScopeName"), QStringLiteral("tblZAV_ImprovementsScope.ScopeName"));
    sort(QStringLiteral("SIRType"), QStringLiteral("tblZAV_ImprovementsType.SIRType"));
    sort(QStringLiteral("IssuedDate"), reg + QStringLiteral("IssuedDate"));
    sort(QStringLiteral("IssuedTo"), reg + QStringLiteral("IssuedTo"));
    sort(QStringLiteral("IssuedCompany"), reg + QStringLiteral("IssuedCompany"));
    sort(QStringLiteral("ResponseDue"), reg + QStringLiteral("ResponseDue"));
    // The alert panel's own order.
    sort(reg + QStringLiteral("ResponseDue"), reg + QStringLiteral("ResponseDue"));
    sort(QStringLiteral("SIRStatus"), QStringLiteral("tblZAV_ImprovementsStatus.SIRStatus"));
    sort(QStringLiteral("ClassificationName"), QStringLiteral("tblZAV_ImprovementsClassification.ClassificationName"));
    // DocCode and DocTitle are not grid columns; they are entered for the two-part sort of
    // QADocument.
    sort(QStringLiteral("DocCode"), QStringLiteral("tblZAV_DocInfoRegister.DocCode"));
    sort(QStringLiteral("DocTitle"), QStringLiteral("tblZAV_DocInfoRegister.DocTitle"));
    sort(QStringLiteral("SystemName"), QStringLiteral("tblZAV_Systems.SystemName"));
    sort(QStringLiteral("RiskLevel"), reg + QStringLiteral("RiskLevel"));
    sort(QStringLiteral("DepartmentName"), QStringLiteral("tblZAV_OfficeDepartments.DepartmentName"));
    return d;
}

}  // namespace

const RegisterDescription& ImprovementsGrid()
{
    // Built at the first call and kept until the program ends, so callers may hold its address, as
    // the improvements panel does.
    static const RegisterDescription description = build();
    return description;
}

QStringList ImprovementGridColumnNames()
{
    return ImprovementsGrid().columnNames();
}

QString GetSIRSortOrder(int columnIndex)
{
    // The caller must assign the result to gSIRSortOrder itself and reload; otherwise the next
    // click starts from the same old order again.
    return ImprovementsGrid().clickedSortText(gSIRSortOrder, columnIndex);
}

}  // namespace zav
