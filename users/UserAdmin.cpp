/*
 * Lists the users for the administration windows and writes edited accounts back. Every list is
 * filled through forEachListedUser, and gUseNRVUsers decides which of two populations is seen and
 * counted. The row text of usersGridRow fills the grid and is built again at save time to detect a
 * change by someone else. Both saves need an Administrator's permit, run in one transaction, and
 * commit only if they do not take away the last active Administrator of that population. Server
 * logins are adjusted after the commit, from the login states collected before and after each
 * write.
 */
#include "users/UserAdmin.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/TextHelpers.h"
#include "core/UserAccountsHold.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "users/Internal.h"
#include "users/ServerLogins.h"
#include "users/TabRights.h"

#include <QHash>
#include <QListWidget>
#include <functional>

namespace zav {

using namespace users_detail;

namespace {

// These constants are database column names. The users grid uses the same names for its columns,
// except the last, which it calls AutoSendIMTE.
const QString kAccessLevel = QStringLiteral("ZAVAccessLevel");
const QString kRiskAlert = QStringLiteral("RiskAlertLevel");
const QString kPriorityAlert = QStringLiteral("PriorityAlertLevel");
const QString kSendIMTE = QStringLiteral("SendIMTENotifications");

// Grid and combo rows are joined with tabs, so a tab inside a name would push every later cell one
// column to the right.
QString cleanText(const db::Recordset& rs, const QString& field)
{
    return rs.isNull(field) ? QString() : ReplaceTabs(rs.text(field), QStringLiteral(" "));
}

// Walks the users of the current population; a failure ends the walk
// quietly, keeping what was listed.
void forEachListedUser(bool includeInactive, const std::function<void(const db::Recordset&)>& add)
{
    try {
        // The two populations do not overlap: a sibling id above 0 or exactly 0. A row whose
        // NRVUserID is Null is in neither.
        QString sql = QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE ")
            + (gUseNRVUsers ? QStringLiteral("NRVUserID > 0") : QStringLiteral("NRVUserID = 0"));
        db::Connection& conn = gMainConnection();
        const QString levels = conn.dialect().orderDesc(QStringLiteral("ZAVAccessLevel")) + QStringLiteral(", ");
        // With inactive users included, the active ones come first, then the highest level, then
        // the name. Otherwise inactive users are filtered out and the order is level, then name.
        // The trailing comma of levels is completed by userNameOrder() below.
        if (includeInactive)
            sql += QStringLiteral(" ORDER BY CASE WHEN Active <> 0 THEN 1 ELSE 0 END DESC, ") + levels;
        else
            sql += QStringLiteral(" AND Active <> 0 ORDER BY ") + levels;
        db::Recordset rs;
        rs.open(conn, sql + userNameOrder());
        for (; !rs.eof(); rs.moveNext())
            add(rs);
    } catch (const std::exception&) {
        // The list keeps the users read before the failure.
    }
}

// A level cell: its name for a value of 0 or more, else empty.
QString levelCell(const db::Recordset& rs, const QString& field,
                  const std::function<QString(int)>& name)
{
    // -1 stands for no level and shows as an empty cell. SaveUsersSettings turns an empty alert
    // cell back into -1, so the two directions fit together.
    const int level = intValue(rs, field, -1);
    return level >= 0 ? name(level) : QString();
}

// Builds one tab-separated grid row. The order of the cells must match kUsersGridColumns, because
// checkEditedAsShown pairs text and column by position; a cell added here needs its column name at
// the same place there. It is also compared with what the grid loaded, so a change of format would
// make an edited cell look changed by another user.
QString usersGridRow(const db::Recordset& rs)
{
    QStringList f;
    f << rs.text(QStringLiteral("UserID"));
    f << cleanText(rs, QStringLiteral("UserName"));
    f << ReplaceTabs(decipher(rs.text(QStringLiteral("NTUserName"))), QStringLiteral(" "));
    f << cleanText(rs, QStringLiteral("UserRole"));
    const QString email = rs.text(QStringLiteral("EmailContact"));
    f << (email.isEmpty() ? QString() : ReplaceTabs(decipher(email), QStringLiteral(" ")));
    f << levelCell(rs, kAccessLevel, [](int n) { return MapAccessLevel(std::nullopt, n); });
    f << levelCell(rs, kRiskAlert, [](int n) { return MapRiskLevel(0, std::nullopt, n); });
    f << levelCell(rs, kPriorityAlert, [](int n) { return MapPriority(std::nullopt, n); });
    f << (flagValue(rs.value(QStringLiteral("Active"))) ? QStringLiteral("True") : QStringLiteral("False"));
    f << (flagValue(rs.value(kSendIMTE)) ? QStringLiteral("True") : QStringLiteral("False"));
    f << cleanText(rs, QStringLiteral("UserLocation"));
    f << cleanText(rs, QStringLiteral("UserDiscipline"));
    f << rs.text(QStringLiteral("NRVUserID"));
    return f.join(QLatin1Char('\t'));
}

// The users grid's columns, in the order of usersGridRow.
const QStringList kUsersGridColumns{QStringLiteral("UserID"),         QStringLiteral("UserName"),
                                    QStringLiteral("NTUserName"),     QStringLiteral("UserRole"),
                                    QStringLiteral("EmailContact"),   kAccessLevel,
                                    kRiskAlert,                       kPriorityAlert,
                                    QStringLiteral("Active"),         QStringLiteral("AutoSendIMTE"),
                                    QStringLiteral("UserLocation"),   QStringLiteral("UserDiscipline"),
                                    QStringLiteral("NRVUserID")};

// A stored user's row is written only while every cell the user edited is
// still stored as the grid showed it when it was filled (or as he typed it):
// another administrator's change meanwhile refuses the whole save.
db::DbError changedMeanwhile(const ui::GridModel& grid, int row)
{
    return db::DbError(QLatin1String(db::errc::kRowNotFound),
                       QStringLiteral("Another user changed %1 meanwhile: nothing was stored. The list now "
                                      "shows what is stored, with the rest of your changes kept: check them and "
                                      "press Save again.")
                           .arg(grid.loadedCell(row, QStringLiteral("UserName")).trimmed()));
}

void checkEditedAsShown(const ui::GridModel& grid, int row, const db::Recordset& rs)
{
    // Compares in the grid's own text form, so deciphering, level names and tab replacement are
    // the same on both sides. Cells the user left alone are skipped: a change made there by
    // someone else does not block the save, and it is not overwritten either.
    const QStringList storedNow = usersGridRow(rs).split(QLatin1Char('\t'));
    for (int c = 0; c < kUsersGridColumns.size() && c < storedNow.size(); ++c) {
        const QString& column = kUsersGridColumns.at(c);
        if (!grid.cellChanged(row, column))
            continue;
        const QString& now = storedNow.at(c);
        // A cell loaded as "A" and edited to "B" passes if "A" or "B" is stored now, since in the
        // second case the other user made the same change. A stored "C" throws, which ends the
        // save of all rows.
        if (now != grid.loadedCell(row, column) && now != grid.cell(row, column))
            throw changedMeanwhile(grid, row);
    }
}

// The user's login as the row holds it now.
UserLogin loginOf(const db::Recordset& rs)
{
    // The account is trimmed, so a difference in outer spaces alone does not count as another
    // login in addLoginChange.
    const QString stored = rs.text(QStringLiteral("NTUserName"));
    return {stored.isEmpty() ? QString() : decipher(stored).trimmed(), intValue(rs, kAccessLevel, 0),
            flagValue(rs.value(QStringLiteral("Active"))) != 0};
}

// After a save on the server: the logins of the users it changed, and a
// login no user holds any more out of the groups; what the Administrator's
// rights on the server do not reach is told as what to run.
void giveLogins(const QList<UserLogin>& changed, const QString& title)
{
    // GiveServerLogins does what it can, and LoginsLeftToRun turns its result into the text for
    // the rest; an empty text means no box.
    const QString left = LoginsLeftToRun(GiveServerLogins(changed));
    if (!left.isEmpty())
        ui::msgBox(left, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

// The logins a change of one user touches: his account before, when he
// lost it, and now.
void addLoginChange(QList<UserLogin>& changes, const UserLogin& before, const UserLogin& after)
{
    // Renaming "anna" to "berta" yields two entries: "anna" as inactive and "berta" with its
    // present state. A change of level alone yields one entry, and an emptied account only the
    // withdrawal of the old one.
    if (!before.account.isEmpty() && before.account != after.account)
        changes << UserLogin{before.account, before.level, false};
    if (!after.account.isEmpty())
        changes << after;
}

// A level cell of the users grid turned back into its number.
int levelFromCell(const QString& cell, const std::function<QString(const QString&)>& map, int blank)
{
    // The caller chooses what an empty cell means: 0 for the access level, -1 for the two alert
    // levels. A mapped text that is not a number becomes 0, as toInt() does on failure.
    const QString name = cell.trimmed();
    return name.isEmpty() ? blank : map(name).toInt();
}

// The active Administrators of the users currently listed, as the storing
// transaction reads them.
int activeAdministrators(db::Connection& conn)
{
    // Counts on the caller's connection, so a second call inside the transaction sees the changes
    // written but not yet committed. Only the listed population counts: an Administrator of the
    // other one does not help.
    return db::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM tblZAV_UserAccess WHERE ZAVAccessLevel = 2 AND "
                                           "Active <> 0 AND ")
                                + (gUseNRVUsers ? QStringLiteral("NRVUserID > 0") : QStringLiteral("NRVUserID = 0")))
        .toInt();
}

const QString kNoAdministratorLeft =
    QStringLiteral("Nothing was stored: no active Administrator would be left. At least 1 User account must have "
                   "Administrator permissions.");

}  // namespace

// User accounts and their rights are changed by Administrators only.
const LevelLimit kSaveUsersSettings{"SaveUsersSettings", kLevelAdministrator, Writes{"tblZAV_UserAccess", "tblZAV_UserTabAccess"}};
// Covers the user table only, since changing one column never grants a module; the grid save above
// also writes the tab table for new users.
const LevelLimit kSaveUserAccess{"SaveUserAccess", kLevelAdministrator, Writes{"tblZAV_UserAccess"}};

void GetUsersList(QListWidget& list, bool includeInactive)
{
    list.clear();
    forEachListedUser(includeInactive, [&list](const db::Recordset& rs) {
        // Passing the list to the constructor appends the item and makes the list its owner, so
        // nothing deletes it here. The user's id travels as Qt::UserRole data.
        auto* item = new QListWidgetItem(cleanText(rs, QStringLiteral("UserName")), &list);
        item->setData(Qt::UserRole, intValue(rs, QStringLiteral("UserID")));
    });
    if (list.count() > 0)
        list.setCurrentRow(0);
}

void GetUsersList(ui::GridModel& grid, bool includeInactive)
{
    grid.removeAll();
    QStringList rows;
    // The rows are gathered first and handed to the grid in one call. If reading fails halfway,
    // those read so far are still shown.
    forEachListedUser(includeInactive, [&rows](const db::Recordset& rs) { rows << usersGridRow(rs); });
    grid.addItems(rows);
}

void GetUsersList(ui::DataGrid& grid, bool includeInactive)
{
    GetUsersList(*grid.gridModel(), includeInactive);
    if (grid.rowCount() > 0)
        grid.setCurrentRow(0);
}

void GetUsersList(ui::DataCombo& combo, bool includeInactive)
{
    // The selection is cleared along with the rows, so an empty result leaves no user selected.
    combo.removeAll();
    combo.setCurrentRow(-1);
    QStringList rows;
    forEachListedUser(includeInactive, [&rows](const db::Recordset& rs) {
        // Two columns per row, the id and then the name.
        rows << rs.text(QStringLiteral("UserID")) + QLatin1Char('\t') + cleanText(rs, QStringLiteral("UserName"));
    });
    combo.addItems(rows);
    if (combo.rowCount() > 0)
        combo.setCurrentRow(0);
}

// Stores all edits of the grid or none. True is returned only after the commit; a refusal, a
// failure, a change by another user or the loss of the last Administrator gives false, each with
// its own message.
bool SaveUsersSettings(const ui::GridModel& grid)
{
    const QString title = QStringLiteral("ZAV - Save Users Settings");
    const Permit permit = kSaveUsersSettings.openQuietly();
    if (!permit) {
        ShowAdministratorsOnly(title);
        return false;
    }
    // Declared outside the try block so that the box at the end can wait until the transaction has
    // gone out of scope.
    bool noneLeft = false;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction tx(conn);
        // Another Administrator's change of levels ends before this one reads them.
        HoldUserAccounts(conn);
        // Taken after the hold and before the first write. Read earlier, the number could be
        // outdated by another Administrator's save.
        const int administrators = activeAdministrators(conn);
        qint64 nextID = db::nextKey(conn, QStringLiteral("tblZAV_UserAccess"), QStringLiteral("UserID"));
        db::Recordset rs;
        // All users are read once, and each grid row then finds its own by a filter on this
        // recordset instead of by a query.
        rs.open(conn, QStringLiteral("SELECT * FROM tblZAV_UserAccess ORDER BY ZAVAccessLevel DESC"));
        const int rows = grid.count();
        QList<UserLogin> logins;
        for (int r = 0; r < rows; ++r) {
            auto cell = [&](const char* column) { return grid.cell(r, QString::fromLatin1(column)); };
            bool ok = false;
            // An id cell that is no number, such as the blank one of a newly typed row, filters on
            // 0. A grid row whose id finds no stored user is treated as a new one and gets its
            // number from nextID, not from the cell.
            const qint64 gridID = cell("UserID").trimmed().toLongLong(&ok);
            rs.setFilter(QStringLiteral("UserID = %1").arg(ok ? gridID : 0));
            const bool added = rs.eof();
            // A stored user is written only where the grid row was edited, so
            // that a change another administrator made meanwhile stays.
            if (!added && !grid.rowChanged(r)) {
                // Each way out of a turn clears the filter, so that the next row searches among
                // all users again.
                rs.setFilter(QString());
                continue;
            }
            if (!added)
                checkEditedAsShown(grid, r, rs);
            auto edited = [&](std::initializer_list<const char*> columns) {
                // A new row counts as edited in every column, so all its values are written; for a
                // stored user only the changed cells are.
                if (added)
                    return true;
                for (const char* c : columns)
                    if (grid.cellChanged(r, QString::fromLatin1(c)))
                        return true;
                return false;
            };
            // Has to be read before the values are set, because afterwards the row no longer holds
            // the old account. A new user has no earlier login, hence the empty one.
            const UserLogin before = added ? UserLogin{} : loginOf(rs);
            if (added) {
                rs.addNew();
                rs.setValue(QStringLiteral("UserID"), nextID);
                // A row typed into the grid has no sibling id: an own user.
                rs.setValue(QStringLiteral("NRVUserID"), cell("NRVUserID").trimmed().toInt());
            }
            for (const char* column : {"UserName", "UserRole", "UserLocation", "UserDiscipline"})
                if (edited({column}))
                    rs.setValue(QLatin1String(column), cell(column));
            const QString account = cell("NTUserName");
            if (edited({"NTUserName"}))
                rs.setValue(QStringLiteral("NTUserName"), encipher(account));
            const QString email = cell("EmailContact");
            if (edited({"EmailContact"}))
                rs.setValue(QStringLiteral("EmailContact"), email.isEmpty() ? QString() : encipher(email));
            // The logged-in Administrator cannot change (or lose) his own level here.
            if (edited({"ZAVAccessLevel"}) && (added || intValue(rs, QStringLiteral("UserID")) != gCurrentUser.UserID))
                rs.setValue(kAccessLevel, levelFromCell(
                                              cell("ZAVAccessLevel"),
                                              [](const QString& n) { return MapAccessLevel(n); }, 0));
            if (edited({"RiskAlertLevel"}))
                rs.setValue(kRiskAlert, levelFromCell(
                                            cell("RiskAlertLevel"), [](const QString& n) { return MapRiskLevel(0, n); }, -1));
            if (edited({"PriorityAlertLevel"}))
                rs.setValue(kPriorityAlert, levelFromCell(
                                                cell("PriorityAlertLevel"), [](const QString& n) { return MapPriority(n); }, -1));
            // Without an account name nobody can log in as the user.
            if (edited({"Active", "NTUserName"}))
                rs.setValue(QStringLiteral("Active"),
                            !account.trimmed().isEmpty() && ui::GridModel::isCheckedText(cell("Active")) ? 1 : 0);
            if (edited({"AutoSendIMTE"}))
                rs.setValue(kSendIMTE, ui::GridModel::isCheckedText(cell("AutoSendIMTE")) ? 1 : 0);
            // A stored user's write goes with the others, against the row as
            // read: an edit of many users costs the exchanges of one.
            if (added)
                rs.update();
            else
                rs.updateAlongWithNext([error = changedMeanwhile(grid, r)] { throw error; });
            // Changes of role, email, alerts or location do not touch a server login and are not
            // collected.
            if (added || edited({"NTUserName", "ZAVAccessLevel", "Active"}))
                addLoginChange(logins, before, loginOf(rs));
            if (added) {
                const int newID = intValue(rs, QStringLiteral("UserID"));
                // Uses the same connection, so the grant belongs to the transaction and disappears
                // with the user if the save is not committed.
                grantUserTab(conn, newID, kDocumentedInformationTab);
                // Counts on from the number really stored. With nextID 8 and the row stored as 8,
                // the next is 9; had 8 been taken and the row stored as 9, the next would be 10.
                nextID = std::max<qint64>(nextID, newID + 1);
            }
            rs.setFilter(QString());
        }
        // Going from 1 Administrator to 0 is refused. A population that had none to begin with can
        // still be saved, or it could not be edited at all.
        noneLeft = administrators > 0 && activeAdministrators(conn) == 0;
        if (!noneLeft) {
            // The commit comes first, so that server logins are not changed for a save that is
            // then given up.
            tx.commit();
            giveLogins(logins, title);
            return true;
        }
    } catch (const std::exception& error) {
        ShowError(title, error);
        return false;
    }
    // Only a save that would leave no Administrator arrives here. The transaction has ended
    // uncommitted by now, so it does not stay open while the box waits for an answer.
    if (noneLeft)
        ui::msgBox(kNoAdministratorLeft, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    return !noneLeft;
}

QString GetUserAccess(int userID, const QString& columnName)
{
    // The fallback is fixed before any reading, because it answers four cases: an id below 1, an
    // unknown user, an inactive one and a failure. Column names must match exactly here; an
    // unknown one gives an empty text.
    QString fallback;
    if (columnName == kAccessLevel)
        fallback = QStringLiteral("User");
    else if (columnName == kRiskAlert || columnName == kPriorityAlert)
        fallback = QStringLiteral(" ");
    else if (columnName == kSendIMTE)
        fallback = QStringLiteral("False");
    else
        return QString();
    if (userID <= 0)
        return fallback;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE UserID = ? AND Active <> 0"),
                {userID});
        if (rs.eof())
            return fallback;
        const int n = intValue(rs, columnName, 0);
        if (columnName == kAccessLevel)
            return MapAccessLevel(std::nullopt, n);
        // A negative alert level means none and shows as the blank fallback, not as a mapped name.
        if (columnName == kRiskAlert)
            return n >= 0 ? MapRiskLevel(0, std::nullopt, n) : fallback;
        if (columnName == kPriorityAlert)
            return n >= 0 ? MapPriority(std::nullopt, n) : fallback;
        return QString::number(n);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get User Access"), error);
        return fallback;
    }
}

