#pragma once

#include "platform/db/Schema.h"

namespace zav {

// Every table of the program's own database, with the rows a new database
// starts with. New databases are created from it and older ones upgraded to it.
const db::Schema& ZavSchema();

// The database version a database created from this schema carries.
inline constexpr const char* kSchemaVersion = "3.2.0";

}  // namespace zav
