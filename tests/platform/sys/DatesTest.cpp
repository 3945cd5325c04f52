/*
 * Checks the conversions between dates, the ISO text they are stored as, and the short form shown
 * to and typed by the user. ISO text is read strictly and does not depend on the locale, whereas
 * short dates follow the default QLocale in both directions. That default is global to the
 * process, so the fixture starts each test in the C locale, which gives day-first dates, and
 * restores the earlier one afterwards. Text that cannot be read yields an invalid date or an empty
 * string.
 */
#include "platform/sys/Dates.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace zs = zav::sys;

namespace {

// Runs a test under a given default locale and puts the old one back.
class IsoDates : public ::testing::Test
{
protected:
    // A default-constructed QLocale takes the default in force, and this member is built before
    // SetUp runs, so it holds the locale from before the switch to C.
    QLocale saved;
    void use(QLocale::Language language, QLocale::Territory territory) { QLocale::setDefault(QLocale(language, territory)); }
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(saved); }
};

TEST_F(IsoDates, IsoTextOfDatesAndDateTimes)
{
    struct Case
    {
        QDate date;
        const char* iso;
    };
    // The year always takes four digits, so 999 is padded to 0999. Years that do not fit give
    // empty text: "10000-01-01" would sort before "9999-12-31" and break the ordering checked
    // below.
    const Case cases[] = {
        {QDate(1999, 12, 31), "1999-12-31"}, {QDate(2000, 1, 1), "2000-01-01"}, {QDate(2000, 2, 29), "2000-02-29"},
        {QDate(2030, 6, 5), "2030-06-05"},   {QDate(999, 1, 2), "0999-01-02"},  {QDate(9999, 12, 31), "9999-12-31"},
        {QDate(10000, 1, 1), ""},            {QDate(-5, 1, 1), ""},             {QDate(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zs::isoDate(c.date), QString::fromLatin1(c.iso)) << c.iso;

    // The 900 ms are cut off, not rounded; rounding up would carry this moment into the year 2000.
    EXPECT_EQ(zs::isoDateTime(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 900))), QStringLiteral("1999-12-31 23:59:59"));
    EXPECT_EQ(zs::isoDateTime(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5))), QStringLiteral("2030-01-02 03:04:05"));
    EXPECT_EQ(zs::isoDateTime(QDateTime()), QString());
    // Stored text sorts as the dates do.
    EXPECT_LT(zs::isoDate(QDate(999, 12, 31)), zs::isoDate(QDate(1999, 12, 31)));
    EXPECT_LT(zs::isoDate(QDate(1999, 12, 31)), zs::isoDate(QDate(2000, 1, 1)));
    EXPECT_LT(zs::isoDate(QDate(2000, 1, 1)), zs::isoDate(QDate(2030, 1, 1)));
}

TEST_F(IsoDates, ReadingIsoText)
{
    EXPECT_EQ(zs::dateFromIso(QStringLiteral("2000-02-29")), QDate(2000, 2, 29));
    // A time after the date is accepted and dropped.
    EXPECT_EQ(zs::dateFromIso(QStringLiteral("2030-06-15 14:30:00")), QDate(2030, 6, 15));
    EXPECT_EQ(zs::dateTimeFromIso(QStringLiteral("1999-12-31 23:59:59")),
              QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(zs::dateTimeFromIso(QStringLiteral("1999-12-31T23:59:59")),
              QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)));
    // A date without a time means midnight.
    EXPECT_EQ(zs::dateTimeFromIso(QStringLiteral("2000-01-01")), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));

    // Fields must be padded, and a time needs its seconds. A bad time spoils the date as well:
    // "2024-02-03 25:00:00" gives no date even though its first ten characters are a valid one.
    // Spaces at either end are refused too, unlike in typed dates.
    for (const char* bad : {"", "garbage", "2023-02-29", "2024-13-01", "2024-00-10", "2024-2-3", "24-02-03",
                            "2024-02-03 25:00:00", "2024-02-03 10:00", " 2024-02-03", "2024-02-03 ", "0000-01-01",
                            "05/03/2024", "2024/02/03"}) {
        EXPECT_FALSE(zs::dateFromIso(QString::fromLatin1(bad)).isValid()) << bad;
        EXPECT_FALSE(zs::dateTimeFromIso(QString::fromLatin1(bad)).isValid()) << bad;
    }
}

