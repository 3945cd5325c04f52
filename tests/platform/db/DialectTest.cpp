/*
 * These tests have the SQL dialect build fragments of statements, run them on the engine under
 * test and compare the IDs or values that come back; a few also pin the exact text produced. A
 * test that needs rows first creates the people table and fills it with a few chosen ones, so the
 * expected lists can be worked out by hand. The same expectations hold for each engine, which is
 * how differences in sorting, matching and quoting show up.
 */
#include "Helpers.h"
#include "support/DbFixture.h"

using namespace zav::db;
using dbtest::addPerson;
using dbtest::queryIds;

namespace {

class DialectTest : public dbtest::LayerTest
{
protected:
    const SqlDialect& d() { return conn().dialect(); }
    // Sorting by ID makes the result independent of the engine's row order, so expected lists are
    // written in ascending order. The condition is put in by a single arg() call, which does not
    // scan the inserted text again, so percent signs in a LIKE pattern survive.
    QList<int> idsWhere(const QString& where, const QVariantList& params = {})
    {
        return queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople WHERE %1 ORDER BY ID").arg(where), params);
    }
};

ZAV_INSTANTIATE_DB_TEST(DialectTest);

// Month, day and time parts are padded to two digits, which makes the order of the texts the order
// of the dates. An invalid date or time becomes an empty quoted text rather than NULL.
TEST_P(DialectTest, DateLiteralsAreQuotedIsoText)
{
    EXPECT_EQ(d().dateLiteral(QDate(1999, 12, 31)), QStringLiteral("'1999-12-31'"));
    EXPECT_EQ(d().dateLiteral(QDate(2030, 1, 5)), QStringLiteral("'2030-01-05'"));
    EXPECT_EQ(d().dateLiteral(QDate()), QStringLiteral("''"));
    EXPECT_EQ(d().dateTimeLiteral(QDateTime(QDate(2000, 2, 29), QTime(7, 5, 9))), QStringLiteral("'2000-02-29 07:05:09'"));
    EXPECT_EQ(d().dateTimeLiteral(QDateTime()), QStringLiteral("''"));
}

TEST_P(DialectTest, DateLiteralComparesRightAcrossYears)
{
    dbtest::createPeople(conn());
    // Dates go in as QDate parameters and are stored as ISO text.
    addPerson(conn(), 1, QStringLiteral("a"), {}, QDate(1999, 12, 31));
    addPerson(conn(), 2, QStringLiteral("b"), {}, QDate(2000, 1, 1));
    addPerson(conn(), 3, QStringLiteral("c"), {}, QDate(2000, 2, 29));
    addPerson(conn(), 4, QStringLiteral("d"), {}, QDate(2030, 6, 15));
    addPerson(conn(), 5, QStringLiteral("e"), {}, QString(QLatin1String("")));  // no date
    struct Case
    {
        QString where;
        QList<int> ids;
    };
    // Row 5 has an empty date, which sorts below every real one: a plain upper bound such as <=
    // 2029-12-31 therefore returns 1, 2, 3 and 5. The < case adds isEmptyText to leave it out and
    // gets only row 1.
    const Case cases[] = {
        {QStringLiteral("Raised >= %1").arg(d().dateLiteral(QDate(2000, 1, 1))), {2, 3, 4}},
        {QStringLiteral("Raised < %1 AND NOT %2").arg(d().dateLiteral(QDate(2000, 1, 1)), d().isEmptyText("Raised")), {1}},
        {QStringLiteral("Raised > %1").arg(d().dateLiteral(QDate(1999, 12, 31))), {2, 3, 4}},
        {QStringLiteral("Raised <= %1").arg(d().dateLiteral(QDate(2029, 12, 31))), {1, 2, 3, 5}},
        {QStringLiteral("Raised = %1").arg(d().dateLiteral(QDate(2000, 2, 29))), {3}},
        {QStringLiteral("Raised BETWEEN %1 AND %2").arg(d().dateLiteral(QDate(1999, 1, 1)), d().dateLiteral(QDate(2000, 12, 31))),
         {1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsWhere(c.where), c.ids) << c.where.toStdString();
    // The row without a date comes first ascending and last descending.
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople ORDER BY %1").arg(d().orderAsc("Raised"))),
              (QList<int>{5, 1, 2, 3, 4}));
    EXPECT_EQ(queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople ORDER BY %1").arg(d().orderDesc("Raised"))),
              (QList<int>{4, 3, 2, 1, 5}));
}

TEST_P(DialectTest, DateTimeLiteralComparesRightAcrossYears)
{
    dbtest::createPeople(conn());
    // The first two stamps are one second apart across the turn of the century, so a comparison
    // wrong in the year or in the seconds changes the result.
    const QDateTime stamps[] = {
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)),
        QDateTime(QDate(2030, 1, 1), QTime(9, 30, 0)),
    };
    for (int i = 0; i < 3; ++i)
        conn().exec(QStringLiteral("INSERT INTO tblPeople (ID, Stamp) VALUES (?, ?)"), {i + 1, stamps[i]});
    EXPECT_EQ(idsWhere(QStringLiteral("Stamp >= %1").arg(d().dateTimeLiteral(stamps[1]))), (QList<int>{2, 3}));
    // One second past midnight still takes in row 2, stamped exactly at midnight.
    EXPECT_EQ(idsWhere(QStringLiteral("Stamp < %1").arg(d().dateTimeLiteral(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1))))),
              (QList<int>{1, 2}));
    // A date-only bound is below every time of that day.
    EXPECT_EQ(idsWhere(QStringLiteral("Stamp >= %1").arg(d().dateLiteral(QDate(2030, 1, 1)))), QList<int>{3});
}

