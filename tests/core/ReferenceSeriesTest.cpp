// The reference series the registers number their items from: the prefix
// with its year, the next counter, and the look-ups in a register's table on
// both engines.
#include "core/ReferenceSeries.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteUnicode.h"
#include "platform/db/Transaction.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Each %YY% in the prefix becomes the last two digits of the item's year, the zero kept: 2009
// turns "%YY%/%YY%-" into "09/09-". A prefix with the token gets a counter of 4 digits, one
// without it gets 6, so "RO-%yy%-" passes through unchanged and keeps the wider counter.
TEST(ReferenceSeries, TheYearTokenTakesTheItemsTwoDigitYearAndAShorterCounter)
{
    struct Case
    {
        const char* prefix;
        QDate date;
        const char* expected;
        int width;
    } cases[] = {
        {"RO-%YY%-", QDate(2026, 12, 31), "RO-26-", 4},
        {"RO-%YY%-", QDate(2027, 1, 1), "RO-27-", 4},
        {"%YY%/%YY%-", QDate(2009, 6, 1), "09/09-", 4},
        {"RO-", QDate(2026, 12, 31), "RO-", 6},
        {"RO-%yy%-", QDate(2026, 12, 31), "RO-%yy%-", 6},  // upper case only
        {"", QDate(2026, 1, 1), "", 6},
    };
    for (const Case& c : cases) {
        const ReferenceSeries series = ExpandReferencePrefix(QLatin1String(c.prefix), c.date);
        EXPECT_EQ(series.prefix, QLatin1String(c.expected)) << c.prefix;
        EXPECT_EQ(series.width, c.width) << c.prefix;
    }
}

// Only a reference made of the prefix and digits alone counts, so "RO-26-0003a" and the bare
// "RO-26-" leave the series empty and it starts at 0001. The highest number wins whatever the
// order of the list: 0009, 0010, 0002 gives 0011.
TEST(ReferenceSeries, TheNextCounterFollowsTheHighestOfTheSeries)
{
    // The width is a minimum for padding, not a limit: 9999 goes on to 10000. It comes from the
    // series and not from the stored references, so 000012 is followed by 0013.
    const ReferenceSeries series{QStringLiteral("RO-26-"), 4};
    struct Case
    {
        const char* what;
        QStringList references;
        const char* expected;
    } cases[] = {
        {"the first of the series", {}, "RO-26-0001"},
        {"after the highest, as numbers", {"RO-26-0009", "RO-26-0010", "RO-26-0002"}, "RO-26-0011"},
        {"another year and other endings do not count", {"RO-25-0040", "RO-26-0003a", "RO-26-", "X-26-0099"}, "RO-26-0001"},
        {"the prefix in any case", {"ro-26-0007"}, "RO-26-0008"},
        {"past the width", {"RO-26-9999"}, "RO-26-10000"},
        {"a counter longer than any number", {"RO-26-99999999999999999999"}, "RO-26-100000000000000000000"},
        {"leading zeros beyond the width", {"RO-26-000012"}, "RO-26-0013"},
    };
    // The counter of twenty nines is beyond a 64-bit integer and must still carry into one more
    // digit, so the step cannot rest on a built-in number type.
    for (const Case& c : cases)
        EXPECT_EQ(NextReferenceInSeries(series, c.references), QLatin1String(c.expected)) << c.what;
}

