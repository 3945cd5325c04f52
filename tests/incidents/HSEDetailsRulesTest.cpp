// The incident details dialog's rules without a window: locks, status
// checks, tracking lines, pages, help topics and keys.
#include "incidents/HSEDetailsRules.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace zav;
using ui::InputLock;

namespace {

// Keys the locks by control name so a test can look up a single input. QHash::insert replaces an
// existing entry, so a control listed twice would silently keep only its last state; the check
// before the insert reports that, and being an EXPECT it lets the rest of the list go in.
QHash<QString, InputLock> asMap(const QList<ui::InputLockEntry>& locks)
{
    QHash<QString, InputLock> out;
    for (const ui::InputLockEntry& lock : locks) {
        EXPECT_FALSE(out.contains(lock.control)) << lock.control.toStdString() << " twice";
        out.insert(lock.control, lock.state);
    }
    return out;
}

// One row of the table below: the status given to AIHControlLocks, the control looked up in its
// answer, and the state that must be found there.
struct LockCase
{
    int status;
    const char* control;
    InputLock state;
};

TEST(HSEDetailsRulesTest, StatusLocksFollowTheTable)
{
    // The rows are samples, not the full table. Unchanged is a state the list must spell out:
    // txtTracking has an entry with that value at statuses 1 and 6, and one with Locked at 7.
    const LockCase cases[] = {
        {1, "txtReference", InputLock::On},        {1, "sscboADIList", InputLock::On},
        {1, "dtpOccurredOn", InputLock::On},       {1, "sscboStatus", InputLock::On},
        {1, "txtDetails", InputLock::Editable},    {1, "txtTracking", InputLock::Unchanged},
        {5, "txtRecordedBy", InputLock::Off},      {5, "sscboClassification1", InputLock::Off},
        {5, "dtpRecordedOn", InputLock::Off},      {5, "cboRiskLevel", InputLock::On},
        {6, "sscboStatus", InputLock::On},         {6, "txtRootCause", InputLock::Editable},
        {6, "txtTracking", InputLock::Unchanged},  {7, "sscboZAVDocument", InputLock::Off},
        {7, "sscboStatus", InputLock::Off},        {7, "cboRiskLevel", InputLock::Off},
        {7, "txtCloseoutReport", InputLock::Locked}, {7, "txtTracking", InputLock::Locked},
    };
    for (const LockCase& c : cases) {
        const auto locks = asMap(AIHControlLocks(c.status));
        // QHash::value returns a default InputLock for a name that is missing, which could happen
        // to equal the expected state. Asserting the entry first rules that out, and ends the test
        // at the first missing one.
        ASSERT_TRUE(locks.contains(QLatin1String(c.control))) << c.status << " " << c.control;
        EXPECT_EQ(locks.value(QLatin1String(c.control)), c.state) << c.status << " " << c.control;
    }
    // The table names 20 inputs; Department, Severity and the notified date
    // are never in it.
    EXPECT_EQ(asMap(AIHControlLocks(5)).size(), 20);
    EXPECT_FALSE(asMap(AIHControlLocks(7)).contains(QStringLiteral("sscboDepartment")));
    // Statuses 2 to 4 are real ones that bring no locks of their own, while 0 and 8 lie outside 1
    // to 7. Both kinds give an empty list, so a caller can't tell them apart by it.
    for (int status : {0, 2, 3, 4, 8})
        EXPECT_TRUE(AIHControlLocks(status).isEmpty()) << status;
}

TEST(HSEDetailsRulesTest, AClosedItemLocksEveryInputOrFreesThemAll)
{
    const auto locked = asMap(AIHClosedItemLocks(true));
    const auto freed = asMap(AIHClosedItemLocks(false));
    EXPECT_EQ(locked.size(), 25);
    // Locking and freeing must cover equally many inputs. Only the counts are compared here; the
    // names are sampled by the loops below.
    EXPECT_EQ(freed.keys().size(), locked.keys().size());
    // Text boxes move between Locked and Editable, the other inputs between Off and On, so the two
    // loops need different pairs of states.
    for (const char* box : {"txtReference", "txtReportedBy", "txtDetails", "txtTracking", "txtCloseoutReport"}) {
        EXPECT_EQ(locked.value(QLatin1String(box)), InputLock::Locked) << box;
        EXPECT_EQ(freed.value(QLatin1String(box)), InputLock::Editable) << box;
    }
    for (const char* input : {"sscboStatus", "sscboSeverity", "chkNotifiable", "dtpTargetClose", "dtpClosedOn",
                              "sscboClassification3"}) {
        EXPECT_EQ(locked.value(QLatin1String(input)), InputLock::Off) << input;
        EXPECT_EQ(freed.value(QLatin1String(input)), InputLock::On) << input;
    }
}

TEST(HSEDetailsRulesTest, PagesAndHelpTopics)
{
    // Statuses 3 and 4 share the actions page, 5 and 6 the results page, and a closed item (7)
    // goes back to identification. A status outside 1 to 7 gives -1, which is no page index.
    const int pages[][2] = {{1, kHSEPageInitialResponse}, {2, kHSEPageAnalysis}, {3, kHSEPageActions},
                            {4, kHSEPageActions},         {5, kHSEPageResults},  {6, kHSEPageResults},
                            {7, kHSEPageIdentification},  {0, -1},               {9, -1}};
    for (const auto& p : pages)
        EXPECT_EQ(AIHPageOfStatus(p[0]), p[1]) << p[0];
    // With the first argument true the page plays no part: 770 comes back for each of the five.
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(AIHHelpContext(true, page), 770);
    // With it false the page picks the topic by index; pages 3 and 4 share 1480.
    const int topics[] = {780, 1460, 1470, 1480, 1480};
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(AIHHelpContext(false, page), topics[page]) << page;
}

TEST(HSEDetailsRulesTest, TrackingTexts)
{
    // Status 1 has no text, even when a name is given. The other texts start with a blank, and the
    // name appears only in the one for status 7.
    EXPECT_EQ(AIHStatusTrackingText(1, QStringLiteral("Olga")), QString());
    EXPECT_EQ(AIHStatusTrackingText(2, QString()), QStringLiteral(" Initial Response to Accident/Incident/Hazard."));
    EXPECT_EQ(AIHStatusTrackingText(3, QString()), QStringLiteral(" Preparing for investigation."));
    EXPECT_EQ(AIHStatusTrackingText(4, QString()), QStringLiteral(" Investigating Accident/Incident/Hazard."));
    EXPECT_EQ(AIHStatusTrackingText(5, QString()), QStringLiteral(" Initiating Actions."));
    EXPECT_EQ(AIHStatusTrackingText(6, QString()), QStringLiteral(" Providing Feedback."));
    EXPECT_EQ(AIHStatusTrackingText(7, QStringLiteral("Olga Officer")), QStringLiteral(" Closed by Olga Officer."));
    // Only the tails are compared, so the day and month may be written in any form. The stamp ends
    // in two blanks after the year, while the raised line has a single one before its text, so the
    // two are not simply joined.
    const QDate day(2026, 3, 5);
    EXPECT_TRUE(AIHTrackingLine(day, QStringLiteral(" X.")).endsWith(QStringLiteral(" X.\r\n")));
    EXPECT_TRUE(AIHRaisedTracking(day).endsWith(QStringLiteral("2026 Accident/Incident/Hazard Raised.")));
    EXPECT_TRUE(AIHTrackingStamp(day).endsWith(QStringLiteral("2026  ")));
}

TEST(HSEDetailsRulesTest, StatusChecks)
{
    // Nothing is filled in, so each status from 1 to 7 must refuse. The warning flag splits them:
    // false for 1 to 4, where the details are missing, and true for 5 to 7.
    const AIHStatusTexts none;
    struct Case
    {
        int status;
        const char* text;
        bool warning;
    } cases[] = {
        {1, "You must complete the details of the item before it can be raised.", false},
        {2, "You must complete the details of the item before you can respond.", false},
        {3, "You must complete the details of the item before you can prepare an investigation.", false},
        {4, "You must complete the details of the item before you can investigate.", false},
        {5, "You must enter corrective and preventive actions before you can initiate any actions.", true},
        {6, "You must determine actions and root cause before feedback can be provided to anyone.", true},
        {7, "You must determine actions, root cause and complete a close out report before the item can be closed.", true},
    };
    for (const Case& c : cases) {
        // The status name goes into the title as given: status 3 is passed as "Name 3" and the
        // title ends in "- Name 3".
        const AIHStatusRefusal r = CheckAIHStatus(c.status, QStringLiteral("Name %1").arg(c.status), none);
        EXPECT_TRUE(r.refused) << c.status;
        EXPECT_EQ(r.text, QLatin1String(c.text)) << c.status;
        EXPECT_EQ(r.title, QStringLiteral("ZAV - Accident/Incident/Hazard - Name %1").arg(c.status));
        EXPECT_EQ(r.warning, c.warning) << c.status;
    }
    // The texts are filled in step by step. Details and both actions are enough for 4 and 5,
    // status 6 also wants the root cause, and 7 the close-out report on top.
    AIHStatusTexts some;
    some.details = QStringLiteral("Fall");
    some.correctiveAction = QStringLiteral("Rail");
    some.preventiveAction = QStringLiteral("Audit");
    EXPECT_FALSE(CheckAIHStatus(4, QString(), some).refused);
    EXPECT_FALSE(CheckAIHStatus(5, QString(), some).refused);
    EXPECT_TRUE(CheckAIHStatus(6, QString(), some).refused) << "no root cause";
    some.rootCause = QStringLiteral("Wet");
    EXPECT_FALSE(CheckAIHStatus(6, QString(), some).refused);
    EXPECT_TRUE(CheckAIHStatus(7, QString(), some).refused) << "no close-out report";
    EXPECT_TRUE(CheckAIHCloseTexts(some).refused);
    EXPECT_EQ(CheckAIHCloseTexts(some).title, QStringLiteral("ZAV - Close Item"));
    some.closeoutReport = QStringLiteral(" ");
    EXPECT_FALSE(CheckAIHCloseTexts(some).refused) << "blanks pass as typed";
    EXPECT_FALSE(CheckAIHStatus(7, QString(), some).refused);
    // A status without a rule is let through, even with every text empty.
    EXPECT_FALSE(CheckAIHStatus(8, QString(), none).refused);
}

TEST(HSEDetailsRulesTest, OpenActionsRefuseAClose)
{
    // The count has three outcomes: 0 lets the close go on, 2 refuses and puts the number in the
    // text, and -1 refuses with no text, so a caller must test refused and not the text.
    EXPECT_FALSE(CheckAIHOpenActions(0).refused);
    const AIHStatusRefusal two = CheckAIHOpenActions(2);
    EXPECT_TRUE(two.refused);
    EXPECT_EQ(two.text, QStringLiteral("You cannot close this item with 2 corrective actions still not complete."));
    EXPECT_EQ(two.title, QStringLiteral("ZAV - Close Item"));
    const AIHStatusRefusal failed = CheckAIHOpenActions(-1);
    EXPECT_TRUE(failed.refused) << "a count that failed closes nothing";
    EXPECT_TRUE(failed.text.isEmpty()) << "the count said why";
}

TEST(HSEDetailsRulesTest, KeysAndDates)
{
    // Tab, line feed and carriage return are kept out of a one-line box. Other control codes such
    // as backspace (8) must pass, or editing keys would stop working.
    for (int code : {9, 10, 13})
        EXPECT_FALSE(AIHLineBoxTakesChar(code)) << code;
    for (int code : {-1, 3, 8, 22, 32, 65, 127})
        EXPECT_TRUE(AIHLineBoxTakesChar(code)) << code;
    // Blanks around a year-month-day answer are ignored. An answer that is no date, or none at
    // all, gives an invalid QDate rather than an error, so callers must check isValid.
    EXPECT_EQ(AIHDateOfAnswer(QStringLiteral(" 2025-12-31 ")), QDate(2025, 12, 31));
    EXPECT_FALSE(AIHDateOfAnswer(QStringLiteral("yesterday")).isValid());
    EXPECT_FALSE(AIHDateOfAnswer(QString()).isValid());
    // An empty date has two forms, the kNoDate value and an invalid QDate, and isNoDate accepts
    // both. An old but real date such as 1930 must not be taken for one.
    EXPECT_TRUE(ui::isNoDate(ui::kNoDate));
    EXPECT_TRUE(ui::isNoDate(QDate()));
    EXPECT_FALSE(ui::isNoDate(QDate(1930, 1, 2)));
}

}  // namespace
