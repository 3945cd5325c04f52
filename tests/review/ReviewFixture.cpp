#include "ReviewFixture.h"

#include "actions/ActionParents.h"
#include "core/Cipher.h"
#include "core/ConfigStores.h"
#include "core/schema/ZavSchema.h"
#include "review/MeetingsData.h"
#include "platform/db/Recordset.h"

namespace reviewtest {

namespace {
const QString kCipherKey = QStringLiteral("Kx7Tq2Lm");
}

void ReviewTest::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    zav::ZavSchema().create(conn());
    zav::gIsSqlServer = engine() == zav::db::Engine::PostgreSQL ? 1 : 0;
    zav::gCipherKey = kCipherKey;
    previousLocale_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));

    insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 2}, {"Location", "Perth"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_OfficeDepartments"), {{"DepartmentID", 4}, {"DepartmentName", "Works"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_Jobs"), {{"ProjectID", 0}, {"ProjectNumber", "J-0"}, {"ProjectName", "None"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_Jobs"),
           {{"ProjectID", 6}, {"ProjectNumber", "J-100"}, {"ProjectName", "Bridge"}, {"ClientName", "Council"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_Jobs"), {{"ProjectID", 7}, {"ProjectName", "Tunnel"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_MeetingTypes"),
           {{"MeetingTypeID", 1}, {"MeetingType", "Board Review"}, {"FrequencyInWeeks", 52}, {"NoticeInDays", 14}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_MeetingTypes"),
           {{"MeetingTypeID", 2}, {"MeetingType", "Toolbox"}, {"FrequencyInWeeks", 0}, {"NoticeInDays", 1}, {"Active", 1}});
    addUser(1, QStringLiteral("Ada Admin"), QStringLiteral("ada@example.com"), 2, QStringLiteral("Manager"));
    addUser(2, QStringLiteral("Olga Officer"), QStringLiteral("olga@example.com"), 1, QStringLiteral("Officer"));
    addUser(3, QStringLiteral("Uma User"), QString(), 0, QStringLiteral("Clerk"));
    logIn(1, QStringLiteral("Ada Admin"), 2);
    zav::gCurrentMeetingID = 0;
    for (const char* key : {"Location", "ProjectNo", "CreateLocation", "CreateDepartment"})
        zav::SaveRegSetting(QString(), QLatin1String(key));
}

void ReviewTest::TearDown()
{
    zav::gCurrentUser = zav::UserRecord();
    zav::ClearActionParentSources();
    QLocale::setDefault(previousLocale_);
    DbTest::TearDown();
}

QStringList ReviewTest::boxes() const
{
    QStringList out;
    for (const auto& box : prompt_->boxes())
        out << box.title + QLatin1Char('|') + box.text;
    return out;
}

void ReviewTest::addMeeting(const Meeting& m)
{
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

void ReviewTest::addUser(int id, const QString& name, const QString& email, int level, const QString& role)
{
    insert(QStringLiteral("tblZAV_UserAccess"),
           {{"UserID", id},
            {"UserName", name},
            {"NTUserName", zav::EncipherText(name.section(QLatin1Char(' '), 0, 0).toLower(), kCipherKey)},
            {"EmailContact", email.isEmpty() ? QVariant() : QVariant(zav::EncipherText(email, kCipherKey))},
            {"NRVUserID", 0},
            {"UserRole", role},
            {"ZAVAccessLevel", level},
            {"RiskAlertLevel", 0},
            {"PriorityAlertLevel", -1},
            {"Active", 1}});
}

void ReviewTest::logIn(int id, const QString& name, int level)
{
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = id;
    zav::gCurrentUser.UserName = name;
    zav::gCurrentUser.ZAVAccessLevel = static_cast<short>(level);
}

QVariant ReviewTest::value(const QString& sql, const QVariantList& params)
{
    zav::db::Recordset rs;
    rs.open(conn(), sql, params);
    return rs.eof() ? QVariant() : rs.value(0);
}

}  // namespace reviewtest
