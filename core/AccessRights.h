#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <QString>

// Access levels checked where the work is done. A window hides or locks what
// a level may not do, but a routine can be reached in other ways, and the
// level kept in gCurrentUser since the login stays as it was when an
// Administrator demotes or removes that user meanwhile.
namespace zav {

struct RowAsRead;

// The access level of the logged-in user as stored now: his active row of
// tblZAV_UserAccess; -1 when there is none or it cannot be read.
int StoredAccessLevel();
// Why the last StoredAccessLevel() could not read the level (a lost
// connection, in words); empty when it read it.
QString StoredLevelUnread();

// True when the logged-in user's stored level is at least `level`
// (kLevelOfficer or kLevelAdministrator). Otherwise a box titled `title`
// says who may make the change, and the result is false.
bool CheckAccessLevel(int level, const QString& title);
// What that box says for `level`.
QString AccessLevelRefusal(int level);

// The level of a routine that the windows limit to a level, declared once at
// namespace scope of the file that defines the routine:
//   const LevelLimit kSaveROCriteria{"SaveROCriteria", kLevelOfficer};
// and checked by the routine itself before it writes anything:
//   if (!kSaveROCriteria.allows(title)) return false;
// Every declaration is listed by LevelLimitedRoutines(), against which the
// tests hold their table of such routines, so that none goes untested.
class LevelLimit
{
public:
    LevelLimit(const char* routine, int level);
    int level() const { return level_; }
    // CheckAccessLevel with this routine's level.
    bool allows(const QString& title) const;
    // The same without a box, for a routine that leaves the change silently.
    bool allowsQuietly() const;
    // The same without a box, for a routine that shows none and leaves the
    // words to its caller: refused, `why` holds the box's text.
    bool allowsTelling(QString& why) const;

private:
    int level_;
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

// A routine whose name says it changes something but that no level limits,
// declared once beside it with the reason, as a LevelLimit is:
//   const OpenRoutine kSendAll{"SendAll", "every user sends the notices due"};
// A state-changing routine that an area exports is either limited or open,
// and the tests hold every one of them to that.
class OpenRoutine
{
public:
    OpenRoutine(const char* routine, const char* reason);
};

// Every routine declared with an OpenRoutine in the libraries loaded, by
// name, with its reason.
QMap<QString, QString> OpenRoutines();

}  // namespace zav
