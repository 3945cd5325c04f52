/*
 * Checks the conversions behind cell values, without a workbook: dates to Excel's serial numbers,
 * typed text to a value with its kind and implied number format, and long text to what a cell can
 * hold. Typed dates depend on the default locale, so that test sets one and restores the former on
 * leaving.
 */
#include "platform/excel/Values.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace zav::excel;

TEST(ExcelValues, DateSerials)
{
    // Day 1 is 1 January 1900. The serials jump from 59 to 61 because Excel counts a 29 February
    // 1900 that never was.
    EXPECT_EQ(dateSerial(QDate(1900, 1, 1)), 1.0);
    EXPECT_EQ(dateSerial(QDate(1900, 2, 28)), 59.0);
    EXPECT_EQ(dateSerial(QDate(1900, 3, 1)), 61.0);  // after Excel's 29 February 1900
    EXPECT_EQ(dateSerial(QDate(2020, 3, 5)), 43895.0);
    EXPECT_EQ(dateSerial(QDate(9999, 12, 31)), 2958465.0);
    // Dates before the first serial, and invalid ones, give no value instead of a zero or negative
    // number.
    EXPECT_FALSE(dateSerial(QDate(1899, 12, 31)).has_value());
    EXPECT_FALSE(dateSerial(QDate()).has_value());
    // The time is the fraction of a day: noon adds 0.5.
    const auto noon = dateTimeSerial(QDateTime(QDate(2020, 3, 5), QTime(12, 0)));
    ASSERT_TRUE(noon.has_value());
    EXPECT_DOUBLE_EQ(*noon, 43895.5);
}

TEST(ExcelValues, TypedInputAsExcelTakesIt)
{
    // The program's short date is then dd/MM/yyyy.
    const QLocale before;
    // The default locale is shared by the whole process. The destructor of Restore puts the old
    // one back however the test ends, so later tests do not inherit this one.
    QLocale::setDefault(QLocale::c());
    struct Restore
    {
        QLocale locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{before};
    // Near misses stay text: "1,23" has no group of three digits, 31 February is no date, and
    // "4.1.2" is no number. A formula is kept as plain text. A lone apostrophe gives quoted empty
    // text, which is not the same as the empty kind that "" gives.
    const struct
    {
        const char* typed;
        ValueKind kind;
        double number;
        Implied implied;
        const char* text;
        bool quoted;
    } cases[] = {
        {"42", ValueKind::Number, 42, Implied::None, "", false},
        {" -3.25 ", ValueKind::Number, -3.25, Implied::None, "", false},
        {"0012", ValueKind::Number, 12, Implied::None, "", false},
        {"1,234", ValueKind::Number, 1234, Implied::Thousands, "", false},
        {"1,234.50", ValueKind::Number, 1234.5, Implied::ThousandsDecimals, "", false},
        {"12%", ValueKind::Number, 0.12, Implied::Percent, "", false},
        {"1e3", ValueKind::Number, 1000, Implied::None, "", false},
        {"05-Mar-20", ValueKind::Number, 43895, Implied::Date, "", false},
        {"5 March 2020", ValueKind::Number, 43895, Implied::Date, "", false},
        {"05/03/2020", ValueKind::Number, 43895, Implied::Date, "", false},
        {"2020-03-05", ValueKind::Number, 43895, Implied::Date, "", false},
        {"2020-03-05 12:00:00", ValueKind::Number, 43895.5, Implied::DateTime, "", false},
        {"TRUE", ValueKind::Boolean, 1, Implied::None, "", false},
        {"false", ValueKind::Boolean, 0, Implied::None, "", false},
        {"'0012", ValueKind::Text, 0, Implied::None, "0012", true},
        {"'", ValueKind::Text, 0, Implied::None, "", true},
        {"=SUM(A1:A2)", ValueKind::Text, 0, Implied::None, "=SUM(A1:A2)", false},
        {"1,23", ValueKind::Text, 0, Implied::None, "1,23", false},
        {"4.1.2", ValueKind::Text, 0, Implied::None, "4.1.2", false},
        {"31/02/2020", ValueKind::Text, 0, Implied::None, "31/02/2020", false},
        {"Moderate", ValueKind::Text, 0, Implied::None, "Moderate", false},
        {"-", ValueKind::Text, 0, Implied::None, "-", false},
        {"", ValueKind::Empty, 0, Implied::None, "", false},
    };
    for (const auto& c : cases) {
        const TypedValue v = parseTyped(QString::fromUtf8(c.typed));
        EXPECT_EQ(v.kind, c.kind) << c.typed;
        EXPECT_DOUBLE_EQ(v.number, c.number) << c.typed;
        EXPECT_EQ(v.implied, c.implied) << c.typed;
        EXPECT_EQ(v.text, QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(v.quotePrefix, c.quoted) << c.typed;
    }
}

TEST(ExcelValues, OverlongTextIsCutWithAMark)
{
    // Text exactly at the limit must come back unchanged; one character more would call for a cut.
    const QString fits(kMaxCellText, QLatin1Char('x'));
    EXPECT_EQ(fitCellText(fits), fits);
    const QString longer = fits + QStringLiteral("tail");
    const QString cut = fitCellText(longer);
    // The mark counts towards the limit, so the text itself gives up as many characters as the
    // mark is long.
    EXPECT_EQ(cut.size(), kMaxCellText);
    EXPECT_TRUE(cut.endsWith(kCutMark));
    EXPECT_TRUE(longer.startsWith(cut.chopped(kCutMark.size())));
    // A character outside the basic plane is never split in two.
    QString pairs;
    // Each of these characters takes two UTF-16 units, so a cut by units alone could fall between
    // the halves.
    while (pairs.size() < kMaxCellText + 10)
        pairs += QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString cutPairs = fitCellText(pairs);
    // At most the limit, not exactly: a pair that would be split is dropped whole, leaving the
    // result one unit short.
    EXPECT_LE(cutPairs.size(), kMaxCellText);
    EXPECT_FALSE(cutPairs.chopped(kCutMark.size()).back().isHighSurrogate());
}
