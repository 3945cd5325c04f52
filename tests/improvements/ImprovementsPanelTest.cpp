// Dashboard panel 4 on the shared register panel: set-up, search, sorts,
// the filter button's reset, the context menu's hooks and the alert page of
// the requests issued to the user.
#include "actionservice/ActionsFixture.h"

#include "actionservice/ActionsFilter.h"
#include "actionservice/frmZAVPopupActions.h"
#include "core/CellStyles.h"
#include "core/ConfigStores.h"
#include "core/RegisterPanel.h"
#include "improvements/ImprovementsGrid.h"
#include "improvements/ImprovementsPanel.h"
#include "improvements/ImprovementsRegisterQuery.h"
#include "improvements/frmZAVPopupSIR.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/DataGrid.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <QHeaderView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace actionstest {

namespace {

using zav::frmZAV;
using zav::ImprovementsPanelView;

// A test adds its requests, calls open() and then reads the panel through view and grid. Both
// pointers are null until open() has run and belong to the board it built, so they must not be
// used after the board is reset.
class ImprovementsPanelTest : public ActionsTest
{
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The registry is emptied before InstallImprovementsPanel further down; clearing it
        // afterwards would throw away what that call registers.
        zav::ClearShellRegistry();
        zav::ResetShellGlobals();
        zav::improvementsPanelHooks() = {};
        // The order starts at something other than the default, so the first test can show that
        // opening the panel really resets it.
        zav::gSIRSortOrder = QStringLiteral("SIRReference");  // set-up puts "DEFAULT"
        zav::gSIRFilter = zav::SIRFilter();
        zav::gCurrentUser.UserID = 1;
        // The alert page test issues its requests to this name, so the two have to stay the same.
        zav::gCurrentUser.UserName = QStringLiteral("Ann Lee");
        zav::gCurrentUser.ZAVAccessLevel = zav::kLevelAdministrator;
        zav::InstallImprovementsPanel();
        // Requests that the base set-up may have added would disturb the exact row lists and
        // counts, so each test starts with an empty register.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_ImprovementsRegister"));
    }

    void TearDown() override
    {
        // The board is destroyed first, while the registry, the hooks and the database its widgets
        // may use still exist.
        board.reset();
        zav::ClearShellRegistry();
        // Tests store lambdas here that capture their local variables by reference, so none may
        // outlive its test.
        zav::improvementsPanelHooks() = {};
        zav::gSIRSortOrder = zav::kDefaultSortOrder;
        ActionsTest::TearDown();
    }

    // Request id raised on day id of 2026 (the default order lists the
    // highest id first), status 1 Raised ... 5 Closed.
    void request(int id, const QString& details, int status = 1, int level = 1, const QString& issuedTo = {})
    {
        // The reference is padded to three digits and the days are added to 1 January: id 9 gives
        // IR-009, raised on 2026-01-10. A higher id is thus always newer, which fixes the default
        // order.
        insert(QStringLiteral("tblZAV_ImprovementsRegister"),
               {{"SIRID", id},
                {"SIRReference", QStringLiteral("IR-%1").arg(id, 3, 10, QLatin1Char('0'))},
                {"DateRaised", iso(QDate(2026, 1, 1).addDays(id))},
                {"SIRDetails", details},
                {"SIRTracking", QStringLiteral("Tracking %1").arg(id)},
                {"fSIRStatusID", status},
                {"RiskLevel", level},
                {"IssuedTo", issuedTo}});
    }

    // Tests insert their first requests and set their hooks before this call, and expect the rows,
    // the current row and the count to be ready straight after it.
    void open()
    {
        board = std::make_unique<frmZAV>();
        view = ImprovementsPanelView::find(*board);
        ASSERT_NE(view, nullptr);
        grid = view->grid();
        board->ShowPanel(4);
    }

    // Lists the references from top to bottom as one string, so a single comparison checks both
    // filtering and sorting.
    QString references() const
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->cell(r, QStringLiteral("SIRReference"));
        return out.join(QLatin1Char(','));
    }
    QString current() const { return grid->cell(grid->currentRow(), QStringLiteral("SIRReference")); }
    QString count() const { return view->countLabel()->text(); }

    std::unique_ptr<frmZAV> board;
    ImprovementsPanelView* view = nullptr;
    zav::ui::DataGrid* grid = nullptr;
};

