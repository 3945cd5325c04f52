#pragma once

#include "platform/db/Connection.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace zavtest {

// Runs each test on a fresh database of the engine it is instantiated for
// (ZAV_INSTANTIATE_DB_TEST gives one SQLite and one PostgreSQL instance):
// a new SQLite file in the test's home, or a new PostgreSQL database on
// $ZAV_TEST_PGHOST:$ZAV_TEST_PGPORT (made through the maintenance database
// "postgres", as the OS user). The main connection slot is opened on it.
// Without a reachable server the PostgreSQL instance is skipped, or fails
// when $ZAV_TEST_REQUIRE_PG is 1.
class DbTest : public ::testing::TestWithParam<zav::db::Engine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    zav::db::Engine engine() const { return GetParam(); }
    // The main connection slot, open on the test database.
    zav::db::Connection& conn();
    // How to reach the test database (also from another thread).
    const zav::db::ConnectionParams& params() const { return params_; }
    // Another connection to the same database, opened in the calling thread.
    std::unique_ptr<zav::db::Connection> openSecond() const;

    // Writes a row as a test sets up its data, straight into the table.
    void insert(const QString& table, const QVariantMap& row);
    // The number of rows a query gives.
    int count(const QString& sql, const QVariantList& params = {});

private:
    zav::db::ConnectionParams params_;
    QString pgDatabase_;  // to drop at the end
};

// The server for PostgreSQL tests, from the environment; host empty when
// none is configured.
zav::db::ConnectionParams testServer(const QString& database);

std::string dbEngineName(const ::testing::TestParamInfo<zav::db::Engine>& info);

}  // namespace zavtest

namespace zav::db {
// Test parameters print as "SQLite" / "PostgreSQL".
inline void PrintTo(Engine engine, std::ostream* os)
{
    *os << engineName(engine).toStdString();
}
}  // namespace zav::db

#define ZAV_INSTANTIATE_DB_TEST(Suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Db, Suite,                                                                   \
                             ::testing::Values(::zav::db::Engine::SQLite, ::zav::db::Engine::PostgreSQL), \
                             ::zavtest::dbEngineName)
