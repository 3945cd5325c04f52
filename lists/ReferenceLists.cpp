/*
 * Fills lists from the reference tables and looks up single values in them. Each filler describes
 * its list in a ListQuery (first rows, SQL, row text, match) and leaves the reading, the error box
 * and the choice of the current row to FillList(). The look-ups go through lookUp(), which turns a
 * missing record, a NULL or a failure into an empty result. The fillers and look-ups use the main
 * connection, whose dialect supplies the SQL that differs between engines, so it must be ready
 * before they are called.
 */
#include "lists/ReferenceLists.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "lists/ListQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"

#include <functional>

namespace zav {

namespace {

const QChar kTab = QLatin1Char('\t');

// The fillers that show a name and an Active flag after the key.
void fillNamedList(ListControl& list, const char* title, const char* table, const char* key, const char* name,
                   const QString& selectName, const QString& blankRow, bool addBlank, bool activeOnly)
{
    ListQuery q;
    q.title = QString::fromLatin1(title);
    // The blank row comes from the caller because its name cell differs: empty for scopes, a
    // single space for types.
    if (addBlank)
        q.firstRows << blankRow;
    const QString nameColumn = QString::fromLatin1(name);
    q.sql = QStringLiteral("SELECT * FROM %1%2 ORDER BY %3")
                .arg(QString::fromLatin1(table), ActiveOnlyWhere(activeOnly), OrderByName(nameColumn));
    // The lambda keeps the bare pointers, not copies of the text; the callers pass string
    // literals, which live as long as the program.
    q.row = [key, name](const db::Recordset& rs) { return ListFields(rs, {key, name, "Active"}); };
    q.matches = [nameColumn, selectName](const db::Recordset& rs) { return rs.text(nameColumn) == selectName; };
    FillList(list, q);
}

// Locations and departments: by id above 0, else by a name given.
std::function<bool(const db::Recordset&)> idOrName(const QString& key, const QString& name, int selectID,
                                                   const QString& selectName)
{
    // An id above 0 wins even when a name is given too: id 4 with a name looks for id 4 only.
    if (selectID > 0)
        return [key, selectID](const db::Recordset& rs) { return IntField(rs, key) == selectID; };
    if (!selectName.isEmpty())
        return [name, selectName](const db::Recordset& rs) { return rs.text(name) == selectName; };
    // An empty function makes FillList() skip the matching, so the first row becomes current.
    return {};
}

// A look-up of one value by a name or an id; failures give `empty`.
QVariant lookUp(const char* title, const QString& sql, const QVariantList& params, const QString& field,
                const QVariant& empty)
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), sql, params);
        // Only the first record counts, so a query that can find several must order them.
        if (!rs.eof())
            return rs.isNull(field) ? empty : rs.value(field);
    } catch (const std::exception& error) {
        ShowError(QString::fromLatin1(title), error);
    }
    // Reached when there is no record, and also after the error box, so a caller cannot tell a
    // failure from a value that is not there.
    return empty;
}

}  // namespace

void GetSIRScopes(ListControl list, const QString& selectName, bool addBlank, bool activeOnly)
{
    fillNamedList(list, "ZAV - Get SIR Scopes", "tblZAV_ImprovementsScope", "ScopeID", "ScopeName", selectName,
                  QStringLiteral("0\t"), addBlank, activeOnly);
}

void GetSIRTypes(ListControl list, const QString& selectName, bool addBlank, bool activeOnly)
{
    fillNamedList(list, "ZAV - Get SIR Types", "tblZAV_ImprovementsType", "SIRTypeID", "SIRType", selectName,
                  QStringLiteral("0\t "), addBlank, activeOnly);
}

