/*
 * Turns table descriptions written in code into real tables and checks that they behave the same
 * on whichever engine the suite runs with. The fixture supplies one description of two tables; a
 * test creates it on the fixture's connection, then probes it with raw SQL, a Recordset and the
 * catalogue look-ups. The tables do not exist until a test calls create(), so that call has to
 * come before the first statement on them. The last test builds faulty descriptions of its own and
 * checks that they are refused while the database is still untouched.
 */
#include "Helpers.h"
#include "support/DbFixture.h"

using namespace zav::db;
using dbtest::queryIds;

namespace {

class SchemaTest : public dbtest::LayerTest
{
protected:
    // Builds a fresh description on each call and touches no database. After a column's type come
    // its length limit, whether it must have a value, and its default: LevelName takes 20
    // characters and may not be NULL, Active becomes 1 when a row leaves it out. The first seed
    // row relies on that default, the second overrides it with 0.
    static Schema levels()
    {
        Schema s;
        s.add(TableDef(QStringLiteral("tblZAV_Levels"))
                  .column(QStringLiteral("LevelID"), ColumnType::Integer)
                  .column(QStringLiteral("LevelName"), ColumnType::Text, 20, true)
                  .column(QStringLiteral("Notes"), ColumnType::Memo)
                  .column(QStringLiteral("Active"), ColumnType::Flag, 0, false, 1)
                  .column(QStringLiteral("Since"), ColumnType::Date, 0, false, QDate(2000, 1, 1))
                  .column(QStringLiteral("Weight"), ColumnType::Double)
                  .column(QStringLiteral("Big"), ColumnType::BigInt)
                  .column(QStringLiteral("Picture"), ColumnType::Blob)
                  .column(QStringLiteral("Touched"), ColumnType::DateTime)
                  .key({QStringLiteral("LevelID")})
                  .unique({QStringLiteral("LevelName")})
                  .seed({{QStringLiteral("LevelID"), 1}, {QStringLiteral("LevelName"), QStringLiteral("Low")}})
                  .seed({{QStringLiteral("LevelID"), 2}, {QStringLiteral("LevelName"), QStringLiteral("Medium")},
                         {QStringLiteral("Active"), 0}}));
        // A key over two columns, beside the one-column key above, so that both shapes are created
        // and tested.
        s.add(TableDef(QStringLiteral("tblZAV_TabAccess"))
                  .column(QStringLiteral("fUserID"), ColumnType::Integer)
                  .column(QStringLiteral("ZAVTabID"), ColumnType::Integer)
                  .key({QStringLiteral("fUserID"), QStringLiteral("ZAVTabID")}));
        return s;
    }

    // Fills just the two columns named, so the rest take their default or NULL. A refused row
    // comes back as a DbError thrown by exec(), which the tests catch or expect.
    void insertLevel(int id, const QString& name)
    {
        conn().exec(QStringLiteral("INSERT INTO tblZAV_Levels (LevelID, LevelName) VALUES (?, ?)"), {id, name});
    }
};

ZAV_INSTANTIATE_DB_TEST(SchemaTest);

TEST_P(SchemaTest, CreatesTablesWithKeysAndSeedRows)
{
    levels().create(conn());
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT LevelID FROM tblZAV_Levels ORDER BY LevelID")), (QList<int>{1, 2}));
    // The cells of all rows lie in one flat list, row after row. With four columns selected,
    // cells[5] is row 1, column 1: the Active of "Medium", seeded as 0.
    const RowSet rows = conn().select(QStringLiteral("SELECT LevelName, Active, Since, Notes FROM tblZAV_Levels ORDER BY LevelID"));
    EXPECT_EQ(rows.cells[0].toString(), QStringLiteral("Low"));
    EXPECT_EQ(rows.cells[1].toInt(), 1);  // the column default
    EXPECT_EQ(rows.cells[2].toString(), QStringLiteral("2000-01-01"));
    // Notes has neither a default nor a seed value, so it is NULL, which reads as an invalid
    // QVariant.
    EXPECT_FALSE(rows.cells[3].isValid());
    EXPECT_EQ(rows.cells[5].toInt(), 0);

    const TableInfo& levelsInfo = conn().tableInfo(QStringLiteral("tblZAV_Levels"));
    ASSERT_EQ(levelsInfo.primaryKey.size(), 1u);
    // primaryKey holds positions in the columns list, not names. The name is lowered first because
    // PostgreSQL folds unquoted names to lower case while SQLite keeps them as written.
    EXPECT_EQ(levelsInfo.columns[size_t(levelsInfo.primaryKey[0])].name.toLower(), QStringLiteral("levelid"));
    const TableInfo& tabs = conn().tableInfo(QStringLiteral("tblZAV_TabAccess"));
    ASSERT_EQ(tabs.primaryKey.size(), 2u);
}

TEST_P(SchemaTest, UniqueNameIgnoresCase)
{
    levels().create(conn());
    // "Low" is already seeded, so all three spellings must collide. ID 3 is free, which leaves the
    // name as the one possible cause.
    for (const QString& name : {QStringLiteral("LOW"), QStringLiteral("low"), QStringLiteral("Low")}) {
        try {
            insertLevel(3, name);
            ADD_FAILURE() << "stored a second " << name.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isUniqueViolation()) << e.what();
        }
    }
    // Sharing its first letters with "Low" does not make a name a duplicate. The insert also shows
    // that the refused attempts left no row with ID 3: two seeds and this one make 3.
    insertLevel(3, QStringLiteral("Lower"));
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tblZAV_Levels")).toInt(), 3);
}

