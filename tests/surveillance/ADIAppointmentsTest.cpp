/*
 * Tests how an activity's appointments are listed, stored, changed, timed and mailed. The database
 * tests start from one seeded plan, write rows through insert() or the functions under test, and
 * read the table back as text lines through stored(). A change to a stored row needs that row as
 * it was read earlier, so those tests keep what was read and hand it on from call to call. The
 * tests after them work without the plan: times and the message are built in memory, and one
 * request goes through the SMTP test server and is parsed as it arrived.
 */
#include "PlanFixture.h"

#include "platform/db/Recordset.h"
#include "platform/mail/Message.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"
#include "surveillance/ADIAppointments.h"
#include "tests/platform/mail/MailSupport.h"

using namespace zav;
using namespace plantest;

namespace {

class ADIAppointmentsTest : public PlanTest
{
protected:
    // The tests rely on these numbers: activity 3, user 1 with an address and user 2 without one.
    // User 9 and activity 4, which turn up in some rows, are not seeded here.
    void seedPlan() override
    {
        addTypes();
        addActivity({.id = 3, .reference = QStringLiteral("ADI-26-0003")});
        addUser(1, QStringLiteral("Olga Officer"), QStringLiteral("olga@zavora.test"), 1, QStringLiteral("QA Lead"));
        addUser(2, QStringLiteral("Uma User"), QString(), 0, QStringLiteral("Fitter"));
        // Attendees are added and removed from ZAV Officer.
        logIn(1, QStringLiteral("Olga Officer"), kLevelOfficer);
        grid.setColumns(ADIAppointmentColumns());
    }

    // One line per row in key order: appointment, activity, user, date, time, hours, sent,
    // attended. The stored moment holds a blank itself, so sections 3 and 4 of a line, counted
    // from 0, give it back. The hours go through a double, so that 1 and 1.0 read the same
    // whatever the engine returns.
    QStringList stored()
    {
        QStringList out;
        zav::db::Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT * FROM tblADI_Appointments ORDER BY AppointmentID"));
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(QStringLiteral("AppointmentID")), rs.text(QStringLiteral("fADIID")),
                               rs.text(QStringLiteral("fUserID")), rs.text(QStringLiteral("AppointmentDateTime")),
                               QString::number(rs.value(QStringLiteral("DurationHrs")).toDouble()),
                               rs.text(QStringLiteral("Sent")), rs.text(QStringLiteral("AttendedOK"))}
                       .join(QLatin1Char(' '));
        return out;
    }

    ui::GridModel grid;
};

TEST_P(ADIAppointmentsTest, GridShowsStoredAppointmentsByTime)
{
    insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", 1}, {"fADIID", 3}, {"fUserID", 2},
                                                   {"AppointmentDateTime", "2026-03-02 14:05:00"}, {"DurationHrs", 1.5},
                                                   {"Sent", 1}, {"AttendedOK", 0}});
    insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", 2}, {"fADIID", 3}, {"fUserID", 1},
                                                   {"AppointmentDateTime", "2026-03-02 08:00:00"}, {"DurationHrs", 1},
                                                   {"Sent", 0}, {"AttendedOK", 1}});
    // A user who is gone, and another activity, are not listed.
    insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", 3}, {"fADIID", 3}, {"fUserID", 9},
                                                   {"AppointmentDateTime", "2026-03-02 09:00:00"}});
    insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", 4}, {"fADIID", 4}, {"fUserID", 1}});
    GetADIAppointments(grid, 3);
    // Yes is -1 in the grid and the last field is the key. Appointment 2 leads because 08:00 is
    // before 14:05. It is unsent, so its first field, the tag, comes ticked; appointment 1 was
    // sent and comes unticked.
    EXPECT_EQ(grid.rowTexts(),
              (QStringList{QStringLiteral("-1\t1\tOlga Officer\tolga@zavora.test\tQA Lead\t02/03/2026\t08:00 AM\t1\t0\t-1\t2"),
                           QStringLiteral("0\t2\tUma User\t\tFitter\t02/03/2026\t02:05 PM\t1.5\t-1\t0\t1")}));
    // An activity without appointments must also clear the two rows left from the call before.
    GetADIAppointments(grid, 8);
    EXPECT_EQ(grid.count(), 0);
}

