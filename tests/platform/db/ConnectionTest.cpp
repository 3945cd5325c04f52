#include "Helpers.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "support/DbFixture.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <functional>

using namespace zav::db;
using dbtest::queryIds;

namespace {

class ConnectionTest : public dbtest::LayerTest
{
};

ZAV_INSTANTIATE_DB_TEST(ConnectionTest);

TEST_P(ConnectionTest, BadSqlThrowsDbErrorWithEngineCodeAndDescription)
{
    // SQLite answers both mistakes with its general error 1, while PostgreSQL tells a syntax error
    // (42601) from an undefined table (42P01), so each case carries a code per engine.
    struct Case
    {
        QString sql;
        QString sqliteCode;
        QString postgresCode;
    };
    const Case cases[] = {
        {QStringLiteral("SELEC 1"), QStringLiteral("1"), QStringLiteral("42601")},
        {QStringLiteral("SELECT * FROM tblNowhere"), QStringLiteral("1"), QStringLiteral("42P01")},
    };
    for (const Case& c : cases) {
        try {
            conn().select(c.sql);
            // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
            ADD_FAILURE() << "no error for " << c.sql.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), engine() == Engine::SQLite ? c.sqliteCode : c.postgresCode) << c.sql.toStdString();
            EXPECT_FALSE(e.description().isEmpty());
            // The error carries the statement exactly as the caller wrote it, so a log can name
            // it.
            EXPECT_EQ(e.sql(), c.sql);
            EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Error (%1) %2").arg(e.code(), e.description()));
            EXPECT_FALSE(e.isUniqueViolation());
        }
    }
}

TEST_P(ConnectionTest, DuplicateKeyIsAUniqueViolationAndOtherConstraintsAreNot)
{
    dbtest::createPeople(conn());
    dbtest::addPerson(conn(), 1, QStringLiteral("Ann"));
    try {
        dbtest::addPerson(conn(), 1, QStringLiteral("Bob"));
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.what();
    }
    try {
        // A plain INTEGER PRIMARY KEY in SQLite would take the NULL and number the row itself, so
        // this also holds createPeople to a key that refuses NULL on both engines.
        conn().exec(QStringLiteral("INSERT INTO tblPeople (ID, Name) VALUES (NULL, 'x')"));
        FAIL() << "NULL key accepted";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.isUniqueViolation()) << e.what();
    }
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tblPeople")).toInt(), 1);
}

TEST_P(ConnectionTest, NullAndEmptyTextStayApart)
{
    dbtest::createPeople(conn());
    dbtest::addPerson(conn(), 1, QVariant());                  // NULL
    dbtest::addPerson(conn(), 2, QString(QLatin1String("")));  // empty
    dbtest::addPerson(conn(), 3, QString());                   // a null QString is text too
    const RowSet rows = conn().select(QStringLiteral("SELECT ID, Name FROM tblPeople ORDER BY ID"));
    ASSERT_EQ(rows.rowCount(), 3);
    // The cells lie row after row in one flat list. With two columns, the Name of row r is at r *
    // 2 + 1, hence 1, 3 and 5.
    EXPECT_FALSE(rows.cells[1].isValid());
    EXPECT_TRUE(rows.cells[3].isValid());
    EXPECT_EQ(rows.cells[3].toString(), QString());
    // A null QString compares equal to an empty one, so the comparison above cannot tell them
    // apart; this check can.
    EXPECT_FALSE(rows.cells[3].toString().isNull());
    EXPECT_TRUE(rows.cells[5].isValid());
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople WHERE Name IS NULL")), QList<int>{1});
    // Had the null QString been bound as NULL, "Name = NULL" would match no row. Finding 2 and 3
    // shows it is bound as empty text, and that row 3 was stored that way too.
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople WHERE Name = ? ORDER BY ID"), {QString()}),
              (QList<int>{2, 3}));
}

TEST_P(ConnectionTest, ValuesKeepTheirTypesThroughParameters)
{
    conn().exec(engine() == Engine::SQLite
                    ? QStringLiteral("CREATE TABLE t (i INTEGER, b INTEGER, d REAL, s TEXT, x BLOB, dt TEXT)")
                    : QStringLiteral("CREATE TABLE t (i integer, b bigint, d double precision, s text, x bytea, dt text)"));
    // The length is given because the first byte is zero: measured as a C string, the array would
    // be empty.
    const QByteArray blob("\x00\x01\xff'\\", 5);
    // 1 << 40 does not fit 32 bits, so a value narrowed to int on the way would come back wrong.
    // The date goes into a text column and is expected back in ISO form.
    conn().exec(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?)"),
                {-7, qlonglong(1) << 40, 2.5, QStringLiteral("Zoë's \\ \"quote\""), blob, QDate(2030, 1, 2)});
    const RowSet rows = conn().select(QStringLiteral("SELECT i, b, d, s, x, dt FROM t"));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.cells[0].toInt(), -7);
    EXPECT_EQ(rows.cells[1].toLongLong(), qlonglong(1) << 40);
    EXPECT_DOUBLE_EQ(rows.cells[2].toDouble(), 2.5);
    EXPECT_EQ(rows.cells[3].toString(), QStringLiteral("Zoë's \\ \"quote\""));
    EXPECT_EQ(rows.cells[4].toByteArray(), blob);
    EXPECT_EQ(rows.cells[5].toString(), QStringLiteral("2030-01-02"));
}