// Writes one column of one user, provided it still holds what the window showed (asRead). An id
// below 1, or a user no longer stored, returns true with nothing written.
bool SaveUserAccess(int userID, const QString& columnName, const QVariant& asRead, const QVariant& value)
{
    const QString title = QStringLiteral("ZAV - Save User Access");
    if (userID <= 0)
        return true;
    const Permit permit = kSaveUserAccess.openQuietly();
    if (!permit) {
        ShowAdministratorsOnly(title);
        return false;
    }
    // A level or a tick that may take an Administrator away is checked
    // against the others in the storing transaction, under the hold.
    const bool administrators = columnName.compare(kAccessLevel, Qt::CaseInsensitive) == 0
        || columnName.compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0;
    bool noneLeft = false;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction tx(conn);
        // Stays 0 for columns that cannot remove an Administrator. These skip both the hold and
        // the second count below.
        int adminsBefore = 0;
        if (administrators) {
            HoldUserAccounts(conn);
            adminsBefore = activeAdministrators(conn);
        }
        db::Recordset rs;
        rs.open(conn, QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE UserID = ?"), {userID});
        if (rs.eof())
            return true;
        const bool enciphered = columnName.compare(QLatin1String("NTUserName"), Qt::CaseInsensitive) == 0
            || columnName.compare(QLatin1String("EmailContact"), Qt::CaseInsensitive) == 0;
        const bool flag = columnName.compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0
            || columnName.compare(kSendIMTE, Qt::CaseInsensitive) == 0;
        // Written only while the stored value is the one the window showed,
        // compared as the window shows it; the write then holds it so.
        const QVariant stored = rs.value(columnName);
        // Each kind of column is compared in the form the window has it: enciphered ones as plain
        // text, flags through flagValue, numbers with Null as -1. A Null level therefore matches
        // an asRead of -1, and a Null text matches an empty one.
        bool asShown = false;
        if (enciphered)
            asShown = (stored.isNull() ? QString() : decipher(stored.toString())) == asRead.toString();
        else if (flag)
            asShown = flagValue(stored) == flagValue(asRead);
        else if (asRead.typeId() == QMetaType::Int)
            asShown = (stored.isNull() ? -1 : stored.toInt()) == asRead.toInt();
        else
            asShown = stored.toString() == asRead.toString();
        if (!asShown) {
            // The column as the users grid captions it.
            static const QHash<QString, QString> captions{
                {kAccessLevel.toLower(), QStringLiteral("access level")},
                {kRiskAlert.toLower(), QStringLiteral("risk alert")},
                {kPriorityAlert.toLower(), QStringLiteral("priority alert")},
                {QStringLiteral("ntusername"), QStringLiteral("login name")},
                {QStringLiteral("emailcontact"), QStringLiteral("email contact")},
                {QStringLiteral("userrole"), QStringLiteral("user role")}};
            // Throwing leaves the transaction uncommitted and goes through the handler below,
            // which shows the text and returns false. The captions are keyed in lower case because
            // the column name may come in any case; a column not listed appears under its own
            // name.
            throw db::DbError(QLatin1String(db::errc::kRowNotFound),
                              QStringLiteral("Another user changed the %1 of this user meanwhile: nothing was stored. "
                                             "The list now shows it as stored.")
                                  .arg(captions.value(columnName.toLower(), columnName)));
        }
        // The raw stored value is passed, not its deciphered or -1 form, since it is the database
        // value that the write must meet.
        rs.setReadValues({{columnName, stored}});
        // Read before setValue, so that a changed account name can still be withdrawn on the
        // server.
        const UserLogin before = loginOf(rs);
        if (enciphered) {
            const QString text = value.toString();
            rs.setValue(columnName, text.isEmpty() ? QString() : encipher(text));
        } else if (flag) {
            rs.setValue(columnName, flagValue(value));
        } else {
            rs.setValue(columnName, value);
        }
        rs.update();
        // The count after the write runs only for a level or Active change, and only if there was
        // an Administrator to lose.
        noneLeft = administrators && adminsBefore > 0 && activeAdministrators(conn) == 0;
        if (!noneLeft) {
            tx.commit();
            // At most one of the names can match, so the server is addressed once, or not at all
            // for columns such as the email or the role.
            for (const char* login : {"NTUserName", "ZAVAccessLevel", "Active"})
                if (columnName.compare(QLatin1String(login), Qt::CaseInsensitive) == 0) {
                    QList<UserLogin> changes;
                    addLoginChange(changes, before, loginOf(rs));
                    giveLogins(changes, title);
                }
            return true;
        }
    } catch (const std::exception& error) {
        ShowError(title, error);
        return false;
    }
    // Shown after the transaction has gone out of scope, as in SaveUsersSettings.
    if (noneLeft)
        ui::msgBox(kNoAdministratorLeft, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    return !noneLeft;
}

}  // namespace zav
