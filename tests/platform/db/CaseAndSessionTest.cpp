/*
 * Tests the database layer where the two engines differ or the connection breaks: letter case
 * beyond ASCII, a PostgreSQL session that ends, a commit whose answer is lost, and an SQLite file
 * that is deleted or cannot be written. Most tests use the small table tblPeople on the fixture's
 * connection. The PostgreSQL tests end the session from a second connection or send the traffic
 * through a relay that cuts it at the commit. Outside a transaction the layer is expected to
 * reconnect unnoticed; inside one it has to report the loss.
 */
#include "CuttingRelay.h"
#include "Helpers.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "support/DbFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <unistd.h>

using namespace zav::db;
using dbtest::queryIds;

namespace {

// --- letter case beyond ASCII, both engines ---

class UnicodeCaseTest : public dbtest::LayerTest
{
};

ZAV_INSTANTIATE_DB_TEST(UnicodeCaseTest);

TEST_P(UnicodeCaseTest, UniqueNameIndexIgnoresCaseOfEveryLetter)
{
    dbtest::createPeople(conn(), true);
    struct Case
    {
        QString stored;
        QString added;
        bool collides;
    };
    // Case is ignored letter by letter, and accents count: "Köln" and "Koln" are two names.
    // "Straße" and "STRASSE" differ as well, because ß is not expanded to two letters.
    const Case cases[] = {
        {QStringLiteral("Zürich"), QStringLiteral("ZÜRICH"), true},
        {QStringLiteral("Ærøskøbing"), QStringLiteral("æRØSKØBING"), true},
        {QStringLiteral("Αθήνα"), QStringLiteral("ΑΘΉΝΑ"), true},
        {QStringLiteral("Perth"), QStringLiteral("PERTH"), true},
        {QStringLiteral("Köln"), QStringLiteral("Koln"), false},
        {QStringLiteral("Straße"), QStringLiteral("STRASSE"), false},
    };
    // Every row gets an id of its own, 1 and 2 for the first pair, 3 and 4 for the second, even
    // when the insert is refused. A violation can then come only from the name.
    int id = 0;
    for (const Case& c : cases) {
        dbtest::addPerson(conn(), ++id, c.stored);
        bool refused = false;
        try {
            dbtest::addPerson(conn(), ++id, c.added);
        } catch (const DbError& e) {
            // Only a unique violation counts as a refusal; another error leaves the flag false and
            // fails the pairs that should collide.
            refused = e.isUniqueViolation();
        }
        EXPECT_EQ(refused, c.collides) << c.stored.toStdString() << " / " << c.added.toStdString();
    }
}

TEST_P(UnicodeCaseTest, LikeAndEqualityIgnoreCaseOfEveryLetter)
{
    dbtest::createPeople(conn());
    const QStringList names = {QStringLiteral("ÄRGER im Büro"), QStringLiteral("Ärger"), QStringLiteral("arger"),
                               QStringLiteral("50% ÉTÉ"), QStringLiteral("Zürich")};
    // The ids follow the list from 1, so "ÄRGER im Büro" is 1 and "Zürich" is 5. The expected
    // lists below use these ids.
    for (int i = 0; i < names.size(); ++i)
        dbtest::addPerson(conn(), i + 1, names.at(i));
    const SqlDialect& d = conn().dialect();
    struct Case
    {
        QString pattern;
        QList<int> like;
    };
    // "%ärger%" finds 1 and 2 but not 3, since "arger" has another first letter. In the escaped
    // "50% é" the percent sign stands for itself and only the one added at the end is a wildcard.
    // The escaped "50_" finds nothing, whereas a bare underscore would match the percent sign of
    // "50% ÉTÉ".
    const Case cases[] = {
        {QStringLiteral("%ärger%"), {1, 2}},
        {QStringLiteral("ärger"), {2}},
        {QStringLiteral("_rger"), {2, 3}},  // _ is one letter, not one byte
        {QStringLiteral("%büro"), {1}},
        {SqlDialect::escapeLike(QStringLiteral("50% é")) + QLatin1Char('%'), {4}},
        {SqlDialect::escapeLike(QStringLiteral("50_")) + QLatin1Char('%'), {}},
        {QStringLiteral("ZÜRICH"), {5}},
        {QStringLiteral("_rger%"), {1, 2, 3}},
        {QStringLiteral("%"), {1, 2, 3, 4, 5}},
        {QStringLiteral(""), {}},
        {QStringLiteral("ärger im"), {}},  // the whole text, not its start
    };
    for (const Case& c : cases)
        EXPECT_EQ(queryIds(conn(),
                           QStringLiteral("SELECT ID FROM tblPeople WHERE %1 ORDER BY ID")
                               .arg(d.like(QStringLiteral("Name"), QStringLiteral("?"))),
                           {c.pattern}),
                  c.like)
            << c.pattern.toStdString();
    // A pattern that changes from row to row.
    EXPECT_EQ(queryIds(conn(),
                       QStringLiteral("SELECT ID FROM tblPeople WHERE %1 ORDER BY ID")
                           .arg(d.like(QStringLiteral("Name"),
                                       QStringLiteral("CASE WHEN ID < 3 THEN '%büro' ELSE 'zürich' END"))),
                       {}),
              (QList<int>{1, 5}));
    EXPECT_EQ(queryIds(conn(),
                       QStringLiteral("SELECT ID FROM tblPeople WHERE %1")
                           .arg(d.ciEquals(QStringLiteral("Name"), QStringLiteral("?"))),
                       {QStringLiteral("zürich")}),
              QList<int>{5});
    // lower() maps every letter as the server's does, so sorts by it agree.
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT lower(Name) FROM tblPeople WHERE ID = 1")).toString(),
              QStringLiteral("ärger im büro"));
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT upper(Name) FROM tblPeople WHERE ID = 5")).toString(),
              QStringLiteral("ZÜRICH"));
}

