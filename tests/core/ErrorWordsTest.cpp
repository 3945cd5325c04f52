// A failure the database engine reports reaches the user in words: the box
// keeps the engine's code, so that support can look it up, and shows none of
// the engine's own text.
#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"

#include "CoreDbFixture.h"
#include "core/Settings.h"
#include "platform/db/CuttingRelay.h"
#include "platform/db/Schema.h"
#include "support/SmallDisk.h"

#include <QCoreApplication>
#include <functional>
#include <memory>

using namespace zav;
using Kind = db::DbError::Kind;

namespace {

// Fragments of the engines' own texts, none of which a box may show.
const char* const kEngineFragments[] = {
    "constraint", "violates", "duplicate key", "null value", "no such", "relation", "does not exist",
    "readonly", "read-only transaction", "database is locked", "lock timeout", "too long for type",
    "character varying", "invalid input syntax", "datatype mismatch", "out of range for type", "could not serialize",
    "permission denied", "Connection refused", "server closed", "disk is full", "tblWords", "Title",
};

// Runs each test against the engines the suite is instantiated for, on a table of one row whose
// constraints can each be broken on purpose. The tests provoke a failure, catch or fetch the
// DbError and hand it to expectWords, which checks the error object first and then the two boxes
// made from it.
class ErrorWordsTest : public coretest::CoreDbTest
{
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone. Without
        // this check the lines below would go on to use a connection that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        db::Schema schema;
        // The columns serve the cases below: ID is the primary key, Title is required, unique and
        // at most 10 characters long, Score takes whole numbers.
        schema.add(db::TableDef(QStringLiteral("tblWords"))
                       .column(QStringLiteral("ID"), db::ColumnType::Integer)
                       .column(QStringLiteral("Title"), db::ColumnType::Text, 10, true)
                       .column(QStringLiteral("Score"), db::ColumnType::Integer)
                       .key({QStringLiteral("ID")})
                       .unique({QStringLiteral("Title")}));
        zavtest::createAsFixture(schema, conn());
        // This row is what the duplicate cases collide with. 'ALPHA' has to collide with 'Alpha'
        // too, so the unique key must ignore case.
        sql(QStringLiteral("INSERT INTO tblWords (ID, Title, Score) VALUES (1, 'Alpha', 5)"));
    }

    void insertWord(const QVariant& id, const QVariant& title, const QVariant& score = 1)
    {
        conn().exec(QStringLiteral("INSERT INTO tblWords (ID, Title, Score) VALUES (?, ?, ?)"), {id, title, score});
    }

    // The failure is the engine's, of the kind, with the engine's code; both
    // box forms show the code and the words for the kind, and nothing of the
    // engine's text.
    void expectWords(const db::DbError& e, Kind kind, const QString& code, const char* what)
    {
        // Names the case in each failure message below, as many cases share these checks.
        SCOPED_TRACE(what);
        EXPECT_TRUE(e.isEngineFailure());
        EXPECT_EQ(e.kind(), kind) << e.code().toStdString() << " " << e.engineText().toStdString();
        EXPECT_EQ(e.code(), code) << e.engineText().toStdString();
        EXPECT_FALSE(e.engineText().isEmpty());
        const QString words = e.description();
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Error (%1) %2").arg(e.code(), words));
        // A lost connection is left out because its words depend on how it was lost: a session
        // that broke has a longer text than a server that could not be reached. The tests for
        // those check the words themselves.
        if (kind != Kind::ConnectionLost)
            EXPECT_EQ(words, db::DbError::wordsFor(kind, engine(), e.sql()));
        // Earlier cases have left boxes behind; after clearing, index 0 is ShowError's and index 1
        // is ShowErrorOld's.
        boxes().clear();
        ShowError(QStringLiteral("ZAV - Words"), e);
        ShowErrorOld(QStringLiteral("ZAV - Words"), e, QStringLiteral(" (Title)"));
        ASSERT_EQ(boxes().boxCount(), 2);
        // The forms differ in their brackets: code 2067 reads "Error (2067) ..." in the first box
        // and "[Error 2067] ... (Title)" in the second. Only the first is searched for fragments,
        // since the caller's own suffix puts "Title", one of the fragments, into the second.
        const QString box = boxes().boxes().at(0).text;
        EXPECT_EQ(box, QStringLiteral("Error (%1) %2").arg(code, words));
        EXPECT_EQ(boxes().boxes().at(1).text, QStringLiteral("[Error %1] %2 (Title)").arg(code, words));
        EXPECT_FALSE(box.contains(e.engineText())) << box.toStdString();
        for (const char* fragment : kEngineFragments)
            EXPECT_FALSE(box.contains(QLatin1String(fragment), Qt::CaseInsensitive))
                << fragment << " in " << box.toStdString();
    }

