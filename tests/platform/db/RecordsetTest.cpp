/*
 * Tests the recordset as a cursor over a query result that can also write back to its table.
 * Reading covers movement, field lookup, and NULL against empty text. Writing follows one path:
 * setValue() or addNew() opens an edit, update() or a move stores it, and cancelUpdate() drops it.
 * Many tests change a row behind the recordset's back between the read and the write, because an
 * update or delete must be refused when the fields it depends on no longer hold the values read.
 * The fixture gives each test three people, and direct SQL checks the stored result.
 */
#include "Helpers.h"
#include "platform/db/Schema.h"
#include "support/DbFixture.h"

#include <QLocale>

#include <algorithm>
#include <limits>

using namespace zav::db;
using dbtest::addPerson;
using dbtest::queryIds;

namespace {

class RecordsetTest : public dbtest::LayerTest
{
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        // The table may be created only when the base has a usable connection, and neither a skip
        // nor a fatal failure there stops this function by itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        dbtest::createPeople(conn());
        // The three codes differ on purpose: one has text, one is NULL and one is empty.
        addPerson(conn(), 1, QStringLiteral("Ann"), QStringLiteral("A1"));
        addPerson(conn(), 2, QStringLiteral("Bob"), QVariant());
        addPerson(conn(), 3, QStringLiteral("Cy"), QString(QLatin1String("")));
    }

    QString nameOf(int id)
    {
        // Asks the database rather than a recordset, so a test sees what was stored and not what
        // an open recordset still holds.
        return scalar(conn(), QStringLiteral("SELECT Name FROM tblPeople WHERE ID = ?"), {id}).toString();
    }
    int count() { return scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tblPeople")).toInt(); }
};

ZAV_INSTANTIATE_DB_TEST(RecordsetTest);

TEST_P(RecordsetTest, CursorMovesLikeAdo)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.bof());
    EXPECT_FALSE(rs.eof());
    // Opening a result that has rows puts the cursor on the first one, and positions count from 1.
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(rs.value("ID").toInt(), 1);
    rs.moveNext();
    rs.moveNext();
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // A negative position stands for no row: -3 at EOF and, further down, -2 at BOF, as in ADO.
    EXPECT_EQ(rs.absolutePosition(), -3);
    try {
        rs.value("ID");
        FAIL() << "read at EOF";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("3021"));
    }
    // One step past the last row reaches EOF, and a second step is an error. Going back from EOF
    // returns to the last row.
    EXPECT_THROW(rs.moveNext(), DbError);
    rs.movePrevious();
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), -2);
    // BOF works the same way at the other end: it can be reached once but not passed.
    EXPECT_THROW(rs.movePrevious(), DbError);
    rs.moveLast();
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs.value("ID").toInt(), 2);
    // With three rows, position 4 is refused instead of being taken as EOF.
    EXPECT_THROW(rs.setAbsolutePosition(4), DbError);
}

TEST_P(RecordsetTest, EmptyResultIsBofAndEof)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = ?"), {99});
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
    // The columns are known even when no row came back, so the field count is still that of the
    // table.
    EXPECT_EQ(rs.fieldCount(), 7);
    EXPECT_THROW(rs.value("Name"), DbError);
}

TEST_P(RecordsetTest, FieldsAreFoundWithoutRegardToCase)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT ID, Name AS DisplayName, Code FROM tblPeople WHERE ID = 1"));
    EXPECT_EQ(rs.value("displayname").toString(), QStringLiteral("Ann"));
    EXPECT_EQ(rs.value("DISPLAYNAME").toString(), QStringLiteral("Ann"));
    EXPECT_EQ(rs.value("DisplayName").toString(), QStringLiteral("Ann"));
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("Ann"));
    EXPECT_TRUE(rs.hasField("code"));
    // The alias replaces the column's own name, so the field can be found only as DisplayName.
    EXPECT_FALSE(rs.hasField("Name"));
    EXPECT_EQ(rs.fieldNames().size(), 3);
    try {
        rs.value("Missing");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("3265"));
    }
}

