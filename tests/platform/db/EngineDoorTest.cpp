// Outside every write scope the engine itself refuses to change stored data,
// whatever a statement looks like to the layer's check: a function that
// writes, called by a query; the same through a rider, inside a transaction
// begun outside a scope, or through the connection's own handle. The user
// is given the words of a change outside any permit. Inside a scope the
// same write is stored, and the door stays right after a rollback, a
// savepoint's rollback, a box that closed the scopes, and a new session.
#include "Helpers.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteScope.h"
#include "support/DbFixture.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

#include <optional>

using namespace zav::db;
using namespace dbtest;

namespace {

const zav::OpenRoutine kDropsPeople{"zavtest::DoorWritesPeople", "a test's routine that changes one table",
                                     zav::Writes{"tblPeople"}};

// SQLite: zavtest_drop(id) deletes that person through the same handle, as
// a function of an extension would; its failure fails the query.
void dropPerson(sqlite3_context* context, int, sqlite3_value** args)
{
    sqlite3* db = sqlite3_context_db_handle(context);
    const QByteArray sql = "DELETE FROM tblPeople WHERE ID = " + QByteArray::number(sqlite3_value_int64(args[0]));
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        sqlite3_result_error_code(context, rc);
        return;
    }
    sqlite3_result_int(context, sqlite3_changes(db));
}

class EngineDoorTest : public zavtest::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        zavtest::FixtureWrites writes(bare());
        createPeople(bare());
        for (int id = 1; id <= 30; ++id)
            addPerson(bare(), id, QStringLiteral("Person %1").arg(id));
        if (engine() == Engine::PostgreSQL)
            bare().exec(QStringLiteral("CREATE FUNCTION zavtest_drop(person integer) RETURNS integer LANGUAGE plpgsql "
                                       "VOLATILE AS $$ BEGIN DELETE FROM tblPeople WHERE ID = person; "
                                       "RETURN 1; END $$"));
        else
            addWriter(bare());
    }

    Connection& bare() { return conn().raw(); }

    // The Qt handle on the connection's session, which skips the layer.
    QSqlDatabase handleOf(const Connection& c) const
    {
        for (const QString& name : QSqlDatabase::connectionNames()) {
            const QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen() && db.databaseName() == (c.engine() == Engine::SQLite ? c.params().sqliteFile
                                                                                    : c.params().database))
                return db;
        }
        return {};
    }

    void addWriter(Connection& c)
    {
        const QVariant handle = handleOf(c).driver()->handle();
        ASSERT_STREQ(handle.typeName(), "sqlite3*");
        sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
        ASSERT_EQ(sqlite3_create_function(db, "zavtest_drop", 1, SQLITE_UTF8, nullptr, dropPerson, nullptr, nullptr),
                  SQLITE_OK);
    }

    bool stored(int id)
    {
        return scalar(bare(), QStringLiteral("SELECT COUNT(*) FROM tblPeople WHERE ID = ?"), {id}).toInt() == 1;
    }

    static QString call(int id) { return QStringLiteral("SELECT zavtest_drop(%1)").arg(id); }

    // The statement is refused with the words of a change outside any
    // permit; the person stays stored (looked at once the transaction that
    // the refusal failed has ended).
    void expectRefused(const std::function<void()>& change, int id, const std::string& what)
    {
        try {
            change();
            ADD_FAILURE() << what << ": not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), QLatin1String(errc::kNoPermit)) << what << ": " << e.what();
            EXPECT_EQ(e.description(), QLatin1String(errc::kNoPermitText)) << what;
        }
        refused_.emplace_back(id, what);
        if (!bare().inTransaction()) {
            EXPECT_TRUE(stored(id)) << what;
        }
    }

    void checkRefusedStayed()
    {
        for (const auto& [id, what] : refused_)
            EXPECT_TRUE(stored(id)) << what << ": the person refused is not stored";
    }

    std::vector<std::pair<int, std::string>> refused_;

    // Outside any scope the write is refused; under the routine's permit the
    // same write is stored.
    void expectDoorRight(int& id, const std::string& when)
    {
        ASSERT_FALSE(bare().canWrite()) << when;
        const int refused = ++id;
        expectRefused([&] { bare().select(call(refused)); }, refused, when + ", outside a scope");
        const int passed = ++id;
        {
            const zav::Permit permit = kDropsPeople.openOnly(bare());
            bare().select(call(passed));
        }
        EXPECT_FALSE(stored(passed)) << when << ", inside a scope";
    }
};

