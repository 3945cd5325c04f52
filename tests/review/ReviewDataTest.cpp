/*
 * Runs the functions that list, read, save and refuse meetings, meeting types, attendees and
 * objectives against a database. A test typically puts rows straight into the tables, calls the
 * function, then looks at the grid or combo it filled, the stored row and the boxes recorded by
 * the prompt. The meeting and objective savers take the row as it was read earlier, so the moment
 * a test reads it decides whether another user's change is noticed. The logged-in user is shared
 * state that decides what is allowed, and boxes pile up until the prompt is cleared, so the order
 * of those calls matters.
 */
#include "platform/db/DbError.h"
#include "ReviewFixture.h"

#include "actionservice/ActionParents.h"
#include "core/RowAsRead.h"
#include "core/schema/ZavSchema.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/GridModel.h"
#include "review/MeetingsData.h"
#include "review/ObjectivesData.h"
#include "setup/SchemaUpgrade.h"

#include <QDate>

using namespace zav;

namespace reviewtest {
namespace {

// Order matters to the callers: rowText and setRows work on tab-separated cells by position, while
// cell looks a column up by name.
QList<ui::GridColumn> columnsOf(const QStringList& names)
{
    QList<ui::GridColumn> columns;
    for (const QString& name : names)
        columns.append(ui::GridColumn{name, name, 1000});
    return columns;
}

QStringList column(const ui::GridModel& grid, const QString& name)
{
    QStringList cells;
    for (int row = 0; row < grid.count(); ++row)
        cells << grid.cell(row, name);
    return cells;
}

// Takes the day from the program's own clock and writes it as it stands at the head of an
// objective's progress lines.
QString today()
{
    return zav::sys::today().toString(QStringLiteral("dd/MM/yyyy"));
}

class ReviewDataTest : public ReviewTest
{
protected:
    // The savers as the dialogs call them, with the row read just before.
    static int saveMeeting(int id, const MeetingInput& in)
    {
        // Reading here leaves no gap in which another user's change could fall. Tests of such
        // conflicts keep their own RowAsRead and call SaveReviewMeeting directly. With id 0 the
        // saver adds a meeting and returns its number; 0 coming back means a refusal.
        RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), id);
        return SaveReviewMeeting(id, in, read);
    }
    // `user` is the name written into the progress lines; whether the change is allowed depends on
    // logIn, so the tests set the two separately.
    static ObjectiveSaved saveObjective(int id, const ObjectiveInput& in, const QString& user)
    {
        RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_ObjectivesTargets"), QStringLiteral("ObjectiveID"), id);
        return SaveObjective(id, in, user, read);
    }

    // Both grids get their columns in SetUp, ahead of any filling, and belong to the fixture
    // object, so they start without rows in each test.
    ui::GridModel meetingsGrid;
    ui::GridModel attendees;
    void SetUp() override
    {
        ReviewTest::SetUp();
        meetingsGrid.setColumns(columnsOf(ReviewMeetingColumnNames()));
        attendees.setColumns(columnsOf({"Tag", "UserID", "UserName", "EmailAddress", "UserRole", "Appologies"}));
    }
};

TEST_P(ReviewDataTest, MeetingsListPendingFirstByDateThenPastLatestFirst)
{
    addMeeting({.id = 1, .name = "Held Jan", .scheduled = "2026-01-05 09:00:00", .heldOn = "2026-01-05"});
    addMeeting({.id = 2, .name = "Pending Apr", .scheduled = "2026-04-01 09:00:00"});
    addMeeting({.id = 3, .name = "Pending Feb", .scheduled = "2026-02-01 09:00:00"});
    addMeeting({.id = 4, .name = "Cancelled Mar", .scheduled = "2026-03-01 09:00:00", .cancelled = 1});
    addMeeting({.id = 5, .name = "Held and cancelled", .scheduled = "2026-02-15 10:00:00", .heldOn = "2026-02-15",
                .cancelled = 1});
    // These two are left out of the list: one has NULL for Cancelled, the other a type number that
    // does not exist.
    addMeeting({.id = 6, .name = "Null cancelled", .cancelled = QVariant()});
    addMeeting({.id = 7, .type = 9, .name = "No type"});

    // The result is the index of the row whose id was asked for, and 0 when the list does not hold
    // it. The order is pending by rising date (Feb, Apr), then held or cancelled by falling date
    // (Mar, mid Feb, Jan).
    EXPECT_EQ(GetReviewMeetings(meetingsGrid, 0, false), 0);
    EXPECT_EQ(column(meetingsGrid, "MeetingName"),
              (QStringList{"Pending Feb", "Pending Apr", "Cancelled Mar", "Held and cancelled", "Held Jan"}));
    EXPECT_EQ(GetReviewMeetings(meetingsGrid, 4, false), 2);
    // Meeting 4 is cancelled, so the pending list of two does not hold it and the index falls back
    // to 0, as for the unknown 99.
    EXPECT_EQ(GetReviewMeetings(meetingsGrid, 4, true), 0) << "pending only";
    EXPECT_EQ(meetingsGrid.count(), 2);
    EXPECT_EQ(GetReviewMeetings(meetingsGrid, 99, false), 0);
}