// A field read by name gives the field of that name whichever list the
// name comes from: fieldNames() itself, a copy sharing it, a list of its
// own holding the same texts, names spelled anew or in another case, the
// names of another recordset of the same columns in another order, and the
// names this recordset had before it was opened on another order. Each is
// read in order and backwards, by value(), isNull() and text().
TEST_P(RecordsetTest, FieldsReadByNamesFromAnyList)
{
    // The fixture's rows have neither score nor active flag. This row gives those columns a value,
    // so both filled and NULL fields are compared.
    addPerson(conn(), 4, QStringLiteral("Dee"), QStringLiteral("D4"), {}, 1, 17);
    const QString sql = QStringLiteral("SELECT ID, Name, Code, Score, Active FROM tblPeople ORDER BY ID");
    Recordset rs;
    // Opened first with another column order to obtain a list of names whose places no longer fit
    // once the recordset is opened again.
    rs.open(conn(), QStringLiteral("SELECT Score, Code, Active, ID, Name FROM tblPeople ORDER BY ID"));
    const QStringList before = rs.fieldNames();
    rs.open(conn(), sql);
    Recordset other;
    other.open(conn(), QStringLiteral("SELECT Active, Score, Name, Code, ID FROM tblPeople ORDER BY ID"));
    // Qt containers share their data when copied, so this list refers to the same strings as the
    // recordset's own.
    const QStringList shared = rs.fieldNames();
    QStringList own, spelled, upper;
    for (const QString& name : rs.fieldNames()) {
        own << name;
        // Copies the characters into a new buffer, so the text is equal but its address is not.
        spelled << QString(name.constData(), name.size());
        upper << name.toUpper();
    }
    struct Source
    {
        const char* what;
        // A reference, so names are passed on from the very lists under test and not from copies
        // of them.
        const QStringList& names;
    };
    const Source sources[] = {{"fieldNames()", rs.fieldNames()}, {"shared copy", shared}, {"own list", own},
                              {"spelled anew", spelled},         {"upper case", upper},   {"other recordset", other.fieldNames()},
                              {"before reopening", before}};
    // The column of a name, found here without the recordset.
    auto columnOf = [&](const QString& name) {
        // Compares names one by one without using fieldIndex(), so the expected column does not
        // come from the lookup being tested.
        for (int c = 0; c < rs.fieldCount(); ++c)
            if (rs.fieldNames().at(c).compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    int rows = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++rows) {
        for (const Source& source : sources) {
            ASSERT_EQ(source.names.size(), rs.fieldCount()) << source.what;
            // Reading backwards as well keeps a lookup from passing merely because the names
            // arrive in column order.
            for (bool backwards : {false, true}) {
                for (qsizetype k = 0; k < source.names.size(); ++k) {
                    const QString& name = source.names.at(backwards ? source.names.size() - 1 - k : k);
                    const int c = columnOf(name);
                    ASSERT_GE(c, 0) << source.what << " " << name.toStdString();
                    // The value read by column number is the yardstick for all the reads by name.
                    const QVariant want = rs.value(c);
                    SCOPED_TRACE(std::string(source.what) + " " + name.toStdString() + " row " + std::to_string(rows));
                    EXPECT_EQ(rs.value(name), want);
                    EXPECT_EQ(rs.isNull(name), !want.isValid());
                    EXPECT_EQ(rs.text(name), want.isValid() ? want.toString() : QString());
                    EXPECT_EQ(rs.fieldIndex(name), c);
                }
            }
        }
    }
    // Confirms that the loop went through the three rows of the fixture and the one added here; an
    // empty loop would check nothing.
    EXPECT_EQ(rows, 4);
}

// text() gives a number as value().toString() writes it, and "" for NULL:
// doubles of every form (plain decimals, whole, tiny, huge, of 17 digits,
// negative, zero) and whole numbers up to 64 bits.
TEST_P(RecordsetTest, TextOfANumberIsAsItsValueWrites)
{
    Schema()
        .add(TableDef(QStringLiteral("tblMeasures"))
                 .column(QStringLiteral("ID"), ColumnType::Integer)
                 .column(QStringLiteral("Amount"), ColumnType::Double)
                 .column(QStringLiteral("Tally"), ColumnType::BigInt)
                 .key({QStringLiteral("ID")}))
        .create(conn());
    const QList<QVariant> amounts{57.31,   -57.31, 0.5,     99.99,  12.0,         100.0,   1e5,      1e20,
                                  1e-7,    0.001,  0.1 + 0.2, 1.0 / 3, 123456789.125, 2.5e15, 1e15 - 0.5, -0.25,
                                  0.0,     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  QVariant()};
    const QList<QVariant> tallies{qint64(0),  qint64(-1), qint64(7),  qint64(1) << 40, std::numeric_limits<qint64>::max(),
                                  std::numeric_limits<qint64>::min(), qint64(-1234567890123), QVariant()};
    // The lists differ in length, 20 amounts against 8 tallies. Places past the end of the shorter
    // one take its last entry, a NULL, so rows 9 to 20 have no tally.
    const int rows = int(std::max(amounts.size(), tallies.size()));
    for (int i = 0; i < rows; ++i)
        conn().exec(QStringLiteral("INSERT INTO tblMeasures (ID, Amount, Tally) VALUES (?, ?, ?)"),
                    {i + 1, amounts.value(i, amounts.last()), tallies.value(i, tallies.last())});
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT Amount, Tally FROM tblMeasures ORDER BY ID"));
    ASSERT_EQ(rs.recordCount(), rows);
    for (int i = 0; !rs.eof(); rs.moveNext(), ++i) {
        const QVariant amount = amounts.value(i, amounts.last());
        const QVariant tally = tallies.value(i, tallies.last());
        SCOPED_TRACE(i);
        EXPECT_EQ(rs.isNull("Amount"), !amount.isValid());
        EXPECT_EQ(rs.isNull("Tally"), !tally.isValid());
        // A NULL converts to 0, so the numbers are compared only where one was stored; isNull()
        // has covered the rest.
        if (amount.isValid()) {
            EXPECT_EQ(rs.value("Amount").toDouble(), amount.toDouble());
        }
        if (tally.isValid()) {
            EXPECT_EQ(rs.value("Tally").toLongLong(), tally.toLongLong());
        }
        // Compared with the value as read back, so both ways of reading the same cell must agree
        // on its spelling.
        EXPECT_EQ(rs.text("Amount"), amount.isValid() ? rs.value("Amount").toString() : QString());
        EXPECT_EQ(rs.text("Tally"), tally.isValid() ? QString::number(tally.toLongLong()) : QString());
        if (amount.isValid() && amount.toDouble() != 0) {
            // The shortest form is the one with the fewest digits that still reads back as the
            // same double. Zero is left out of this check and is covered by the comparison with
            // value() above.
            EXPECT_EQ(rs.text("Amount"), QString::number(amount.toDouble(), 'g', QLocale::FloatingPointShortest));
        }
    }
}

TEST_P(RecordsetTest, NullIsNotEmptyText)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    EXPECT_FALSE(rs.isNull("Code"));
    rs.moveNext();
    EXPECT_TRUE(rs.isNull("Code"));
    EXPECT_FALSE(rs.value("Code").isValid());
    // text() gives the same result for NULL and for empty text. Code that must tell them apart has
    // to use isNull() or the validity of value().
    EXPECT_EQ(rs.text("Code"), QString());
    rs.moveNext();
    EXPECT_FALSE(rs.isNull("Code"));
    EXPECT_TRUE(rs.value("Code").isValid());
    EXPECT_EQ(rs.text("Code"), QString());

    // And back: setting Null and "" through the recordset stores them apart.
    rs.moveFirst();
    rs.setValue("Code", QVariant());
    // Leaving the row stores the NULL set in row 1, so no update() is needed for it.
    rs.moveNext();
    // A default QString counts as empty text. Only an invalid QVariant stands for NULL, which is
    // why row 2 now joins row 3 in the second query.
    rs.setValue("Code", QString());
    rs.update();
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople WHERE Code IS NULL")), QList<int>{1});
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople WHERE Code = '' ORDER BY ID")),
              (QList<int>{2, 3}));
}

