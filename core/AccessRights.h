#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>
#include <QString>

// Access levels checked where the work is done. A window hides or locks what
// a level may not do, but a routine can be reached in other ways, and the
// level kept in gCurrentUser since the login stays as it was when an
// Administrator demotes or removes that user meanwhile.
namespace zav {

struct RowAsRead;

namespace db {
class Connection;
class RowStore;
class WriteScope;
}  // namespace db

// The access level of the logged-in user as stored now: his active row of
// tblZAV_UserAccess; -1 when there is none or it cannot be read.
int StoredAccessLevel();
// Why the last StoredAccessLevel() could not read the level (a lost
// connection, in words); empty when it read it.
QString StoredLevelUnread();
// What a logged-in user is told whose stored row is inactive or gone: he
// changes nothing, at any level, through any routine.
QString RemovedUserRefusal();

// True when the logged-in user's stored level is at least `level`
// (kLevelOfficer or kLevelAdministrator). Otherwise a box titled `title`
// says who may make the change, and the result is false.
bool CheckAccessLevel(int level, const QString& title);
// What that box says for `level`.
QString AccessLevelRefusal(int level);

// The tables a routine changes, declared beside its level or reason, so
// that its permit lets it change those and no other:
//   const LevelLimit kSaveROMatrix{"SaveROMatrix", kLevelOfficer, Writes{"tblZAV_ROMatrix"}};
// The set-up, an upgrade or a migration, which make the schema itself,
// declare Writes::wholeSchema(); no other routine does. A routine whose
// level guards files only, never the database, declares Writes::filesOnly().
// A routine that takes rows out of a table says so as well, and may delete
// from no other (the server's groups get DELETE only where it is declared):
//   Writes{"tblRisk_Impacts"}.deletingFrom({"tblRisk_Impacts"})
class Writes
{
public:
    Writes(std::initializer_list<const char*> tables);
    static Writes wholeSchema();
    static Writes filesOnly();
    // These tables are written too.
    Writes deletingFrom(std::initializer_list<const char*> tables) const;
    const QStringList& tables() const { return tables_; }
    const QStringList& deletes() const { return deletes_; }
    bool isWholeSchema() const { return whole_; }

private:
    friend class Permit;
    Writes() = default;
    QStringList tables_;
    QStringList deletes_;
    bool whole_ = false;
};

// What lets a routine change stored data. platform/db refuses every change
// outside a write scope (platform/db/WriteScope.h), and only a permit opens
// one: a routine that writes opens its permit first, writes only while the
// permit is granted, and the permit holds the scope until it ends:
//   const Permit permit = kSaveROCriteria.open(title);
//   if (!permit)
//       return false;
// A permit is granted once it has checked what it checks (the stored level
// of a LevelLimit, the condition of an OpenRoutine); refused, it opens no
// scope and refusal() holds the words for the user. It covers the main
// connection; cover() adds another one the routine writes through (a
// migration's target, the server's maintenance database). Either way it
// lets the routine change the tables it declares (Writes) and no other.
class Permit
{
public:
    Permit();  // refused, with no words
    Permit(Permit&& other) noexcept;
    Permit& operator=(Permit&& other) noexcept;
    ~Permit();

    explicit operator bool() const { return granted_; }
    const QString& refusal() const { return refusal_; }
    // Whether the permit showed its refusal in a box itself (a removed
    // user's), so that the routine shows none of its own.
    bool told() const { return told_; }
    // The stored level a LevelLimit's permit was checked against; -1 for
    // an open one.
    int storedLevel() const { return storedLevel_; }
    // While granted, the routine may write through `connection` too.
    void cover(db::Connection& connection);
    // The same grant over `connection`, for a step the routine hands its
    // permit on to: the step writes what this permit declares.
    Permit handedOn(db::Connection& connection) const;

private:
    friend class LevelLimit;
    friend class OpenRoutine;
    static Permit granted(const QString& routine, const Writes& writes);
    static Permit refused(const QString& why);

    bool granted_ = false;
    bool told_ = false;
    int storedLevel_ = -1;
    QString refusal_;
    QString routine_;
    QStringList tables_;
    QStringList deletes_;
    bool wholeSchema_ = false;
    std::vector<std::unique_ptr<db::WriteScope>> scopes_;
};

// The logged-in user's stored level, read along with the next query that a
// save sends anyway (db::Connection::selectAlongWithNext), so that the check
// costs no round trip of its own. Read before the save writes anything.
class StoredLevelAlong
{
public:
    explicit StoredLevelAlong(db::Connection& connection);
    // The level as read (-1: none, or unreadable); read now when no query
    // has carried it yet.
    int level() const;

private:
    db::Connection& connection_;
    std::shared_ptr<const db::RowStore> rows_;
};

// The level of a routine that stores a change, declared once at namespace
// scope of the file that defines the routine, with the tables it changes:
//   const LevelLimit kSaveROCriteria{"SaveROCriteria", kLevelOfficer, Writes{"tblZAV_ROCriteria"}};
// and opened by the routine itself before it writes anything. A routine
// whose rule depends on the state of the record it changes declares one per
// rule ("SaveReviewMeeting (held or cancelled)") and opens the one the
// state as read calls for. Every declaration is listed by
// LevelLimitedRoutines(), which the tests run at each level.
class LevelLimit
{
public:
    LevelLimit(const char* routine, int level, Writes writes);
    int level() const { return level_; }
    // Granted when the stored level is at least this routine's; refused, a
    // box titled `title` says who may make the change.
    Permit open(const QString& title) const;
    // The same without a box, for a routine that leaves the change silently.
    Permit openQuietly() const;
    // The same without a box, for a routine that shows none and leaves the
    // words to its caller: refused, `why` holds the box's text.
    Permit openTelling(QString& why) const;
    // The same as open(), against a level read along with the save's own
    // first query.
    Permit open(const QString& title, const StoredLevelAlong& stored) const;
    // For a step that writes through `connection` on its caller's work (the
    // set-up's, a migration's): under the permit the caller hands on when it
    // is granted, else by this limit, as openTelling(), covering `connection`.
    // Never because the connection can write already: a scope is the
    // routine's alone.
    Permit openOn(db::Connection& connection, const Permit& caller, QString& why) const;

private:
    Permit grantedOrNot(int stored) const;

