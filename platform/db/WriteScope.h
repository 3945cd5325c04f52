#pragma once

#include <QString>
#include <memory>

namespace zav {
class Permit;
}

namespace zav::db {

class Connection;

// Where a connection may change stored data. Every statement that changes
// it (INSERT, UPDATE, DELETE, REPLACE, the schema's CREATE, ALTER, DROP and
// TRUNCATE, GRANT and REVOKE, the server's CREATE DATABASE or ROLE, a WITH
// that writes, a PRAGMA that sets what the file keeps such as user_version),
// whether run through Connection::exec or select, through a Recordset's
// update, addNew or deleteCurrent, or any other way, is refused while no
// write scope is open on its connection: nothing is sent, and it throws
// DbError kNoPermit with words for the user (the statement goes to the log
// only). Reads, BEGIN, COMMIT, ROLLBACK, SAVEPOINT and RELEASE, SET, and
// what a connection runs on itself when it opens are no changes.
//
// A scope is opened by a permit only (core/AccessRights.h): a routine that
// writes first opens the permit that allows it, and the permit, once it has
// checked what it checks, holds a scope on each connection it writes
// through until it ends. Scopes nest: the connection may write while any is
// open.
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
    WriteScope(Connection& connection, Key);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    bool covers(const Connection& connection) const;

private:
    std::shared_ptr<int> scopes_;  // the connection's count of open scopes
};

// Whether a statement changes stored data in the sense above.
bool ChangesStoredData(const QString& sql);

}  // namespace zav::db
