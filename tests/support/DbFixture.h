#pragma once

#include <vector>

#include "core/AccessRights.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace zavtest {

// What a test writes itself, to set up the data it starts from or to play
// another user, runs under the fixture's own permit, held by this object
// over the connection given (by default the main one) and those it covers.
// The program's routines that a test runs get no permit from it: each
// opens its own.
class FixtureWrites
{
public:
    explicit FixtureWrites(zav::db::Connection& connection);
    FixtureWrites();
    void cover(zav::db::Connection& connection) { permit_.cover(connection); }
    // For a routine the test hands its work on to, as a caller hands its permit.
    const zav::Permit& permit() const { return permit_; }

private:
    zav::Permit permit_;
};

// A test's hand on a connection: its exec() and select() run under the
// fixture's permit (FixtureWrites) for that one statement; passed to a
// routine it is the connection itself, which no permit covers.
class FixtureConnection
{
public:
    explicit FixtureConnection(zav::db::Connection& connection) : c_(connection) {}
    operator zav::db::Connection&() const { return c_; }
    zav::db::Connection& raw() const { return c_; }

    int exec(const QString& sql, const QVariantList& params = {}) const;
    zav::db::RowSet select(const QString& sql, const QVariantList& params = {}) const;
    void select(const QString& sql, const QVariantList& params, zav::db::RowStore& out) const;

    bool open(const zav::db::ConnectionParams& params) const { return c_.open(params); }
    void close() const { c_.close(); }
    bool isOpen() const { return c_.isOpen(); }
    const zav::db::DbError& lastError() const { return c_.lastError(); }
    zav::db::Engine engine() const { return c_.engine(); }
    const zav::db::ConnectionParams& params() const { return c_.params(); }
    const zav::db::SqlDialect& dialect() const { return c_.dialect(); }
    bool inTransaction() const { return c_.inTransaction(); }
    bool transactionAborted() const { return c_.transactionAborted(); }
    bool connectionLost() const { return c_.connectionLost(); }
    const zav::db::TableInfo& tableInfo(const QString& table) const { return c_.tableInfo(table); }
    bool tableExists(const QString& table) const { return c_.tableExists(table); }
    QStringList tableNames() const { return c_.tableNames(); }
    bool canWrite() const { return c_.canWrite(); }
    quint64 roundTrips() const { return c_.roundTrips(); }

private:
    zav::db::Connection& c_;
};

// Makes a schema the test starts from, under the fixture's permit.
template <class Schema>
void createAsFixture(Schema&& schema, zav::db::Connection& connection)
{
    FixtureWrites writes(connection);
    schema.create(connection);
}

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
    // The main connection slot, open on the test database; what the test
    // runs through it itself is written under the fixture's permit.
    FixtureConnection conn();
    // How to reach the test database (also from another thread).
    const zav::db::ConnectionParams& params() const { return params_; }
    // Another connection to the same database, opened in the calling thread.
    std::unique_ptr<zav::db::Connection> openSecond() const;
    // For the database layer's own tests: everything the test writes, on
    // the main connection and those openSecond() gives, is under the
    // fixture's permit until the test ends.
    void writeFreely();

    // Writes a row as a test sets up its data, straight into the table.
    void insert(const QString& table, const QVariantMap& row);
    // The number of rows a query gives.
    int count(const QString& sql, const QVariantList& params = {});

private:
    zav::db::ConnectionParams params_;
    QString pgDatabase_;  // to drop at the end
    std::unique_ptr<FixtureWrites> freely_;
};

// The server for PostgreSQL tests, from the environment; host empty when
// none is configured.
zav::db::ConnectionParams testServer(const QString& database);

std::string dbEngineName(const ::testing::TestParamInfo<zav::db::Engine>& info);

// The exchanges of saves of more and more rows, one figure a save: on the
// server the same for each and at most `atMost`, none on SQLite.
void ExpectExchangesHeld(zav::db::Engine engine, const std::vector<quint64>& exchanges, quint64 atMost);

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