TEST_P(RecordsetTest, AddNewInsertsTheRow)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID DESC"));
    // Holds a quote, a backslash and a complete SQL statement. It has to come back letter for
    // letter, which it would not if it were pasted into the statement unescaped.
    const QString hostile = QStringLiteral("O'Brien \\'; DROP TABLE tblPeople; --");
    rs.addNew();
    rs.setValue("ID", 4);
    rs.setValue("name", hostile);
    rs.setValue("Raised", QDate(2024, 2, 29));
    rs.setValue("Active", true);
    // The new row is counted as soon as it is begun, before anything is stored.
    EXPECT_EQ(rs.recordCount(), 4);
    rs.update();
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(nameOf(4), hostile);
    const RowSet row = conn().select(QStringLiteral("SELECT Raised, Active, Code FROM tblPeople WHERE ID = 4"));
    EXPECT_EQ(row.cells[0].toString(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(row.cells[1].toInt(), 1);
    // Code was never set, so it is stored as NULL.
    EXPECT_FALSE(row.cells[2].isValid());
    EXPECT_EQ(rs.value("Name").toString(), hostile);
    // The cursor stays on the new row after the update, and the date set as a QDate reads back as
    // ISO text, just as the database returns it.
    EXPECT_EQ(rs.value("Raised").toString(), QStringLiteral("2024-02-29"));
}

TEST_P(RecordsetTest, EditUpdatesTheRowByItsKey)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID >= ? ORDER BY ID"), {2});
    // Setting a value opens the edit by itself. The query starts at ID 2, so the current row is
    // Bob.
    rs.setValue("Name", QStringLiteral("Robert"));
    EXPECT_TRUE(rs.editPending());
    rs.update();
    EXPECT_FALSE(rs.editPending());
    EXPECT_EQ(nameOf(2), QStringLiteral("Robert"));
    EXPECT_EQ(nameOf(1), QStringLiteral("Ann"));
    EXPECT_EQ(nameOf(3), QStringLiteral("Cy"));

    // The key itself may change: the row is found by the key it was read with.
    rs.setValue("ID", 20);
    // Sent in the same update as the new key. The statement has to look for ID 2 while it writes
    // 20.
    rs.setValue("Name", QStringLiteral("Bobby"));
    rs.update();
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople ORDER BY ID")), (QList<int>{1, 3, 20}));
    EXPECT_EQ(nameOf(20), QStringLiteral("Bobby"));

    // A second edit of the same row uses its new key.
    rs.setValue("Code", QStringLiteral("B2"));
    // Succeeds only if the recordset has taken over 20 as the row's key; looking for 2 would find
    // nothing.
    rs.update();
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT Code FROM tblPeople WHERE ID = 20")).toString(), QStringLiteral("B2"));
}

TEST_P(RecordsetTest, MovingAwaySavesAPendingEdit)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    rs.setValue("Name", QStringLiteral("Anna"));
    // No update() is called: the move itself stores the edit before the cursor leaves the row.
    rs.moveNext();
    EXPECT_EQ(nameOf(1), QStringLiteral("Anna"));
    rs.addNew();
    rs.setValue("ID", 7);
    rs.setValue("Name", QStringLiteral("Gus"));
    // The same holds for a row begun with addNew(), which is inserted before the cursor goes to
    // the first row.
    rs.moveFirst();
    EXPECT_EQ(nameOf(7), QStringLiteral("Gus"));
}

TEST_P(RecordsetTest, CancelUpdateRestoresTheRow)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    rs.moveNext();
    rs.setValue("Name", QStringLiteral("Changed"));
    // A pending value is visible through the recordset at once, though the table still holds the
    // old one.
    EXPECT_EQ(rs.value("Name").toString(), QStringLiteral("Changed"));
    rs.cancelUpdate();
    EXPECT_EQ(rs.value("Name").toString(), QStringLiteral("Bob"));
    EXPECT_TRUE(rs.isNull("Code"));
    rs.addNew();
    rs.setValue("ID", 9);
    // Cancelling an added row removes it from the count and puts the cursor back on the row that
    // was current before, here ID 2.
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value("ID").toInt(), 2);
    rs.close();
    // Checked after closing, so it also shows that close() did not store any of the cancelled
    // work.
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(nameOf(2), QStringLiteral("Bob"));
}

