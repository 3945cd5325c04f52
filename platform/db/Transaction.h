#pragma once

#include "platform/db/Connection.h"

#include <functional>

namespace zav::db {

// A transaction on one connection: begun on construction, rolled back on
// destruction unless commit() was called. Transactions nest: an inner one is
// a savepoint, committed into (or rolled back out of) the outer one, and must
// end before the outer one does. On SQLite the outermost one takes the write
// lock at once (BEGIN IMMEDIATE), so that two writers queue instead of one of
// them failing half-way.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws when the transaction cannot be committed; it is then rolled back.
    // A transaction in which a statement failed (and was not undone by an
    // inner transaction's rollback) is never committed, on either engine:
    // commit() rolls it back and throws (25P02), as PostgreSQL does anyway.
    void commit();
    void rollback();
    bool isActive() const;

    // Runs `told` once the outermost Transaction open on `connection` has
    // ended, committed or not, or now when none is open: a box that waits
    // for the user must not keep other desks out (SQLite's write lock, the
    // server's row holds) while it waits.
    static void whenEnded(Connection& connection, std::function<void()> told);

private:
    void finish(bool commit);
    void ended();

    Connection& connection_;
    int level_ = 0;
    quint64 epoch_ = 0;
    bool active_ = false;
    bool savepoint_ = false;  // false: the outermost BEGIN ... COMMIT
    quint64 failures_ = 0;    // the connection's failure count after the begin
};

}  // namespace zav::db
