// The batches as the dashboard runs them: the question, the walk over the
// panel's grid and the panel's reload.
#include "NoticesFixture.h"

#include "actions/CorrectiveActionsPanel.h"
#include "actionservice/ActionsGrid.h"
#include "core/Globals.h"
#include "improvements/ImprovementsGrid.h"
#include "improvements/ImprovementsPanel.h"
#include "improvements/SIRFilter.h"
#include "mail/InstallNotifications.h"
#include "mail/NoticeBatches.h"
#include "platform/mail/Mailer.h"
#include "platform/ui/DataGrid.h"
#include "review/LeadershipPanel.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

#include <QDir>
#include <QPlainTextEdit>

#include <gtest/gtest.h>
#include <vector>
#include <memory>
#include <tuple>

namespace noticestest {

namespace {

using zav::CorrectiveActionsPanelView;
using zav::frmZAV;

// Drives the batches through a real form, with the rows stored in the database and loaded by the
// panels. Rows and panel registrations must therefore be in place before open() or openRequests()
// builds the form. The registry, the sort orders, the filter and the installed send functions are
// global, so SetUp sets them afresh and TearDown clears up after each test.
class NoticeBatchesTest : public NoticesTest
{
protected:
    void SetUp() override
    {
        NoticesTest::SetUp();
        // The base may have skipped the test or failed, and both only return from its own SetUp.
        // Without this check the inserts below would run without a usable fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Clearing comes first, as it would otherwise remove the panels registered just below.
        zav::ClearShellRegistry();
        zav::ResetShellGlobals();
        zav::gActionsSortOrder = QStringLiteral("DEFAULT");
        zav::gCurrentUser.ZAVAccessLevel = zav::kLevelAdministrator;
        zav::RegisterDashboardPanel(zav::ZavModule::CorrectiveAction, zav::CorrectiveActionsPanel());
        zav::InstallImprovementsPanel();
        zav::gSIRSortOrder = QStringLiteral("SIRReference");
        zav::gSIRFilter = zav::SIRFilter();
        zav::InstallNotifications();
        // User 61 is the one whom the tests expect to find alerted, and who also receives the
        // information copy of the corrective actions.
        addMailUser(61, QStringLiteral("Watt Wes"), QStringLiteral("w"), 0);
        // Action 71 is raised a day after 72 and is expected on row 0 of the grid under the
        // default order. Both belong to the same user's watch but go to different people, so a
        // full batch makes two requests.
        addAction({.id = 71, .title = QStringLiteral("First"), .description = QStringLiteral("First details"),
                   .raised = QStringLiteral("2026-01-13"), .byWho = QStringLiteral("Ash A"),
                   .byWhoEmail = address(QStringLiteral("a")), .priority = 1, .sir = 5});
        addAction({.id = 72, .title = QStringLiteral("Second"), .raised = QStringLiteral("2026-01-12"),
                   .byWho = QStringLiteral("Birch B"), .byWhoEmail = address(QStringLiteral("b")), .priority = 1,
                   .sir = 5});
    }

    void TearDown() override
    {
        // The form goes before the registry from which its panels came. Googletest calls TearDown
        // even when SetUp returned early; the board is then still null, and resetting it does
        // nothing.
        board.reset();
        zav::ClearShellRegistry();
        // Both send functions are emptied so that none installed here stays behind for a later
        // test.
        zav::SetIssueCorrectiveActions({});
        zav::improvementsPanelHooks().issueSIRs = {};
        zav::gSIRSortOrder = zav::kDefaultSortOrder;
        NoticesTest::TearDown();
    }

