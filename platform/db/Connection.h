#pragma once

#include "platform/db/DbError.h"
#include "platform/db/RowStore.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Types.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace zav::db {

class WriteScope;

// Brings the engine's door of the connection that keeps this list of open
// scopes in line with it, as a scope opens or closes (none: nothing to do).
void followScopesOf(const void* scopes);

struct ConnectionParams
{
    Engine engine = Engine::SQLite;
    QString sqliteFile;  // SQLite: the database file
    // PostgreSQL: no password ever; an empty user is the OS account, as libpq
    // does it (peer, GSSAPI or ~/.pgpass). port 0 is libpq's default.
    QString host;
    int port = 0;
    QString database;
    QString user;
    // SQLite: when false, open() fails for a file that does not exist yet.
    bool createIfMissing = true;

    static ConnectionParams sqlite(const QString& file)
    {
        ConnectionParams p;
        p.engine = Engine::SQLite;
        p.sqliteFile = file;
        return p;
    }
    static ConnectionParams postgres(const QString& host, int port, const QString& database, const QString& user = {})
    {
        ConnectionParams p;
        p.engine = Engine::PostgreSQL;
        p.host = host;
        p.port = port;
        p.database = database;
        p.user = user;
        return p;
    }
};

// A table as the database catalog describes it.
struct TableInfo
{
    struct Column
    {
        QString name;      // as the catalog spells it (lower case on PostgreSQL)
        QString type;      // declared type
        bool isInteger = false;
    };
    QString name;                 // as the catalog spells it
    std::vector<Column> columns;  // in table order
    std::vector<int> primaryKey;  // indexes into columns, in key order

    int indexOf(const QString& column) const;  // case-insensitive; -1 if none
};

// The raw rows of a query: column names and rows * columns cells, row by row.
// A NULL is an invalid QVariant.
struct RowSet
{
    QStringList names;
    std::vector<QVariant> cells;
    qsizetype rowCount() const { return names.isEmpty() ? 0 : qsizetype(cells.size()) / names.size(); }
};

// One database connection. Statements take "?" placeholders bound to the
// values in params (see bindable types below); every failure throws DbError.
// A connection belongs to the thread that opened it.
//
// A lost server session (a restart of the server, a terminated backend) is
// opened again before the next statement, so that the program goes on
// working; but not inside a transaction: there every statement fails (08006)
// until the transaction's owner ends it, and then the session is opened
// again. A query that was cut off by the loss is run again once; a change is
// reported as failed, never repeated. A COMMIT cut off by the loss, whose
// outcome the server never told, is looked up in a new session: when the
// transaction was stored the COMMIT succeeds; when it was not, it fails
// (08006) saying that nothing of it was stored; when the server cannot be
// asked, it fails saying that the change may or may not have been stored.
//
// A SQLite file that is deleted or replaced while it is open is noticed
// before every statement, which then fails (1032) rather than write into a
// journal that nothing reads again.
//
// Bindable values: an invalid QVariant is NULL; a QString (also a null one) is
// text; integers, doubles and bools (stored as 1/0) are numbers; QByteArray is
// a blob; QDate and QDateTime become their ISO text.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database (closing this connection first). False on failure,
    // with the reason in lastError(). SQLite files are opened with foreign
    // keys off, a busy timeout and WAL journal, so that several processes
    // sharing the file wait for each other rather than fail, and with the
    // case rules of SqliteUnicode.h. A SQLite file that could be read but not
    // written (the file or its folder read-only) is refused, naming the cause.
    bool open(const ConnectionParams& params);
    void close();
    bool isOpen() const;
    const DbError& lastError() const { return lastError_; }

    Engine engine() const { return params_.engine; }
    const ConnectionParams& params() const { return params_; }
    const SqlDialect& dialect() const { return dialectFor(params_.engine); }

    // Runs one statement that returns no rows (DDL, CREATE DATABASE, INSERT,
    // UPDATE, DELETE). Returns the number of rows changed. A statement that
    // changes stored data runs only inside a write scope (WriteScope.h).
    // On PostgreSQL a BEGIN, SAVEPOINT or RELEASE in a sound session costs
    // no exchange of its own: it goes with the next statement, whose call
    // reports its failure (inTransaction() is true from the BEGIN on).
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs one query and returns all of its rows.
    RowSet select(const QString& sql, const QVariantList& params = {});
    // The same into the compact form that recordsets keep.
    void select(const QString& sql, const QVariantList& params, RowStore& out);
    // A query that costs no exchange of its own: on PostgreSQL it is sent
    // in one exchange with the next query run on this connection (libpq's
    // pipeline mode), and its rows are in the store once that query
    // returns; a change sends it first, in an exchange of its own. SQLite
    // runs it at once. A failure of it fails the query it rides with.
    std::shared_ptr<const RowStore> selectAlongWithNext(const QString& sql, const QVariantList& params = {});
    // Sends what rides along now, in an exchange of its own.
    void sendAlongNow();
    // A change of many that costs no exchange of its own: inside a
    // transaction on PostgreSQL it is sent at once into a pipeline that the
    // next exchange on this connection ends (one sync; what rides along
    // goes into it too), so that the server works while the caller makes
    // the next change, and `answered` (optional) runs with the number of
    // rows it changed when the answers come back, in the order sent. The change's failure, or what
    // `answered` throws, fails the call that sent it. Any other change, a
    // Transaction's end or its begin sends what waits first, in an exchange
    // of its own, so that nothing is stored unchecked; a rollback drops
    // what waits unchecked. SQLite, and a change outside a transaction,
    // run it and `answered` at once.
    void execAlongWithNext(const QString& sql, const QVariantList& params = {},
                           std::function<void(int changed)> answered = {});
    // One change run with each list of parameters in turn, as many
    // execAlongWithNext calls would run it, `answered` (optional) told each
    // list's place and the rows it changed. On SQLite they run at once, the
    // statement checked and its door passed once for them all, and
    // `answered` runs for each once all have run.
    void execEach(const QString& sql, const std::vector<QVariantList>& params,
                  const std::function<void(size_t place, int changed)>& answered = {});
    // Whether changes wait to be sent (execAlongWithNext).
    bool changesWaiting() const;
    // Whether a change sent along waits for the next exchange; else it runs
    // at once, its answer given before execAlongWithNext returns.
    bool sendsAlong() const;
    // PostgreSQL: rows into `table` (a quoted name) through one COPY ...
    // FROM STDIN in its text form (tab between fields, a newline after each
    // row, NULL as \N, backslash, tab, newline and carriage return escaped
    // with a backslash): `next` appends the next rows to its buffer and
    // returns false after the last; what it throws ends the COPY unstored
    // and is thrown on. Needs a write scope. The number of rows stored.
    qint64 copyIn(const QString& table, const QStringList& quotedColumns,
                  const std::function<bool(QByteArray& rows)>& next);

    // True when a transaction is open on this connection.
    bool inTransaction() const;
    // True when a statement failed inside the open transaction and the engine
    // refuses all but a rollback (PostgreSQL).
    bool transactionAborted() const;
    // True when the server session was lost and not opened again yet.
    bool connectionLost() const;

    // The catalog's description of a table, cached per connection (the cache
    // is dropped by every CREATE, ALTER or DROP run through exec()). Throws
    // when there is no such table.
    const TableInfo& tableInfo(const QString& table);
    bool tableExists(const QString& table);
    // The tables of the database (the public schema on PostgreSQL).
    QStringList tableNames();

    // Quotes a catalog name exactly as given (no case folding).
    static QString quoteExact(const QString& name);

    // Whether a write scope is open on this connection.
    bool canWrite() const { return !writeScopes_->empty(); }

    // The engine itself is the last door: outside every write scope the
    // connection cannot change stored data, whatever a statement says (a
    // function that writes, called by what reads like a query). SQLite runs
    // with query_only on whenever no scope is open, off while one is, and
    // switches as scopes open and close (also those a waiting box closes).
    // A PostgreSQL session starts read-only (default_transaction_read_only
    // in its start-up options); the switch goes along with the next
    // statement, never in an exchange of its own: outside a transaction the
    // session's default is set in a transaction of its own sent first;
    // inside one, which is always begun read-write, a savepoint that makes
    // it read-only stands while no scope is open and is rolled back (only
    // reads ran under it) when one opens. Each statement runs with the door
    // as it was when it was asked for. Inside a transaction a read that
    // takes a hold (FOR UPDATE or SHARE, a transaction's advisory lock)
    // before a permit opens runs read-write, outside the savepoint: a save
    // reads and holds its rows in the exchange that carries its checks, and
    // the hold must last. The engine's refusal comes out as the refusal of
    // a change outside any permit (kNoPermit).

    // The exchanges with the server since the connection was made: each
    // statement sent and its answer read (SQLite: none).
    quint64 roundTrips() const { return roundTrips_; }

