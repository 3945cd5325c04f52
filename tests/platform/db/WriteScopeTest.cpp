// A change of stored data outside every write scope is refused by the layer
// itself, whichever way it is sent, with its own number and words; reads and
// the statements that only frame a transaction are not changes. A routine
// that writes without opening its permit therefore fails every test that
// runs it.
#include "Helpers.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteScope.h"
#include "support/DbFixture.h"

#include <optional>

using namespace zav::db;
using namespace dbtest;

namespace {

// A routine of the tests that declares one table.
const zav::OpenRoutine kWritesPeople{"zavtest::WritesPeople", "a test's routine that changes one table",
                                     zav::Writes{"tblPeople"}};
// Leaves out tblPeople, so that nesting it inside kWritesPeople shows what each of the two permits
// contributes.
const zav::OpenRoutine kWritesOther{"zavtest::WritesOther", "a test's routine that changes another table",
                                    zav::Writes{"tblOther"}};
// Deleting is declared on top of writing: naming a table in Writes alone lets a routine add and
// edit its rows, but not remove them.
const zav::OpenRoutine kDeletesPeople{"zavtest::DeletesPeople", "a test's routine that deletes from one table",
                                      zav::Writes{"tblPeople"}.deletingFrom({"tblPeople"})};

// Each test starts with a people table holding IDs 1 to 3 and a connection that can read but not
// write. The tests then open the permits they need themselves and check what passes and what is
// refused.
class WriteScopeTest : public zavtest::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Creating the table and adding rows are changes too, so the permit has to be open before
        // them. It ends with SetUp() and leaves the tests without one.
        zavtest::FixtureWrites writes(conn());
        createPeople(conn(), true);
        for (int id : {1, 2, 3})
            addPerson(conn(), id, QStringLiteral("Person %1").arg(id));
    }

    // The main connection as a routine without a permit holds it.
    Connection& bare() { return conn().raw(); }
    // Reads without needing a permit, so it can be called inside and outside the scopes alike.
    int people() { return int(scalar(bare(), QStringLiteral("SELECT COUNT(*) FROM tblPeople")).toInt()); }

    // Passes only when the change throws a DbError with the layer's own code and words. An error
    // raised by the engine, such as a missing table, would not count as a refusal. The label tells
    // which of a test's many attempts failed.
    static void expectRefused(const std::function<void()>& change, const char* what)
    {
        try {
            change();
            // Records the failure without leaving the test, so the remaining changes are still
            // tried.
            ADD_FAILURE() << what << " was not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), QLatin1String(errc::kNoPermit)) << what;
            EXPECT_EQ(e.description(), QStringLiteral("This change was not stored: no permission covers it.")) << what;
            // The statement is for the log, not for the box.
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QLatin1String("tblPeople"))) << what;
        }
    }
};

ZAV_INSTANTIATE_DB_TEST(WriteScopeTest);