TEST_P(ConnectionTest, StatementsRunAgainFollowTheSchema)
{
    // Run often enough to be kept prepared, then the table changes under it.
    dbtest::createPeople(conn());
    dbtest::addPerson(conn(), 1, QStringLiteral("Ann"));
    const QString sql = QStringLiteral("SELECT * FROM tblPeople WHERE ID = ?");
    int columns = 0;
    // Leaves in columns the width before the ALTER, which the run after it must exceed by one.
    for (int run = 0; run < 3; ++run)
        columns = int(conn().select(sql, {1}).names.size());
    conn().exec(QStringLiteral("ALTER TABLE tblPeople ADD COLUMN Extra INTEGER"));
    conn().exec(QStringLiteral("UPDATE tblPeople SET Extra = 7"));
    // The same SQL text as before: a kept statement still tied to the old column list would miss
    // Extra or fail.
    const RowSet after = conn().select(sql, {1});
    ASSERT_EQ(int(after.names.size()), columns + 1);
    EXPECT_EQ(after.cells.back().toInt(), 7);
    // A failure inside a transaction leaves the kept statements usable after it.
    {
        // There is no commit: leaving the block has to end the transaction. PostgreSQL refuses
        // every further statement in a failed transaction until it is rolled back, so the selects
        // below would fail otherwise.
        Transaction tx(conn());
        EXPECT_THROW(conn().select(QStringLiteral("SELECT * FROM tblNowhere")), DbError);
    }
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(conn().select(sql, {1}).rowCount(), 1);
}

// PostgreSQL takes texts as C strings: "Perth\0junk" would match Perth and
// store "Perth". Refused before the statement runs, on both engines.
TEST_P(ConnectionTest, TextParameterWithNulIsRefusedInExecAndSelect)
{
    dbtest::createPeople(conn());
    dbtest::addPerson(conn(), 1, QStringLiteral("Perth"));
    const QString withNul = QStringLiteral("Perth") + QChar::Null + QStringLiteral("junk");
    // Gives true only for the layer's own refusal, code 3001 with NUL in the description. A
    // statement that runs and an error from the engine both give false.
    const auto refused = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const DbError& e) {
            return e.code() == QStringLiteral("3001") && e.description().contains(QStringLiteral("NUL"));
        }
        return false;
    };
    EXPECT_TRUE(refused([&] { conn().select(QStringLiteral("SELECT ID FROM tblPeople WHERE Name = ?"), {withNul}); }));
    EXPECT_TRUE(refused([&] {
        conn().exec(QStringLiteral("INSERT INTO tblPeople (ID, Name) VALUES (?, ?)"), {2, withNul});
    }));
    EXPECT_TRUE(refused([&] { conn().exec(QStringLiteral("UPDATE tblPeople SET Code = ? WHERE ID = 1"), {withNul}); }));
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tblPeople")).toInt(), 1);
    // An invalid QVariant is NULL here, since the count above shows the row is there: the UPDATE
    // did not store the part before the NUL.
    EXPECT_FALSE(scalar(conn(), QStringLiteral("SELECT Code FROM tblPeople WHERE ID = 1")).isValid());
    // The connection goes on serving.
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople WHERE Name = ?"), {QStringLiteral("Perth")}),
              QList<int>{1});
}

TEST_P(ConnectionTest, OnlyOneStatementRunsPerCall)
{
    dbtest::createPeople(conn());
    EXPECT_THROW(conn().exec(QStringLiteral("DELETE FROM tblPeople; DROP TABLE tblPeople")), DbError);
    // The table still being there shows that the second statement did not run.
    EXPECT_TRUE(conn().tableExists(QStringLiteral("tblPeople")));
}

TEST_P(ConnectionTest, WrongNumberOfParametersIsAnError)
{
    dbtest::createPeople(conn());
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO tblPeople (ID, Name) VALUES (?, ?)"), {1}), DbError);
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tblPeople")).toInt(), 0);
}

TEST_P(ConnectionTest, PlaceholdersInsideQuotesAreText)
{
    dbtest::createPeople(conn());
    dbtest::addPerson(conn(), 1, QStringLiteral("Why?"));
    dbtest::addPerson(conn(), 2, QStringLiteral("Ann"));
    // Only the second question mark takes a value. Were the quoted one counted too, one value for
    // two placeholders would be an error. Row 1 matches the literal, row 2 the parameter.
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople WHERE Name = 'Why?' OR Name = ? ORDER BY ID"),
                       {QStringLiteral("Ann")}),
              (QList<int>{1, 2}));
}