ZAV_INSTANTIATE_DB_TEST(EngineDoorTest);

TEST_P(EngineDoorTest, AWriteTheCheckTakesForAReadIsRefusedByTheEngineAndStoredInsideAScope)
{
    ASSERT_FALSE(ChangesStoredData(call(1), engine())) << "the case is one the check cannot see";
    struct Case
    {
        const char* what;
        std::function<void(Connection&, int)> run;
    };
    const Case cases[] = {
        {"a query calling a function that writes", [](Connection& c, int id) { c.select(call(id)); }},
        {"the same through exec()", [](Connection& c, int id) { c.exec(call(id)); }},
        {"the same riding along with the next query",
         [](Connection& c, int id) {
             const auto rows = c.selectAlongWithNext(call(id));
             c.select(QStringLiteral("SELECT 1"));
             ASSERT_EQ(rows->rowCount(), 1);
         }},
        {"the same in a transaction, after a read",
         [](Connection& c, int id) {
             Transaction t(c);
             c.select(QStringLiteral("SELECT COUNT(*) FROM tblPeople"));
             c.select(call(id));
             t.commit();
         }},
        {"the same wrapped in query_to_xml",
         [](Connection& c, int id) {
             c.select(c.engine() == Engine::PostgreSQL
                          ? QStringLiteral("SELECT query_to_xml('SELECT zavtest_drop(%1)', true, false, '')").arg(id)
                          : QStringLiteral("SELECT (SELECT zavtest_drop(%1))").arg(id));
         }},
    };
    int id = 0;
    for (const Case& c : cases) {
        const int refused = ++id;
        expectRefused([&] { c.run(bare(), refused); }, refused, c.what);
        EXPECT_FALSE(bare().inTransaction()) << c.what;
        const int passed = ++id;
        {
            const zav::Permit permit = kDropsPeople.openOnly(bare());
            ASSERT_NO_THROW(c.run(bare(), passed)) << c.what;
        }
        EXPECT_FALSE(stored(passed)) << c.what << ": not stored inside the scope";
    }
    // A DELETE handed to query_to_xml is refused by PostgreSQL in any case.
    if (engine() == Engine::PostgreSQL) {
        EXPECT_THROW(bare().select(QStringLiteral("SELECT query_to_xml('DELETE FROM tblPeople RETURNING 1', true, "
                                                  "false, '')")),
                     DbError);
        EXPECT_TRUE(stored(20));
    }
    checkRefusedStayed();
}