TEST_P(RecordsetTest, DeleteKeepsTheCursorInPlace)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    rs.moveNext();
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 2);
    // The cursor remains where the deleted row was, and there is nothing to read there until it
    // moves.
    EXPECT_THROW(rs.value("Name"), DbError);  // the deleted row
    // Goes to ID 3. Had the delete already moved the cursor on, this step would skip a row.
    rs.moveNext();
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople ORDER BY ID")), (QList<int>{1, 3}));

    // Deleting every row the way a loop over the recordset does.
    rs.moveFirst();
    int loops = 0;
    while (!rs.eof()) {
        // Delete followed by moveNext() is the right pair for such a loop, because the delete
        // leaves the cursor in place. The loop count shows that neither of the two rows was
        // skipped.
        rs.deleteCurrent();
        rs.moveNext();
        ++loops;
    }
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(count(), 0);
}

TEST_P(RecordsetTest, RowChangedByAnotherUserIsReported)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    // Runs beside the recordset, which still holds the row as it was read.
    conn().exec(QStringLiteral("DELETE FROM tblPeople WHERE ID = 1"));
    rs.setValue("Name", QStringLiteral("Ghost"));
    // The update finds no row to change, and that must be an error rather than a silent success.
    EXPECT_THROW(rs.update(), DbError);
    // Drops the edit, so the delete that follows is tested by itself.
    rs.cancelUpdate();
    EXPECT_THROW(rs.deleteCurrent(), DbError);
    EXPECT_EQ(count(), 2);
}

TEST_P(RecordsetTest, ADeleteGoesAgainstTheRowAsRead)
{
    // Another writer's change of any field read, a NULL or an empty text
    // included, keeps the row; a row as read is deleted.
    const struct
    {
        int id;
        // Null when no one else writes; the recordset's own delete then has to succeed.
        const char* otherWrite;
        bool kept;
    } cases[] = {
        {1, "UPDATE tblPeople SET Name = 'Anne' WHERE ID = 1", true},
        {2, "UPDATE tblPeople SET Code = 'B2' WHERE ID = 2", true},
        {3, "UPDATE tblPeople SET Code = NULL WHERE ID = 3", true},
        {1, "UPDATE tblPeople SET Name = 'ann' WHERE ID = 1", true},
        {2, nullptr, false},
    };
    // The cases share one table, and each opens a new recordset that reads what the earlier ones
    // left. The fourth case, for example, reads the name Anne stored by the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherWrite ? c.otherWrite : "no other write");
        Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = ?"), {c.id});
        ASSERT_FALSE(rs.eof());
        if (c.otherWrite)
            conn().exec(QString::fromLatin1(c.otherWrite));
        // Counts the row in the table itself, since the recordset's own count would not show
        // whether the delete took place.
        const auto rows = [&] {
            return scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tblPeople WHERE ID = ?"), {c.id}).toInt();
        };
        if (c.kept) {
            try {
                rs.deleteCurrent();
                ADD_FAILURE() << "deleted";
            } catch (const DbError& e) {
                // A delete whose row no longer matches is reported by this code, even though a row
                // with that ID still exists.
                EXPECT_EQ(e.code(), QLatin1String(errc::kRowNotFound));
            }
            EXPECT_EQ(rows(), 1);
        } else {
            rs.deleteCurrent();
            EXPECT_EQ(rows(), 0);
        }
    }
}

// A stale edit meets a row that another writer changed after it was read.
struct StaleCase
{
    const char* name;
    const char* otherWrite;  // what the other writer ran on row 1 or 2
    int row;                 // the row edited (1 Ann A1, 2 Bob NULL)
    const char* field;       // the field the stale edit sets
    // For the field named above. It differs from the value read in each case, so the edit really
    // has something to write.
    QVariant value;
    bool refused;            // the stale edit must fail
    const char* check;       // SELECT of the value left in row `row`
    // An invalid value means that the check must return NULL.
    QVariant left;
};

TEST_P(RecordsetTest, StaleEditNeverOverwritesANewerChange)
{
    const StaleCase cases[] = {
        {"same field changed", "UPDATE tblPeople SET Name = 'Ann B' WHERE ID = 1", 1, "Name", QStringLiteral("Anna"),
         true, "SELECT Name FROM tblPeople WHERE ID = 1", QStringLiteral("Ann B")},
        {"only the letter case changed", "UPDATE tblPeople SET Name = 'ANN' WHERE ID = 1", 1, "Name",
         QStringLiteral("Anna"), true, "SELECT Name FROM tblPeople WHERE ID = 1", QStringLiteral("ANN")},
        {"another field changed", "UPDATE tblPeople SET Code = 'X9' WHERE ID = 1", 1, "Name", QStringLiteral("Anna"),
         false, "SELECT Code FROM tblPeople WHERE ID = 1", QStringLiteral("X9")},
        {"NULL read, still NULL", "UPDATE tblPeople SET Name = 'Bobby' WHERE ID = 2", 2, "Code", QStringLiteral("B1"),
         false, "SELECT Code FROM tblPeople WHERE ID = 2", QStringLiteral("B1")},
        {"NULL read, filled meanwhile", "UPDATE tblPeople SET Code = 'Z' WHERE ID = 2", 2, "Code", QStringLiteral("B1"),
         true, "SELECT Code FROM tblPeople WHERE ID = 2", QStringLiteral("Z")},
        {"text read, emptied to NULL", "UPDATE tblPeople SET Code = NULL WHERE ID = 1", 1, "Code",
         QStringLiteral("A2"), true, "SELECT Code FROM tblPeople WHERE ID = 1", QVariant()},
        {"row removed", "DELETE FROM tblPeople WHERE ID = 1", 1, "Name", QStringLiteral("Anna"), true,
         "SELECT COUNT(*) FROM tblPeople WHERE ID = 1", 0},
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same two rows, whatever the one before changed or removed.
        conn().exec(QStringLiteral("DELETE FROM tblPeople"));
        addPerson(conn(), 1, QStringLiteral("Ann"), QStringLiteral("A1"));
        addPerson(conn(), 2, QStringLiteral("Bob"), QVariant());
        Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = ?"), {c.row});
        // Has to run between the open and the edit, since that is what makes the recordset's copy
        // stale.
        conn().exec(QString::fromLatin1(c.otherWrite));
        rs.setValue(QLatin1String(c.field), c.value);
        if (c.refused) {
            try {
                rs.update();
                ADD_FAILURE() << "the stale edit was stored";
            } catch (const DbError& e) {
                // Callers can tell this failure from others by isRowChanged(). A removed row is
                // reported in the same way as a changed one.
                EXPECT_TRUE(e.isRowChanged()) << e.what();
                EXPECT_EQ(e.description(), QStringLiteral("Another user changed this record meanwhile, so nothing was stored."));
            }
            rs.cancelUpdate();
        } else {
            // Accepted because only the fields being written are compared. With Code changed to X9
            // by the other writer, an edit of Name goes through and X9 stays.
            rs.update();
        }
        const QVariant left = scalar(conn(), QString::fromLatin1(c.check));
        // NULL needs a branch of its own: as text it would equal an empty string, and an emptied
        // field could pass for a NULL one.
        if (c.left.isValid())
            EXPECT_EQ(left.toString(), c.left.toString());
        else
            EXPECT_FALSE(left.isValid()) << left.toString().toStdString();
    }
}

