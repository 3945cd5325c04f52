/*
 * Tests how the corrective-actions module plugs into the shell: its registry entries, its alert
 * checks, its pages of the alert panel and its menu and toolbar commands. InstallActionsModule
 * registers the hooks, and the tests then drive the shell's own windows, which call back into the
 * module. Those windows talk to the details dialog through globals such as gCurrentActionID, so
 * each fixture resets all shell state before and after a test. Modal dialogs block the call that
 * opens them, so a DialogAnswer must exist before the command runs; it closes the dialog from a
 * timer.
 */
#include "actionservice/ActionsFixture.h"
#include "actionservice/ActionsGrid.h"

#include "actions/ActionsModule.h"
#include "improvements/ImprovementsPanel.h"
#include "actionservice/ActionsRegister.h"
#include "core/ConfigStores.h"
#include "core/TextHelpers.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "shell/AlertChecks.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVAlertPanel.h"
#include "shell/frmZAVMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>
#include <functional>

namespace actionstest {
namespace {

// The user that the tests sign in as. Actions name a person in byWho, and that text is compared
// with this name regardless of case.
const QString kUser = QStringLiteral("Ann Lee");

// Answers every modal dialog that opens while it lives; the handler sees the
// dialog while it is open and must close it.
class DialogAnswer : public QObject
{
public:
    // Polls instead of waiting for a signal: exec runs its own event loop, in which this timer
    // goes on firing while the opening call is blocked.
    explicit DialogAnswer(std::function<void(QDialog*)> handler) : handler_(std::move(handler))
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A dialog can stay visible for another tick, for instance while the handler shows a
            // box of its own, and must not be answered twice.
            if (!dialog || !dialog->isVisible() || handled_.contains(dialog))
                return;
            // Marked as handled before the handler runs, since the handler may let the timer fire
            // again.
            handled_.append(dialog);
            seen << dialog->objectName();
            handler_(dialog);
        });
        timer_.start();
    }
    // Object names of the answered dialogs in the order they opened, for tests to compare with the
    // expected ones.
    QStringList seen;

private:
    std::function<void(QDialog*)> handler_;
    QTimer timer_;
    // The pointers turn null when a dialog is deleted, so a later dialog at the same address still
    // counts as new.
    QList<QPointer<QDialog>> handled_;
};

// The action the details dialog was asked to open.
struct Opened
{
    // No case expects -2, so a dialog that never opened can't pass for one opened with the right
    // values.
    int actionID = -2;
    int moduleNo = -2;
    int parentID = -2;
    bool operator==(const Opened&) const = default;
};

// What the caller gave the dialog. The dialog turns a module of -1 into 4 as
// it loads, and offers the arising-from choice only for -1.
Opened openedIn(QDialog* dialog)
{
    auto* arising = dialog->findChild<QWidget*>(QStringLiteral("sscboActionArisingFrom"));
    // A caller giving module 4 and one giving none both leave 4 in gActionModuleNo by now; only
    // the enabled choice tells them apart.
    const bool noModuleGiven = arising && arising->isEnabled();
    return {zav::gCurrentActionID, noModuleGiven ? -1 : zav::gActionModuleNo, zav::gActionParentID};
}

// Makes a failed comparison print the three numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Opened& o)
{
    return os << "{" << o.actionID << ", " << o.moduleNo << ", " << o.parentID << "}";
}

// Brings the process back to a state without a shell. The windows go first and the globals and
// registry after them, so nothing is reset under a window that is still alive.
void forgetShell()
{
    using namespace zav;
    // Deleting a null pointer does nothing, so this also works when a test never created the
    // windows.
    delete frmZAVMain::instance();
    delete frmZAV::instance();
    // Deleting a window deletes its child windows (menus) that the list
    // still holds: every window is chosen first, then deleted if still there.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parent())
            windows << window;
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    // Objects given to deleteLater would otherwise wait for an event loop and live on into the
    // next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetShellGlobals();
    ClearShellRegistry();
    gMainWindow = nullptr;
    // These globals belong to the actions code and pass the sort order and the requested action
    // between windows; a value left over would change what the next test sees.
    gActionsSortOrder = kDefaultSortOrder;
    gCurrentActionID = 0;
    gActionModuleNo = -1;
    gActionParentID = 0;
}

// The ids in grid order, so the result shows the sorting as well as the selection.
QString ids(const zav::ui::DataGrid& grid)
{
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r)
        out << grid.cell(r, QStringLiteral("ActionID"));
    return out.join(QLatin1Char(','));
}