TEST_P(DialectTest, LikeFindsExactlyTheRowsHoldingSpecialCharacters)
{
    dbtest::createPeople(conn());
    // IDs are list positions plus one. Several names are near misses of each other: a_b and axb
    // differ only where an unescaped underscore would match both, and C:temp lacks the backslash
    // of C:\temp.
    const QStringList names = {
        QStringLiteral("O'Brien"),   QStringLiteral("100% sure"), QStringLiteral("50 percent"),
        QStringLiteral("a_b"),       QStringLiteral("axb"),       QStringLiteral("C:\\temp"),
        QStringLiteral("C:temp"),    QStringLiteral("plain"),     QStringLiteral("o'brien jr"),
    };
    for (int i = 0; i < names.size(); ++i)
        addPerson(conn(), i + 1, names[i]);
    struct Case
    {
        QString typed;
        QList<int> ids;  // rows whose name contains the typed text, any case
    };
    // An unescaped 0% would also find "50 percent" (row 3), and an unescaped underscore would find
    // every name. No name holds two percent signs in a row, so %% must find nothing.
    const Case cases[] = {
        {QStringLiteral("'"), {1, 9}},
        {QStringLiteral("%"), {2}},
        {QStringLiteral("_"), {4}},
        {QStringLiteral("\\"), {6}},
        {QStringLiteral("a_b"), {4}},
        {QStringLiteral("C:\\t"), {6}},
        {QStringLiteral("O'B"), {1, 9}},
        {QStringLiteral("0%"), {2}},
        {QStringLiteral("%%"), {}},
    };
    for (const Case& c : cases) {
        // Only the typed text is escaped; the outer percent signs are added afterwards so that
        // they stay wildcards and the search means "contains".
        const QString pattern = QLatin1Char('%') + SqlDialect::escapeLike(c.typed) + QLatin1Char('%');
        // As a bound parameter ...
        EXPECT_EQ(idsWhere(d().like(QStringLiteral("Name"), QStringLiteral("?")), {pattern}), c.ids)
            << "parameter " << c.typed.toStdString();
        // ... and as a literal made by the dialect.
        EXPECT_EQ(idsWhere(d().like(QStringLiteral("Name"), d().quoteLiteral(pattern))), c.ids)
            << "literal " << c.typed.toStdString();
    }
    // A prefix search, as a completing name box does.
    EXPECT_EQ(idsWhere(d().like(QStringLiteral("Name"), QStringLiteral("?")), {SqlDialect::escapeLike("c:") + "%"}),
              (QList<int>{6, 7}));
}

TEST_P(DialectTest, TextMatchesIgnoreCase)
{
    dbtest::createPeople(conn());
    addPerson(conn(), 1, QStringLiteral("Smith"));
    addPerson(conn(), 2, QStringLiteral("SMITHERS"));
    addPerson(conn(), 3, QStringLiteral("smith"));
    addPerson(conn(), 4, QStringLiteral("Smyth"));
    EXPECT_EQ(idsWhere(d().like("Name", "?"), {QStringLiteral("sMiTh%")}), (QList<int>{1, 2, 3}));
    // ciEquals compares the whole text: SMITH finds rows 1 and 3 but not SMITHERS, and the shorter
    // Smit below finds none.
    EXPECT_EQ(idsWhere(d().ciEquals("Name", "?"), {QStringLiteral("SMITH")}), (QList<int>{1, 3}));
    EXPECT_EQ(idsWhere(d().ciEquals("Name", d().quoteLiteral(QStringLiteral("smithers")))), QList<int>{2});
    EXPECT_EQ(idsWhere(d().ciEquals("Name", "?"), {QStringLiteral("Smit")}), QList<int>{});
}