TEST_P(RecordsetTest, FieldsSetToTheValueReadAreNotWritten)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 1"));
    conn().exec(QStringLiteral("UPDATE tblPeople SET Code = 'X9', Score = 7 WHERE ID = 1"));
    // A dialog writes every field it shows; only the name was edited.
    rs.setValue("Name", QStringLiteral("Anna"));
    // A1 is the value this recordset read, so the field counts as unchanged. It is not written,
    // and the newer X9 survives.
    rs.setValue("Code", QStringLiteral("A1"));
    rs.setValue("Score", QVariant());
    rs.update();
    const RowSet row = conn().select(QStringLiteral("SELECT Name, Code, Score FROM tblPeople WHERE ID = 1"));
    EXPECT_EQ(row.cells[0].toString(), QStringLiteral("Anna"));
    EXPECT_EQ(row.cells[1].toString(), QStringLiteral("X9"));
    EXPECT_EQ(row.cells[2].toInt(), 7);

    // Put back by hand: the field is left out again.
    rs.setValue("Score", 3);
    // Takes the field out of the edit, so the update leaves the stored 7 alone instead of writing
    // 3.
    rs.revertValue("Score");
    rs.update();
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT Score FROM tblPeople WHERE ID = 1")).toInt(), 7);
}

// A field set counts as changed only when its value differs from the one
// read: a text by its letters, letter case counting, a number by its value,
// NULL apart from "". What counts as changed is what update() writes and
// holds against the row as read.
TEST_P(RecordsetTest, AFieldIsChangedOnlyWhenItsValueDiffersFromTheRead)
{
    // Contains letters outside ASCII, so lower case, a missing letter and a trailing blank are all
    // compared on such a text too.
    const QString name = QStringLiteral("Zo\u00eb \u00c5ngstr\u00f6m");
    const QString empty(QLatin1String(""));
    struct Case
    {
        QVariant code;  // of the row as stored
        const char* field;
        QVariant set;
        bool changed;
    };
    // Numbers are compared by value: 12, 12.0 and a 64-bit 12 all equal the score read, and true
    // equals the stored flag 1. NULL and empty text count as different in both directions.
    const Case cases[] = {
        {QStringLiteral("Z4"), "Name", name, false},
        {QStringLiteral("Z4"), "Name", name.toLower(), true},
        {QStringLiteral("Z4"), "Name", name.chopped(1), true},
        {QStringLiteral("Z4"), "Name", name + QLatin1Char(' '), true},
        {QStringLiteral("Z4"), "Code", QStringLiteral("Z4"), false},
        {QStringLiteral("Z4"), "Code", empty, true},
        {QStringLiteral("Z4"), "Code", QVariant(), true},
        {QVariant(), "Code", QVariant(), false},
        {QVariant(), "Code", empty, true},
        {empty, "Code", empty, false},
        {empty, "Code", QVariant(), true},
        {QStringLiteral("Z4"), "Score", 12, false},
        {QStringLiteral("Z4"), "Score", 12.0, false},
        {QStringLiteral("Z4"), "Score", qlonglong(12), false},
        {QStringLiteral("Z4"), "Score", 13, true},
        {QStringLiteral("Z4"), "Score", QVariant(), true},
        {QStringLiteral("Z4"), "Active", true, false},
        {QStringLiteral("Z4"), "Active", 0, true},
    };
    int id = 100;
    for (const Case& c : cases) {
        // Each case gets a row of its own, from ID 101 on, so the overwriting further down does
        // not disturb the next case.
        ++id;
        addPerson(conn(), id, name, c.code, {}, 1, 12);
        const QString field = QString::fromLatin1(c.field);
        const QString select = QStringLiteral("SELECT %1 FROM tblPeople WHERE ID = %2").arg(field).arg(id);
        // Read through plain SQL before the edit, to be held against valueAsRead(), which must
        // still give the old value after setValue().
        const QVariant before = scalar(conn(), select);
        Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = %1").arg(id));
        rs.setValue(field, c.set);
        const int f = rs.fieldIndex(field);
        EXPECT_EQ(rs.changedFromRead(f), c.changed) << c.field << " " << c.set.toString().toStdString();
        EXPECT_TRUE(sameFieldValue(rs.valueAsRead(f), before)) << c.field;
        // Another user writes the field meanwhile: a changed field is held
        // against the value read and refused, an unchanged one not written.
        conn().exec(QStringLiteral("UPDATE tblPeople SET Name = 'Other', Code = 'O', Score = 99, Active = 0 WHERE ID = ?"), {id});
        // What the other user left in this field. It has to be there at the end in both branches.
        const QVariant other = scalar(conn(), select);
        if (c.changed) {
            EXPECT_THROW(rs.update(), DbError) << c.field;
            rs.cancelUpdate();
        } else {
            // The update has nothing to write or compare, so it passes even though the other user
            // has changed the whole row.
            EXPECT_NO_THROW(rs.update()) << c.field;
        }
        // The result is the same for different reasons: a changed field was refused, and an
        // unchanged one was never sent.
        EXPECT_TRUE(sameFieldValue(scalar(conn(), select), other)) << c.field;
    }
    Recordset idle;
    // The row of the first case, opened without setting a field. Nothing counts as changed, and
    // there is no kept value to return.
    idle.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 101"));
    EXPECT_FALSE(idle.changedFromRead(1));  // no edit
    EXPECT_FALSE(idle.valueAsRead(1).isValid());
}