// Searches column 0, the ActionID, and gives a negative number if the action isn't listed.
int rowOf(const zav::ui::DataGrid& grid, int actionID)
{
    return grid.gridModel()->findRow(0, QString::number(actionID));
}

// Empty when no row is current, which no expected id equals.
QString currentID(const zav::ui::DataGrid& grid)
{
    const int row = grid.currentRow();
    return row < 0 ? QString() : grid.cell(row, QStringLiteral("ActionID"));
}

// Takes whichever kind of text box the panel uses. A null box fails all three casts too, so the
// fallback text then shows up in the failed comparison.
QString plainTextCrLf(const QWidget* box)
{
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(box))
        return rich->toPlainText();
    return QStringLiteral("<no details box>");
}

// Needs no database, hence a plain TEST. It looks at what InstallActionsModule leaves in the
// registry without running a command or opening a window.
TEST(ActionsModuleRegistry, PlugsIntoEveryHookOfTheShell)
{
    // The registry is shared by the whole process and may still hold entries of an earlier test.
    zav::ClearShellRegistry();
    ASSERT_FALSE(zav::IsModuleBuilt(zav::ZavModule::CorrectiveAction));
    zav::InstallActionsModule();

    const zav::DashboardPanel* panel = zav::FindDashboardPanel(zav::ZavModule::CorrectiveAction);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(bool(panel->init));
    EXPECT_TRUE(zav::IsModuleBuilt(zav::ZavModule::CorrectiveAction));
    // The module puts up alert pages for actions of other modules, but that must not make those
    // modules count as built.
    for (int other : {2, 3, 4, 6})
        EXPECT_FALSE(zav::IsModuleBuilt(zav::ZavModule(other))) << other;

    const zav::ModuleCommands* commands = zav::FindModuleCommands(zav::ZavModule::CorrectiveAction);
    ASSERT_NE(commands, nullptr);
    EXPECT_TRUE(commands->newItem && commands->editItem && commands->configure && commands->toolbarNewItem);
    EXPECT_TRUE(commands->editNeedsDashboard);
    EXPECT_TRUE(commands->reports.isEmpty()) << "the register report is not built";
    EXPECT_FALSE(commands->raiseNewItem || !commands->menuEntries.isEmpty() || commands->fileNewItem);

    // The list comes sorted by order, so the corrective check is at index 0 and the review check
    // at index 1.
    const QList<const zav::AlertCheck*> checks = zav::AlertChecks();
    ASSERT_EQ(checks.size(), 2);
    EXPECT_EQ(checks[0]->order, zav::kCorrectiveActionsCheckOrder);
    EXPECT_EQ(checks[1]->order, zav::kReviewActionsCheckOrder);
    for (const zav::AlertCheck* check : checks) {
        EXPECT_GT(check->order, zav::AlertCheck::kUserAlertsOrder) << "after the user's own alerts";
        EXPECT_TRUE(check->outstanding && check->dueSoonApplies);
    }
    // The quiet run has an order of its own, separate from the one checked above.
    EXPECT_EQ(checks[0]->quietOrder, 1);
    EXPECT_EQ(checks[1]->quietOrder, 3);

    // Walks past both ends of the module's pages. 4, 5 and 7 must be registered; 3, 6 and 8 must
    // stay free.
    for (int page = 3; page <= 8; ++page) {
        const zav::AlertPageSource* source = zav::FindAlertPage(page);
        if (page == 4 || page == 5 || page == 7) {
            ASSERT_NE(source, nullptr) << page;
            QStringList names;
            for (const zav::ui::GridColumn& column : source->columns)
                names << column.name;
            // The page's columns must be those of the register grid in name and order, as the same
            // loaders fill both.
            EXPECT_EQ(names, zav::ActionsGridColumnNames()) << page;
            EXPECT_TRUE(source->fill && source->respond && source->headClick) << page;
            const char* grid = page == 4 ? "ssgrdCorrectiveActions" : page == 5 ? "ssgrdReviewActions" : "ssgrdRiskActions";
            EXPECT_EQ(source->gridName, QLatin1String(grid));
            EXPECT_FALSE(source->frameCaption.isEmpty() || source->titlePrefix.isEmpty()) << page;
            // Only page 7 has a title prefix for closing.
            EXPECT_EQ(source->closeTitlePrefix.isEmpty(), page != 7) << page;
        } else {
            EXPECT_EQ(source, nullptr) << page;
        }
    }
    // Also leaves the registry empty for the tests that follow.
    zav::ClearShellRegistry();
    EXPECT_EQ(zav::FindAlertPage(4), nullptr);
}