TEST_P(ReviewDataTest, MeetingGridCells)
{
    conn().exec(QStringLiteral("UPDATE tblZAV_MeetingTypes SET FrequencyInWeeks = 104 WHERE MeetingTypeID = 1"));
    addMeeting({.id = 1, .name = "With job", .scheduled = "2026-02-01 09:30:00", .job = 6, .keyPoints = "Agreed"});
    addMeeting({.id = 2, .type = 2, .name = "No system", .scheduled = "2026-02-02 09:00:00", .system = 0, .job = 0});
    addMeeting({.id = 3, .name = "Job without number", .scheduled = "2026-02-03 09:00:00", .heldOn = "2026-02-03",
                .job = 7});
    ASSERT_EQ(GetReviewMeetings(meetingsGrid, 0, false), 0);
    ASSERT_EQ(meetingsGrid.count(), 3);
    // The full text pins the order of the columns. The 104 weeks set above appear as 2 Years, the
    // scheduled date has lost its time, and the empty cell after job 6 is the held date of a
    // meeting not yet held.
    EXPECT_EQ(meetingsGrid.rowText(0), QStringLiteral("1\tBoard Review\t2 Years\tWith job\t1\tQuality\t01/02/2026\t2\t4"
                                                      "\t6\t\t0\t0\tAgreed\tPerth\tWorks\tJ-100 Bridge"));
    // This type has no frequency: number and unit are both empty, and only the space that joins
    // them is left.
    EXPECT_EQ(meetingsGrid.cell(1, "Frequency"), QStringLiteral(" "));
    EXPECT_EQ(meetingsGrid.cell(1, "SystemName"), QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(meetingsGrid.cell(1, "Job"), QString()) << "job 0 shows nothing even though a job 0 exists";
    // Job 7 has no number, so the name stands alone without the joining space seen in J-100
    // Bridge.
    EXPECT_EQ(meetingsGrid.cell(2, "Job"), QStringLiteral("Tunnel"));
    EXPECT_EQ(meetingsGrid.cell(2, "HeldOn"), QStringLiteral("03/02/2026"));
}

TEST_P(ReviewDataTest, FrequencyOfWeeks)
{
    struct Case { int weeks; const char* number; const char* unit; };
    // Whole years of 52 weeks come before whole months of 4: 52 also divides by 4 but gives 1
    // Years, not 13 Months. 12 gives 3 Months, while 10 and 6 divide by neither and stay weeks.
    // Zero and negative counts give two empty strings.
    for (const Case& c : {Case{104, "2", "Years"}, Case{52, "1", "Years"}, Case{12, "3", "Months"},
                          Case{8, "2", "Months"}, Case{10, "10", "Weeks"}, Case{6, "6", "Weeks"}, Case{0, "", ""},
                          Case{-4, "", ""}}) {
        QString number;
        QString unit;
        FrequencyOfWeeks(c.weeks, number, unit);
        EXPECT_EQ(number, QLatin1String(c.number)) << c.weeks;
        EXPECT_EQ(unit, QLatin1String(c.unit)) << c.weeks;
    }
}

TEST_P(ReviewDataTest, MeetingsComboShowsTheChosenOrFirstName)
{
    ui::DataCombo combo(QStringLiteral("sscboMeetings"));
    combo.setColumns(columnsOf({"MeetingID", "MeetingType", "MeetingName"}));
    combo.setDisplayColumn(QStringLiteral("MeetingName"));
    GetReviewMeetings(combo, 0, false);
    EXPECT_EQ(combo.text(), QString()) << "empty table";
    addMeeting({.id = 1, .name = "Alpha", .scheduled = "2026-02-01 09:00:00"});
    addMeeting({.id = 2, .type = 2, .name = "Beta", .scheduled = "2026-03-01 09:00:00"});
    GetReviewMeetings(combo, 2, false);
    EXPECT_EQ(combo.text(), QStringLiteral("Beta"));
    GetReviewMeetings(combo, 0, false);
    EXPECT_EQ(combo.text(), QStringLiteral("Alpha"));
}

TEST_P(ReviewDataTest, MeetingsAreModuleTwosActionParents)
{
    addMeeting({.id = 1, .name = "Past", .scheduled = "2026-01-01 09:00:00", .heldOn = "2026-01-01"});
    addMeeting({.id = 2, .type = 2, .name = "Next", .scheduled = "2026-05-01 09:00:00"});
    // The action list reaches the meetings through what this call installs, so it comes before the
    // look-ups that follow. The order is that of the meetings list: the pending one first, though
    // its number is higher.
    InstallReviewActionParents();
    const QList<ParentItemRow> rows = ActionParentList(ZavModule::LeadershipAndCommitment, false);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, 2);
    EXPECT_EQ(rows[0].reference, QStringLiteral("Next"));
    EXPECT_EQ(rows[0].details, QStringLiteral("Toolbox"));
    EXPECT_EQ(rows[1].id, 1);
    EXPECT_EQ(ActionParentDetail(ZavModule::LeadershipAndCommitment, 2, QStringLiteral("MeetingName")), QStringLiteral("Next"));
    EXPECT_EQ(ActionParentDetail(ZavModule::LeadershipAndCommitment, 42, QStringLiteral("MeetingName")), QString());
}

