/*
 * Runs the functions that read, count, search and save rows of tblZAV_ActionsRegister, with the
 * alerts and list filters that go with them, against a test database. Tests lay down rows with
 * addAction or saveRow, call the function, then compare stored columns through field() and
 * messages through boxes() or prompt(). Saving depends on the row as it was read earlier:
 * SaveActionRow compares it with the window's values and the stored row to tell one user's changes
 * from another's. Tests of ordinary saves read that row just beforehand, while the stale ones keep
 * an older copy.
 */
#include "ActionsFixture.h"

#include "actionservice/ActionsRegister.h"
#include "core/ConfigStores.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "support/TestClock.h"
#include "platform/sys/Dates.h"

#include <gtest/gtest.h>

namespace actionstest {
namespace {

using zav::ActionRecord;

class ActionRecordsTest : public ActionsTest
{
protected:
    // The writers as an Administrator runs them: every field open.
    void SetUp() override
    {
        ActionsTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, not this one. Without
        // this check the login below would go on with a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(9, QStringLiteral("Ann Admin"), QString(), zav::kLevelAdministrator);
        logIn(9, QStringLiteral("Ann Admin"), zav::kLevelAdministrator);
    }
};

TEST_P(ActionRecordsTest, DetailsOfAnImprovementActionCarryItsJoinsAndParent)
{
    // The action holds only ids for its location, department, project and type. The names expected
    // further down must therefore come from the joined tables, and a join on the wrong column
    // would show as a wrong or empty name.
    Action a;
    a.id = 4;
    a.sir = 5;
    a.location = 2;
    a.department = 1;
    a.project = 1;
    a.type = 1;
    a.priority = 3;
    a.byWho = QStringLiteral("Ann Lee");
    a.byWhen = QStringLiteral("2026-02-01");
    a.closed = 1;
    a.dateClosed = QStringLiteral("2026-02-03");
    a.reply = QStringLiteral("Done");
    addAction(a);

    ActionRecord r;
    // The record starts with an old title, so the check below also shows that loading overwrites
    // what the caller left in it.
    r.ActionTitle = QStringLiteral("left over");
    zav::GetActionDetails(4, r);
    EXPECT_EQ(r.ActionID, 4);
    EXPECT_EQ(r.ActionTitle, QStringLiteral("Fix it"));
    // The expected dates go through the same toShortDate as the loaded ones, so the test does not
    // depend on how a short date is written.
    EXPECT_EQ(r.DateRaised, zav::sys::toShortDate(QStringLiteral("2026-01-10")));
    EXPECT_EQ(r.ByWhen, zav::sys::toShortDate(QStringLiteral("2026-02-01")));
    EXPECT_EQ(r.DateClosed, zav::sys::toShortDate(QStringLiteral("2026-02-03")));
    EXPECT_EQ(r.Location, QStringLiteral("Perth"));
    EXPECT_EQ(r.LocationID, 2);
    EXPECT_EQ(r.DepartmentName, QStringLiteral("Works"));
    EXPECT_EQ(r.ProjectNumber, QStringLiteral("J-100"));
    EXPECT_EQ(r.ProjectName, QStringLiteral("Bridge"));
    EXPECT_EQ(r.ActionType, QStringLiteral("Corrective"));
    EXPECT_EQ(r.SystemName, QStringLiteral("Quality"));
    EXPECT_EQ(r.ParentID, 5);
    EXPECT_EQ(r.ParentReference, QStringLiteral("IR-005"));
    // The stored level 3 is read back as a word. Saving goes the other way: High is stored as 2
    // and Critical as 3.
    EXPECT_EQ(r.Priority, QStringLiteral("Critical"));
    EXPECT_TRUE(r.Closed);
    EXPECT_EQ(r.ActionReply, QStringLiteral("Done"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ActionRecordsTest, DetailsOfMissingActionOrParentStayEmpty)
{
    Action a;
    a.id = 2;
    a.module = 6;
    a.ih = 44;  // incident row deleted
    addAction(a);
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET fLocationID = NULL, fDepartmentID = NULL"));

    ActionRecord r;
    zav::GetActionDetails(2, r);
    // The row still stores 44, but the loaded parent id is 0: an id whose incident is gone is not
    // handed on.
    EXPECT_EQ(r.ParentID, 0);
    EXPECT_TRUE(r.ParentReference.isEmpty());
    EXPECT_EQ(r.LocationID, 0);
    EXPECT_EQ(r.DepartmentID, 0);
    EXPECT_EQ(r.ActionTitle, QStringLiteral("Fix it"));  // the load went on past the Null ids

    ActionRecord none;
    none.ByWho = QStringLiteral("x");
    zav::GetActionDetails(99, none);
    // The id asked for is kept even when no such action exists, so ActionID does not tell a caller
    // that a row was found. The old ByWho is cleared all the same.
    EXPECT_EQ(none.ActionID, 99);
    EXPECT_TRUE(none.ByWho.isEmpty());
    EXPECT_TRUE(none.ActionTitle.isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(ActionRecordsTest, OpenActionsCountOnlyOpenRowsOfTheParent)
{
    // For improvement parent 5 only rows 1 and 2 count. A reply does not close an action, so row 2
    // stays in; row 3 is closed, row 4 belongs to parent 7, and row 5 has the number 5 as an
    // incident, not as an improvement.
    addAction({.id = 1, .module = 4, .sir = 5});
    addAction({.id = 2, .module = 4, .reply = QStringLiteral("answered"), .sir = 5});
    addAction({.id = 3, .module = 4, .closed = 1, .sir = 5});
    addAction({.id = 4, .module = 4, .sir = 7});
    addAction({.id = 5, .module = 6, .ih = 5});
    addAction({.id = 6, .module = 2});

    using zav::ZavModule;
    struct Case
    {
        ZavModule module;
        int parent;
        int expected;
    };
    const ZavModule improvement = ZavModule::NonConformanceAndImprovement;
    const ZavModule incident = ZavModule::AccidentIncidentAndHazard;
    const ZavModule review = ZavModule::LeadershipAndCommitment;
    // Parent 0 of the review module gives 0 although row 6 is an open review action, and a
    // negative parent gives 0 as well, with no message.
    for (const Case& c : {Case{improvement, 5, 2}, Case{improvement, 7, 1}, Case{incident, 5, 1}, Case{review, 0, 0},
                          Case{review, 5, 0}, Case{improvement, -1, 0}, Case{ZavModule::RiskAndOpportunity, 9, 0}})
        EXPECT_EQ(zav::GetOpenActions(c.module, c.parent), c.expected) << zav::ModuleNo(c.module) << "/" << c.parent;
    EXPECT_TRUE(boxes().isEmpty());

    // A count that fails is told apart from none open.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ActionsRegister"));
    // Callers must tell -1 from 0, or a failed count would look like a parent with nothing left
    // open. The table is gone from here on, so nothing after this may read it.
    EXPECT_EQ(zav::GetOpenActions(improvement, 5), -1);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Get Open Actions|Error ("))) << boxes().first().toStdString();
}

TEST_P(ActionRecordsTest, CheckActionsMatchesWholeNameAndDueDates)
{
    // The due dates are set relative to today, so the cases hold on whatever day the test runs.
    const QDate today = zav::sys::today();
    addAction({.id = 1, .module = 4, .byWho = QStringLiteral("Joanne Smith"), .byWhen = iso(today.addDays(2))});
    // The apostrophe in this name would end the text early in a query that pasted it between
    // single quotes unescaped.
    addAction({.id = 2, .module = 6, .byWho = QStringLiteral("Tom O'Neill"), .byWhen = iso(today.addDays(3))});
    addAction({.id = 3, .module = 2, .byWho = QStringLiteral("Ann"), .byWhen = iso(today.addDays(-5))});
    // A reply takes an action off the person's list here, although GetOpenActions still counts an
    // answered action as open.
    addAction({.id = 4, .module = 3, .byWho = QStringLiteral("Bo"), .byWhen = iso(today.addDays(-5)),
               .reply = QStringLiteral("on it")});
    addAction({.id = 5, .module = 3, .byWho = QStringLiteral("Cy"), .byWhen = {}});

    struct Case
    {
        zav::ZavModule kind;
        const char* name;
        bool dueSoon;
        bool expected;
    };
    // The kind need not equal the row's module: CorrectiveAction finds Joanne's action in module 4
    // and Cy's in module 3, and ISOCompliance finds Tom's in module 6. Review actions stand apart:
    // Ann's is found under LeadershipAndCommitment and not under CorrectiveAction.
    const Case cases[] = {
        {zav::ZavModule::CorrectiveAction, "Joanne Smith", true, true},   // due in two days
        {zav::ZavModule::CorrectiveAction, "joanne smith", false, true},  // any case
        {zav::ZavModule::CorrectiveAction, "Ann", false, false},          // no part of a longer name, and Ann's action is a review one
        {zav::ZavModule::LeadershipAndCommitment, "Ann", true, true},             // overdue counts as due soon
        {zav::ZavModule::LeadershipAndCommitment, "Joanne Smith", false, false},
        {zav::ZavModule::ISOCompliance, "Tom O'Neill", false, true},
        {zav::ZavModule::RiskAndOpportunity, "Tom O'Neill", true, false},  // due in three days
        {zav::ZavModule::CorrectiveAction, "Bo", false, false},         // answered
        {zav::ZavModule::CorrectiveAction, "Cy", true, false},          // no date is never due
        {zav::ZavModule::CorrectiveAction, "Cy", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zav::CheckActions(c.kind, QString::fromUtf8(c.name), c.dueSoon), c.expected)
            << zav::ModuleNo(c.kind) << " " << c.name << " " << c.dueSoon;
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ActionRecordsTest, DueSoonIsBeforeTheThirdDayOnOverTheYearsEnd)
{
    for (const auto& c : zavtest::kDueSoonCases) {
        // The clock needs a name so that it lives to the end of the pass. As an unnamed temporary
        // it would be destroyed before CheckActions asks for the date. With today at 30 December,
        // 1 January is due soon and 2 January is not.
        const zav::sys::FixedClock clock(c.today);
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " due " + c.due);
        // Each pass stores its action as id 1 again, so the previous one has to go first; its due
        // date could otherwise answer for this case too.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_ActionsRegister"));
        addAction({.id = 1, .module = 4, .byWho = QStringLiteral("Ann Lee"), .byWhen = QLatin1String(c.due)});
        EXPECT_EQ(zav::CheckActions(zav::ZavModule::CorrectiveAction, QStringLiteral("Ann Lee"), true), c.soon);
        // Without the due-soon limit the same action is found, so a false result above can come
        // only from its date.
        EXPECT_TRUE(zav::CheckActions(zav::ZavModule::CorrectiveAction, QStringLiteral("Ann Lee"), false));
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// The row writer as the dialog calls it, with the row read just before.
int saveRow(int id, const zav::ActionValues& v, int issuerID)
{
    // An id of 0 means a new action, for which there is no row to read. For a stored action the
    // row is read right before the save, so no change by another user can lie between; tests of
    // stale saves call SaveActionRow themselves.
    zav::ActionRowRead read = zav::ReadRowAsRead(QStringLiteral("tblZAV_ActionsRegister"), QStringLiteral("ActionID"), id);
    return zav::SaveActionRow(id, v, issuerID, read);
}

// A complete improvement action that each test alters only where it matters. ParentID is one field
// for every module, and the save picks the link column from ModuleNo: module 4 with parent 5 fills
// fSIRID, module 2 with parent 3 fills fMeetingID.
zav::ActionValues values()
{
    zav::ActionValues v;
    v.ModuleNo = 4;
    v.DateRaised = QStringLiteral("2026-03-01");
    v.SystemID = 2;
    v.LocationID = 2;
    v.DepartmentID = 1;
    v.ProjectID = 1;
    v.ParentID = 5;
    // The tabs and the end space are there to be cleaned: the tab between the words becomes a
    // space and the ends are trimmed, which leaves "Check valves".
    v.ActionTitle = QStringLiteral("\tCheck\tvalves ");
    v.ActionDescription = QStringLiteral("All of them");
    v.ActionTypeID = 1;
    v.ByWho = QStringLiteral("Ann Lee");
    v.ByWhoEmail = QStringLiteral("ann@example.com");
    v.ByDepartment = QStringLiteral("Perth");
    v.ByWhen = QStringLiteral("2026-03-15");
    v.Priority = QStringLiteral("High");
    return v;
}

TEST_P(ActionRecordsTest, SaveAddsWithNextKeyAndCleansTexts)
{
    addAction({.id = 1});
    addAction({.id = 7});
    const int id = saveRow(0, values(), 11);
    // The new key is the highest one plus one: with 1 and 7 stored it is 8, neither the gap at 2
    // nor the row count plus one.
    ASSERT_EQ(id, 8);
    EXPECT_EQ(field(8, QStringLiteral("ActionTitle")).toString(), QStringLiteral("Check valves"));
    EXPECT_EQ(field(8, QStringLiteral("fSIRID")).toInt(), 5);
    EXPECT_EQ(field(8, QStringLiteral("fIHID")).toInt(), 0);
    EXPECT_EQ(field(8, QStringLiteral("fIssuedBy")).toInt(), 11);
    EXPECT_EQ(field(8, QStringLiteral("PriorityLevel")).toInt(), 2);
    EXPECT_EQ(field(8, QStringLiteral("Closed")).toInt(), 0);
    EXPECT_EQ(field(8, QStringLiteral("fQADocID")).toInt(), 0);

    ActionRecord r;
    zav::GetActionDetails(8, r);
    EXPECT_EQ(r.ParentReference, QStringLiteral("IR-005"));
    EXPECT_EQ(r.ByWho, QStringLiteral("Ann Lee"));
}

// Follows one action through several saves. The issuer is replaced only when the assignee changes,
// and an empty assignee or a negative parent leaves the stored value alone.
TEST_P(ActionRecordsTest, SaveUpdatesKeepsAssignmentAndIssuerRules)
{
    const int id = saveRow(0, values(), 11);
    ASSERT_EQ(id, 1);

    zav::ActionValues v = values();
    v.ByWho = QStringLiteral("Ann Lee");  // same assignee: issuer kept
    EXPECT_EQ(saveRow(id, v, 12), id);
    EXPECT_EQ(field(id, QStringLiteral("fIssuedBy")).toInt(), 11);

    v.ByWho = QStringLiteral("ann lee");  // changed, if only in case
    // Here the names are compared by exact case, unlike in CheckActions, so "ann lee" counts as a
    // new assignee and user 12 becomes the issuer.
    EXPECT_EQ(saveRow(id, v, 12), id);
    EXPECT_EQ(field(id, QStringLiteral("fIssuedBy")).toInt(), 12);

    v.ByWho.clear();  // no un-assigning here
    v.ByWhen = QStringLiteral("2030-01-01");
    v.Closed = true;
    v.DateClosed = QStringLiteral("2026-04-01");
    EXPECT_EQ(saveRow(id, v, 13), id);
    EXPECT_EQ(field(id, QStringLiteral("ByWho")).toString(), QStringLiteral("ann lee"));
    // With no assignee given the due date is left alone too: 2030-01-01 is dropped and 2026-03-15
    // stays. Closed, sent in the same save, is stored.
    EXPECT_EQ(field(id, QStringLiteral("ByWhen")).toString(), QStringLiteral("2026-03-15"));
    EXPECT_EQ(field(id, QStringLiteral("ByWhoEmail")).toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(field(id, QStringLiteral("Closed")).toInt(), 1);

    v.Closed = false;  // reopening keeps the closing date
    v.ParentID = -1;   // move refused: parent kept
    EXPECT_EQ(saveRow(id, v, 13), id);
    EXPECT_EQ(field(id, QStringLiteral("Closed")).toInt(), 0);
    EXPECT_EQ(field(id, QStringLiteral("DateClosed")).toString(), QStringLiteral("2026-04-01"));
    EXPECT_EQ(field(id, QStringLiteral("fSIRID")).toInt(), 5);
    // Values that are kept instead of written raise no message, and the save still returns the id.
    // A caller cannot learn from the result that part of its input was passed over.
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(ActionRecordsTest, SaveOfReviewActionForcesSystemAndJob)
{
    zav::ActionValues v = values();
    v.ModuleNo = 2;
    v.ParentID = 3;
    const int id = saveRow(0, v, 1);
    ASSERT_EQ(id, 1);
    // values() asks for system 2 and project 1, but a review action is stored with -1 and 0
    // whatever the caller sends.
    EXPECT_EQ(field(id, QStringLiteral("fSystemID")).toInt(), -1);
    EXPECT_EQ(field(id, QStringLiteral("fProjectID")).toInt(), 0);
    EXPECT_EQ(field(id, QStringLiteral("fMeetingID")).toInt(), 3);
    EXPECT_EQ(field(id, QStringLiteral("fSIRID")).toInt(), 0);
}

TEST_P(ActionRecordsTest, SaveOfVanishedActionFailsAndSaysSo)
{
    EXPECT_EQ(saveRow(42, values(), 1), 0);
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().boxes().front().title, QStringLiteral("ZAV - Save Action"));
    // An invalid QVariant stands for no row: a save with an id that is not stored fails and does
    // not add the action instead.
    EXPECT_EQ(field(42, QStringLiteral("ActionID")), QVariant());
}

// A date no one could read back is refused naming its field; nothing of the
// save is stored.
TEST_P(ActionRecordsTest, ADateThatIsNoDateIsRefusedNamingItsField)
{
    using zav::ActionValues;
    struct Case
    {
        const char* field;
        // The pointer to member lets each case spoil one field of an otherwise good action.
        QString ActionValues::*member;
        const char* text;
    };
    // The first and third dates have the right form but name no real day. The last is a real day
    // in another form than year-month-day, and it is refused as well.
    const Case cases[] = {
        {"DateRaised", &ActionValues::DateRaised, "2026-02-30"},
        {"ByWhen", &ActionValues::ByWhen, "garbage"},
        {"DateClosed", &ActionValues::DateClosed, "2026-13-01"},
        {"DateClosed", &ActionValues::DateClosed, "31/12/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Boxes from the case before would otherwise add to the count checked below.
        prompt().clear();
        ActionValues v = values();
        v.Closed = true;
        v.DateClosed = QStringLiteral("2026-04-01");
        // This must follow the line that sets a good closing date, or that date would overwrite
        // the bad one in the DateClosed cases.
        v.*c.member = QString::fromLatin1(c.text);
        EXPECT_EQ(saveRow(0, v, 11), 0);
        ASSERT_EQ(prompt().boxCount(), 1);
        EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Action"));
        EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("%1 \"%2\" is not a date.")
                                                            .arg(QLatin1String(c.field), QLatin1String(c.text))))
            << prompt().lastBox().text.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT ActionID FROM tblZAV_ActionsRegister")), 0);
    }
}

TEST_P(ActionRecordsTest, AStaleSaveWritesOnlyWhatTheWindowChanged)
{
    const int id = saveRow(0, values(), 11);
    ASSERT_EQ(id, 1);
    ActionRecord shown;
    zav::GetActionDetails(id, shown);
    // Fatal, because a save that is handed no stored row is refused, and the checks below would
    // then fail for the wrong reason.
    ASSERT_FALSE(shown.StoredRow.isEmpty());

    // Another user replies and re-dates the action after the window read it.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ActionReply = 'Valves replaced', "
                               "ByWhen = '2026-03-20' WHERE ActionID = 1"));

    // The window writes everything it shows: only the priority was changed.
    zav::ActionValues v = values();
    v.Priority = QStringLiteral("Critical");
    zav::ActionRowRead read{shown.StoredRow};
    // Three versions of each field meet here: as read, as shown in the window, and as stored now.
    // The priority went from 2 to 3 in the window only, so it is written. The due date in the
    // window is still the 15th as read, so the other user's 20th stays, and so does the reply.
    EXPECT_EQ(zav::SaveActionRow(id, v, 12, read), id);
    EXPECT_FALSE(read.changedMeanwhile);
    EXPECT_EQ(field(id, QStringLiteral("PriorityLevel")).toInt(), 3);
    EXPECT_EQ(field(id, QStringLiteral("ActionReply")).toString(), QStringLiteral("Valves replaced"));
    EXPECT_EQ(field(id, QStringLiteral("ByWhen")).toString(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(field(id, QStringLiteral("fIssuedBy")).toInt(), 11) << "the assignee was not changed";
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    // The window's next save, still showing no reply, keeps the reply too.
    v.ActionTitle = QStringLiteral("Check all valves");
    // The same read object is used again. Had the first save put the other user's reply into it as
    // the value shown, the empty reply in v would now look like a deletion. The window's own
    // earlier priority change must not count as someone else's either.
    EXPECT_EQ(zav::SaveActionRow(id, v, 12, read), id);
    EXPECT_EQ(field(id, QStringLiteral("ActionTitle")).toString(), QStringLiteral("Check all valves"));
    EXPECT_EQ(field(id, QStringLiteral("ActionReply")).toString(), QStringLiteral("Valves replaced"));
}

TEST_P(ActionRecordsTest, AStaleSaveOfAFieldChangedMeanwhileIsRefused)
{
    const int id = saveRow(0, values(), 11);
    ASSERT_EQ(id, 1);
    ActionRecord shown;
    zav::GetActionDetails(id, shown);
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET PriorityLevel = 0 WHERE ActionID = 1"));

    zav::ActionValues v = values();
    v.Priority = QStringLiteral("Critical");
    v.ActionReply = QStringLiteral("Done");
    zav::ActionRowRead read{shown.StoredRow};
    // Both sides changed the same field: it was read as 2, the window wants 3 and the table now
    // holds 0. The save is refused as a whole, so the reply is not stored either, though nobody
    // else touched it.
    EXPECT_EQ(zav::SaveActionRow(id, v, 12, read), 0);
    EXPECT_TRUE(read.changedMeanwhile);
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Action"));
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("Another user changed this record meanwhile, so nothing was stored."));
    EXPECT_EQ(field(id, QStringLiteral("PriorityLevel")).toInt(), 0);
    EXPECT_EQ(field(id, QStringLiteral("ActionReply")).toString(), QString()) << "nothing of the save is stored";

    // A vanished action is no change by another user.
    zav::ActionRowRead gone{shown.StoredRow};
    EXPECT_EQ(zav::SaveActionRow(42, v, 12, gone), 0);
    // Both failures return 0, and changedMeanwhile tells them apart: it is set for a conflict and
    // stays false when the action no longer exists.
    EXPECT_FALSE(gone.changedMeanwhile);
}

// A stored action is never written over without the row as read: such a save
// would put back whatever another user stored since.
TEST_P(ActionRecordsTest, ASaveWithoutTheRowAsReadWritesNothing)
{
    const int id = saveRow(0, values(), 11);
    ASSERT_EQ(id, 1);
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ActionReply = 'Valves replaced' WHERE ActionID = 1"));
    zav::ActionValues v = values();
    v.ActionTitle = QStringLiteral("Check all valves");
    zav::ActionRowRead none;
    // The id is valid and the values are good, but with an empty read the save cannot tell what
    // the window changed, so it refuses.
    EXPECT_EQ(zav::SaveActionRow(id, v, 12, none), 0);
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Action"));
    EXPECT_TRUE(prompt().lastBox().text.contains(QStringLiteral("nothing was stored")))
        << prompt().lastBox().text.toStdString();
    EXPECT_EQ(field(id, QStringLiteral("ActionTitle")).toString(), QStringLiteral("Check valves"));
    EXPECT_EQ(field(id, QStringLiteral("ActionReply")).toString(), QStringLiteral("Valves replaced"));

    // The row of another action is no row as read either.
    zav::ActionRowRead other = zav::ReadRowAsRead(QStringLiteral("tblZAV_ActionsRegister"), QStringLiteral("ActionID"), 1);
    ASSERT_EQ(saveRow(0, values(), 11), 2);
    // The row in other was read from action 1. Action 2 was made from the same values, yet the
    // save is refused, so a caller must keep each row with the action it was read for.
    EXPECT_EQ(zav::SaveActionRow(2, v, 12, other), 0);
    EXPECT_EQ(field(2, QStringLiteral("ActionTitle")).toString(), QStringLiteral("Check valves"));
}

TEST_P(ActionRecordsTest, AlertsFollowPriorityAndClosing)
{
    // PriorityAlertLevel is the lowest priority a user is alerted for. User 1 has 3 and gets
    // Critical only; user 2 has 1 and gets Medium as well.
    for (int user : {1, 2})
        insert(QStringLiteral("tblZAV_UserAccess"), {{"UserID", user},
                                                    {"UserName", QStringLiteral("U%1").arg(user)},
                                                    {"PriorityAlertLevel", user == 1 ? 3 : 1},
                                                    {"RiskAlertLevel", -1},
                                                    {"ZAVAccessLevel", 0},
                                                    {"Active", 1}});
    addAction({.id = 1, .priority = 3});
    addAction({.id = 2, .priority = 2});
    // Gives the alerted users of an action as one text such as "1,2", sorted so that the order of
    // insertion does not matter. An empty text means no alerts.
    const auto alerts = [this](int action) {
        zav::db::Recordset rs;
        rs.open(conn(), QStringLiteral("SELECT fUserID FROM tblZAV_UserAlerts WHERE fActionID = ? ORDER BY fUserID"),
                {action});
        QStringList users;
        for (; !rs.eof(); rs.moveNext())
            users << rs.text(QStringLiteral("fUserID"));
        return users.join(QLatin1Char(','));
    };
    // A new High action raises no alert, although user 2's level would admit it, while the new
    // Critical one below alerts both users.
    zav::UpdateActionAlerts(true, 2, QStringLiteral("High"), QString(), false);
    EXPECT_EQ(alerts(2), QString());
    zav::UpdateActionAlerts(true, 1, QStringLiteral("Critical"), QString(), false);
    EXPECT_EQ(alerts(1), QStringLiteral("1,2"));
    zav::UpdateActionAlerts(false, 1, QStringLiteral("Low"), QStringLiteral("Critical"), false);
    EXPECT_EQ(alerts(1), QString());  // no user's threshold admits Low
    // Changing the priority of a stored action works the alerts out anew: going from High to
    // Medium gives user 2 an alert, where adding the action as High gave none.
    zav::UpdateActionAlerts(false, 2, QStringLiteral("Medium"), QStringLiteral("High"), false);
    EXPECT_EQ(alerts(2), QStringLiteral("2"));
    // The priority stays Medium, so only the closing flag can have removed the alert.
    zav::UpdateActionAlerts(false, 2, QStringLiteral("Medium"), QStringLiteral("Medium"), true);
    EXPECT_EQ(alerts(2), QString());
}

TEST_P(ActionRecordsTest, ResetGivesEachInstanceItsSwitches)
{
    // The reset takes its location and project from these saved settings. The name is stored with
    // spaces around it and still leads to location 2.
    zav::SaveRegSetting(QStringLiteral(" Perth "), QStringLiteral("Location"));
    zav::SaveRegSetting(QStringLiteral("J-1"), QStringLiteral("ProjectNo"));
    // The filter is a global that keeps its values between calls. Both fields are set beforehand
    // to show what a reset touches: the department stays, while flag 9 has to go off again.
    zav::gSIRActionsFilter.ByDepartment = QStringLiteral("kept");
    zav::gSIRActionsFilter.Flags[9] = true;
    zav::ResetSIRActionsFilter();
    const auto& f = zav::gSIRActionsFilter;
    EXPECT_EQ(f.LocationID, 2);
    EXPECT_EQ(f.ProjectNo, QStringLiteral("J-1"));
    EXPECT_EQ(f.ByDepartment, QStringLiteral("kept"));
    EXPECT_EQ(f.PrioritySet, QStringLiteral("0123"));
    EXPECT_TRUE(f.IncludeClosed);
    EXPECT_EQ(f.RaisedFrom, QDate(1930, 1, 1));
    EXPECT_EQ(f.ActionByTo, zav::sys::today());
    EXPECT_EQ(f.ClosedTo, QDate(2029, 1, 1));
    // All sixteen switches are checked, so the reset must turn off the others as well as turn on 3
    // and 12.
    for (int i = 0; i <= 15; ++i)
        EXPECT_EQ(f.Flags[i], i == 3 || i == 12) << i;
    // The corrective actions list has defaults of its own: closed actions are left out, and
    // switches 12, 13 and 14 are on.
    zav::ResetCorrectiveActionsFilter();
    EXPECT_FALSE(zav::gCorrectiveActionsFilter.IncludeClosed);
    EXPECT_TRUE(zav::gCorrectiveActionsFilter.Flags[12] && zav::gCorrectiveActionsFilter.Flags[13]
                && zav::gCorrectiveActionsFilter.Flags[14]);
}

// Parameterized tests run only when they are instantiated; without this line none of the cases
// above would run.
ZAV_INSTANTIATE_DB_TEST(ActionRecordsTest);

}  // namespace
}  // namespace actionstest
