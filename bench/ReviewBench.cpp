// The management review area at 10,000 objectives, 10,000 meetings (with
// 50,000 attendee rows) and 50,000 review actions: the three loads of
// InitLeadershipPanel (GetObjectives, GetReviewMeetings, GetModuleActions
// for module 2) and GetReviewMeetings into the action dialog's meeting combo,
// against the statement each runs through the engine's own client.
#include "RegisterBench.h"
#include "ReviewBench.h"

#include <benchmark/benchmark.h>

#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "actionservice/ActionsRegister.h"
#include "core/schema/ZavSchema.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataCombo.h"
#include "review/MeetingsData.h"
#include "review/ObjectivesData.h"

#include <memory>
#include <random>

namespace zavbench {

namespace {

using zav::db::Connection;

// These counts also set the ranges the draws below use. The ids run from 1 to each count, so an
// action's meeting drawn as 1 + pick(kMeetings) always names a row that fill wrote.
constexpr int kObjectives = 10000;
constexpr int kMeetings = 10000;
constexpr int kAttendeesPerMeeting = 5;
constexpr int kUsers = 500;
constexpr int kActions = 50000;

// Builds the whole data set in one transaction opened after the schema is created. The tables that
// others refer to come first, then objectives, meetings, attendees and actions.
void fill(Connection& c)
{
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    BenchPick pick;
    // The draws further down follow these three counts: locations 101 to 120, departments 0 to 15
    // and jobs 0 to 300. Changing a count here means changing the matching pick.
    WritePlaces(c, 20, 15, 300);
    WriteRows(c, "tblZAV_MeetingTypes", {"MeetingTypeID", "MeetingType", "FrequencyInWeeks", "NoticeInDays", "Active"}, 6,
         [](int i) { return QVariantList{i, QStringLiteral("Meeting type %1").arg(i), i * 4, 7, 1}; });
    WriteRows(c, "tblZAV_UserAccess", {"UserID", "UserName", "UserRole", "ZAVAccessLevel", "Active"}, kUsers,
         [](int i) { return QVariantList{i, QStringLiteral("User %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Role"), 1, 1}; });
    WriteRows(c, "tblZAV_ObjectivesTargets",
         {"ObjectiveID", "Objective", "fSystemID", "PriorityLevel", "TargetDate", "Progress", "Outcome", "DateCompleted"},
         kObjectives, [&](int i) {
             // Drawn once and kept, because the progress note and the completion date are both
             // reckoned from it: a target on day 1000 gives a note dated day 800 and, if done,
             // completion on day 995.
             const int target = pick(3000);
             // One objective in three is done. Outcome and DateCompleted both follow this flag, so
             // an open objective has an empty outcome and a null date together, and the statement
             // has both kinds to read.
             const bool done = pick(3) == 0;
             return QVariantList{i, QStringLiteral("Objective %1: reduce the incidents at site %2 by a tenth").arg(i).arg(pick(90)),
                                 pick(5) - 1, pick(4), benchDay(target),
                                 QStringLiteral("%1 Target date set by User 1.\r\nProgress reviewed.").arg(benchDay(target - 200)),
                                 done ? QStringLiteral("Met") : QString(), done ? QVariant(benchDay(target - 5)) : QVariant()};
         });
    WriteRows(c, "tblZAV_Meetings",
         {"MeetingID", "fMeetingTypeID", "MeetingName", "ScheduledFor", "DurationInMinutes", "HeldOn", "fSystemID",
          "fLocationID", "fDepartmentID", "fJobID", "KeyPoints", "Cancelled", "Discontinued", "NoticeGiven", "MinutesSent"},
         kMeetings, [&](int i) {
             const int day = pick(3000);
             const int state = pick(10);  // 3 in 10 pending, 1 cancelled, the rest held
             return QVariantList{i, 1 + pick(6), QStringLiteral("MR-%1").arg(i, 5, 10, QLatin1Char('0')),
                                 benchDay(day) + QStringLiteral(" 09:30:00"), 60,
                                 state >= 4 ? QVariant(benchDay(day)) : QVariant(), pick(4), 100 + 1 + pick(20),
                                 pick(16), pick(301),
                                 state >= 4 ? QVariant(QStringLiteral("Key points of meeting %1 agreed.").arg(i)) : QVariant(),
                                 state == 3 ? 1 : 0, 0, 1, state >= 4 ? 1 : 0};
         });
    {
        RowWriter w(c, QStringLiteral("tblZAV_MeetingAttendees"), {"fMeetingID", "fUserID", "Chair", "Appologies"});
        // The five attendees of a meeting have consecutive user ids that wrap at kUsers, so they
        // stay distinct as long as kAttendeesPerMeeting does not exceed kUsers. Meeting 71 starts
        // at 497 and gets users 498, 499, 500, 1 and 2.
        for (int m = 1; m <= kMeetings; ++m)
            for (int k = 0; k < kAttendeesPerMeeting; ++k)
                w.add({m, (m * 7 + k) % kUsers + 1, 0, pick(10) == 0 ? 1 : 0});
        w.flush();
    }
    // The values added below are matched to these columns by position, so a change to
    // ActionRowColumns must be followed in the same order in the loop.
    RowWriter w(c, QStringLiteral("tblZAV_ActionsRegister"), ActionRowColumns());
    for (int i = 1; i <= kActions; ++i) {
        const int raised = pick(3000);
        const bool closed = pick(3) == 0;
        // The second value is the 2 that loads() passes to GetModuleActions. In the text below,
        // repeated(2) comes before arg(i), and arg replaces every %1, so both sentences carry the
        // action's number.
        w.add({i, 2, benchDay(raised), QStringLiteral("Review action %1").arg(i),
               QStringLiteral("Follow up item %1 of the review and report back. ").repeated(2).arg(i), QString(),
               QStringLiteral("User %1").arg(1 + pick(kUsers)), QStringLiteral("user@example.com"),
               QStringLiteral("Department %1").arg(1 + pick(15)), QVariant(benchDay(raised + 30)), pick(4),
               closed ? QVariant(QStringLiteral("Done.")) : QVariant(QString()), closed ? 1 : 0,
               closed ? QVariant(benchDay(raised + 20)) : QVariant(QString()), 0, 0, 0, 0, 1 + pick(kMeetings),
               100 + 1 + pick(20), pick(16), pick(301), 0, -1, 1});
    }
    w.flush();
    t.commit();
}

// Pairs each load with the statement it is measured against. Both sides of a pair must ask for the
// same rows in the same order, or their times cannot be compared.
QList<RegisterLoad> loads()
{
    zav::ActionsFilter reviewFilter;
    {
        // ResetReviewActionsFilter works on the global filter, so the default is obtained by
        // resetting the global, copying it and putting the former value back. Without the last
        // step, building this list would change the filter for the rest of the process.
        const zav::ActionsFilter kept = zav::gReviewActionsFilter;
        zav::ResetReviewActionsFilter();
        reviewFilter = zav::gReviewActionsFilter;
        zav::gReviewActionsFilter = kept;
    }
    // Shared by the panel's grid and the combo, which both load with false as the last argument.
    // It needs nothing from the dialect.
    const auto meetings = [](const zav::db::SqlDialect&) { return zav::ReviewMeetingsStatement(false); };
    return {
        RegisterLoad{QStringLiteral("objectives"), QStringLiteral("GetObjectives (open, then completed)"),
                     [](zav::ui::GridModel& m) { zav::GetObjectives(m, 0); },
                     [](const zav::db::SqlDialect&) { return zav::ObjectivesStatement(); }},
        RegisterLoad{QStringLiteral("meetings"), QStringLiteral("GetReviewMeetings into the panel's grid"),
                     [](zav::ui::GridModel& m) { zav::GetReviewMeetings(m, 0, false); }, meetings},
        RegisterLoad{QStringLiteral("actions"), QStringLiteral("GetModuleActions for module 2, the panel's filter"),
                     [reviewFilter](zav::ui::GridModel& m) {
                         // The filter is captured by value because this function has returned by
                         // the time the load runs.
                         zav::GetModuleActions(m, 2, reviewFilter, zav::kDefaultSortOrder, 0);
                     },
                     [reviewFilter](const zav::db::SqlDialect& d) {
                         return Inlined(d, [&](QVariantList& params) {
                             return zav::ModuleActionsQuery(2, reviewFilter, zav::kDefaultSortOrder, d, params);
                         });
                     }},
        RegisterLoad{QStringLiteral("combo"), QStringLiteral("GetReviewMeetings into the action dialog's sscboMeetings"),
                     [](zav::ui::GridModel& m) {
                         // One combo serves every run. It is built in the first call only, so
                         // later runs time the load and not the making of the control.
                         static zav::ui::DataCombo* combo = [] {
                             auto* c = new zav::ui::DataCombo(QStringLiteral("sscboMeetings"));
                             c->setColumns(QStringList{QStringLiteral("MeetingID"), QStringLiteral("MeetingType"),
                                                       QStringLiteral("MeetingName")},
                                           QStringLiteral("MeetingName"));
                             return c;
                         }();
                         zav::GetReviewMeetings(*combo, 0, false);
                         // The rows counted are the combo's.
                         m.setRows(QStringList(combo->rowCount(), QString()));
                     },
                     meetings},
    };
}

}  // namespace

RegisterBench ReviewRegisterBench()
{
    // The functions fill and loads are passed uncalled, so making this description touches no
    // database. The item count is that of the meetings; the objectives are as many, the actions
    // five times as many.
    return RegisterBench{.key = QStringLiteral("Review"),
                         .title = QStringLiteral("management review: the leadership panel's loads and the meetings combo"),
                         .pgDatabase = QStringLiteral("zavbench_review"), .items = kMeetings, .fill = fill,
                         .columns = zav::ActionsGridColumns(), .loads = loads};
}

}  // namespace zavbench
