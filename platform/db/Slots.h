#pragma once

#include "platform/db/Connection.h"

namespace zav::db {

// The program's five connection slots, one connection each, process-wide.
inline constexpr int kNRVSlot = 1;      // the sibling product's user database
inline constexpr int kMainSlot = 2;     // the program's own database
inline constexpr int kMasterSlot = 3;   // the server's maintenance database (migration)
inline constexpr int kMigrateSlot = 4;  // the new server database being filled (migration)
inline constexpr int kVaultSlot = 5;    // the sibling product's vault, read only

// The connection of slot n (1..5); throws DbError for any other n. Slots are
// used from the user-interface thread only.
Connection& slot(int n);
// Closes every slot.
void closeAll();

}  // namespace zav::db