// Row after row, each update writes and matches exactly the fields it
// changed, whether the set of fields is new or one written before.
TEST_P(RecordsetTest, EachUpdateWritesItsOwnFields)
{
    // Each score equals its ID, so the recordset below reads 4, 5 and 6.
    for (int id = 4; id <= 6; ++id)
        addPerson(conn(), id, QStringLiteral("P%1").arg(id), QStringLiteral("C%1").arg(id), {}, {}, id);
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID >= 4 ORDER BY ID"));
    // Another user changes the score of 6 and the code of 5 meanwhile.
    conn().exec(QStringLiteral("UPDATE tblPeople SET Score = 60 WHERE ID = 6"));
    conn().exec(QStringLiteral("UPDATE tblPeople SET Code = 'X5' WHERE ID = 5"));
    rs.setValue("Name", QStringLiteral("Name4"));
    rs.setValue("Score", 40);
    // Stores row 4 with two fields, Name and Score, before row 5 is edited with one.
    rs.moveNext();
    rs.setValue("Name", QStringLiteral("Name5"));  // only the name: the newer code stays
    rs.moveNext();
    rs.setValue("Name", QStringLiteral("Name6"));
    rs.setValue("Score", 61);  // the score read is no longer stored
    // The recordset read a score of 6 but the table holds 60. The whole update is refused, so the
    // new name is not stored either and P6 remains.
    EXPECT_THROW(rs.update(), DbError);
    rs.cancelUpdate();
    rs.setValue("Code", QStringLiteral("C6b"));
    // The same row now accepts an update, because only Code is written and compared; the score
    // that differs no longer matters.
    rs.update();
    const RowSet rows = conn().select(QStringLiteral("SELECT Name, Code, Score FROM tblPeople WHERE ID >= 4 ORDER BY ID"));
    // Nine cells row by row, three for each person: Name4 keeps C4 with 40, Name5 has the other
    // user's X5, and row 6 has only its code changed beside the other user's 60.
    const QVariantList want{QStringLiteral("Name4"), QStringLiteral("C4"), 40,  QStringLiteral("Name5"),
                            QStringLiteral("X5"),    5,                    QStringLiteral("P6"), QStringLiteral("C6b"),
                            60};
    // Must hold before the loop, which reads both lists by the same index.
    ASSERT_EQ(qsizetype(rows.cells.size()), want.size());
    for (qsizetype i = 0; i < want.size(); ++i)
        EXPECT_EQ(rows.cells.at(size_t(i)).toString(), want.at(i).toString()) << i;
}

TEST_P(RecordsetTest, ValuesAWindowReadEarlierAreMatched)
{
    Recordset early;
    early.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 1"));
    // A copy of the row by field name that stays usable after the recordset is closed.
    const QVariantMap shown = early.rowValues();
    EXPECT_TRUE(shown.values().contains(QVariant(QStringLiteral("Ann"))));
    early.close();

    conn().exec(QStringLiteral("UPDATE tblPeople SET Name = 'Ann B' WHERE ID = 1"));

    // The save reads the row again, but it must match what the window read.
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 1"));
    // From here on the row counts as read with the earlier values, although this recordset has
    // just read Ann B. It has to be called before the fields are set, as setValue() is judged
    // against it.
    rs.setReadValues(shown);
    rs.setValue("Name", QStringLiteral("Ann"));  // as the window still shows it
    rs.setValue("Code", QStringLiteral("A7"));   // what the user changed
    // Only Code is written. The name equals the earlier value and is left out, so the other user's
    // Ann B survives.
    rs.update();
    EXPECT_EQ(nameOf(1), QStringLiteral("Ann B"));
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT Code FROM tblPeople WHERE ID = 1")).toString(),
              QStringLiteral("A7"));

    rs.requery();
    // Reading the row again brings in the current values, so the earlier ones are put in place
    // once more.
    rs.setReadValues(shown);
    rs.setValue("Name", QStringLiteral("Anna"));
    // This time the name was changed. The earlier value Ann is compared with the stored Ann B, and
    // the update is refused.
    EXPECT_THROW(rs.update(), DbError);
    rs.cancelUpdate();
    EXPECT_EQ(nameOf(1), QStringLiteral("Ann B"));
}

