#pragma once

#include "platform/db/Types.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace zav {
class Permit;
}

namespace zav::db {

class Connection;
struct TablesChanged;

// The tables a scope lets its connection change: those its routine
// declares, or, for the set-up, an upgrade or a migration that makes the
// schema itself, the whole schema, said so by name. Rows are taken out
// (DELETE, TRUNCATE, DROP TABLE) only of the tables it declares deleting
// from, so that a routine that adds and edits rows cannot remove them.
class ScopeTables
{
public:
    ScopeTables() = default;  // none
    ScopeTables(QString routine, QStringList tables, QStringList deletes = {});
    static ScopeTables wholeSchema(QString routine);

    const QString& routine() const { return routine_; }
    const QStringList& tables() const { return tables_; }
    const QStringList& deletes() const { return deletes_; }
    bool isWholeSchema() const { return whole_; }
    // Case-insensitive, as both engines match names written without quotes.
    bool covers(const QString& table) const;
    bool coversDelete(const QString& table) const;
    // Every table the change writes, and deleting from those it deletes from.
    bool covers(const TablesChanged& changed) const;

private:
    QString routine_;
    QStringList tables_;
    QStringList deletes_;
    bool whole_ = false;
};

// Where a connection may change stored data. Every statement that changes
// it (INSERT, UPDATE, DELETE, REPLACE, the schema's CREATE, ALTER, DROP and
// TRUNCATE, GRANT and REVOKE, the server's CREATE DATABASE or ROLE, a WITH
// that writes, a PRAGMA that sets what the file keeps such as user_version),
// whether run through Connection::exec or select, through a Recordset's
// update, addNew or deleteCurrent, or any other way, is refused unless a
// write scope open on its connection declares each table it changes:
// nothing is sent, and it throws DbError kNoPermit with words for the user
// (the statement goes to the log only). A change whose target is not a
// table (a database, a role, a grant) needs the whole schema. Reads, BEGIN,
// COMMIT, ROLLBACK, SAVEPOINT and RELEASE, SET, and what a connection runs
// on itself when it opens are no changes.
//
// A scope is opened by a permit only (core/AccessRights.h): a routine that
// writes first opens the permit that allows it, and the permit, once it has
// checked what it checks, holds a scope on each connection it writes
// through until it ends. Scopes nest: a change passes when any open scope
// declares its tables. While a box waits for the user no scope is open.
class WriteScope
{
public:
    // Only a permit makes one.
    class Key
    {
        Key() = default;
        friend class zav::Permit;
    };

    // A scope may outlive its connection (a test's, a migration's).
    WriteScope(Connection& connection, ScopeTables tables, Key);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    bool covers(const Connection& connection) const;
    const ScopeTables& tables() const { return tables_; }

    using Scopes = std::vector<const WriteScope*>;
    // Closes every scope open on this thread's connections until the result
    // is dropped, when they are open again: while a box waits for the user
    // nothing is covered by the permit of the routine that shows it.
    static std::shared_ptr<void> closeWhileBoxWaits();
    // A connection's list of open scopes, known for the above.
    static void track(const std::shared_ptr<Scopes>& scopes);

private:
    std::shared_ptr<std::vector<const WriteScope*>> scopes_;  // the connection's open scopes
    ScopeTables tables_;
};

// Whether a statement changes stored data in the sense above, read as the
// engine reads it (its comments and quotes).
bool ChangesStoredData(const QString& sql, Engine engine);
// The same, read as either engine would read it: a change if either would
// take it for one.
bool ChangesStoredData(const QString& sql);

// The tables a change writes, as the engine reads it, and of those the ones
// it takes rows out of (DELETE, TRUNCATE, DROP TABLE); `named` is false when
// some of its targets are not tables that it names (a database, a role, a
// view, a grant), which only the whole schema covers.
struct TablesChanged
{
    QStringList tables;
    QStringList deleted;
    bool named = true;
};
TablesChanged TablesChangedBy(const QString& sql, Engine engine);

}  // namespace zav::db
