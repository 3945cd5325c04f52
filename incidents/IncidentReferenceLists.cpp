/*
 * Fills the lists of incident types, severities, classifications and statuses, and saves the
 * configuration grids for the first three. A list function describes its query, row text and
 * selected row in a ListQuery and passes it to FillList; a save function does the same with a
 * ConfigGridSaver and SaveConfigGrid. Two functions read a Recordset themselves: one builds
 * tickable severities, the other fills the shared gIHStatusNames. The choices build on one
 * another: a system leads to types and severities, system and type to classification 1, and each
 * classification to the level below.
 */
#include "incidents/IncidentReferenceLists.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "core/ErrorBox.h"
#include "core/TextHelpers.h"
#include "lists/ConfigGridSaver.h"
#include "lists/ListQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/GridModel.h"

#include <QListWidget>

namespace zav {

// Slot 0 stays unused, so slots 1 to 8 can be addressed by status number. GetIncidentStatusList()
// without arguments has to run before the names can be read.
std::array<QString, 9> gIHStatusNames;

namespace {

const QString kBlank = QStringLiteral(" ");
// Columns of a list row are parted by tabs: this one is id 0 with an empty text.
const QString kNoRow = QStringLiteral("0\t");

// Cell text for row names and messages. Tabs become blanks because a tab parts columns elsewhere
// in these lists.
QString cleanCell(const ui::GridModel& grid, int row, const char* column)
{
    return ReplaceTabs(grid.cell(row, QLatin1String(column)), kBlank);
}

// Builds the test that finds the row to select. Column name and id are copied into the lambda, so
// it does not depend on the arguments after this function returns.
std::function<bool(const db::Recordset&)> idIs(const char* key, int id)
{
    const QString column = QLatin1String(key);
    return [column, id](const db::Recordset& rs) { return IntField(rs, column) == id; };
}

// Databases differ in how they store and test a flag, so the dialect writes the condition.
QString flagTrue(const QString& column)
{
    return gMainConnection().dialect().flagTrue(column);
}

// "<code> - <name>"; without a code the name alone unless `keepSeparator`.
QString codeAndName(const db::Recordset& rs, const char* name, bool keepSeparator)
{
    const QString code = rs.text(QStringLiteral("Code"));
    // For ID 7 and name "Fall", code "A1" gives "7", a tab and "A1 - Fall". With an empty code the
    // text is "Fall", or " - Fall" when keepSeparator is set.
    const QString prefix = code.isEmpty() && !keepSeparator ? QString() : code + QStringLiteral(" - ");
    return rs.text(QStringLiteral("ID")) + QLatin1Char('\t') + prefix + rs.text(QLatin1String(name));
}

// Levels 2 and 3: the rows under the parent or under every parent.
void fillLowerLevel(ListControl& list, int level, int parentID, int selectID, bool addBlank, bool activeOnly)
{
    // Table and column names follow from the level: 2 gives tblHSE_IHClassifications2, parent
    // column fClassification1ID and name column Classification2. The level goes into the statement
    // unchecked, so only 2 and 3 may be passed.
    const QString table = QStringLiteral("tblHSE_IHClassifications%1").arg(level);
    const QString parent = QStringLiteral("fClassification%1ID").arg(level - 1);
    const QString name = QStringLiteral("Classification%1").arg(level);
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Incident Classifications %1").arg(level);
    if (addBlank)
        q.firstRows << kNoRow;
    // A parent id of 0 in a row means that it belongs to every parent. The id asked for is bound
    // once, as the second comparison is with a fixed 0.
    q.sql = QStringLiteral("SELECT ID, Code, %1 FROM %2 WHERE (%3 = ? OR %3 = 0)%4 ORDER BY %5")
                .arg(name, table, parent,
                     activeOnly ? QStringLiteral(" AND ") + flagTrue(QStringLiteral("Active")) : QString(),
                     OrderByName(name));
    q.params = {parentID};
    // codeAndName takes a plain character pointer. The lambda keeps its own copy of the bytes, so
    // the pointer is valid whenever a row is formatted.
    const QByteArray nameColumn = name.toLatin1();
    q.row = [nameColumn](const db::Recordset& rs) { return codeAndName(rs, nameColumn.constData(), false); };
    q.matches = idIs("ID", selectID);
    q.clearComboText = true;
    FillList(list, q);
}

}  // namespace

// --- types and severities ----------------------------------------------------

void GetIncidentTypes(ListControl list, int systemID, int selectID, bool addBlank, bool activeOnly)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Incident Types");
    // This row's text is one blank, not empty as in kNoRow. The filter dialog's FollowHSEType
    // depends on the difference, because it counts a blank as a chosen type.
    if (addBlank)
        q.firstRows << QStringLiteral("0\t ");
    q.sql = QStringLiteral("SELECT IHTypeID, IHType, Active FROM tblHSE_IHType WHERE fSystemID = ?%1 ORDER BY %2")
                .arg(activeOnly ? QStringLiteral(" AND ") + flagTrue(QStringLiteral("Active")) : QString(),
                     OrderByName(QStringLiteral("IHType")));
    q.params = {systemID};
    q.row = [](const db::Recordset& rs) { return ListFields(rs, {"IHTypeID", "IHType", "Active"}); };
    q.matches = idIs("IHTypeID", selectID);
    q.clearComboText = true;
    FillList(list, q);
}

