#include "core/AccessRights.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/UserAccountsHold.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteScope.h"
#include "platform/ui/Prompt.h"


namespace zav {

namespace {

// Why the last read of the stored level failed; empty when it was read.
QString gLevelUnread;

const char* const kLevelUnreadWords =
    "Your access level could not be read, so nothing was changed: the connection to the database was lost "
    "or the database server cannot be reached. Please try again later; if this goes on, ask your "
    "administrator to check the database server.";

QString storedLevelQuery(const db::Connection& conn)
{
    return QStringLiteral("SELECT ZAVAccessLevel FROM tblZAV_UserAccess WHERE UserID = ? AND ")
        + conn.dialect().flagTrue(QStringLiteral("Active"));
}

}  // namespace

QString StoredLevelUnread()
{
    return gLevelUnread;
}

StoredLevelAlong::StoredLevelAlong(db::Connection& connection) : connection_(connection)
{
    if (gCurrentUser.UserID <= 0)
        return;
    try {
        rows_ = connection.selectAlongWithNext(storedLevelQuery(connection), {gCurrentUser.UserID});
    } catch (const std::exception&) {
        rows_.reset();
    }
}

int StoredLevelAlong::level() const
{
    if (!rows_)
        return StoredAccessLevel();
    gLevelUnread.clear();
    try {
        if (rows_->names().isEmpty())
            connection_.sendAlongNow();
    } catch (const std::exception&) {
        gLevelUnread = QString::fromLatin1(kLevelUnreadWords);
        return -1;
    }
    if (rows_->names().isEmpty() || rows_->rowCount() == 0)
        return -1;
    const QVariant level = rows_->value(0, 0);
    return level.isValid() ? level.toInt() : -1;
}

int StoredAccessLevel()
{
    gLevelUnread.clear();
    if (gCurrentUser.UserID <= 0)
        return -1;
    try {
        db::Connection& conn = gMainConnection();
        const QVariant level = db::scalar(conn, storedLevelQuery(conn), {gCurrentUser.UserID});
        return level.isValid() ? level.toInt() : -1;
    } catch (const std::exception&) {
        // Unreadable: no right can be shown, so none is granted, and the
        // user is told the connection failed, not that his level is short.
        gLevelUnread = QString::fromLatin1(kLevelUnreadWords);
        return -1;
    }
}

QString AccessLevelRefusal(int level)
{
    const QString who = level >= kLevelAdministrator ? QStringLiteral("an Administrator")
                                                     : QStringLiteral("an Administrator or a ZAV Officer");
    return QStringLiteral("Only %1 can make this change. Your access level does not allow it.").arg(who);
}

bool CheckAccessLevel(int level, const QString& title)
{
    if (StoredAccessLevel() >= level)
        return true;
    const QString unread = StoredLevelUnread();
    ui::msgBox(unread.isEmpty() ? AccessLevelRefusal(level) : unread, ui::Buttons::OKOnly, ui::Icon::Exclamation,
               title);
    return false;
}

namespace {

QMap<QString, int>& declared()
{
    static QMap<QString, int> routines;
    return routines;
}

QMap<QString, QString>& declaredOpen()
{
    static QMap<QString, QString> routines;
    return routines;
}

}  // namespace

Permit::Permit() = default;
Permit::Permit(Permit&& other) noexcept = default;
Permit& Permit::operator=(Permit&& other) noexcept = default;
Permit::~Permit() = default;

Permit Permit::granted()
{
    Permit permit;
    permit.granted_ = true;
    permit.cover(gMainConnection());
    return permit;
}

Permit Permit::refused(const QString& why)
{
    Permit permit;
    permit.refusal_ = why;
    return permit;
}

void Permit::cover(db::Connection& connection)
{
    if (!granted_)
        return;
    for (const auto& scope : scopes_)
        if (scope->covers(connection))
            return;
    scopes_.push_back(std::make_unique<db::WriteScope>(connection, db::WriteScope::Key{}));
}

LevelLimit::LevelLimit(const char* routine, int level) : level_(level)
{
    declared().insert(QString::fromLatin1(routine), level);
}

Permit LevelLimit::open(const QString& title) const
{
    QString why;
    Permit permit = openTelling(why);
    if (!permit)
        ui::msgBox(why, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    return permit;
}

Permit LevelLimit::openQuietly() const
{
    QString why;
    return openTelling(why);
}

Permit LevelLimit::openTelling(QString& why) const
{
    const int stored = StoredAccessLevel();
    const QString unread = StoredLevelUnread();
    Permit permit = stored >= level_ ? Permit::granted()
                                     : Permit::refused(unread.isEmpty() ? AccessLevelRefusal(level_) : unread);
    permit.storedLevel_ = stored;
    if (!permit)
        why = permit.refusal();
    return permit;
}

Permit LevelLimit::open(const QString& title, const StoredLevelAlong& stored) const
{
    const int level = stored.level();
    const QString unread = StoredLevelUnread();
    Permit permit = level >= level_ ? Permit::granted()
                                    : Permit::refused(unread.isEmpty() ? AccessLevelRefusal(level_) : unread);
    permit.storedLevel_ = level;
    if (!permit)
        ui::msgBox(permit.refusal(), ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    return permit;
}

Permit LevelLimit::openOn(db::Connection& connection, QString& why) const
{
    if (connection.canWrite()) {
        Permit covered;
        covered.granted_ = true;
        return covered;
    }
    Permit permit = openTelling(why);
    permit.cover(connection);
    return permit;
}

QMap<QString, int> LevelLimitedRoutines()
{
    return declared();
}

OpenRoutine::OpenRoutine(const char* routine, const char* reason)
{
    declaredOpen().insert(QString::fromLatin1(routine), QString::fromLatin1(reason));
}

OpenRoutine::OpenRoutine(const char* routine, const char* reason, Condition condition, const char* refusal)
    : condition_(std::move(condition)), refusal_(QString::fromLatin1(refusal))
{
    declaredOpen().insert(QString::fromLatin1(routine), QString::fromLatin1(reason));
}

Permit OpenRoutine::open(const QVariant& record) const
{
    if (condition_ && !condition_(record))
        return Permit::refused(refusal_);
    return Permit::granted();
}

Permit OpenRoutine::openOn(db::Connection& connection) const
{
    if (connection.canWrite()) {
        Permit covered;
        covered.granted_ = true;
        return covered;
    }
    Permit permit = open();
    permit.cover(connection);
    return permit;
}

Permit OpenRoutine::openOnly(db::Connection& connection, const QVariant& record) const
{
    if (condition_ && !condition_(record))
        return Permit::refused(refusal_);
    Permit permit;
    permit.granted_ = true;
    permit.cover(connection);
    return permit;
}

bool AdministratorStored(const QVariant&)
{
    return StoredAccessLevel() >= kLevelAdministrator;
}

bool NoUserStored(const QVariant&)
{
    try {
        // Read in the storing transaction, under the hold, so that two desks
        // never both store a first account; outside one it only tells early.
        db::Connection& conn = gMainConnection();
        if (conn.inTransaction())
            HoldUserAccounts(conn);
        return db::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM tblZAV_UserAccess")).toInt() == 0;
    } catch (const std::exception&) {
        // Unreadable: the condition cannot be shown to hold.
        return false;
    }
}

QMap<QString, QString> OpenRoutines()
{
    return declaredOpen();
}

}  // namespace zav
