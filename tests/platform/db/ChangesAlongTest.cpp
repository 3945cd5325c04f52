// Changes sent along with the next exchange (execAlongWithNext,
// Recordset::updateAlongWithNext and deleteAlongWithNext), on both engines: what they store, what
// they cost in exchanges, and that a refused one stores nothing.
#include "Helpers.h"
#include "platform/db/Transaction.h"
#include "support/DbFixture.h"

using namespace zav::db;
using dbtest::addPerson;
using dbtest::queryIds;

namespace {

class ChangesAlongTest : public dbtest::LayerTest
{
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        dbtest::createPeople(conn(), true);
    }

    void addPeople(int n)
    {
        Transaction tx(conn());
        for (int id = 1; id <= n; ++id)
            addPerson(conn(), id, QStringLiteral("Person %1").arg(id));
        tx.commit();
    }

    QStringList names()
    {
        const RowSet rows = conn().select(QStringLiteral("SELECT Name FROM tblPeople ORDER BY ID"));
        QStringList out;
        for (const QVariant& v : rows.cells)
            out << v.toString();
        return out;
    }

    // Renames every person through a recordset, each write sent along;
    // with refusedID another writer renames that one after the read.
    quint64 renameAll(const QString& tag, int refusedID = 0)
    {
        Connection& c = conn().raw();
        const quint64 before = c.roundTrips();
        Recordset rs;
        rs.open(c, QStringLiteral("SELECT ID, Name FROM tblPeople ORDER BY ID"));
        if (refusedID) {
            auto other = openSecond();
            zavtest::FixtureWrites writes(*other);
            other->exec(QStringLiteral("UPDATE tblPeople SET Name = 'Taken meanwhile' WHERE ID = ?"), {refusedID});
        }
        Transaction tx(c);
        for (; !rs.eof(); rs.moveNext()) {
            const int id = rs.value(QStringLiteral("ID")).toInt();
            rs.setValue(QStringLiteral("Name"), rs.text(QStringLiteral("Name")) + QLatin1Char(' ') + tag);
            rs.updateAlongWithNext([id] {
                throw DbError(QStringLiteral("3021"), QStringLiteral("Person %1 changed meanwhile.").arg(id));
            });
        }
        tx.commit();
        return c.roundTrips() - before;
    }