    // An improvement request issued (status 2) or raised (1) to a person,
    // with an address when local is given.
    void addRequest(int id, const char* to, const char* local, int status = 2)
    {
        // No address is given as an empty string, not as a null pointer, because the first
        // character of local is read. The other fields are the same for each request, so the tests
        // tell them apart by id, recipient and status.
        insert(QStringLiteral("tblZAV_ImprovementsRegister"),
               {{"SIRID", id},
                {"SIRReference", QStringLiteral("IR-%1").arg(id)},
                {"fSIRStatusID", status},
                {"DateRaised", "2026-01-10"},
                {"SIRInitiator", "Site Office"},
                {"SIRDetails", "Guard missing"},
                {"IssuedTo", QString::fromLatin1(to)},
                {"IssuedEmailContact", *local ? address(QLatin1String(local)) : QString()},
                {"IssuedDate", "2026-01-11"},
                {"ResponseDue", "2026-01-25"},
                {"RiskLevel", 2},
                {"fSystemID", 1}});
    }

    // Builds a new form on each call, which destroys the one before; panel pointers taken from
    // that one must not be used again. The check is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value, so callers test the result for null themselves.
    zav::ImprovementsPanelView* openRequests()
    {
        board = std::make_unique<frmZAV>();
        zav::ImprovementsPanelView* requests = zav::ImprovementsPanelView::find(*board);
        EXPECT_NE(requests, nullptr);
        board->ShowPanel(4);
        return requests;
    }

    // The counterpart of openRequests() for the corrective actions. It leaves its panel in view
    // instead of returning it, and being void it can use ASSERT_NE.
    void open()
    {
        board = std::make_unique<frmZAV>();
        view = CorrectiveActionsPanelView::find(*board);
        ASSERT_NE(view, nullptr);
        board->ShowPanel(8);
    }

    std::unique_ptr<frmZAV> board;
    // Found inside board and valid only as long as that form. openRequests() replaces the form
    // without updating this pointer, so open() has to run again before view is used.
    CorrectiveActionsPanelView* view = nullptr;
};

TEST_P(NoticeBatchesTest, CancelAtTheQuestionSendsAndRecordsNothing)
{
    open();
    // A reload would move the current row to 0, as the next test shows, so starting from row 1
    // makes a reload visible.
    view->grid()->setCurrentRow(1);
    prompt().queueAnswer(zav::ui::Answer::Cancel);

    // Takes the dashboard's way in, through the registered panel. The next test calls the
    // installed send function directly.
    zav::FindDashboardPanel(zav::ZavModule::CorrectiveAction)->sendAll(*board);

    ASSERT_EQ(prompt().boxCount(), 1);
    const auto& box = prompt().lastBox();
    EXPECT_EQ(box.title, QStringLiteral("ZAV - Send Corrective Actions"));
    EXPECT_EQ(box.text, QStringLiteral("Do you wish to view the Corrective Action request emails before sending?"));
    EXPECT_EQ(box.buttons, zav::ui::Buttons::YesNoCancel);
    EXPECT_EQ(box.icon, zav::ui::Icon::Question);
    // Of Yes, No and Cancel the second is No, the answer that sends without showing the mails
    // first.
    EXPECT_EQ(box.defaultButton, zav::ui::DefaultButton::Second);
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_TRUE(alertedUsers(71).isEmpty());
    EXPECT_EQ(view->grid()->currentRow(), 1) << "no reload";
}

TEST_P(NoticeBatchesTest, SendingReloadsThePanelOnItsFirstRow)
{
    open();
    view->grid()->setCurrentRow(1);
    // Answers are used up in the order in which the boxes appear: No to the question, then OK to
    // the closing count.
    prompt().queueAnswer(zav::ui::Answer::No).queueAnswer(zav::ui::Answer::OK);

    zav::IssueCorrectiveActions()(*board);

    // Fails both when a queued answer is left over and when the boxes did not follow the plan.
    EXPECT_TRUE(prompt().planUsedExactly());
    ASSERT_EQ(prompt().boxCount(), 2);
    EXPECT_EQ(notices(3).size(), 3);  // two requests and W's copy
    // The total includes the information copy: two requests and one copy make 3, and the second
    // sentence says how many of the 3 are copies.
    EXPECT_EQ(boxes().last(),
              QStringLiteral("ZAV - Send Corrective Actions|3 notices were sent. One of them is an information copy."));
    EXPECT_EQ(alertedUsers(71), QList<int>({61}));
    EXPECT_EQ(alertedUsers(72), QList<int>({61}));
    zav::ui::DataGrid& grid = *view->grid();
    EXPECT_EQ(grid.currentRow(), 0);
    // The details box must follow the current row: after the reload it shows action 71, not the
    // one selected before sending.
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("First details"));
    // A grid left with updates switched off would no longer repaint, so they must be on again once
    // the batch is done.
    EXPECT_TRUE(grid.updatesEnabled());
    for (int row = 0; row < grid.rowCount(); ++row)
        EXPECT_EQ(grid.cell(row, QStringLiteral("EmailSent")), QStringLiteral("False"));
}

// The request panel: a notice per person, and the reload keeps the grid's
// last request current.
TEST_P(NoticeBatchesTest, RequestsGoOutAndThePanelKeepsItsLastRow)
{
    // Requests 11 and 12 qualify; 13 is issued but has no address. That gives two notices from
    // three rows, and also a last row that was itself not sent.
    addRequest(11, "Ash Al", "sa");
    addRequest(12, "Bay Bo", "sb");
    addRequest(13, "Cole Cy", "");
    zav::ImprovementsPanelView* requests = openRequests();
    ASSERT_NE(requests, nullptr);
    ASSERT_EQ(requests->grid()->rowCount(), 3);
    // Starts on the first row so that ending on row 2 can only come from the batch and its reload.
    requests->grid()->setCurrentRow(0);
    prompt().queueAnswer(zav::ui::Answer::No);

    zav::improvementsPanelHooks().issueSIRs(*board);

    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("ZAV - Send Improvement Request|Do you wish to view the "
                                                   "Improvement Request emails before sending?"),
                                    QStringLiteral("ZAV - Send Improvement Request|2 notices were sent.")}));
    const QList<Notice> all = notices(2);
    ASSERT_EQ(all.size(), 2);
    // Looked up by recipient, so the order of arrival does not matter.
    EXPECT_TRUE(noticeTo(all, QStringLiteral("sa")).html.contains(QStringLiteral("IR-11")));
    EXPECT_TRUE(noticeTo(all, QStringLiteral("sb")).html.contains(QStringLiteral("IR-12")));
    EXPECT_EQ(alertedUsersOfRequest(11), QList<int>({61}));
    // An alert goes with a notice: request 13 has no address, so nobody is alerted to it either.
    EXPECT_EQ(alertedUsersOfRequest(13), QList<int>());
    EXPECT_EQ(requests->grid()->currentRow(), 2);
    EXPECT_EQ(requests->detailsBox()->toPlainText(), QStringLiteral("Guard missing"));
}

