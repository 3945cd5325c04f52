// The monthly progress of the improvement requests: the month boundaries,
// the month the user names, the counts at the boundaries on both engines and
// the workbook with its outstanding list.
#include "ReportsFixture.h"

#include "platform/sys/Clock.h"
#include "reports/MonthlySIRStatus.h"
#include "support/RegisterFixture.h"

#include <gtest/gtest.h>

using namespace zav::reports;

namespace {

// The result is the first of a month at midnight, moved by the offset in months. NEXT with -12
// from 15 March 2021 goes to 1 April 2021 and then back to 1 April 2020.
TEST(MonthlySIRStatus, MonthStartsOfTheReportMonth)
{
    reportstest::ReportSetting setting;
    // The table covers the turn of the year in both directions and a reference on the 31st. The
    // mode is compared by exact case: \"next\", \"Next\" and an empty mode give the same month as
    // THIS.
    const struct
    {
        QDate reference;
        const char* mode;
        int offset;
        QDate start;
    } cases[] = {
        {QDate(2021, 3, 15), "THIS", 0, QDate(2021, 3, 1)},    {QDate(2021, 3, 15), "NEXT", 0, QDate(2021, 4, 1)},
        {QDate(2021, 3, 15), "NEXT", -1, QDate(2021, 3, 1)},   {QDate(2021, 3, 15), "NEXT", -2, QDate(2021, 2, 1)},
        {QDate(2021, 3, 15), "NEXT", -6, QDate(2020, 10, 1)},  {QDate(2021, 3, 15), "NEXT", -12, QDate(2020, 4, 1)},
        {QDate(2020, 12, 15), "NEXT", 0, QDate(2021, 1, 1)},   {QDate(2020, 12, 15), "NEXT", -12, QDate(2020, 1, 1)},
        {QDate(2020, 12, 15), "THIS", 0, QDate(2020, 12, 1)},  {QDate(2021, 1, 15), "NEXT", -2, QDate(2020, 12, 1)},
        {QDate(2021, 1, 15), "NEXT", -6, QDate(2020, 8, 1)},   {QDate(2021, 3, 15), "next", 0, QDate(2021, 3, 1)},
        {QDate(2021, 3, 15), "Next", 0, QDate(2021, 3, 1)},    {QDate(2021, 3, 15), "", 0, QDate(2021, 3, 1)},
        {QDate(2021, 3, 31), "THIS", 1, QDate(2021, 4, 1)},
    };
    for (const auto& c : cases) {
        const QDateTime start = GetMonthStart(c.reference, QLatin1String(c.mode), c.offset);
        EXPECT_EQ(start, QDateTime(c.start, QTime(0, 0))) << c.reference.toString(Qt::ISODate).toStdString() << " "
                                                         << c.mode << " " << c.offset;
    }
    // Checked before the failing call below, so that the one box counted there can only come from
    // that call.
    EXPECT_TRUE(setting.boxes().isEmpty());

    // Past the last date kept: the failure's text, then the present moment.
    EXPECT_EQ(GetMonthStart(QDate(9999, 12, 15), QStringLiteral("NEXT"), 0), zav::sys::now());
    // Fatal, because lastBox() has a meaning only when a box was shown.
    ASSERT_EQ(setting.prompt().boxCount(), 1);
    EXPECT_EQ(setting.prompt().lastBox().title, QStringLiteral("Zavora"));
    EXPECT_EQ(setting.prompt().lastBox().icon, zav::ui::Icon::None);
    EXPECT_EQ(setting.prompt().lastBox().buttons, zav::ui::Buttons::OKOnly);
}

TEST(MonthlySIRStatus, AMonthStillAheadIsLastYears)
{
    // Only the month is compared, not the day: February is taken from 2026 although its 15th is
    // still ahead on the 10th. March is later than the current month and becomes March 2025.
    const QDate today(2026, 2, 10);
    EXPECT_EQ(ReportMonthReference(1, today), QDate(2026, 1, 15));
    EXPECT_EQ(ReportMonthReference(2, today), QDate(2026, 2, 15));
    EXPECT_EQ(ReportMonthReference(3, today), QDate(2025, 3, 15));
    EXPECT_EQ(ReportMonthReference(12, today), QDate(2025, 12, 15));
}

// A plain TEST without a database fixture: the wrong number has to be turned away before the
// report reads anything.
TEST(MonthlySIRStatus, TheMonthNumberIsCheckedBeforeAnythingElse)
{
    reportstest::ReportSetting setting;
    // An empty entry and a cancel both end the report quietly. A number outside 1 to 12, or text
    // that is no whole number, brings a second box.
    const struct
    {
        const char* typed;  // nullptr: cancelled
        bool invalid;
    } cases[] = {{"13", true}, {"0", true}, {"abc", true}, {"-3", true}, {"2.5", true}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        // Drops the boxes and answers of the case before, so the comparison below sees this case
        // alone.
        setting.prompt().clear();
        if (c.typed)
            setting.prompt().queueText(QLatin1String(c.typed));
        else
            setting.prompt().queueCancel();
        // The second box needs its own answer, queued after the typed text because the report asks
        // in that order.
        if (c.invalid)
            setting.prompt().queueAnswer(zav::ui::Answer::OK);
        EXPECT_FALSE(ReportMonthlySIRStatus()) << (c.typed ? c.typed : "cancel");
        // The input prompt is recorded like a message box, title and text joined by a bar, so it
        // is the first entry in each case.
        QStringList expected = {QStringLiteral("ZAV - Monthly Progress Report|Enter the number of the month to report (1 to 12):")};
        if (c.invalid)
            expected << QStringLiteral("ZAV - Monthly Progress Report|Invalid month number.");
        EXPECT_EQ(setting.boxes(), expected) << (c.typed ? c.typed : "cancel");
    }
    EXPECT_TRUE(setting.savedFiles().isEmpty());
}

// Adds request rows to the register for the tests that count. The plain tests above do without it.
class MonthlySIRStatusDbTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // The base may have skipped or failed, and its return alone does not end this SetUp.
        if (IsSkipped() || HasFatalFailure())
            return;
        setting = std::make_unique<reportstest::ReportSetting>();
    }
    void TearDown() override
    {
        // Must go before the base is taken down, as it was made after it.
        setting.reset();
        RegisterTest::TearDown();
    }

    void request(int id, const QString& raised, const QString& closed, int level = 2, const QString& due = {})
    {
        // The status follows from the closing date, 5 with one and 1 without. The number is padded
        // to three digits, so id 1 becomes IR-001.
        QVariantMap row{{"SIRID", id},
                        {"SIRReference", QStringLiteral("IR-%1").arg(id, 3, 10, QLatin1Char('0'))},
                        {"DateRaised", raised},
                        {"SIRDetails", QStringLiteral("Request %1").arg(id)},
                        {"RiskLevel", level},
                        {"fSIRStatusID", closed.isEmpty() ? 1 : 5},
                        {"ResponseDue", due}};
        // A null string leaves ClosedDate out of the row, while an empty one is written as an
        // empty text. Both mean a request that is still open, and request 6 below uses the second
        // form.
        if (!closed.isNull())
            row.insert(QStringLiteral("ClosedDate"), closed);
        insert(QStringLiteral("tblZAV_ImprovementsRegister"), row);
    }

    // Around March 2026.
    void spread()
    {
        // One day before the twelve months that end with March 2026 begin; request 2 lies on their
        // first day. So request 1 is missing from raisedTwelve and request 2 is in it.
        request(1, QStringLiteral("2025-03-31"), QString());                        // open, old
        request(2, QStringLiteral("2025-04-01"), QStringLiteral("2026-03-10"));     // closed in the month
        // Closed one day after the month's end, so for March it is still open and appears in the
        // outstanding list despite its closed status.
        request(3, QStringLiteral("2026-01-20"), QStringLiteral("2026-04-01"));     // closed after the month
        // Closed on the last day of February, so it is open neither at the start nor at the end of
        // March. It counts only among those raised in twelve months.
        request(4, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-28"));     // closed before the month
        request(5, QStringLiteral("2026-03-01"), QString(), 4, QStringLiteral("2026-03-20"));  // raised in the month
        request(6, QStringLiteral("2026-03-31"), QStringLiteral(""));               // raised on the last day
        // Raised one day too late, so it counts nowhere; the request without a raised date counts
        // nowhere either.
        request(7, QStringLiteral("2026-04-01"), QString());                        // next month
        request(8, QStringLiteral(""), QString());                                  // no raised date
        request(9, QStringLiteral("2025-10-01"), QString(), 0);                     // on the six-month cut-off
    }

    std::unique_ptr<reportstest::ReportSetting> setting;
};

