#pragma once

#include <QString>

namespace zav {

namespace db {
class Connection;
}

// The main connection every data routine reads and writes through.
db::Connection& gMainConnection();

// Opens a connection slot (1-5). On the server database (slots 3 and 4
// always, slots 1, 2 and 5 when gIsSqlServer = 1) `source` is "host" or
// "host:port" and `catalog` the database; on the SQLite form `source` is the
// folder of the file `catalog` + ".db", completed with a trailing "/" in the
// caller's variable. An existing file is required. The vault (slot 5) is
// the server database of that exact name, else of that name in lower case. Unless quiet, a failure
// shows "[<code>] <description>" titled with the account name.
bool OpenConnection(int slot, QString& source, QString& catalog, QString& workgroupFolder, bool quiet);
bool OpenConnection(int slot, const QString& source, const QString& catalog, bool quiet);

// Closes one slot; 0 closes slots 1, 5 and 2, in this order.
void CloseConnection(int slot);
void ClearConnectionErrors();

// Runs one statement on slots 1-4: 1 done, -1 failed with the reason in
// gLastCommandError ("[Error <code>] <description>" CR LF "(<sql>)").
int ExecuteSQLCommand(const QString& sql, int slot);

// The database name on the server for a catalog name of the program.
QString serverDatabaseName(const QString& catalog);

}  // namespace zav
