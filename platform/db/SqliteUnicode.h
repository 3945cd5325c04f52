#pragma once

struct sqlite3;

namespace zav::db {

// SQLite ignores the case of ASCII letters only. These functions make it
// ignore case for every letter, as PostgreSQL's lower() and ILIKE do: each
// character is compared by its lower-case form (Unicode's simple mapping,
// one character for one), so that "ärger" matches "ÄRGER" and "Zürich" equals
// "ZÜRICH".
//
// Registered on every SQLite connection of the layer:
//  - the collation UNOCASE (kSqliteCaseCollation), which the schema declares
//    on every text column and unique index;
//  - like(pattern, text [, escape]), so that LIKE is case-insensitive in the
//    same way (% and _ count characters, not bytes);
//  - lower() and upper() by the same mapping.
// A file whose tables declare UNOCASE can be read only by a connection that
// has it registered.
inline constexpr const char* kSqliteCaseCollation = "UNOCASE";

// Registers the functions on the connection; false when SQLite refused.
bool registerUnicodeCase(sqlite3* db);

}  // namespace zav::db
