#pragma once

#include <QString>

struct sqlite3_stmt;

namespace zav::db {
class Connection;
}

namespace zavbench {

// A register-shaped table of 15 columns (key, references, dates as ISO text,
// texts, memos, numbers and a flag), as the registers keep them.
inline constexpr const char* kRegisterTable = "tblBench_Register";
inline constexpr int kRegisterColumns = 15;

// A SQLite file with `rows` synthetic rows, made once per process in a
// temporary folder and reused by every benchmark that asks for that size.
QString registerDatabase(int rows);

// Opens a connection on registerDatabase(rows).
bool openRegisterDatabase(zav::db::Connection& connection, int rows);

// Steps the prepared statement to its end reading every field of every row,
// as the engine's own client would, and finalises it; the number of rows.
long long stepReadingEveryField(sqlite3_stmt* stmt);

// Resident memory of the process in bytes.
long long residentBytes();

}  // namespace zavbench