TEST_P(ReviewDataTest, MeetingDetailsAndDefaults)
{
    addMeeting({.id = 5, .name = "Board 5", .scheduled = "2026-02-01 14:30:00", .heldOn = "2026-02-02", .job = 6,
                .keyPoints = "Done"});
    MeetingRecord m;
    GetMeetingDetails(5, m);
    EXPECT_EQ(m.MeetingID, 5);
    EXPECT_EQ(m.MeetingName, QStringLiteral("Board 5"));
    EXPECT_EQ(m.ScheduledFor, QStringLiteral("01/02/2026 14:30:00"));
    EXPECT_EQ(m.DurationInMinutes, 45);
    EXPECT_EQ(m.MeetingTypeID, 1);
    EXPECT_EQ(m.SystemName, QStringLiteral("Quality"));
    EXPECT_EQ(m.Location, QStringLiteral("Perth"));
    EXPECT_EQ(m.DepartmentName, QStringLiteral("Works"));
    EXPECT_EQ(m.ProjectNumber, QStringLiteral("J-100"));
    EXPECT_EQ(m.HeldOn, QStringLiteral("02/02/2026"));
    EXPECT_EQ(m.KeyPoints, QStringLiteral("Done"));
    EXPECT_FALSE(m.Cancelled);

    // `m` still holds meeting 5, so these checks also show that an unknown id resets the record:
    // it keeps the number asked for, takes 30 minutes as the duration and blanks the name and
    // location, without a box.
    GetMeetingDetails(77, m);
    EXPECT_EQ(m.MeetingID, 77);
    EXPECT_EQ(m.DurationInMinutes, 30);
    EXPECT_TRUE(m.MeetingName.isEmpty());
    EXPECT_EQ(m.LocationID, 0);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_P(ReviewDataTest, UpdateMeetingDetailReadsAndWritesFlags)
{
    addMeeting({.id = 3, .name = "Flags"});
    MeetingRecord m;
    m.MeetingID = 3;
    // Read before the rename below and kept, so that it is out of date when the flag is written.
    RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), 3);
    // With a name alone the function only reads, giving a flag back as the text True or False.
    // With a value and the row as read it can write, and it returns the flag as stored.
    EXPECT_EQ(UpdateMeetingDetail(m, QStringLiteral("NoticeGiven")), QStringLiteral("False"));
    // Another user renames the meeting meanwhile: the flag is written, the
    // name stays theirs.
    conn().exec(QStringLiteral("UPDATE tblZAV_Meetings SET MeetingName = 'Renamed' WHERE MeetingID = 3"));
    EXPECT_EQ(UpdateMeetingDetail(m, QStringLiteral("MinutesSent"), true, &read), QStringLiteral("True"));
    EXPECT_EQ(value(QStringLiteral("SELECT MinutesSent FROM tblZAV_Meetings WHERE MeetingID = 3")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT MeetingName FROM tblZAV_Meetings WHERE MeetingID = 3")).toString(),
              QStringLiteral("Renamed"));
    EXPECT_EQ(read.value(QStringLiteral("MinutesSent")).toInt(), 1) << "the row as written, for the next save";
    // Only the three flags are written, named exactly; any other column
    // is refused and nothing stored.
    for (const char* column : {"noticegiven", "MeetingName", "HeldOn", "KeyPoints"}) {
        SCOPED_TRACE(column);
        prompt().clear();
        // Compared with the value before, since a refused name must leave the column as it was.
        // The first name differs from a real flag in case alone and is refused too.
        const QVariant before = value(QStringLiteral("SELECT %1 FROM tblZAV_Meetings WHERE MeetingID = 3").arg(column));
        EXPECT_EQ(UpdateMeetingDetail(m, QLatin1String(column), 1, &read), QString());
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM tblZAV_Meetings WHERE MeetingID = 3").arg(column)), before);
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Meeting Detail|The meeting's %1 is not changed here: "
                                                      "nothing was stored.")
                                           .arg(QLatin1String(column))});
    }
    prompt().clear();
    EXPECT_EQ(UpdateMeetingDetail(m, QStringLiteral("NoticeGiven"), 1, &read), QStringLiteral("True"));
    // A flag given as the window read it is no change of the window's: what
    // another user stored there meanwhile stays.
    conn().exec(QStringLiteral("UPDATE tblZAV_Meetings SET Cancelled = 1 WHERE MeetingID = 3"));
    // The row as read has 0 and the value given is 0, so nothing is written; the stored 1 remains
    // and comes back as True.
    EXPECT_EQ(UpdateMeetingDetail(m, QStringLiteral("Cancelled"), 0, &read), QStringLiteral("True"));
    EXPECT_EQ(value(QStringLiteral("SELECT Cancelled FROM tblZAV_Meetings WHERE MeetingID = 3")).toInt(), 1);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    // Without the row as read nothing is written.
    EXPECT_EQ(UpdateMeetingDetail(m, QStringLiteral("NoticeGiven"), 0), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT NoticeGiven FROM tblZAV_Meetings WHERE MeetingID = 3")).toInt(), 1);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("ZAV - Meeting Detail|"))) << boxes()[0].toStdString();
    prompt().clear();
    EXPECT_EQ(UpdateMeetingDetail(m, QStringLiteral("MeetingName")), QStringLiteral("Renamed"));
    // A record without a meeting number gives an empty text quietly, whereas the text further down
    // that is no column name gives the same result with an error box.
    MeetingRecord unsaved;
    EXPECT_EQ(UpdateMeetingDetail(unsaved, QStringLiteral("NoticeGiven")), QString());
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(UpdateMeetingDetail(m, QStringLiteral("MeetingID = 3; DROP TABLE x; --")), QString());
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("ZAV - Meeting Detail|Error (")));
}

