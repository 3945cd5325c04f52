// The date range of the register filters, run as SQL on both engines over
// stored dates with and without a time of day.
#include "core/RegisterLoader.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Five stamps lie on and around the two bounds, and each case names the IDs that its condition
// lets through. The table is made anew in the set-up on the engine under test.
class DateRangeConditionTest : public zavtest::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        conn().exec(QStringLiteral("CREATE TABLE tblStamps (StampID INTEGER, Stamped TIMESTAMP)"));
        // 1: the day before, 2: the first day, 3: the last day at midnight,
        // 4: the last day at noon, 5: the day after.
        const QDateTime stamps[] = {{QDate(2026, 12, 30), QTime(23, 59)}, {QDate(2026, 12, 31), QTime(0, 0)},
                                    {QDate(2027, 1, 1), QTime(0, 0)},     {QDate(2027, 1, 1), QTime(12, 0)},
                                    {QDate(2027, 1, 2), QTime(0, 0)}};
        int id = 1;
        // The dialect writes the literal, as the stored form of a date and time has to suit the
        // engine that later compares it.
        for (const QDateTime& stamp : stamps)
            conn().exec(QStringLiteral("INSERT INTO tblStamps VALUES (%1, %2)")
                            .arg(id++)
                            .arg(conn().dialect().dateTimeLiteral(stamp)));
    }

    // Puts the condition into a real WHERE clause, so its syntax is tested along with its bounds.
    // The order by ID makes the result comparable as a list; no match gives an empty one.
    QList<int> passing(const QString& condition)
    {
        db::Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT StampID FROM tblStamps WHERE %1 ORDER BY StampID").arg(condition));
        QList<int> ids;
        for (; !rs.eof(); rs.moveNext())
            ids << rs.value(QStringLiteral("StampID")).toInt();
        return ids;
    }
};

TEST_P(DateRangeConditionTest, TheBoundsPassAsTheRegistersFilterThem)
{
    const QDateTime first(QDate(2026, 12, 31), QTime(0, 0));
    const QDateTime last(QDate(2027, 1, 1), QTime(0, 0));
    // Both bounds are inclusive. AtBound stops at the exact time, so with 1 January 00:00 as the
    // end row 3 passes and row 4, at noon, does not. WholeDays takes in row 4 but not row 5, at
    // the next midnight. It drops the times of both bounds: a start of 30 December 23:59:30 still
    // lets in row 1, stamped 23:59. Bounds the wrong way round are not swapped and pass nothing.
    struct Case
    {
        const char* what;
        QDateTime from, to;
        DateRangeEnd end;
        QList<int> expected;
    } cases[] = {
        {"up to the last day's start", first, last, DateRangeEnd::AtBound, {2, 3}},
        {"the last day whole", first, last, DateRangeEnd::WholeDays, {2, 3, 4}},
        {"an upper bound with a time", first, QDateTime(last.date(), QTime(12, 0)), DateRangeEnd::AtBound, {2, 3, 4}},
        {"a lower bound with a time", QDateTime(QDate(2026, 12, 30), QTime(23, 0)), last, DateRangeEnd::AtBound,
         {1, 2, 3}},
        {"a whole day ignores the time of its bounds", QDateTime(QDate(2026, 12, 30), QTime(23, 59, 30)),
         QDateTime(last.date(), QTime(1, 0)), DateRangeEnd::WholeDays, {1, 2, 3, 4}},
        {"one day", last, last, DateRangeEnd::WholeDays, {3, 4}},
        {"bounds the wrong way round", last, first, DateRangeEnd::AtBound, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passing(DateRangeCondition(conn().dialect(), QStringLiteral("Stamped"), c.from, c.to, c.end)),
                  c.expected)
            << c.what;
}

ZAV_INSTANTIATE_DB_TEST(DateRangeConditionTest);

}  // namespace
