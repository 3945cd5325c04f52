/*
 * Tests how new rows get their integer keys, above all when several connections add to one table
 * at the same time. A key proposed by nextKey() is only a suggestion: when another writer has
 * taken it, update() stores the row under a later number, and the caller reads the real key back
 * from the recordset. The later tests reserve a whole batch of keys first and send the inserts
 * together, counting the exchanges with the server. Threads use connections of their own, and the
 * fixture's connection checks what was stored.
 */
#include "Helpers.h"
#include "platform/db/Transaction.h"
#include "support/DbFixture.h"

#include <QSet>
#include <functional>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

using namespace zav::db;
using dbtest::queryIds;

namespace {

// Matches no row, since the keys here start at 1. The result still carries the table's columns, so
// a recordset opened on it can add rows without reading existing ones.
const QString kNoRows = QStringLiteral("SELECT * FROM tblPeople WHERE ID = 0");

class KeysTest : public dbtest::LayerTest
{
protected:
    // Makes a table whose key has two parts, with numbers that run separately in each group. Type
    // 1 holds 1 and 2 and type 2 holds 1, so the next numbers are 3 and 2, and 1 for a type that
    // has no rows.
    void createFolders()
    {
        Schema()
            .add(TableDef(QStringLiteral("tblFolders"))
                     .column(QStringLiteral("RecordTypeID"), ColumnType::Integer)
                     .column(QStringLiteral("RecordsFolderID"), ColumnType::Integer)
                     .column(QStringLiteral("Name"), ColumnType::Text, 50)
                     .key({QStringLiteral("RecordTypeID"), QStringLiteral("RecordsFolderID")})
                     .seed(folder(1, 1, QStringLiteral("Photos")))
                     .seed(folder(1, 2, QStringLiteral("Reports")))
                     .seed(folder(2, 1, QStringLiteral("Minutes"))))
            .create(conn());
    }
    static QVariantMap folder(int type, int id, const QString& name)
    {
        return {{QStringLiteral("RecordTypeID"), type}, {QStringLiteral("RecordsFolderID"), id}, {QStringLiteral("Name"), name}};
    }
    QString nameOf(int id)
    {
        return scalar(conn(), QStringLiteral("SELECT Name FROM tblPeople WHERE ID = ?"), {id}).toString();
    }
    QString folderName(int type, int id)
    {
        return scalar(conn(), QStringLiteral("SELECT Name FROM tblFolders WHERE RecordTypeID = ? AND RecordsFolderID = ?"),
                      {type, id})
            .toString();
    }
    int count(const QString& table)
    {
        // A table name cannot be bound as a parameter, so it is put into the SQL text; callers
        // pass fixed names.
        return scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    // Runs `write` on `writers` threads at once, each on a connection of
    // its own; the texts of their failures.
    QStringList atOnce(int writers, const std::function<void(Connection&, int writer)>& write)
    {
        // Taken on the calling thread, so the workers need not call into the fixture.
        const ConnectionParams p = params();
        std::mutex mutex;
        QStringList errors;
        std::vector<std::thread> threads;
        for (int w = 0; w < writers; ++w) {
            // The writer number is captured by value because the loop changes it while threads are
            // starting. Everything else is captured by reference, which holds because all threads
            // are joined before this function returns.
            threads.emplace_back([&, w] {
                try {
                    Connection c;
                    zavtest::FixtureWrites writes(c);
                    // open() reports failure through its result. Throwing the stored error sends
                    // it to the same handler as a failed write.
                    if (!c.open(p))
                        throw c.lastError();
                    write(c, w);
                } catch (const DbError& e) {
                    // Several threads may fail at once, and the list itself is not synchronised.
                    // Only DbError is caught here, so a callback must let nothing else escape:
                    // another exception leaving a thread ends the process.
                    std::lock_guard lock(mutex);
                    errors << QString::fromUtf8(e.what());
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        return errors;
    }
};

ZAV_INSTANTIATE_DB_TEST(KeysTest);

TEST_P(KeysTest, NextKeyIsHighestPlusOne)
{
    dbtest::createPeople(conn());
    EXPECT_EQ(nextKey(conn(), QStringLiteral("tblPeople"), QStringLiteral("ID")), 1);
    for (int id : {1, 5, 3})
        dbtest::addPerson(conn(), id, QStringLiteral("p%1").arg(id));
    // Gaps are not filled: with 1, 3 and 5 stored the answer is 6, not 2, and the order of
    // insertion plays no part.
    EXPECT_EQ(nextKey(conn(), QStringLiteral("tblPeople"), QStringLiteral("ID")), 6);
    EXPECT_EQ(nextKey(conn(), QStringLiteral("TBLPEOPLE"), QStringLiteral("id")), 6);
    EXPECT_THROW(nextKey(conn(), QStringLiteral("tblPeople"), QStringLiteral("Nope")), DbError);
}

TEST_P(KeysTest, NextKeyCountsWithinAGroup)
{
    createFolders();
    auto next = [&](const QVariant& type) {
        // The last argument limits the count to rows with the given type, so each type has its own
        // highest number.
        return nextKey(conn(), QStringLiteral("tblFolders"), QStringLiteral("RecordsFolderID"),
                       {{QStringLiteral("RecordTypeID"), type}});
    };
    EXPECT_EQ(next(1), 3);
    EXPECT_EQ(next(2), 2);
    EXPECT_EQ(next(4), 1);
}

TEST_P(KeysTest, SecondWriterWithTheSameKeyKeepsItsRowUnderTheNextKey)
{
    dbtest::createPeople(conn());
    auto other = openSecond();
    Recordset a, b;
    a.open(conn(), kNoRows);
    b.open(*other, kNoRows);
    // Both users propose the same number before either saves.
    const qint64 keyA = nextKey(conn(), QStringLiteral("tblPeople"), QStringLiteral("ID"));
    const qint64 keyB = nextKey(*other, QStringLiteral("tblPeople"), QStringLiteral("ID"));
    // Unless both connections propose the same key there is no clash to test, so the test stops
    // here.
    ASSERT_EQ(keyA, keyB);
    a.addNew();
    a.setValue("ID", keyA);
    a.setValue("Name", QStringLiteral("from A"));
    a.update();
    b.addNew();
    b.setValue("ID", keyB);
    b.setValue("Name", QStringLiteral("from B"));
    // Key 1 was stored by A in the meantime. This update must neither fail nor overwrite that row,
    // but store B under 2.
    b.update();
    EXPECT_EQ(a.value("ID").toInt(), 1);
    // The recordset shows the key really used, not the one set before the update.
    EXPECT_EQ(b.value("ID").toInt(), 2);
    EXPECT_EQ(nameOf(1), QStringLiteral("from A"));
    EXPECT_EQ(nameOf(2), QStringLiteral("from B"));
}

TEST_P(KeysTest, WriterBesideAnOpenTransactionKeepsItsRow)
{
    dbtest::createPeople(conn());
    const ConnectionParams p = params();
    // Stays open until the commit near the end, so A's row exists but is not yet visible to other
    // connections.
    Transaction tx(conn());
    Recordset a;
    a.open(conn(), kNoRows);
    a.addNew();
    a.setValue("ID", nextKey(conn(), QStringLiteral("tblPeople"), QStringLiteral("ID")));
    a.setValue("Name", QStringLiteral("A"));
    a.update();  // key 1, not yet committed

    // The first promise tells the test that B has chosen its key, the second that B's write has
    // ended, well or badly. They fix the order of the two threads without sleeping.
    std::promise<qint64> proposed;
    std::promise<void> stored;
    int used = 0;
    std::string error;
    std::thread writer([&] {
        // Remembers whether the first promise was fulfilled, since setting a promise twice throws.
        bool told = false;
        try {
            Connection c;
            zavtest::FixtureWrites writes(c);
            if (!c.open(p))
                throw c.lastError();
            Recordset b;
            b.open(c, kNoRows);
            const qint64 key = nextKey(c, QStringLiteral("tblPeople"), QStringLiteral("ID"));
            b.addNew();
            b.setValue("ID", key);
            b.setValue("Name", QStringLiteral("B"));
            // Sent before the update, because on SQLite that update waits for A's commit, and the
            // main thread commits only after it has received this key.
            proposed.set_value(key);
            told = true;
            // On the server the number A is adding is passed over at once;
            // SQLite's single writer waits for A's transaction, then finds
            // the key taken.
            b.update();
            used = b.value("ID").toInt();
        } catch (const DbError& e) {
            error = e.what();
            // Without a value the main thread would wait forever for the proposal. The -1 makes
            // its comparison with 1 fail instead.
            if (!told)
                proposed.set_value(-1);
        }
        // Placed after the handler so that it is reached on success and on a DbError alike. The
        // writes to the result variables come before it, so they are visible to a thread that has
        // seen the future ready.
        stored.set_value();
    });
    // B proposes 1 as well, because A's uncommitted row does not count in what B reads.
    EXPECT_EQ(proposed.get_future().get(), 1);
    if (engine() == Engine::PostgreSQL) {
        // B is stored while A's transaction is still open: nobody waits.
        EXPECT_EQ(stored.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready)
            << "the second writer waited for the first";
        EXPECT_EQ(used, 2);
    }
    // Must come before the join: on SQLite the writer is waiting for this very transaction to end.
    tx.commit();
    writer.join();
    EXPECT_EQ(error, std::string());
    EXPECT_EQ(used, 2);
    EXPECT_EQ(nameOf(1), QStringLiteral("A"));
    EXPECT_EQ(nameOf(2), QStringLiteral("B"));
}

TEST_P(KeysTest, ManyWritersAtOnceAllKeepTheirRows)
{
    dbtest::createPeople(conn());
    constexpr int kWriters = 4;
    constexpr int kRows = 25;
    std::mutex mutex;
    QList<QPair<int, QString>> saved;
    const QStringList errors = atOnce(kWriters, [&](Connection& c, int w) {
        Recordset rs;
        rs.open(c, kNoRows);
        for (int i = 0; i < kRows; ++i) {
            const QString name = QStringLiteral("w%1-%2").arg(w).arg(i);
            rs.addNew();
            // Another thread may store the same number between this call and the update, which is
            // exactly the clash the test provokes.
            rs.setValue("ID", nextKey(c, QStringLiteral("tblPeople"), QStringLiteral("ID")));
            rs.setValue("Name", name);
            rs.update();
            // Locked only after the update, so the database writes still overlap. The ID is read
            // back after storing because it may differ from the one proposed.
            std::lock_guard lock(mutex);
            saved.append({rs.value("ID").toInt(), name});
        }
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(saved.size(), kWriters * kRows);
    // A set drops duplicates, so its size equals 4 × 25 = 100 only if no two rows report the same
    // key.
    QSet<int> keys;
    for (const auto& [id, name] : saved) {
        keys.insert(id);
        EXPECT_EQ(nameOf(id), name) << id;
    }
    EXPECT_EQ(keys.size(), kWriters * kRows);
    EXPECT_EQ(count(QStringLiteral("tblPeople")), kWriters * kRows);
}

TEST_P(KeysTest, WritersInTransactionsAtOnceNeverCollide)
{
    // Each writer adds a person and a folder of type 1 in one transaction,
    // as a record and its lines are added.
    dbtest::createPeople(conn());
    createFolders();
    constexpr int kWriters = 6;
    constexpr int kRounds = 20;
    const QStringList errors = atOnce(kWriters, [](Connection& c, int w) {
        for (int i = 0; i < kRounds; ++i) {
            const QString name = QStringLiteral("w%1-%2").arg(w).arg(i);
            Transaction tx(c);
            Recordset people, folders;
            people.open(c, kNoRows);
            people.addNew();
            people.setValue("ID", nextKey(c, QStringLiteral("tblPeople"), QStringLiteral("ID")));
            people.setValue("Name", name);
            people.update();
            folders.open(c, QStringLiteral("SELECT * FROM tblFolders WHERE RecordTypeID = 0"));
            // With a key of two fields the recordset must be told which one it may number. The
            // type is then left alone and only the folder number is assigned.
            folders.setKeyCounter(QStringLiteral("RecordsFolderID"));
            folders.addNew();
            folders.setValue("RecordTypeID", 1);
            // The folder number is never set, so the update has to assign it within type 1.
            folders.setValue("Name", name);
            folders.update();
            tx.commit();
        }
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("tblPeople")), kWriters * kRounds);
    // Three seeded folders and 6 × 20 new ones make 123. One seed belongs to type 2, so type 1
    // should hold 122 distinct numbers.
    EXPECT_EQ(count(QStringLiteral("tblFolders")), 3 + kWriters * kRounds);
    // Type 1 numbers its folders 1, 2, ... without a gap only when no add
    // was undone; every one is there once.
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT COUNT(DISTINCT RecordsFolderID) FROM tblFolders "
                                            "WHERE RecordTypeID = 1")).toInt(),
              2 + kWriters * kRounds);
}

TEST_P(KeysTest, CompositeKeyTakesTheNextNumberInItsGroup)
{
    createFolders();
    auto other = openSecond();
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblFolders WHERE RecordTypeID = ?"), {1});
    rs.setKeyCounter(QStringLiteral("RecordsFolderID"));
    const qint64 proposed = nextKey(conn(), QStringLiteral("tblFolders"), QStringLiteral("RecordsFolderID"),
                                    {{QStringLiteral("RecordTypeID"), 1}});
    ASSERT_EQ(proposed, 3);
    // Takes (1, 3) after it was proposed but before the recordset saves, so the update has to move
    // on to 4 within the same type.
    other->exec(QStringLiteral("INSERT INTO tblFolders (RecordTypeID, RecordsFolderID, Name) VALUES (1, 3, 'Theirs')"));
    rs.addNew();
    rs.setValue("RecordTypeID", 1);
    rs.setValue("RecordsFolderID", proposed);
    rs.setValue("Name", QStringLiteral("Mine"));
    rs.update();
    EXPECT_EQ(rs.value("RecordsFolderID").toInt(), 4);
    EXPECT_EQ(rs.value("RecordTypeID").toInt(), 1);
    EXPECT_EQ(folderName(1, 3), QStringLiteral("Theirs"));
    EXPECT_EQ(folderName(1, 4), QStringLiteral("Mine"));
    // Three seeds, their row and ours: the clash neither lost nor replaced a row.
    EXPECT_EQ(count(QStringLiteral("tblFolders")), 5);
}

TEST_P(KeysTest, CompositeKeyWithoutACounterIsNeverRenumbered)
{
    createFolders();
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblFolders"));
    rs.addNew();
    rs.setValue("RecordTypeID", 1);
    // The pair (1, 2) is already seeded as Reports. No counter was named, so the clash has to
    // reach the caller as a unique violation.
    rs.setValue("RecordsFolderID", 2);
    rs.setValue("Name", QStringLiteral("Duplicate"));
    try {
        rs.update();
        FAIL() << "a duplicate composite key was stored";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.what();
    }
    // The refused row is still pending, so it is dropped before the table is checked.
    rs.cancelUpdate();
    EXPECT_EQ(count(QStringLiteral("tblFolders")), 3);
    EXPECT_EQ(folderName(1, 2), QStringLiteral("Reports"));
    // Name is not part of the key and is refused as a counter.
    EXPECT_THROW(rs.setKeyCounter(QStringLiteral("Name")), DbError);
}

TEST_P(KeysTest, ClashOnAnotherUniqueIndexIsReportedNotRenumbered)
{
    dbtest::createPeople(conn(), true);
    dbtest::addPerson(conn(), 1, QStringLiteral("Ann"));
    Recordset rs;
    rs.open(conn(), kNoRows);
    struct Case
    {
        int id;
        QString name;
    };
    // The first case has a free key but a name that clashes, as the unique index ignores letter
    // case. The second clashes on key and name together. A new number would cure neither, so both
    // must be reported.
    for (const Case& c : {Case{2, QStringLiteral("ANN")}, Case{1, QStringLiteral("ann")}}) {
        rs.addNew();
        rs.setValue("ID", c.id);
        rs.setValue("Name", c.name);
        try {
            rs.update();
            ADD_FAILURE() << "stored " << c.name.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isUniqueViolation()) << e.what();
        }
        // Clears the pending row so that the next round starts a fresh one.
        rs.cancelUpdate();
    }
    EXPECT_EQ(count(QStringLiteral("tblPeople")), 1);
}

TEST_P(KeysTest, KeyLeftEmptyIsAssigned)
{
    dbtest::createPeople(conn());
    dbtest::addPerson(conn(), 4, QStringLiteral("Dee"));
    Recordset rs;
    rs.open(conn(), kNoRows);
    rs.addNew();
    rs.setValue("Name", QStringLiteral("Eve"));
    // No ID was set, so the update assigns one above the highest stored: 4 gives 5.
    rs.update();
    EXPECT_EQ(rs.value("ID").toInt(), 5);
    EXPECT_EQ(nameOf(5), QStringLiteral("Eve"));
}

TEST_P(KeysTest, RetryInsideATransactionLeavesTheTransactionUsable)
{
    dbtest::createPeople(conn());
    auto other = openSecond();
    const qint64 proposed = nextKey(conn(), QStringLiteral("tblPeople"), QStringLiteral("ID"));
    // Stored through the second connection after the number was proposed, so the update below
    // meets a taken key inside its transaction.
    dbtest::addPerson(*other, int(proposed), QStringLiteral("Theirs"));
    {
        Transaction tx(conn());
        Recordset rs;
        rs.open(conn(), kNoRows);
        rs.addNew();
        rs.setValue("ID", proposed);
        rs.setValue("Name", QStringLiteral("Mine"));
        rs.update();
        // PostgreSQL refuses further statements in a transaction after an error until it is rolled
        // back, wholly or to a savepoint. This statement therefore shows that the clash did not
        // leave the transaction in that state.
        conn().exec(QStringLiteral("UPDATE tblPeople SET Code = 'x' WHERE ID = ?"), {rs.value("ID")});
        tx.commit();
    }
    EXPECT_EQ(nameOf(1), QStringLiteral("Theirs"));
    EXPECT_EQ(nameOf(2), QStringLiteral("Mine"));
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople WHERE Code = 'x'")), QList<int>{2});
}

}  // namespace

namespace {

// Rows added in one transaction under keys reserved together, each insert
// sent along with the next exchange.
void addTogether(Connection& c, const std::vector<std::pair<int, QString>>& people, quint64* exchanges = nullptr)
{
    // All the rows share this transaction, so either the whole batch is stored or none of it.
    Transaction tx(c);
    Recordset rs;
    rs.open(c, kNoRows);
    std::vector<qint64> wanted;
    const qint64 next = nextKey(c, QStringLiteral("tblPeople"), QStringLiteral("ID"));
    // A positive number asks for that key; anything else asks for the next free one by place. With
    // next = 5 and three zeros the wanted keys are 5, 6 and 7.
    for (size_t i = 0; i < people.size(); ++i)
        wanted.push_back(people[i].first > 0 ? people[i].first : next + qint64(i));
    // Read after nextKey(), so the count covers reserving, inserting and committing, but not
    // finding the first number.
    const quint64 before = c.roundTrips();
    const std::vector<qint64> keys = reserveNewKeys(c, QStringLiteral("tblPeople"), {}, wanted);
    for (size_t i = 0; i < people.size(); ++i) {
        rs.addNew();
        // Uses the reserved key rather than the wanted one, as they differ when another writer was
        // faster. The two lists match place by place.
        rs.setValue("ID", keys[i]);
        rs.setValue("Name", people[i].second);
        rs.insertAlongWithNext();
    }
    tx.commit();
    if (exchanges)
        *exchanges = c.roundTrips() - before;
}

}  // namespace

TEST_P(KeysTest, KeysReservedTogetherSkipThoseHeldStoredOrGiven)
{
    dbtest::createPeople(conn());
    dbtest::addPerson(conn(), 3, QStringLiteral("stored"));
    if (engine() == Engine::SQLite) {
        // One writer at a time: the keys are the ones wanted.
        EXPECT_EQ(reserveNewKeys(conn(), QStringLiteral("tblPeople"), {}, {4, 5, 6}), (std::vector<qint64>{4, 5, 6}));
        // The rest needs two transactions that hold keys at the same time, which a single writer
        // cannot offer.
        return;
    }
    auto other = openSecond();
    // Keeps the other writer's hold on key 5 until the test ends.
    Transaction holding(*other);
    ASSERT_TRUE(reserveNewKey(*other, QStringLiteral("tblPeople"), {}, 5));
    Transaction tx(conn());
    // Asked for ahead of the count, so that learning the table's layout is not counted as part of
    // the reservation.
    conn().tableInfo(QStringLiteral("tblPeople"));
    const quint64 before = conn().roundTrips();
    // 3 is stored, 5 held by the other writer, 6 and below given.
    const std::vector<qint64> keys =
        reserveNewKeys(conn(), QStringLiteral("tblPeople"), {}, {2, 3, 5, 7, 8}, [] { return qint64(1); });
    // Keys 2, 7 and 8 are free and stay in their places. Keys 3 and 5 are replaced by numbers
    // after the highest one wanted, 8, which gives 9 and 10.
    EXPECT_EQ(keys, (std::vector<qint64>{2, 9, 10, 7, 8}));
    // The reservation and the reads after it, then once more for the two
    // taken.
    EXPECT_EQ(conn().roundTrips() - before, 2u);
    // What this writer reserved the other one cannot take.
    for (qint64 key : {2, 7, 8, 9, 10})
        EXPECT_FALSE(reserveNewKey(*other, QStringLiteral("tblPeople"), {}, key)) << key;
    // Key 4 is free, but the callback returns 20 and the result has to lie above it, hence 21.
    EXPECT_EQ(reserveNewKeys(conn(), QStringLiteral("tblPeople"), {}, {4}, [] { return qint64(20); }),
              (std::vector<qint64>{21}));
}

TEST_P(KeysTest, RowsAddedTogetherCostOneExchangeForTheirKeysWhateverTheirNumber)
{
    dbtest::createPeople(conn());
    std::vector<quint64> exchanges;
    // Runs on through all batches, so the names reach p332 after 2 + 30 + 300 rows and each should
    // match its own key.
    int id = 0;
    for (const int n : {2, 30, 300}) {
        std::vector<std::pair<int, QString>> people;
        for (int i = 0; i < n; ++i)
            people.push_back({0, QStringLiteral("p%1").arg(++id)});
        quint64 spent = 0;
        addTogether(conn(), people, &spent);
        exchanges.push_back(spent);
    }
    EXPECT_EQ(count(QStringLiteral("tblPeople")), id);
    for (int i = 1; i <= id; ++i)
        EXPECT_EQ(nameOf(i), QStringLiteral("p%1").arg(i));
    // The keys, the inserts, the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 3);
}

TEST_P(KeysTest, WritersAddingManyRowsTogetherNeverShareAKey)
{
    dbtest::createPeople(conn());
    constexpr int kWriters = 6;
    constexpr int kRounds = 10;
    constexpr int kRows = 12;
    const QStringList errors = atOnce(kWriters, [](Connection& c, int w) {
        for (int i = 0; i < kRounds; ++i) {
            std::vector<std::pair<int, QString>> people;
            for (int r = 0; r < kRows; ++r)
                people.push_back({0, QStringLiteral("w%1-%2-%3").arg(w).arg(i).arg(r)});
            // Each call is a transaction of its own with 12 rows, so batches from six threads
            // compete for the same range of keys.
            addTogether(c, people);
        }
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // 6 × 10 × 12 = 720 rows. The count of distinct names below has to be the same, which shows
    // that each row was stored once.
    EXPECT_EQ(count(QStringLiteral("tblPeople")), kWriters * kRounds * kRows);
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT COUNT(DISTINCT Name) FROM tblPeople")).toInt(),
              kWriters * kRounds * kRows);
}