// Signs in an administrator named Ann Lee and installs the module on a clean shell.
class ActionsModuleTest : public ActionsTest
{
protected:
    void SetUp() override
    {
        // Runs before the base SetUp, so windows left by an earlier test are gone before the new
        // data is set up.
        forgetShell();
        ActionsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        zav::gCurrentUser.UserID = 1;
        zav::gCurrentUser.UserName = kUser;
        zav::gCurrentUser.ZAVAccessLevel = short(zav::kLevelAdministrator);
        // Has to come after forgetShell, which clears the registry.
        zav::InstallActionsModule();
    }

    void TearDown() override
    {
        // The windows are deleted before the base fixture is taken down, since they show its data.
        forgetShell();
        ActionsTest::TearDown();
    }

    // The actions the alert panel's pages are tested on: open ones of
    // Ann Lee in every module, and some that no page lists.
    void addAlertRows()
    {
        // Actions 1, 2, 3 and 9 belong on page 4. Their titles, raised dates and due dates each
        // give a different order, so a test can tell which sort was used.
        addAction({.id = 1, .module = 4, .title = QStringLiteral("d"), .raised = QStringLiteral("2026-01-04"),
                   .byWho = kUser, .byWhen = QStringLiteral("2026-04-01"), .sir = 5});
        addAction({.id = 2, .module = 6, .title = QStringLiteral("b"), .raised = QStringLiteral("2026-01-02"),
                   .byWho = kUser, .byWhen = QStringLiteral("2026-03-01"), .ih = 3});
        // The name is in lower case on purpose: it must still match the user.
        addAction({.id = 3, .module = 3, .title = QStringLiteral("a"), .raised = QStringLiteral("2026-01-03"),
                   .byWho = QStringLiteral("ann lee"), .byWhen = QStringLiteral("2026-02-01"), .risk = 9});
        // The next three must not be listed: 4 is closed, 5 is answered and 6 is another person's.
        addAction({.id = 4, .module = 4, .byWho = kUser, .closed = 1, .dateClosed = QStringLiteral("2026-01-20"),
                   .sir = 5});
        addAction({.id = 5, .module = 4, .byWho = kUser, .reply = QStringLiteral("Done."), .sir = 5});
        addAction({.id = 6, .module = 4, .byWho = QStringLiteral("Bob Ray"), .sir = 5});
        // A review action, the only row of page 5.
        addAction({.id = 7, .module = 2, .byWho = kUser, .byWhen = QStringLiteral("2026-02-10")});
        // A risk action of system 0, which belongs on page 7 and not on page 4 with action 3.
        addAction({.id = 8, .module = 3, .byWho = kUser, .system = 0, .risk = 9});
        // Neither the user's office location nor job preference limits the
        // alert pages.
        addAction({.id = 9, .module = 4, .title = QStringLiteral("c"), .raised = QStringLiteral("2026-01-01"),
                   .byWho = kUser, .byWhen = QStringLiteral("2026-05-01"), .location = 0, .project = 2, .sir = 7});
        zav::SaveRegSetting(QStringLiteral("Perth"), QStringLiteral("Location"));
        zav::SaveRegSetting(QStringLiteral("J-100"), QStringLiteral("ProjectNo"));
    }

    QPushButton* respondButton(zav::frmZAVAlertPanel& panel)
    {
        return panel.findChild<QPushButton*>(QStringLiteral("cmdRespond"));
    }
};