// Without a mail server set up the first notice is kept as a draft and the
// user told it was not sent; the batch stops there, counts nothing as sent
// and sets no request's alerts.
TEST_P(NoticeBatchesTest, WithoutAServerAKeptDraftCountsAsNotSent)
{
    addRequest(41, "Ash Al", "sa");
    addRequest(42, "Bay Bo", "sb");
    zav::ImprovementsPanelView* requests = openRequests();
    ASSERT_NE(requests, nullptr);
    // Saves default settings, which name no server, over the ones the fixture set up. This has to
    // happen before the batch starts.
    ASSERT_TRUE(zav::mail::SmtpSettings().save());
    prompt()
        .queueAnswer(zav::ui::Answer::No)    // send without viewing
        .queueAnswer(zav::ui::Answer::No)    // not to set the server up now
        .queueAnswer(zav::ui::Answer::OK);

    zav::improvementsPanelHooks().issueSIRs(*board);

    EXPECT_TRUE(prompt().planUsedExactly()) << boxes().join(QLatin1Char('\n')).toStdString();
    // Three boxes in turn: the question, the news that the message became a draft, and the closing
    // count. A second attempt would add more.
    ASSERT_EQ(boxes().size(), 3);
    EXPECT_TRUE(boxes().at(1).startsWith(QStringLiteral(
        "ZAV - Send Improvement Email|No mail server is set up, so the message was not sent: it was saved as a "
        "draft.")))
        << boxes().at(1).toStdString();
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Send Improvement Request|No notice was sent."));
    // One draft, not two: the batch ended at request 41 and never wrote a mail for 42.
    EXPECT_EQ(QDir(zav::mail::outboxFolder()).entryList({QStringLiteral("*.eml")}, QDir::Files).size(), 1);
    EXPECT_TRUE(alertedUsersOfRequest(41).isEmpty());
    EXPECT_TRUE(alertedUsersOfRequest(42).isEmpty());
    EXPECT_TRUE(notices().isEmpty());
}