TEST_P(MonthlySIRStatusDbTest, CountsAtTheMonthsBoundaries)
{
    spread();
    // The 15th merely names the month; the boundaries used are 1 March and 1 April.
    const MonthlySIRCounts c = CountMonthlySIRStatus(QDate(2026, 3, 15));
    // The first four counts must balance: 4 open, plus 2 raised, less 1 closed, leaves 5.
    EXPECT_EQ(c.openAtStart, 4) << "1, 2, 3, 9";
    EXPECT_EQ(c.raised, 2) << "5, 6";
    EXPECT_EQ(c.closed, 1) << "2";
    EXPECT_EQ(c.openAtEnd, 5) << "1, 3, 5, 6, 9";
    // From here the five open at the end are narrowed by age: request 6 drops out first, then 5,
    // then 3. The cut-off days are included, which keeps 5 here and 9 at the six-month count.
    EXPECT_EQ(c.openSinceMonth, 4) << "raised on or before 1 March: 1, 3, 5, 9";
    EXPECT_EQ(c.openSince2, 3) << "on or before 1 February: 1, 3, 9";
    EXPECT_EQ(c.openSince6, 2) << "on or before 1 October: 1, 9";
    // Counts by raised date alone, so the closed requests 2 and 4 are in it as well.
    EXPECT_EQ(c.raisedTwelve, 6) << "from 1 April 2025 to 31 March 2026: 2, 3, 4, 5, 6, 9";
}