// Sorted by rank and not by name, in the direction the caller asks for. There is no blank first
// row, so a caller that needs one must provide it.
void GetIncidentSeverityList(int systemID, ListControl list, int selectID, bool ascending, bool activeOnly)
{
    const db::SqlDialect& d = gMainConnection().dialect();
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Incident Severity List");
    q.sql = QStringLiteral("SELECT IHSeverityID, Severity, SeverityDefinition, Active FROM tblHSE_IHSeverity "
                           "WHERE fSystemID = ?%1 ORDER BY %2")
                .arg(activeOnly ? QStringLiteral(" AND ") + flagTrue(QStringLiteral("Active")) : QString(),
                     ascending ? d.orderAsc(QStringLiteral("SeverityRanking"))
                               : d.orderDesc(QStringLiteral("SeverityRanking")));
    q.params = {systemID};
    q.row = [](const db::Recordset& rs) {
        return ListFields(rs, {"IHSeverityID", "Severity", "SeverityDefinition", "Active"});
    };
    q.matches = idIs("IHSeverityID", selectID);
    q.clearComboText = true;
    FillList(list, q);
}

// Fills a list with tickable severities for the filter dialog, highest rank first. chosenIDs has
// the form of HSEFilter::Severities, such as ";3;5;". The query has no condition on Active, so a
// severity no longer in use can still be searched for.
void GetIncidentSeverityItems(int systemID, QListWidget& list, const QString& chosenIDs)
{
    // Emptied before the query, so after an error the list holds no rows of the previous system,
    // only those read so far.
    list.clear();
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT IHSeverityID, Severity FROM tblHSE_IHSeverity WHERE fSystemID = ? ORDER BY %1")
                    .arg(gMainConnection().dialect().orderDesc(QStringLiteral("SeverityRanking"))),
                {systemID});
        for (; !rs.eof(); rs.moveNext()) {
            const int id = IntField(rs, QStringLiteral("IHSeverityID"));
            // Constructing the item with the list as parent appends it and makes the list its
            // owner, so it must not be deleted here. As it is already in the list, the changes
            // below can emit itemChanged; a caller with a handler connected has to expect that
            // while the list fills.
            auto* item = new QListWidgetItem(rs.text(QStringLiteral("Severity")), &list);
            // The id travels with the item, so ticked rows can be turned back into ids without
            // relying on their text.
            item->setData(Qt::UserRole, id);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The separators belong to the search: in ";3;15;" the text ";5;" is not found, though
            // a bare 5 would be.
            const bool chosen = chosenIDs.contains(QStringLiteral(";%1;").arg(id));
            item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Incident Severity List"), error);
    }
}

// The module's configuration dialog is offered to ZAV Officers and
// Administrators only.
const LevelLimit kSaveAIHTypes{"SaveAIHTypes", kLevelOfficer, Writes{"tblHSE_IHType", "tblZAV_KeysGiven"}};
// Names the level needed and the tables written. The saver receives a pointer to it, so it has to
// live as long as the program, as do the other two.
const LevelLimit kSaveAIHSeverities{"SaveAIHSeverities", kLevelOfficer, Writes{"tblHSE_IHSeverity", "tblZAV_KeysGiven"}};
// Lists the level 1 table alone, because SaveAIHClassifications writes no lower level.
const LevelLimit kSaveAIHClassifications{"SaveAIHClassifications", kLevelOfficer, Writes{"tblHSE_IHClassifications1", "tblZAV_KeysGiven"}};

