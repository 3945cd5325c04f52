#include "core/AccessRights.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"

#include <QDateTime>
#include <QRegularExpression>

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

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool truthOf(const QVariant& v)
{
    if (isNull(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        bool number = false;
        const double n = text.toDouble(&number);
        return number ? n != 0 : text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toDouble() != 0;
}

// One spelling for a value as either engine reads it back or a save gives it.
QString canonical(const QVariant& v)
{
    if (isNull(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime at = v.toDateTime();
        return at.time() == QTime(0, 0) ? at.date().toString(Qt::ISODate) : at.toString(Qt::ISODate);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    default:
        break;
    }
    static const QRegularExpression midnight(QStringLiteral(R"(^(\d{4}-\d\d-\d\d)[T ]00:00(:00(\.0+)?)?$)"));
    const QString text = v.toString();
    const QRegularExpressionMatch day = midnight.match(text);
    return day.hasMatch() ? day.captured(1) : text;
}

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

bool ChangesFieldAsRead(const RowAsRead& read, const QString& field, const QVariant& value)
{
    const QVariant stored = read.value(field);
    if (value.typeId() == QMetaType::Bool)
        return truthOf(stored) != value.toBool();
    const QString was = canonical(stored);
    const QString now = canonical(value);
    // A key or number left Null is shown as none: written back as 0 it is
    // no change the user made.
    if ((isNull(stored) && now == QLatin1String("0")) || (isNull(value) && was == QLatin1String("0")))
        return false;
    return was != now;
}

QStringList ChangedBoxesAsRead(const RowAsRead& read, const QList<std::pair<QString, QVariant>>& writes,
                               const std::function<bool(const QString& column)>& placeList)
{
    QStringList boxes;
    for (const auto& [boxAndColumn, value] : writes) {
        const QString column = boxAndColumn.section(QLatin1Char('|'), 1);
        if (!ChangesFieldAsRead(read, column, value))
            continue;
        if (placeList && placeList(column) && value.toInt() <= 0 && read.value(column).toInt() <= 0)
            continue;
        boxes << boxAndColumn.section(QLatin1Char('|'), 0, 0);
    }
    return boxes;
}

}  // namespace zav