TEST_P(ActionsModuleTest, AlertChecksFindTheUsersOutstandingActions)
{
    // The due dates are built from today, so the cases hold on whatever day the test runs.
    const QString today = iso(zav::sys::today());
    const QString soon = iso(zav::sys::today().addDays(2));
    const QString later = iso(zav::sys::today().addDays(10));
    struct Case
    {
        const char* what;
        Action action;
        // The expected answers of the two checks, each first for any outstanding action and then
        // for those due soon.
        bool corrective, correctiveSoon, review, reviewSoon;
    };
    // Two days ahead counts as soon, ten days doesn't, and an overdue action does. An action
    // without a due date is outstanding but never due soon.
    const Case cases[] = {
        {"improvement action, due later", {.module = 4, .byWho = QStringLiteral("ann lee"), .byWhen = later},
         true, false, false, false},
        {"incident action, due today", {.module = 6, .byWho = kUser, .byWhen = today}, true, true, false, false},
        {"risk action, due in two days", {.module = 3, .byWho = QStringLiteral("ANN LEE"), .byWhen = soon},
         true, true, false, false},
        {"review action, overdue", {.module = 2, .byWho = kUser, .byWhen = QStringLiteral("2020-01-01")},
         false, false, true, true},
        {"no due date", {.module = 4, .byWho = kUser}, true, false, false, false},
        {"closed", {.module = 6, .byWho = kUser, .byWhen = today, .closed = 1}, false, false, false, false},
        {"answered", {.module = 2, .byWho = kUser, .byWhen = today, .reply = QStringLiteral("Done.")},
         false, false, false, false},
        {"another person whose name holds the user's", {.module = 4, .byWho = QStringLiteral("Ann Leeds"), .byWhen = today},
         false, false, false, false},
        {"a module of neither kind", {.module = 5, .byWho = kUser, .byWhen = today}, false, false, false, false},
    };
    const zav::AlertCheckFn* corrective = zav::FindAlertCheck(zav::kCorrectiveActionsCheckOrder);
    const zav::AlertCheckFn* review = zav::FindAlertCheck(zav::kReviewActionsCheckOrder);
    ASSERT_TRUE(corrective && review);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must find its own action alone in the table, which is also why every one can
        // use id 1.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_ActionsRegister"));
        Action a = c.action;
        a.id = 1;
        addAction(a);
        const zav::UserRecord& user = zav::gCurrentUser;
        EXPECT_EQ((*corrective)(user, false), c.corrective);
        EXPECT_EQ((*corrective)(user, true), c.correctiveSoon);
        EXPECT_EQ((*review)(user, false), c.review);
        EXPECT_EQ((*review)(user, true), c.reviewSoon);
        // The monitor's groups run them (the user has no alerts of their own).
        EXPECT_EQ(zav::RunQuietChecks(user), c.corrective || c.review);
        // The quiet run is true if either check finds an outstanding action, the urgent run if
        // either finds one due soon.
        EXPECT_EQ(zav::RunUrgentChecks(user), c.correctiveSoon || c.reviewSoon);
    }
    zav::UserRecord someoneElse;
    someoneElse.UserName = QStringLiteral("Bob Ray");
    EXPECT_FALSE((*review)(someoneElse, false));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// The panel opens on its first page with rows, and Close moves on to the next one. With the rows
// of addAlertRows that means pages 4, 5 and 7, and then the dialog ends.
TEST_P(ActionsModuleTest, AlertPanelListsTheUsersOpenActionsOnItsActionPages)
{
    addAlertRows();
    zav::frmZAVAlertPanel panel;
    ASSERT_EQ(panel.visiblePage(), 4);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("ZAV - Corrective Actions for ") + zav::SwapNameOrder(kUser));

    const zav::ui::DataGrid& corrective = *panel.grid(4);
    // The panel's own order: the action-by date, earliest first.
    EXPECT_EQ(zav::gActionsSortOrder, QStringLiteral("tblZAV_ActionsRegister.ByWhen ASC"));
    // The due dates are 1 February for action 3, 1 March for 2, 1 April for 1 and 1 May for 9.
    ASSERT_EQ(ids(corrective), QStringLiteral("3,2,1,9"));
    EXPECT_EQ(corrective.currentRow(), 0);
    struct Row
    {
        int row;
        const char* module;
        const char* moduleNo;
        const char* reference;
        const char* referenceID;
    };
    // The reference comes from a different table for each module, so one row of each kind is
    // checked, and both requests.
    for (const Row& r : {Row{0, "Risk & Opportunity", "3", "RO-009", "9"},
                         Row{1, "Accidents, Incidents & Hazards", "6", "INC-003", "3"},
                         Row{2, "NCRs & Improvement", "4", "IR-005", "5"},
                         Row{3, "NCRs & Improvement", "4", "IR-50%'x", "7"}}) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(corrective.cell(r.row, QStringLiteral("ZAVModule")), QString::fromUtf8(r.module));
        EXPECT_EQ(corrective.cell(r.row, QStringLiteral("ModuleNo")), QString::fromUtf8(r.moduleNo));
        EXPECT_EQ(corrective.cell(r.row, QStringLiteral("Reference")), QString::fromUtf8(r.reference));
        EXPECT_EQ(corrective.cell(r.row, QStringLiteral("ReferenceID")), QString::fromUtf8(r.referenceID));
    }
    EXPECT_FALSE(corrective.isColumnHidden(QStringLiteral("ZAVModule")));
    // The column is hidden but still filled: ids() and the commands read the action's key from it.
    EXPECT_TRUE(corrective.isColumnHidden(QStringLiteral("ActionID")));

    EXPECT_EQ(ids(*panel.grid(5)), QStringLiteral("7"));
    // Risk actions outside every management system only.
    EXPECT_EQ(ids(*panel.grid(7)), QStringLiteral("8"));
    EXPECT_EQ(panel.grid(7)->cell(0, QStringLiteral("ReferenceID")), QStringLiteral("9"));

    // Page 6 has no source registered here, so Close goes from 5 straight to 7.
    panel.cmdClose_Click();
    EXPECT_EQ(panel.visiblePage(), 5);
    panel.cmdClose_Click();
    EXPECT_EQ(panel.visiblePage(), 7);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("ZAV - Risk & Opportunity Actions for ") + zav::SwapNameOrder(kUser));
    // No page with rows is left, so this click accepts the dialog instead of showing another page.
    panel.cmdClose_Click();
    EXPECT_EQ(panel.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ActionsModuleTest, AnotherUserSeesNoneOfThem)
{
    addAlertRows();
    // Set before the panel is created, because its constructor already fills the pages for the
    // current user.
    zav::gCurrentUser.UserName = QStringLiteral("Otto Berg");
    zav::frmZAVAlertPanel panel;
    for (int page : {4, 5, 7})
        EXPECT_EQ(panel.grid(page)->rowCount(), 0) << page;
    // Without rows no page is shown, and the title stays the general one.
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("ZAV - User Alert Panel"));
}