    QString routine_;
    int level_;
    Writes writes_;
};

// Every routine declared with a LevelLimit in the libraries loaded, by name.
QMap<QString, int> LevelLimitedRoutines();

// Whether a save writing `value` to `field` changes it from the row as read,
// for a routine that lets a level change some fields only: not the same
// value shown (SameValueShown in core/ValueShown.h).
bool ChangesFieldAsRead(const RowAsRead& read, const QString& field, const QVariant& value);

// The boxes whose columns a save changes from the row as read, of the writes
// given as ("<box>|<column>", value). A column that `placeList` names is a
// list of places left without a choice, unchanged while both its value and
// the stored one are 0 or below.
QStringList ChangedBoxesAsRead(const RowAsRead& read, const QList<std::pair<QString, QVariant>>& writes,
                               const std::function<bool(const QString& column)>& placeList = {});

// A routine that stores a change at every level, declared once beside it
// with the reason and the tables it changes, as a LevelLimit is:
//   const OpenRoutine kSendAll{"SendAll", "every user sends the notices due", Writes{"tblZAV_Notices"}};
// A routine that stores nothing declares none.
// and opened by the routine before it writes. Where the reason is a
// condition (such as "before any user is stored", or "an open item's"), the
// permit checks it, of the record the routine names, and is refused with
// `refusal` when it does not hold.
// Every level is not every user: a logged-in user whose stored row is
// inactive or gone is refused (RemovedUserRefusal, in a box the permit
// shows). That row is read along with the condition's own query, or with
// the save's first query where the routine passes a StoredLevelAlong, so
// the check costs no exchange of its own there. Before login, the set-up's
// first account ("before any user is stored"), a condition that reads the
// stored level itself and the routines that make the schema check no row.
class OpenRoutine
{
public:
    using Condition = std::function<bool(const QVariant& record)>;
    OpenRoutine(const char* routine, const char* reason, Writes writes);
    OpenRoutine(const char* routine, const char* reason, Writes writes, Condition condition, const char* refusal);
    Permit open(const QVariant& record = {}) const;
    // The same against the stored row read along with the save's own first
    // query.
    Permit open(const StoredLevelAlong& stored, const QVariant& record = {}) const;
    // For a step that writes through `connection` on its caller's work:
    // under the permit the caller hands on when it is granted (no caller:
    // nullptr), else as open(), covering `connection` too.
    Permit openOn(db::Connection& connection, const Permit* caller = nullptr) const;
    // The permit over `connection` alone, for a routine that writes through
    // a connection of its own and never the main one.
    Permit openOnly(db::Connection& connection, const QVariant& record = {}) const;

private:
    bool allowed(const StoredLevelAlong* stored, const QVariant& record, Permit& refusal) const;
    Permit checked(const StoredLevelAlong* stored, const QVariant& record) const;

    QString routine_;
    Writes writes_;
    Condition condition_;
    QString refusal_;
    // Whether the logged-in user's stored row is checked (see above).
    bool checksUser_ = true;
};

// The condition of the set-up's first steps: no user is stored yet.
bool NoUserStored(const QVariant& = {});
// The condition of the server's set-up outside the set-up's and the
// migration's own work: the logged-in user is stored as an Administrator.
bool AdministratorStored(const QVariant& = {});

// Every routine declared with an OpenRoutine in the libraries loaded, by
// name, with its reason.
QMap<QString, QString> OpenRoutines();

// A declaration as its routine makes it: the level of a LevelLimit (-1 for
// an OpenRoutine, whose reason is given instead) and the tables declared.
struct DeclaredRoutine
{
    int level = -1;
    QString reason;
    QStringList tables;
    QStringList deletes;  // of those, the ones it deletes from
    bool wholeSchema = false;
    // An OpenRoutine whose condition only an Administrator or the set-up
    // before any user meets (AdministratorStored, NoUserStored).
    bool administratorsOnly = false;
};
// Every routine declared with a LevelLimit or an OpenRoutine, by name.
QMap<QString, DeclaredRoutine> DeclaredRoutines();

}  // namespace zav
