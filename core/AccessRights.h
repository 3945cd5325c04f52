#pragma once

#include <QString>

// Access levels checked where the work is done. A window hides or locks what
// a level may not do, but a routine can be reached in other ways, and the
// level kept in gCurrentUser since the login stays as it was when an
// Administrator demotes or removes that user meanwhile.
namespace zav {

// The access level of the logged-in user as stored now: his active row of
// tblZAV_UserAccess; -1 when there is none or it cannot be read.
int StoredAccessLevel();

// True when the logged-in user's stored level is at least `level`
// (kLevelOfficer or kLevelAdministrator). Otherwise a box titled `title`
// says who may make the change, and the result is false.
bool CheckAccessLevel(int level, const QString& title);

}  // namespace zav
