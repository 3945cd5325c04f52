#pragma once

// A rule over several users' rows (an active Administrator remains, no user
// is stored yet) holds only when it is read in the transaction that stores
// the change, after every other such change has ended: two desks reading it
// at once would each find it kept by the other's row.
namespace zav {

namespace db {
class Connection;
}

// Holds the user accounts on `connection` until its transaction ends: a
// writer holding them waits here for another one's commit or rollback, and
// reads after it. Throws outside a transaction. On SQLite the transaction's
// own write lock, taken at its begin, is the hold.
void HoldUserAccounts(db::Connection& connection);

}  // namespace zav