// --- a lost server session ---

class LostSessionTest : public dbtest::LayerTest
{
protected:
    // Ends the main connection's session from another one, as a server
    // restart does, and waits until it is gone.
    void endSession()
    {
        // Asked on the main connection, because the function returns the id of the session that
        // calls it.
        const QVariant pid = scalar(conn(), QStringLiteral("SELECT pg_backend_pid()"));
        // A second connection has to end the first. With a timeout, here 120000 milliseconds,
        // pg_terminate_backend returns true only once the process is gone; without one, true means
        // just that the signal was sent. The next statement of the test therefore surely meets a
        // lost session.
        auto other = openSecond();
        // It waits only until the session is gone; a busy server may take
        // its time.
        ASSERT_TRUE(scalar(*other, QStringLiteral("SELECT pg_terminate_backend(?, 120000)"), {pid}).toBool());
    }
};

// PostgreSQL alone, as SQLite has no server session to lose.
INSTANTIATE_TEST_SUITE_P(Db, LostSessionTest, ::testing::Values(Engine::PostgreSQL), zavtest::dbEngineName);

TEST_P(LostSessionTest, NextLoadOrSaveWorksAfterTheSessionWasLost)
{
    dbtest::createPeople(conn());
    dbtest::addPerson(conn(), 1, QStringLiteral("Ann"));
    struct Step
    {
        const char* what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"load", [&] { EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople")), QList<int>{1}); }},
        {"save", [&] { dbtest::addPerson(conn(), 2, QStringLiteral("Bob")); }},
        {"save in a transaction",
         [&] {
             Transaction tx(conn());
             dbtest::addPerson(conn(), 3, QStringLiteral("Cy"));
             tx.commit();
         }},
    };
    // The session is ended again before each step, so the load, the save and the transaction each
    // have to notice the loss themselves and not profit from an earlier reconnect.
    for (const Step& step : steps) {
        endSession();
        try {
            step.run();
        } catch (const DbError& e) {
            // Caught here so that the failure names its step and the remaining steps still run.
            ADD_FAILURE() << step.what << ": " << e.what();
        }
    }
    // Exactly one row per save: none was lost, and none was stored twice by a repeated statement.
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople ORDER BY ID")), (QList<int>{1, 2, 3}));
}

// A silent reconnect would be wrong within a transaction: Ann's row went with the old session, and
// Bob's would be saved alone.
TEST_P(LostSessionTest, TransactionThatLostItsSessionFailsAndTheNextWorks)
{
    dbtest::createPeople(conn());
    // Begun by the layer, and begun by hand.
    for (const bool byHand : {false, true}) {
        // Holds the layer's transaction only in the first round. In the second, BEGIN goes through
        // exec() as plain SQL, and the layer has to know of the open transaction all the same. It
        // is destroyed at the end of each round.
        std::optional<Transaction> tx;
        if (byHand)
            conn().exec(QStringLiteral("BEGIN"));
        else
            tx.emplace(conn());
        dbtest::addPerson(conn(), 1, QStringLiteral("Ann"));
        endSession();
        try {
            dbtest::addPerson(conn(), 2, QStringLiteral("Bob"));
            ADD_FAILURE() << "a statement of a lost transaction ran (by hand: " << byHand << ")";
        } catch (const DbError& e) {
            // 08006 is the SQLSTATE for a connection failure.
            EXPECT_EQ(e.code(), QStringLiteral("08006")) << e.what();
        }
        // The commit has to fail too, even though the caller has already seen an error. If it
        // succeeded, the lost rows would pass for stored.
        if (byHand)
            EXPECT_THROW(conn().exec(QStringLiteral("COMMIT")), DbError);
        else
            EXPECT_THROW(tx->commit(), DbError);
        EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople")), QList<int>{}) << byHand;
        EXPECT_FALSE(conn().inTransaction());
        dbtest::addPerson(conn(), 3, QStringLiteral("Cy"));
        EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople")), QList<int>{3});
        // Empties the table for the second round, which uses the ids 1 to 3 again.
        conn().exec(QStringLiteral("DELETE FROM tblPeople"));
    }
}

TEST_P(LostSessionTest, CommitCutOffIsReportedAsWhatHappened)
{
    using Cut = dbtest::CuttingRelay::Cut;
    dbtest::createPeople(conn());
    struct Case
    {
        const char* what;
        Cut cut;
        bool stored;
        const char* told;  // in the failure's text; nullptr: the commit succeeds
    };
    // When the answer is lost, the layer has to find out what became of the commit. In the second
    // case the server can still be asked and the row is there, so commit() returns normally. In
    // the third it cannot be asked, so the commit throws although the row is stored, and the text
    // must say that the outcome is unknown.
    const Case cases[] = {
        {"cut before the server got it", Cut::BeforeCommit, false, "nothing of the transaction was stored"},
        {"cut after the server stored it", Cut::AfterCommit, true, nullptr},
        {"server gone after it stored it", Cut::AfterCommitAndStop, true, "could not be asked whether it was stored"},
    };
    int id = 0;
    // nested: an inner transaction's RELEASE goes with the COMMIT.
    for (const bool nested : {false, true})
    for (const Case& c : cases) {
        // A new id for each of the six runs, so a row left by one run is not mistaken for the
        // result of another.
        ++id;
        SCOPED_TRACE(nested ? "an inner transaction released with the commit" : "one transaction");
        // The relay stands between this connection and the real server. A port of 0 or less in the
        // parameters means PostgreSQL's usual 5432.
        dbtest::CuttingRelay relay(params().host, params().port > 0 ? params().port : 5432);
        // A copy in which only the port changes, so conn() goes on using the direct way.
        ConnectionParams through = params();
        through.port = relay.port();
        Connection cut;
        zavtest::FixtureWrites writes(cut);
        ASSERT_TRUE(cut.open(through)) << cut.lastError().what();
        Transaction tx(cut);
        // The inner transaction ends before the outer commit. Its row counts as stored only when
        // the outer one is.
        if (nested) {
            Transaction inner(cut);
            dbtest::addPerson(cut, id, QStringLiteral("Row %1").arg(id));
            inner.commit();
        } else {
            dbtest::addPerson(cut, id, QStringLiteral("Row %1").arg(id));
        }
        // Armed only after the insert, so that the cut hits the commit and not the statements
        // before it.
        relay.cutAtCommit(c.cut);
        try {
            tx.commit();
            EXPECT_EQ(c.told, nullptr) << c.what << ": the commit was reported as done";
        } catch (const DbError& e) {
            // A failure is wrong in the case that expects success. The check is not fatal, so the
            // null text is tested again before it is used.
            EXPECT_NE(c.told, nullptr) << c.what << ": " << e.what();
            if (c.told) {
                EXPECT_EQ(e.code(), QStringLiteral("08006")) << c.what;
                EXPECT_TRUE(e.description().contains(QLatin1String(c.told))) << c.what << ": " << e.what();
            }
        }
        // Without this, the case that expects success would also pass if the relay had cut
        // nothing.
        EXPECT_TRUE(relay.cutMade()) << c.what;
        EXPECT_FALSE(cut.inTransaction()) << c.what;
        // Asked through conn(), which does not pass the relay, so it shows what the server really
        // stored even after the relay has stopped.
        EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople WHERE ID = ?"), {id}),
                  c.stored ? QList<int>{id} : QList<int>{})
            << c.what;
        // The connection goes on working where the server can be reached.
        if (c.cut != Cut::AfterCommitAndStop) {
            EXPECT_EQ(queryIds(cut, QStringLiteral("SELECT ID FROM tblPeople WHERE ID = ?"), {id}),
                      c.stored ? QList<int>{id} : QList<int>{})
                << c.what;
        }
    }
}

