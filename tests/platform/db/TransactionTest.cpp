/*
 * Checks that work done inside a Transaction is stored as a whole or not at all. The fixture
 * stores one row, ID 1, before each test, so inserting that ID again is the ready way to make a
 * statement fail, and the IDs left at the end show what was kept. Transaction objects opened while
 * another is active on the same connection act as savepoints, and their work lasts only if the
 * outermost one commits. One test counts exchanges with the server and runs on PostgreSQL alone.
 */
#include "Helpers.h"
#include "platform/db/Transaction.h"
#include "support/DbFixture.h"

using namespace zav::db;
using dbtest::addPerson;
using dbtest::queryIds;

namespace {

class TransactionTest : public dbtest::LayerTest
{
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        // A skip or a fatal failure in the base SetUp() returns from that function only, so
        // without this check the lines below would go on to use a connection that may not be
        // there.
        if (IsSkipped() || HasFatalFailure())
            return;
        dbtest::createPeople(conn());
        addPerson(conn(), 1, QStringLiteral("Before"));
    }
    // Reads on the connection that does the writing, so it would also see uncommitted rows. The
    // tests therefore call it once their transaction has ended.
    QList<int> stored() { return queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople ORDER BY ID")); }
};

ZAV_INSTANTIATE_DB_TEST(TransactionTest);

TEST_P(TransactionTest, FailedTransactionLeavesNothingBehind)
{
    try {
        // Declared inside the try block so that the exception destroys it, and with it undoes the
        // work, before the handler and the checks after it run.
        Transaction tx(conn());
        addPerson(conn(), 2, QStringLiteral("a"));
        Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 1"));
        rs.setValue("Name", QStringLiteral("changed"));
        rs.update();
        addPerson(conn(), 1, QStringLiteral("duplicate"));  // fails
        tx.commit();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.what();
    }
    EXPECT_EQ(stored(), QList<int>{1});
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT Name FROM tblPeople WHERE ID = 1")).toString(), QStringLiteral("Before"));
    EXPECT_FALSE(conn().inTransaction());
    // The connection goes on working.
    addPerson(conn(), 3, QStringLiteral("after"));
    EXPECT_EQ(stored(), (QList<int>{1, 3}));
}

TEST_P(TransactionTest, CommitStoresEverythingForOthersToSee)
{
    auto other = openSecond();
    Transaction tx(conn());
    addPerson(conn(), 2, QStringLiteral("a"));
    addPerson(conn(), 3, QStringLiteral("b"));
    // The second connection still sees only the row from SetUp(), although both inserts have
    // already run on the first.
    EXPECT_EQ(queryIds(*other, QStringLiteral("SELECT ID FROM tblPeople ORDER BY ID")), QList<int>{1});
    tx.commit();
    // The object outlives its commit, so its destructor must find nothing left to undo.
    EXPECT_FALSE(tx.isActive());
    EXPECT_EQ(queryIds(*other, QStringLiteral("SELECT ID FROM tblPeople ORDER BY ID")), (QList<int>{1, 2, 3}));
}

TEST_P(TransactionTest, RollbackAndDestructionUndoTheWork)
{
    {
        Transaction tx(conn());
        addPerson(conn(), 2, QStringLiteral("a"));
        tx.rollback();
    }
    {
        // No commit or rollback here: leaving the block has to undo the DELETE. Had it been kept,
        // the list below would be empty.
        Transaction tx(conn());
        conn().exec(QStringLiteral("DELETE FROM tblPeople"));
    }
    EXPECT_EQ(stored(), QList<int>{1});
}

TEST_P(TransactionTest, SwallowedFailureIsNeverCommitted)
{
    Transaction tx(conn());
    addPerson(conn(), 2, QStringLiteral("a"));
    // The error is caught and the transaction goes on as if nothing had happened. SQLite by itself
    // would let it commit row 2, so the refusal has to come from the layer, with the same code on
    // both engines.
    EXPECT_THROW(addPerson(conn(), 1, QStringLiteral("duplicate")), DbError);
    try {
        tx.commit();
        FAIL() << "committed a transaction in which a statement failed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("25P02"));
    }
    // The refused commit also ends the transaction, so the connection is free again while tx is
    // still in scope.
    EXPECT_FALSE(tx.isActive());
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(stored(), QList<int>{1});
}

TEST_P(TransactionTest, InnerTransactionsAreSavepoints)
{
    {
        Transaction outer(conn());
        addPerson(conn(), 2, QStringLiteral("outer"));
        {
            Transaction inner(conn());
            addPerson(conn(), 3, QStringLiteral("inner, undone"));
            inner.rollback();
        }
        {
            // Ends without a commit, so its destructor rolls back to the savepoint. That removes
            // row 4 and also clears the failure, or outer.commit() further down would be refused.
            Transaction inner(conn());
            addPerson(conn(), 4, QStringLiteral("inner, rolled back after a failure"));
            // A failure inside an inner transaction that is rolled back does
            // not spoil the outer one.
            EXPECT_THROW(addPerson(conn(), 1, QStringLiteral("duplicate")), DbError);
        }
        {
            Transaction inner(conn());
            addPerson(conn(), 5, QStringLiteral("inner, committed"));
            inner.commit();
        }
        // The outer transaction cannot end before an inner one.
        Transaction inner(conn());
        // The refusal harms neither transaction: both commit right after it, the inner one first.
        EXPECT_THROW(outer.commit(), DbError);
        inner.commit();
        outer.commit();
    }
    // Row 1 is from SetUp(), 2 from the outer transaction and 5 from the committed inner one; 3
    // and 4 went with their savepoints.
    EXPECT_EQ(stored(), (QList<int>{1, 2, 5}));

    {
        Transaction outer(conn());
        Transaction inner(conn());
        addPerson(conn(), 6, QStringLiteral("lost with the outer"));
        // Committing an inner transaction only hands its work to the outer one, which is then
        // destroyed uncommitted and takes row 6 with it.
        inner.commit();
    }
    EXPECT_EQ(stored(), (QList<int>{1, 2, 5}));
}

TEST_P(TransactionTest, SchemaCreationIsAllOrNothing)
{
    Schema s;
    // A sound table ahead of the failing one: its absence afterwards shows that tables already
    // made are undone too.
    s.add(TableDef(QStringLiteral("tblFirst")).column(QStringLiteral("ID"), ColumnType::Integer).key({QStringLiteral("ID")}));
    s.add(TableDef(QStringLiteral("tblSecond"))
              .column(QStringLiteral("ID"), ColumnType::Integer)
              .key({QStringLiteral("ID")})
              .seed({{QStringLiteral("ID"), 1}})
              .seed({{QStringLiteral("ID"), 1}}));  // the duplicate seed fails the whole creation
    EXPECT_THROW(s.create(conn()), DbError);
    EXPECT_FALSE(conn().tableExists(QStringLiteral("tblFirst")));
    EXPECT_FALSE(conn().tableExists(QStringLiteral("tblSecond")));
}

// The transaction's number, which the look-up of a COMMIT whose answer was
// lost needs, comes back with its first change: the COMMIT costs no
// exchange of its own for it.
TEST_P(TransactionTest, ACommitCostsNoExchangeForItsNumber)
{
    if (engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "no server";
    Connection& c = conn().raw();
    // Taken before the Transaction is constructed, so that an exchange spent on the BEGIN would be
    // counted.
    const quint64 before = c.roundTrips();
    Transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO tblPeople (ID, Name) VALUES (70, 'Numbered')"));
    c.exec(QStringLiteral("UPDATE tblPeople SET Code = 'n' WHERE ID = 70"));
    tx.commit();
    // The BEGIN rides with the INSERT and the number, then the UPDATE, the
    // COMMIT.
    EXPECT_EQ(c.roundTrips() - before, 3u);
    EXPECT_EQ(queryIds(c, QStringLiteral("SELECT ID FROM tblPeople WHERE ID = 70 AND Code = 'n'")), QList<int>{70});
}

}  // namespace