TEST_P(DialectTest, QuotedLiteralsComeBackUnchanged)
{
    // Quotes and backslashes, alone and side by side, are the characters that could end a literal
    // early or be taken for an escape.
    const QStringList texts = {QStringLiteral("O'Brien"), QStringLiteral("back\\slash"), QStringLiteral("''"),
                               QStringLiteral("\\'"), QStringLiteral("a\"b"), QString(QLatin1String(""))};
    for (const QString& t : texts) {
        const QVariant v = scalar(conn(), QStringLiteral("SELECT ") + d().quoteLiteral(t));
        EXPECT_EQ(v.toString(), t) << t.toStdString();
    }
    EXPECT_EQ(d().quoteLiteral(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
}

TEST_P(DialectTest, QuotedIdentifierNamesTheTableCreatedFromTheSchema)
{
    dbtest::createPeople(conn());
    addPerson(conn(), 1, QStringLiteral("Ann"));
    // Mixed case, quoted or not, reaches the same table on both engines.
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT %1 FROM %2")
                                 .arg(d().quoteIdentifier("Name"), d().quoteIdentifier("tblPeople")))
                  .toString(),
              QStringLiteral("Ann"));
    EXPECT_EQ(scalar(conn(), QStringLiteral("SELECT NAME FROM TBLPEOPLE")).toString(), QStringLiteral("Ann"));
    // The inner quote is doubled and the name is wrapped in two more, which makes four.
    EXPECT_EQ(d().quoteIdentifier(QStringLiteral("a\"b")).count(QLatin1Char('"')), 4);
}

// Names and scores are chosen so that both columns give the same order. For Score, ascending is
// NULL, -3, 0, 5, 9, which is rows 2, 4, 3, 1, 5. For Name, the NULL of row 2 comes even before
// the empty text of row 4. Descending is the exact reverse.
TEST_P(DialectTest, NullAndEmptySortFirstAscendingAndLastDescending)
{
    dbtest::createPeople(conn());
    addPerson(conn(), 1, QStringLiteral("b"), {}, {}, {}, 5);
    addPerson(conn(), 2, QVariant(), {}, {}, {}, QVariant());
    addPerson(conn(), 3, QStringLiteral("a"), {}, {}, {}, 0);
    addPerson(conn(), 4, QString(QLatin1String("")), {}, {}, {}, -3);
    addPerson(conn(), 5, QStringLiteral("c"), {}, {}, {}, 9);
    // No ID is added as a second sort key, so the order rests on the dialect's term alone.
    auto order = [&](const QString& term) {
        return queryIds(conn(), QStringLiteral("SELECT ID FROM tblPeople ORDER BY %1").arg(term));
    };
    EXPECT_EQ(order(d().orderAsc("Name")), (QList<int>{2, 4, 3, 1, 5}));
    EXPECT_EQ(order(d().orderDesc("Name")), (QList<int>{5, 1, 3, 4, 2}));
    EXPECT_EQ(order(d().orderAsc("Score")), (QList<int>{2, 4, 3, 1, 5}));
    EXPECT_EQ(order(d().orderDesc("Score")), (QList<int>{5, 1, 3, 4, 2}));
    // The limit applies after sorting, leaving the two highest scores, 9 and 5.
    EXPECT_EQ(order(d().orderDesc("Score") + d().limit(2)), (QList<int>{5, 1}));
}

// Both 1 and -1 count as set, as does a bound bool true; 0 and NULL do not.
TEST_P(DialectTest, FlagTestCountsAnyNonZeroValue)
{
    dbtest::createPeople(conn());
    addPerson(conn(), 1, {}, {}, {}, 0);
    addPerson(conn(), 2, {}, {}, {}, 1);
    addPerson(conn(), 3, {}, {}, {}, -1);
    addPerson(conn(), 4, {}, {}, {}, QVariant());
    addPerson(conn(), 5, {}, {}, {}, true);
    EXPECT_EQ(idsWhere(d().flagTrue("Active")), (QList<int>{2, 3, 5}));
}

TEST_P(DialectTest, ConcatAndEmptyText)
{
    dbtest::createPeople(conn());
    addPerson(conn(), 1, QStringLiteral("ISO"), QStringLiteral("9001"));
    addPerson(conn(), 2, QVariant(), QStringLiteral("14001"));
    addPerson(conn(), 3, QString(QLatin1String("")), QVariant());
    // The arguments of concat are SQL expressions, so the space is passed as a quoted literal and
    // a result can be nested in another call. NULL parts count as empty text: row 2, with no name,
    // gives a space and 14001 instead of NULL.
    const RowSet rows = conn().select(QStringLiteral("SELECT %1 FROM tblPeople ORDER BY ID")
                                          .arg(d().concat(d().concat("Name", "' '"), "Code")));
    // Stops the test on a wrong row count, before cells are read by index. With one column
    // selected, cell i belongs to row i.
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.cells[0].toString(), QStringLiteral("ISO 9001"));
    EXPECT_EQ(rows.cells[1].toString(), QStringLiteral(" 14001"));
    EXPECT_EQ(rows.cells[2].toString(), QStringLiteral(" "));
    // NULL (row 2) and empty text (row 3) both count as empty.
    EXPECT_EQ(idsWhere(d().isEmptyText("Name")), (QList<int>{2, 3}));
    EXPECT_EQ(idsWhere(d().isEmptyText("Code")), QList<int>{3});
}

}  // namespace