// Requests with an address that are still Raised are named as waiting for
// their Issue; without any address the box says that nobody can be told.
TEST_P(NoticeBatchesTest, RequestsNotYetIssuedAreNamedAsSuch)
{
    struct Request
    {
        int id;
        const char* to;
        const char* local;
        int status;
    };
    const struct
    {
        // In the first case neither request has an address, so the status of 32 plays no part. In
        // the second, 31 and 32 have addresses but are only Raised, while 33 is issued without
        // one; the box must count 2 and leave 33 out.
        std::vector<Request> requests;
        QString box;
    } cases[] = {
        {{{31, "Ash Al", "", 2}, {32, "Bay Bo", "", 1}},
         QStringLiteral("There are no Improvement Request notifications pending: no request in the list is issued "
                        "to somebody with an e-mail address.")},
        {{{31, "Ash Al", "sa", 1}, {32, "Bay Bo", "sb", 1}, {33, "Cy Cu", "", 2}},
         QStringLiteral("There are no Improvement Request notifications pending: the 2 requests with an e-mail "
                        "address are not yet issued. Their notices can be sent once they are issued (Edit "
                        "Improvement Request > Issue).")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        // The cases use the same ids, and the row count below must match the current case alone,
        // so the rows of the case before have to go.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_ImprovementsRegister"));
        for (const Request& r : c.requests)
            addRequest(r.id, r.to, r.local, r.status);
        zav::ImprovementsPanelView* requests = openRequests();
        ASSERT_NE(requests, nullptr);
        ASSERT_EQ(requests->grid()->rowCount(), int(c.requests.size()));
        // The box count runs on through the whole test, so each case measures its own increase.
        // Exactly one more box means that the question was not asked.
        const int before = prompt().boxCount();
        zav::FindDashboardPanel(zav::ZavModule::NonConformanceAndImprovement)->sendAll(*board);
        ASSERT_EQ(prompt().boxCount(), before + 1);
        EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Send Improvement Request|") + c.box);
    }
    EXPECT_TRUE(notices().isEmpty());
}

// A batch with no row that calls for a notice says so at once: no question,
// nothing sent, no reload.
TEST_P(NoticeBatchesTest, ABatchWithNothingPendingSaysSoAndAsksNothing)
{
    addRequest(21, "Ash Al", "");        // issued, no address
    addRequest(22, "Bay Bo", "sb", 1);   // has an address, not issued
    // Takes both actions from SetUp out of the batch, each for a different reason: 71 loses its
    // address and 72 is closed. Done before the form is built, so the panels load the changed
    // rows.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ByWhoEmail = '' WHERE ActionID = 71"));
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET Closed = 1 WHERE ActionID = 72"));
    // SetUp does not register this panel. It has to be known before openRequests() builds the
    // form.
    zav::RegisterDashboardPanel(zav::ZavModule::LeadershipAndCommitment, zav::LeadershipPanel());
    zav::ImprovementsPanelView* requests = openRequests();
    ASSERT_NE(requests, nullptr);
    ASSERT_EQ(requests->grid()->rowCount(), 2);
    struct Case
    {
        int panel;
        QString box;
    };
    // Request 22 is the only one with an address, so the text is in the singular, where the test
    // above has "the 2 requests". Request 21 is issued but has no address and is not counted.
    const Case cases[] = {
        {4, QStringLiteral("ZAV - Send Improvement Request|There are no Improvement Request notifications pending: "
                           "the request with an e-mail address is not yet issued. Its notice can be sent once it is "
                           "issued (Edit Improvement Request > Issue).")},
        {8, QStringLiteral("ZAV - Send Corrective Actions|There are no Corrective Action notifications pending: no "
                           "open action in the list is assigned to somebody with an e-mail address.")},
        {2, QStringLiteral("ZAV - Send Review Action Requests|There are no Review Action notifications pending: no "
                           "open action in the list is assigned to somebody with an e-mail address.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        board->ShowPanel(c.panel);
        const int before = prompt().boxCount();
        // The result of ModuleFromNo is dereferenced unchecked, so the table may hold only numbers
        // that stand for a module.
        const zav::DashboardPanel* panel = zav::FindDashboardPanel(*zav::ModuleFromNo(c.panel));
        ASSERT_NE(panel, nullptr);
        panel->sendAll(*board);
        ASSERT_EQ(prompt().boxCount(), before + 1);
        EXPECT_EQ(boxes().last(), c.box);
        EXPECT_EQ(prompt().lastBox().icon, zav::ui::Icon::Information);
    }
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_TRUE(alertedUsersOfRequest(21).isEmpty());
}

// The count is of the notices that went: one refused ends the request
// batch with what went before it; viewed first, the notices are counted as
// opened, not sent.
TEST_P(NoticeBatchesTest, ABatchEndsBySayingHowManyNoticesWent)
{
    // The refused request stands in the middle: 31 goes out before it, and 33 shows that nothing
    // is tried after it, since its address would be accepted.
    addRequest(31, "Ash Al", "sa");
    addRequest(32, "Bay Bo", "sb.refuse");
    addRequest(33, "Cole Cy", "sc");
    zav::ImprovementsPanelView* requests = openRequests();
    ASSERT_NE(requests, nullptr);
    ASSERT_EQ(requests->grid()->rowCount(), 3);
    // No to the question, OK to the refusal and OK to the closing count.
    prompt().queueAnswer(zav::ui::Answer::No).queueAnswer(zav::ui::Answer::OK).queueAnswer(zav::ui::Answer::OK);
    zav::improvementsPanelHooks().issueSIRs(*board);
    ASSERT_EQ(prompt().boxCount(), 3) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes().at(1).contains(QStringLiteral("Error:(550)"))) << boxes().at(1).toStdString();
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Send Improvement Request|1 notice was sent."));
    EXPECT_EQ(notices(1).size(), 1);

    // Replaces the form, so requests must not be used from here on.
    open();
    // Yes asks to view the mails first. They open in the mail window and nothing is delivered
    // until somebody presses Send there.
    prompt().queueAnswer(zav::ui::Answer::Yes).queueAnswer(zav::ui::Answer::OK);
    zav::IssueCorrectiveActions()(*board);
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Send Corrective Actions|3 notices were opened in the mail "
                                             "window; each goes when you press its Send. One of them is an "
                                             "information copy."));
    EXPECT_TRUE(prompt().planUsedExactly());
    // The one notice is still that of request 31: received mail adds up over the test, so an
    // unchanged count shows that nothing new was sent.
    EXPECT_EQ(notices().size(), 1) << "shown, not sent";

    // Nothing listens on this port, so the connection itself fails, unlike the refusal of a single
    // address above. The box that follows is answered with Cancel, which ends the batch with a
    // count of none.
    useServer(mailtest::closedPort());
    prompt()
        .queueAnswer(zav::ui::Answer::No)
        .queueAnswer(zav::ui::Answer::Cancel)
        .queueAnswer(zav::ui::Answer::OK);
    zav::IssueCorrectiveActions()(*board);
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Send Corrective Actions|No notice was sent."));
    EXPECT_TRUE(prompt().planUsedExactly()) << boxes().join(QLatin1Char('\n')).toStdString();
    // Points the settings back at the fixture's own server before teardown.
    useServer(port_);
}

ZAV_INSTANTIATE_DB_TEST(NoticeBatchesTest);

}  // namespace

}  // namespace noticestest