TEST_P(ActionsModuleTest, HeaderClicksSortThePageAndChangeTheSharedOrder)
{
    addAlertRows();
    zav::frmZAVAlertPanel panel;
    struct Click
    {
        int page;
        int column;
        const char* order;
        const char* rows;  // of page 4 after the click, or of the page itself
    };
    // The panel's own order counts as another column's: the first click
    // sorts descending.
    const Click clicks[] = {
        {4, 1, "ActionTitle DESC", "1,9,2,3"},
        {4, 1, "ActionTitle", "3,2,9,1"},
        // The requests by reference, then the incident action, then the risk
        // action (empty references last).
        {4, 5, "SIRReference DESC, IHReference DESC, ROReference DESC, tblZAV_ActionsRegister.DateRaised", "9,1,2,3"},
        {4, 2, "DEFAULT", "1,3,2,9"},  // no order of its own: newest raised first
        {4, 5, "SIRReference, IHReference, ROReference, tblZAV_ActionsRegister.DateRaised", "3,2,1,9"},
        {7, 12, "ByWhen DESC", "8"},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.order);
        // The order is shared, so the click on page 7 starts from what the last click on page 4
        // left.
        panel.headClick(c.page, c.column);
        EXPECT_EQ(zav::gActionsSortOrder, QString::fromUtf8(c.order));
        EXPECT_EQ(ids(*panel.grid(c.page)), QString::fromUtf8(c.rows));
        // The sorted column carries the arrow of its order; the default none.
        const QString order = QString::fromUtf8(c.order);
        // Column 2 falls back to the default order, so no column may carry an arrow.
        EXPECT_EQ(panel.grid(c.page)->sortArrowColumn(), order == zav::kDefaultSortOrder ? -1 : c.column);
        if (order != zav::kDefaultSortOrder)
            EXPECT_EQ(panel.grid(c.page)->sortArrowOrder(),
                      order.section(QLatin1Char(','), 0, 0).endsWith(QLatin1String(" DESC")) ? Qt::DescendingOrder
                                                                                            : Qt::AscendingOrder);
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Needs the real details dialog (frmZAVDetailsActions) to open as a modal
// window.
TEST_P(ActionsModuleTest, RespondOpensTheRowsActionAndReloadsThePage)
{
    addAlertRows();
    struct Case
    {
        int page;
        int actionID;
        Opened opened;
        const char* left;  // the page's rows after the action was closed in the dialog
        bool respondEnabled;
    };
    // opened holds the action, its module and its parent. Action 2 is {2, 6, 3}: module 6,
    // incident 3. The review action 7 has no parent, hence 0.
    const Case cases[] = {
        {4, 2, {2, 6, 3}, "1,3,9", true},  // reloaded newest raised first
        {4, 3, {3, 3, 9}, "1,2,9", true},
        {4, 9, {9, 4, 7}, "1,3,2", true},
        {5, 7, {7, 2, 0}, "", false},
        {7, 8, {8, 3, 9}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actionID);
        // Undoes the closing done by the case before. Action 4 stays closed, as it was from the
        // start.
        conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET Closed = 0 WHERE ActionID <> 4"));
        // Each case starts from the same order, whatever the panel before it left in the global.
        zav::gActionsSortOrder = zav::kDefaultSortOrder;
        zav::frmZAVAlertPanel panel;
        // Closes page after page until the wanted one shows. The other two conditions end the loop
        // if the panel has no page left, so a failure can't hang the test.
        while (panel.visiblePage() != c.page && panel.visiblePage() >= 0 && panel.result() != QDialog::Accepted)
            panel.cmdClose_Click();
        ASSERT_EQ(panel.visiblePage(), c.page);
        zav::ui::DataGrid& grid = *panel.grid(c.page);
        const int row = rowOf(grid, c.actionID);
        ASSERT_GE(row, 0);
        grid.setCurrentRow(row);

        Opened seen;
        // Must exist before cmdRespond_Click, which doesn't return until the dialog is closed.
        DialogAnswer answer([&](QDialog* dialog) {
            seen = openedIn(dialog);
            // The user closes the action in the dialog.
            conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET Closed = 1 WHERE ActionID = ?"),
                        {zav::gCurrentActionID});
            // The dialog is rejected, yet the page must reload: the change is already in the
            // database by then.
            dialog->reject();
        });
        panel.cmdRespond_Click();
        EXPECT_EQ(answer.seen, QStringList{QStringLiteral("frmZAVDetailsActions")});
        EXPECT_EQ(seen, c.opened);
        // The closed action is gone and the rest is in order of raised date: after action 2 that
        // leaves 1 (4 January), 3 (3 January) and 9 (1 January).
        EXPECT_EQ(ids(grid), QString::fromUtf8(c.left));
        EXPECT_EQ(panel.visiblePage(), c.page);
        // Pages 5 and 7 had a single row; once it is closed there is nothing to respond to, but
        // the page stays in view.
        EXPECT_EQ(respondButton(panel)->isEnabled(), c.respondEnabled);
    }
}