// --- the SQLite file ---

class SqliteFileTest : public dbtest::LayerTest
{
};

// SQLite alone, as the tests of this suite work on the database file itself.
INSTANTIATE_TEST_SUITE_P(Db, SqliteFileTest, ::testing::Values(Engine::SQLite), zavtest::dbEngineName);

// On Unix a deleted file stays usable for the process that has it open, so statements could go on
// into a file that nobody can find again. The layer has to refuse them instead. 1032 is SQLite's
// extended code for a database file that was moved or deleted.
TEST_P(SqliteFileTest, FileDeletedWhileOpenStopsEveryStatementWithAMessage)
{
    dbtest::createPeople(conn());
    dbtest::addPerson(conn(), 1, QStringLiteral("Ann"));
    ASSERT_TRUE(QFile::remove(params().sqliteFile));
    // A write, the mere start of a transaction and a read. The read matters because it could still
    // be answered from the open file.
    const std::function<void()> statements[] = {
        [&] { dbtest::addPerson(conn(), 2, QStringLiteral("Bob")); },
        [&] { Transaction tx(conn()); },
        [&] { conn().select(QStringLiteral("SELECT ID FROM tblPeople")); },
    };
    for (const auto& run : statements) {
        try {
            run();
            ADD_FAILURE() << "a statement ran on a deleted database file";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), QStringLiteral("1032"));
            EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(params().sqliteFile))) << e.what();
        }
    }
}