    bool sqlite() const { return engine() == db::Engine::SQLite; }
};

ZAV_INSTANTIATE_DB_TEST(ErrorWordsTest);

TEST_P(ErrorWordsTest, EngineFailuresAreShownInWordsWithTheirCode)
{
    // A second session on the same database, needed for the lock and the changed row: one
    // connection cannot get in its own way.
    std::unique_ptr<db::Connection> other = openSecond();
    // Roles belong to the whole PostgreSQL server, not to one database, so the process number
    // keeps test runs side by side from sharing a role.
    const QString role = QStringLiteral("zavtest_words_%1").arg(QCoreApplication::applicationPid());
    struct Case
    {
        const char* what;
        Kind kind;
        const char* sqliteCode;  // nullptr: the engine has no such failure
        const char* pgCode;
        // Has to throw a DbError; returning normally counts as a failure of the test.
        std::function<void()> fail;
        // Brings the connections back to their normal state for the next case; left empty where
        // the refused statement leaves nothing to undo.
        std::function<void()> after;
    };
    // The cases share one connection and one row, so each has to leave both as it found them.
    // SQLite's codes are extended ones, with the general code in the low byte: 2067 is 8 * 256 +
    // 19, 1555 is 6 * 256 + 19 and 1299 is 5 * 256 + 19, all constraint failures that only the
    // upper part tells apart. PostgreSQL gives 23505 for both the unique and the primary key. The
    // text too long has 11 characters for a column of 10.
    const Case cases[] = {
        {"a unique key taken", Kind::UniqueKey, "2067", "23505", [&] { insertWord(2, QStringLiteral("ALPHA")); }, {}},
        {"the primary key taken", Kind::UniqueKey, "1555", "23505", [&] { insertWord(1, QStringLiteral("Beta")); }, {}},
        {"a required value missing", Kind::MissingValue, "1299", "23502", [&] { insertWord(3, QVariant()); }, {}},
        {"a text too long", Kind::TooLong, "275", "22001", [&] { insertWord(4, QString(11, QLatin1Char('x'))); }, {}},
        // SQLite keeps a text in a number column as it is.
        {"a key that is no number", Kind::WrongKind, nullptr, "22P02",
         [&] { insertWord(QStringLiteral("five"), QStringLiteral("Gamma")); }, {}},
        {"a number too large", Kind::WrongKind, nullptr, "22003",
         [&] { insertWord(6, QStringLiteral("Delta"), QStringLiteral("99999999999")); }, {}},
        {"a missing table", Kind::NotThisVersion, "1", "42P01",
         [&] { conn().select(QStringLiteral("SELECT * FROM tblNoSuchWords"), {}); }, {}},
        {"a missing column", Kind::NotThisVersion, "1", "42703",
         [&] { conn().exec(QStringLiteral("UPDATE tblWords SET NoSuchColumn = 1")); }, {}},
        // Read-only while a scope is open: the layer's own door stays open.
        {"a read-only database", Kind::ReadOnly, "8", "25006",
         [&] {
             const zavtest::FixtureWrites held(conn());
             // SQLite turns the whole connection read-only, PostgreSQL one transaction. After the
             // refused insert PostgreSQL rejects further statements until the ROLLBACK in the step
             // after, so the later cases depend on it.
             conn().exec(sqlite() ? QStringLiteral("PRAGMA query_only = ON") : QStringLiteral("BEGIN READ ONLY"));
             insertWord(7, QStringLiteral("Epsilon"));
         },
         [&] { conn().exec(sqlite() ? QStringLiteral("PRAGMA query_only = OFF") : QStringLiteral("ROLLBACK")); }},
        {"the table locked by another writer", Kind::Busy, "5", "55P03",
         [&] {
             // The other session keeps its transaction open, and with it the lock, until the step
             // after rolls it back.
             zavtest::FixtureConnection(*other).exec(QStringLiteral("BEGIN"));
             if (sqlite()) {
                 // An uncommitted insert is enough to hold SQLite's single write lock. Row 90 goes
                 // with the rollback, so the count at the end of the test stays 1.
                 zavtest::FixtureConnection(*other).exec(QStringLiteral("INSERT INTO tblWords (ID, Title) VALUES (90, 'Held')"));
                 // With no waiting time the insert fails at once instead of after the usual wait.
                 conn().select(QStringLiteral("PRAGMA busy_timeout = 0"), {});
             } else {
                 zavtest::FixtureConnection(*other).exec(QStringLiteral("LOCK TABLE tblWords IN ACCESS EXCLUSIVE MODE"));
                 // PostgreSQL waits for a lock without limit by default; 100 milliseconds turn the
                 // wait into an error. The 0 set afterwards means no limit again.
                 conn().exec(QStringLiteral("SET lock_timeout = 100"));
             }
             insertWord(8, QStringLiteral("Zeta"));
         },
         [&] {
             // The lock goes first, then the waiting time is put back, so the cases that follow
             // meet neither.
             zavtest::FixtureConnection(*other).exec(QStringLiteral("ROLLBACK"));
             if (sqlite())
                 conn().select(QStringLiteral("PRAGMA busy_timeout = 10000"), {});
             else
                 conn().exec(QStringLiteral("SET lock_timeout = 0"));
         }},
        {"the row changed by another writer meanwhile", Kind::ChangedMeanwhile, "517", "40001",
         [&] {
             conn().exec(sqlite() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"));
             // This read fixes the snapshot; BEGIN alone does not. Without it, the transaction
             // would first look at the table after the other session's update and find nothing
             // changed.
             conn().select(QStringLiteral("SELECT Score FROM tblWords WHERE ID = 1"), {});
             zavtest::FixtureConnection(*other).exec(QStringLiteral("UPDATE tblWords SET Score = 6 WHERE ID = 1"));
             // The other session's update is committed by now, so this one would build on a stale
             // row. SQLite's 517 is 2 * 256 + 5: it shares its low byte with the plain lock code
             // 5, yet has to be told apart as another kind.
             conn().exec(QStringLiteral("UPDATE tblWords SET Score = 7 WHERE ID = 1"));
         },
         [&] { conn().exec(QStringLiteral("ROLLBACK")); }},
        {"no permission", Kind::NoPermission, nullptr, "42501",
         [&] {
             // Clears away a role that an earlier run with the same process number may have left.
             conn().exec(QStringLiteral("DROP ROLE IF EXISTS ") + role);
             conn().exec(QStringLiteral("CREATE ROLE ") + role + QStringLiteral(" NOLOGIN"));
             // The new role has been granted nothing on the table, so the select is refused
             // although the session's own user may read it.
             conn().exec(QStringLiteral("SET ROLE ") + role);
             conn().select(QStringLiteral("SELECT * FROM tblWords"), {});
         },
         [&] {
             // The role has to be given up before it is dropped, as PostgreSQL does not drop the
             // role in use.
             conn().exec(QStringLiteral("RESET ROLE"));
             conn().exec(QStringLiteral("DROP ROLE ") + role);
         }},
    };
    for (const Case& c : cases) {
        const char* code = sqlite() ? c.sqliteCode : c.pgCode;
        if (!code)
            continue;
        try {
            c.fail();
            ADD_FAILURE() << c.what << ": nothing failed";
        } catch (const db::DbError& e) {
            expectWords(e, c.kind, QLatin1String(code), c.what);
        }
        // Runs whatever expectWords found: a failed ASSERT in there returns from that function
        // only, so the clean-up is not lost.
        if (c.after)
            c.after();
    }
    // What was refused was not stored.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblWords")), 1);
}

// The server stopped: at the next statement the session is found gone and
// cannot be opened again; a new connection cannot be opened at all.
TEST_P(ErrorWordsTest, AStoppedServerIsShownInWords)
{
    if (sqlite())
        GTEST_SKIP() << "a SQLite file has no server";
    // Declared outside the block so that the connection outlives the relay it goes through.
    db::Connection through;
    {
        // The relay stands between the test and the server, so the test can take the server away
        // without stopping it. A port that is not set falls back to PostgreSQL's usual 5432.
        dbtest::CuttingRelay relay(params().host, params().port > 0 ? params().port : 5432);
        db::ConnectionParams p = params();
        p.port = relay.port();
        ASSERT_TRUE(through.open(p)) << through.lastError().what();
        // Proves that the session works, so the failure below can only come from the relay's end.
        through.select(QStringLiteral("SELECT count(*) FROM tblWords"), {});
    }
    try {
        // The relay went with its block, so neither the old session nor a new one gets through on
        // its port.
        through.select(QStringLiteral("SELECT count(*) FROM tblWords"), {});
        ADD_FAILURE() << "the stopped server answered";
    } catch (const db::DbError& e) {
        expectWords(e, Kind::ConnectionLost, QStringLiteral("08006"), "the session lost");
        // Spelled out here because expectWords does not compare the words for this kind.
        EXPECT_EQ(e.description(),
                  QStringLiteral("The connection to the database server was lost and could not be opened again. "
                                 "Please try again later; if this goes on, ask your administrator to check the "
                                 "database server."));
    }

    db::ConnectionParams nowhere = params();
    nowhere.host = QStringLiteral("127.0.0.1");
    // Nothing is expected to listen on port 1 of the local machine, so the connection is refused
    // at once. The code is 08001, not 08006: here no session was ever established.
    nowhere.port = 1;
    db::Connection refused;
    ASSERT_FALSE(refused.open(nowhere));
    // open() reports by its return value, so the error is fetched from lastError() instead of
    // caught.
    expectWords(refused.lastError(), Kind::ConnectionLost, QStringLiteral("08001"), "no server listening");
    EXPECT_EQ(refused.lastError().description(), db::DbError::wordsFor(Kind::ConnectionLost, engine()));

    // A database the server does not hold is named so.
    db::ConnectionParams missing = params();
    // The server itself answers here, so the kind must be NoDatabase and not ConnectionLost.
    missing.database = QStringLiteral("zavtest_no_such_database");
    db::Connection none;
    ASSERT_FALSE(none.open(missing));
    expectWords(none.lastError(), Kind::NoDatabase, QStringLiteral("3D000"), "no such database");
}

// A server that stops while an Administrator works: a routine that checks
// his stored level says the connection was lost, never that his level does
// not allow the change.
TEST_P(ErrorWordsTest, AStoppedServerIsALostConnectionNotALowLevel)
{
    if (sqlite())
        GTEST_SKIP() << "a SQLite file has no server";
    logInAdministrator();
    dbtest::CuttingRelay relay(params().host, params().port > 0 ? params().port : 5432);
    db::ConnectionParams p = params();
    p.port = relay.port();
    ASSERT_TRUE(gMainConnection().open(p)) << gMainConnection().lastError().what();
    // The level can be read through the relay at first; the refusal later is therefore due to the
    // cut, not to the login.
    ASSERT_EQ(StoredAccessLevel(), kLevelAdministrator);
    // Armed only after the level was read. The empty transaction below gives the relay the COMMIT
    // it waits for.
    relay.cutAtCommit(dbtest::CuttingRelay::Cut::AfterCommitAndStop);
    try {
        gMainConnection().exec(QStringLiteral("BEGIN"));
        gMainConnection().exec(QStringLiteral("COMMIT"));
    } catch (const db::DbError&) {
        // The cut itself; what follows is the point.
    }
    boxes().clear();
    // The setting is not written when the level cannot be read: the routine returns false and
    // shows a single box, which names the connection.
    EXPECT_FALSE(SaveZAVSetting(QStringLiteral("SIRReferencePrefix"), QStringLiteral("NCR-")));
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_TRUE(boxes().lastBox().text.startsWith(QStringLiteral("Your access level could not be read, so nothing was "
                                                                "changed: the connection to the database was lost")))
        << boxes().lastBox().text.toStdString();
    // The main connection is global and outlives this test's relay, so it must not stay open on
    // the relay's port.
    gMainConnection().close();
}

// A disk that is full refuses the write in words.
TEST_P(ErrorWordsTest, AFullDiskIsShownInWords)
{
    if (!sqlite())
        GTEST_SKIP() << "the server's disk is not the test's to fill";
    const QString folder = coretest::home() + QStringLiteral("/small");
    // The disk holds 256 KiB and the loop offers 100 rows of 16 KiB, 1600 KiB in all. Sixteen rows
    // of data alone would fill it, so the failure comes well before the loop ends.
    zavtest::SmallDisk disk(folder, 256 * 1024);
    // Where such a disk cannot be set up, the test is skipped with the reason, not failed.
    if (!disk.available())
        GTEST_SKIP() << disk.why();
    db::Connection small;
    ASSERT_TRUE(small.open(db::ConnectionParams::sqlite(folder + QStringLiteral("/full.db"))))
        << small.lastError().what();
    zavtest::FixtureConnection(small).exec(QStringLiteral("CREATE TABLE tblWords (ID INTEGER, Title BLOB)"));
    try {
        for (int i = 0; i < 100; ++i)
            zavtest::FixtureConnection(small).exec(QStringLiteral("INSERT INTO tblWords (ID, Title) VALUES (?, ?)"),
                       {i, QByteArray(16 * 1024, 'x')});
        ADD_FAILURE() << "the small disk took it all";
    } catch (const db::DbError& e) {
        expectWords(e, Kind::Full, QStringLiteral("13"), "a full disk");
    }
}

// The data routines' boxes show the same words.
TEST_P(ErrorWordsTest, RoutinesShowTheWordsInTheirBoxes)
{
    {
        // Read-only while a scope is open: the layer's own door stays open.
        const zavtest::FixtureWrites held(conn());
        conn().exec(sqlite() ? QStringLiteral("PRAGMA query_only = ON") : QStringLiteral("BEGIN READ ONLY"));
        // The routine catches the engine's error itself: the caller gets false, and the words go
        // to a box.
        EXPECT_FALSE(SaveZAVSetting(QStringLiteral("SurveySent"), 1));
        conn().exec(sqlite() ? QStringLiteral("PRAGMA query_only = OFF") : QStringLiteral("ROLLBACK"));
    }
    // Comes after the read-only state has ended, or the DROP would be refused as well. With the
    // table gone, the read fails and the caller gets an empty string.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_Settings"));
    EXPECT_EQ(GetZAVSetting(QStringLiteral("PesterMode")), QString());
    // One entry per box, title and text joined by a bar, in the order of the two calls above.
    const QStringList expected = {
        QStringLiteral("ZAV - Save ZAV Setting|Error (%1) %2")
            .arg(sqlite() ? QStringLiteral("8") : QStringLiteral("25006"),
                 db::DbError::wordsFor(Kind::ReadOnly, engine())),
        QStringLiteral("ZAV - Get ZAV Setting|Error (%1) %2")
            .arg(sqlite() ? QStringLiteral("1") : QStringLiteral("42P01"),
                 db::DbError::wordsFor(Kind::NotThisVersion, engine())),
    };
    EXPECT_EQ(coretest::shown(boxes()), expected);
}

}  // namespace
