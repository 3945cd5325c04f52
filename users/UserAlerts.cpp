/*
 * Alerts are stored as rows that name one user and one item, with the item's id in either fSIRID
 * or fActionID and 0 in the other. Setting and clearing share one routine, which reads the item's
 * rows, asks for a permit, then queues deletes and, for SET, inserts that are committed together.
 * The administrators' alert instead keeps the rows already there and adds the absent ones singly,
 * so a clash on one does not stop the rest. The check for waiting alerts only reads. Failures end
 * in a box here, not in the caller.
 */
#include "users/UserAlerts.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "users/Internal.h"

namespace zav {

using namespace users_detail;

namespace {

// Decides which id column a row fills and which of the users' thresholds is compared with the
// level.
enum class Item { Request, Action };

// The result is put into the SQL text as a column name, so it must stay one of these two fixed
// words; the item's id itself is bound as a parameter.
QString itemColumn(Item item)
{
    return item == Item::Request ? QStringLiteral("fSIRID") : QStringLiteral("fActionID");
}

// Adds the alert of a user about an item to the open rows of the item. A
// row that another user's alert of the same item stored at the same moment
// is kept as it is.
void addAlert(db::Connection& conn, db::Recordset& rs, Item item, int itemID, int userID)
{
    // A second transaction within the caller's, committed only after update() went through. A
    // clash leaves it uncommitted while the caller goes on to the next administrator.
    db::Transaction add(conn);
    try {
        rs.addNew();
        rs.setValue(QStringLiteral("fUserID"), userID);
        // The column of the other kind gets 0, not null: request 7 is stored as fSIRID 7 and
        // fActionID 0. CheckUserAlerts and the deletes of alertUsers compare with these zeros.
        rs.setValue(QStringLiteral("fSIRID"), item == Item::Request ? itemID : 0);
        rs.setValue(QStringLiteral("fIHID"), 0);
        rs.setValue(QStringLiteral("fRiskID"), 0);
        rs.setValue(QStringLiteral("fActionID"), item == Item::Action ? itemID : 0);
        rs.update();
        add.commit();
    } catch (const db::DbError& error) {
        // The caller filters and reuses this recordset for the next administrator, so a half-made
        // row must not stay pending in it.
        if (rs.editPending())
            rs.cancelUpdate();
        // A unique violation means that the same alert is already stored, which is the result
        // wanted. Other errors go up to the caller's loop.
        if (!error.isUniqueViolation())
            throw;
    }
}

// Does the work of AlertIRUsers and AlertActionUsers, which differ in the item, the routine and
// the box title.
void alertUsers(const OpenRoutine& routine, Item item, int itemID, int level, int userID, const QString& mode,
                const QString& title)
{
    // Id 0 must not get through: every action alert has fSIRID 0, so a CLEAR for request 0 would
    // match the alerts of all actions.
    if (itemID < 1)
        return;
    const bool set = mode == QLatin1String("SET");
    if (!set && mode != QLatin1String("CLEAR"))
        return;
    const QString column = itemColumn(item);
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction tx(conn);
        const StoredLevelAlong stored(conn);
        db::Recordset rows;
        // SET reads the rows of all users, whatever userID says, because it replaces them all.
        // CLEAR with userID 5 reads that user's rows only.
        if (set || userID < 1)
            rows.open(conn, QStringLiteral("SELECT * FROM tblZAV_UserAlerts WHERE %1 = ?").arg(column), {itemID});
        else
            rows.open(conn, QStringLiteral("SELECT * FROM tblZAV_UserAlerts WHERE %1 = ? AND fUserID = ?").arg(column),
                      {itemID, userID});
        // Without a permit the function returns before a delete or insert is queued, and nothing
        // is committed.
        const Permit permit = routine.open(stored);
        if (!permit)
            return;
        // The item's alerts replaced in one go: every delete and every
        // user's alert goes with the next exchange, however many users it
        // alerts. A row another writer removed, or stored alike, meanwhile
        // is no clash.
        const QStringList keys{QStringLiteral("fUserID"), QStringLiteral("fSIRID"), QStringLiteral("fIHID"),
                               QStringLiteral("fRiskID"), QStringLiteral("fActionID")};
        // The field positions are looked up once for all rows. Their order must match the order of
        // the question marks in the DELETE below.
        std::vector<int> keyFields;
        for (const QString& key : keys)
            keyFields.push_back(rows.fieldIndex(key));
        // Naming all five columns limits each delete to a row that was read; a row for another
        // user added since then is not touched.
        const QString remove = QStringLiteral("DELETE FROM tblZAV_UserAlerts WHERE fUserID = ? AND fSIRID = ? AND "
                                              "fIHID = ? AND fRiskID = ? AND fActionID = ?");
        for (int row = 0; row < rows.recordCount(); ++row) {
            QVariantList key;
            for (int field : keyFields)
                key << rows.valueAt(row, field);
            conn.execAlongWithNext(remove, key);
        }
        if (set) {
            // The column name goes into the query twice, for the upper and the lower bound.
            const QString threshold =
                item == Item::Request ? QStringLiteral("RiskAlertLevel") : QStringLiteral("PriorityAlertLevel");
            db::Recordset users;
            // With level 2, users whose threshold is 0, 1 or 2 are alerted and those with 3 are
            // not; -1, a blank level, is kept out by the lower bound. A negative level finds
            // nobody, so SET then only removes.
            users.open(conn,
                       QStringLiteral("SELECT UserID FROM tblZAV_UserAccess WHERE %1 <= ? AND %1 >= 0 AND Active <> 0"
                                      " ORDER BY UserID")
                           .arg(threshold),
                       {level});
            // The inserts are queued after the deletes, so a user who keeps his alert loses the
            // old row first and gets a new one.
            const QString add = QStringLiteral("INSERT INTO tblZAV_UserAlerts (fUserID, fSIRID, fIHID, fRiskID, fActionID)"
                                               " VALUES (?, ?, 0, 0, ?) ON CONFLICT DO NOTHING");
            for (; !users.eof(); users.moveNext())
                conn.execAlongWithNext(add, {intValue(users, QStringLiteral("UserID")), item == Item::Request ? itemID : 0,
                                             item == Item::Action ? itemID : 0});
        }
        tx.commit();
    } catch (const std::exception& error) {
        ShowError(title, error);
    }
}

}  // namespace

