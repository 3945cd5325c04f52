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
#include "platform/ui/DataGrid.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace noticestest {

namespace {

using zav::CorrectiveActionsPanelView;
using zav::frmZAV;

class NoticeBatchesTest : public NoticesTest
{
protected:
    void SetUp() override
    {
        NoticesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        zav::ClearShellRegistry();
        zav::ResetShellGlobals();
        zav::gActionsSortOrder = QStringLiteral("DEFAULT");
        zav::gCurrentUser.ZAVAccessLevel = zav::kLevelAdministrator;
        zav::RegisterDashboardPanel(zav::ZavModule::CorrectiveAction, zav::CorrectiveActionsPanel());
        zav::InstallImprovementsPanel();
        zav::gSIRSortOrder = QStringLiteral("SIRReference");
        zav::gSIRFilter = zav::SIRFilter();
        zav::InstallNotifications();
        addMailUser(61, QStringLiteral("Watt Wes"), QStringLiteral("w"), 0);
        addAction({.id = 71, .title = QStringLiteral("First"), .description = QStringLiteral("First details"),
                   .raised = QStringLiteral("2026-01-13"), .byWho = QStringLiteral("Ash A"),
                   .byWhoEmail = address(QStringLiteral("a")), .priority = 1, .sir = 5});
        addAction({.id = 72, .title = QStringLiteral("Second"), .raised = QStringLiteral("2026-01-12"),
                   .byWho = QStringLiteral("Birch B"), .byWhoEmail = address(QStringLiteral("b")), .priority = 1,
                   .sir = 5});
    }

    void TearDown() override
    {
        board.reset();
        zav::ClearShellRegistry();
        zav::SetIssueCorrectiveActions({});
        zav::improvementsPanelHooks().issueSIRs = {};
        zav::gSIRSortOrder = zav::kDefaultSortOrder;
        NoticesTest::TearDown();
    }

    void open()
    {
        board = std::make_unique<frmZAV>();
        view = CorrectiveActionsPanelView::find(*board);
        ASSERT_NE(view, nullptr);
        board->ShowPanel(8);
    }

    std::unique_ptr<frmZAV> board;
    CorrectiveActionsPanelView* view = nullptr;
};

TEST_P(NoticeBatchesTest, CancelAtTheQuestionSendsAndRecordsNothing)
{
    open();
    view->grid()->setCurrentRow(1);
    prompt().queueAnswer(zav::ui::Answer::Cancel);

    zav::FindDashboardPanel(zav::ZavModule::CorrectiveAction)->sendAll(*board);

    ASSERT_EQ(prompt().boxCount(), 1);
    const auto& box = prompt().lastBox();
    EXPECT_EQ(box.title, QStringLiteral("ZAV - Send Corrective Actions"));
    EXPECT_EQ(box.text, QStringLiteral("Do you wish to view the Corrective Action request emails before sending?"));
    EXPECT_EQ(box.buttons, zav::ui::Buttons::YesNoCancel);
    EXPECT_EQ(box.icon, zav::ui::Icon::Question);
    EXPECT_EQ(box.defaultButton, zav::ui::DefaultButton::Second);
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_TRUE(alertedUsers(71).isEmpty());
    EXPECT_EQ(view->grid()->currentRow(), 1) << "no reload";
}

TEST_P(NoticeBatchesTest, SendingReloadsThePanelOnItsFirstRow)
{
    open();
    view->grid()->setCurrentRow(1);
    prompt().queueAnswer(zav::ui::Answer::No);

    zav::IssueCorrectiveActions()(*board);

    EXPECT_TRUE(prompt().planUsedExactly());
    EXPECT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(notices(3).size(), 3);  // two requests and W's copy
    EXPECT_EQ(alertedUsers(71), QList<int>({61}));
    EXPECT_EQ(alertedUsers(72), QList<int>({61}));
    zav::ui::DataGrid& grid = *view->grid();
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("First details"));
    EXPECT_TRUE(grid.updatesEnabled());
    for (int row = 0; row < grid.rowCount(); ++row)
        EXPECT_EQ(grid.cell(row, QStringLiteral("EmailSent")), QStringLiteral("False"));
}

// The request panel: a notice per person, and the reload keeps the grid's
// last request current.
TEST_P(NoticeBatchesTest, RequestsGoOutAndThePanelKeepsItsLastRow)
{
    for (const auto& [id, to, local] : {std::tuple{11, "Ash Al", "sa"}, std::tuple{12, "Bay Bo", "sb"},
                                         std::tuple{13, "Cole Cy", ""}}) {
        insert(QStringLiteral("tblZAV_ImprovementsRegister"),
               {{"SIRID", id},
                {"SIRReference", QStringLiteral("IR-%1").arg(id)},
                {"fSIRStatusID", 2},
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
    board = std::make_unique<frmZAV>();
    zav::ImprovementsPanelView* requests = zav::ImprovementsPanelView::find(*board);
    ASSERT_NE(requests, nullptr);
    board->ShowPanel(4);
    ASSERT_EQ(requests->grid()->rowCount(), 3);
    requests->grid()->setCurrentRow(0);
    prompt().queueAnswer(zav::ui::Answer::No);

    zav::improvementsPanelHooks().issueSIRs(*board);

    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Send Improvement Request"));
    EXPECT_EQ(prompt().lastBox().text,
              QStringLiteral("Do you wish to view the Improvement Request emails before sending?"));
    const QList<Notice> all = notices(2);
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(noticeTo(all, QStringLiteral("sa")).html.contains(QStringLiteral("IR-11")));
    EXPECT_TRUE(noticeTo(all, QStringLiteral("sb")).html.contains(QStringLiteral("IR-12")));
    EXPECT_EQ(alertedUsersOfRequest(11), QList<int>({61}));
    EXPECT_EQ(alertedUsersOfRequest(13), QList<int>());
    EXPECT_EQ(requests->grid()->currentRow(), 2);
    EXPECT_EQ(requests->detailsBox()->toPlainText(), QStringLiteral("Guard missing"));
}

ZAV_INSTANTIATE_DB_TEST(NoticeBatchesTest);

}  // namespace

}  // namespace noticestest