// Saves the types of one system. Everything specific to this table is set in the ConfigGridSaver,
// and SaveConfigGrid does the writing; a change to how rows are saved would also touch severities
// and classifications.
bool SaveAIHTypes(const ui::GridModel& grid, int systemID, ConfigGridOutcome* outcome)
{
    ConfigGridSaver s;
    s.title = QStringLiteral("ZAV - Save AIH Types");
    s.table = QStringLiteral("tblHSE_IHType");
    s.keyColumn = QStringLiteral("IHTypeID");
    s.idCell = QStringLiteral("IHTypeID");
    // Ties the rows to the given system. The system is not a cell of this grid, so it has to be
    // passed in.
    s.groupColumn = QStringLiteral("fSystemID");
    s.groupValue = systemID;
    // Each entry names the table column first and the grid column second, then how to read the
    // cell if it is not plain text.
    s.cellFields = {{QStringLiteral("IHType"), QStringLiteral("IHType")},
                    {QStringLiteral("Active"), QStringLiteral("Active"), CellAs::CheckBox}};
    s.rowName = [](const ui::GridModel& g, int row) { return cleanCell(g, row, "IHType"); };
    s.duplicateText = [](const ui::GridModel& g, int row) {
        return QStringLiteral("Type %1 already exists for this ZAV System.").arg(cleanCell(g, row, "IHType"));
    };
    s.outcome = outcome;
    s.limit = &kSaveAIHTypes;
    return SaveConfigGrid(grid, s);
}

bool SaveAIHSeverities(const ui::GridModel& grid, int systemID, ConfigGridOutcome* outcome)
{
    ConfigGridSaver s;
    s.title = QStringLiteral("ZAV - Save AIH Severities");
    s.table = QStringLiteral("tblHSE_IHSeverity");
    s.keyColumn = QStringLiteral("IHSeverityID");
    s.idCell = QStringLiteral("IHSeverityID");
    s.groupColumn = QStringLiteral("fSystemID");
    s.groupValue = systemID;
    s.lastRowFirst = true;
    // The rank is not a grid cell and so is missing from cellFields. Both severity queries sort by
    // this column.
    s.rankColumn = QStringLiteral("SeverityRanking");
    // Table and grid names differ here: column Severity is read from cell IHSeverity. The row name
    // below must use the grid name.
    s.cellFields = {{QStringLiteral("Severity"), QStringLiteral("IHSeverity")},
                    {QStringLiteral("SeverityDefinition"), QStringLiteral("IHSeverityDefinition")},
                    {QStringLiteral("Active"), QStringLiteral("Active"), CellAs::Flag}};
    s.rowName = [](const ui::GridModel& g, int row) { return cleanCell(g, row, "IHSeverity"); };
    s.duplicateText = [](const ui::GridModel& g, int row) {
        return QStringLiteral("Severity %1 already exists for this ZAV System.").arg(cleanCell(g, row, "IHSeverity"));
    };
    s.outcome = outcome;
    s.limit = &kSaveAIHSeverities;
    return SaveConfigGrid(grid, s);
}

// --- classifications ---------------------------------------------------------

void GetIncidentClassifications1(ListControl list, int systemID, int typeID, int selectID, bool addBlank,
                                 bool activeOnly)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Incident Classifications 1");
    if (addBlank)
        q.firstRows << kNoRow;
    // A combo box gets a short list to choose from; any other control gets the full configuration
    // list, where systemID and typeID are not used. The two branches also differ in their columns,
    // so a new column must be added to the query and to the row function of the same branch.
    if (list.combo()) {
        q.sql = QStringLiteral("SELECT ID, Code, Classification1 FROM tblHSE_IHClassifications1 "
                               "WHERE (fSystemID = ? OR fSystemID = 0) AND (fTypeID = ? OR fTypeID = 0)%1 "
                               "ORDER BY %2")
                    .arg(activeOnly ? QStringLiteral(" AND ") + flagTrue(QStringLiteral("Active")) : QString(),
                         OrderByName(QStringLiteral("Classification1")));
        // Bound in the order of the question marks: system, then type. For system 2 and type 7 the
        // query also returns rows that have 0 in either column, which stands for all systems or
        // all types. The other branch binds nothing.
        q.params = {systemID, typeID};
        q.row = [](const db::Recordset& rs) { return codeAndName(rs, "Classification1", true); };
    } else {
        // Every table here has an Active column: the classification's own is
        // read by its alias.
        q.sql = QStringLiteral("SELECT c.ID AS ID, c.Code AS Code, c.Classification1 AS Classification1, "
                               "c.Description AS Description, c.fSystemID AS fSystemID, s.SystemName AS SystemName, "
                               "c.fTypeID AS fTypeID, t.IHType AS IHType, c.Active AS ClassActive "
                               "FROM tblHSE_IHClassifications1 c "
                               "LEFT JOIN tblHSE_IHType t ON t.fSystemID = c.fSystemID AND t.IHTypeID = c.fTypeID "
                               "LEFT JOIN tblZAV_Systems s ON s.SystemID = c.fSystemID%1 ORDER BY %2")
                    .arg(activeOnly ? QStringLiteral(" WHERE ") + flagTrue(QStringLiteral("c.Active")) : QString(),
                         OrderByName(QStringLiteral("c.Classification1")));
        // The LEFT JOINs keep a classification whose system or type finds no row, such as id 0;
        // its SystemName or IHType is then Null. The order of the names is the order of the
        // columns in the list.
        q.row = [](const db::Recordset& rs) {
            return ListFields(rs, {"ID", "Code", "Classification1", "Description", "fSystemID", "SystemName",
                                   "fTypeID", "IHType", "ClassActive"});
        };
    }
    // Serves both branches, because the second query gives c.ID the name ID.
    q.matches = idIs("ID", selectID);
    q.clearComboText = true;
    FillList(list, q);
}

