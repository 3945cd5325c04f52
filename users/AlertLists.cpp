/*
 * Fills grids with the improvement requests and the actions that users have alerts for. Both lists
 * work alike: a query builder joins the alerts table to a register and its lookup tables, a row
 * function turns each record into one tab-separated line, and the lines go into the grid together
 * at the end. A value's place in that line is its grid column, and a row function can read only
 * names its query selects, so the two must change together. The DataGrid overloads fill the grid's
 * model and then select the first row. User id 0 lists the alerts of every user; a negative id
 * leaves the grid empty.
 */
#include "users/AlertLists.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Names.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "users/Internal.h"

namespace zav {

using namespace users_detail;

namespace {

// "table.column AS column" for each column of a table.
QString columns(const char* table, std::initializer_list<const char*> names)
{
    // For tblZAV_Systems with SystemID and SystemName this gives "tblZAV_Systems.SystemID AS
    // SystemID, tblZAV_Systems.SystemName AS SystemName". There is no comma at either end, so
    // callers put one between groups. The alias drops the table name, so a column name may appear
    // only once in a whole query, or reading it by name would be ambiguous.
    QStringList out;
    for (const char* name : names)
        out << QStringLiteral("%1.%2 AS %2").arg(QLatin1String(table), QLatin1String(name));
    return out.join(QStringLiteral(", "));
}

// Null reads as empty text. Tabs become blanks because the finished row is split into columns at
// tabs: one left inside SIRDetails, say, would push every later value a column to the right.
QString text(const db::Recordset& rs, const char* field)
{
    const QString name = QString::fromLatin1(field);
    return rs.isNull(name) ? QString() : ReplaceTabs(rs.text(name), QStringLiteral(" "));
}

// Goes through text, so a null date reaches the conversion as an empty string.
QString shortDate(const db::Recordset& rs, const char* field)
{
    return sys::toShortDate(text(rs, field));
}

// Two texts joined by a blank (a lone blank when both are missing).
QString pair(const db::Recordset& rs, const char* first, const char* second)
{
    return text(rs, first) + QLatin1Char(' ') + text(rs, second);
}

// Sets the current row and the selection separately. An empty grid is left alone, as there is no
// row 0 to select.
void selectFirstRow(ui::DataGrid& grid)
{
    if (grid.rowCount() == 0)
        return;
    grid.setCurrentRow(0);
    grid.addSelectedRow(0);
}

// Yields one record per alert, not per request: with user id 0, a request that two users are
// alerted to comes back twice. The lookups are left joins, so a request with no scope, job or
// system still appears, with those columns null.
QString improvementAlertsQuery(db::Connection& conn, int userID)
{
    QString sql = QStringLiteral("SELECT ")
        + columns("tblZAV_UserAlerts", {"fUserID", "fSIRID"}) + QStringLiteral(", ")
        + columns("tblZAV_ImprovementsRegister",
                  {"SIRID", "SIRReference", "DateRaised", "fADIID", "SIRInitiator", "SIRDetails", "fLocationID",
                   "fDepartmentID", "SIRTracking", "RiskLevel", "IssuedDate", "IssuedTo", "IssuedToPosition",
                   "IssuedEmailContact", "IssuedCompany", "ResponseDue", "CorrectiveAction", "PreventiveAction",
                   "RootCause", "CloseoutEvidence"})
        + QStringLiteral(", ") + columns("tblZAV_ImprovementsScope", {"ScopeName"})
        + QStringLiteral(", ") + columns("tblZAV_ImprovementsType", {"SIRType"})
        + QStringLiteral(", ") + columns("tblZAV_ImprovementsClassification", {"ClassificationName"})
        + QStringLiteral(", ") + columns("tblZAV_ImprovementsStatus", {"SIRStatus"})
        + QStringLiteral(", ") + columns("tblADI_Register", {"ADIReference"})
        + QStringLiteral(", ") + columns("tblZAV_Jobs", {"ProjectNumber", "ProjectName", "ClientName"})
        + QStringLiteral(", ") + columns("tblZAV_OfficeLocations", {"Location"})
        + QStringLiteral(", ") + columns("tblZAV_OfficeDepartments", {"DepartmentName"})
        + QStringLiteral(", ") + columns("tblZAV_DocInfoRegister", {"DocCode", "DocTitle"})
        + QStringLiteral(", ") + columns("tblZAV_Systems", {"SystemID", "SystemName"})
        // The alerts of requests removed since drop out here.
        + QStringLiteral(" FROM tblZAV_UserAlerts INNER JOIN tblZAV_ImprovementsRegister"
                         " ON tblZAV_UserAlerts.fSIRID = tblZAV_ImprovementsRegister.SIRID"
                         " LEFT JOIN tblZAV_ImprovementsScope"
                         " ON tblZAV_ImprovementsRegister.fScopeID = tblZAV_ImprovementsScope.ScopeID"
                         " LEFT JOIN tblZAV_ImprovementsStatus"
                         " ON tblZAV_ImprovementsRegister.fSIRStatusID = tblZAV_ImprovementsStatus.SIRStatusID"
                         " LEFT JOIN tblZAV_ImprovementsType"
                         " ON tblZAV_ImprovementsRegister.fSIRTypeID = tblZAV_ImprovementsType.SIRTypeID"
                         " LEFT JOIN tblZAV_Jobs ON tblZAV_ImprovementsRegister.fProjectID = tblZAV_Jobs.ProjectID"
                         " LEFT JOIN tblADI_Register ON tblZAV_ImprovementsRegister.fADIID = tblADI_Register.ADIID"
                         " LEFT JOIN tblZAV_OfficeLocations"
                         " ON tblZAV_ImprovementsRegister.fLocationID = tblZAV_OfficeLocations.LocationID"
                         " LEFT JOIN tblZAV_OfficeDepartments"
                         " ON tblZAV_ImprovementsRegister.fDepartmentID = tblZAV_OfficeDepartments.DepartmentID"
                         " LEFT JOIN tblZAV_DocInfoRegister"
                         " ON tblZAV_ImprovementsRegister.fQADocID = tblZAV_DocInfoRegister.CatalogueID"
                         " LEFT JOIN tblZAV_Systems ON tblZAV_ImprovementsRegister.fSystemID = tblZAV_Systems.SystemID"
                         " LEFT JOIN tblZAV_ImprovementsClassification"
                         " ON tblZAV_ImprovementsRegister.fClassificationID"
                         " = tblZAV_ImprovementsClassification.ClassificationID"
                         " WHERE tblZAV_UserAlerts.fSIRID <> 0");
    // The id is appended as a further AND, which relies on the WHERE that ends the text above. At
    // 0 the condition is left out; negative ids have been turned away by the caller.
    if (userID > 0)
        sql += QStringLiteral(" AND tblZAV_UserAlerts.fUserID = %1").arg(userID);
    // Highest risk first. The request id and then the user id settle ties, so alerts of equal risk
    // keep the same order from one refresh to the next.
    sql += QStringLiteral(" ORDER BY ") + conn.dialect().orderDesc(QStringLiteral("tblZAV_ImprovementsRegister.RiskLevel"))
        + QStringLiteral(", tblZAV_ImprovementsRegister.SIRID, tblZAV_UserAlerts.fUserID");
    return sql;
}

// Builds the 32 columns of one improvement row. The prefix is taken out of the reference for
// display, whatever its case: with prefix "SIR-", "sir-0042" becomes "0042".
QString improvementAlertRow(const db::Recordset& rs, const QString& prefix)
{
    QString reference = text(rs, "SIRReference");
    if (!prefix.isEmpty())
        reference.remove(prefix, Qt::CaseInsensitive);
    const int riskLevel = intValue(rs, QStringLiteral("RiskLevel"), -1);
    // The order here is the grid's column order, counted from 0: SIRID is column 20 and the mapped
    // risk level is column 31. The empty text at column 10 and the "False" at column 24 are
    // constants that hold their places; dropping either would shift everything after it.
    QStringList f;
    f << reference << shortDate(rs, "DateRaised") << text(rs, "fADIID") << text(rs, "ADIReference")
      << text(rs, "ProjectNumber") << text(rs, "ProjectName") << text(rs, "ClientName") << text(rs, "Location")
      << text(rs, "SIRInitiator") << text(rs, "SIRDetails") << QString() << text(rs, "ScopeName")
      << text(rs, "SIRType") << shortDate(rs, "IssuedDate") << text(rs, "IssuedTo") << text(rs, "IssuedToPosition")
      << text(rs, "IssuedCompany") << shortDate(rs, "ResponseDue") << text(rs, "SIRStatus")
      << text(rs, "ClassificationName") << text(rs, "SIRID") << text(rs, "IssuedEmailContact")
      << pair(rs, "DocCode", "DocTitle") << text(rs, "SIRTracking") << QStringLiteral("False")
      << text(rs, "CorrectiveAction") << text(rs, "PreventiveAction") << text(rs, "CloseoutEvidence")
      << text(rs, "RootCause") << text(rs, "SystemID") << text(rs, "SystemName")
      << MapRiskLevel(0, std::nullopt, riskLevel);
    return f.join(QLatin1Char('\t'));
}

// Like the improvement query, yields one record per alert. The registers of all the possible
// parents are joined, because one result can mix actions of several modules; actionAlertRow then
// picks the parent that fits each record.
QString actionAlertsQuery(db::Connection& conn, int moduleSelector, int userID)
{
    QString sql = QStringLiteral("SELECT ")
        + columns("tblZAV_ActionsRegister",
                  {"ModuleNo", "ActionID", "DateRaised", "ActionTitle", "ActionDescription", "MeetingReference", "ByWho",
                   "ByWhoEmail", "ByDepartment", "ByWhen", "PriorityLevel", "ActionReply", "Closed", "DateClosed",
                   "fLocationID", "fDepartmentID", "fIssuedBy"})
        + QStringLiteral(", ") + columns("tblZAV_Jobs", {"ProjectNumber", "ProjectName"})
        + QStringLiteral(", ") + columns("tblZAV_ImprovementsRegister", {"SIRID", "SIRReference"})
        + QStringLiteral(", ") + columns("tblHSE_IncidentsHazardsRegister", {"IHID", "IHReference"})
        + QStringLiteral(", ") + columns("tblRisk_ItemsRegister", {"ROItemID", "ROReference"})
        + QStringLiteral(", ") + columns("tblZAV_DocInfoRegister", {"DocCode", "DocTitle"})
        + QStringLiteral(", ") + columns("tblZAV_ActionsType", {"ActionType"})
        + QStringLiteral(", ") + columns("tblZAV_Systems", {"SystemName"})
        + QStringLiteral(", ") + columns("tblZAV_OfficeLocations", {"Location"})
        + QStringLiteral(", ") + columns("tblZAV_OfficeDepartments", {"DepartmentName"})
        // The alerts of actions removed since drop out here.
        + QStringLiteral(" FROM tblZAV_UserAlerts INNER JOIN tblZAV_ActionsRegister"
                         " ON tblZAV_ActionsRegister.ActionID = tblZAV_UserAlerts.fActionID"
                         " LEFT JOIN tblZAV_ActionsType"
                         " ON tblZAV_ActionsRegister.fActionType = tblZAV_ActionsType.ActionTypeID"
                         " LEFT JOIN tblZAV_ImprovementsRegister"
                         " ON tblZAV_ActionsRegister.fSIRID = tblZAV_ImprovementsRegister.SIRID"
                         " LEFT JOIN tblHSE_IncidentsHazardsRegister"
                         " ON tblZAV_ActionsRegister.fIHID = tblHSE_IncidentsHazardsRegister.IHID"
                         " LEFT JOIN tblRisk_ItemsRegister"
                         " ON tblZAV_ActionsRegister.fRiskID = tblRisk_ItemsRegister.ROItemID"
                         " LEFT JOIN tblZAV_OfficeLocations"
                         " ON tblZAV_ActionsRegister.fLocationID = tblZAV_OfficeLocations.LocationID"
                         " LEFT JOIN tblZAV_OfficeDepartments"
                         " ON tblZAV_ActionsRegister.fDepartmentID = tblZAV_OfficeDepartments.DepartmentID"
                         " LEFT JOIN tblZAV_Jobs ON tblZAV_ActionsRegister.fProjectID = tblZAV_Jobs.ProjectID"
                         " LEFT JOIN tblZAV_DocInfoRegister"
                         " ON tblZAV_ActionsRegister.fQADocID = tblZAV_DocInfoRegister.CatalogueID"
                         " LEFT JOIN tblZAV_Systems ON tblZAV_ActionsRegister.fSystemID = tblZAV_Systems.SystemID");
    // Selector 2 lists module 2 alone; any other value lists modules 3, 4 and 6 together. The
    // brackets matter because AND binds tighter than OR: without them the conditions added below
    // would apply to module 3 only, and the actions of modules 4 and 6 would show for every user.
    if (moduleSelector == 2)
        sql += QStringLiteral(" WHERE tblZAV_ActionsRegister.ModuleNo = 2");
    else
        sql += QStringLiteral(" WHERE (tblZAV_ActionsRegister.ModuleNo = 4 OR tblZAV_ActionsRegister.ModuleNo = 6"
                              " OR tblZAV_ActionsRegister.ModuleNo = 3)");
    // Both branches above have opened the WHERE, so this and the user condition can be added with
    // AND.
    sql += QStringLiteral(" AND tblZAV_UserAlerts.fActionID <> 0");
    if (userID > 0)
        sql += QStringLiteral(" AND tblZAV_UserAlerts.fUserID = %1").arg(userID);
    // Sorted by descending priority, then by action id and user id so that ties have a fixed
    // order.
    sql += QStringLiteral(" ORDER BY ") + conn.dialect().orderDesc(QStringLiteral("tblZAV_ActionsRegister.PriorityLevel"))
        + QStringLiteral(", tblZAV_ActionsRegister.ActionID, tblZAV_UserAlerts.fUserID");
    return sql;
}

// Builds the 26 columns of one action row, including the parent's reference (column 5, counted
// from 0) and the parent's id (column 15).
QString actionAlertRow(const db::Recordset& rs)
{
    // The parent item by the action's module; a parent removed since gives
    // an empty reference and id 0.
    QString reference;
    QString referenceID = QStringLiteral("0");
    // Sets the reference and, where an id column is named and not null, the id. Otherwise the id
    // keeps its starting "0", so the column is never blank because of a missing parent.
    auto parent = [&](const char* refField, const char* idField) {
        reference = text(rs, refField);
        if (idField && !rs.isNull(QString::fromLatin1(idField)))
            referenceID = text(rs, idField);
    };
    // A module 4 action whose request has SIRID 57 gets that request's SIRReference and id "57". A
    // module 2 action takes MeetingReference from its own record; no id column goes with it, so
    // its id stays "0".
    switch (intValue(rs, QStringLiteral("ModuleNo"), -1)) {
    case 2: parent("MeetingReference", nullptr); break;
    case 4: parent("SIRReference", "SIRID"); break;
    case 6: parent("IHReference", "IHID"); break;
    case 3: parent("ROReference", "ROItemID"); break;
    // The query admits modules 2, 3, 4 and 6 only, so its records do not come here.
    default: break;
    }
    // Three outcomes: null stays empty, so an unset flag can be told apart from "False".
    QString closed;
    if (!rs.isNull(QStringLiteral("Closed")))
        closed = flagValue(rs.value(QStringLiteral("Closed"))) ? QStringLiteral("True") : QStringLiteral("False");
    // As in the improvement row, position decides the column. The "False" near the end is a
    // constant that fills column 18.
    QStringList f;
    f << text(rs, "ActionID") << text(rs, "ActionTitle") << text(rs, "ActionDescription") << shortDate(rs, "DateRaised")
      << text(rs, "Location") << reference << pair(rs, "DocCode", "DocTitle") << text(rs, "ByWho")
      << text(rs, "ByWhoEmail") << shortDate(rs, "DateClosed") << pair(rs, "ProjectNumber", "ProjectName") << closed
      << shortDate(rs, "ByWhen") << text(rs, "ActionType") << text(rs, "ByDepartment") << referenceID
      << text(rs, "ActionReply") << MapPriority(std::nullopt, intValue(rs, QStringLiteral("PriorityLevel"), -1))
      << QStringLiteral("False") << text(rs, "SystemName");
    // The rest of the actions grid layout, so that the panel's "ZAV Module"
    // column has its text.
    const int moduleNo = intValue(rs, QStringLiteral("ModuleNo"), -1);
    // These are columns 20 to 25; the module name lands in column 22, and is empty for a number
    // without a name.
    f << text(rs, "fIssuedBy") << text(rs, "ModuleNo") << GetModuleName(moduleNo).value_or(QString())
      << text(rs, "fLocationID") << text(rs, "fDepartmentID") << text(rs, "DepartmentName");
    return f.join(QLatin1Char('\t'));
}

}  // namespace

void RetrieveImprovementAlerts(ui::GridModel& grid, int userID)
{
    // Cleared before the id is checked, so a negative id also removes what an earlier call had
    // listed.
    grid.removeAll();
    if (userID < 0)
        return;
    // Declared outside the try so that the handler can still reach the rows read before a failure.
    QStringList rows;
    try {
        QString prefix = GetZAVSetting(QStringLiteral("SIRReferencePrefix"));
        // The year placeholder is cut from the setting, leaving the fixed text to strip from
        // references: "SIR-%YY%" becomes "SIR-", and "SIR-240017" is then listed as "240017".
        prefix.remove(QStringLiteral("%YY%"), Qt::CaseSensitive);
        db::Connection& conn = gMainConnection();
        db::Recordset rs;
        rs.open(conn, improvementAlertsQuery(conn, userID));
        for (; !rs.eof(); rs.moveNext())
            rows << improvementAlertRow(rs, prefix);
    } catch (const std::exception& error) {
        // The rows read so far are added before the message is shown, so a failure halfway leaves
        // a partial list rather than an empty grid.
        grid.addItems(rows);
        ShowError(QStringLiteral("ZAV - Retrieve Improvement Alerts"), error);
        return;
    }
    grid.addItems(rows);
}

void RetrieveImprovementAlerts(ui::DataGrid& grid, int userID)
{
    // The grid must already have a model, as the pointer is dereferenced unchecked. Selecting
    // comes second because the rows exist only after the fill; after a failed read it picks the
    // first of the rows that did arrive.
    RetrieveImprovementAlerts(*grid.gridModel(), userID);
    selectFirstRow(grid);
}

void RetrieveActionAlerts(ui::GridModel& grid, int moduleSelector, int userID)
{
    // Follows the same order as the improvement list: clear, turn away negative ids, collect the
    // rows, then add them in one call.
    grid.removeAll();
    if (userID < 0)
        return;
    QStringList rows;
    try {
        db::Connection& conn = gMainConnection();
        db::Recordset rs;
        rs.open(conn, actionAlertsQuery(conn, moduleSelector, userID));
        for (; !rs.eof(); rs.moveNext())
            rows << actionAlertRow(rs);
    } catch (const std::exception& error) {
        grid.addItems(rows);
        const ErrorInfo info = describeError(error);
        // The selector is put in the message to tell which of the action lists failed. The three
        // values are filled in by a single arg call, so a "%1" inside the description is not taken
        // for a placeholder.
        ui::msgBox(QStringLiteral("Error [%1] (%2)%3").arg(info.number, QString::number(moduleSelector), info.description),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Retrieve Action Alerts"));
        return;
    }
    grid.addItems(rows);
}

void RetrieveActionAlerts(ui::DataGrid& grid, int moduleSelector, int userID)
{
    // Needs a grid with a model, and selects only once the rows are in.
    RetrieveActionAlerts(*grid.gridModel(), moduleSelector, userID);
    selectFirstRow(grid);
}

}  // namespace zav
