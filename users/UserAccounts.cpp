/*
 * Finds users by one of several keys and adds new accounts to the user table. The keyed lookups
 * share openByKey: GetUserSettings and GetActiveUserID limit it to active users, highest level
 * first, while GetUserField takes any row. Account names and email addresses are stored
 * enciphered, so an account is enciphered before it is searched for and both are deciphered on the
 * way out. NewUserAccount needs a permit before it touches the table. Failures in the database
 * work are caught here and come back as -1 or an empty text.
 */
#include "users/UserAccounts.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"
#include "users/Internal.h"

namespace zav {

using namespace users_detail;

namespace {

const QString kUserTable = QStringLiteral("tblZAV_UserAccess");

// A column the login needs holds no value.
[[noreturn]] void throwInvalidNull(const QString& column)
{
    // Thrown inside the try block of GetUserSettings, so it ends there as a -1, with or without a
    // box. The column name in the text shows which value is empty.
    throw db::DbError(QStringLiteral("94"), QStringLiteral("Invalid use of Null (%1)").arg(column));
}

// Turns Null into an empty text, so that an optional column without a value does not fail a login.
QString textOrEmpty(const db::Recordset& rs, const QString& field)
{
    return rs.isNull(field) ? QString() : rs.text(field);
}

// Opens the rows of one key: the id, else the sibling id, else the name,
// else the account name. False when no key was passed, or the account name
// is empty (it matches nobody).
bool openByKey(db::Recordset& rs, const QString& condition, const QString& order, std::optional<int> userID,
               std::optional<int> nrvUserID, const std::optional<QString>& userName,
               const std::optional<QString>& ntUserName)
{
    db::Connection& conn = gMainConnection();
    // The condition may bring its own WHERE, in which case the key is joined with AND. Active
    // users by id give " WHERE Active <> 0 AND UserID = ?", a lookup by id alone " WHERE UserID =
    // ?".
    QString where = condition;
    auto add = [&where](const QString& term) {
        where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        where += term;
    };
    QVariantList params;
    QString cipher;
    // The first key passed decides alone; a later one is not tried even if the first matches
    // nothing. An empty user name counts as passed: it searches for an empty name and does not
    // fall through to the account name.
    if (userID) {
        add(QStringLiteral("UserID = ?"));
        params << *userID;
    } else if (nrvUserID) {
        add(QStringLiteral("NRVUserID = ?"));
        params << *nrvUserID;
    } else if (userName) {
        add(conn.dialect().ciEquals(QStringLiteral("UserName"), QStringLiteral("?")));
        params << *userName;
    } else if (ntUserName) {
        if (ntUserName->isEmpty())
            return false;
        cipher = encipher(*ntUserName);
        add(QStringLiteral("NTUserName = ?"));
        params << cipher;
    } else {
        return false;
    }
    rs.open(conn, QStringLiteral("SELECT * FROM ") + kUserTable + where + order, params);
    // Only the account lookup has set the cipher, so only its rows are narrowed further. This test
    // mirrors the order of the branches above and must change with them. True means that the query
    // ran, not that it found a row, so callers still check eof().
    if (!userID && !nrvUserID && !userName)
        filterExactAccount(rs, cipher);
    return true;
}

// Starts with its own WHERE, which is how openByKey knows to append the key with AND.
const QString kActiveCondition = QStringLiteral(" WHERE Active <> 0");
// Highest level first; a row without a level last on both engines.
QString levelOrder()
{
    // The id breaks ties, because callers read only the first row: of users 7 and 4 on the same
    // level, 4 is taken every time.
    return QStringLiteral(" ORDER BY ") + gMainConnection().dialect().orderDesc(QStringLiteral("ZAVAccessLevel"))
        + QStringLiteral(", UserID");
}

}  // namespace

int GetUserSettings(UserRecord& record, std::optional<int> userID, const std::optional<QString>& userName,
                    const std::optional<QString>& ntUserName)
{
    try {
        db::Recordset rs;
        if (!openByKey(rs, kActiveCondition, levelOrder(), userID, std::nullopt, userName, ntUserName) || rs.eof())
            return -1;
        // Null in one of these three columns fails the lookup, while the optional text columns
        // below simply read as empty.
        for (const char* column : {"UserName", "ZAVAccessLevel", "SendIMTENotifications"})
            if (rs.isNull(QString::fromLatin1(column)))
                throwInvalidNull(QString::fromLatin1(column));
        // Filled apart and handed over whole, so a failure leaves the record as it was.
        UserRecord user;
        user.UserID = rs.value(QStringLiteral("UserID")).toInt();
        user.UserName = rs.text(QStringLiteral("UserName"));
        user.NTUserName = decipher(textOrEmpty(rs, QStringLiteral("NTUserName")));
        user.ZAVAccessLevel = static_cast<short>(rs.value(QStringLiteral("ZAVAccessLevel")).toInt());
        const QString email = textOrEmpty(rs, QStringLiteral("EmailContact"));
        // NewUserAccount stores an empty address without enciphering it, so an empty one must not
        // be deciphered here.
        if (!email.isEmpty())
            user.EmailContact = decipher(email);
        user.UserRole = textOrEmpty(rs, QStringLiteral("UserRole"));
        user.UserLocation = textOrEmpty(rs, QStringLiteral("UserLocation"));
        user.UserDiscipline = textOrEmpty(rs, QStringLiteral("UserDiscipline"));
        user.SendIMTENotifications = flagValue(rs.value(QStringLiteral("SendIMTENotifications"))) != 0;
        record = user;
        return user.UserID;
    } catch (const std::exception& error) {
        const QString title = QStringLiteral("ZAV - Get User Settings");
        // The box names the key that was searched for. A failed lookup by user name shows no box;
        // the -1 is its only sign.
        if (userID)
            ShowError(title, error, QStringLiteral(" <%1>").arg(*userID));
        else if (!userName && ntUserName)
            ShowError(title, error, QStringLiteral(" <%1>").arg(*ntUserName));
        return -1;
    }
}

int LoginUser(UserRecord& record, const QString& ntUserName)
{
    return GetUserSettings(record, std::nullopt, std::nullopt, ntUserName);
}

QString GetUserField(const QString& columnName, std::optional<int> userID, std::optional<int> nrvUserID,
                     const std::optional<QString>& userName, const std::optional<QString>& ntUserName)
{
    try {
        db::Recordset rs;
        // No condition and no order are passed, so inactive users are found too, and of several
        // matching rows whichever the database returns first is read.
        if (!openByKey(rs, QString(), QString(), userID, nrvUserID, userName, ntUserName) || rs.eof())
            return QString();
        if (rs.isNull(columnName))
            return QString();
        const QString value = rs.text(columnName);
        // The caller may write the column name in any letter case, so a plain comparison could
        // hand out cipher text.
        if (columnName.compare(QLatin1String("NTUserName"), Qt::CaseInsensitive) == 0
            || columnName.compare(QLatin1String("EmailContact"), Qt::CaseInsensitive) == 0)
            return decipher(value);
        return value;
    } catch (const std::exception&) {
        return QString();
    }
}

int GetActiveUserID(const std::optional<QString>& userName, const std::optional<QString>& ntUserName)
{
    try {
        db::Recordset rs;
        if (!openByKey(rs, kActiveCondition, levelOrder(), std::nullopt, std::nullopt, userName,
                       userName ? std::nullopt : ntUserName)
            || rs.eof())
            return -1;
        return rs.value(QStringLiteral("UserID")).toInt();
    } catch (const std::exception&) {
        return -1;
    }
}

QString CompleteUserName(const QString& typed)
{
    if (typed.isEmpty())
        return QString();
    try {
        db::Connection& conn = gMainConnection();
        db::Recordset rs;
        // Wildcards in the typed text are escaped to stand for themselves; only the % appended
        // here is a wildcard. Typing "Mar" takes the first name, in name order, that begins with
        // "Mar".
        rs.open(conn,
                QStringLiteral("SELECT UserName FROM tblZAV_UserAccess WHERE ")
                    + conn.dialect().like(QStringLiteral("UserName"), QStringLiteral("?"))
                    + QStringLiteral(" ORDER BY ") + userNameOrder(),
                {db::SqlDialect::escapeLike(typed) + QLatin1Char('%')});
        return rs.eof() ? QString() : rs.text(QStringLiteral("UserName"));
    } catch (const std::exception&) {
        return QString();
    }
}

// An Administrator's, but for the first account of a new database (the
// set-up's first administrator).
const LevelLimit kNewUserAccount{"NewUserAccount", kLevelAdministrator, Writes{"tblZAV_UserAccess"}};
const OpenRoutine kOpenFirstUserAccount{"NewUserAccount (the first one)",
                                        "the set-up stores the first administrator before any user is stored", Writes{"tblZAV_UserAccess"},
                                        NoUserStored, ""};

int NewUserAccount(const UserRecord& record)
{
    const QString title = QStringLiteral("ZAV - New User Account");
    QString why;
    // The opening for an empty user table is tried first. Only when it stays shut does the
    // Administrator limit decide, and it then supplies the reason shown in the box.
    Permit permit = kOpenFirstUserAccount.open();
    if (!permit)
        permit = kNewUserAccount.openOn(gMainConnection(), why);
    if (!permit) {
        ui::msgBox(why, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return -1;
    }
    try {
        db::Connection& conn = gMainConnection();
        const QString account = encipher(record.NTUserName);
        db::Recordset rs;
        rs.open(conn, QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE NTUserName = ?"), {account});
        // The search covers inactive users as well, so an account once stored cannot be added
        // again under a new id. A duplicate ends in -1 without a box, unlike a refusal or a
        // failure.
        filterExactAccount(rs, account);
        if (!rs.eof())
            return -1;
        const qint64 newID = db::nextKey(conn, kUserTable, QStringLiteral("UserID"));
        rs.addNew();
        rs.setValue(QStringLiteral("UserID"), newID);
        rs.setValue(QStringLiteral("UserName"), record.UserName);
        rs.setValue(QStringLiteral("NTUserName"), account);
        rs.setValue(QStringLiteral("NRVUserID"), 0);
        // Empty stays empty instead of becoming the cipher of an empty text, which is what the
        // readers test for before they decipher.
        rs.setValue(QStringLiteral("EmailContact"),
                    record.EmailContact.isEmpty() ? QString() : encipher(record.EmailContact));
        rs.setValue(QStringLiteral("UserRole"), record.UserRole);
        rs.setValue(QStringLiteral("UserLocation"), record.UserLocation);
        rs.setValue(QStringLiteral("UserDiscipline"), record.UserDiscipline);
        rs.setValue(QStringLiteral("ZAVAccessLevel"), int(record.ZAVAccessLevel));
        rs.setValue(QStringLiteral("RiskAlertLevel"), 1);
        rs.setValue(QStringLiteral("PriorityAlertLevel"), 0);
        rs.setValue(QStringLiteral("SendIMTENotifications"), record.SendIMTENotifications ? 1 : 0);
        rs.setValue(QStringLiteral("Active"), 1);
        rs.update();
        // Another user may have taken the number meanwhile; the row holds the one used.
        return rs.value(QStringLiteral("UserID")).toInt();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - New User Account"), error);
        return -1;
    }
}

}  // namespace zav