TEST_P(WriteScopeTest, EveryWayOfChangingTheDataIsRefusedAndStoresNothing)
{
    // Stops the test if the connection can write, because the statements below would then really
    // run, DROP TABLE included.
    ASSERT_FALSE(bare().canWrite());
    const int before = people();
    const QString name = scalar(bare(), QStringLiteral("SELECT Name FROM tblPeople WHERE ID = 1")).toString();
    expectRefused([&] { bare().exec(QStringLiteral("INSERT INTO tblPeople (ID, Name) VALUES (90, 'Zed')")); }, "INSERT");
    // Leading blanks and lower case here, and a leading comment in the next statement, must not
    // hide what kind of statement it is.
    expectRefused([&] { bare().exec(QStringLiteral("  update tblPeople SET Name = 'X' WHERE ID = 1")); }, "UPDATE");
    expectRefused([&] { bare().exec(QStringLiteral("/* tidy */ DELETE FROM tblPeople")); }, "DELETE");
    expectRefused([&] { bare().exec(QStringLiteral("CREATE TABLE tblOther (ID INTEGER)")); }, "CREATE");
    expectRefused([&] { bare().exec(QStringLiteral("DROP TABLE tblPeople")); }, "DROP");
    expectRefused([&] { bare().exec(QStringLiteral("ALTER TABLE tblPeople ADD COLUMN Extra INTEGER")); }, "ALTER");
    expectRefused(
        [&] {
            // A change sent through select() in a statement that starts with WITH: neither the
            // method called nor the first word gives it away.
            bare().select(QStringLiteral("WITH gone AS (DELETE FROM tblPeople WHERE ID = 1 RETURNING ID) "
                                         "SELECT COUNT(*) FROM gone"));
        },
        "WITH ... DELETE");
    expectRefused(
        [&] {
            Recordset rs;
            rs.open(bare(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 1"));
            // The edited field is written back by update(), so a recordset must not be a way round
            // the check made on statements sent directly.
            rs.setValue(QStringLiteral("Name"), QStringLiteral("Changed"));
            rs.update();
        },
        "a recordset's update");
    expectRefused(
        [&] {
            Recordset rs;
            // The condition matches no row, but the result still has the table's columns, which is
            // what addNew() needs.
            rs.open(bare(), QStringLiteral("SELECT * FROM tblPeople WHERE 1 = 0"));
            rs.addNew();
            rs.setValue(QStringLiteral("ID"), 91);
            rs.setValue(QStringLiteral("Name"), QStringLiteral("New"));
            rs.update();
        },
        "a recordset's addNew");
    expectRefused(
        [&] {
            Recordset rs;
            rs.open(bare(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 1"));
            rs.deleteCurrent();
        },
        "a recordset's deleteCurrent");
    // Each engine gets a change of its own kind: SQLite keeps user_version in the database file,
    // and PostgreSQL records a GRANT in its catalogue.
    if (engine() == Engine::SQLite)
        expectRefused([&] { bare().exec(QStringLiteral("PRAGMA user_version = 7")); }, "PRAGMA user_version");
    else
        expectRefused([&] { bare().exec(QStringLiteral("GRANT SELECT ON tblPeople TO PUBLIC")); }, "GRANT");

    // An error alone would not prove much, so the row count, a name and the tables are compared
    // with what was there before the attempts.
    EXPECT_EQ(people(), before);
    EXPECT_EQ(scalar(bare(), QStringLiteral("SELECT Name FROM tblPeople WHERE ID = 1")).toString(), name);
    EXPECT_TRUE(bare().tableExists(QStringLiteral("tblPeople")));
    EXPECT_FALSE(bare().tableExists(QStringLiteral("tblOther")));
}

TEST_P(WriteScopeTest, ReadsAndTransactionsNeedNoScope)
{
    EXPECT_EQ(queryIds(bare(), QStringLiteral("SELECT ID FROM tblPeople WHERE ID <= 2 ORDER BY ID")), (QList<int>{1, 2}));
    Transaction outer(bare());
    {
        // Opening, nesting and committing send statements of their own, and none of them may ask
        // for a permit.
        Transaction inner(bare());
        EXPECT_GT(people(), 0);
        inner.commit();
    }
    outer.commit();
    // Both settings last only as long as the connection and leave the stored data as it was.
    EXPECT_NO_THROW(bare().exec(engine() == Engine::SQLite ? QStringLiteral("PRAGMA foreign_keys = OFF")
                                                           : QStringLiteral("SET client_min_messages = warning")));
    // The reading counterpart of the WITH ... DELETE refused above: starting with WITH does not by
    // itself make a statement a change.
    EXPECT_NO_THROW(bare().select(QStringLiteral("WITH picked AS (SELECT ID FROM tblPeople) SELECT COUNT(*) FROM picked")));
}

TEST_P(WriteScopeTest, InsideAScopeTheChangeIsStoredAndTheScopeEndsWithIt)
{
    const int before = people();
    {
        zavtest::FixtureWrites writes(bare());
        EXPECT_TRUE(bare().canWrite());
        bare().exec(QStringLiteral("INSERT INTO tblPeople (ID, Name) VALUES (90, 'Zed')"));
        // A second connection is not covered by the first one's scope.
        auto other = openSecond();
        // The first connection has just stored row 90 under its permit, and the same table is
        // refused here, so a permit belongs to one connection and not to the whole program.
        expectRefused([&] { other->exec(QStringLiteral("DELETE FROM tblPeople WHERE ID = 90")); }, "another connection");
    }
    // The permit ends when its object is destroyed at the brace, with no call to close it.
    EXPECT_FALSE(bare().canWrite());
    EXPECT_EQ(people(), before + 1);
    expectRefused([&] { bare().exec(QStringLiteral("DELETE FROM tblPeople WHERE ID = 90")); }, "after the scope");
    EXPECT_EQ(people(), before + 1);
}

TEST_P(WriteScopeTest, AScopeCoversTheTablesItsRoutineDeclaresAndNoOther)
{
    {
        // tblOther has to exist for the refusals below to mean anything. The block closes this
        // wider permit before the narrow one is tested, or it would cover those changes as well.
        zavtest::FixtureWrites writes(bare());
        bare().exec(QStringLiteral("CREATE TABLE tblOther (ID INTEGER PRIMARY KEY, Name TEXT)"));
    }
    const auto others = [&] { return scalar(bare(), QStringLiteral("SELECT COUNT(*) FROM tblOther")).toInt(); };
    const int before = people();
    {
        // Held in a named variable because the permit lasts as long as the object: a temporary
        // would end at the semicolon.
        const zav::Permit permit = kWritesPeople.openOnly(bare());
        ASSERT_TRUE(permit);
        bare().exec(QStringLiteral("INSERT INTO tblPeople (ID, Name) VALUES (90, 'Zed')"));
        // In any case and quoting, as the engines match the name.
        bare().exec(QStringLiteral("UPDATE \"tblpeople\" SET Name = 'Zoe' WHERE ID = 90"));
        // A recordset's update is covered by the same permit as a statement sent directly.
        Recordset rs;
        rs.open(bare(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 90"));
        rs.setValue(QStringLiteral("Name"), QStringLiteral("Zara"));
        rs.update();
        // Another table, however it is named or reached, is not covered.
        expectRefused([&] { bare().exec(QStringLiteral("INSERT INTO tblOther (ID, Name) VALUES (1, 'x')")); },
                      "another table");
        // Here a prefix and quotes surround the name. The code expected is the layer's on
        // PostgreSQL too, where `main` is no built-in schema, so the text is judged before the
        // engine looks the table up.
        expectRefused([&] { bare().exec(QStringLiteral("INSERT INTO main.\"tblOther\" (ID) VALUES (2)")); },
                      "another table, qualified");
        expectRefused(
            [&] {
                // The table that counts is the target of the INSERT after the WITH list, not the
                // name x that it reads from.
                bare().exec(QStringLiteral("WITH x AS (SELECT 1) INSERT INTO tblOther (ID) SELECT * FROM x"));
            },
            "another table after WITH");
        expectRefused([&] { bare().exec(QStringLiteral("DROP TABLE tblOther")); }, "dropping another table");
        // A table that does not exist yet must be declared as well, so a routine cannot get round
        // its list by making a new one.
        expectRefused([&] { bare().exec(QStringLiteral("CREATE TABLE tblThird (ID INTEGER)")); }, "a new table");
        // A change whose target is no table it names needs the whole schema.
        expectRefused([&] { bare().exec(QStringLiteral("CREATE VIEW vPeople AS SELECT * FROM tblPeople")); },
                      "a view");
        expectRefused(
            [&] {
                // Opening and reading tblOther is allowed; storing the new row is what the permit
                // does not cover.
                Recordset other;
                other.open(bare(), QStringLiteral("SELECT * FROM tblOther WHERE 1 = 0"));
                other.addNew();
                other.setValue(QStringLiteral("ID"), 3);
                other.update();
            },
            "a recordset on another table");
        // Scopes nest: a change passes when any open one declares its table.
        {
            const zav::Permit inner = kWritesOther.openOnly(bare());
            bare().exec(QStringLiteral("INSERT INTO tblOther (ID, Name) VALUES (4, 'y')"));
            // The inner permit does not declare tblPeople, so this passes on the outer one, which
            // is still open.
            bare().exec(QStringLiteral("UPDATE tblPeople SET Name = 'Zia' WHERE ID = 90"));
        }
        expectRefused([&] { bare().exec(QStringLiteral("DELETE FROM tblOther")); }, "after the inner scope");
    }
    // One row was added, and its name went from Zed to Zoe, Zara and Zia, so each permitted change
    // took effect in turn.
    EXPECT_EQ(people(), before + 1);
    EXPECT_EQ(scalar(bare(), QStringLiteral("SELECT Name FROM tblPeople WHERE ID = 90")).toString(),
              QStringLiteral("Zia"));
    // Only row 4, inserted under the inner permit, is there; the attempts with IDs 1, 2 and 3
    // stored nothing.
    EXPECT_EQ(others(), 1);
    EXPECT_FALSE(bare().tableExists(QStringLiteral("tblThird")));
}

TEST_P(WriteScopeTest, RowsAreDeletedOnlyFromTheTablesItsRoutineDeclaresDeletingFrom)
{
    const int before = people();
    {
        // A routine that adds and edits rows cannot take them out.
        const zav::Permit permit = kWritesPeople.openOnly(bare());
        ASSERT_TRUE(permit);
        // This passes first to show that the permit is in force, so the refusals that follow are
        // about deleting and not about the table.
        bare().exec(QStringLiteral("UPDATE tblPeople SET Name = 'Kept' WHERE ID = 1"));
        expectRefused([&] { bare().exec(QStringLiteral("DELETE FROM tblPeople WHERE ID = 2")); }, "DELETE");
        expectRefused([&] { bare().exec(QStringLiteral("delete from \"tblpeople\"")); }, "DELETE, quoted");
        // Dropping a table takes its rows with it, so it needs the declaration for deleting and
        // not just the one for writing.
        expectRefused([&] { bare().exec(QStringLiteral("DROP TABLE tblPeople")); }, "DROP TABLE");
        expectRefused(
            [&] {
                Recordset rs;
                rs.open(bare(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 2"));
                rs.deleteCurrent();
            },
            "a recordset's delete");
        // SQLite has neither TRUNCATE nor a DELETE inside WITH, so these two ways of removing rows
        // are tried on PostgreSQL only.
        if (engine() == Engine::PostgreSQL) {
            expectRefused([&] { bare().exec(QStringLiteral("TRUNCATE tblPeople")); }, "TRUNCATE");
            expectRefused(
                [&] {
                    bare().select(QStringLiteral("WITH gone AS (DELETE FROM tblPeople WHERE ID = 2 RETURNING ID) "
                                                 "SELECT COUNT(*) FROM gone"));
                },
                "WITH ... DELETE");
        }
        EXPECT_EQ(people(), before);
    }
    {
        // Declared, both ways of deleting pass.
        const zav::Permit permit = kDeletesPeople.openOnly(bare());
        bare().exec(QStringLiteral("DELETE FROM tblPeople WHERE ID = 2"));
        Recordset rs;
        rs.open(bare(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 3"));
        // The recordset stands on its first row after opening, here the one with ID 3. With ID 2
        // gone as well, two rows fewer are left.
        rs.deleteCurrent();
    }
    EXPECT_EQ(people(), before - 2);
    EXPECT_EQ(scalar(bare(), QStringLiteral("SELECT Name FROM tblPeople WHERE ID = 1")).toString(), QStringLiteral("Kept"));
}

// Works on the text of statements alone, without a connection, which is why both engines can be
// named in a single run.
TEST(ChangesStoredData, NamesTheTablesAChangeWrites)
{
    struct Case
    {
        const char* sql;
        // The tables written, in the order the statement names them: for the DELETE from tblB
        // inside a WITH that feeds an INSERT into tblA, tblB comes first.
        QStringList tables;
        // False when the change may reach beyond the tables listed. A rename brings in a new name,
        // CASCADE can take dependent objects along, and nextval() moves a sequence, so a permit
        // for the listed tables would not be enough.
        bool named;
        // Those of the tables that lose rows, by DELETE, TRUNCATE or DROP. Empty by default, so
        // that cases which remove nothing can leave it out.
        QStringList deleted = {};
    } cases[] = {
        {"INSERT INTO tblA (x) VALUES (1)", {"tblA"}, true},
        {"insert or replace into \"tblA\" values (1)", {"tblA"}, true},
        {"REPLACE INTO tblA VALUES (1)", {"tblA"}, true},
        {"UPDATE ONLY public.tblA SET x = 1", {"tblA"}, true},
        {"DELETE FROM tblA WHERE x IN (SELECT y FROM tblB)", {"tblA"}, true, {"tblA"}},
        {"WITH d AS (DELETE FROM tblB RETURNING *) INSERT INTO tblA SELECT * FROM d", {"tblB", "tblA"}, true, {"tblB"}},
        {"CREATE TABLE IF NOT EXISTS tblA (x INTEGER)", {"tblA"}, true},
        {"CREATE UNIQUE INDEX tblA_u1 ON tblA (x)", {"tblA"}, true},
        {"ALTER TABLE tblA ADD COLUMN y INTEGER", {"tblA"}, true},
        {"DROP TABLE IF EXISTS tblA, tblB", {"tblA", "tblB"}, true, {"tblA", "tblB"}},
        {"TRUNCATE tblA", {"tblA"}, true, {"tblA"}},
        {"UPDATE tblA SET x = 1; DELETE FROM tblB", {"tblA", "tblB"}, true, {"tblB"}},
        {"ALTER TABLE tblA RENAME TO tblB", {"tblA"}, false},
        {"DROP TABLE tblA CASCADE", {"tblA"}, false, {"tblA"}},
        {"CREATE DATABASE zav", {}, false},
        {"GRANT SELECT ON tblA TO x", {}, false},
        {"INSERT INTO tblA VALUES (nextval('s'))", {"tblA"}, false},
    };
    for (const Case& c : cases) {
        // The answers must agree for both engines, even for a statement that one of them does not
        // have, such as TRUNCATE on SQLite.
        for (const Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
            const TablesChanged changed = TablesChangedBy(QString::fromLatin1(c.sql), engine);
            EXPECT_EQ(changed.tables, c.tables) << c.sql;
            EXPECT_EQ(changed.named, c.named) << c.sql;
            EXPECT_EQ(changed.deleted, c.deleted) << c.sql;
        }
    }
    // SQLite's own quotes.
    EXPECT_EQ(TablesChangedBy(QStringLiteral("UPDATE [tblA] SET x = 1"), Engine::SQLite).tables, QStringList{"tblA"});
    // Brackets and backticks quote names in SQLite but not in PostgreSQL, so these stay out of the
    // loop that asks for both.
    EXPECT_EQ(TablesChangedBy(QStringLiteral("DELETE FROM `tblA`"), Engine::SQLite).tables, QStringList{"tblA"});
}

TEST(ChangesStoredData, ReadsCommentsAndQuotesAsEachEngineDoesAndTakesWhatItDoesNotKnowForAChange)
{
    // Left empty on purpose: an empty engine in a case means that both must give the same answer.
    const std::optional<Engine> both;
    struct Case
    {
        const char* sql;
        std::optional<Engine> engine;  // none: read the same by both
        bool changes;
    } cases[] = {
        {"WITH x AS (SELECT 1 /* ' */) DELETE FROM t", both, true},
        {"WITH x AS (SELECT 1 -- '\n) DELETE FROM t", both, true},
        {"WITH x AS (SELECT 1) REPLACE INTO t VALUES (1)", Engine::SQLite, true},
        {"WITH [a'] AS (SELECT 1) DELETE FROM t", Engine::SQLite, true},
        {"WITH `a'` AS (SELECT 1) DELETE FROM t", Engine::SQLite, true},
        {"PRAGMA \"user_version\" = 9", Engine::SQLite, true},
        {"PRAGMA query_only = 0", Engine::SQLite, true},
        {"PRAGMA writable_schema = 1", Engine::SQLite, true},
        {"WITH x AS (SELECT E'\\'' AS q) DELETE FROM t", Engine::PostgreSQL, true},
        {"WITH x AS (SELECT $$'$$ AS q) DELETE FROM t", Engine::PostgreSQL, true},
        {"WITH x AS (SELECT $q$'$q$ AS q) DELETE FROM t", Engine::PostgreSQL, true},
        {"/* /* */ SELECT 1; */ DELETE FROM t", both, true},
        {"EXPLAIN ANALYZE DELETE FROM t", both, true},
        {"EXPLAIN (ANALYZE) DELETE FROM t", Engine::PostgreSQL, true},
        {"PREPARE p AS DELETE FROM t", Engine::PostgreSQL, true},
        {"EXECUTE p", Engine::PostgreSQL, true},
        {"CALL p()", Engine::PostgreSQL, true},
        {"SELECT * INTO t2 FROM t", Engine::PostgreSQL, true},
        {"SELECT setval('s', 1)", Engine::PostgreSQL, true},
        {"SELECT nextval('s')", Engine::PostgreSQL, true},
        {"SELECT lo_create(0)", Engine::PostgreSQL, true},
        {"SELECT set_config('default_transaction_read_only', 'off', false)", Engine::PostgreSQL, true},
        {"DO $$BEGIN DELETE FROM t; END$$", Engine::PostgreSQL, true},
        {"COPY t FROM STDIN", Engine::PostgreSQL, true},
        {"LISTEN x", Engine::PostgreSQL, true},
        {"NOTIFY x", Engine::PostgreSQL, true},
        {"SET default_transaction_read_only = off", Engine::PostgreSQL, true},
        {"SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE", Engine::PostgreSQL, true},
        {"SET TRANSACTION READ WRITE", Engine::PostgreSQL, true},
        {"BEGIN READ WRITE", Engine::PostgreSQL, true},
        {"START TRANSACTION READ WRITE", Engine::PostgreSQL, true},
        {"RESET ALL", Engine::PostgreSQL, true},
        {"SET ROLE postgres", Engine::PostgreSQL, true},
        {"SELECT 1; DELETE FROM t", both, true},
        {"ANALYZE", both, true},
        // What the program sends outside a scope stays a read.
        {"SELECT replace(Name, 'a', 'b') FROM t WHERE Note = 'DELETE'", both, false},
        {"WITH x AS (SELECT 1 /* DELETE */) SELECT * FROM x", both, false},
        {"SELECT pg_advisory_xact_lock(1)", Engine::PostgreSQL, false},
        {"SELECT E'it''s', $$a;b$$", Engine::PostgreSQL, false},
        {"EXPLAIN SELECT 1", both, false},
        {"BEGIN", both, false},
        {"SET client_min_messages = warning", Engine::PostgreSQL, false},
        {"SHOW server_version", Engine::PostgreSQL, false},
        {"PRAGMA busy_timeout = 500", Engine::SQLite, false},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromLatin1(c.sql);
        for (const Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
            // A case without an engine is checked in both rounds, one with an engine only in its
            // own.
            if (!c.engine || *c.engine == engine) {
                EXPECT_EQ(ChangesStoredData(sql, engine), c.changes) << c.sql << " on " << int(engine);
            }
        }
        // Read as either engine would: a change if either takes it for one.
        if (c.changes) {
            // Only changes are checked this way. A read on one engine may be a change to the
            // other, so no answer without an engine can be expected for the reads.
            EXPECT_TRUE(ChangesStoredData(sql)) << c.sql;
        }
    }
}

// No engine is given here, so an expected false means that neither engine's reading finds a
// change.
TEST(ChangesStoredData, TellsChangesFromReads)
{
    struct Case
    {
        const char* sql;
        bool changes;
    } cases[] = {
        {"INSERT INTO t VALUES (1)", true},
        {"  update t SET a = 1", true},
        {"-- why\nDELETE FROM t", true},
        {"(SELECT 1)", false},
        {"REPLACE INTO t VALUES (1)", true},
        {"CREATE INDEX i ON t (a)", true},
        {"CREATE DATABASE zav", true},
        {"CREATE ROLE zav_users NOLOGIN", true},
        {"ALTER DATABASE zav OWNER TO x", true},
        {"DROP TABLE t", true},
        {"TRUNCATE t", true},
        {"GRANT SELECT ON t TO x", true},
        {"REVOKE ALL ON t FROM x", true},
        {"WITH x AS (SELECT 1) INSERT INTO t SELECT * FROM x", true},
        {"WITH x AS (SELECT 'DELETE' AS w) SELECT * FROM x", false},
        {"WITH x AS (SELECT 1) SELECT * FROM x", false},
        {"PRAGMA user_version = 3", true},
        {"PRAGMA main.user_version = 3", true},
        {"PRAGMA user_version", false},
        {"PRAGMA foreign_keys = OFF", false},
        {"PRAGMA table_info(t)", false},
        {"SELECT * FROM t WHERE Updated = 1", false},
        {"BEGIN IMMEDIATE", false},
        {"COMMIT", false},
        {"ROLLBACK TO SAVEPOINT zav_tx2", false},
        {"SAVEPOINT zav_tx2", false},
        {"RELEASE SAVEPOINT zav_tx2", false},
        {"SET standard_conforming_strings = on", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangesStoredData(QString::fromLatin1(c.sql)), c.changes) << c.sql;
}

}  // namespace