TEST_P(RecordsetTest, TextWithANulCharacterIsRefused)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    const QString withNul = QStringLiteral("Ann") + QChar(QChar::Null) + QStringLiteral("tail");
    try {
        // Refused when the value is set, before any statement is sent, and the message names the
        // field.
        rs.setValue("Name", withNul);
        ADD_FAILURE() << "a NUL character was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), QString::fromLatin1(errc::kBadArguments));
        EXPECT_TRUE(e.description().contains(QLatin1String("NUL character"))) << e.what();
        EXPECT_TRUE(e.description().contains(QLatin1String("Name"))) << e.what();
    }
    // The refused value left nothing behind: this update passes, and the name is still Ann.
    rs.update();
    rs.addNew();
    rs.setValue("ID", 8);
    // A refusal does not spoil a new row either. The add goes on, and the correct value that
    // follows is stored.
    EXPECT_THROW(rs.setValue("Code", withNul), DbError);
    rs.setValue("Code", QStringLiteral("C8"));
    rs.update();
    EXPECT_EQ(nameOf(1), QStringLiteral("Ann"));
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT Code FROM tblPeople WHERE ID = 8")).toString(),
              QStringLiteral("C8"));
}

// With a schema to check against, a value no one could read back, one the
// engine would refuse with its own text, and an empty required name are
// refused naming the field; nothing is written.
TEST_P(RecordsetTest, ValuesAgainstTheCheckedSchemaAreRefusedNamingTheField)
{
    Schema schema;
    // The table in the database is not changed. Name is required only in this description, which
    // the check uses.
    schema.add(dbtest::peopleTable().required({QStringLiteral("Name")}));
    // Takes the address of a local object, so the check has to be switched off again while that
    // object still exists.
    checkWritesAgainst(&schema);
    struct Case
    {
        const char* field;
        QVariant value;
        const char* message;  // "" for a value that is stored
    };
    // Limits are tested on both sides where they matter: 20 characters pass and 21 do not, and 29
    // February passes in 2024 while 30 February 2026 is refused. A Date takes no time of day, a
    // DateTime takes no fraction of a second, and a name of blanks counts as empty.
    const Case cases[] = {
        {"Raised", QStringLiteral("2026-02-30"), "Raised \"2026-02-30\" is not a date."},
        {"Raised", QStringLiteral("garbage"), "Raised \"garbage\" is not a date."},
        {"Stamp", QStringLiteral("2026-13-01 10:00:00"), "Stamp \"2026-13-01 10:00:00\" is not a date."},
        {"Stamp", QStringLiteral("2026-12-01 25:00:00"), "Stamp \"2026-12-01 25:00:00\" is not a date."},
        {"Raised", QStringLiteral("2024-02-29"), ""},
        {"Raised", QStringLiteral("2024-02-29 10:00:00"), "Raised \"2024-02-29 10:00:00\" is not a date."},
        {"Stamp", QStringLiteral("2026-12-01T10:30:00"), ""},
        {"Raised", QString(QLatin1String("")), ""},
        {"Code", QString(21, QLatin1Char('x')), "Code can hold at most 20 characters; the text given has 21."},
        {"Code", QString(20, QLatin1Char('x')), ""},
        {"Stamp", QStringLiteral("2026-12-01T10:30:00.123"), "Stamp \"2026-12-01T10:30:00.123\" is not a date."},
        {"Score", QVariant(qint64(3000000000)), "Score must be a whole number from -2147483648 to 2147483647."},
        {"Score", QStringLiteral("12abc"), "Score must be a whole number from -2147483648 to 2147483647."},
        {"Score", QVariant(2147483647), ""},
        {"Active", QVariant(40000), "Active must be a whole number from -32768 to 32767."},
        {"Active", QVariant(-1), ""},
        {"Name", QStringLiteral("   "), "Name cannot be left empty."},
        {"Name", QVariant(), "Name cannot be left empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 1"));
        // Read for each case, because accepted values stay in the row and become the starting
        // point of later cases.
        const QVariant before = rs.value(QLatin1String(c.field));
        try {
            rs.setValue(QLatin1String(c.field), c.value);
            // Kept in the same block as setValue(), since the test does not care which of the two
            // calls refuses the value.
            rs.update();
            // Reached only when nothing was thrown, so a case that expects a message fails here.
            EXPECT_STREQ(c.message, "");
            EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT %1 FROM tblPeople WHERE ID = 1").arg(QLatin1String(c.field)))
                          .toString(),
                      c.value.toString());
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), QStringLiteral("3001"));
            // The length is checked first because any text starts with an empty one; otherwise a
            // value that should be stored could be refused unnoticed.
            EXPECT_TRUE(QLatin1String(c.message).size() > 0 && e.description().startsWith(QLatin1String(c.message)))
                << e.description().toStdString();
            // A refused value must leave the stored field exactly as it was before this case.
            EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT %1 FROM tblPeople WHERE ID = 1").arg(QLatin1String(c.field))),
                      before);
        }
    }
    // A new row is checked whole: a required name never set is refused too.
    {
        Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 0"));
        rs.addNew();
        rs.setValue("ID", 9);
        rs.setValue("Code", QStringLiteral("C9"));
        try {
            // Name was never set, so there was no setValue() to refuse it. The gap has to be found
            // when the new row is stored.
            rs.update();
            ADD_FAILURE() << "a new row without its name was stored";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Name cannot be left empty.")));
        }
        EXPECT_EQ(count(), 3);
    }
    checkWritesAgainst(nullptr);
    // Without a schema nothing is checked but what the engine refuses.
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = 1"));
    rs.setValue("Raised", QStringLiteral("garbage"));
    // The same text was refused above while the schema was in force. Here the test passes simply
    // because nothing is thrown.
    rs.update();
}

