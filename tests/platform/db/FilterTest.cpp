/*
 * Tests how a recordset narrows its rows with a filter expression and searches them with find().
 * The fixture stores six people whose names, codes and scores differ in letter case, NULLs and
 * number size, then opens one recordset over them in ID order. Each test sets filters or searches
 * on that shared recordset and reads back the IDs still visible. Cursor and filter both persist
 * between calls, so the steps of a test depend on the ones before them.
 */
#include "Helpers.h"
#include "support/DbFixture.h"

using namespace zav::db;
using dbtest::ids;

namespace {

class FilterTest : public dbtest::LayerTest
{
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Score stands for a level; Code for an enciphered account name.
        dbtest::createPeople(conn());
        // Rows 1 and 2 differ only in letter case, in Name as well as Code, so a case-sensitive
        // comparison separates them and an insensitive one finds both.
        add(1, QStringLiteral("O'Brien"), QStringLiteral("QmFzZTY0"), 0);
        add(2, QStringLiteral("o'brien"), QStringLiteral("qmfzzty0"), 1);
        add(3, QStringLiteral("Smith"), QStringLiteral("abc"), 2);
        add(4, QStringLiteral("Smithers"), QVariant(), 2);
        add(5, QString(QLatin1String("")), QStringLiteral("x"), QVariant());
        add(6, QStringLiteral("Zed"), QStringLiteral("10"), 12);
        // The fixed order matters: absolute positions, first matches and the ID lists compared
        // below all rest on it.
        rs.open(conn(), QStringLiteral("SELECT * FROM tblPeople ORDER BY ID"));
    }

    void add(int id, const QVariant& name, const QVariant& code, const QVariant& score)
    {
        dbtest::addPerson(conn(), id, name, code, {}, {}, score);
    }

    Recordset rs;
};

ZAV_INSTANTIATE_DB_TEST(FilterTest);

TEST_P(FilterTest, FilterShowsOnlyMatchingRows)
{
    struct Case
    {
        QString filter;
        FilterCase mode;
        QList<int> ids;
    };
    // AND binds before OR: without brackets row 1 passes on its ID alone, while the bracketed form
    // drops it because its score is 0. As text "10" sorts before "2", so row 6 fails Code > '2',
    // and so does the NULL code of row 4. Unlike in SQL, Score = NULL finds the row without a
    // score.
    const Case cases[] = {
        {QStringLiteral("ID = 5"), CaseInsensitive, {5}},
        {QStringLiteral("Name = 'x' OR ID = 5"), CaseInsensitive, {5}},
        {QStringLiteral("Name = 'O''Brien'"), CaseInsensitive, {1, 2}},
        {QStringLiteral("Name = 'O''Brien'"), CaseSensitive, {1}},
        {QStringLiteral("Code = 'QmFzZTY0'"), CaseSensitive, {1}},
        {QStringLiteral("Code = 'QmFzZTY0' OR Code = 'qmfzzty0'"), CaseSensitive, {1, 2}},
        {QStringLiteral("Name LIKE 'smith*'"), CaseInsensitive, {3, 4}},
        {QStringLiteral("Name LIKE 'smith%'"), CaseSensitive, {}},
        {QStringLiteral("Name LIKE '*ERS'"), CaseInsensitive, {4}},
        {QStringLiteral("Name LIKE '*i*'"), CaseInsensitive, {1, 2, 3, 4}},
        {QStringLiteral("Score >= 1 AND Score < 2"), CaseInsensitive, {2}},
        {QStringLiteral("Score > 2"), CaseInsensitive, {6}},  // numbers compare as numbers: 12 > 2
        {QStringLiteral("Code > '2'"), CaseInsensitive, {1, 2, 3, 5}},  // text compares as text
        {QStringLiteral("(ID = 1 OR ID = 3) AND Score = 2"), CaseInsensitive, {3}},
        {QStringLiteral("ID = 1 OR ID = 3 AND Score = 2"), CaseInsensitive, {1, 3}},
        {QStringLiteral("Code IS NULL"), CaseInsensitive, {4}},
        {QStringLiteral("Score = NULL"), CaseInsensitive, {5}},
        {QStringLiteral("Score <> NULL AND Score <= 0"), CaseInsensitive, {1}},
        {QStringLiteral("Name = ''"), CaseInsensitive, {5}},
        {QStringLiteral("ID <> 3"), CaseInsensitive, {1, 2, 4, 5, 6}},
        {QStringLiteral("[Name] = 'zed'"), CaseInsensitive, {6}},
        {QStringLiteral("name = 'SMITH' and score = 2"), CaseInsensitive, {3}},
        {QStringLiteral("Code = 10"), CaseInsensitive, {6}},
        {QStringLiteral("Score = '12'"), CaseInsensitive, {6}},
        {QStringLiteral("ID = 99"), CaseInsensitive, {}},
    };
    for (const Case& c : cases) {
        rs.setFilter(c.filter, c.mode);
        EXPECT_EQ(rs.recordCount(), c.ids.size()) << c.filter.toStdString();
        // An empty view is at BOF and EOF at once. Both are checked before ids(), which walks the
        // cursor to EOF.
        EXPECT_EQ(rs.eof(), c.ids.isEmpty()) << c.filter.toStdString();
        EXPECT_EQ(rs.bof(), c.ids.isEmpty()) << c.filter.toStdString();
        EXPECT_EQ(ids(rs), c.ids) << c.filter.toStdString();
    }
    rs.setFilter(QString());
    EXPECT_EQ(rs.recordCount(), 6);
    EXPECT_EQ(rs.filter(), QString());
}