// Adds the main window with its menus and one open action in each of three modules.
class CorrectiveActionMenuTest : public ActionsModuleTest
{
protected:
    void SetUp() override
    {
        ActionsModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Raised dates fall from action 1 to 3, so the default order, newest first, lists them as
        // 1,2,3.
        addAction({.id = 1, .module = 4, .title = QStringLiteral("First"), .raised = QStringLiteral("2026-01-03"),
                   .sir = 5});
        addAction({.id = 2, .module = 6, .title = QStringLiteral("Second"), .raised = QStringLiteral("2026-01-02"),
                   .ih = 3});
        addAction({.id = 3, .module = 3, .title = QStringLiteral("Third"), .raised = QStringLiteral("2026-01-01"),
                   .risk = 9});
        // Not deleted here: forgetShell deletes it through frmZAVMain::instance().
        main = new zav::frmZAVMain;
        main->MDIForm_Load();
        // Stopped so that nothing starts by itself while a dialog's event loop runs; tests that
        // need the dashboard start it themselves.
        main->tmrFormLoad()->stop();
        main->label100()->stop();
    }

    // Also false if the menu has no entry of that name, so an expected false doesn't prove that
    // the entry exists.
    bool visible(const char* name) const
    {
        QAction* action = main->menuAction(QString::fromLatin1(name));
        return action && action->isVisible();
    }

    // Index 0 is New, 1 is Edit, 3 is the reports and 5 is Configure. The entry must exist, as the
    // pointer isn't checked.
    void run(int index) { main->menuAction(QStringLiteral("mnuCorrectiveActions(%1)").arg(index))->trigger(); }

    // Null until the dashboard window exists. Tests assert this before they use details() or
    // count(), which don't check for the window. 8 is the corrective-action panel.
    zav::ui::DataGrid* grid() const
    {
        zav::frmZAV* board = zav::frmZAV::instance();
        return board ? board->panelContent(8)->findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdCorrectiveActions"))
                     : nullptr;
    }
    QString details() const
    {
        return plainTextCrLf(zav::frmZAV::instance()->panelContent(8)->findChild<QWidget*>(
            QStringLiteral("txtCorrectiveActionsDetails")));
    }
    QString count() const
    {
        // Found by name each time, so a panel that lacks the label gives a readable text instead
        // of a crash.
        auto* label = zav::frmZAV::instance()->panelContent(8)->findChild<QLabel*>(
            QStringLiteral("lblCorrectiveActionsCount"));
        return label ? label->text() : QStringLiteral("<no count label>");
    }

    zav::frmZAVMain* main = nullptr;
};

TEST_P(CorrectiveActionMenuTest, TheMenuOffersWhatTheModuleProvides)
{
    EXPECT_TRUE(visible("mnuCorrectiveAction"));
    EXPECT_TRUE(visible("mnuCorrectiveActions(0)"));
    EXPECT_TRUE(visible("mnuCorrectiveActions(1)"));
    EXPECT_FALSE(visible("mnuCorrectiveActions(3)")) << "no reports yet";
    EXPECT_TRUE(visible("mnuCorrectiveActions(5)"));
    // The general New Item menu has an entry for the module too, under its module number.
    EXPECT_TRUE(main->menuAction(QStringLiteral("mnuNewItem(8)"))->isEnabled());
    // Modules not built stay hidden.
    EXPECT_FALSE(visible("mnuImprovement"));
}

