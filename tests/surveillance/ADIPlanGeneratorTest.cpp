#include "PlanFixture.h"

#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "surveillance/ADIPlanGenerator.h"

using namespace zav;
using namespace plantest;

namespace {


QString periodsText(const QList<QPair<QDate, QDate>>& periods)
{
    QStringList out;
    for (const auto& [start, end] : periods)
        out << iso(start) + QLatin1Char('/') + iso(end);
    return out.join(QLatin1Char(' '));
}

TEST(ADISeriesPeriods, FollowTheFrequencyOnWeekdays)
{
    const struct
    {
        const char* name;
        QDate start, end;
        int frequency;
        QDate target, today;
        const char* expected;
    } cases[] = {
        // 1 Mar 2027 + 30 = Wed 31 Mar; + 30 = Fri 30 Apr; 30 May is the target's side.
        {"monthly", QDate(2027, 3, 1), QDate(2027, 3, 2), 30, QDate(2027, 5, 1), QDate(2027, 3, 10),
         "2027-03-31/2027-04-01 2027-04-30/2027-05-03"},
        {"never on the target", QDate(2027, 3, 1), QDate(2027, 3, 1), 30, QDate(2027, 3, 31), QDate(2027, 3, 10), ""},
        {"no repeat", QDate(2027, 3, 1), QDate(2027, 3, 1), 0, QDate(2028, 1, 1), QDate(2027, 3, 10), ""},
        {"negative", QDate(2027, 3, 1), QDate(2027, 3, 1), -7, QDate(2028, 1, 1), QDate(2027, 3, 10), ""},
        // Next start 100 - 30 days ago: restart tomorrow (Thu 11 Mar 2027), then every 30 days.
        {"missed periods", QDate(2026, 11, 30), QDate(2026, 11, 30), 30, QDate(2027, 4, 15), QDate(2027, 3, 10),
         "2027-03-11/2027-03-11 2027-04-12/2027-04-12"},
        // Next start exactly today is kept.
        {"today kept", QDate(2027, 2, 8), QDate(2027, 2, 8), 30, QDate(2027, 3, 11), QDate(2027, 3, 10),
         "2027-03-10/2027-03-10"},
        // Saturday 6 Mar: Monday 8 Mar, the next period counted from Saturday (13 Mar, Sat -> 15 Mar).
        {"weekend start", QDate(2027, 2, 27), QDate(2027, 2, 27), 7, QDate(2027, 3, 14), QDate(2027, 1, 1),
         "2027-03-08/2027-03-08 2027-03-15/2027-03-15"},
        // Start Thu 4 Mar, two days long: Sat 6 Mar -> Mon 8 Mar; Sunday end -> Monday.
        {"weekend end", QDate(2027, 2, 25), QDate(2027, 2, 27), 7, QDate(2027, 3, 5), QDate(2027, 1, 1),
         "2027-03-04/2027-03-08"},
        {"sunday end", QDate(2027, 2, 26), QDate(2027, 2, 28), 7, QDate(2027, 3, 6), QDate(2027, 1, 1),
         "2027-03-05/2027-03-08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(periodsText(ADISeriesPeriods(c.start, c.end, c.frequency, c.target, c.today)), QLatin1String(c.expected))
            << c.name;
}

class ADIPlanGeneratorTest : public PlanTest
{
protected:
    void seedPlan() override
    {
        addTypes();
        addUser(1, QStringLiteral("Olga Officer"), QStringLiteral("olga@zavora.test"), 1);
        logIn(1, QStringLiteral("Olga Officer"), 1);
        setPrefix(QStringLiteral("ADI-%YY%-"));
    }

    // "reference start end project company scope" of the activities above id.
    QStringList addedAfter(int id)
    {
        QStringList out;
        zav::db::Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT * FROM tblADI_Register WHERE ADIID > ? ORDER BY ADIID"), {id});
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(QStringLiteral("ADIReference")), rs.text(QStringLiteral("PlannedStart")),
                               rs.text(QStringLiteral("PlannedEnd")), rs.text(QStringLiteral("fProjectID")),
                               rs.text(QStringLiteral("ADICompany")), rs.text(QStringLiteral("PlannedScope"))}
                       .join(QLatin1Char(' '));
        return out;
    }
};

TEST_P(ADIPlanGeneratorTest, AdvancesEachSeriesFromItsLatestActivity)
{
    const QDate today = zav::sys::today();
    // Monday-based dates so that no weekend shift interferes: a series of
    // type 1 (30 days) on two projects, its latest activity 10 days ago.
    QDate latest = today.addDays(-10);
    while (latest.addDays(30).dayOfWeek() > 5 || latest.addDays(60).dayOfWeek() > 5)
        latest = latest.addDays(-1);
    addActivity({.id = 1, .reference = QStringLiteral("OLD"), .project = 6, .plannedStart = iso(latest.addDays(-30)), .plannedEnd = iso(latest.addDays(-30))});
    addActivity({.id = 2, .reference = QStringLiteral("J6"), .project = 6, .plannedStart = iso(latest), .plannedEnd = iso(latest), .company = QStringLiteral("Acme")});
    addActivity({.id = 3, .reference = QStringLiteral("J7"), .project = 7, .plannedStart = iso(latest), .plannedEnd = iso(latest), .cancelled = 1});
    // A discontinued latest activity ends its series; a type without repeat
    // is never advanced.
    addActivity({.id = 4, .reference = QStringLiteral("D"), .location = 3, .plannedStart = iso(latest), .plannedEnd = iso(latest), .discontinued = 1});
    addActivity({.id = 5, .reference = QStringLiteral("S"), .type = 3, .plannedStart = iso(latest), .plannedEnd = iso(latest)});

    const QDate target = latest.addDays(61);
    EXPECT_EQ(AdvanceADIPlan(target), 4);
    const QString y1 = QStringLiteral("%1").arg(latest.addDays(30).year() % 100, 2, 10, QLatin1Char('0'));
    const QString y2 = QStringLiteral("%1").arg(latest.addDays(60).year() % 100, 2, 10, QLatin1Char('0'));
    QStringList expected{
        QStringLiteral("ADI-%1-0001 %2 %2 6 Acme Evacuate all floors").arg(y1, iso(latest.addDays(30))),
        QStringLiteral("ADI-%1-%3 %2 %2 6 Acme Evacuate all floors").arg(y2, iso(latest.addDays(60)), y1 == y2 ? QStringLiteral("0002") : QStringLiteral("0001")),
        QStringLiteral("ADI-%1-%3 %2 %2 7 Internal Evacuate all floors").arg(y1, iso(latest.addDays(30)), y1 == y2 ? QStringLiteral("0003") : QStringLiteral("0002")),
        QStringLiteral("ADI-%1-%3 %2 %2 7 Internal Evacuate all floors").arg(y2, iso(latest.addDays(60)), y1 == y2 ? QStringLiteral("0004") : QStringLiteral("0002")),
    };
    EXPECT_EQ(addedAfter(5), expected);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    // Again with the same date: nothing more.
    EXPECT_EQ(AdvanceADIPlan(target), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Register")), 9);
}

TEST_P(ADIPlanGeneratorTest, ASeriesWithoutProjectIsProjectZeroAndItsLatestIsTheFirstById)
{
    QDate latest = zav::sys::today().addDays(-10);
    while (latest.addDays(30).dayOfWeek() > 5)
        latest = latest.addDays(-1);
    // One series over no project and project 0; another with two activities
    // on its latest day.
    addActivity({.id = 1, .reference = QStringLiteral("A1"), .project = 0, .plannedStart = iso(latest), .plannedEnd = iso(latest), .company = QStringLiteral("NoProject")});
    addActivity({.id = 2, .reference = QStringLiteral("A2"), .project = 0, .plannedStart = iso(latest.addDays(-30)), .plannedEnd = iso(latest.addDays(-30)), .company = QStringLiteral("ProjectZero")});
    conn().exec(QStringLiteral("UPDATE tblADI_Register SET fProjectID = NULL WHERE ADIID = 1"));
    addActivity({.id = 3, .reference = QStringLiteral("B3"), .project = 7, .plannedStart = iso(latest.addDays(-30)), .plannedEnd = iso(latest.addDays(-30)), .company = QStringLiteral("Older")});
    addActivity({.id = 4, .reference = QStringLiteral("B4"), .project = 7, .plannedStart = iso(latest), .plannedEnd = iso(latest), .company = QStringLiteral("First")});
    addActivity({.id = 5, .reference = QStringLiteral("B5"), .project = 7, .plannedStart = iso(latest), .plannedEnd = iso(latest), .company = QStringLiteral("Second")});

    EXPECT_EQ(AdvanceADIPlan(latest.addDays(31)), 2);
    const QStringList added = addedAfter(5);
    ASSERT_EQ(added.size(), 2);
    const QString start = iso(latest.addDays(30));
    EXPECT_TRUE(added.at(0).endsWith(QStringLiteral(" %1 %1 0 NoProject Evacuate all floors").arg(start))) << added.at(0).toStdString();
    EXPECT_TRUE(added.at(1).endsWith(QStringLiteral(" %1 %1 7 First Evacuate all floors").arg(start))) << added.at(1).toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ADIPlanGeneratorTest, AMissedSeriesRestartsTomorrowInTheYearItFallsIn)
{
    // A monthly series last held on Friday 20 November 2026: its next start,
    // Sunday 20 December, is kept on that day and missed after it.
    addActivity({.id = 1, .reference = QStringLiteral("ADI-26-0005"), .plannedStart = QStringLiteral("2026-11-20"),
                 .plannedEnd = QStringLiteral("2026-11-20")});
    const QString tail = QStringLiteral(" 6 Internal Evacuate all floors");
    const struct
    {
        QDate today;
        QStringList added;
    } cases[] = {
        {QDate(2026, 12, 20), {"ADI-26-0006 2026-12-21 2026-12-21", "ADI-27-0001 2027-01-19 2027-01-19"}},
        {QDate(2026, 12, 30), {"ADI-26-0006 2026-12-31 2026-12-31"}},
        {QDate(2026, 12, 31), {"ADI-27-0001 2027-01-01 2027-01-01"}},
        {QDate(2027, 1, 1), {"ADI-27-0001 2027-01-04 2027-01-04"}},  // Saturday 2 January
    };
    for (const auto& c : cases) {
        const sys::FixedClock clock(c.today);
        SCOPED_TRACE(iso(c.today).toStdString());
        conn().exec(QStringLiteral("DELETE FROM tblADI_Register WHERE ADIID > 1"));
        QStringList expected;
        for (const QString& added : c.added)
            expected << added + tail;
        EXPECT_EQ(AdvanceADIPlan(QDate(2027, 1, 20)), expected.size());
        EXPECT_EQ(addedAfter(1), expected);
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ADIPlanGeneratorTest, LatestWithoutPlannedEndStopsTheRunThere)
{
    const QDate today = zav::sys::today();
    // Series of type 1 sort before those of type 2: type 1's is added, then
    // type 2's latest activity has no planned end.
    addActivity({.id = 1, .reference = QStringLiteral("A"), .type = 1, .plannedStart = iso(today), .plannedEnd = iso(today)});
    addActivity({.id = 2, .reference = QStringLiteral("B"), .type = 2, .plannedStart = iso(today.addDays(-360)), .plannedEnd = QString()});
    EXPECT_GE(AdvanceADIPlan(today.addDays(40)), 1);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Advance ADI Plan|Error ("))) << boxes().first().toStdString();
    EXPECT_TRUE(boxes().first().endsWith(QStringLiteral(" <%1>").arg(today.addDays(40).toString(QStringLiteral("dd/MM/yyyy")))));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Register WHERE fADITypeID = 2")), 1);
}

TEST_P(ADIPlanGeneratorTest, NeedsAnOfficer)
{
    addUser(2, QStringLiteral("Uma User"), QString(), 0);
    logIn(2, QStringLiteral("Uma User"), 0);
    addActivity({.id = 1, .reference = QStringLiteral("A"), .plannedStart = iso(zav::sys::today())});
    EXPECT_EQ(AdvanceADIPlan(zav::sys::today().addYears(1)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Register")), 1);
    EXPECT_EQ(boxes().size(), 1);
}

TEST_P(ADIPlanGeneratorTest, DiscontinuingEndsTheLaterPartOfTheSeries)
{
    addActivity({.id = 1, .reference = QStringLiteral("earlier"), .plannedStart = QStringLiteral("2027-01-04")});
    addActivity({.id = 2, .reference = QStringLiteral("this"), .plannedStart = QStringLiteral("2027-02-01"), .discontinued = 1});
    addActivity({.id = 3, .reference = QStringLiteral("same day"), .plannedStart = QStringLiteral("2027-02-01")});
    addActivity({.id = 4, .reference = QStringLiteral("later, unstarted"), .plannedStart = QStringLiteral("2027-03-01")});
    addActivity({.id = 5, .reference = QStringLiteral("later, started"), .plannedStart = QStringLiteral("2027-04-01"), .actualStart = QStringLiteral("2027-04-01")});
    addActivity({.id = 6, .reference = QStringLiteral("later, findings"), .plannedStart = QStringLiteral("2027-05-03")});
    addActivity({.id = 7, .reference = QStringLiteral("other job"), .project = 7, .plannedStart = QStringLiteral("2027-03-01")});
    addActivity({.id = 8, .reference = QStringLiteral("other place"), .location = 3, .plannedStart = QStringLiteral("2027-03-01")});
    insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", 1}, {"fADIID", 4}, {"fUserID", 1}});
    insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", 2}, {"fADIID", 2}, {"fUserID", 1}});
    insert(QStringLiteral("tblADI_Findings"), {{"FindingID", 1}, {"fADIID", 6}});
    ADIRecord r;
    GetADIDetails(2, r);
    DiscontinueADISeries(r);
    EXPECT_EQ(column(QStringLiteral("Discontinued")),
              (QStringList{"1|0", "2|1", "3|0", "5|1", "6|1", "7|0", "8|0"}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments WHERE fADIID = 4")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments")), 1);
}

// However many series a run advances, the new activities go with the
// commit: the same exchanges for 3 as for 300.
TEST_P(ADIPlanGeneratorTest, AdvancingManySeriesCostsTheExchangesOfAFew)
{
    zav::db::Connection& main = conn();
    QDate latest = zav::sys::today().addDays(-10);
    while (latest.addDays(30).dayOfWeek() > 5)
        latest = latest.addDays(-1);
    std::vector<quint64> exchanges;
    int project = 100;
    int id = 0;
    for (const int n : {2, 2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        // n series of type 1 (30 days), one job each, each one period short.
        for (int i = 0; i < n; ++i) {
            ++id;
            addActivity({.id = id, .reference = QStringLiteral("S-%1").arg(id), .project = ++project,
                         .plannedStart = iso(latest), .plannedEnd = iso(latest)});
        }
        const int before = count(QStringLiteral("SELECT * FROM tblADI_Register"));
        const quint64 exchangesBefore = main.roundTrips();
        EXPECT_EQ(AdvanceADIPlan(latest.addDays(31)), n);
        exchanges.push_back(main.roundTrips() - exchangesBefore);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Register")), before + n);
        id = value(QStringLiteral("SELECT MAX(ADIID) FROM tblADI_Register")).toInt();
        EXPECT_FALSE(main.inTransaction());
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // The first two made the statements known: a text is prepared on its
    // second run.
    exchanges.erase(exchanges.begin(), exchanges.begin() + 2);
    // The level looked up, the types and the series read, the key given,
    // the prefix, its series held and read, the rows with the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 9);
}

// However long the later part of the series, discontinuing it costs the
// same exchanges: the findings read with the activities, every change sent
// with the commit.
TEST_P(ADIPlanGeneratorTest, DiscontinuingALongSeriesCostsTheExchangesOfAShortOne)
{
    zav::db::Connection& main = conn();
    std::vector<quint64> exchanges;
    int project = 0;
    int next = 0;
    for (const int n : {3, 3, 6, 30, 300}) {
        SCOPED_TRACE(n);
        // Of one job's series: this activity, then n later ones: every
        // third started, every third with findings, the rest with an
        // appointment.
        ++project;
        const int first = ++next;
        addActivity({.id = first, .reference = QStringLiteral("S-%1").arg(first), .project = project,
                     .plannedStart = QStringLiteral("2027-01-04"), .discontinued = 1});
        for (int i = 1; i <= n; ++i) {
            const int id = ++next;
            const QString start = zav::sys::isoDate(QDate(2027, 1, 4).addDays(7 * i));
            addActivity({.id = id, .reference = QStringLiteral("S-%1").arg(id), .project = project, .plannedStart = start,
                         .actualStart = i % 3 == 1 ? start : QString()});
            if (i % 3 == 2)
                insert(QStringLiteral("tblADI_Findings"), {{"FindingID", id}, {"fADIID", id}});
            if (i % 3 == 0)
                insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", id}, {"fADIID", id}, {"fUserID", 1}});
        }
        ADIRecord r;
        GetADIDetails(first, r);
        const quint64 before = main.roundTrips();
        DiscontinueADISeries(r);
        exchanges.push_back(main.roundTrips() - before);
        const QString ofSeries = QStringLiteral(" FROM tblADI_Register WHERE fProjectID = %1").arg(project);
        EXPECT_EQ(count(QStringLiteral("SELECT *") + ofSeries), 1 + n - n / 3);
        EXPECT_EQ(count(QStringLiteral("SELECT *") + ofSeries + QStringLiteral(" AND Discontinued <> 0")), 1 + n - n / 3);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments")), 0);
        EXPECT_FALSE(main.inTransaction());
    }
    // The first two made the statements known: a text is prepared on its
    // second run.
    exchanges.erase(exchanges.begin(), exchanges.begin() + 2);
    // The level looked up, the activities read with their findings, the
    // changes with the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 4);
}

ZAV_INSTANTIATE_DB_TEST(ADIPlanGeneratorTest);

}  // namespace