TEST_P(RecordsetTest, JoinedQueryWritesOnlyToTheTableNamed)
{
    Schema()
        .add(TableDef(QStringLiteral("tblCodes"))
                 .column(QStringLiteral("Code"), ColumnType::Text, 20)
                 .column(QStringLiteral("Meaning"), ColumnType::Text, 50)
                 .key({QStringLiteral("Code")})
                 .seed({{QStringLiteral("Code"), QStringLiteral("A1")}, {QStringLiteral("Meaning"), QStringLiteral("first")}}))
        .create(conn());
    Recordset rs;
    // Only Ann has the code A1, so the join returns one row, and its columns come from two tables.
    rs.open(conn(), QStringLiteral("SELECT p.ID, p.Name, c.Meaning FROM tblPeople p "
                                   "INNER JOIN tblCodes c ON c.Code = p.Code"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("Meaning").toString(), QStringLiteral("first"));
    try {
        rs.setValue("Name", QStringLiteral("x"));
        FAIL() << "a join is not updatable by itself";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("3251"));
    }
    // Names the table that writes go to. The result includes its key, ID, so the row to change can
    // be found.
    rs.setTable(QStringLiteral("tblPeople"));
    rs.setValue("Name", QStringLiteral("Annie"));
    rs.update();
    EXPECT_EQ(nameOf(1), QStringLiteral("Annie"));
    // Meaning belongs to the other table of the join and stays read-only after setTable().
    EXPECT_THROW(rs.setValue("Meaning", QStringLiteral("y")), DbError);
}

TEST_P(RecordsetTest, OnlyAQueryOfOneTableIsUpdatable)
{
    struct Case
    {
        QString sql;
        bool updatable;
    };
    // What counts is the outer FROM clause. An alias or a subquery in the WHERE clause does no
    // harm, while a second table, a derived table or a UNION makes the result read-only, even when
    // it is the same table again.
    const Case cases[] = {
        {QStringLiteral("SELECT * FROM tblPeople WHERE ID = 1"), true},
        {QStringLiteral("SELECT ID, Name FROM tblPeople AS p WHERE p.ID = 1"), true},
        {QStringLiteral("SELECT ID, Name FROM tblPeople WHERE ID IN (SELECT ID FROM tblPeople WHERE ID = 1)"), true},
        {QStringLiteral("SELECT p.ID, p.Name FROM tblPeople p, tblPeople q WHERE p.ID = q.ID AND p.ID = 1"), false},
        {QStringLiteral("SELECT p.ID, p.Name FROM tblPeople p LEFT JOIN tblPeople q ON q.ID = p.ID WHERE p.ID = 1"), false},
        {QStringLiteral("SELECT ID, Name FROM (SELECT * FROM tblPeople WHERE ID = 1) x"), false},
        {QStringLiteral("SELECT ID, Name FROM tblPeople WHERE ID = 1 UNION SELECT ID, Name FROM tblPeople WHERE ID = 1"), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        Recordset rs;
        rs.open(conn(), c.sql);
        ASSERT_EQ(rs.recordCount(), 1) << c.sql.toStdString();
        // A new name for each case, because setting the value already read would write nothing and
        // prove nothing.
        const QString name = QStringLiteral("Name %1").arg(++n);
        try {
            rs.setValue("Name", name);
            rs.update();
            // Reached when the write went through, which is right only for an updatable query; the
            // handler checks the opposite.
            EXPECT_TRUE(c.updatable) << c.sql.toStdString();
            EXPECT_EQ(nameOf(1), name) << c.sql.toStdString();
        } catch (const DbError& e) {
            EXPECT_FALSE(c.updatable) << c.sql.toStdString() << ": " << e.what();
            EXPECT_EQ(e.code(), QStringLiteral("3251"));
        }
    }
}

TEST_P(RecordsetTest, TableWithoutKeyIsNotUpdatable)
{
    // Has no primary key, so there is nothing by which to find one particular row again.
    conn().exec(QStringLiteral("CREATE TABLE tblLoose (A integer, B integer)"));
    conn().exec(QStringLiteral("INSERT INTO tblLoose VALUES (1, 2)"));
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblLoose"));
    EXPECT_THROW(rs.setValue("B", 3), DbError);
    // Adding is refused as well as editing, although an insert would not have to find an existing
    // row.
    EXPECT_THROW(rs.addNew(), DbError);
}

TEST_P(RecordsetTest, RequeryReadsAgainAndKeepsTheFilter)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    rs.setFilter(QStringLiteral("Name LIKE 'b*'"));
    EXPECT_EQ(rs.recordCount(), 1);
    // Added by direct SQL, so the open recordset does not know of the row until it reads again.
    // Barb also meets the filter.
    addPerson(conn(), 4, QStringLiteral("Barb"));
    rs.requery();
    // Ann and Cy stay hidden and Barb appears, so the filter was applied to the new result and not
    // merely remembered as text.
    EXPECT_EQ(dbtest::ids(rs), (QList<int>{2, 4}));
    EXPECT_EQ(rs.filter(), QStringLiteral("Name LIKE 'b*'"));
}

TEST_P(RecordsetTest, ClosedRecordsetRefusesWork)
{
    Recordset rs;
    EXPECT_FALSE(rs.isOpen());
    try {
        // Never opened, so even a move is refused, with a code of its own rather than the one for
        // reading at EOF.
        rs.moveFirst();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("3704"));
    }
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople"));
    rs.close();
    // After close() the recordset is back in the same state, and the row it stood on can no longer
    // be read.
    EXPECT_THROW(rs.value("ID"), DbError);
}

}  // namespace