// A file that can be read but not written is refused at open, with the
// cause. Root may write anywhere, so the open runs as "nobody" then.
TEST(SqliteOpenTest, ReadOnlyFolderOrFileIsNamedWithTheReason)
{
    struct Case
    {
        bool folderReadOnly;
        bool fileReadOnly;
        const char* reason;
    };
    // The reasons are regular expressions matched against the child's error output, hence ".*" for
    // the changing part of the path and the escaped dot in the file name.
    const Case cases[] = {
        {true, false, "The folder .*ro.* is read-only"},
        {false, true, "The database file .*ZAV\\.db is read-only"},
    };
    for (const Case& c : cases) {
        QTemporaryDir top(QStringLiteral("/tmp/zav-ro-XXXXXX"));
        ASSERT_TRUE(top.isValid());
        const QString folder = top.filePath(QStringLiteral("ro"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/ZAV.db");
        {
            // The block closes this connection before the permissions change, so the file is
            // complete and no longer in use when the child opens it.
            Connection make;
            zavtest::FixtureWrites writes(make);
            ASSERT_TRUE(make.open(ConnectionParams::sqlite(file))) << make.lastError().what();
            make.exec(QStringLiteral("CREATE TABLE t (x INT)"));
        }
        // QTemporaryDir makes its folder for the owner alone. Others need to pass through it, or
        // "nobody" would fail here and not at the folder or file under test.
        QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther);
        // Only the folder or only the file loses its write permission. A read-only folder is
        // enough to stop SQLite from writing, because it creates its journal beside the database.
        QFile::setPermissions(folder, c.folderReadOnly ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                             | QFile::ExeOther
                                                       : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                             | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        QFile::setPermissions(file, c.fileReadOnly ? QFile::ReadOwner | QFile::ReadOther
                                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                                         | QFile::WriteOther);
        // EXPECT_EXIT runs the block in a child process, so giving up root does not affect the
        // other tests. The group is changed first, since after setuid the process would no longer
        // have the right to do it. Exit code 3 means that the change of user failed, 1 that the
        // file was opened against expectation, and 0 that it was refused. _exit skips the
        // destructors, so the child does not delete the folder.
        EXPECT_EXIT(
            {
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                    _exit(3);
                Connection c;
                const bool opened = c.open(ConnectionParams::sqlite(file));
                fprintf(stderr, "%s\n", qPrintable(c.lastError().description()));
                _exit(opened ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), c.reason);
        // The owner needs write permission again, or QTemporaryDir could not remove the file from
        // the folder at the end of the round.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

}  // namespace
