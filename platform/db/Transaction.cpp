#include "platform/db/Transaction.h"

#include <vector>

namespace zav::db {

namespace {
QString savepointName(int level)
{
    return QStringLiteral("zav_tx%1").arg(level);
}

struct Waiting
{
    const Connection* connection;
    std::function<void()> told;
};
thread_local std::vector<Waiting> waiting;
}  // namespace

void Transaction::whenEnded(Connection& connection, std::function<void()> told)
{
    if (connection.transactionDepth_ == 0) {
        told();
        return;
    }
    waiting.push_back({&connection, std::move(told)});
}

void Transaction::ended()
{
    if (savepoint_)
        return;
    std::vector<Waiting> now;
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (it->connection == &connection_) {
            now.push_back(std::move(*it));
            it = waiting.erase(it);
        } else {
            ++it;
        }
    }
    // It may run while an exception leaves the transaction: nothing escapes.
    for (const Waiting& w : now) {
        try {
            w.told();
        } catch (...) {
        }
    }
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    if (!connection.isOpen())
        throw DbError(QString::fromLatin1(errc::kClosed),
                      QStringLiteral("Operation is not allowed when the object is closed."));
    // Changes waiting belong to the transaction around this one: they are
    // checked before it begins, so that undoing this one never meets them.
    if (connection.changesWaiting())
        connection.sendAlongNow();
    const int level = connection.transactionDepth_ + 1;
    // A transaction that the caller began with exec("BEGIN") is outer to ours.
    savepoint_ = level > 1 || connection.inTransaction();
    if (savepoint_)
        connection.exec(QStringLiteral("SAVEPOINT ") + savepointName(level));
    else
        connection.exec(connection.engine() == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                              : QStringLiteral("BEGIN"));
    level_ = level;
    connection.transactionDepth_ = level;
    epoch_ = connection.epoch_;
    failures_ = connection.failures_;
    active_ = true;
}

Transaction::~Transaction()
{
    if (!isActive()) {
        // Lost with its connection: what waited for its end is due now.
        if (active_) {
            active_ = false;
            ended();
        }
        return;
    }
    try {
        finish(false);
    } catch (const DbError&) {
        // Nothing to report to here; a connection that cannot roll back has
        // lost its transaction anyway.
    }
}

bool Transaction::isActive() const
{
    return active_ && connection_.isOpen() && connection_.epoch_ == epoch_;
}

void Transaction::commit()
{
    finish(true);
}

void Transaction::rollback()
{
    finish(false);
}

void Transaction::finish(bool commit)
{
    if (!isActive()) {
        active_ = false;
        throw DbError(QString::fromLatin1(errc::kBadArguments), QStringLiteral("The transaction is not open."));
    }
    if (connection_.transactionDepth_ != level_)
        throw DbError(QString::fromLatin1(errc::kBadArguments),
                      QStringLiteral("An inner transaction is still open."));
    active_ = false;
    connection_.transactionDepth_ = level_ - 1;
    struct EndedGuard
    {
        Transaction& t;
        ~EndedGuard() { t.ended(); }
    } endedGuard{*this};
    const QString sp = savepointName(level_);
    auto undo = [&] {
        if (savepoint_) {
            connection_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
            connection_.exec(QStringLiteral("RELEASE SAVEPOINT ") + sp);
            // What failed in here is undone; the outer transaction may go on.
            connection_.failures_ = failures_;
        } else {
            connection_.exec(QStringLiteral("ROLLBACK"));
        }
    };
    if (!commit) {
        undo();
        return;
    }
    // What waits is sent and checked before anything is stored.
    if (connection_.changesWaiting()) {
        try {
            connection_.sendAlongNow();
        } catch (const DbError&) {
            try {
                undo();
            } catch (const DbError&) {
                // The first error is the one to report.
            }
            throw;
        }
    }
    // PostgreSQL answers COMMIT of a transaction in which a statement failed
    // with a silent rollback; report it as the failure it is, and keep SQLite
    // from storing half of the work in the same case.
    if (connection_.transactionAborted() || connection_.failures_ != failures_) {
        undo();
        throw DbError(QStringLiteral("25P02"),
                      QStringLiteral("The transaction was rolled back because a statement in it failed."));
    }
    try {
        connection_.exec(savepoint_ ? QStringLiteral("RELEASE SAVEPOINT ") + sp : QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        if (connection_.inTransaction()) {
            try {
                undo();
            } catch (const DbError&) {
                // The first error is the one to report.
            }
        }
        throw;
    }
}

}  // namespace zav::db