// An item's alerts follow its save, or a user's acknowledging, at every level.
// Setting or clearing replaces the item's alerts.
const OpenRoutine kOpenAlertIRUsers{"AlertIRUsers", "the alerts that follow a stored request, at every level",
                                    Writes{"tblZAV_UserAlerts"}.deletingFrom({"tblZAV_UserAlerts"})};
const OpenRoutine kOpenAlertActionUsers{"AlertActionUsers", "the alerts that follow a stored action, at every level",
                                        Writes{"tblZAV_UserAlerts"}.deletingFrom({"tblZAV_UserAlerts"})};
// Declares no deletes, unlike the two above, because this routine only adds rows.
const OpenRoutine kOpenAlertIRAdminUsers{"AlertIRAdminUsers",
                                         "the administrators' alert of a new request, which every level raises", Writes{"tblZAV_UserAlerts"}};

void AlertIRUsers(int sirID, int level, int userID, const QString& mode)
{
    alertUsers(kOpenAlertIRUsers, Item::Request, sirID, level, userID, mode, QStringLiteral("ZAV - IR Alert Users"));
}

void AlertActionUsers(int actionID, int level, int userID, const QString& mode)
{
    alertUsers(kOpenAlertActionUsers, Item::Action, actionID, level, userID, mode, QStringLiteral("ZAV - Alert Users"));
}

// A second call for the same request adds only administrators who have no row by then; rows
// already stored are not replaced.
void AlertIRAdminUsers(int sirID)
{
    if (sirID < 1)
        return;
    const QString title = QStringLiteral("ZAV - IR Alert Admin Users");
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction tx(conn);
        const StoredLevelAlong stored(conn);
        db::Recordset rows;
        rows.open(conn, QStringLiteral("SELECT * FROM tblZAV_UserAlerts WHERE fSIRID = ?"), {sirID});
        const Permit permit = kOpenAlertIRAdminUsers.open(stored);
        if (!permit)
            return;
        db::Recordset admins;
        admins.open(conn,
                    QStringLiteral("SELECT UserID FROM tblZAV_UserAccess WHERE ZAVAccessLevel = 2 AND Active <> 0"
                                   " ORDER BY UserID"));
        for (; !admins.eof(); admins.moveNext()) {
            try {
                const int adminID = intValue(admins, QStringLiteral("UserID"));
                // The filter narrows the request's rows to this administrator, so no query is
                // needed for each one. The answer is kept in `alerted` before the filter is
                // lifted, since lifting it changes what eof() tells.
                rows.setFilter(QStringLiteral("fUserID = %1").arg(adminID));
                const bool alerted = !rows.eof();
                rows.setFilter(QString());
                if (!alerted)
                    addAlert(conn, rows, Item::Request, sirID, adminID);
            } catch (const std::exception&) {
                // This administrator is passed over; the others are still alerted.
                rows.setFilter(QString());
            }
        }
        // Also reached when some administrators were passed over, so the rows added for the others
        // are kept.
        tx.commit();
    } catch (const std::exception& error) {
        ShowError(title, error);
    }
}

// One row is enough for the answer, hence the limit. After a failure the answer is false, as if
// there were no alerts, but a box has been shown.
bool CheckUserAlerts(int userID)
{
    if (userID <= 0)
        return false;
    try {
        db::Connection& conn = gMainConnection();
        // Alerts of items removed since do not count.
        db::Recordset rs;
        // The joins must be LEFT joins: an alert of action 9 has fSIRID 0 and finds no request,
        // and an inner join would drop it before the action was looked at.
        rs.open(conn,
                QStringLiteral("SELECT tblZAV_UserAlerts.fUserID FROM (tblZAV_UserAlerts"
                               " LEFT JOIN tblZAV_ImprovementsRegister"
                               " ON tblZAV_UserAlerts.fSIRID = tblZAV_ImprovementsRegister.SIRID)"
                               " LEFT JOIN tblZAV_ActionsRegister"
                               " ON tblZAV_UserAlerts.fActionID = tblZAV_ActionsRegister.ActionID"
                               " WHERE tblZAV_UserAlerts.fUserID = ?"
                               " AND ((tblZAV_UserAlerts.fSIRID > 0 AND tblZAV_ImprovementsRegister.SIRID IS NOT NULL)"
                               " OR (tblZAV_UserAlerts.fActionID > 0 AND tblZAV_ActionsRegister.ActionID IS NOT NULL))")
                    + conn.dialect().limit(1),
                {userID});
        return !rs.eof();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Check User Alerts"), error);
        return false;
    }
}

}  // namespace zav