// The first argument chooses the action: 0 adds a row, a positive key changes that row, and a
// negative one removes the row with that key, so -1 removes appointment 1.
TEST_P(ADIAppointmentsTest, UpdateAddsChangesAndRemoves)
{
    const QDateTime at(QDate(2026, 3, 2), QTime(8, 0));
    EXPECT_TRUE(UpdateADIAppointment(0, {.adiID = 3, .userID = 1, .dateTime = at, .durationHrs = 1, .sent = false, .attended = false}));
    // The same user at the same moment is not taken for a duplicate: both calls store a row. This
    // one leaves out the two flags, which are then stored as 0.
    EXPECT_TRUE(UpdateADIAppointment(0, {.adiID = 3, .userID = 1, .dateTime = at, .durationHrs = 1}));
    // Without a user nothing is added.
    EXPECT_TRUE(UpdateADIAppointment(0, {.adiID = 3}));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1 3 1 2026-03-02 08:00:00 1 0 0"),
                                     QStringLiteral("2 3 1 2026-03-02 08:00:00 1 0 0")}));
    // A change leaves the activity and an invalid date alone.
    QHash<int, RowAsRead> read = ReadADIAppointmentRows(3);
    // QHash adds an empty entry when a missing key is asked for, so the size is settled before
    // read[2] is handed on.
    ASSERT_EQ(read.size(), 2);
    EXPECT_TRUE(UpdateADIAppointment(2, {.adiID = 9, .userID = 2, .dateTime = QDateTime(), .durationHrs = 2.5, .sent = true,
                                         .attended = true},
                                     &read[2]));
    EXPECT_TRUE(UpdateADIAppointment(-1, {}));
    EXPECT_TRUE(UpdateADIAppointment(-44, {}));
    // There is no appointment 44: removing or changing it succeeds and shows no box, here even
    // without a row as read. On a row that exists such a change is refused, as the next test
    // shows.
    EXPECT_TRUE(UpdateADIAppointment(44, {.sent = true}));
    // Row 1 is gone. Row 2 took the user, the hours and both flags, but kept activity 3 although 9
    // was passed.
    EXPECT_EQ(stored(), QStringList{QStringLiteral("2 3 2 2026-03-02 08:00:00 2.5 1 1")});
    EXPECT_TRUE(boxes().isEmpty());
}

// The grid's changes write against the rows as read before the grid was
// filled: another user's change to the same field is refused and kept, one
// to another field stays; a change without the row as read writes nothing.
TEST_P(ADIAppointmentsTest, AGridChangeNeverWritesOverAnotherUsers)
{
    const QDateTime at(QDate(2026, 3, 2), QTime(8, 0));
    ASSERT_TRUE(UpdateADIAppointment(0, {.adiID = 3, .userID = 1, .dateTime = at, .durationHrs = 1}));
    // Two readings of the same row stand for two users who opened the grid at the same time; both
    // hold 1 hour.
    QHash<int, RowAsRead> mine = ReadADIAppointmentRows(3);
    QHash<int, RowAsRead> theirs = ReadADIAppointmentRows(3);
    EXPECT_TRUE(UpdateADIAppointment(1, {.durationHrs = 3}, &theirs[1]));
    EXPECT_TRUE(UpdateADIAppointment(1, {.attended = true}, &theirs[1]));

    // This reading still says 1 hour while the table says 3, so writing 2 would wipe out the other
    // user's change. The refusal shows in three ways: false, the changedMeanwhile flag and a box.
    EXPECT_FALSE(UpdateADIAppointment(1, {.durationHrs = 2}, &mine[1]));
    EXPECT_TRUE(mine[1].changedMeanwhile);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("ZAV - Update ADI Appointment|"))) << boxes()[0].toStdString();
    // The same reading still serves for Sent, which nobody else touched. The row ends with the
    // other user's 3 hours and attendance beside this user's Sent.
    EXPECT_TRUE(UpdateADIAppointment(1, {.sent = true}, &mine[1]));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("1 3 1 2026-03-02 08:00:00 3 1 1")});

    EXPECT_FALSE(UpdateADIAppointment(1, {.sent = false}));
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes()[1].contains(QLatin1String("not read"))) << boxes()[1].toStdString();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("1 3 1 2026-03-02 08:00:00 3 1 1")});
}