void GetCertifiedSystems(ListControl list, int selectID, const QString& selectName, bool addBlank, bool activeOnly,
                         bool skipFirstSystem, bool addAll, bool addNotApplicable)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Certified Systems");
    // The order of these blocks is the order on screen, and it decides the fallback: when no
    // record matches, the topmost row is chosen. With both "All ZAV Systems" and "Not Applicable"
    // asked for, that is the -1 row.
    if (addAll)
        q.firstRows << QStringLiteral("-1\t \tAll ZAV Systems");
    // Both rows have the key 0, so only one of them may be added; "Not Applicable" takes
    // precedence over the blank.
    if (addNotApplicable)
        q.firstRows << QStringLiteral("0\t \tNot Applicable");
    else if (addBlank)
        q.firstRows << QStringLiteral("0\t \t ");
    q.sql = QStringLiteral("SELECT * FROM tblZAV_Systems%1 ORDER BY %2")
                .arg(ActiveOnlyWhere(activeOnly), OrderByName(QStringLiteral("SystemName")));
    // Skipped while reading rather than in the SQL; FillList() does not count a skipped record, so
    // the preselected position still fits the rows shown.
    if (skipFirstSystem)
        q.skip = [](const db::Recordset& rs) { return IntField(rs, QStringLiteral("SystemID")) == 1; };
    q.row = [](const db::Recordset& rs) { return ListFields(rs, {"SystemID", "SystemCode", "SystemName"}); };
    // The name is compared exactly, and once one is given the id is not tried, even if no system
    // has that name.
    if (!selectName.isEmpty())
        q.matches = [selectName](const db::Recordset& rs) { return rs.text(QStringLiteral("SystemName")) == selectName; };
    else
        q.matches = [selectID](const db::Recordset& rs) { return IntField(rs, QStringLiteral("SystemID")) == selectID; };
    FillList(list, q);
}

void GetLocations(ListControl list, int selectID, const QString& selectName, bool addBlank, bool activeOnly,
                  bool addAll)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Locations");
    // The "All" row goes above the blank one, so with both asked for and no match the list starts
    // on -1, not on 0.
    if (addAll)
        q.firstRows << QStringLiteral("-1\tAll Office Locations");
    if (addBlank)
        q.firstRows << QStringLiteral("0\t");
    q.sql = QStringLiteral("SELECT * FROM tblZAV_OfficeLocations%1 ORDER BY %2")
                .arg(ActiveOnlyWhere(activeOnly), OrderByName(QStringLiteral("Location")));
    q.row = [](const db::Recordset& rs) { return ListFields(rs, {"LocationID", "Location", "Active"}); };
    // With id 0 and an empty name there is nothing to match, and the first row is chosen.
    q.matches = idOrName(QStringLiteral("LocationID"), QStringLiteral("Location"), selectID, selectName);
    FillList(list, q);
}

void GetDepartments(ListControl list, int selectID, const QString& selectName, bool addBlank, bool activeOnly)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Departments");
    if (addBlank)
        q.firstRows << QStringLiteral("0\t");
    q.sql = QStringLiteral("SELECT * FROM tblZAV_OfficeDepartments%1 ORDER BY %2")
                .arg(ActiveOnlyWhere(activeOnly), OrderByName(QStringLiteral("DepartmentName")));
    q.row = [](const db::Recordset& rs) { return ListFields(rs, {"DepartmentID", "DepartmentName", "Active"}); };
    // The same rule as for locations: the id when it is above 0, else a name that is not empty,
    // else the first row.
    q.matches = idOrName(QStringLiteral("DepartmentID"), QStringLiteral("DepartmentName"), selectID, selectName);
    FillList(list, q);
}

