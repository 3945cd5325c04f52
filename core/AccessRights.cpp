#include "core/AccessRights.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteScope.h"
#include "platform/ui/Prompt.h"

#include <QDateTime>
#include <QRegularExpression>

namespace zav {

namespace {

QString storedLevelQuery(const db::Connection& conn)
{
    return QStringLiteral("SELECT ZAVAccessLevel FROM tblZAV_UserAccess WHERE UserID = ? AND ")
        + conn.dialect().flagTrue(QStringLiteral("Active"));
}

}  // namespace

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
    try {
        if (rows_->names().isEmpty())
            connection_.sendAlongNow();
    } catch (const std::exception&) {
        return -1;
    }
    if (rows_->names().isEmpty() || rows_->rowCount() == 0)
        return -1;
    const QVariant level = rows_->value(0, 0);
    return level.isValid() ? level.toInt() : -1;
}

int StoredAccessLevel()
{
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
        // Unreadable: no right can be shown, so none is granted.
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
    ui::msgBox(AccessLevelRefusal(level), ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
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
    Permit permit = stored >= level_ ? Permit::granted() : Permit::refused(AccessLevelRefusal(level_));
    permit.storedLevel_ = stored;
    if (!permit)
        why = permit.refusal();
    return permit;
}

Permit LevelLimit::open(const QString& title, const StoredLevelAlong& stored) const
{
    const int level = stored.level();
    Permit permit = level >= level_ ? Permit::granted() : Permit::refused(AccessLevelRefusal(level_));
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
        return db::scalar(gMainConnection(), QStringLiteral("SELECT COUNT(*) FROM tblZAV_UserAccess")).toInt() == 0;
    } catch (const std::exception&) {
        // Unreadable: the condition cannot be shown to hold.
        return false;
    }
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