// The function is driven by two callbacks, one proposing a reference and one telling whether it is
// free, and it asks for a new proposal after each refusal. The tests count the calls of the first
// to see where it stops.
TEST(ReferenceSeries, ANewItemTakesTheFirstFreeReferenceAndGivesUpAfterFiveTaken)
{
    struct Case
    {
        int taken;  // how many proposals are taken before a free one
        bool none;  // the proposer gives nothing (the user gave up)
        const char* expected;
        int proposals;
    };
    // Four taken is the most that still succeeds, as the fifth proposal is the last one tried.
    const Case cases[] = {
        {0, false, "R-1", 1},
        {2, false, "R-3", 3},
        {4, false, "R-5", 5},
        {0, true, nullptr, 1},
    };
    for (const Case& c : cases) {
        int proposals = 0;
        const std::optional<QString> reference = TakeFreeReference(
            [&]() -> std::optional<QString> {
                ++proposals;
                // An empty proposal ends the search at once: one call, no reference and no error.
                if (c.none)
                    return std::nullopt;
                return QStringLiteral("R-%1").arg(proposals);
            },
            [&](const QString& r) { return r.mid(2).toInt() > c.taken; });
        // The number after "R-" decides: with two taken, R-1 and R-2 are refused and R-3 is the
        // first above 2.
        EXPECT_EQ(proposals, c.proposals) << c.taken;
        if (c.expected)
            EXPECT_EQ(reference, std::optional<QString>(QLatin1String(c.expected)));
        else
            EXPECT_FALSE(reference.has_value());
    }
    // Declared outside the try block so that the handler can still read how many proposals were
    // made before the error.
    int proposals = 0;
    try {
        TakeFreeReference(
            [&]() -> std::optional<QString> { return QStringLiteral("R-%1").arg(++proposals); },
            [](const QString&) { return false; });
        ADD_FAILURE() << "five taken references must fail the save";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("3022"));
        EXPECT_EQ(proposals, 5);
    }
}

class ReferenceSeriesDbTest : public zavtest::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base set-up returns only from that function, so it has
        // to be asked for here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        conn().exec(QStringLiteral("CREATE TABLE tblItems (ItemID INTEGER, ItemRef VARCHAR(50))"));
        int id = 1;
        // The items get the IDs 1 to 6 in this order. "RO_26-0005" and "ROX26-0006" are there for
        // the pattern test: each differs from the RO-26- series only in the character where '_'
        // could act as a wildcard.
        for (const char* reference : {"RO-26-0001", "RO-26-0002", "RO_26-0005", "ro-26-0003", "RO-25-0009", "ROX26-0006"})
            insert(QStringLiteral("tblItems"), {{"ItemID", id++}, {"ItemRef", QLatin1String(reference)}});
    }

    const ReferenceColumn where{QStringLiteral("tblItems"), QStringLiteral("ItemID"), QStringLiteral("ItemRef"),
                                QStringLiteral("RiskReferencePrefix")};
};

TEST_P(ReferenceSeriesDbTest, TheSeriesIsReadWithThePrefixTakenLiterally)
{
    QStringList found = ReferencesBeginningWith(conn(), QStringLiteral("tblItems"), QStringLiteral("ItemRef"),
                                                QStringLiteral("RO-26-"));
    // The order in which the rows come back is not part of what is tested, so the list is sorted
    // before it is compared.
    found.sort(Qt::CaseInsensitive);
    EXPECT_EQ(found, (QStringList{QStringLiteral("RO-26-0001"), QStringLiteral("RO-26-0002"),
                                  QStringLiteral("ro-26-0003")}))
        << "any case";
    // The lower-case "ro-26-0003" is the highest of the three; were it missed by the query or the
    // counter, 0003 would be proposed a second time.
    EXPECT_EQ(NextReferenceInSeries({QStringLiteral("RO-26-"), 4}, found), QStringLiteral("RO-26-0004"));
    // In a LIKE pattern a bare '_' matches any one character, so an unescaped prefix would also
    // bring in the RO-26- items and "ROX26-0006".
    EXPECT_EQ(ReferencesBeginningWith(conn(), QStringLiteral("tblItems"), QStringLiteral("ItemRef"),
                                      QStringLiteral("RO_26-")),
              QStringList{QStringLiteral("RO_26-0005")})
        << "'_' is no wildcard";
}