void GetProjects(ListControl list, int selectID, const QString& selectNumber, bool addBlank, bool activeOnly)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Projects");
    if (addBlank)
        q.firstRows << QStringLiteral("0\t");
    const db::SqlDialect& d = gMainConnection().dialect();
    // Sorted on the lower-case number first so that case does not split the order; the number
    // itself then settles ties such as "a10" and "A10".
    q.sql = QStringLiteral("SELECT * FROM tblZAV_Jobs%1 ORDER BY %2, %3")
                .arg(ActiveOnlyWhere(activeOnly), d.orderDesc(QStringLiteral("lower(ProjectNumber)")),
                     d.orderDesc(QStringLiteral("ProjectNumber")));
    q.row = [](const db::Recordset& rs) {
        const QString number = rs.text(QStringLiteral("ProjectNumber"));
        const QString name = rs.text(QStringLiteral("ProjectName"));
        // Number "1204" and name "Bridge" give "1204 - Bridge"; without a number the name stands
        // alone, with no leading dash.
        const QString project = number.isEmpty() ? name : number + QStringLiteral(" - ") + name;
        // The composed text goes last, as the sixth cell, after the five fields read straight from
        // the record.
        return ListFields(rs, {"ProjectID", "ProjectNumber", "ProjectName", "ClientName", "Active"}) + kTab + project;
    };
    // A number, when given, is the only thing compared; the id counts only when the number is
    // empty.
    if (!selectNumber.isEmpty())
        q.matches = [selectNumber](const db::Recordset& rs) {
            return rs.text(QStringLiteral("ProjectNumber")) == selectNumber;
        };
    else
        q.matches = [selectID](const db::Recordset& rs) { return IntField(rs, QStringLiteral("ProjectID")) == selectID; };
    // Makes FillList() empty the combo's text before the records are read; it has no effect on a
    // grid, a drop-down or a bare model.
    q.clearComboText = true;
    FillList(list, q);
}

void GetSIRStatus(ListControl list, const QString& selectName, bool addBlank, bool activeOnly)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get SIR Status");
    if (addBlank)
        q.firstRows << QStringLiteral("0\t");
    // Ordered by id, not by name as the other lists here that show names, so the ids set the
    // sequence the user sees.
    q.sql = QStringLiteral("SELECT * FROM tblZAV_ImprovementsStatus%1 ORDER BY SIRStatusID").arg(ActiveOnlyWhere(activeOnly));
    q.row = [](const db::Recordset& rs) { return ListFields(rs, {"SIRStatusID", "SIRStatus", "Active"}); };
    q.matches = [selectName](const db::Recordset& rs) { return rs.text(QStringLiteral("SIRStatus")) == selectName; };
    FillList(list, q);
}

void GetSIRClassifications(ListControl list, int sirTypeID, const QString& selectName, bool addBlank,
                           bool activeOnly, bool allTypes)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get SIR Classifications");
    if (addBlank)
        q.firstRows << QStringLiteral("0\t");
    // Each condition is added together with its parameter, so the placeholders and q.params stay
    // in step. Type 3 with activeOnly gives two conditions joined by AND and one parameter, 3;
    // type 0 without activeOnly gives no WHERE at all.
    QStringList conditions;
    if (sirTypeID > 0 && !allTypes) {
        conditions << QStringLiteral("(fSIRTypeID = 0 OR fSIRTypeID = ?)");
        q.params << sirTypeID;
    }
    // The column is named with its table because the joined types table has an Active column as
    // well, and a bare name would be ambiguous.
    if (activeOnly)
        conditions << gMainConnection().dialect().flagTrue(QStringLiteral("tblZAV_ImprovementsClassification.Active"));
    // A LEFT JOIN keeps the classifications whose fSIRTypeID is 0 and has no row in the types
    // table; an inner join would drop them from the list.
    q.sql = QStringLiteral("SELECT ClassificationID, ClassificationName, SIRType, tblZAV_ImprovementsClassification.Active "
                           "FROM tblZAV_ImprovementsClassification LEFT JOIN tblZAV_ImprovementsType "
                           "ON tblZAV_ImprovementsClassification.fSIRTypeID = tblZAV_ImprovementsType.SIRTypeID");
    if (!conditions.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The id comes last so that classifications of the same name, under different types for
    // instance, keep a fixed order.
    q.sql += QStringLiteral(" ORDER BY ") + OrderByName(QStringLiteral("ClassificationName")) +
             QStringLiteral(", ClassificationID");
    q.row = [](const db::Recordset& rs) {
        return ListFields(rs, {"ClassificationID", "ClassificationName", "SIRType", "Active"});
    };
    q.matches = [selectName](const db::Recordset& rs) {
        return rs.text(QStringLiteral("ClassificationName")) == selectName;
    };
    FillList(list, q);
}

QString ActionGroupName(int arisingFrom)
{
    // The empty text for other numbers matters to GetActionTypes(), which takes it as the sign of
    // an unknown group.
    switch (arisingFrom) {
    case 1: return QStringLiteral("Management Review");
    case 2: return QStringLiteral("NCR or Improvement");
    case 3: return QStringLiteral("Accident, Incident or Hazard");
    case 4: return QStringLiteral("Risk or Opportunity");
    default: return QString();
    }
}

