/*
 * Stores the risk configuration lists and the risk types granted to each user. Each list writer
 * describes its table and grid in a ListSaver, and saveList turns that into a ConfigGridSaver for
 * SaveConfigGrid, which does the writing. Grants are read by GetUserROTypeAccess and changed by
 * SaveUserROTypeAccess, whose "ADD" goes through GrantROType. The writing paths name a LevelLimit,
 * which fixes the user level and the tables they may write; the two grant functions open a permit
 * from theirs before touching a row.
 */
#include "risk/RiskConfigSavers.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "lists/ConfigGridSaver.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/GridModel.h"

#include <QListWidget>

namespace zav {

namespace {

const QString kBlankText = QStringLiteral(" ");

// The risk configuration dialog is offered to ZAV Officers and
// Administrators only.
const LevelLimit kSaveROClassifications{"SaveROClassifications", kLevelOfficer, Writes{"tblRisk_Classifications", "tblZAV_KeysGiven"}};
// The list limits name tblZAV_KeysGiven beside the list's own table, as added rows take their next
// key; the grant limits further down name only tblRisk_UserAccess.
const LevelLimit kSaveROTreatments{"SaveROTreatments", kLevelOfficer, Writes{"tblRisk_Treatments", "tblZAV_KeysGiven"}};
const LevelLimit kSaveROControlLevels{"SaveROControlLevels", kLevelOfficer, Writes{"tblRisk_ControlLevels", "tblZAV_KeysGiven"}};
const LevelLimit kSaveROCriteria{"SaveROCriteria", kLevelOfficer, Writes{"tblRisk_Criteria", "tblZAV_KeysGiven"}};
// Risk access is granted on the user-access page, by Administrators only.
const LevelLimit kSaveUserROTypeAccess{"SaveUserROTypeAccess", kLevelAdministrator,
                                       Writes{"tblRisk_UserAccess"}.deletingFrom({"tblRisk_UserAccess"})};

// The skip test, the row name and the duplicate message all read the name through this function,
// so they agree on what a name is: a cell holding only TABs and blanks counts as empty.
QString cleanCell(const ui::GridModel& grid, int row, const QString& cell)
{
    return ReplaceTabs(grid.cell(row, cell), kBlankText);
}

// Describes one list for saveList. The callers fill it by position and all fields have the same
// type, so two swapped names would still compile; keep the order here and in the four callers in
// step.
struct ListSaver
{
    const char* title;
    const char* table;
    // The key column in the table and the id column in the grid are separate because they can
    // differ: treatments use ROTreatmentID in the table and TreatmentID in the grid.
    const char* key;
    const char* idCell;
    const char* nameColumn;
    const char* nameCell;
    const char* detailsColumn;  // nullptr: the list has none
    const char* kind;           // "Classification", in the duplicate message
};

bool saveList(const ui::GridModel& grid, const ListSaver& list, const LevelLimit& limit)
{
    ConfigGridSaver s;
    s.title = QString::fromLatin1(list.title);
    // Only the address is kept, so the limit must outlive the SaveConfigGrid call; the callers
    // pass namespace constants.
    s.limit = &limit;
    s.table = QString::fromLatin1(list.table);
    s.keyColumn = QString::fromLatin1(list.key);
    s.idCell = QString::fromLatin1(list.idCell);
    const QString nameCell = QString::fromLatin1(list.nameCell);
    const QString nameColumn = QString::fromLatin1(list.nameColumn);
    const QString detailsColumn = list.detailsColumn ? QString::fromLatin1(list.detailsColumn) : QString();
    // The last argument is ignored: a row without a name is skipped whatever it says. The lambdas
    // here copy the strings they need.
    s.skipRow = [nameCell](const ui::GridModel& g, int row, bool) { return cleanCell(g, row, nameCell).isEmpty(); };
    s.cellFields = {{nameColumn, nameCell}};
    // The grid column is "Description" for the lists that have details, while the table column
    // varies, such as ClassificationDetails or CriteriaDescription. A null detailsColumn became an
    // empty string above, so treatments and control levels store just the name and Active.
    if (!detailsColumn.isEmpty())
        s.cellFields.append({detailsColumn, QStringLiteral("Description")});
    s.cellFields.append({QStringLiteral("Active"), QStringLiteral("Active"), CellAs::Flag});
    s.rowName = [nameCell](const ui::GridModel& g, int row) { return cleanCell(g, row, nameCell); };
    const QString kind = QString::fromLatin1(list.kind);
    // The two-argument arg() fills both places in one pass, so a name that itself contains "%1" is
    // shown as typed.
    s.duplicateText = [kind, nameCell](const ui::GridModel& g, int row) {
        return QStringLiteral("%1 %2 already exists.").arg(kind, cleanCell(g, row, nameCell));
    };
    return SaveConfigGrid(grid, s);
}

}  // namespace

bool SaveROClassifications(const ui::GridModel& grid)
{
    return saveList(grid, {"ZAV - Save RO Classifications", "tblRisk_Classifications", "ClassificationID",
                           "ClassificationID", "Classification", "Classification", "ClassificationDetails",
                           "Classification"},
                    kSaveROClassifications);
}

bool SaveROTreatments(const ui::GridModel& grid)
{
    return saveList(grid, {"ZAV - Save RO Treatments", "tblRisk_Treatments", "ROTreatmentID", "TreatmentID",
                           "ROTreatment", "Treatment", nullptr, "Treatment"},
                    kSaveROTreatments);
}

bool SaveROControlLevels(const ui::GridModel& grid)
{
    // The kind differs from the column name here, so a repeated name "High" is reported as
    // "Control Level High already exists."
    return saveList(grid, {"ZAV - Save RO Control Levels", "tblRisk_ControlLevels", "ControlID", "ControlID",
                           "Control", "Control", nullptr, "Control Level"},
                    kSaveROControlLevels);
}

bool SaveROCriteria(const ui::GridModel& grid)
{
    return saveList(grid, {"ZAV - Save RO Criteria", "tblRisk_Criteria", "CriteriaID", "CriteriaID", "CriteriaName",
                           "Criteria", "CriteriaDescription", "Criteria"},
                    kSaveROCriteria);
}

void GetUserROTypeAccess(int userID, QListWidget& list)
{
    // Emptied before the id is tested, so a user not yet stored doesn't inherit the grants shown
    // for the previous one.
    list.clear();
    if (userID > 0) {
        try {
            db::Recordset rs;
            // The inner join leaves out a grant whose type row no longer exists, and lower() sorts
            // the names without regard to case.
            rs.open(gMainConnection(),
                    QStringLiteral("SELECT tblRisk_Types.ROTypeID, tblRisk_Types.ROType FROM tblRisk_UserAccess "
                                   "INNER JOIN tblRisk_Types ON tblRisk_UserAccess.fROTypeID = tblRisk_Types.ROTypeID "
                                   "WHERE tblRisk_UserAccess.fUserID = ? ORDER BY ") +
                        gMainConnection().dialect().orderAsc(QStringLiteral("lower(tblRisk_Types.ROType)")),
                    {userID});
            for (; !rs.eof(); rs.moveNext()) {
                auto* item = new QListWidgetItem(rs.text(QStringLiteral("ROType")));
                item->setData(Qt::UserRole, rs.value(QStringLiteral("ROTypeID")).toInt());
                list.addItem(item);
            }
        } catch (const std::exception& error) {
            ShowError(QStringLiteral("ZAV - Get User's RO Type Access"), error);
        }
    }
    if (list.count() > 0)
        list.setCurrentRow(0);
}

// Granted by an Administrator; within the set-up's first steps (before any
// user is stored) under the set-up's own permit, which it hands on.
const LevelLimit kGrantROType{"GrantROType", kLevelAdministrator, Writes{"tblRisk_UserAccess"}};

// Reports through exceptions, not boxes, so a caller holding a transaction can roll back. A null
// caller is replaced by an empty Permit, and the reason for a refusal travels in the DbError.
void GrantROType(db::Connection& connection, int userID, int typeID, const Permit* caller)
{
    QString why;
    const Permit none;
    const Permit permit = kGrantROType.openOn(connection, caller ? *caller : none, why);
    if (!permit)
        throw db::DbError(QString::fromLatin1(db::errc::kNoPermit), why);
    db::Recordset rs;
    rs.open(connection, QStringLiteral("SELECT * FROM tblRisk_UserAccess WHERE fUserID = ? AND fROTypeID = ?"),
            {userID, typeID});
    // An existing grant ends the call without a write, so granting the same type twice leaves one
    // row.
    if (!rs.eof())
        return;
    rs.setKeyCounter(QString());
    rs.addNew();
    rs.setValue(QStringLiteral("fUserID"), userID);
    rs.setValue(QStringLiteral("fROTypeID"), typeID);
    rs.update();
}

bool SaveUserROTypeAccess(int userID, int typeID, const QString& action)
{
    // Counts as success, and comes before the permit is asked for.
    if (userID <= 0)
        return true;
    const Permit permit = kSaveUserROTypeAccess.open(QStringLiteral("ZAV - Save User's RO Type Access"));
    if (!permit)
        return false;
    try {
        db::Connection& conn = gMainConnection();
        // The comparison is exact and case-sensitive: "add" would take the removal path below.
        if (action == QLatin1String("ADD")) {
            // The permit just opened is handed on for GrantROType to open its own from; what it
            // throws is caught and shown below.
            GrantROType(conn, userID, typeID, &permit);
            return true;
        }
        db::Recordset rs;
        rs.open(conn, QStringLiteral("SELECT * FROM tblRisk_UserAccess WHERE fUserID = ? AND fROTypeID = ?"),
                {userID, typeID});
        // When there is no grant to remove, nothing is deleted and the result is still true, as
        // the wanted state already holds.
        if (!rs.eof())
            rs.deleteCurrent();
        return true;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Save User's RO Type Access"), error);
        return false;
    }
}

}  // namespace zav