TEST_P(ImprovementsPanelTest, SetUpShowsTheFirstRequestWithItsActionsAndLevelColour)
{
    request(1, QStringLiteral("Guard missing"), 1, 2);
    request(2, QStringLiteral("Spill kit empty"), 2, 4);
    request(3, QStringLiteral("Closed one"), 5);
    // The two actions hang on different requests, so the lower grid proves that it follows the
    // current request and does not simply list everything.
    addAction({.id = 40, .title = QStringLiteral("Refill the kit"), .sir = 2});
    addAction({.id = 41, .title = QStringLiteral("Fit the guard"), .sir = 1});
    open();
    EXPECT_EQ(zav::gSIRSortOrder, zav::kDefaultSortOrder);
    EXPECT_EQ(references(), QStringLiteral("IR-002,IR-001")) << "closed requests are left out";
    EXPECT_EQ(current(), QStringLiteral("IR-002"));
    EXPECT_EQ(count(), QStringLiteral("Item 1 of 2"));
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("Spill kit empty"));
    EXPECT_EQ(view->trackingBox()->toPlainText(), QStringLiteral("Tracking 2"));
    ASSERT_EQ(view->actionsGrid()->rowCount(), 1);
    EXPECT_EQ(view->actionsGrid()->cell(0, QStringLiteral("ActionTitle")), QStringLiteral("Refill the kit"));
    EXPECT_EQ(zav::gSIRActionsFilter.ParentID, 2);
    // Row 0 is IR-002 with level 4 and row 1 is IR-001 with level 2, so each row must be styled by
    // its own level.
    EXPECT_EQ(zav::CellStyleOf(*grid, QStringLiteral("RiskLevel"), 0), QStringLiteral("Catastrophic"));
    EXPECT_EQ(zav::CellStyleOf(*grid, QStringLiteral("RiskLevel"), 1), QStringLiteral("Moderate"));
    // No stored layout: the design's display order.
    EXPECT_EQ(grid->columnName(grid->columnAtPosition(0)), QStringLiteral("SIRReference"));
    EXPECT_EQ(grid->columnName(grid->columnAtPosition(1)), QStringLiteral("SystemName"));
    EXPECT_EQ(grid->columnName(grid->columnAtPosition(2)), QStringLiteral("SIRDetails"));

    // The details and the actions follow the new current row without a reload.
    grid->setCurrentRow(1);  // a row change
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("Guard missing"));
    EXPECT_EQ(view->actionsGrid()->cell(0, QStringLiteral("ActionTitle")), QStringLiteral("Fit the guard"));
    EXPECT_EQ(count(), QStringLiteral("Item 1 of 2")) << "a row change leaves the count";
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

TEST_P(ImprovementsPanelTest, AnEmptyRegisterShowsNothing)
{
    open();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(count(), QStringLiteral("Item 0 of 0"));
    EXPECT_TRUE(view->detailsBox()->toPlainText().isEmpty());
    EXPECT_EQ(view->actionsGrid()->rowCount(), 0);
    // Searching without rows must end with the usual message and leave the count at zero.
    view->registerPanel().Search();
    EXPECT_EQ(board->statusText(), QStringLiteral("Searched to end of list!"));
    EXPECT_EQ(count(), QStringLiteral("Item 0 of 0"));
}