TEST_P(ReviewDataTest, SaveReviewMeetingAddsAndChanges)
{
    addMeeting({.id = 4, .name = "Old", .keyPoints = "Kept"});
    MeetingInput in;
    in.meetingTypeID = 2;
    // Several fields are changed on the way in: the name loses its outer tabs and blanks, 02:30 PM
    // is stored as 14:30:00, and a duration that is no number becomes 30.
    in.meetingName = QStringLiteral("\t Q1 review \t");
    in.scheduledDate = QDate(2026, 6, 3);
    in.startTime = QStringLiteral("02:30 PM");
    in.duration = QStringLiteral("abc");
    in.systemID = -1;
    in.locationID = 2;
    in.jobID = 6;
    in.heldOnShown = true;
    in.heldOn = QDate(2026, 6, 4);
    // Id 0 adds a meeting; its number is one above the highest stored, 4 + 1.
    EXPECT_EQ(saveMeeting(0, in), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT MeetingName FROM tblZAV_Meetings WHERE MeetingID = 5")).toString(),
              QStringLiteral("Q1 review"));
    EXPECT_EQ(value(QStringLiteral("SELECT ScheduledFor FROM tblZAV_Meetings WHERE MeetingID = 5")).toString(),
              QStringLiteral("2026-06-03 14:30:00"));
    EXPECT_EQ(value(QStringLiteral("SELECT DurationInMinutes FROM tblZAV_Meetings WHERE MeetingID = 5")).toInt(), 30);
    EXPECT_EQ(value(QStringLiteral("SELECT HeldOn FROM tblZAV_Meetings WHERE MeetingID = 5")).toString(),
              QStringLiteral("2026-06-04"));
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_Meetings WHERE MeetingID = 5")).toInt(), -1);

    // Cancelling clears the held date; blank key points leave the stored ones.
    in.cancelled = true;
    in.keyPoints = QStringLiteral("  \t ");
    in.duration = QStringLiteral("90");
    // `in` still carries a held date that is shown, yet Cancelled wins and the column becomes
    // NULL, which value() returns as an invalid QVariant.
    EXPECT_EQ(saveMeeting(4, in), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT Cancelled FROM tblZAV_Meetings WHERE MeetingID = 4")).toInt(), 1);
    EXPECT_FALSE(value(QStringLiteral("SELECT HeldOn FROM tblZAV_Meetings WHERE MeetingID = 4")).isValid());
    EXPECT_EQ(value(QStringLiteral("SELECT KeyPoints FROM tblZAV_Meetings WHERE MeetingID = 4")).toString(),
              QStringLiteral("Kept"));
    EXPECT_EQ(value(QStringLiteral("SELECT DurationInMinutes FROM tblZAV_Meetings WHERE MeetingID = 4")).toInt(), 90);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();

    // A name too long for the column is refused and nothing is stored.
    in.meetingName = QString(60, QLatin1Char('x'));
    EXPECT_EQ(saveMeeting(0, in), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT MeetingID FROM tblZAV_Meetings")), 2);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("ZAV - Save Review Meeting|")));
}

TEST_P(ReviewDataTest, UsersCannotChangeASavedMeetingOrRecordApologies)
{
    addMeeting({.id = 4, .name = "Kept"});
    addAttendee(4, 1);
    // The last argument is the access level: 0 is a User, 1 an officer, 2 an administrator. Level
    // 0 may add a meeting but not change this stored one.
    logIn(3, QStringLiteral("Uma User"), 0);
    MeetingInput in;
    in.meetingTypeID = 1;
    in.meetingName = QStringLiteral("Changed");
    in.scheduledDate = QDate(2026, 6, 3);
    EXPECT_EQ(saveMeeting(4, in), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT MeetingName FROM tblZAV_Meetings WHERE MeetingID = 4")).toString(),
              QStringLiteral("Kept"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("ZAV - Save Review Meeting|")));
    // The last two arguments are the new apology and the one shown before. They differ, so this
    // would be a write if the level allowed it; the officer's same call further down stores it.
    UpdateMeetingAttendee(4, 1, QStringLiteral("UPDATE"), true, false);
    EXPECT_EQ(value(QStringLiteral("SELECT Appologies FROM tblZAV_MeetingAttendees WHERE fUserID = 1")).toInt(), 0);
    EXPECT_EQ(saveMeeting(0, in), 5) << "a new meeting may be planned by anyone";
    logIn(2, QStringLiteral("Olga Officer"), 1);
    EXPECT_EQ(saveMeeting(4, in), 4);
    UpdateMeetingAttendee(4, 1, QStringLiteral("UPDATE"), true, false);
    EXPECT_EQ(value(QStringLiteral("SELECT Appologies FROM tblZAV_MeetingAttendees WHERE fUserID = 1")).toInt(), 1);
}

// A User stores the first attendees of the meeting he planned, once; of a
// meeting another user planned, or one that has attendees, nothing.
TEST_P(ReviewDataTest, AUserSetsTheFirstAttendeesOfHisOwnNewMeetingOnly)
{
    addMeeting({.id = 4, .name = "Planned by another"});
    logIn(3, QStringLiteral("Uma User"), 0);
    MeetingInput in;
    in.meetingTypeID = 1;
    in.meetingName = QStringLiteral("Uma's");
    in.scheduledDate = QDate(2026, 6, 3);
    ASSERT_EQ(saveMeeting(0, in), 5);
    const auto stored = [&](int meetingID) {
        return count(QStringLiteral("SELECT fUserID FROM tblZAV_MeetingAttendees WHERE fMeetingID = %1").arg(meetingID));
    };
    attendees.setRows({"0\t1\tAda Admin\t\t\t0", "0\t3\tUma User\t\t\t0"});
    struct Case
    {
        const char* what;
        int userID;
        int meetingID;
        bool stored;
        int attendeesAfter;
    };
    // The cases run in this order on the same tables and with the same two attendee rows. The
    // officer's save gives meeting 5 its attendees, and that is why its own planner is refused in
    // the third case; in another order the cases would test something else.
    const Case cases[] = {
        {"another user's meeting with no attendees", 3, 4, false, 0},
        {"the User's new meeting, by an officer", 2, 5, true, 2},  // his level allows it
        {"the User's new meeting, by him once it has attendees", 3, 5, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt().clear();
        logIn(c.userID, QStringLiteral("Person"), c.userID == 3 ? 0 : 1);
        EXPECT_EQ(SaveMeetingAttendees(attendees, c.meetingID), c.stored);
        EXPECT_EQ(stored(c.meetingID), c.attendeesAfter);
        if (!c.stored) {
            EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Save Meeting Attendees|Only an Administrator or a ZAV "
                                                          "Officer can make this change. Your access level does not "
                                                          "allow it.")});
        }
    }

    // Planned and saved at once, as the dialog does: stored, once.
    logIn(3, QStringLiteral("Uma User"), 0);
    in.meetingName = QStringLiteral("Uma's second");
    const int id = saveMeeting(0, in);
    ASSERT_GT(id, 5);
    prompt().clear();
    EXPECT_TRUE(SaveMeetingAttendees(attendees, id));
    EXPECT_EQ(stored(id), 2);
    attendees.setRows({"0\t3\tUma User\t\t\t0"});
    EXPECT_FALSE(SaveMeetingAttendees(attendees, id));
    EXPECT_EQ(stored(id), 2);
}