TEST_P(EngineDoorTest, AStatementSentPastTheLayerOnItsOwnHandleIsRefusedOutsideAScope)
{
    // The door is the session's own: whatever skips the layer's check meets
    // it, the ways the check was once passed among them.
    const bool sqlite = engine() == Engine::SQLite;
    const QStringList tables = bare().tableNames();
    const auto version = [&] {
        return sqlite ? scalar(bare(), QStringLiteral("PRAGMA user_version")).toInt() : 0;
    };
    const int versionBefore = version();
    const QStringList sqliteWays = {
        QStringLiteral("DELETE FROM tblPeople WHERE ID = 1"),
        QStringLiteral("INSERT INTO tblPeople (ID, Name) VALUES (90, 'Zed')"),
        QStringLiteral("WITH x AS (SELECT 1) REPLACE INTO tblPeople (ID, Name) VALUES (1, 'Zed')"),
        QStringLiteral("PRAGMA \"user_version\" = 9"),
        QStringLiteral("CREATE TABLE tblOther (ID INTEGER)"),
        QStringLiteral("SELECT zavtest_drop(1)"),
    };
    const QStringList postgresWays = {
        QStringLiteral("DELETE FROM tblPeople WHERE ID = 1"),
        QStringLiteral("EXPLAIN ANALYZE DELETE FROM tblPeople"),
        QStringLiteral("SELECT * INTO tblOther FROM tblPeople"),
        QStringLiteral("DO $$BEGIN DELETE FROM tblPeople; END$$"),
        QStringLiteral("SELECT setval('tblpeople_seq', 90)"),
        QStringLiteral("SELECT nextval('tblpeople_seq')"),
        QStringLiteral("SELECT zavtest_drop(1)"),
    };
    if (!sqlite)
        conn().exec(QStringLiteral("CREATE SEQUENCE tblpeople_seq"));
    bare().select(QStringLiteral("SELECT 1"));
    QSqlDatabase handle = handleOf(bare());
    ASSERT_TRUE(handle.isOpen());
    for (const QString& sql : sqlite ? sqliteWays : postgresWays) {
        QSqlQuery q(handle);
        EXPECT_FALSE(q.exec(sql)) << sql.toStdString();
        const QString code = q.lastError().nativeErrorCode();
        EXPECT_TRUE(code == QString::number(SQLITE_READONLY) || code == QLatin1String("25006"))
            << sql.toStdString() << ": " << code.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblPeople")), 30);
    EXPECT_EQ(scalar(bare(), QStringLiteral("SELECT Name FROM tblPeople WHERE ID = 1")).toString(),
              QStringLiteral("Person 1"));
    EXPECT_EQ(bare().tableNames(), tables);
    EXPECT_EQ(version(), versionBefore);
    if (!sqlite) {
        EXPECT_EQ(scalar(bare(), QStringLiteral("SELECT last_value FROM tblpeople_seq")).toInt(), 1);
    }
    // SQLite's door follows the scope at once, without a statement.
    if (sqlite) {
        const zav::Permit permit = kDropsPeople.openOnly(bare());
        QSqlQuery q(handle);
        EXPECT_TRUE(q.exec(QStringLiteral("DELETE FROM tblPeople WHERE ID = 2"))) << q.lastError().text().toStdString();
        EXPECT_FALSE(stored(2));
    }
}

TEST_P(EngineDoorTest, TheDoorIsRightAfterRollbacksBoxesAndANewSession)
{
    int id = 0;
    expectDoorRight(id, "at first");

    // A rollback of a scope's transaction, in which the session's default
    // was set by a statement too.
    {
        const zav::Permit permit = kDropsPeople.openOnly(bare());
        Transaction t(bare());
        bare().exec(QStringLiteral("UPDATE tblPeople SET Name = 'x' WHERE ID = 20"));
        if (engine() == Engine::PostgreSQL)
            conn().exec(QStringLiteral("SET SESSION default_transaction_read_only = off"));
        t.rollback();
    }
    expectDoorRight(id, "after the rollback of a scope's transaction");
    if (engine() == Engine::PostgreSQL)
        conn().exec(QStringLiteral("SET SESSION default_transaction_read_only = off"));
    expectDoorRight(id, "after a statement set the session's default");

    // In a transaction begun outside any scope, before a scope opens.
    {
        Transaction outer(bare());
        bare().select(QStringLiteral("SELECT COUNT(*) FROM tblPeople"));
        const int refused = ++id;
        expectRefused([&] { bare().select(call(refused)); }, refused, "in a transaction before its scope");
    }
    // Savepoints rolled back, and scopes that end and open again, in one
    // transaction.
    {
        Transaction outer(bare());
        bare().select(QStringLiteral("SELECT COUNT(*) FROM tblPeople"));
        const int undone = ++id;
        const int afterUndo = ++id;
        {
            const zav::Permit permit = kDropsPeople.openOnly(bare());
            Transaction inner(bare());
            bare().select(call(undone));
            inner.rollback();
            EXPECT_TRUE(stored(undone)) << "undone with its savepoint";
            bare().select(call(afterUndo));
        }
        const int refused = ++id;
        {
            Transaction inner(bare());
            expectRefused([&] { bare().select(call(refused)); }, refused, "after the savepoint's rollback");
        }
        const int passed = ++id;
        {
            const zav::Permit permit = kDropsPeople.openOnly(bare());
            Transaction inner(bare());
            bare().select(call(passed));
            inner.commit();
        }
        EXPECT_FALSE(stored(passed));
        {
            Transaction inner(bare());
            const int refusedAgain = ++id;
            expectRefused([&] { bare().select(call(refusedAgain)); }, refusedAgain, "after the scope inside it ended");
        }
        outer.commit();
        EXPECT_FALSE(stored(passed));
        EXPECT_FALSE(stored(afterUndo));
    }
    expectDoorRight(id, "after the savepoints");

    // A box closes every scope while it waits, inside a transaction and out.
    for (const bool inTransaction : {false, true}) {
        const std::string where = inTransaction ? "in a transaction" : "outside a transaction";
        const zav::Permit permit = kDropsPeople.openOnly(bare());
        std::optional<Transaction> t;
        if (inTransaction)
            t.emplace(bare());
        const int before = ++id;
        bare().select(call(before));
        {
            const std::shared_ptr<void> box = WriteScope::closeWhileBoxWaits();
            EXPECT_FALSE(bare().canWrite());
            // What runs meanwhile is undone on its refusal, as a routine's step.
            Transaction step(bare());
            const int refused = ++id;
            expectRefused([&] { bare().select(call(refused)); }, refused, "while a box waits, " + where);
        }
        EXPECT_TRUE(bare().canWrite());
        const int after = ++id;
        bare().select(call(after));
        if (t)
            t->commit();
        EXPECT_FALSE(stored(before)) << where;
        EXPECT_FALSE(stored(after)) << "after the box, " << where;
    }
    expectDoorRight(id, "after the boxes");

    // A new session while a scope stays open: the lost one on PostgreSQL,
    // the connection opened again on SQLite.
    {
        const zav::Permit permit = kDropsPeople.openOnly(bare());
        bare().select(call(++id));
        if (engine() == Engine::PostgreSQL) {
            const QVariant pid = scalar(bare(), QStringLiteral("SELECT pg_backend_pid()"));
            auto other = openSecond();
            const zavtest::FixtureWrites ends(*other);
            ASSERT_TRUE(scalar(*other, QStringLiteral("SELECT pg_terminate_backend(?, 120000)"), {pid}).toBool());
        } else {
            bare().close();
            ASSERT_TRUE(bare().open(params()));
            addWriter(bare());
        }
        const int passed = ++id;
        bare().select(call(passed));
        EXPECT_FALSE(stored(passed)) << "in the new session";
    }
    expectDoorRight(id, "after a new session");
    checkRefusedStayed();
}

}  // namespace

