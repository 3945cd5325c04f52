#pragma once

#include "core/Globals.h"

// The monitor's checks of the logged-in user's outstanding work, in their
// fixed groups. Every check of a group runs, in the group's order, even when
// an earlier one already found something; a group is true when any was.
// Checks of modules not built find nothing.
namespace zav {

// Improvement requests and actions due within three days, any alert of the
// user, equipment due or expired.
bool RunUrgentChecks(const UserRecord& user);
// Anything issued or assigned to the user, and the user's alerts.
bool RunOutstandingChecks(const UserRecord& user);
// The outstanding group, then the equipment.
bool RunRespondChecks(const UserRecord& user);
// Actions and improvement requests outstanding.
bool RunQuietChecks(const UserRecord& user);

}  // namespace zav