TEST_P(MonthlySIRStatusDbTest, TheWorkbookHoldsTheCountsAndTheOutstandingList)
{
    spread();
    // The typed 3 becomes March 2026, as the title in A2 shows.
    setting->prompt().queueText(QStringLiteral("3"));
    ASSERT_TRUE(ReportMonthlySIRStatus());
    // The single box is the question for the month; a second one would be a failure message.
    EXPECT_EQ(setting->boxes().size(), 1) << setting->boxes().join(QLatin1Char('\n')).toStdString();
    const zavtest::XlsxBook book = setting->opened();
    ASSERT_TRUE(book.isOpen());
    EXPECT_EQ(book.sheetNames(), (QStringList{QStringLiteral("Monthly Progress"), QStringLiteral("Outstanding")}));

    const zavtest::XSheet counts = book.sheet(QStringLiteral("Monthly Progress"));
    EXPECT_EQ(counts.text(QStringLiteral("A2")), QStringLiteral("NCRs & IMPROVEMENTS MONTHLY PROGRESS: MARCH 2026"));
    EXPECT_EQ(counts.text(QStringLiteral("D5")), QStringLiteral("Count"));
    EXPECT_EQ(counts.text(QStringLiteral("A6")), QStringLiteral("Open at the start of the month"));
    EXPECT_EQ(counts.text(QStringLiteral("D6")), QStringLiteral("4"));
    EXPECT_EQ(counts.text(QStringLiteral("D9")), QStringLiteral("5"));
    // The month's first and last days are stored as day numbers, 46082 and 46112, and the cell
    // format turns them into dates.
    EXPECT_EQ(counts.text(QStringLiteral("B7")), QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 1))));
    EXPECT_EQ(counts.text(QStringLiteral("C7")), QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 31))));
    EXPECT_EQ(book.cellStyle(counts, QStringLiteral("C7")).numberFormat, QStringLiteral("dd-mmm-yy"));
    // The eight counts fill rows 6 to 13, the twelve-month count last. The closing rows follow
    // four below: 13 + 4 = 17.
    EXPECT_EQ(counts.text(QStringLiteral("D13")), QStringLiteral("6"));
    EXPECT_TRUE(counts.text(QStringLiteral("A17")).startsWith(QLatin1String("Printed on ")));
    EXPECT_EQ(counts.text(QStringLiteral("A18")), QStringLiteral("Copyright © 2026"));

    const zavtest::XSheet list = book.sheet(QStringLiteral("Outstanding"));
    EXPECT_EQ(list.text(QStringLiteral("A2")), QStringLiteral("OUTSTANDING NCRs & IMPROVEMENTS AS AT: 31-Mar-26"))
        << "the month's last day in the form of the date cells";
    EXPECT_EQ(list.rows.value(2).height, 26) << "the title row clear of the logo";
    EXPECT_EQ(list.rows.value(3).height, 8);
    EXPECT_EQ(list.text(QStringLiteral("A4")), QStringLiteral("Identifier"));
    EXPECT_EQ(list.text(QStringLiteral("H4")), QStringLiteral("Risk Level"));
    EXPECT_EQ(list.text(QStringLiteral("N4")), QStringLiteral("Respond By"));
    // Oldest first: 1, 9, 3, 5, 6.
    QStringList references;
    // The order follows the raised date: 31 March 2025, 1 October 2025, 20 January, 1 March and 31
    // March 2026. Request 9 therefore stands before 3 despite its higher number.
    for (int row = 5; row <= 9; ++row)
        references << list.text(QStringLiteral("A%1").arg(row));
    EXPECT_EQ(references, (QStringList{QStringLiteral("IR-001"), QStringLiteral("IR-009"), QStringLiteral("IR-003"),
                                       QStringLiteral("IR-005"), QStringLiteral("IR-006")}));
    EXPECT_TRUE(list.text(QStringLiteral("A10")).isEmpty());
    // Row 8 holds request 5, the only one of the five with level 4 and a response date.
    EXPECT_EQ(list.text(QStringLiteral("H8")), QStringLiteral("Catastrophic"));
    EXPECT_EQ(list.text(QStringLiteral("N8")), QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 20))));
    EXPECT_EQ(list.autoFilter, QStringLiteral("A4:Q9"));
    EXPECT_EQ(list.activeCell, QStringLiteral("A5"));
    QStringList ranges;
    // Several rules share a range, so each range is kept once. Only the risk level and the
    // response date are coloured, by seven rules in all.
    for (const zavtest::XRule& rule : list.rules)
        if (!ranges.contains(rule.sqref))
            ranges << rule.sqref;
    ranges.sort();
    EXPECT_EQ(ranges, (QStringList{QStringLiteral("H5:H9"), QStringLiteral("N5:N9")}));
    EXPECT_EQ(list.rules.size(), 7u);
}