TEST_P(ReferenceSeriesDbTest, AReferenceIsFreeUnlessAnotherItemHoldsIt)
{
    // An item's own row does not stand in its way: RO-26-0001 is free for item 1 and held for item
    // 2. The IDs 0 and -1 match no row, so every holder counts as another item, and an empty
    // reference is free.
    struct Case
    {
        int id;
        const char* reference;
        bool free;
    } cases[] = {
        {0, "RO-26-0001", false}, {1, "RO-26-0001", true}, {2, "RO-26-0001", false},
        {0, "RO-26-0004", true},  {0, "", true},           {-1, "RO-25-0009", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReferenceFree(where, c.id, QLatin1String(c.reference)), c.free) << c.id << " " << c.reference;
}

TEST_P(ReferenceSeriesDbTest, AReferenceHeldByAnotherItemIsRefusedInWordsThatNameIt)
{
    // As the program's tables hold references: their case ignored.
    conn().exec(QStringLiteral("DROP TABLE tblItems"));
    // SQLite needs the collation named on the column to compare without case; the other engine
    // gets a plain column, and the same cases must hold on both.
    conn().exec(engine() == db::Engine::SQLite
                    ? QStringLiteral("CREATE TABLE tblItems (ItemID INTEGER, ItemRef VARCHAR(50) COLLATE %1)")
                          .arg(QLatin1String(db::kSqliteCaseCollation))
                    : QStringLiteral("CREATE TABLE tblItems (ItemID INTEGER, ItemRef VARCHAR(50))"));
    insert(QStringLiteral("tblItems"), {{"ItemID", 1}, {"ItemRef", QStringLiteral("RO-26-0001")}});
    // An item without a reference, so that the empty case below meets a row that has none either.
    insert(QStringLiteral("tblItems"), {{"ItemID", 2}, {"ItemRef", QString()}});
    struct Case
    {
        // Item 2 is refused "ro-26-0001" because item 1 holds it in capitals, while item 1 may
        // keep its own reference in another case.
        int id;
        const char* reference;
        bool refused;
    } cases[] = {
        {0, "RO-26-0001", true}, {2, "ro-26-0001", true}, {1, "ro-26-0001", false},
        {0, "RO-26-0002", false}, {0, "", false},         {-1, "RO-26-0001", true},
    };
    for (const Case& c : cases) {
        const QString reference = QLatin1String(c.reference);
        try {
            RefuseHeldReference(conn(), where, c.id, reference);
            // Reached only when nothing was thrown, so a case that should be refused fails here.
            EXPECT_FALSE(c.refused) << c.id << " " << c.reference;
        } catch (const db::DbError& error) {
            EXPECT_TRUE(c.refused) << c.id << " " << c.reference;
            EXPECT_EQ(error.code(), QStringLiteral("3022"));
            // The message repeats the reference as it was passed, "ro-26-0001" for item 2, and not
            // as the table holds it.
            EXPECT_EQ(error.description(),
                      QStringLiteral("Another record already holds the identifier %1. Please enter another identifier "
                                     "and save again.")
                          .arg(reference));
        }
    }
}

TEST_P(ReferenceSeriesDbTest, ASeriesIsHeldUntilTheTransactionEnds)
{
    EXPECT_THROW(HoldReferencePrefix(conn(), QStringLiteral("tblItems"), QStringLiteral("RO-26-")), db::DbError)
        << "a hold outside a transaction would hold nothing";
    if (engine() != db::Engine::PostgreSQL)
        return;  // the write lock of the transaction holds every series
    // The locks are counted over a second connection, so that the counting stays outside the
    // transaction being watched.
    db::Connection other;
    ASSERT_TRUE(other.open(params()));
    // Read over the connection under test: pg_locks lists the locks of every session, and this
    // number narrows the count to the one that takes the hold.
    const QVariant pid = db::scalar(conn(), QStringLiteral("SELECT pg_backend_pid()"));
    const auto holds = [&] {
        return db::scalar(other, QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                                                "granted AND pid = ?"),
                          {pid})
            .toInt();
    };
    {
        // The scope matters: the hold has no release of its own and ends with the commit, after
        // which the count must be back at 0.
        db::Transaction transaction(conn());
        HoldReferencePrefix(conn(), QStringLiteral("tblItems"), QStringLiteral("RO-26-"));
        EXPECT_EQ(holds(), 1);
        // A series in any case is one series; another year is another.
        HoldReferencePrefix(conn(), QStringLiteral("TBLITEMS"), QStringLiteral("ro-26-"));
        EXPECT_EQ(holds(), 1);
        HoldReferencePrefix(conn(), QStringLiteral("tblItems"), QStringLiteral("RO-27-"));
        EXPECT_EQ(holds(), 2);
        transaction.commit();
    }
    EXPECT_EQ(holds(), 0);
    other.close();
}

ZAV_INSTANTIATE_DB_TEST(ReferenceSeriesDbTest);

}  // namespace