TEST_P(ImprovementsPanelTest, SearchStepsThroughDetailsAndReferencesAndSharesTheDashboardsFlag)
{
    // Of the five requests only 4 and 1 contain the text, and 1 is the last row in the default
    // order. That gives the search one hit in the middle and one at the very end.
    for (int id = 5; id >= 1; --id)
        request(id, id == 4 || id == 1 ? QStringLiteral("Some ABC here") : QStringLiteral("Nothing"));
    open();
    ASSERT_EQ(references(), QStringLiteral("IR-005,IR-004,IR-003,IR-002,IR-001"));
    auto* box = board->findChild<QLineEdit*>(QStringLiteral("txtSIRSearch"));
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("abc"));
    const auto search = [&] { QTest::keyClick(box, Qt::Key_Return); };
    // The search goes on from row 0, IR-005, and stops at IR-004, the second row, hence "Item 2 of
    // 5". The lower-case "abc" finds "ABC".
    search();
    EXPECT_EQ(current(), QStringLiteral("IR-004"));
    EXPECT_EQ(count(), QStringLiteral("Item 2 of 5"));
    EXPECT_TRUE(board->searchNext());
    search();
    EXPECT_EQ(current(), QStringLiteral("IR-001"));
    // The flag tells the next search whether to go on from the current row or start at the top.
    // After a hit on the last row nothing is left below, so it is false and the third search finds
    // IR-004 again.
    EXPECT_FALSE(board->searchNext()) << "a find on the last row";
    search();
    EXPECT_EQ(current(), QStringLiteral("IR-004"));
    box->setText(QStringLiteral("ir-003"));
    // Clearing the flag makes the search for the new text begin at the top.
    board->searchNext() = false;
    search();
    EXPECT_EQ(current(), QStringLiteral("IR-003")) << "the reference is searched too";
    box->setText(QStringLiteral("zzz"));
    search();
    EXPECT_EQ(board->statusText(), QStringLiteral("Searched to end of list!"));
    // A failed search keeps the current row but empties the details box.
    EXPECT_EQ(current(), QStringLiteral("IR-003"));
    EXPECT_TRUE(view->detailsBox()->toPlainText().isEmpty());
    EXPECT_EQ(box->text(), QStringLiteral("zzz")) << "Enter adds no line";
}

TEST_P(ImprovementsPanelTest, HeaderClicksSortAndTheRequestStaysCurrent)
{
    request(1, QStringLiteral("a"), 2);
    request(2, QStringLiteral("b"), 1);
    request(3, QStringLiteral("c"), 4);
    open();
    // In the default order IR-001 is the last row. The sorts below move it to the first row and
    // back, so the checks on current() show that the request is followed and not the row number.
    grid->setCurrentRow(2);  // IR-001
    const int status = grid->columnIndex(QStringLiteral("SIRStatus"));
    emit grid->headClick(status);
    EXPECT_EQ(zav::gSIRSortOrder, QStringLiteral("SIRStatus, tblZAV_ImprovementsRegister.DateRaised DESC"));
    // Sorting goes by the status name, not its id. By id the order would be Raised 1, Issued 2,
    // Re-issued 4, that is IR-002, IR-001, IR-003.
    EXPECT_EQ(references(), QStringLiteral("IR-001,IR-002,IR-003")) << "Issued, Raised, Re-issued";
    EXPECT_EQ(current(), QStringLiteral("IR-001"));
    EXPECT_EQ(grid->sortArrowColumn(), status) << "the sorted column carries the arrow";
    EXPECT_EQ(grid->sortArrowOrder(), Qt::AscendingOrder);
    // A second click on the same header reverses the direction.
    emit grid->headClick(status);
    EXPECT_EQ(references(), QStringLiteral("IR-003,IR-002,IR-001"));
    EXPECT_EQ(current(), QStringLiteral("IR-001"));
    EXPECT_EQ(grid->sortArrowOrder(), Qt::DescendingOrder);
    emit grid->headClick(grid->columnIndex(QStringLiteral("SIRDetails")));
    EXPECT_EQ(zav::gSIRSortOrder, zav::kDefaultSortOrder);
    // The default order gives the same rows as the descending status sort before it, so only the
    // sort order and the missing arrow show that the click on the details header went back to the
    // default.
    EXPECT_EQ(references(), QStringLiteral("IR-003,IR-002,IR-001"));
    EXPECT_EQ(grid->sortArrowColumn(), -1);
}

