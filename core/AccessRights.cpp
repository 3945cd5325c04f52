/*
 * Decides whether a routine may change stored data and, when it may, opens the write scope it
 * writes under. Routines declare themselves in one shared map while their namespace-scope
 * constants are built; at run time the same constants turn a stored level or a condition into a
 * Permit. A granted Permit owns scopes limited to the declared tables, and a refused one carries
 * the words for the user. The level is read from the database, either by its own query or along
 * with another one, and a failed read leaves its text in a shared variable that the refusal is
 * then built from. That text belongs to the latest read, so it has to be picked up before another
 * read starts.
 */
#include "core/AccessRights.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/UserAccountsHold.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteScope.h"
#include "platform/ui/Prompt.h"

#include <optional>


namespace zav {

namespace {

// While a box waits for the user, no write scope is open: what runs
// meanwhile is covered by no permit of the routine that asked.
[[maybe_unused]] const bool kBoxesCloseScopes = [] {
    // Registered while static objects are initialised, so the guard is in place before any code in
    // main can show a box.
    ui::setBoxWaitGuard([] { return db::WriteScope::closeWhileBoxWaits(); });
    return true;
}();

// Why the last read of the stored level failed; empty when it was read.
QString gLevelUnread;

const char* const kLevelUnreadWords =
    "Your access level could not be read, so nothing was changed: the connection to the database was lost "
    "or the database server cannot be reached. Please try again later; if this goes on, ask your "
    "administrator to check the database server.";

const char* const kRemovedWords =
    "Your user account is no longer active in Zavora, so nothing was changed. If you should still have access, "
    "please ask your administrator.";

// An inactive account yields no row, just like a missing one, so both end as level -1 and are
// refused alike.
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

QString RemovedUserRefusal()
{
    return QString::fromLatin1(kRemovedWords);
}

// Only queues the read. With no user logged in, or when queueing throws, rows_ stays null and
// level() falls back to a query of its own.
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
        // Empty column names mean that no query has carried the read yet, so it is sent now. A
        // carried read that found no row has names but a row count of 0, and gives -1 below
        // without another exchange.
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
    // Cleared before the early return as well, so that a failure text from an earlier read is not
    // shown for this one.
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

namespace {

// A refusal met inside a save's transaction is told once it has ended.
void tellRefusal(const QString& why, const QString& title)
{
    db::Transaction::whenEnded(gMainConnection(), [why, title] {
        ui::msgBox(why, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    });
}

}  // namespace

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

// A function-local static, because LevelLimit and OpenRoutine constants in other source files
// declare themselves during static initialisation, whose order across files is not fixed. The map
// is built on first use, whichever file comes first.
QMap<QString, DeclaredRoutine>& declared()
{
    static QMap<QString, DeclaredRoutine> routines;
    return routines;
}

void declare(const QString& routine, int level, const QString& reason, const Writes& writes,
             bool administratorsOnly = false)
{
    // The routine name is the key, so a second declaration under the same name replaces the first
    // one in the listings.
    declared().insert(routine, DeclaredRoutine{level, reason, writes.tables(), writes.deletes(), writes.isWholeSchema(),
                                               administratorsOnly});
}

// Conditions that only an Administrator, or the set-up before any user, meets.
bool administratorsOnly(const OpenRoutine::Condition& condition)
{
    // Recognises the two conditions by their function pointer. The same function wrapped in a
    // lambda would not match, and its routine would then have the user's row checked as well.
    const auto* f = condition.target<bool (*)(const QVariant&)>();
    return f && (*f == &AdministratorStored || *f == &NoUserStored);
}

}  // namespace

Writes::Writes(std::initializer_list<const char*> tables)
{
    for (const char* table : tables)
        tables_ << QString::fromLatin1(table);
}

Writes Writes::deletingFrom(std::initializer_list<const char*> tables) const
{
    // Works on a copy and leaves the original as it was. Deleting counts as writing:
    // Writes{"A"}.deletingFrom({"A", "B"}) has the tables A and B, with A listed once, and deletes
    // from both.
    Writes more = *this;
    for (const char* table : tables) {
        const QString name = QString::fromLatin1(table);
        more.deletes_ << name;
        if (!more.tables_.contains(name))
            more.tables_ << name;
    }
    return more;
}

Writes Writes::filesOnly()
{
    return Writes();
}

Writes Writes::wholeSchema()
{
    Writes all;
    all.whole_ = true;
    return all;
}

Permit::Permit() = default;
Permit::Permit(Permit&& other) noexcept = default;
Permit& Permit::operator=(Permit&& other) noexcept = default;
Permit::~Permit() = default;

Permit Permit::granted(const QString& routine, const Writes& writes)
{
    Permit permit;
    permit.granted_ = true;
    permit.routine_ = routine;
    permit.tables_ = writes.tables();
    permit.deletes_ = writes.deletes();
    permit.wholeSchema_ = writes.isWholeSchema();
    // Must come after the fields above are set: cover() does nothing on a permit not yet granted,
    // and it builds the scope from the routine name and tables.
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
    // One scope per connection is enough, so covering the same connection again changes nothing.
    for (const auto& scope : scopes_)
        if (scope->covers(connection))
            return;
    scopes_.push_back(std::make_unique<db::WriteScope>(
        connection, wholeSchema_ ? db::ScopeTables::wholeSchema(routine_) : db::ScopeTables(routine_, tables_, deletes_),
        db::WriteScope::Key{}));
}

// The step gets a scope of its own over the given connection, not the caller's scopes, and that
// scope ends with the step's permit. From a refused permit comes a refused one without words.
Permit Permit::handedOn(db::Connection& connection) const
{
    Permit step;
    if (!granted_)
        return step;
    step.granted_ = true;
    step.storedLevel_ = storedLevel_;
    step.routine_ = routine_;
    step.tables_ = tables_;
    step.deletes_ = deletes_;
    step.wholeSchema_ = wholeSchema_;
    step.cover(connection);
    return step;
}

LevelLimit::LevelLimit(const char* routine, int level, Writes writes)
    : routine_(QString::fromLatin1(routine)), level_(level), writes_(std::move(writes))
{
    declare(routine_, level, QString(), writes_);
}

// Expects to run straight after the read that gave `stored`, as the failure text is that read's.
// The words go from the most specific cause down: a failed read, then -1 for a logged-in user as a
// removed account, then a level too low. An Officer at an Administrator's limit is told that only
// an Administrator can make the change.
Permit LevelLimit::grantedOrNot(int stored) const
{
    const QString unread = StoredLevelUnread();
    const QString short_ = !unread.isEmpty()                          ? unread
                           : stored < 0 && gCurrentUser.UserID > 0 ? RemovedUserRefusal()
                                                                   : AccessLevelRefusal(level_);
    Permit permit = stored >= level_ ? Permit::granted(routine_, writes_) : Permit::refused(short_);
    permit.storedLevel_ = stored;
    return permit;
}

Permit LevelLimit::open(const QString& title) const
{
    QString why;
    Permit permit = openTelling(why);
    if (!permit)
        tellRefusal(why, title);
    return permit;
}

Permit LevelLimit::openQuietly() const
{
    QString why;
    return openTelling(why);
}

Permit LevelLimit::openTelling(QString& why) const
{
    Permit permit = grantedOrNot(StoredAccessLevel());
    if (!permit)
        why = permit.refusal();
    return permit;
}

Permit LevelLimit::open(const QString& title, const StoredLevelAlong& stored) const
{
    Permit permit = grantedOrNot(stored.level());
    if (!permit)
        tellRefusal(permit.refusal(), title);
    return permit;
}

Permit LevelLimit::openOn(db::Connection& connection, const Permit& caller, QString& why) const
{
    // A granted caller settles it: this limit's level is not checked, `why` stays untouched, and
    // the step may write the caller's declared tables, not this limit's.
    if (caller)
        return caller.handedOn(connection);
    Permit permit = openTelling(why);
    permit.cover(connection);
    return permit;
}

QMap<QString, int> LevelLimitedRoutines()
{
    QMap<QString, int> levels;
    for (auto it = declared().cbegin(); it != declared().cend(); ++it)
        if (it->level >= 0)
            levels.insert(it.key(), it->level);
    return levels;
}

OpenRoutine::OpenRoutine(const char* routine, const char* reason, Writes writes)
    : routine_(QString::fromLatin1(routine)), writes_(std::move(writes)), checksUser_(!writes_.isWholeSchema())
{
    declare(routine_, -1, QString::fromLatin1(reason), writes_);
}

OpenRoutine::OpenRoutine(const char* routine, const char* reason, Writes writes, Condition condition,
                         const char* refusal)
    : routine_(QString::fromLatin1(routine)), writes_(std::move(writes)), condition_(std::move(condition)),
      refusal_(QString::fromLatin1(refusal)),
      checksUser_(!writes_.isWholeSchema() && !administratorsOnly(condition_))
{
    declare(routine_, -1, QString::fromLatin1(reason), writes_, administratorsOnly(condition_));
}

bool OpenRoutine::allowed(const StoredLevelAlong* stored, const QVariant& record, Permit& refusal) const
{
    // Lives until the function returns, because `stored` may point at it. It is queued before the
    // condition runs, and its level is asked for only afterwards, so that the condition's query
    // can take it along.
    std::optional<StoredLevelAlong> own;
    const bool checksUser = checksUser_ && gCurrentUser.UserID > 0;
    if (checksUser && !stored)
        stored = &own.emplace(gMainConnection());
    // The condition's query, if it makes one, carries the read of the row.
    const bool holds = !condition_ || condition_(record);
    // Tested before the condition's result, so a removed user hears about the account and not
    // about the record, even when both fail. told_ then keeps the routine from showing a second
    // box.
    if (checksUser && stored->level() < 0) {
        const QString unread = StoredLevelUnread();
        const QString why = unread.isEmpty() ? RemovedUserRefusal() : unread;
        tellRefusal(why, QStringLiteral("Zavora"));
        refusal = Permit::refused(why);
        refusal.told_ = true;
        return false;
    }
    if (!holds) {
        refusal = Permit::refused(refusal_);
        return false;
    }
    return true;
}

Permit OpenRoutine::checked(const StoredLevelAlong* stored, const QVariant& record) const
{
    Permit refusal;
    return allowed(stored, record, refusal) ? Permit::granted(routine_, writes_) : std::move(refusal);
}

Permit OpenRoutine::open(const QVariant& record) const
{
    return checked(nullptr, record);
}

Permit OpenRoutine::open(const StoredLevelAlong& stored, const QVariant& record) const
{
    return checked(&stored, record);
}

Permit OpenRoutine::openOn(db::Connection& connection, const Permit* caller) const
{
    if (caller && *caller)
        return caller->handedOn(connection);
    // Opened without a record, so a condition that looks at one gets an invalid QVariant here.
    Permit permit = open();
    permit.cover(connection);
    return permit;
}

Permit OpenRoutine::openOnly(db::Connection& connection, const QVariant& record) const
{
    Permit permit;
    if (!allowed(nullptr, record, permit))
        return permit;
    // Filled in by hand instead of through Permit::granted(), which would also open a scope on the
    // main connection.
    permit.granted_ = true;
    permit.routine_ = routine_;
    permit.tables_ = writes_.tables();
    permit.deletes_ = writes_.deletes();
    permit.wholeSchema_ = writes_.isWholeSchema();
    permit.cover(connection);
    return permit;
}

bool AdministratorStored(const QVariant&)
{
    // A missing or unreadable level is -1 and so fails this test.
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
    QMap<QString, QString> reasons;
    for (auto it = declared().cbegin(); it != declared().cend(); ++it)
        if (it->level < 0)
            reasons.insert(it.key(), it->reason);
    return reasons;
}

QMap<QString, DeclaredRoutine> DeclaredRoutines()
{
    return declared();
}

}  // namespace zav