TEST_P(ConnectionTest, CatalogGivesColumnsAndKeyInOrder)
{
    // The key names its columns in another order than the table does, so that the two orders
    // cannot be mistaken for each other below.
    TableDef t(QStringLiteral("tblFolders"));
    t.column(QStringLiteral("RecordTypeID"), ColumnType::Integer)
        .column(QStringLiteral("Name"), ColumnType::Text, 50)
        .column(QStringLiteral("RecordsFolderID"), ColumnType::Integer)
        .key({QStringLiteral("RecordsFolderID"), QStringLiteral("RecordTypeID")});
    Schema().add(t).create(conn());
    // Looked up in capitals, as table names are found whatever their case. The reference is read
    // again after further catalog calls, so it has to outlive them.
    const TableInfo& info = conn().tableInfo(QStringLiteral("TBLFOLDERS"));
    ASSERT_EQ(info.columns.size(), 3u);
    EXPECT_EQ(info.columns[1].name.toLower(), QStringLiteral("name"));
    EXPECT_TRUE(info.columns[0].isInteger);
    EXPECT_FALSE(info.columns[1].isInteger);
    ASSERT_EQ(info.primaryKey.size(), 2u);
    // primaryKey holds positions in columns, counted from 0 and in key order: RecordsFolderID is
    // column 2 and RecordTypeID column 0, giving 2, 0.
    EXPECT_EQ(info.primaryKey[0], 2);
    EXPECT_EQ(info.primaryKey[1], 0);
    EXPECT_TRUE(conn().tableExists(QStringLiteral("tblfolders")));
    EXPECT_FALSE(conn().tableExists(QStringLiteral("tblNone")));
    EXPECT_THROW(conn().tableInfo(QStringLiteral("tblNone")), DbError);
    EXPECT_TRUE(conn().tableNames().contains(info.name));
}

TEST_P(ConnectionTest, SecondConnectionSeesCommittedRows)
{
    dbtest::createPeople(conn());
    // Opened before the row is added, so the row can only be seen by reading what was committed
    // since.
    auto other = openSecond();
    dbtest::addPerson(conn(), 1, QStringLiteral("Ann"));
    EXPECT_EQ(scalar(*other, QStringLiteral("SELECT Name FROM tblPeople WHERE ID = ?"), {1}).toString(),
              QStringLiteral("Ann"));
}

TEST_P(ConnectionTest, ClosedConnectionRefusesStatements)
{
    conn().close();
    EXPECT_FALSE(conn().isOpen());
    try {
        conn().exec(QStringLiteral("SELECT 1"));
        FAIL();
    } catch (const DbError& e) {
        // The same code on both engines.
        EXPECT_EQ(e.code(), QStringLiteral("3704"));
    }
}

TEST_P(ConnectionTest, FailedOpenReportsWhy)
{
    ConnectionParams p = params();
    if (engine() == Engine::SQLite) {
        // The folder exists and only the file is missing; with createIfMissing left on, the open
        // could succeed by creating it.
        p.sqliteFile = QFileInfo(p.sqliteFile).absolutePath() + QStringLiteral("/missing.db");
        p.createIfMissing = false;
    } else {
        p.database = QStringLiteral("zav_no_such_database");
    }
    Connection c;
    EXPECT_FALSE(c.open(p));
    EXPECT_FALSE(c.isOpen());
    // A failed open is told by its return value and lastError(), not by an exception.
    EXPECT_FALSE(c.lastError().code().isEmpty());
    EXPECT_FALSE(c.lastError().description().isEmpty());
    if (engine() == Engine::SQLite) {
        // The failed open must not leave an empty database file behind.
        EXPECT_FALSE(QFileInfo::exists(p.sqliteFile));
    }
}

TEST(SqliteConnection, FileIsSetUpForSeveralUsers)
{
    Connection c;
    // A file is needed: SQLite keeps no write-ahead log for a database in memory.
    ASSERT_TRUE(c.open(ConnectionParams::sqlite(zavtest::currentHome().dataHome() + QStringLiteral("/shared.db"))))
        << c.lastError().what();
    EXPECT_EQ(scalar(c, QStringLiteral("PRAGMA journal_mode")).toString().toLower(), QStringLiteral("wal"));
    EXPECT_EQ(scalar(c, QStringLiteral("PRAGMA foreign_keys")).toInt(), 0);
    // In milliseconds: a writer waits at least five seconds for another's lock before it fails.
    EXPECT_GE(scalar(c, QStringLiteral("PRAGMA busy_timeout")).toInt(), 5000);
}

TEST_P(ConnectionTest, SlotsAreNumberedOneToFive)
{
    EXPECT_EQ(&slot(kMainSlot), &conn().raw());
    EXPECT_TRUE(slot(kMainSlot).isOpen());
    EXPECT_NE(&slot(kNRVSlot), &slot(kVaultSlot));
    EXPECT_FALSE(slot(kVaultSlot).isOpen());
    // 0 and 6 are the nearest numbers outside the range at either end.
    for (int bad : {0, 6, -1})
        EXPECT_THROW(slot(bad), DbError) << bad;
    ASSERT_TRUE(slot(kVaultSlot).open(params()));
    // Closes the main slot too, which is the fixture's own connection, so no statement can follow
    // on conn().
    closeAll();
    EXPECT_FALSE(slot(kVaultSlot).isOpen());
    EXPECT_FALSE(slot(kMainSlot).isOpen());
}

}  // namespace
