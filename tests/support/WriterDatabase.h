#pragma once

#include "core/Globals.h"
#include "platform/db/Connection.h"

#include <QString>

namespace zavtest {

// The database a writer process of a test is handed on its command line:
// "host:port/database" for a PostgreSQL server, else a SQLite file. Sets
// gIsSqlServer as the program does for that engine.
inline zav::db::ConnectionParams WriterDatabase(const QString& where)
{
    const qsizetype slash = where.indexOf(QLatin1Char('/'));
    const qsizetype colon = where.indexOf(QLatin1Char(':'));
    if (colon > 0 && slash > colon && !where.startsWith(QLatin1Char('/'))) {
        zav::gIsSqlServer = 1;
        return zav::db::ConnectionParams::postgres(where.left(colon), where.mid(colon + 1, slash - colon - 1).toInt(),
                                                   where.mid(slash + 1));
    }
    zav::gIsSqlServer = 0;
    return zav::db::ConnectionParams::sqlite(where);
}

}  // namespace zavtest