private:
    // How a statement meets the door: as it falls (a transaction's framing
    // statements, what the layer asks itself), shut, or open.
    enum class Door : char { Any, Shut, Open };
    struct Rider
    {
        QString sql;
        QVariantList params;
        std::shared_ptr<RowStore> out;  // none: a BEGIN, SAVEPOINT or RELEASE, or a change
        bool change = false;            // from execAlongWithNext
        std::function<void(int)> answered;
        Door door = Door::Any;          // as it was when the statement was asked for
    };
    friend class Transaction;
    friend class Recordset;
    friend class WriteScope;
    struct Impl;
    // The open scope that declares every table `sql` changes; none when no
    // scope covers it.
    const WriteScope* scopeFor(const QString& sql) const;
    void requireOpen(const QString& sql) const;
    void requireWriteScope(const QString& sql) const;
    void requireSqliteFile(const QString& sql) const;
    Door doorFor(const QString& sql) const;
    void throughSqliteDoor(const QString& sql, const std::function<void()>& run);
    void followScopes();
    friend void followScopesOf(const void* scopes);
    void runOnServer(const QString& sql, bool retryable, const std::function<void()>& run, bool opens = false);
    bool beginRiding() const;
    bool ridesAsFrame(const QString& sql);
    void dropWaitingChecks(bool dropChanges);
    void streamRiders();
    TableInfo readTableInfo(const QString& table);

    ConnectionParams params_;
    DbError lastError_{QString(), QString()};
    std::unique_ptr<Impl> d_;
    int transactionDepth_ = 0;  // Transaction objects open on this connection
    quint64 epoch_ = 0;         // counts opens, so that a stale Transaction does nothing
    quint64 failures_ = 0;      // statements that failed; a Transaction commits only if none did
    QHash<QString, TableInfo> tables_;
    bool pgTransactionOpen_ = false;  // the server's transaction status after the last statement
    bool lostInTransaction_ = false;  // the session was lost inside a transaction not yet ended
    // WriteScope objects open on it, innermost last
    std::shared_ptr<std::vector<const WriteScope*>> writeScopes_ = std::make_shared<std::vector<const WriteScope*>>();
    quint64 roundTrips_ = 0;
    std::vector<Rider> riders_;  // reads and framing statements to send with the next statement, in order
    bool carrier_ = false;       // sendAlongNow's own query runs, which moves no door
    QVariant pgTransactionId_;   // the open transaction's number, learnt with its first change
};

}  // namespace zav::db
