/*
 * Fills the choice lists of the risk windows from their lookup tables, and three global arrays
 * that give a name for an id. Most lists describe their table in a ListSpec, from which fillSpec
 * builds the query, the row texts and the test for the row to select, and hands them to FillList.
 * Statuses and types build their ListQuery themselves, the first because they select by id, the
 * second because the rows depend on the user's grants. The overloads without arguments go through
 * fillNames, and the arrays hold empty names until those have run.
 */
#include "risk/RiskLists.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "lists/ListQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QListWidget>

namespace zav {

// Indexed by the id itself, not by position: id 3 has its name in element 3, and an id without a
// row has "".
RONameArray gROStatusNames;
RONameArray gROLikelihoodNames;
RONameArray gROConsequenceNames;

namespace {

const QChar kListTab = QLatin1Char('\t');
// Id 0 and an empty name, in the same tab-separated form as the rows read from the table.
const QString kBlankRow = QStringLiteral("0\t");

// Table and column names go into the SQL text as they stand, so a spec must hold fixed names and
// no user input.
struct ListSpec
{
    const char* title;
    const char* table;
    const char* key;
    const char* name;
    std::initializer_list<const char*> columns;  // after the key
    // True sorts by the key, for lists whose ids give their order; otherwise the name decides.
    bool orderById = false;
};

void fillSpec(ListControl& list, const ListSpec& spec, bool addBlank, bool activeOnly, const QString& selectName,
              int defaultRow = 0)
{
    ListQuery q;
    q.title = QString::fromLatin1(spec.title);
    if (addBlank)
        q.firstRows << kBlankRow;
    const QString name = QString::fromLatin1(spec.name);
    // No space stands between table and condition, so ActiveOnlyWhere has to bring its own.
    q.sql = QStringLiteral("SELECT * FROM %1%2 ORDER BY %3")
                .arg(QString::fromLatin1(spec.table),
                     ActiveOnlyWhere(activeOnly),
                     spec.orderById ? QString::fromLatin1(spec.key) : OrderByName(name));
    QStringList columns{QString::fromLatin1(spec.key)};
    for (const char* c : spec.columns)
        columns << QString::fromLatin1(c);
    // The names are captured by value: a spec written in the call, with the array behind its
    // columns, is gone when that call ends. A control level becomes ControlID, Control and Active
    // with tabs between them.
    q.row = [columns](const db::Recordset& rs) {
        QStringList out;
        for (const QString& c : columns)
            out << rs.text(c);
        return out.join(kListTab);
    };
    q.matches = [name, selectName](const db::Recordset& rs) {
        // An exact match, case included. A row with a NULL name is not selected, even for an empty
        // selectName.
        return !rs.isNull(name) && rs.text(name) == selectName;
    };
    q.clearComboText = true;
    q.defaultRow = defaultRow;
    FillList(list, q);
}

// Named, unlike the specs written in their calls, because both the list and the array of names are
// filled from it.
const ListSpec kConsequences{"ZAV - Get Risk/Opportunity Consequences", "tblRisk_Consequences", "ConsequenceID",
                             "Consequence", {"Consequence"}, true};
const ListSpec kLikelihoods{"ZAV - Get Risk/Opportunity Likelihood", "tblRisk_Likelihoods", "LikelihoodID",
                            "Likelihood", {"Likelihood"}, true};

void fillNames(RONameArray& names, const char* title, const char* table, const char* key, const char* name)
{
    // Emptied first, so that a name deleted since the last fill does not linger in its element.
    names.fill(QString());
    try {
        db::Recordset rs;
        // Ids come in ascending order, so one beyond the array ends the fill with the smaller ones
        // already stored; a negative one ends it before any is.
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                       .arg(QString::fromLatin1(table), QString::fromLatin1(key)));
        for (; !rs.eof(); rs.moveNext()) {
            const qint64 id = rs.value(QString::fromLatin1(key)).toLongLong();
            // Tested as a signed 64-bit number, before the cast to size_t would turn -1 into a
            // huge index.
            if (id < 0 || id >= qint64(names.size()))
                throw std::out_of_range("Subscript out of range");
            names[size_t(id)] = rs.text(QString::fromLatin1(name));
        }
    } catch (const std::out_of_range& error) {
        // Caught ahead of std::exception, its base class, to give the box the error number 9.
        ShowError(QString::fromLatin1(title), db::DbError(QStringLiteral("9"), QString::fromLatin1(error.what())));
    } catch (const std::exception& error) {
        ShowError(QString::fromLatin1(title), error);
    }
}

// The types the logged-in user may work with.
QString typesQuery(bool activeOnly, QVariantList& params)
{
    const QString active =
        activeOnly ? gMainConnection().dialect().flagTrue(QStringLiteral("tblRisk_Types.Active")) : QString();
    QString sql;
    // An Administrator gets the types without looking at the grants, and params stays empty. For
    // other levels the inner join leaves only granted types, so a user without grants gets no
    // rows.
    if (gCurrentUser.ZAVAccessLevel == kLevelAdministrator) {
        sql = QStringLiteral("SELECT * FROM tblRisk_Types");
        if (activeOnly)
            sql += QStringLiteral(" WHERE ") + active;
    } else {
        // Only the columns of tblRisk_Types are selected, so both branches return the same ones to
        // the callers.
        sql = QStringLiteral("SELECT tblRisk_Types.* FROM tblRisk_Types INNER JOIN tblRisk_UserAccess ON "
                             "tblRisk_Types.ROTypeID = tblRisk_UserAccess.fROTypeID WHERE "
                             "tblRisk_UserAccess.fUserID = ?");
        params << gCurrentUser.UserID;
        if (activeOnly)
            sql += QStringLiteral(" AND ") + active;
    }
    return sql + QStringLiteral(" ORDER BY ") + OrderByName(QStringLiteral("tblRisk_Types.ROType"));
}

}  // namespace

