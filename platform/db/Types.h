#pragma once

#include <QString>

namespace zav::db {

enum class Engine { SQLite, PostgreSQL };

// "SQLite" / "PostgreSQL".
QString engineName(Engine engine);

// Column types of the schema definition. Dates are ISO text, flags integers.
enum class ColumnType { Integer, BigInt, Double, Text, Memo, Date, DateTime, Flag, Blob };

}  // namespace zav::db
