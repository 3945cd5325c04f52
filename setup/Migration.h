#pragma once

#include <QString>
#include <functional>

// Moving the program's embedded SQLite database to a new PostgreSQL database.
namespace zav {

struct MigrationProgress
{
    QString table;          // the table being copied
    int tableIndex = 0;     // 1-based
    int tableCount = 0;
    qint64 tableRows = 0;   // rows of this table
    qint64 tableDone = 0;   // rows of this table copied so far
    qint64 totalRows = 0;   // rows of every table
    qint64 totalDone = 0;   // rows copied so far
};

// Called before each table and after each batch of rows, between
// statements; returning false cancels the migration.
using MigrationCallback = std::function<bool(const MigrationProgress&)>;

enum class MigrationResult { Done, Cancelled, Failed };

struct MigrationOutcome
{
    MigrationResult result = MigrationResult::Failed;
    QString message;  // why it failed or was cancelled; "" when done
};

// The migration's log, SQLMigrationLog.log in the local data folder; every
// run appends its lines.
QString MigrationLogPath();

// Moves the open SQLite database (the main connection) to a new database
// "zav" on the PostgreSQL server ("host" or "host:port"), created through
// CreateSQLDatabase: the tables are created from the schema definition
// (columns and tables that only the file has are taken from its catalog),
// the groups get their rights, then each table is copied in a transaction of
// its own, and then every table's content is compared (a digest of every row,
// computed alike from what each side holds). A value that the server's column
// cannot hold as it is (a text longer than the column, a text in a number
// column) stops the migration before its table is copied, naming the table,
// the row by its key and the column.
//
// Done: every table matched; ZAV.ini was kept as ZAV_.ini and rewritten
// (DBSQL 1, the server first in the recent-server list), gIsSqlServer is 1,
// gServerName the server and the main connection is open on the new
// database. Cancelled or Failed: the new database is dropped again, the
// SQLite file, ZAV.ini, gIsSqlServer, gServerName and the main connection are
// as they were. Only an active administrator may migrate, as the user table
// holds the level now (not as it was at the login).
MigrationOutcome MigrateToServer(const QString& server, const MigrationCallback& progress = {});

}  // namespace zav
