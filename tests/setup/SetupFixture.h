#pragma once

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/StartUp.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "support/DbFixture.h"
#include "support/TempHome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace setuptest {

// Every process-wide value the start-up and the wizards keep, as a new
// process starts.
void resetState();

QString home();
// ZAV.ini where the program looks for it in the test's home.
QString iniPath();
QByteArray iniText(const QByteArray& dbsql, const QString& serverName);
void writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);
// A small real PNG picture.
QString makePicture(const QString& path);

// The PostgreSQL test server as "host:port"; "" when none is configured.
QString serverEntry();
// Skips (or fails, when ZAV_TEST_REQUIRE_PG is 1) a test without a server.
#define SETUP_REQUIRE_SERVER()                                                                     \
    do {                                                                                           \
        if (::setuptest::serverEntry().isEmpty()) {                                                \
            if (qEnvironmentVariableIntValue("ZAV_TEST_REQUIRE_PG") == 1)                          \
                FAIL() << "PostgreSQL is required but ZAV_TEST_PGHOST is not set";                 \
            GTEST_SKIP() << "no PostgreSQL test server";                                           \
        }                                                                                          \
    } while (0)

// The program's server database is always "zav". Test programs share the
// server, so whoever uses that database holds the advisory lock 0x5A4156
// ("ZAV") meanwhile. The lock's session is also the maintenance connection
// of the test; "zav" is dropped when the lock is taken and again when it is
// given back.
class ZavDatabaseLock
{
public:
    ZavDatabaseLock();
    ~ZavDatabaseLock();
    bool isHeld() const { return held_; }
    zav::db::Connection& admin() { return admin_; }
    bool zavExists();
    void dropZav();

private:
    zav::db::Connection admin_;
    bool held_ = false;
};

// The rows of a table as sorted texts, one per row, columns in the order
// given (the SQLite spelling; the server folds names to lower case). Values
// print by kind, so that 1 and "1", NULL and "" differ.
QStringList dumpTable(zav::db::Connection& connection, const QString& table, const QStringList& columns);
// Every table of a SQLite database, dumped.
QStringList dumpDatabase(zav::db::Connection& connection);

// Every table a configuration grid saves has its keys-given mark at its
// highest key stored (in each group of one numbered by group), or above.
void expectKeysMarked(zav::db::Connection& connection);

}  // namespace setuptest
