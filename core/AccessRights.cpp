#include "core/AccessRights.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"

namespace zav {

namespace {

// Why the last read of the stored level failed; empty when it was read.
QString gLevelUnread;

}  // namespace

QString StoredLevelUnread()
{
    return gLevelUnread;
}

int StoredAccessLevel()
{
    gLevelUnread.clear();
    if (gCurrentUser.UserID <= 0)
        return -1;
    try {
        db::Connection& conn = gMainConnection();
        const QVariant level = db::scalar(
            conn,
            QStringLiteral("SELECT ZAVAccessLevel FROM tblZAV_UserAccess WHERE UserID = ? AND ")
                + conn.dialect().flagTrue(QStringLiteral("Active")),
            {gCurrentUser.UserID});
        return level.isValid() ? level.toInt() : -1;
    } catch (const std::exception&) {
        // Unreadable: no right can be shown, so none is granted, and the
        // user is told the connection failed, not that his level is short.
        gLevelUnread = QStringLiteral(
            "Your access level could not be read, so nothing was changed: the connection to the database was lost "
            "or the database server cannot be reached. Please try again later; if this goes on, ask your "
            "administrator to check the database server.");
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

LevelLimit::LevelLimit(const char* routine, int level) : level_(level)
{
    declared().insert(QString::fromLatin1(routine), level);
}

bool LevelLimit::allows(const QString& title) const
{
    return CheckAccessLevel(level_, title);
}

bool LevelLimit::allowsQuietly() const
{
    return StoredAccessLevel() >= level_;
}

bool LevelLimit::allowsTelling(QString& why) const
{
    if (allowsQuietly())
        return true;
    why = StoredLevelUnread().isEmpty() ? AccessLevelRefusal(level_) : StoredLevelUnread();
    return false;
}

QMap<QString, int> LevelLimitedRoutines()
{
    return declared();
}

OpenRoutine::OpenRoutine(const char* routine, const char* reason)
{
    declaredOpen().insert(QString::fromLatin1(routine), QString::fromLatin1(reason));
}

QMap<QString, QString> OpenRoutines()
{
    return declaredOpen();
}

}  // namespace zav