TEST_P(ImprovementsPanelTest, TheFilterButtonRunsTheDialogAndItsRightClickResets)
{
    request(1, QStringLiteral("a"));
    request(2, QStringLiteral("b"));
    int dialogs = 0;
    // The hook stands in for the dialog and changes the global filter as the dialog would; the
    // panel has to reload by itself once it returns.
    zav::improvementsPanelHooks().showFilter = [&dialogs](QWidget*) {
        ++dialogs;
        zav::gSIRFilter.Reference = QStringLiteral("IR-001");
        // The value alone does not filter; its switch has to be on as well.
        zav::gSIRFilter.Flags[zav::SIRFilter::kReference] = true;
    };
    open();
    auto* caption = board->findChild<QLabel*>(QStringLiteral("ssgrdSIRCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("NCR & Improvements Register")) << "the defaults: no filter";
    auto* button = board->findChild<QPushButton*>(QStringLiteral("cmdSIRFilter"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(references(), QStringLiteral("IR-001"));
    EXPECT_EQ(caption->text(), QStringLiteral("NCR & Improvements Register - FILTER ON"));

    // SaveRegSetting takes the value first and the name second. These two settings are planted so
    // that the reset can be seen to empty them.
    zav::SaveRegSetting(QStringLiteral("Perth"), QStringLiteral("Location"));
    zav::SaveRegSetting(QStringLiteral("J-1"), QStringLiteral("ProjectNo"));
    // The right click must bring back the rows without running the dialog, so the dialog count
    // stays at 1.
    QTest::mouseClick(button, Qt::RightButton);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(references(), QStringLiteral("IR-002,IR-001"));
    EXPECT_TRUE(zav::GetRegSetting(QStringLiteral("Location")).isEmpty());
    EXPECT_TRUE(zav::GetRegSetting(QStringLiteral("ProjectNo")).isEmpty());
    EXPECT_FALSE(zav::gSIRFilter.Flags[zav::SIRFilter::kReference]);
    EXPECT_EQ(caption->text(), QStringLiteral("NCR & Improvements Register"));
}

// A filter is on when it lets the register show other rows than its
// defaults do: a switch with its value, the closed requests, fewer levels.
TEST(SIRFilterIsOn, WhenTheConditionsDifferFromTheDefaults)
{
    // Only a dialect is needed and no connection, so this is a plain TEST outside the database
    // fixture.
    const auto& d = zav::db::dialectFor(zav::db::Engine::SQLite);
    struct Case
    {
        const char* what;
        std::function<void(zav::SIRFilter&)> change;
        bool on;
    };
    // A switch and its value count only together, so either one alone leaves the filter off. The
    // status and level sets have no switch and count as soon as they differ from the defaults.
    const Case cases[] = {
        {"the defaults", [](zav::SIRFilter&) {}, false},
        {"a switch without its value", [](zav::SIRFilter& f) { f.Flags[zav::SIRFilter::kReference] = true; }, false},
        {"a switch with its value",
         [](zav::SIRFilter& f) {
             f.Flags[zav::SIRFilter::kReference] = true;
             f.Reference = QStringLiteral("IR");
         },
         true},
        {"the closed too", [](zav::SIRFilter& f) { f.StatusSet = QStringLiteral("01234"); }, true},
        {"major levels only", [](zav::SIRFilter& f) { f.RiskLevelSet = QStringLiteral("34"); }, true},
        {"a value without its switch", [](zav::SIRFilter& f) { f.Reference = QStringLiteral("IR"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zav::SIRFilter f;
        // The defaults are put in by ResetSIRFilter first, so each case differs from them only by
        // its own change.
        zav::ResetSIRFilter(f);
        c.change(f);
        EXPECT_EQ(zav::SIRFilterIsOn(f, d), c.on);
    }
}

TEST_P(ImprovementsPanelTest, TheContextMenuOpensTheDetailsThroughItsHook)
{
    request(1, QStringLiteral("a"), 5);
    request(2, QStringLiteral("b"), 1);
    QList<int> opened;
    zav::improvementsPanelHooks().showDetails = [this, &opened](QWidget*, int id) {
        opened << id;
        // Id 0 asks for a new request. The hook saves one and returns its id, 9, which the panel
        // uses to make the new row current.
        if (id == 0) {
            request(9, QStringLiteral("new one"));
            return 9;
        }
        return id;
    };
    open();
    // An empty status set puts no limit on the status, so the closed request 1 is listed once the
    // view is reloaded.
    zav::gSIRFilter.StatusSet.clear();  // closed ones too
    view->reload(0);
    zav::ui::ScopedScriptedPopupChooser menu;
    // Each context menu call below takes one queued answer in turn: New, Edit, then a dismissal.
    menu->queueChoice(zav::frmZAVPopupSIR::kNew).queueChoice(zav::frmZAVPopupSIR::kEdit).queueDismiss();
    view->ssgrdSIR_ContextMenu({});
    EXPECT_EQ(current(), QStringLiteral("IR-009")) << "the saved request is current";
    view->ssgrdSIR_ContextMenu({});
    // The third menu has to open on the closed request, so its row is looked up by id and not by a
    // fixed position.
    grid->setCurrentRow(grid->gridModel()->findRow(grid->columnIndex(QStringLiteral("SIRID")), QStringLiteral("1")));
    view->ssgrdSIR_ContextMenu({});
    // New passes 0 and Edit passes the current request, 9. The dismissed menu adds nothing.
    EXPECT_EQ(opened, (QList<int>{0, 9}));
    ASSERT_EQ(menu->popups().size(), 3);
    const auto& closedMenu = menu->popups().at(2);
    EXPECT_FALSE(closedMenu.items.at(zav::frmZAVPopupSIR::kNewAction).enabled) << "no action on a closed request";
    EXPECT_TRUE(closedMenu.items.at(zav::frmZAVPopupSIR::kEdit).enabled);
    EXPECT_FALSE(closedMenu.items.at(zav::frmZAVPopupSIR::kSendAll).visible) << "no batch mailer yet";
    // Greying the item out for the closed request must not leave the shared shortcut disabled
    // after the menu has gone.
    EXPECT_TRUE(zav::frmZAVPopupSIR::instance().mnushortcut(zav::frmZAVPopupSIR::kNewAction)->isEnabled());
}

TEST_P(ImprovementsPanelTest, TheAlertPageListsTheRequestsIssuedToTheUserDueFirst)
{
    request(1, QStringLiteral("a"), 2, 1, QStringLiteral("Ann Lee"));
    // The name is in lower case to show that the user is matched without regard to case.
    request(2, QStringLiteral("b"), 4, 1, QStringLiteral("ann lee"));
    request(3, QStringLiteral("c"), 1, 1, QStringLiteral("Ann Lee"));  // only raised
    request(4, QStringLiteral("d"), 2, 1, QStringLiteral("Bob Ray"));
    // Request 2 is due before request 1, the reverse of their ids, so the expected order can come
    // only from the due date.
    conn().exec(QStringLiteral("UPDATE tblZAV_ImprovementsRegister SET ResponseDue = '2026-05-01' WHERE SIRID = 1"));
    conn().exec(QStringLiteral("UPDATE tblZAV_ImprovementsRegister SET ResponseDue = '2026-04-01' WHERE SIRID = 2"));
    const zav::AlertPageSource* page = zav::FindAlertPage(3);
    ASSERT_NE(page, nullptr);
    // The page is filled into a separate grid without a board, so it depends only on what
    // InstallImprovementsPanel registered. The columns go in before the fill, because cells are
    // read by column name.
    zav::ui::DataGrid alerts;
    alerts.setColumns(page->columns);
    page->fill(alerts);
    // Filling the page also changes the sort order shared with the dashboard panel.
    EXPECT_EQ(zav::gSIRSortOrder, QStringLiteral("tblZAV_ImprovementsRegister.ResponseDue ASC"));
    ASSERT_EQ(alerts.rowCount(), 2);
    EXPECT_EQ(alerts.cell(0, QStringLiteral("SIRID")), QStringLiteral("2"));
    EXPECT_EQ(alerts.cell(1, QStringLiteral("SIRID")), QStringLiteral("1"));
    ASSERT_NE(zav::FindAlertPage(0), nullptr);
    EXPECT_EQ(zav::FindAlertPage(0)->columns.size(), 36);
}

// This covers the TEST_P tests only; SIRFilterIsOn runs once, whatever the engines.
ZAV_INSTANTIATE_DB_TEST(ImprovementsPanelTest);

}  // namespace

}  // namespace actionstest