// Of a meeting held or cancelled an officer changes the key points alone; an
// administrator changes it all. Two users' dialogs never overwrite each other.
TEST_P(ReviewDataTest, HeldMeetingsKeepTheirDetailsAndStaleDialogsAreRefused)
{
    addMeeting({.id = 4, .name = "Held", .heldOn = QStringLiteral("2026-03-01"), .keyPoints = "Agreed"});
    // One object serves three saves without being read again. The first changes KeyPoints, so the
    // administrator's save can only pass if a successful save brings the row as read up to date
    // and a refused one leaves it usable.
    RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), 4);
    MeetingInput in;
    // These repeat the values addMeeting stores by default. The officer's save passes only because
    // the key points are the sole difference, so a changed default in the fixture has to be
    // followed here.
    in.meetingTypeID = 1;
    in.meetingName = QStringLiteral("Held");
    in.scheduledDate = QDate(2026, 3, 1);
    in.startTime = QStringLiteral("09:00");
    in.duration = QStringLiteral("45");
    in.systemID = 1;
    in.locationID = 2;
    in.departmentID = 4;
    in.heldOnShown = true;
    in.heldOn = QDate(2026, 3, 1);
    in.keyPoints = QStringLiteral("Agreed and minuted");
    logIn(2, QStringLiteral("Olga Officer"), 1);
    ASSERT_EQ(SaveReviewMeeting(4, in, read), 4) << boxes().join('\n').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT KeyPoints FROM tblZAV_Meetings WHERE MeetingID = 4")).toString(),
              QStringLiteral("Agreed and minuted"));
    in.meetingName = QStringLiteral("Renamed");
    EXPECT_EQ(SaveReviewMeeting(4, in, read), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT MeetingName FROM tblZAV_Meetings WHERE MeetingID = 4")).toString(),
              QStringLiteral("Held"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("ZAV - Save Review Meeting|Only an Administrator can")));

    // Another administrator's dialog read the meeting before this one saved.
    logIn(1, QStringLiteral("Ada Admin"), 2);
    // Taken before the next save renames the meeting, so it holds the name Held while the table
    // will say Renamed. That difference is what refuses the second dialog and sets
    // changedMeanwhile.
    RowAsRead other = ReadRowAsRead(QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), 4);
    ASSERT_EQ(SaveReviewMeeting(4, in, read), 4);
    MeetingInput theirs = in;
    theirs.meetingName = QStringLiteral("Theirs");
    theirs.keyPoints = QStringLiteral("Agreed and minuted");
    EXPECT_EQ(SaveReviewMeeting(4, theirs, other), 0);
    EXPECT_TRUE(other.changedMeanwhile);
    EXPECT_EQ(value(QStringLiteral("SELECT MeetingName FROM tblZAV_Meetings WHERE MeetingID = 4")).toString(),
              QStringLiteral("Renamed"));
}

// A completed objective is changed by an administrator only.
TEST_P(ReviewDataTest, CompletedObjectivesAreChangedByAdministratorsOnly)
{
    addObjective({.id = 1, .objective = "Done", .completed = QStringLiteral("2026-02-01")});
    ObjectiveInput in;
    in.objective = QStringLiteral("Reopened");
    in.priority = 2;
    in.targetDate = QDate(2026, 9, 1);
    logIn(2, QStringLiteral("Olga Officer"), 1);
    // A refused save returns objective number 0, the stored text stays and the box tells why; the
    // same input passes for an administrator.
    EXPECT_EQ(saveObjective(1, in, QStringLiteral("Olga Officer")).objectiveID, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Objective FROM tblZAV_ObjectivesTargets WHERE ObjectiveID = 1")).toString(),
              QStringLiteral("Done"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("ZAV - Save Objective|Only an Administrator can")));
    logIn(1, QStringLiteral("Ada Admin"), 2);
    EXPECT_EQ(saveObjective(1, in, QStringLiteral("Ada Admin")).objectiveID, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Objective FROM tblZAV_ObjectivesTargets WHERE ObjectiveID = 1")).toString(),
              QStringLiteral("Reopened"));
}


TEST_P(ReviewDataTest, StartTimes)
{
    struct Case { const char* text; QTime time; };
    // Both 12-hour and 24-hour times are read, and the case of am and pm does not matter: 8:15 pm
    // gives 20:15. Text that is no time gives a null QTime, which compares equal to the QTime()
    // expected.
    for (const Case& c : {Case{"08:00 AM", QTime(8, 0)}, Case{"8:15 pm", QTime(20, 15)}, Case{"14:00", QTime(14, 0)},
                          Case{"25:99", QTime()}, Case{"", QTime()}, Case{"noon", QTime()}})
        EXPECT_EQ(ParseMeetingTime(QLatin1String(c.text)), c.time) << c.text;
}

TEST_P(ReviewDataTest, MeetingTypesIntoComboAndGrid)
{
    conn().exec(QStringLiteral("UPDATE tblZAV_MeetingTypes SET Active = 0 WHERE MeetingTypeID = 1"));
    ui::DataCombo combo(QStringLiteral("sscboMeetingTypes"));
    combo.setColumns(columnsOf({"TypeID", "MeetingType", "FrequencyInWeeks", "NoticeInDays"}));
    combo.setDisplayColumn(QStringLiteral("MeetingType"));
    // The last argument limits the list to active types. Type 1 was asked for but is inactive, so
    // the index is 0 and the combo shows the first type that is left.
    EXPECT_EQ(GetMeetingTypes(combo, 1, true), 0);
    EXPECT_EQ(combo.text(), QStringLiteral("Toolbox")) << "the inactive type is not listed";

    ui::GridModel grid;
    grid.setColumns(columnsOf({"TypeID", "MeetingType", "Frequency", "Period", "NoticeInDays", "Days", "Active"}));
    // With inactive types listed too, type 2 is the second row, hence 1. The grid splits the
    // frequency into number and unit, where the combo has the weeks in a single column; a type
    // without frequency leaves both cells empty.
    EXPECT_EQ(GetMeetingTypes(grid, 2, false), 1);
    EXPECT_EQ(grid.rowText(0), QStringLiteral("1\tBoard Review\t1\tYears\t14\tDays\t0"));
    EXPECT_EQ(grid.rowText(1), QStringLiteral("2\tToolbox\t\t\t1\tDays\t1"));
}

