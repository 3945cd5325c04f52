/*
 * Puts the rows behind meetings and objectives into the test database and gives tests short
 * helpers to add such records. SetUp lets the base fixture build the database, then inserts the
 * place, department, job and meeting type that a default Meeting points at, so a test names just
 * the fields it cares about. The helpers write straight to the tables, past the application's own
 * save code. State kept outside the database, such as the current meeting id and the remembered
 * settings, is reset in SetUp, and the action parent sources in TearDown.
 */
#include "ReviewFixture.h"

#include "actionservice/ActionParents.h"
#include "core/ConfigStores.h"
#include "review/MeetingsData.h"

namespace reviewtest {

void ReviewTest::SetUp()
{
    RegisterTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // asked for here before rows are inserted.
    if (IsSkipped() || HasFatalFailure())
        return;
    addLocation(2, QStringLiteral("Perth"));
    addDepartment(4, QStringLiteral("Works"));
    // Job 0 is a real row, because a Meeting that names no job holds job 0.
    addJob(0, QStringLiteral("J-0"), QStringLiteral("None"));
    addJob(6, QStringLiteral("J-100"), QStringLiteral("Bridge"), QStringLiteral("Council"));
    addJob(7, QString(), QStringLiteral("Tunnel"));
    insert(QStringLiteral("tblZAV_MeetingTypes"),
           {{"MeetingTypeID", 1}, {"MeetingType", "Board Review"}, {"FrequencyInWeeks", 52}, {"NoticeInDays", 14}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_MeetingTypes"),
           {{"MeetingTypeID", 2}, {"MeetingType", "Toolbox"}, {"FrequencyInWeeks", 0}, {"NoticeInDays", 1}, {"Active", 1}});
    addUser(1, QStringLiteral("Ada Admin"), QStringLiteral("ada@example.com"), 2, QStringLiteral("Manager"));
    addUser(2, QStringLiteral("Olga Officer"), QStringLiteral("olga@example.com"), 1, QStringLiteral("Officer"));
    addUser(3, QStringLiteral("Uma User"), QString(), 0, QStringLiteral("Clerk"));
    logIn(1, QStringLiteral("Ada Admin"), 2);
    // A global outlives a test, so an id left by an earlier one is dropped.
    zav::gCurrentMeetingID = 0;
    // The value comes first and the key second: this blanks each remembered choice.
    for (const char* key : {"Location", "ProjectNo", "CreateLocation", "CreateDepartment"})
        zav::SaveRegSetting(QString(), QLatin1String(key));
}

void ReviewTest::TearDown()
{
    // Done before the base class tears down, so no source stays registered for the next test.
    zav::ClearActionParentSources();
    RegisterTest::TearDown();
}

void ReviewTest::addMeeting(const Meeting& m)
{
    // Duration, Discontinued, NoticeGiven and MinutesSent are fixed here; a test that needs others
    // must update the row.
    insert(QStringLiteral("tblZAV_Meetings"), {{"MeetingID", m.id},
                                               {"fMeetingTypeID", m.type},
                                               {"MeetingName", m.name},
                                               {"ScheduledFor", m.scheduled},
                                               {"DurationInMinutes", 45},
                                               {"HeldOn", m.heldOn},
                                               {"fSystemID", m.system},
                                               {"fLocationID", m.location},
                                               {"fDepartmentID", m.department},
                                               {"fJobID", m.job},
                                               {"KeyPoints", m.keyPoints},
                                               {"Cancelled", m.cancelled},
                                               {"Discontinued", 0},
                                               {"NoticeGiven", 0},
                                               {"MinutesSent", 0}});
}

void ReviewTest::addObjective(const Objective& o)
{
    insert(QStringLiteral("tblZAV_ObjectivesTargets"), {{"ObjectiveID", o.id},
                                                        {"Objective", o.objective},
                                                        {"fSystemID", o.system},
                                                        {"PriorityLevel", o.priority},
                                                        {"TargetDate", o.target},
                                                        {"Progress", o.progress},
                                                        {"Outcome", o.outcome},
                                                        {"DateCompleted", o.completed}});
}

void ReviewTest::addAttendee(int meetingID, int userID, int apologies)
{
    insert(QStringLiteral("tblZAV_MeetingAttendees"),
           {{"fMeetingID", meetingID}, {"fUserID", userID}, {"Chair", 0}, {"Appologies", apologies}});
}

}  // namespace reviewtest