TEST_P(ADIAppointmentsTest, MakeStoresTheNewActivitysGridInOrder)
{
    // A row of another activity with key 7: new keys follow the highest in the whole table, so the
    // three rows below get 8, 9 and 10.
    insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", 7}, {"fADIID", 1}, {"fUserID", 1}});
    // The fields follow the grid's columns: the second is the user, the sixth to eighth are date,
    // time and hours, then sent, done and the key, 0 for a row not stored yet. A done of -1 is
    // stored as 1.
    grid.setRows({QStringLiteral("0\t2\tUma User\t\tFitter\t05/05/2021\t8:00 AM\t1\t0\t0\t0"),
                  QStringLiteral("0\t1\tOlga Officer\tolga@zavora.test\tQA Lead\t06/05/2021\t02:30 PM\t1.5\t0\t-1\t0"),
                  QStringLiteral("0\t1\tOlga Officer\tolga@zavora.test\tQA Lead\tsoon\t\t1\t0\t0\t0")});
    // The stored text has whole seconds. A moment of 10:30:00.700 comes back as 10:30:00 and would
    // seem to lie before the call, so one second is allowed.
    const QDateTime before = zav::sys::now().addSecs(-1);
    EXPECT_TRUE(MakeADIAppointments(3, grid));
    const QStringList rows = stored();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1], QStringLiteral("8 3 2 2021-05-05 08:00:00 1 0 0"));
    EXPECT_EQ(rows[2], QStringLiteral("9 3 1 2021-05-06 14:30:00 1.5 0 1"));
    // A row whose date and time make none gets the moment of storing.
    const QDateTime now = QDateTime::fromString(rows[3].section(QLatin1Char(' '), 3, 4), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("10 3 1 ")));
    EXPECT_GE(now, before);
    // An empty grid stores nothing.
    grid.removeAll();
    EXPECT_TRUE(MakeADIAppointments(3, grid));
    EXPECT_EQ(stored().size(), 4);
}

// The keys claimed together and the rows sent along: the same exchanges for
// a few attendees as for many, every row once under its own key.
TEST_P(ADIAppointmentsTest, MakingManyAppointmentsCostsTheExchangesOfAFew)
{
    db::Connection& main = conn();
    std::vector<quint64> exchanges;
    int made = 0, second = 0;
    // Once the first two runs are dropped, 3, 30 and 300 rows are left to compare; a cost per row
    // would show as a growing number.
    for (const int n : {1, 3, 3, 30, 300}) {
        SCOPED_TRACE(n);
        QStringList rows;
        for (int i = 0; i < n; ++i)
            rows << QStringLiteral("0\t%1\tUma User\t\tFitter\t05/05/2021\t8:00 AM\t1\t0\t0\t0").arg(1 + i % 2);
        grid.setRows(rows);
        // The connection keeps a running count, so the cost of one call is the difference around
        // it.
        const quint64 before = main.roundTrips();
        ASSERT_TRUE(MakeADIAppointments(3, grid));
        exchanges.push_back(main.roundTrips() - before);
        made += n;
        // The rows alternate between users 1 and 2, starting with 1, so n / 2 rounded down belong
        // to user 2: none of 1, 1 of 3, 15 of 30.
        second += n / 2;
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments")), made);
        // Rows pile up over the runs to 337 in the end, so this also catches a key used again from
        // an earlier run.
        EXPECT_EQ(count(QStringLiteral("SELECT DISTINCT AppointmentID FROM tblADI_Appointments")), made);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments WHERE fUserID = 2")), second);
    }
    // The first two made the statements known.
    exchanges.erase(exchanges.begin(), exchanges.begin() + 2);
    // The level and the activity looked up, the highest key, the keys
    // claimed, the rows, the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 7);
    // The counts above would look right inside an open transaction too, because a connection sees
    // its own rows; this shows that the last call ended it.
    EXPECT_FALSE(main.inTransaction());
}

TEST(ADIAppointmentTimes, ReadAndShow)
{
    // Pinned, so that the machine's own locale cannot decide how AM and PM are written or read.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(ADIAppointmentTimeText(QTime(14, 5)), QStringLiteral("02:05 PM"));
    EXPECT_EQ(ADIAppointmentTimeText(QTime(0, 15)), QStringLiteral("12:15 AM"));
    const struct
    {
        const char* date;
        const char* time;
        QDateTime expected;
    } cases[] = {
        {"05/05/2021", "8:00 AM", QDateTime(QDate(2021, 5, 5), QTime(8, 0))},
        {"05/05/2021", "12:45 PM", QDateTime(QDate(2021, 5, 5), QTime(12, 45))},
        {"05/05/2021", "12:00 am", QDateTime(QDate(2021, 5, 5), QTime(0, 0))},
        {"05/05/2021", "14:05", QDateTime(QDate(2021, 5, 5), QTime(14, 5))},
        {"05/05/2021", "13:00 PM", QDateTime()},
        {"05/05/2021", "8", QDateTime()},
        {"1.5", "8:00 AM", QDateTime()},
    };
    // A pair that cannot be read gives an invalid QDateTime, which equals another invalid one.
    // 12:00 am is hour 0 and 12:45 PM stays hour 12. A 24-hour time is read without a marker, as
    // 14:05, but 13:00 PM is refused, and so is an hour without minutes.
    for (const auto& c : cases)
        EXPECT_EQ(ADIAppointmentDateTime(QLatin1String(c.date), QLatin1String(c.time)), c.expected) << c.date << " " << c.time;
}