void GetIncidentClassifications2(ListControl list, int classification1ID, int selectID, bool addBlank,
                                 bool activeOnly)
{
    // With a classification1ID of 0 both halves of the condition ask for 0, so only rows that
    // belong to every parent are listed.
    fillLowerLevel(list, 2, classification1ID, selectID, addBlank, activeOnly);
}

void GetIncidentClassifications3(ListControl list, int classification2ID, int selectID, bool addBlank,
                                 bool activeOnly)
{
    fillLowerLevel(list, 3, classification2ID, selectID, addBlank, activeOnly);
}

bool SaveAIHClassifications(const ui::GridModel& grid, ConfigGridOutcome* outcome)
{
    ConfigGridSaver s;
    s.title = QStringLiteral("ZAV - Save AIH Classifications");
    s.table = QStringLiteral("tblHSE_IHClassifications1");
    s.keyColumn = QStringLiteral("ID");
    s.idCell = QStringLiteral("ID");
    // No group column is set, unlike for types and severities: this grid shows all systems at
    // once, so system and type are saved from cells of each row.
    s.cellFields = {{QStringLiteral("Code"), QStringLiteral("Code")},
                    {QStringLiteral("Classification1"), QStringLiteral("Classification")},
                    {QStringLiteral("Description"), QStringLiteral("Description")},
                    {QStringLiteral("fSystemID"), QStringLiteral("SystemID"), CellAs::Number},
                    {QStringLiteral("fTypeID"), QStringLiteral("IHTypeID"), CellAs::Number},
                    {QStringLiteral("Active"), QStringLiteral("Active"), CellAs::Flag}};
    s.rowName = [](const ui::GridModel& g, int row) { return cleanCell(g, row, "Classification"); };
    // Uses the SystemName cell, which is shown in the grid but not saved, so that the message
    // names the system and not its id.
    s.duplicateText = [](const ui::GridModel& g, int row) {
        return QStringLiteral("Classification %1 already exists for ZAV System %2.")
            .arg(cleanCell(g, row, "Classification"), cleanCell(g, row, "SystemName"));
    };
    s.outcome = outcome;
    s.limit = &kSaveAIHClassifications;
    return SaveConfigGrid(grid, s);
}

// --- statuses ----------------------------------------------------------------

void GetIncidentStatusList(ListControl list, int selectID)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Incident Status List");
    // Sorted by id, not by name, so the statuses keep their numerical order.
    q.sql = QStringLiteral("SELECT IHStatusID, IHStatus FROM tblHSE_IHStatus ORDER BY IHStatusID");
    q.row = [](const db::Recordset& rs) { return ListFields(rs, {"IHStatusID", "IHStatus"}); };
    q.matches = idIs("IHStatusID", selectID);
    q.clearComboText = true;
    FillList(list, q);
}

void GetIncidentStatusList()
{
    // Cleared before the read, so after an error no name from an earlier read is left in these
    // slots.
    for (int n = 1; n <= 7; ++n)
        gIHStatusNames[size_t(n)].clear();
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT IHStatus FROM tblHSE_IHStatus ORDER BY IHStatusID"));
        // The slot is the row's position in id order, not the id itself. The two agree only while
        // the ids run from 1 without a gap: ids 1, 2 and 4 would put the third name in slot 3.
        for (size_t n = 1; !rs.eof(); rs.moveNext(), ++n) {
            // The table has room for the eight names the dialogs can show.
            if (n >= gIHStatusNames.size())
                throw db::DbError(QStringLiteral("9"), QStringLiteral("Subscript out of range"));
            // Slot 8 is the last one. A ninth row has n = 9, equal to the array's size, and throws
            // before it gets here; the eight names already stored stay, and the error is shown.
            gIHStatusNames[n] = rs.text(QStringLiteral("IHStatus"));
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Incident Status List"), error);
    }
}

}  // namespace zav
