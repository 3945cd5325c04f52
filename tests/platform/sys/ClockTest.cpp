/*
 * Checks a clock that can be held at one moment for all threads and later handed back to the
 * machine. The held moment outlives a test body, so the fixture's TearDown clears it even when an
 * assertion ends the test early. FixedClock holds a moment for a scope, and its destructor puts
 * back the state it found.
 */
#include "platform/sys/Clock.h"

#include <QThread>
#include <gtest/gtest.h>

namespace zs = zav::sys;

namespace {

class ClockTest : public ::testing::Test
{
protected:
    void TearDown() override { zs::resetClock(); }
};

TEST_F(ClockTest, UnsetItIsTheMachinesClock)
{
    ASSERT_FALSE(zs::isClockSet());
    // Readings on both sides bracket the call, so this check needs no tolerance.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = zs::now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_EQ(zs::nowUtc().timeSpec(), Qt::UTC);
    EXPECT_LE(std::abs(zs::nowUtc().secsTo(QDateTime::currentDateTimeUtc())), 1);
}

TEST_F(ClockTest, SetItStandsStillUntilReset)
{
    const QDateTime at(QDate(2025, 12, 31), QTime(23, 59, 58));
    zs::setClock(at);
    EXPECT_TRUE(zs::isClockSet());
    EXPECT_EQ(zs::now(), at);
    QThread::msleep(20);
    EXPECT_EQ(zs::now(), at);
    EXPECT_EQ(zs::today(), QDate(2025, 12, 31));
    EXPECT_EQ(zs::timeNow(), QTime(23, 59, 58));
    EXPECT_EQ(zs::nowUtc(), at.toUTC());
    EXPECT_EQ(zs::now().timeSpec(), Qt::LocalTime);

    // Another thread reads the same moment.
    QDateTime seen;
    std::unique_ptr<QThread> reader(QThread::create([&seen] { seen = zs::now(); }));
    reader->start();
    // The thread must have ended before seen is read here.
    reader->wait();
    EXPECT_EQ(seen, at);

    zs::resetClock();
    EXPECT_FALSE(zs::isClockSet());
    EXPECT_LE(std::abs(zs::now().secsTo(QDateTime::currentDateTime())), 1);
}

TEST_F(ClockTest, AnInvalidMomentResetsIt)
{
    zs::setClock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    zs::setClock(QDateTime());
    EXPECT_FALSE(zs::isClockSet());
}

TEST_F(ClockTest, AUtcMomentReadsAsLocalTime)
{
    // Half past midnight UTC is still 31 December west of Greenwich, 23:30 at UTC-1 for example,
    // so the expected date is computed and not written out.
    const QDateTime utc(QDate(2026, 1, 1), QTime(0, 30), Qt::UTC);
    zs::setClock(utc);
    EXPECT_EQ(zs::now(), utc);
    EXPECT_EQ(zs::now().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(zs::today(), utc.toLocalTime().date());
}

TEST_F(ClockTest, FixedClocksNestAndPutBackWhatWasThere)
{
    {
        const zs::FixedClock outer(QDate(2026, 12, 31));
        // A date alone stands for noon of that day.
        EXPECT_EQ(zs::now(), QDateTime(QDate(2026, 12, 31), QTime(12, 0)));
        {
            const zs::FixedClock inner(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
            EXPECT_EQ(zs::today(), QDate(2027, 1, 1));
        }
        // The inner guard gives back the outer moment, not the machine's clock.
        EXPECT_EQ(zs::today(), QDate(2026, 12, 31));
    }
    EXPECT_FALSE(zs::isClockSet());
}

}  // namespace