TEST_P(ReviewDataTest, SaveMeetingTypesNumbersConvertsAndRefusesTakenNames)
{
    // The meetings go first, so that none is left naming a type that has been deleted. With both
    // tables empty the new types are numbered from 1.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_Meetings"));
    conn().exec(QStringLiteral("DELETE FROM tblZAV_MeetingTypes"));
    ui::GridModel grid;
    grid.setColumns(columnsOf({"TypeID", "MeetingType", "Frequency", "Period", "NoticeInDays", "Days", "Active"}));
    // Id 0 marks a new type. A year counts as 52 weeks and a month as 4, so 3 Months is stored as
    // 12.
    grid.setRows({"0\tAnnual\t1\tYears\t14\tDays\t-1", "0\tQuarterly\t3\tMonths\t7\tDays\t-1"});
    ASSERT_TRUE(SaveMeetingTypes(grid));
    EXPECT_EQ(value(QStringLiteral("SELECT FrequencyInWeeks FROM tblZAV_MeetingTypes WHERE MeetingTypeID = 1")).toInt(), 52);
    EXPECT_EQ(value(QStringLiteral("SELECT FrequencyInWeeks FROM tblZAV_MeetingTypes WHERE MeetingTypeID = 2")).toInt(), 12);

    // The first name equals Annual once trimmed and compared without case, so that row alone is
    // refused and the others are stored. A half week goes to the even number: 2.5 and 1.5 both
    // give 2. Half a month is 0.5 times 4, and 13 Months is 52 weeks.
    grid.setRows({"0\t annual \t2\tYears\t1\tDays\t-1", "0\tHalf\t2.5\tWeeks\t1\tDays\t0",
                  "0\tOne and a half\t1.5\tWeeks\t1\tDays\t0", "0\tHalf month\t0.5\tMonths\t1\tDays\t0",
                  "0\tThirteen\t13\tMonths\t1\tDays\t-1"});
    EXPECT_TRUE(SaveMeetingTypes(grid));
    EXPECT_EQ(boxes(), QStringList{"ZAV - Save Meeting Types|Meeting Type annual already exists."});
    struct Case { const char* name; int weeks; };
    for (const Case& c : {Case{"Half", 2}, Case{"One and a half", 2}, Case{"Half month", 2}, Case{"Thirteen", 52}})
        EXPECT_EQ(value(QStringLiteral("SELECT FrequencyInWeeks FROM tblZAV_MeetingTypes WHERE MeetingType = ?"),
                        {QLatin1String(c.name)}).toInt(), c.weeks) << c.name;
    EXPECT_EQ(count(QStringLiteral("SELECT MeetingTypeID FROM tblZAV_MeetingTypes")), 6);
    EXPECT_EQ(value(QStringLiteral("SELECT FrequencyInWeeks FROM tblZAV_MeetingTypes WHERE MeetingTypeID = 1")).toInt(), 52);
}