void GetROConsequences(ListControl list, bool addBlank, const QString& selectName)
{
    fillSpec(list, kConsequences, addBlank, false, selectName);
}

void GetROLikelihoods(ListControl list, bool addBlank, const QString& selectName)
{
    fillSpec(list, kLikelihoods, addBlank, false, selectName);
}

void GetROStatusList(ListControl list, int selectID)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get RO Status List");
    q.sql = QStringLiteral("SELECT * FROM tblRisk_Status ORDER BY ROStatusID");
    q.row = [](const db::Recordset& rs) { return ListFields(rs, {"ROStatusID", "ROStatus"}); };
    // Selected by id, so a renamed status is still found; the other lists here compare the name.
    q.matches = [selectID](const db::Recordset& rs) {
        return rs.value(QStringLiteral("ROStatusID")).toLongLong() == selectID;
    };
    q.clearComboText = true;
    FillList(list, q);
}

void GetROConsequences()
{
    fillNames(gROConsequenceNames, kConsequences.title, kConsequences.table, kConsequences.key, kConsequences.name);
}

void GetROLikelihoods()
{
    fillNames(gROLikelihoodNames, kLikelihoods.title, kLikelihoods.table, kLikelihoods.key, kLikelihoods.name);
}

void GetROStatusList()
{
    fillNames(gROStatusNames, "ZAV - Get RO Status List", "tblRisk_Status", "ROStatusID", "ROStatus");
}

void GetROControlImpacts(ListControl list, bool addBlank, const QString& selectName)
{
    fillSpec(list,
             {"ZAV - Get Risk/Opportunity Control Impacts", "tblRisk_ControlImpacts", "ControlImpactID",
              "ControlImpact", {"ControlImpact"}},
             addBlank, false, selectName);
}

void GetROClassifications(ListControl list, bool addBlank, bool activeOnly, const QString& selectName)
{
    fillSpec(list,
             {"ZAV - Get Risk/Opportunity Classifications", "tblRisk_Classifications", "ClassificationID",
              "Classification", {"Classification", "ClassificationDetails", "Active"}},
             addBlank, activeOnly, selectName);
}

void GetROControlLevels(ListControl list, bool addBlank, bool activeOnly, const QString& selectName)
{
    fillSpec(list,
             {"ZAV - Get Risk/Opportunity ControlLevels", "tblRisk_ControlLevels", "ControlID", "Control",
              {"Control", "Active"}},
             addBlank, activeOnly, selectName);
}

void GetROCriteria(ListControl list, bool addBlank, bool activeOnly, const QString& selectName)
{
    fillSpec(list,
             {"ZAV - Get Risk/Opportunity Criteria", "tblRisk_Criteria", "CriteriaID", "CriteriaName",
              {"CriteriaName", "CriteriaDescription", "Active"}},
             addBlank, activeOnly, selectName);
}

void GetROTreatments(ListControl list, bool addBlank, bool activeOnly, const QString& selectName)
{
    // The one list that passes a default row of its own, 2 instead of 0.
    fillSpec(list,
             {"ZAV - Get Risk/Opportunity Treatments", "tblRisk_Treatments", "ROTreatmentID", "ROTreatment",
              {"ROTreatment", "Active"}},
             addBlank, activeOnly, selectName, 2);
}

void GetROTypes(ListControl list, bool addBlank, bool activeOnly, const QString& selectName)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Risk/Opportunity Types");
    if (addBlank)
        q.firstRows << kBlankRow;
    // Also fills q.params, which must stay in step with the placeholder in the statement.
    q.sql = typesQuery(activeOnly, q.params);
    q.row = [](const db::Recordset& rs) { return ListFields(rs, {"ROTypeID", "ROType", "TypeDetails", "Active"}); };
    q.matches = [selectName](const db::Recordset& rs) {
        return !rs.isNull(QStringLiteral("ROType")) && rs.text(QStringLiteral("ROType")) == selectName;
    };
    q.clearComboText = true;
    FillList(list, q);
}

// Same types as the overload above, but the id travels in Qt::UserRole and the item shows just the
// name; the blank row has id 0.
void GetROTypes(QListWidget& list, bool addBlank, bool activeOnly)
{
    list.clear();
    auto add = [&list](const QString& text, int id) {
        auto* item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, id);
        list.addItem(item);
    };
    if (addBlank)
        add(QString(), 0);
    try {
        QVariantList params;
        const QString sql = typesQuery(activeOnly, params);
        db::Recordset rs;
        rs.open(gMainConnection(), sql, params);
        for (; !rs.eof(); rs.moveNext())
            add(rs.text(QStringLiteral("ROType")), rs.value(QStringLiteral("ROTypeID")).toInt());
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Risk/Opportunity Types"), error);
    }
    // Outside the try, so that the first row is made current even when the read failed after the
    // blank row or some types were added.
    if (list.count() > 0)
        list.setCurrentRow(0);
}

}  // namespace zav