    // Deletes every person above `keptUpTo` through a recordset, each
    // delete sent along; with refusedID another writer renames that one
    // after the read.
    quint64 deleteAll(int refusedID = 0, int keptUpTo = 0)
    {
        Connection& c = conn().raw();
        const quint64 before = c.roundTrips();
        Recordset rs;
        rs.open(c, QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
        if (refusedID) {
            auto other = openSecond();
            zavtest::FixtureWrites writes(*other);
            other->exec(QStringLiteral("UPDATE tblPeople SET Name = 'Taken meanwhile' WHERE ID = ?"), {refusedID});
        }
        Transaction tx(c);
        while (!rs.eof()) {
            const int id = rs.value(QStringLiteral("ID")).toInt();
            if (id <= keptUpTo) {
                rs.moveNext();
                continue;
            }
            rs.deleteAlongWithNext([id] {
                throw DbError(QStringLiteral("3021"), QStringLiteral("Person %1 changed meanwhile.").arg(id));
            });
            rs.moveNext();
        }
        tx.commit();
        return c.roundTrips() - before;
    }
};

ZAV_INSTANTIATE_DB_TEST(ChangesAlongTest);

TEST_P(ChangesAlongTest, ManyDeletesCostTheExchangesOfOneAndLeaveTheRowsKept)
{
    std::vector<quint64> exchanges;
    for (const int n : {4, 60, 3000}) {
        SCOPED_TRACE(n);
        conn().exec(QStringLiteral("DELETE FROM tblPeople"));
        addPeople(n + 2);
        // The statements known, as in a session that has deleted before.
        deleteAll(0, n + 1);
        deleteAll(0, n);
        exchanges.push_back(deleteAll(0, 2));
        EXPECT_EQ(names(), (QStringList{QStringLiteral("Person 1"), QStringLiteral("Person 2")}));
        EXPECT_FALSE(conn().raw().inTransaction());
    }
    if (engine() == Engine::PostgreSQL) {
        // The rows read, the deletes with their checks, the COMMIT.
        EXPECT_EQ(exchanges, (std::vector<quint64>{3, 3, 3}));
    } else {
        EXPECT_EQ(exchanges, (std::vector<quint64>{0, 0, 0}));
    }
}

TEST_P(ChangesAlongTest, ADeletedRowChangedMeanwhileIsToldByItsCheckAndNothingIsDeleted)
{
    for (const int refused : {1, 150, 300}) {
        SCOPED_TRACE(refused);
        conn().exec(QStringLiteral("DELETE FROM tblPeople"));
        addPeople(300);
        try {
            deleteAll(refused);
            ADD_FAILURE() << "deleted over another writer's change";
        } catch (const DbError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Person %1 changed meanwhile.").arg(refused));
        }
        EXPECT_FALSE(conn().raw().inTransaction());
        const QStringList now = names();
        ASSERT_EQ(now.size(), 300);
        EXPECT_EQ(now.at(refused - 1), QStringLiteral("Taken meanwhile"));
        // Without a check of its own the layer's words tell it.
        {
            Recordset rs;
            rs.open(conn().raw(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = ?"), {refused});
            auto other = openSecond();
            {
                zavtest::FixtureWrites writes(*other);
                other->exec(QStringLiteral("UPDATE tblPeople SET Name = 'Again' WHERE ID = ?"), {refused});
            }
            try {
                Transaction tx(conn().raw());
                rs.deleteAlongWithNext();
                tx.commit();
                ADD_FAILURE() << "deleted over another writer's change";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.isRowChanged()) << e.what();
            }
        }
        // The session goes on.
        deleteAll();
        EXPECT_EQ(names(), QStringList());
    }
}

TEST_P(ChangesAlongTest, ManyChangesCostTheExchangesOfOneAndAreAllStored)
{
    std::vector<quint64> exchanges;
    for (const int n : {4, 60, 3000}) {
        SCOPED_TRACE(n);
        conn().exec(QStringLiteral("DELETE FROM tblPeople"));
        addPeople(n);
        // The statements known, as in a session that has saved before.
        renameAll(QStringLiteral("a"));
        renameAll(QStringLiteral("b"));
        exchanges.push_back(renameAll(QStringLiteral("c")));
        const QStringList now = names();
        ASSERT_EQ(now.size(), n);
        for (int id = 1; id <= n; ++id)
            ASSERT_EQ(now.at(id - 1), QStringLiteral("Person %1 a b c").arg(id));
        EXPECT_FALSE(conn().raw().inTransaction());
    }
    if (engine() == Engine::PostgreSQL) {
        // The rows read with the BEGIN, the writes with their checks, the COMMIT.
        EXPECT_EQ(exchanges, (std::vector<quint64>{3, 3, 3}));
    } else {
        EXPECT_EQ(exchanges, (std::vector<quint64>{0, 0, 0}));
    }
}

TEST_P(ChangesAlongTest, ARowChangedMeanwhileIsToldByItsCheckAndNothingIsStored)
{
    for (const int refused : {1, 150, 300}) {
        SCOPED_TRACE(refused);
        conn().exec(QStringLiteral("DELETE FROM tblPeople"));
        addPeople(300);
        try {
            renameAll(QStringLiteral("mine"), refused);
            ADD_FAILURE() << "stored over another writer's change";
        } catch (const DbError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Person %1 changed meanwhile.").arg(refused));
        }
        EXPECT_FALSE(conn().raw().inTransaction());
        const QStringList now = names();
        ASSERT_EQ(now.size(), 300);
        for (int id = 1; id <= 300; ++id)
            EXPECT_EQ(now.at(id - 1), id == refused ? QStringLiteral("Taken meanwhile") : QStringLiteral("Person %1").arg(id));
        // The session goes on.
        renameAll(QStringLiteral("later"));
        EXPECT_EQ(names().at(refused - 1), QStringLiteral("Taken meanwhile later"));
    }
}

// One change with many lists of parameters: each list stored as given
// (texts of plain ASCII or not, an empty text as text) and answered in its
// place with the rows it changed; a text no engine can hold refuses them
// all before any runs.
TEST_P(ChangesAlongTest, OneChangeForManyListsAnswersEachInItsPlace)
{
    addPeople(4);
    Connection& c = conn().raw();
    const QString update = QStringLiteral("UPDATE tblPeople SET Name = ? WHERE ID = ?");
    const QStringList given{QStringLiteral("Plain name"), QStringLiteral("Zoë Ünïcode ✓"), QString(""),
                            QStringLiteral("A longer plain name, then Ü")};
    std::vector<std::pair<size_t, int>> answers;
    {
        Transaction tx(c);
        c.execEach(update, {{given[0], 1}, {given[1], 2}, {given[2], 3}, {given[3], 4}, {QStringLiteral("Nobody"), 99}},
                   [&answers](size_t place, int changed) { answers.push_back({place, changed}); });
        tx.commit();
    }
    const std::vector<std::pair<size_t, int>> wanted{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 0}};
    EXPECT_EQ(answers, wanted);
    EXPECT_EQ(names(), given);
    EXPECT_EQ(queryIds(c, QStringLiteral("SELECT ID FROM tblPeople WHERE Name = ''")), QList<int>{3});

    answers.clear();
    try {
        Transaction tx(c);
        c.execEach(update, {{QStringLiteral("First"), 1}, {QString::fromLatin1("Cut\0off", 7), 2}},
                   [&answers](size_t place, int changed) { answers.push_back({place, changed}); });
        tx.commit();
        ADD_FAILURE() << "a NUL character stored";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(names().at(0), QStringLiteral("Plain name"));
}

// A failed change among them fails the commit; a rollback, with its changes
// waiting, stores none of them and runs none of their checks.
TEST_P(ChangesAlongTest, AFailedChangeFailsTheCommitAndARollbackStoresNothing)
{
    addPeople(50);
    Connection& c = conn().raw();
    int answered = 0;
    try {
        Transaction tx(c);
        for (int id = 1; id <= 50; ++id)
            c.execAlongWithNext(QStringLiteral("UPDATE tblPeople SET Name = ? WHERE ID = ?"),
                                {id == 30 ? QStringLiteral("New 3") : QStringLiteral("New %1").arg(id), id},
                                [&answered](int changed) { answered += changed; });
        tx.commit();
        ADD_FAILURE() << "a name stored twice";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.what();
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(names().at(0), QStringLiteral("Person 1"));
    EXPECT_EQ(names().at(49), QStringLiteral("Person 50"));

    if (engine() == Engine::PostgreSQL) {
        // SQLite runs each at once: nothing waits there.
        answered = 0;
        {
            Transaction tx(c);
            for (int id = 1; id <= 50; ++id)
                c.execAlongWithNext(QStringLiteral("UPDATE tblPeople SET Name = ? WHERE ID = ?"),
                                    {QStringLiteral("Dropped %1").arg(id), id}, [&answered](int changed) {
                                        answered += changed;
                                        throw DbError(QStringLiteral("3021"), QStringLiteral("not to be run"));
                                    });
            EXPECT_TRUE(c.changesWaiting());
            tx.rollback();
        }
        EXPECT_EQ(answered, 0);
        EXPECT_FALSE(c.changesWaiting());
        EXPECT_EQ(queryIds(c, QStringLiteral("SELECT ID FROM tblPeople WHERE Name LIKE 'Dropped%'")), QList<int>{});
    }
    // A read after changes sees them, in the same exchange.
    Transaction tx(c);
    c.execAlongWithNext(QStringLiteral("UPDATE tblPeople SET Code = 'x' WHERE ID = ?"), {7});
    EXPECT_EQ(queryIds(c, QStringLiteral("SELECT ID FROM tblPeople WHERE Code = 'x'")), QList<int>{7});
    tx.commit();
}

}  // namespace