TEST(ADIAppointmentMessage, CarriesTheRequestedLines)
{
    ADIAppointmentRequest r;
    r.address = QStringLiteral("olga@zavora.test");
    r.reference = QStringLiteral("ADI-26-0003");
    r.typeName = r.typeText = QStringLiteral("Fire Drill");
    r.locationID = 2;
    r.location = QStringLiteral("Perth");
    r.projectID = 6;
    r.project = QStringLiteral("J-100 - Bridge");
    r.scope = QStringLiteral("Evacuate");
    r.start = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
    r.durationHrs = 1.5;
    const mail::Message m = ADIAppointmentMessage(r);
    EXPECT_EQ(m.subject, QStringLiteral("|Zavora| Appointment Notification ADI-26-0003 - Fire Drill"));
    EXPECT_EQ(m.to, QStringList{QStringLiteral("olga@zavora.test")});
    EXPECT_EQ(m.body, QStringLiteral("Please confirm the following appointment.\r\n\r\nAppointment: Fire Drill\r\n"
                                     "Office/Location: Perth\r\nJob/Project:     J-100 - Bridge\r\n\r\nScope: Evacuate\r\n\r\n\r\n"));
    ASSERT_TRUE(m.meeting);
    // The end is worked out from start and duration: 1.5 hours make 90 minutes.
    EXPECT_EQ(m.meeting->start.secsTo(m.meeting->end), 90 * 60);
    EXPECT_TRUE(m.meeting->responseRequested);
    EXPECT_FALSE(m.meeting->allDay);
    // The mail test below meets this property again as the header X-Zavora-NRV-Vault, with a dash
    // for the blank.
    EXPECT_EQ(m.property(QStringLiteral("NRV Vault")), QStringLiteral("Zavora"));
    EXPECT_EQ(m.property(QStringLiteral("CatalogNo")), QStringLiteral("Z000000000-1"));
}

// The request reaches the mail server as an iCalendar meeting request.
class ADIAppointmentMailTest : public mailtest::SmtpTest
{
};

TEST_F(ADIAppointmentMailTest, RequestReachesTheServerAsICalendar)
{
    // The request names no server, so the settings must be saved before it is sent.
    ASSERT_TRUE(plainSettings().save());
    ADIAppointmentRequest r;
    r.address = QStringLiteral("olga@zavora.test");
    // The token serves as the reference, so the message can be found by it among those on the
    // server.
    r.reference = token;
    r.typeName = r.typeText = QStringLiteral("Fire Drill");
    r.scope = QStringLiteral("Evacuate");
    r.start = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
    r.durationHrs = 1.5;
    ASSERT_TRUE(SendADIAppointment(r));
    const QList<QByteArray> messages = delivered(token);
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part message = mailtest::parse(messages.first());
    EXPECT_TRUE(message.text("Subject").startsWith(QStringLiteral("|Zavora| Appointment Notification ") + token));
    EXPECT_EQ(message.text("X-Zavora-NRV-Vault"), QStringLiteral("Zavora"));
    const mailtest::Part* calendar = message.find(QStringLiteral("text/calendar"));
    ASSERT_NE(calendar, nullptr);
    const QString ics = QString::fromUtf8(calendar->decoded());
    EXPECT_TRUE(ics.contains(QStringLiteral("METHOD:REQUEST"))) << ics.toStdString();
    EXPECT_TRUE(ics.contains(QStringLiteral("mailto:olga@zavora.test"), Qt::CaseInsensitive));
    // iCalendar writes a UTC moment with a closing Z. Converting the local 08:00 first keeps the
    // test independent of the machine's time zone; 5400 seconds are the 1.5 hours.
    const QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(8, 0)).toUTC();
    EXPECT_TRUE(ics.contains(QStringLiteral("DTSTART:") + start.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))))
        << ics.toStdString();
    EXPECT_TRUE(ics.contains(QStringLiteral("DTEND:") + start.addSecs(5400).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))));
}

// A TEST_P runs only for the parameters instantiated for its suite, here the database engines.
ZAV_INSTANTIATE_DB_TEST(ADIAppointmentsTest);

}  // namespace