TEST_P(FilterTest, MovesStayInsideTheFilter)
{
    // Rows 3, 4 and 6 pass, and setting the filter puts the cursor on the first of them.
    rs.setFilter(QStringLiteral("Score = 2 OR ID = 6"));
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    rs.moveLast();
    EXPECT_EQ(rs.value("ID").toInt(), 6);
    rs.movePrevious();
    EXPECT_EQ(rs.value("ID").toInt(), 4);
    // Positions count from 1 among the visible rows, so ID 4 is second of three.
    EXPECT_EQ(rs.absolutePosition(), 2);

    // A deleted row leaves the filtered view too.
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 2);
    rs.setFilter(QString());
    EXPECT_EQ(ids(rs), (QList<int>{1, 2, 3, 5, 6}));
}

TEST_P(FilterTest, BadFiltersAreReported)
{
    struct Case
    {
        QString filter;
        QString code;
    };
    const Case cases[] = {
        {QStringLiteral("Name = 'open"), QStringLiteral("3001")},
        {QStringLiteral("Name = "), QStringLiteral("3001")},
        {QStringLiteral("(ID = 1"), QStringLiteral("3001")},
        {QStringLiteral("ID = 1 AND"), QStringLiteral("3001")},
        {QStringLiteral("ID ! 1"), QStringLiteral("3001")},
        {QStringLiteral("Nobody = 1"), QStringLiteral("3265")},
    };
    // Gives the refused filters below a working one that they must leave in place.
    rs.setFilter(QStringLiteral("ID = 2"));
    for (const Case& c : cases) {
        try {
            rs.setFilter(c.filter);
            ADD_FAILURE() << "accepted " << c.filter.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), c.code) << c.filter.toStdString();
        }
    }
    // The filter in force stays.
    EXPECT_EQ(ids(rs), QList<int>{2});
}

TEST_P(FilterTest, FindMovesForwardToTheFirstMatch)
{
    EXPECT_TRUE(rs.find(QStringLiteral("Name = 'smith'")));
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    // The current row counts.
    EXPECT_TRUE(rs.find(QStringLiteral("Score = 2")));
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    // find() tests the current row first, so without this step it would return row 3 again.
    rs.moveNext();
    EXPECT_TRUE(rs.find(QStringLiteral("Score = 2")));
    EXPECT_EQ(rs.value("ID").toInt(), 4);
    rs.moveNext();
    // From row 5 on the scores are NULL and 12, so the search runs out and leaves the cursor at
    // EOF.
    EXPECT_FALSE(rs.find(QStringLiteral("Score = 2")));
    EXPECT_TRUE(rs.eof());
    // Rows before the current one are not searched.
    rs.moveFirst();
    rs.moveNext();
    EXPECT_FALSE(rs.find(QStringLiteral("ID = 1")));
    // Each failed search ends at EOF, so the cursor must go back before the next one.
    rs.moveFirst();
    EXPECT_FALSE(rs.find(QStringLiteral("Code = 'QMFZZTY0'"), CaseSensitive));
    rs.moveFirst();
    EXPECT_TRUE(rs.find(QStringLiteral("Code = 'qmfzzty0'"), CaseSensitive));
    EXPECT_EQ(rs.value("ID").toInt(), 2);
    rs.moveFirst();
    EXPECT_TRUE(rs.find(QStringLiteral("Code = 'QMFZZTY0'")));
    EXPECT_EQ(rs.value("ID").toInt(), 1);
}

TEST_P(FilterTest, FindSearchesOnlyTheFilteredRows)
{
    // Hides rows 3 and 4, the two whose names start with Smith.
    rs.setFilter(QStringLiteral("Score <> 2"));
    EXPECT_FALSE(rs.find(QStringLiteral("Name LIKE 'smith*'")));
    rs.moveFirst();
    EXPECT_TRUE(rs.find(QStringLiteral("Name LIKE 'z*'")));
    EXPECT_EQ(rs.value("ID").toInt(), 6);
}

TEST_P(FilterTest, RowsAddedUnderAFilterAreShown)
{
    rs.setFilter(QStringLiteral("Score = 2"));
    // No score is set, so the new row does not meet the filter, yet it is counted beside rows 3
    // and 4 and stays current.
    rs.addNew();
    rs.setValue("ID", 10);
    rs.setValue("Name", QStringLiteral("New"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value("ID").toInt(), 10);
    // Re-applying the filter judges the row by its values.
    rs.setFilter(QStringLiteral("Score = 2"));
    EXPECT_EQ(ids(rs), (QList<int>{3, 4}));
}

}  // namespace