void GetActionTypes(ListControl list, int arisingFrom, const QString& selectName, bool addBlank, bool activeOnly,
                    bool reviewGroup)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Action Types");
    if (addBlank)
        q.firstRows << QStringLiteral("0\t");
    // One of three filters is always chosen, so the text is not empty and the Active condition
    // below can be joined with AND. Group 2 lists groups 2 and 0; group 0 lists only 0; a negative
    // group lists 1 and 0 with reviewGroup, and everything but 1 without it.
    QString where;
    if (arisingFrom >= 0) {
        where = QStringLiteral("(tblZAV_ActionsType.ArisingFrom = ? OR tblZAV_ActionsType.ArisingFrom = 0)");
        // Only this branch has a placeholder; a parameter added for the others would have nothing
        // to bind to.
        q.params << arisingFrom;
    } else if (reviewGroup) {
        where = QStringLiteral("(tblZAV_ActionsType.ArisingFrom = 1 OR tblZAV_ActionsType.ArisingFrom = 0)");
    } else {
        // A type without a group (Null) is in no list, as the database
        // compares Null.
        where = QStringLiteral("tblZAV_ActionsType.ArisingFrom <> 1");
    }
    if (activeOnly)
        where += QStringLiteral(" AND ") + gMainConnection().dialect().flagTrue(QStringLiteral("tblZAV_ActionsType.Active"));
    q.sql = QStringLiteral("SELECT * FROM tblZAV_ActionsType WHERE %1 ORDER BY %2")
                .arg(where, OrderByName(QStringLiteral("tblZAV_ActionsType.ActionType")));
    q.row = [](const db::Recordset& rs) {
        // A group without a text is shown as 0: a stored 7 gives the cells "0" and "", while a
        // stored 2 gives "2" and "NCR or Improvement".
        const int group = IntField(rs, QStringLiteral("ArisingFrom"));
        const QString text = ActionGroupName(group);
        return rs.text(QStringLiteral("ActionTypeID")) + kTab + rs.text(QStringLiteral("ActionType")) + kTab +
               QString::number(text.isEmpty() ? 0 : group) + kTab + text + kTab + rs.text(QStringLiteral("Active"));
    };
    q.matches = [selectName](const db::Recordset& rs) { return rs.text(QStringLiteral("ActionType")) == selectName; };
    FillList(list, q);
}

int GetLocationID(const QString& location)
{
    // Names that differ only in case all match; the order by LocationID makes the lowest id the
    // answer each time.
    return lookUp("ZAV - Get LocationID",
                  QStringLiteral("SELECT * FROM tblZAV_OfficeLocations WHERE ") +
                      gMainConnection().dialect().ciEquals(QStringLiteral("Location"), QStringLiteral("?")) +
                      QStringLiteral(" ORDER BY LocationID"),
                  {location}, QStringLiteral("LocationID"), 0)
        .toInt();
}

int GetSIRType(const QString& sirType)
{
    // Works as GetLocationID() does: of several types matching without regard to case, the one
    // with the lowest SIRTypeID is returned, and 0 stands for none, a NULL or a failed query.
    return lookUp("ZAV - Get SIR Type",
                  QStringLiteral("SELECT * FROM tblZAV_ImprovementsType WHERE ") +
                      gMainConnection().dialect().ciEquals(QStringLiteral("SIRType"), QStringLiteral("?")) +
                      QStringLiteral(" ORDER BY SIRTypeID"),
                  {sirType}, QStringLiteral("SIRTypeID"), 0)
        .toInt();
}

QString GetSIRClassification(int classificationID)
{
    // Asks by id alone, without an Active condition, so the name of an inactive classification is
    // found too.
    return lookUp("ZAV - Get SIR Classification",
                  QStringLiteral("SELECT ClassificationName FROM tblZAV_ImprovementsClassification WHERE ClassificationID = ?"),
                  {classificationID}, QStringLiteral("ClassificationName"), QString())
        .toString();
}

}  // namespace zav