// Needs the real details dialog and the real corrective-action panel.
TEST_P(CorrectiveActionMenuTest, NewActionOpensANewOneAndMakesTheSavedOneCurrent)
{
    {
        // The braces end this answer before the second dialog opens. Otherwise both answers would
        // handle that one, and this handler would add action 50 again.
        Opened seen;
        DialogAnswer answer([&](QDialog* dialog) {
            seen = openedIn(dialog);
            // The dialog saves a new action and leaves its key behind.
            addAction({.id = 50, .module = 4, .title = QStringLiteral("Raised now"),
                       .raised = QStringLiteral("2020-06-01"), .sir = 5});
            zav::gCurrentActionID = 50;
            dialog->reject();
        });
        // Values left over from some earlier action. The dialog must still get {0, -1, 0}, which
        // shows that the command clears them.
        zav::gActionModuleNo = 4;
        zav::gActionParentID = 5;
        run(0);
        EXPECT_EQ(answer.seen, QStringList{QStringLiteral("frmZAVDetailsActions")});
        EXPECT_EQ(seen, (Opened{0, -1, 0}));
    }
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(zav::frmZAV::instance()->visiblePanel(), 8);
    // Raised in 2020, the new action sorts last. Being current there proves that it was found by
    // its key and not merely taken as the first row.
    EXPECT_EQ(ids(*grid()), QStringLiteral("1,2,3,50"));
    EXPECT_EQ(currentID(*grid()), QStringLiteral("50"));
    EXPECT_EQ(details(), QStringLiteral("Details of Raised now"));
    EXPECT_EQ(count(), QStringLiteral("Item 4 of 4"));

    // Cancelled: nothing saved, the first row is current.
    DialogAnswer cancel([](QDialog* dialog) { dialog->reject(); });
    // Moves off the first row, so that the return to action 1 below is visible.
    grid()->setCurrentRow(2);
    main->mnuNewItem_Click(8);
    EXPECT_EQ(currentID(*grid()), QStringLiteral("1"));
    EXPECT_EQ(count(), QStringLiteral("Item 1 of 4"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// The toolbar's New Corrective Action also brings the improvement-request
// panel's actions grid up to the request current there. The improvement
// panel here is the test's own, with the two grids by their names.
// Needs the real details dialog and the real corrective-action panel.
TEST_P(CorrectiveActionMenuTest, ToolbarNewActionAlsoReloadsTheImprovementActions)
{
    // Both actions belong to request 7, one closed and one open. Their dates in 2019 put them
    // behind the three of SetUp.
    addAction({.id = 4, .module = 4, .title = QStringLiteral("Closed one"), .raised = QStringLiteral("2019-01-01"),
               .closed = 1, .sir = 7});
    addAction({.id = 5, .module = 4, .title = QStringLiteral("Open one"), .raised = QStringLiteral("2019-01-02"),
               .sir = 7});
    zav::InstallImprovementsPanel();
    zav::DashboardPanel improvements;
    improvements.init = [](zav::frmZAV&, QWidget& content) {
        auto* requests = new zav::ui::DataGrid(QStringLiteral("ssgrdSIR"), &content);
        // A row is one string with its cells split by tabs, in the order of these columns.
        requests->setColumns({{.name = QStringLiteral("SIRReference"), .caption = QStringLiteral("Identifier")},
                              {.name = QStringLiteral("SIRID"), .caption = QStringLiteral("SIRID")}});
        requests->setRows({QStringLiteral("IR-005\t5"), QStringLiteral("IR-50%'x\t7")});
        // Both grids are children of content, which deletes them together with the panel.
        auto* actions = new zav::ui::DataGrid(QStringLiteral("ssgrdSIActions"), &content);
        actions->setColumns(zav::ActionsGridColumns());
        zav::ResetSIRActionsFilter();
    };
    // Has to be registered before StartDashboard, after which the two grids can be found in panel
    // 4.
    zav::RegisterDashboardPanel(zav::ZavModule::NonConformanceAndImprovement, improvements);
    main->StartDashboard();
    auto* requests = zav::frmZAV::instance()->panelContent(4)->findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdSIR"));
    auto* actions =
        zav::frmZAV::instance()->panelContent(4)->findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdSIActions"));
    ASSERT_TRUE(requests && actions);
    // Request IR-50%'x is made both current and selected: its actions must be loaded, and the
    // selection must be gone afterwards.
    requests->setCurrentRow(1);
    requests->addSelectedRow(1);

    Opened seen;
    DialogAnswer answer([&](QDialog* dialog) {
        seen = openedIn(dialog);
        dialog->reject();
    });
    main->tbToolBar_ButtonClick(QStringLiteral("CorrectiveAction"));
    EXPECT_EQ(seen, (Opened{0, -1, 0}));
    EXPECT_EQ(zav::frmZAV::instance()->visiblePanel(), 8);
    ASSERT_NE(grid(), nullptr);
    // The dialog was cancelled and left no key, so the first row becomes current.
    EXPECT_EQ(currentID(*grid()), QStringLiteral("1"));
    // The request's actions, closed ones included.
    EXPECT_EQ(zav::gSIRActionsFilter.Reference, QStringLiteral("IR-50%'x"));
    // Only which actions are listed matters here, so the ids are sorted before comparing.
    QStringList got = ids(*actions).split(QLatin1Char(','));
    got.sort();
    EXPECT_EQ(got, (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_TRUE(requests->selectedRows().isEmpty());
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Needs the real details dialog and the real corrective-action panel.
TEST_P(CorrectiveActionMenuTest, EditActionOpensTheCurrentRowsActionAndKeepsItCurrent)
{
    // Edit works on the current row, so the dashboard and its grid have to exist before the
    // command runs.
    main->StartDashboard();
    ASSERT_NE(grid(), nullptr);
    struct Case
    {
        int actionID;
        Opened opened;
    };
    // The order 2, 3, 1 makes every case move the current row, so none can pass on a row left over
    // from the case before.
    for (const Case& c : {Case{2, {2, 6, 3}}, Case{3, {3, 3, 9}}, Case{1, {1, 4, 5}}}) {
        SCOPED_TRACE(c.actionID);
        grid()->setCurrentRow(rowOf(*grid(), c.actionID));
        Opened seen;
        DialogAnswer answer([&](QDialog* dialog) {
            seen = openedIn(dialog);
            // Changed behind the open dialog: the details box shows the new text only if the
            // command reloads the grid afterwards.
            conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ActionDescription = 'Edited' WHERE ActionID = ?"),
                        {c.actionID});
            dialog->reject();
        });
        run(1);
        EXPECT_EQ(seen, c.opened);
        EXPECT_EQ(currentID(*grid()), QString::number(c.actionID));
        EXPECT_EQ(details(), QStringLiteral("Edited"));
        // The label counts from 1 and rowOf from 0, so action 2 in row 1 reads Item 2 of 3.
        EXPECT_EQ(count(), QStringLiteral("Item %1 of 3").arg(rowOf(*grid(), c.actionID) + 1));
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Needs the real corrective-action panel.
TEST_P(CorrectiveActionMenuTest, EditWithAnEmptyRegisterSaysSo)
{
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ActionsRegister"));
    // Answers the New dialog of the first command, and would also catch an Edit dialog, which the
    // check on seen below would then report.
    DialogAnswer cancel([](QDialog* dialog) { dialog->reject(); });
    run(0);  // the reload empties the grid
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(details(), QString());
    EXPECT_EQ(count(), QStringLiteral("Item 0 of 0"));
    run(1);
    EXPECT_EQ(cancel.seen, QStringList{QStringLiteral("frmZAVDetailsActions")}) << "Edit opened no dialog";
    // An entry of boxes() is the title and the text joined by a bar.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Edit Action|There are no Actions to edit.")});
    ASSERT_EQ(prompt().boxes().size(), 1);
    EXPECT_EQ(prompt().boxes().front().icon, zav::ui::Icon::None);
}

// Needs the real configuration dialog.
TEST_P(CorrectiveActionMenuTest, ConfigureModuleShowsTheActionTypesDialog)
{
    DialogAnswer answer([](QDialog* dialog) { dialog->reject(); });
    run(5);
    EXPECT_EQ(answer.seen, QStringList{QStringLiteral("frmZAVConfigActions")});
    // The test never started the dashboard, so the command itself must have brought up panel 8.
    EXPECT_EQ(zav::frmZAV::instance()->visiblePanel(), 8);
}

// Each fixture class needs its own line, even one that derives from another. The registry test is
// a plain TEST and needs none.
ZAV_INSTANTIATE_DB_TEST(ActionsModuleTest);
ZAV_INSTANTIATE_DB_TEST(CorrectiveActionMenuTest);

}  // namespace
}  // namespace actionstest