// A meeting's attendees are replaced in one go: the delete, the read and
// every attendee's row cost the same exchanges however many attend, and a
// row the server refuses leaves the attendees stored before.
TEST_P(ReviewDataTest, SavingManyAttendeesCostsTheExchangesOfAFew)
{
    db::Connection& main = conn();
    // Users 1 ... n, those from `apologised` on with apologies.
    const auto listed = [&](int n, int apologised) {
        // `apologised` past the end gives nobody an apology: listed(n, n + 1) marks none, while
        // listed(n, 2) marks all but user 1, n - 1 in number.
        QStringList rows;
        for (int id = 1; id <= n; ++id)
            rows << QStringLiteral("0\t%1\tPerson %1\t\t\t%2").arg(id).arg(id >= apologised ? -1 : 0);
        attendees.setRows(rows);
    };
    const auto stored = [&](int meetingID, const char* where) {
        return count(QStringLiteral("SELECT * FROM tblZAV_MeetingAttendees WHERE fMeetingID = %1 AND ").arg(meetingID)
                     + QLatin1String(where));
    };
    std::vector<quint64> first, replaced;
    int meeting = 10;
    // Each round takes a new meeting, saved twice: once with no attendees stored and once over the
    // n rows of the first save. The opening two rounds are dropped below, which leaves the counts
    // for 3, 30 and 300 attendees to be checked.
    for (const int n : {2, 2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        addMeeting({.id = ++meeting, .name = "Many"});
        listed(n, n + 1);
        quint64 before = main.roundTrips();
        ASSERT_TRUE(SaveMeetingAttendees(attendees, meeting)) << boxes().join('\n').toStdString();
        first.push_back(main.roundTrips() - before);
        EXPECT_EQ(stored(meeting, "Appologies = 0"), n);
        listed(n, 2);
        before = main.roundTrips();
        ASSERT_TRUE(SaveMeetingAttendees(attendees, meeting)) << boxes().join('\n').toStdString();
        replaced.push_back(main.roundTrips() - before);
        EXPECT_EQ(stored(meeting, "Appologies <> 0"), n - 1);
        EXPECT_EQ(stored(meeting, "1 = 1"), n);
        EXPECT_FALSE(main.inTransaction());
    }
    // The first two made the statements known: a text is prepared on its
    // second run.
    first.erase(first.begin(), first.begin() + 2);
    replaced.erase(replaced.begin(), replaced.begin() + 2);
    // The permits' look-ups, the meeting looked up, the delete with the
    // read, the rows, the commit.
    zavtest::ExpectExchangesHeld(engine(), first, 6);
    zavtest::ExpectExchangesHeld(engine(), replaced, 6);

    // A user listed twice among 30: nothing of the save stays.
    listed(30, 31);
    QStringList rows = attendees.rowTexts();
    // Index 14 is user 15, so the list has 31 rows with one user twice. `meeting` is still the
    // last of the loop, with 300 attendees and 299 apologies; finding those numbers afterwards
    // shows that the delete was undone along with the inserts.
    rows << rows.at(14);
    attendees.setRows(rows);
    prompt().clear();
    EXPECT_FALSE(SaveMeetingAttendees(attendees, meeting));
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_EQ(stored(meeting, "Appologies <> 0"), 299);
    EXPECT_EQ(stored(meeting, "1 = 1"), 300);
    EXPECT_FALSE(main.inTransaction());
}

TEST_P(ReviewDataTest, AttendeesListedSavedAndUpdated)
{
    addMeeting({.id = 1, .name = "M"});
    addAttendee(1, 3, 1);
    addAttendee(1, 1);
    addAttendee(1, 42);  // a user since removed
    // User 42 has no row among the users and is not listed, though the attendee row exists. An
    // index of 0 means rows were found; a meeting without attendees gives -1.
    EXPECT_EQ(GetMeetingAttendees(attendees, 1), 0);
    EXPECT_EQ(attendees.rowTexts(), (QStringList{"True\t1\tAda Admin\tada@example.com\tManager\t0",
                                                 "True\t3\tUma User\t\tClerk\t1"}));
    EXPECT_EQ(GetMeetingAttendees(attendees, 2), -1);

    // The save replaces the whole list, so the three rows above, user 42's among them, give way to
    // one. The -1 in the last cell is stored as 1.
    attendees.setRows({"0\t2\tOlga Officer\t\t\t-1"});
    EXPECT_TRUE(SaveMeetingAttendees(attendees, 1));
    EXPECT_EQ(count(QStringLiteral("SELECT fUserID FROM tblZAV_MeetingAttendees WHERE fMeetingID = 1")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Appologies FROM tblZAV_MeetingAttendees WHERE fUserID = 2")).toInt(), 1);
    attendees.setRows({});
    EXPECT_TRUE(SaveMeetingAttendees(attendees, 1));
    EXPECT_EQ(count(QStringLiteral("SELECT fUserID FROM tblZAV_MeetingAttendees")), 0);

    // Three calls, one row: adding the same user again changes nothing, and the action is matched
    // by case, so add does nothing and raises no box.
    UpdateMeetingAttendee(1, 2, QStringLiteral("ADD"));
    UpdateMeetingAttendee(1, 2, QStringLiteral("ADD"));
    UpdateMeetingAttendee(1, 3, QStringLiteral("add"));
    EXPECT_EQ(count(QStringLiteral("SELECT fUserID FROM tblZAV_MeetingAttendees")), 1);
    EXPECT_TRUE(UpdateMeetingAttendee(1, 2, QStringLiteral("UPDATE"), true, false));
    EXPECT_EQ(value(QStringLiteral("SELECT Appologies FROM tblZAV_MeetingAttendees WHERE fUserID = 2")).toInt(), 1);
    // An empty QVariant as the new value counts as no apology, and since the tick was shown as
    // true the column goes from 1 to 0.
    EXPECT_TRUE(UpdateMeetingAttendee(1, 2, QStringLiteral("UPDATE"), QVariant(), true));
    EXPECT_EQ(value(QStringLiteral("SELECT Appologies FROM tblZAV_MeetingAttendees WHERE fUserID = 2")).toInt(), 0);
    UpdateMeetingAttendee(1, 2, QStringLiteral("UPDATE"));
    UpdateMeetingAttendee(1, 3, QStringLiteral("REMOVE"));
    EXPECT_TRUE(boxes().isEmpty());
    // User 3 is not in the list by now, so an update finds no row and ends in a box.
    EXPECT_FALSE(UpdateMeetingAttendee(1, 3, QStringLiteral("UPDATE"), true, false));
    EXPECT_EQ(boxes().size(), 1);
    // A tick shown before another user changed it is refused, theirs kept;
    // one not shown at all writes nothing.
    conn().exec(QStringLiteral("UPDATE tblZAV_MeetingAttendees SET Appologies = 1 WHERE fUserID = 2"));
    EXPECT_FALSE(UpdateMeetingAttendee(1, 2, QStringLiteral("UPDATE"), false, false));
    EXPECT_EQ(value(QStringLiteral("SELECT Appologies FROM tblZAV_MeetingAttendees WHERE fUserID = 2")).toInt(), 1);
    EXPECT_FALSE(UpdateMeetingAttendee(1, 2, QStringLiteral("UPDATE"), false));
    EXPECT_EQ(value(QStringLiteral("SELECT Appologies FROM tblZAV_MeetingAttendees WHERE fUserID = 2")).toInt(), 1);
    // One box from user 3, one for the outdated tick, one for the missing shown value; index 1 is
    // therefore the outdated tick.
    ASSERT_EQ(boxes().size(), 3);
    EXPECT_TRUE(boxes()[1].endsWith(QLatin1String(db::errc::kRowChangedText))) << boxes()[1].toStdString();
    UpdateMeetingAttendee(1, 2, QStringLiteral("REMOVE"));
    EXPECT_EQ(count(QStringLiteral("SELECT fUserID FROM tblZAV_MeetingAttendees")), 0);
}

TEST_P(ReviewDataTest, AnOlderDatabasesMeetingsStubIsCompletedByTheUpgrade)
{
    // Dropped from the dependent tables towards those they refer to: attendees name a meeting, a
    // meeting names its type.
    for (const char* table : {"tblZAV_MeetingAttendees", "tblZAV_Meetings", "tblZAV_MeetingTypes",
                              "tblZAV_ObjectivesTargets"})
        conn().exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
    conn().exec(QStringLiteral("CREATE TABLE tblZAV_Meetings (MeetingID INTEGER NOT NULL PRIMARY KEY, MeetingName VARCHAR(50))"));
    conn().exec(QStringLiteral("INSERT INTO tblZAV_Meetings (MeetingID, MeetingName) VALUES (3, 'Old review')"));
    const SchemaChanges changes = UpgradeSchema(conn(), ZavSchema(), QStringLiteral("3.2.0"));
    EXPECT_TRUE(changes.tables.contains(QStringLiteral("tblZAV_MeetingTypes")));
    EXPECT_TRUE(changes.tables.contains(QStringLiteral("tblZAV_ObjectivesTargets")));
    EXPECT_EQ(value(QStringLiteral("SELECT MeetingName FROM tblZAV_Meetings WHERE MeetingID = 3")).toString(),
              QStringLiteral("Old review"));
    // The old row must get 0 and not NULL in its new flags, as the meetings list leaves out a
    // meeting whose Cancelled is NULL.
    for (const char* flag : {"Cancelled", "Discontinued", "NoticeGiven", "MinutesSent"})
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM tblZAV_Meetings WHERE MeetingID = 3").arg(QLatin1String(flag))),
                  QVariant(0))
            << flag;
    insert(QStringLiteral("tblZAV_MeetingTypes"), {{"MeetingTypeID", 1}, {"MeetingType", "Board Review"}, {"Active", 1}});
    conn().exec(QStringLiteral("UPDATE tblZAV_Meetings SET fMeetingTypeID = 1, ScheduledFor = '2026-01-01 09:00:00'"));
    EXPECT_EQ(GetReviewMeetings(meetingsGrid, 3, false), 0);
    EXPECT_EQ(meetingsGrid.cell(0, "MeetingName"), QStringLiteral("Old review"));
}

// --- objectives ----------------------------------------------------------------------

TEST_P(ReviewDataTest, ObjectivesOpenByTargetThenCompletedLatestFirst)
{
    addObjective({.id = 1, .objective = "Open 10 Mar", .target = "2026-03-10", .priority = 7});
    addObjective({.id = 2, .objective = "Open 1 Mar", .target = "2026-03-01", .system = -1,
                  .progress = "line 1\r\nline 2"});
    addObjective({.id = 3, .objective = "Done 5 Jan", .target = "2026-01-05", .completed = "2026-01-04"});
    addObjective({.id = 4, .objective = "Done 20 Feb", .target = "2026-02-20", .completed = "2026-02-21",
                  .priority = QVariant()});
    ui::GridModel grid;
    grid.setColumns(columnsOf(ObjectiveColumnNames()));
    // Open objectives come by rising target date, then completed ones by falling date, so
    // objective 4 is at index 2.
    EXPECT_EQ(GetObjectives(grid, 4), 2);
    EXPECT_EQ(column(grid, "Objective"), (QStringList{"Open 1 Mar", "Open 10 Mar", "Done 20 Feb", "Done 5 Jan"}));
    // The grid shows Low for a NULL priority and for a number outside the range, but
    // GetObjectiveDetails, checked below, gives NULL an empty text.
    EXPECT_EQ(grid.rowText(2), QStringLiteral("4\tQuality\tDone 20 Feb\t20/02/2026\t\t21/02/2026\t\tLow"));
    EXPECT_EQ(grid.cell(0, "ZAVSystem"), QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(grid.cell(0, "Progress"), QStringLiteral("line 1\r\nline 2"));
    EXPECT_EQ(grid.cell(1, "PriorityLevel"), QStringLiteral("Low"));
    EXPECT_EQ(GetObjectives(grid, 99), 0);

    ObjectiveRecord r;
    GetObjectiveDetails(2, r);
    EXPECT_EQ(r.SystemID, -1);
    EXPECT_EQ(r.SystemName, QString());
    EXPECT_EQ(r.PriorityLevel, QStringLiteral("High"));
    EXPECT_EQ(r.TargetDate, QStringLiteral("01/03/2026"));
    EXPECT_EQ(r.DateCompleted, QString());
    GetObjectiveDetails(4, r);
    EXPECT_EQ(r.PriorityLevel, QString()) << "NULL priority";
    GetObjectiveDetails(1, r);
    EXPECT_EQ(r.PriorityLevel, QStringLiteral("Low")) << "a number outside 0-3";
    // `r` held objective 1 until now; an unknown id empties its text and keeps the number asked
    // for.
    GetObjectiveDetails(50, r);
    EXPECT_EQ(r.ObjectiveID, 50);
    EXPECT_TRUE(r.Objective.isEmpty());
    grid.setRows({});
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ObjectivesTargets"));
    // -1 stands for an empty table; an unknown id in a filled one gave 0 above.
    EXPECT_EQ(GetObjectives(grid, 0), -1);
}

TEST_P(ReviewDataTest, SaveObjectiveWritesDatedLinesOnTop)
{
    const QString user = QStringLiteral("Ada Admin");
    ObjectiveInput in;
    in.objective = QStringLiteral("  Cut waste\tby 10%  ");
    in.priority = 2;
    in.targetDate = QDate(2026, 9, 1);
    in.progress = QStringLiteral("typed note");
    ObjectiveSaved saved = saveObjective(0, in, user);
    ASSERT_EQ(saved.objectiveID, 1);
    // A new objective gets a line for its target date, set above the typed note, but none for its
    // priority.
    EXPECT_EQ(saved.progress, today() + QStringLiteral(" Target date 01/09/2026 set by Ada Admin.\r\ntyped note"));
    EXPECT_EQ(value(QStringLiteral("SELECT Objective FROM tblZAV_ObjectivesTargets")).toString(),
              QStringLiteral("Cut waste by 10%"));

    in.progress = saved.progress;
    EXPECT_EQ(saveObjective(1, in, user).progress, in.progress) << "nothing changed, no line";

    // Three changes add three lines to the two already there, which makes five. They stand in a
    // fixed order: completion, target, priority.
    in.priority = 3;
    in.targetDate = QDate(2026, 10, 1);
    in.completedShown = true;
    in.completedOn = QDate(2026, 8, 30);
    saved = saveObjective(1, in, user);
    const QStringList lines = saved.progress.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], today() + QStringLiteral(" Completion date 30/08/2026 set by Ada Admin."));
    EXPECT_EQ(lines[1], today() + QStringLiteral(" New Target date 01/10/2026 set by Ada Admin."));
    EXPECT_EQ(lines[2], today() + QStringLiteral(" Priority set to Critical by Ada Admin."));
    EXPECT_EQ(value(QStringLiteral("SELECT DateCompleted FROM tblZAV_ObjectivesTargets")).toString(),
              QStringLiteral("2026-08-30"));

    in.progress = saved.progress;
    // Hiding the completion date takes it back: the column becomes NULL and the line on top says
    // so, with the former text whole beneath it.
    in.completedShown = false;
    saved = saveObjective(1, in, user);
    EXPECT_TRUE(saved.progress.startsWith(today() + QStringLiteral(" New completion date NULL set by Ada Admin\r\n")));
    EXPECT_TRUE(saved.progress.endsWith(in.progress));
    EXPECT_FALSE(value(QStringLiteral("SELECT DateCompleted FROM tblZAV_ObjectivesTargets")).isValid());

    EXPECT_TRUE(boxes().isEmpty());
    in.objective = QStringLiteral(" \t ");
    EXPECT_EQ(saveObjective(0, in, user).objectiveID, 0);
    EXPECT_EQ(boxes(), QStringList{"ZAV - Save Objective|You cannot have a blank objective!"});
    EXPECT_EQ(count(QStringLiteral("SELECT ObjectiveID FROM tblZAV_ObjectivesTargets")), 1);
}

}  // namespace

// Without this the TEST_P bodies above would have no parameters and would not run.
ZAV_INSTANTIATE_DB_TEST(ReviewDataTest);

}  // namespace reviewtest
