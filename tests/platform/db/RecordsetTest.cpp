#include "Helpers.h"
#include "support/DbFixture.h"

using namespace zav::db;
using dbtest::addPerson;
using dbtest::queryIds;

namespace {

class RecordsetTest : public zavtest::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        dbtest::createPeople(conn());
        addPerson(conn(), 1, QStringLiteral("Ann"), QStringLiteral("A1"));
        addPerson(conn(), 2, QStringLiteral("Bob"), QVariant());
        addPerson(conn(), 3, QStringLiteral("Cy"), QString(QLatin1String("")));
    }

    QString nameOf(int id)
    {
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
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(rs.value("ID").toInt(), 1);
    rs.moveNext();
    rs.moveNext();
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), -3);
    try {
        rs.value("ID");
        FAIL() << "read at EOF";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("3021"));
    }
    EXPECT_THROW(rs.moveNext(), DbError);
    rs.movePrevious();
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), -2);
    EXPECT_THROW(rs.movePrevious(), DbError);
    rs.moveLast();
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs.value("ID").toInt(), 2);
    EXPECT_THROW(rs.setAbsolutePosition(4), DbError);
}

TEST_P(RecordsetTest, EmptyResultIsBofAndEof)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID = ?"), {99});
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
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
    EXPECT_FALSE(rs.hasField("Name"));
    EXPECT_EQ(rs.fieldNames().size(), 3);
    try {
        rs.value("Missing");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("3265"));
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
    EXPECT_EQ(rs.text("Code"), QString());
    rs.moveNext();
    EXPECT_FALSE(rs.isNull("Code"));
    EXPECT_TRUE(rs.value("Code").isValid());
    EXPECT_EQ(rs.text("Code"), QString());

    // And back: setting Null and "" through the recordset stores them apart.
    rs.moveFirst();
    rs.setValue("Code", QVariant());
    rs.moveNext();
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
    const QString hostile = QStringLiteral("O'Brien \\'; DROP TABLE tblPeople; --");
    rs.addNew();
    rs.setValue("ID", 4);
    rs.setValue("name", hostile);
    rs.setValue("Raised", QDate(2024, 2, 29));
    rs.setValue("Active", true);
    EXPECT_EQ(rs.recordCount(), 4);
    rs.update();
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(nameOf(4), hostile);
    const RowSet row = conn().select(QStringLiteral("SELECT Raised, Active, Code FROM tblPeople WHERE ID = 4"));
    EXPECT_EQ(row.cells[0].toString(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(row.cells[1].toInt(), 1);
    EXPECT_FALSE(row.cells[2].isValid());
    EXPECT_EQ(rs.value("Name").toString(), hostile);
    EXPECT_EQ(rs.value("Raised").toString(), QStringLiteral("2024-02-29"));
}

TEST_P(RecordsetTest, EditUpdatesTheRowByItsKey)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople WHERE ID >= ? ORDER BY ID"), {2});
    rs.setValue("Name", QStringLiteral("Robert"));
    EXPECT_TRUE(rs.editPending());
    rs.update();
    EXPECT_FALSE(rs.editPending());
    EXPECT_EQ(nameOf(2), QStringLiteral("Robert"));
    EXPECT_EQ(nameOf(1), QStringLiteral("Ann"));
    EXPECT_EQ(nameOf(3), QStringLiteral("Cy"));

    // The key itself may change: the row is found by the key it was read with.
    rs.setValue("ID", 20);
    rs.setValue("Name", QStringLiteral("Bobby"));
    rs.update();
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople ORDER BY ID")), (QList<int>{1, 3, 20}));
    EXPECT_EQ(nameOf(20), QStringLiteral("Bobby"));

    // A second edit of the same row uses its new key.
    rs.setValue("Code", QStringLiteral("B2"));
    rs.update();
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT Code FROM tblPeople WHERE ID = 20")).toString(), QStringLiteral("B2"));
}

TEST_P(RecordsetTest, MovingAwaySavesAPendingEdit)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    rs.setValue("Name", QStringLiteral("Anna"));
    rs.moveNext();
    EXPECT_EQ(nameOf(1), QStringLiteral("Anna"));
    rs.addNew();
    rs.setValue("ID", 7);
    rs.setValue("Name", QStringLiteral("Gus"));
    rs.moveFirst();
    EXPECT_EQ(nameOf(7), QStringLiteral("Gus"));
}

TEST_P(RecordsetTest, CancelUpdateRestoresTheRow)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    rs.moveNext();
    rs.setValue("Name", QStringLiteral("Changed"));
    EXPECT_EQ(rs.value("Name").toString(), QStringLiteral("Changed"));
    rs.cancelUpdate();
    EXPECT_EQ(rs.value("Name").toString(), QStringLiteral("Bob"));
    EXPECT_TRUE(rs.isNull("Code"));
    rs.addNew();
    rs.setValue("ID", 9);
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value("ID").toInt(), 2);
    rs.close();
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
    EXPECT_THROW(rs.value("Name"), DbError);  // the deleted row
    rs.moveNext();
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople ORDER BY ID")), (QList<int>{1, 3}));

    // Deleting every row the way a loop over the recordset does.
    rs.moveFirst();
    int loops = 0;
    while (!rs.eof()) {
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
    conn().exec(QStringLiteral("DELETE FROM tblPeople WHERE ID = 1"));
    rs.setValue("Name", QStringLiteral("Ghost"));
    EXPECT_THROW(rs.update(), DbError);
    rs.cancelUpdate();
    EXPECT_THROW(rs.deleteCurrent(), DbError);
    EXPECT_EQ(count(), 2);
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
    rs.setTable(QStringLiteral("tblPeople"));
    rs.setValue("Name", QStringLiteral("Annie"));
    rs.update();
    EXPECT_EQ(nameOf(1), QStringLiteral("Annie"));
    EXPECT_THROW(rs.setValue("Meaning", QStringLiteral("y")), DbError);
}

TEST_P(RecordsetTest, OnlyAQueryOfOneTableIsUpdatable)
{
    struct Case
    {
        QString sql;
        bool updatable;
    };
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
        const QString name = QStringLiteral("Name %1").arg(++n);
        try {
            rs.setValue("Name", name);
            rs.update();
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
    conn().exec(QStringLiteral("CREATE TABLE tblLoose (A integer, B integer)"));
    conn().exec(QStringLiteral("INSERT INTO tblLoose VALUES (1, 2)"));
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblLoose"));
    EXPECT_THROW(rs.setValue("B", 3), DbError);
    EXPECT_THROW(rs.addNew(), DbError);
}

TEST_P(RecordsetTest, RequeryReadsAgainAndKeepsTheFilter)
{
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    rs.setFilter(QStringLiteral("Name LIKE 'b*'"));
    EXPECT_EQ(rs.recordCount(), 1);
    addPerson(conn(), 4, QStringLiteral("Barb"));
    rs.requery();
    EXPECT_EQ(dbtest::ids(rs), (QList<int>{2, 4}));
    EXPECT_EQ(rs.filter(), QStringLiteral("Name LIKE 'b*'"));
}

TEST_P(RecordsetTest, ClosedRecordsetRefusesWork)
{
    Recordset rs;
    EXPECT_FALSE(rs.isOpen());
    try {
        rs.moveFirst();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("3704"));
    }
    rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople"));
    rs.close();
    EXPECT_THROW(rs.value("ID"), DbError);
}

}  // namespace