namespace {

// PostgreSQL: a hold taken in a transaction before its permit opens (rows
// read FOR UPDATE, a transaction's advisory lock) lasts until the
// transaction ends, though the door opens and shuts around it.
TEST_P(EngineDoorTest, AHoldTakenBeforeThePermitLastsTheTransaction)
{
    if (engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite holds the whole file from BEGIN IMMEDIATE on";
    auto other = openSecond();
    const auto heldElsewhere = [&] {
        Transaction t(*other);
        const bool key = !scalar(*other, QStringLiteral("SELECT pg_try_advisory_xact_lock(4242)")).toBool();
        bool row = false;
        try {
            other->select(QStringLiteral("SELECT ID FROM tblPeople WHERE ID = 30 FOR UPDATE NOWAIT"));
        } catch (const DbError&) {
            row = true;
        }
        return std::make_pair(key, row);
    };
    {
        Transaction t(bare());
        bare().select(QStringLiteral("SELECT pg_advisory_xact_lock(4242)"));
        bare().select(QStringLiteral("SELECT Name FROM tblPeople WHERE ID = 30 FOR UPDATE"));
        bare().select(QStringLiteral("SELECT COUNT(*) FROM tblPeople"));
        {
            const zav::Permit permit = kDropsPeople.openOnly(bare());
            bare().exec(QStringLiteral("UPDATE tblPeople SET Name = 'Held' WHERE ID = 30"));
        }
        bare().select(QStringLiteral("SELECT COUNT(*) FROM tblPeople"));
        EXPECT_EQ(heldElsewhere(), std::make_pair(true, true));
        t.commit();
    }
    EXPECT_EQ(heldElsewhere(), std::make_pair(false, false));
    EXPECT_EQ(scalar(bare(), QStringLiteral("SELECT Name FROM tblPeople WHERE ID = 30")).toString(),
              QStringLiteral("Held"));
}

}  // namespace
