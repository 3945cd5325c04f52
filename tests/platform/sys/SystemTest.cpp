/*
 * Compares the account name, the time zone offset and the error texts of zav::sys with what the
 * system gives or with fixed values.
 */
#include "platform/sys/System.h"

#include "EnvGuard.h"

#include <QProcess>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>

namespace zs = zav::sys;

namespace {

TEST(SystemInfo, AccountNameIsTheLoginNameOfTheProcessUser)
{
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-un")});
    ASSERT_TRUE(id.waitForFinished());
    const QString expected = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(zs::accountName(), expected);
}

// Switches the process time zone for one test.
class TimeZone
{
public:
    // guard_ is built before this body runs, so it exists before TZ changes. tzset then makes the
    // C library read the new value.
    explicit TimeZone(const char* zone) : guard_("TZ")
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TimeZone() { ::tzset(); }

private:
    zavtest::EnvGuard guard_;
};

QDateTime utc(int y, int m, int d)
{
    // Noon UTC falls on the same calendar day in every zone of the table below.
    return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC);
}

TEST(SystemInfo, TimeZoneOffsetIsTheOneInForceAtTheGivenMoment)
{
    struct Case
    {
        const char* zone;
        QDateTime at;
        int offset;
    };
    // Offsets are seconds east of UTC: Kolkata is 5.5 * 3600 = 19800 all year, New York -5 * 3600
    // = -18000 in January and -14400 in July.
    const Case cases[] = {
        {"Europe/Berlin", utc(2024, 1, 15), 3600},  {"Europe/Berlin", utc(2024, 7, 15), 7200},
        {"Europe/Berlin", utc(1999, 12, 31), 3600}, {"Europe/Berlin", utc(2000, 6, 1), 7200},
        {"Asia/Kolkata", utc(2024, 1, 15), 19800},  {"Asia/Kolkata", utc(2024, 7, 15), 19800},
        {"America/New_York", utc(2030, 1, 15), -18000}, {"America/New_York", utc(2030, 7, 15), -14400},
        {"UTC", utc(2024, 7, 15), 0},
    };
    for (const Case& c : cases) {
        TimeZone zone(c.zone);
        EXPECT_EQ(zs::timeZoneOffsetSeconds(c.at), c.offset) << c.zone << " " << c.at.toString().toStdString();
    }
}

TEST(SystemInfo, ErrorTextsComeFromTheSystem)
{
    const QString missing = zs::systemErrorText(ENOENT);
    const QString denied = zs::systemErrorText(EACCES);
    EXPECT_FALSE(missing.isEmpty());
    EXPECT_FALSE(denied.isEmpty());
    EXPECT_NE(missing, denied);
    EXPECT_FALSE(missing.endsWith(QLatin1Char('\n')));
    // A number far outside the usual errno values must still give some text.
    EXPECT_FALSE(zs::systemErrorText(123456).isEmpty());
}

}  // namespace