TEST_P(MonthlySIRStatusDbTest, AMonthWithNothingOpenHasAnEmptyList)
{
    // Giving the date directly passes over the question for the month, so no answer is queued.
    ASSERT_TRUE(ReportMonthlySIRStatus(QDate(2026, 3, 15)));
    const zavtest::XlsxBook book = setting->opened();
    const zavtest::XSheet list = book.sheet(QStringLiteral("Outstanding"));
    EXPECT_EQ(list.text(QStringLiteral("H4")), QStringLiteral("Risk Level"));
    EXPECT_TRUE(list.text(QStringLiteral("A5")).isEmpty());
    // Without list rows there is no range to colour, and the rules must be left out rather than
    // laid over the heading.
    EXPECT_TRUE(list.rules.empty());
    EXPECT_EQ(book.sheet(QStringLiteral("Monthly Progress")).text(QStringLiteral("D9")), QStringLiteral("0"));
}

TEST_P(MonthlySIRStatusDbTest, TheMonthNotYetOverIsReportedAsAtToday)
{
    // Holds the date for this test only. December ends on the 31st, after this day, so the title
    // must show the 28th; for March above it showed the month's last day.
    const zav::sys::FixedClock clock(QDate(2026, 12, 28));
    ASSERT_TRUE(ReportMonthlySIRStatus(QDate(2026, 12, 15)));
    const zavtest::XlsxBook book = setting->opened();
    EXPECT_EQ(book.sheet(QStringLiteral("Outstanding")).text(QStringLiteral("A2")),
              QStringLiteral("OUTSTANDING NCRs & IMPROVEMENTS AS AT: 28-Dec-26"));
}

// Runs the database tests above on each engine; the plain TEST cases do not need it.
ZAV_INSTANTIATE_DB_TEST(MonthlySIRStatusDbTest);

}  // namespace