TEST_P(SchemaTest, KeysRejectDuplicatesAndNulls)
{
    levels().create(conn());
    // The name is new here, so the refusal can come only from LevelID 1, which the seed holds.
    EXPECT_THROW(insertLevel(1, QStringLiteral("Other")), DbError);
    // These two rows share fUserID and differ in ZAVTabID, so both must pass: the key is the pair,
    // not either column alone.
    conn().exec(QStringLiteral("INSERT INTO tblZAV_TabAccess VALUES (1, 2)"));
    conn().exec(QStringLiteral("INSERT INTO tblZAV_TabAccess VALUES (1, 3)"));
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO tblZAV_TabAccess VALUES (1, 2)")), DbError);
    // An ordinary SQLite table accepts NULL in such a key column unless it is declared NOT NULL,
    // so this holds only if the created table rules it out.
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO tblZAV_TabAccess VALUES (NULL, 2)")), DbError);
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO tblZAV_Levels (LevelID) VALUES (9)")), DbError);  // NOT NULL name
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tblZAV_TabAccess")).toInt(), 2);
}

TEST_P(SchemaTest, TextLongerThanItsColumnIsRefusedOnBothEngines)
{
    levels().create(conn());
    // Exactly 20 characters fit and 21 do not. SQLite does not enforce a declared text length by
    // itself, so a plain length in the column type would not be enough there.
    insertLevel(3, QString(20, QLatin1Char('x')));
    EXPECT_THROW(insertLevel(4, QString(21, QLatin1Char('y'))), DbError);
    // Memo has no limit.
    conn().exec(QStringLiteral("UPDATE tblZAV_Levels SET Notes = ? WHERE LevelID = 3"), {QString(5000, QLatin1Char('n'))});
}

TEST_P(SchemaTest, MixedCaseNamesWorkInSqlText)
{
    levels().create(conn());
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM TBLZAV_LEVELS WHERE levelid = 2"));
    EXPECT_EQ(rs.value("LevelName").toString(), QStringLiteral("Medium"));
    // The recordset finds its fields whatever their case, and update() must still write to the
    // right column.
    rs.setValue("LEVELNAME", QStringLiteral("Mid"));
    rs.update();
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT LevelName FROM tblZAV_Levels WHERE LevelID = 2")).toString(),
              QStringLiteral("Mid"));
    EXPECT_TRUE(conn().tableNames().contains(QStringLiteral("tblZAV_Levels"), Qt::CaseInsensitive));
}

TEST_P(SchemaTest, ColumnTypesHoldTheirValues)
{
    levels().create(conn());
    // The length is given because the bytes contain a NUL: without it the array would end there,
    // after 8 of the 10 bytes, and the test would not show that a blob survives whole.
    const QByteArray picture("\x89PNG\r\n\x1a\n\0\xff", 10);
    // 0.125 has an exact binary form, and 9000000000 is beyond the 32-bit maximum of 2147483647,
    // so a column too narrow for either would show.
    conn().exec(QStringLiteral("UPDATE tblZAV_Levels SET Weight = ?, Big = ?, Picture = ?, Touched = ? WHERE LevelID = 1"),
                {0.125, qlonglong(9000000000LL), picture, QDateTime(QDate(2030, 12, 31), QTime(23, 59, 58))});
    Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM tblZAV_Levels WHERE LevelID = 1"));
    EXPECT_DOUBLE_EQ(rs.value("Weight").toDouble(), 0.125);
    EXPECT_EQ(rs.value("Big").toLongLong(), 9000000000LL);
    EXPECT_EQ(rs.value("Picture").toByteArray(), picture);
    EXPECT_EQ(rs.value("Touched").toString(), QStringLiteral("2030-12-31 23:59:58"));
}

TEST_P(SchemaTest, DefinitionErrorsAreFoundBeforeAnythingIsCreated)
{
    Schema s;
    // The sound table comes first on purpose: if tables were checked one at a time while being
    // created, tblGood would exist by the time the unknown key column of tblBad was met.
    s.add(TableDef(QStringLiteral("tblGood")).column(QStringLiteral("ID"), ColumnType::Integer).key({QStringLiteral("ID")}));
    s.add(TableDef(QStringLiteral("tblBad")).column(QStringLiteral("ID"), ColumnType::Integer).key({QStringLiteral("Nope")}));
    // ddl() is given an engine and no connection, so the error is found from the description
    // alone.
    EXPECT_THROW(s.ddl(engine()), DbError);
    EXPECT_THROW(s.create(conn()), DbError);
    EXPECT_FALSE(conn().tableExists(QStringLiteral("tblGood")));

    // A seed row that names an unknown column must be caught just as early, not when the row is
    // inserted into a table already made.
    Schema seeds;
    seeds.add(TableDef(QStringLiteral("tblSeed"))
                  .column(QStringLiteral("ID"), ColumnType::Integer)
                  .key({QStringLiteral("ID")})
                  .seed({{QStringLiteral("Missing"), 1}}));
    EXPECT_THROW(seeds.create(conn()), DbError);
    EXPECT_FALSE(conn().tableExists(QStringLiteral("tblSeed")));
    // The description can still be searched after the failed creation. The look-up ignores case
    // and gives nullptr for a table it does not hold.
    EXPECT_NE(seeds.table(QStringLiteral("TBLSEED")), nullptr);
    EXPECT_EQ(seeds.table(QStringLiteral("tblOther")), nullptr);
}

}  // namespace