TEST_F(IsoDates, ShortDateFormatHasAFourDigitYear)
{
    EXPECT_EQ(zs::shortDateFormat(), QStringLiteral("dd/MM/yyyy"));  // no locale set
    struct Case
    {
        QLocale::Language language;
        QLocale::Territory territory;
    };
    for (const Case c : {Case{QLocale::English, QLocale::UnitedStates}, Case{QLocale::German, QLocale::Germany},
                         Case{QLocale::English, QLocale::UnitedKingdom}, Case{QLocale::Japanese, QLocale::Japan},
                         Case{QLocale::Dutch, QLocale::Netherlands}}) {
        use(c.language, c.territory);
        const QString format = zs::shortDateFormat();
        // Exactly four, so a two-digit year has been widened and a year already four digits long
        // has not been widened again.
        EXPECT_EQ(format.count(QLatin1Char('y')), 4) << format.toStdString();
        EXPECT_TRUE(format.contains(QLatin1Char('d')) && format.contains(QLatin1Char('M'))) << format.toStdString();
        // Otherwise the locale's own.
        QString twoDigit = format;
        // Both sides are folded to a two-digit year, so the comparison ignores the year's width
        // and nothing else. Order, separators and padding must match the locale's own format.
        EXPECT_EQ(twoDigit.replace(QLatin1String("yyyy"), QLatin1String("yy")),
                  QString(QLocale().dateFormat(QLocale::ShortFormat)).replace(QLatin1String("yyyy"), QLatin1String("yy")));
    }
    use(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(zs::shortDateFormat(), QStringLiteral("M/d/yyyy"));
    use(QLocale::German, QLocale::Germany);
    EXPECT_EQ(zs::shortDateFormat(), QStringLiteral("dd.MM.yyyy"));
}

TEST_F(IsoDates, StoredDatesShownInTheShortFormat)
{
    EXPECT_EQ(zs::toShortDate(QStringLiteral("2024-03-05")), QStringLiteral("05/03/2024"));
    EXPECT_EQ(zs::toShortDate(QStringLiteral("1999-12-31 23:59:59")), QStringLiteral("31/12/1999"));
    EXPECT_EQ(zs::toShortDateTime(QStringLiteral("1999-12-31 23:59:59")), QStringLiteral("31/12/1999 23:59:59"));
    EXPECT_EQ(zs::toShortDateTime(QStringLiteral("2030-01-02")), QStringLiteral("02/01/2030 00:00:00"));
    // QString compares null and empty as equal, so these two lines accept either as the result.
    EXPECT_EQ(zs::toShortDate(QString()), QString());
    EXPECT_EQ(zs::toShortDate(QStringLiteral("")), QString());
    // Text that is not a date comes back unchanged, so a malformed stored value stays visible
    // instead of turning blank.
    EXPECT_EQ(zs::toShortDate(QStringLiteral("not a date")), QStringLiteral("not a date"));
    EXPECT_EQ(zs::toShortDateTime(QStringLiteral("2024-13-01")), QStringLiteral("2024-13-01"));

    use(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(zs::toShortDate(QStringLiteral("2024-03-05")), QStringLiteral("3/5/2024"));
    use(QLocale::German, QLocale::Germany);
    EXPECT_EQ(zs::toShortDate(QStringLiteral("2000-01-01")), QStringLiteral("01.01.2000"));
}

TEST_F(IsoDates, TypedDatesBecomeIsoText)
{
    struct Case
    {
        const char* typed;
        const char* iso;
    };
    // Under the C locale the day comes first, and dots, dashes and outer spaces are accepted as
    // well as slashes. Years have two or four digits: "5/3/24" is 2024, while "5/3/024" and
    // "5/3/2" are refused. A day and month in the wrong order are not swapped, so "5/13/2024"
    // fails because there is no month 13. ISO text is also taken as typed.
    const Case dayFirst[] = {
        {"05/03/2024", "2024-03-05"}, {"5/3/2024", "2024-03-05"},  {"5/3/24", "2024-03-05"},
        {"31/12/99", "1999-12-31"},   {"31/12/1999", "1999-12-31"}, {"01/01/00", "2000-01-01"},
        {"29/02/00", "2000-02-29"},   {"15/06/30", "2030-06-15"},  {"15/06/2030", "2030-06-15"},
        {"1/1/49", "2049-01-01"},     {"1/1/50", "1950-01-01"},    {" 05.03.2024 ", "2024-03-05"},
        {"05-03-2024", "2024-03-05"}, {"2024-03-05", "2024-03-05"}, {"29/02/2023", ""},
        {"31/04/2024", ""},           {"5/13/2024", ""},           {"0/1/2024", ""},
        {"5/3/024", ""},              {"5/3/2", ""},               {"5/3", ""},
        {"", ""},                     {"abc", ""},                 {"5/3/2024x", ""},
        {"05/03/2024; DROP", ""},     {"1/1/0000", ""},            {"123/1/2024", ""},
    };
    for (const Case& c : dayFirst) {
        EXPECT_EQ(zs::fromShortDate(QString::fromLatin1(c.typed)), QString::fromLatin1(c.iso)) << c.typed;
        // The same read as a date: invalid where the text is none.
        EXPECT_EQ(zs::dateFromShortDate(QString::fromLatin1(c.typed)),
                  QDate::fromString(QString::fromLatin1(c.iso), Qt::ISODate))
            << c.typed;
    }

    use(QLocale::English, QLocale::UnitedStates);
    // The same digits now read month first, so "3/5/2024" is 5 March and "31/12/1999" fails on
    // month 31. ISO text means the same date as before.
    const Case monthFirst[] = {
        {"3/5/2024", "2024-03-05"}, {"12/31/99", "1999-12-31"}, {"1/1/00", "2000-01-01"},
        {"6/15/30", "2030-06-15"},  {"31/12/1999", ""},         {"2024-03-05", "2024-03-05"},
    };
    for (const Case& c : monthFirst)
        EXPECT_EQ(zs::fromShortDate(QString::fromLatin1(c.typed)), QString::fromLatin1(c.iso)) << c.typed;
}

TEST_F(IsoDates, ShownDatesReadBackToTheSameStoredText)
{
    const char* stored[] = {"1999-12-31", "2000-01-01", "2000-02-29", "2030-06-15", "1950-01-01", "2049-12-31"};
    struct Case
    {
        QLocale::Language language;
        QLocale::Territory territory;
    };
    for (const Case c : {Case{QLocale::C, QLocale::AnyTerritory}, Case{QLocale::English, QLocale::UnitedStates},
                         Case{QLocale::German, QLocale::Germany}, Case{QLocale::Japanese, QLocale::Japan},
                         Case{QLocale::Dutch, QLocale::Netherlands}}) {
        use(c.language, c.territory);
        for (const char* iso : stored) {
            // Showing and reading must happen under the same locale. 2030-06-15 shows as
            // 15/06/2030 under C but as 6/15/2030 for the United States, and neither text is a
            // valid date in the other's order.
            const QString shown = zs::toShortDate(QString::fromLatin1(iso));
            EXPECT_EQ(zs::fromShortDate(shown), QString::fromLatin1(iso))
                << iso << " shown as " << shown.toStdString() << " in " << QLocale().name().toStdString();
        }
    }
}

TEST_F(IsoDates, TypedDateTimes)
{
    // Seconds may be left out and count as zero, and a missing time means midnight.
    EXPECT_EQ(zs::fromShortDateTime(QStringLiteral("05/03/2024 14:07")), QStringLiteral("2024-03-05 14:07:00"));
    EXPECT_EQ(zs::fromShortDateTime(QStringLiteral("31/12/99 23:59:59")), QStringLiteral("1999-12-31 23:59:59"));
    EXPECT_EQ(zs::fromShortDateTime(QStringLiteral("01/01/2030")), QStringLiteral("2030-01-01 00:00:00"));
    EXPECT_EQ(zs::fromShortDateTime(QStringLiteral("2030-01-01T08:00")), QStringLiteral("2030-01-01 08:00:00"));
    // A bad time empties the whole result and does not fall back to midnight. A time with no date
    // is refused as well.
    EXPECT_EQ(zs::fromShortDateTime(QStringLiteral("05/03/2024 25:00")), QString());
    EXPECT_EQ(zs::fromShortDateTime(QStringLiteral("31/02/2024 10:00")), QString());
    EXPECT_EQ(zs::fromShortDateTime(QStringLiteral("10:00")), QString());
}

TEST_F(IsoDates, TwoDigitYearsFallIn1950To2049)
{
    // The century turns between 49 and 50: 49 becomes 2049 and 50 becomes 1950. The pair 29 and 30
    // shows that nothing changes there.
    const int cases[][2] = {{0, 2000}, {29, 2029}, {30, 2030}, {49, 2049}, {50, 1950}, {99, 1999}};
    for (const auto& c : cases)
        EXPECT_EQ(zs::expandTwoDigitYear(c[0]), c[1]) << c[0];
    // A year already written in full passes through unchanged.
    EXPECT_EQ(zs::expandTwoDigitYear(2024), 2024);
}

}  // namespace
