/*
 * Gives each database test an empty database and opens the main slot on it. SetUp picks a new
 * SQLite file or creates a PostgreSQL database over one shared maintenance connection, and
 * TearDown closes the slots before dropping that database. A test's own statements go through
 * FixtureConnection, which holds a permit for just that statement, unless writeFreely() holds one
 * until TearDown.
 */
#include "support/DbFixture.h"

#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>

namespace zavtest {

using zav::db::Connection;
using zav::db::ConnectionParams;
using zav::db::Engine;

namespace {

int counter()
{
    static int n = 0;
    return ++n;
}

// One maintenance connection per test process, kept open between tests.
Connection* maintenance(QString* why)
{
    static Connection* conn = nullptr;
    // A connection that was lost is not given up: the same object is opened again further down,
    // and a failed attempt is repeated at the next call.
    if (conn && conn->isOpen())
        return conn;
    const ConnectionParams p = testServer(QStringLiteral("postgres"));
    if (p.host.isEmpty()) {
        *why = QStringLiteral("ZAV_TEST_PGHOST is not set");
        return nullptr;
    }
    if (!conn)
        conn = new Connection;  // never destroyed: it must not outlive the SQL driver
    if (!conn->open(p)) {
        *why = QStringLiteral("cannot connect to %1:%2: %3").arg(p.host).arg(p.port).arg(conn->lastError().description());
        return nullptr;
    }
    return conn;
}

const zav::OpenRoutine kFixtureWrites{"zavtest::FixtureWrites",
                                      "a test writes the data it starts from, and plays the other users",
                                      zav::Writes::wholeSchema()};

}  // namespace

FixtureWrites::FixtureWrites() : permit_(kFixtureWrites.open()) {}

FixtureWrites::FixtureWrites(Connection& connection) : permit_(kFixtureWrites.openOnly(connection)) {}

int FixtureConnection::exec(const QString& sql, const QVariantList& params) const
{
    // The permit ends with this scope, right after the statement has run.
    FixtureWrites writes(c_);
    return c_.exec(sql, params);
}

zav::db::RowSet FixtureConnection::select(const QString& sql, const QVariantList& params) const
{
    FixtureWrites writes(c_);
    return c_.select(sql, params);
}

void FixtureConnection::select(const QString& sql, const QVariantList& params, zav::db::RowStore& out) const
{
    FixtureWrites writes(c_);
    c_.select(sql, params, out);
}

ConnectionParams testServer(const QString& database)
{
    // An unset port reads as 0 and an unset host as empty, which maintenance() takes as no server.
    return ConnectionParams::postgres(qEnvironmentVariable("ZAV_TEST_PGHOST"),
                                      qEnvironmentVariableIntValue("ZAV_TEST_PGPORT"), database);
}

// On PostgreSQL with atMost 4, the figures 3, 3, 3 pass, while 3, 3, 5 fail and name save 3.
void ExpectExchangesHeld(Engine engine, const std::vector<quint64>& exchanges, quint64 atMost)
{
    // Leaves the function on an empty list, since front() below needs an element.
    ASSERT_FALSE(exchanges.empty());
    if (engine != Engine::PostgreSQL) {
        EXPECT_EQ(exchanges, std::vector<quint64>(exchanges.size(), 0));
        return;
    }
    EXPECT_LE(exchanges.front(), atMost);
    for (size_t i = 1; i < exchanges.size(); ++i)
        EXPECT_EQ(exchanges[i], exchanges.front()) << "save " << i + 1;
}

std::string dbEngineName(const ::testing::TestParamInfo<Engine>& info)
{
    return zav::db::engineName(info.param).toStdString();
}

void DbTest::SetUp()
{
    const int n = counter();
    if (engine() == Engine::SQLite) {
        params_ = ConnectionParams::sqlite(QDir(currentHome().dataHome()).filePath(QStringLiteral("test-%1.db").arg(n)));
    } else {
        QString why;
        Connection* admin = maintenance(&why);
        if (!admin) {
            // Both FAIL and GTEST_SKIP return from SetUp. TearDown still runs, but pgDatabase_ is
            // empty then, so it drops nothing.
            if (qEnvironmentVariableIntValue("ZAV_TEST_REQUIRE_PG") == 1)
                FAIL() << "PostgreSQL is required but unreachable: " << why.toStdString();
            GTEST_SKIP() << "PostgreSQL unreachable: " << why.toStdString();
        }
        // The third test of process 4242 gets zavtest_4242_3, so test processes running side by
        // side do not collide.
        const QString name = QStringLiteral("zavtest_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
        FixtureWrites writes(*admin);
        // Process ids come round again, so a run that died before TearDown may have left this name
        // behind.
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Connection::quoteExact(name)));
        admin->exec(QStringLiteral("CREATE DATABASE %1").arg(Connection::quoteExact(name)));
        pgDatabase_ = name;
        params_ = testServer(name);
    }
    Connection& main = zav::db::slot(zav::db::kMainSlot);
    ASSERT_TRUE(main.open(params_)) << main.lastError().what();
}

void DbTest::writeFreely()
{
    freely_ = std::make_unique<FixtureWrites>(conn());
}

void DbTest::TearDown()
{
    // The permit goes before the connections it covers are closed.
    freely_.reset();
    zav::db::closeAll();
    if (!pgDatabase_.isEmpty()) {
        QString why;
        if (Connection* admin = maintenance(&why)) {
            FixtureWrites writes(*admin);
            // FORCE ends sessions still on the database, such as a second connection a test holds;
            // a plain drop would fail on them.
            admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Connection::quoteExact(pgDatabase_)));
        }
        pgDatabase_.clear();
    }
}

FixtureConnection DbTest::conn()
{
    return FixtureConnection(zav::db::slot(zav::db::kMainSlot));
}

std::unique_ptr<Connection> DbTest::openSecond() const
{
    auto c = std::make_unique<Connection>();
    if (!c->open(params_))
        throw zav::db::DbError(c->lastError().code(), c->lastError().description());
    // Covers only connections opened after writeFreely(); one opened earlier stays without the
    // permit.
    if (freely_)
        freely_->cover(*c);
    return c;
}

void DbTest::insert(const QString& table, const QVariantMap& row)
{
    // QVariantMap keeps its keys sorted, so keys() and values() line up: Name "A" and Id 1 give
    // (Id, Name) VALUES (?, ?) with 1 and "A".
    QStringList marks;
    for (qsizetype i = 0; i < row.size(); ++i)
        marks << QStringLiteral("?");
    conn().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, row.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                row.values());
}

int DbTest::count(const QString& sql, const QVariantList& params)
{
    // The query becomes a subquery, so it must not end in a semicolon.
    return zav::db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM (%1) counted").arg(sql), params).toInt();
}

}  // namespace zavtest
