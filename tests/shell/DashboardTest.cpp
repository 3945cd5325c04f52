/*
 * Tests how the dashboard form picks, stacks, shows, refreshes and unloads its module panels. A
 * test registers stub panels whose hooks append to a shared log, grants tabs, logs a user in and
 * only then constructs frmZAV, because construction reads those registrations and runs the init
 * hooks. It then mostly calls the form's handlers directly, timer handlers included, so no test
 * waits for real time. The log is cleared before the step under test, since building the board and
 * switching panels write to it too. The splitter fixture reuses this set-up to drag a bar between
 * two real grids.
 */
#include "ShellFixture.h"

#include "core/ConfigStores.h"
#include "lists/ConfigState.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Twips.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/ShellUi.h"
#include "shell/frmZAV.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

using namespace shelltest;
using zav::frmZAV;

namespace {

// The modules that the form is expected to offer. Registration alone does not earn a label:
// registerAll also registers 1 and 7, which are absent here and must stay out of the navigation.
constexpr int kEnabled[] = {0, 2, 3, 4, 5, 6, 8, 9, 12};

// Keeps the hook calls in the order the form makes them. The hooks registered here capture this,
// so they must not be called after the test that registered them has ended.
class DashboardTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the users would be added through a set-up that did not finish.
        if (IsSkipped() || HasFatalFailure())
            return;
        // User 1 is offered the enabled modules without any grant, while users 2 and 3 depend on
        // grantTab for modules other than 12. User 3 is the one for whom the equipment notices go
        // out.
        addUser(1, QStringLiteral("Ann Lee"), 2);
        addUser(2, QStringLiteral("Ursula Vance"), 0);
        addUser(3, QStringLiteral("Otto Berg"), 1, QString(), 1, 1);
    }

    // A panel of the test: its grid carries the module's register grid name
    // (its layout kept under layoutName when one is given) and every hook
    // writes to the log.
    void registerPanel(int module, const QString& gridName = QString(), const QString& layoutName = QString())
    {
        zav::DashboardPanel panel;
        const QString m = QString::number(module);
        // Runs while the form is being built. The module number and grid name are captured by
        // value because the hook runs after registerPanel has returned. The grid becomes a child
        // of content, which then owns it and lets findChild reach it from the board.
        panel.init = [this, m, gridName](frmZAV&, QWidget& content) {
            log << QStringLiteral("init ") + m;
            if (!gridName.isEmpty()) {
                auto* grid = new zav::ui::DataGrid(gridName, &content);
                grid->setColumns({{.name = QStringLiteral("ID"), .caption = QStringLiteral("ID"), .widthTwips = 900},
                                  {.name = QStringLiteral("Name"), .caption = QStringLiteral("Name")}});
            }
        };
        panel.refreshAll = [this, m](frmZAV&) { log << QStringLiteral("refreshAll ") + m; };
        panel.refreshVisible = [this, m](frmZAV&) { log << QStringLiteral("refreshVisible ") + m; };
        panel.arrive = [this, m](frmZAV&, int from) { log << QStringLiteral("arrive %1 from %2").arg(m).arg(from); };
        // Pairs the grid name with the name its layout is stored under. A grid registered without
        // a layout name gets no such pair.
        if (!layoutName.isEmpty())
            panel.storedLayouts = {{gridName, layoutName}};
        // The long names wrap, as their registers ask.
        panel.twoLineLabel = module == 4 || module == 6 || module == 9;
        panel.activate = [this, m](frmZAV&) { log << QStringLiteral("activate ") + m; };
        // Logs the open flag as it stands during the call, so a test can tell whether the panels
        // are unloaded before or after the dashboard is marked closed.
        panel.unload = [this, m](frmZAV&) {
            log << QStringLiteral("unload ") + m + QStringLiteral(" open=") +
                       (zav::gDashboardOpen ? QStringLiteral("1") : QStringLiteral("0"));
        };
        zav::RegisterDashboardPanel(zav::ZavModule(module), panel);
    }

    // Adds 1 and 7 on top of the enabled modules, so that the tests using it also show that a
    // registered panel outside the build's list is left out.
    void registerAll()
    {
        for (int m : kEnabled)
            registerPanel(m);
        registerPanel(1);
        registerPanel(7);
    }

    // Gives each offered label as index@top in twips, for example "5@2040". It asks isHidden
    // rather than isVisible because the children of a window that was not shown are not visible,
    // even when they were not hidden themselves.
    QStringList offeredLabels(const frmZAV& board) const
    {
        QStringList out;
        for (int i = 0; i < frmZAV::kPanelCount; ++i) {
            const QLabel* label = board.navigationLabel(i);
            if (!label->isHidden())
                out << QStringLiteral("%1@%2").arg(i).arg(zav::shellui::twips(label->y()));
        }
        return out;
    }

    QStringList log;
};

TEST_P(DashboardTest, AnAdministratorGetsEveryBuiltEnabledModuleStackedFromTheTop)
{
    registerAll();
    logIn(1);
    frmZAV board;
    // The step to the next label depends on the lines a label takes: 360 twips after a one-line
    // label, 600 after a two-line one. Module 4 starts at 1440 and wraps, so 5 starts at 2040;
    // module 5 does not wrap, so 6 starts at 2400. The missing modules 1 and 7 leave no gap.
    EXPECT_EQ(offeredLabels(board),
              (QStringList{"0@360", "2@720", "3@1080", "4@1440", "5@2040", "6@2400", "8@3000", "9@3360",
                           "12@3960"}));
    EXPECT_EQ(log, (QStringList{"init 0", "init 2", "init 3", "init 4", "init 5", "init 6", "init 8", "init 9",
                                "init 12"}))
        << "modules 1 and 7 are not in this build's list";
    EXPECT_EQ(board.navigationLabel(4)->text(), QStringLiteral("Non-Conformance & System Improvement"));
    EXPECT_EQ(board.findChild<QLabel*>(QStringLiteral("Label11"))->text(),
              QStringLiteral("Inspection Measuring & Test Equipment"));
    EXPECT_TRUE(zav::gDashboardOpen);
    // No panel has been remembered for this user, so the board opens on 12.
    EXPECT_EQ(board.visiblePanel(), 12);
}

TEST_P(DashboardTest, AUserWithoutTabsGetsTheDocumentsPanelOnly)
{
    registerAll();
    registerPanel(3);
    logIn(2);
    frmZAV board;
    // With a single label offered, it moves up to the first position at 360 instead of keeping the
    // 3960 it has in the administrator's list. The init hooks of panels that are not offered do
    // not run either.
    EXPECT_EQ(offeredLabels(board), QStringList{"12@360"});
    EXPECT_EQ(log, QStringList{"init 12"});
    EXPECT_FALSE(board.isOffered(3));
}

TEST_P(DashboardTest, AModuleNotBuiltGetsNoLabelEvenWhenGranted)
{
    registerPanel(12);
    registerPanel(5);
    // Tab 3 is granted but has no panel registered, 5 has both, and 7 is neither registered nor in
    // the build's list. Panel 12 needs no grant. The labels follow the module numbers, not the
    // order of registration, so 5 comes above 12.
    grantTab(2, 3);
    grantTab(2, 5);
    grantTab(2, 7);
    logIn(2);
    frmZAV board;
    EXPECT_EQ(offeredLabels(board), (QStringList{"5@360", "12@720"}));
}

TEST_P(DashboardTest, TheFirstPanelIsTheRememberedOneTheUserMayOpen)
{
    registerAll();
    grantTab(2, 3);
    struct Case
    {
        QString remembered;
        bool firstRun;
        int expected;
    };
    // A remembered value is used when it reads as a number, blanks around it allowed, and the user
    // may open that panel. 5 was not granted, and "abc" and the empty value are no numbers, so
    // these open 12. On the first run after set-up panel 0 wins, even though 3 is remembered and
    // allowed.
    const Case cases[] = {
        {QStringLiteral("3"), false, 3},  {QStringLiteral(" 3 "), false, 3}, {QStringLiteral("5"), false, 12},
        {QStringLiteral("abc"), false, 12}, {QString(), false, 12},        {QStringLiteral("3"), true, 0},
    };
    logIn(2);
    for (const Case& c : cases) {
        // Has to be written again on each pass, because unloading the board of the pass before
        // stores the panel it was showing under the same name.
        zav::SaveRegSetting(c.remembered, QStringLiteral("ZAVTab"));
        zav::gFirstRunAfterSetup = c.firstRun;
        if (c.firstRun)
            grantTab(2, 0);
        {
            frmZAV board;
            EXPECT_EQ(board.visiblePanel(), c.expected) << c.remembered.toStdString() << " " << c.firstRun;
            int visible = 0;
            for (int i = 0; i < frmZAV::kPanelCount; ++i)
                visible += board.isPanelVisible(i) ? 1 : 0;
            EXPECT_EQ(visible, 1);
        }
        // Takes back the grant made for the first-run case, so that tab 0 is not left open to the
        // user. For the other cases it deletes nothing.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_UserTabAccess WHERE ZAVTabID = 0"));
    }
}

TEST_P(DashboardTest, UnloadKeepsTheLayoutsThePanelAndThePanelsOwnValues)
{
    registerPanel(4, QStringLiteral("ssgrdSIR"), QStringLiteral("ImprovementsGrid"));
    registerPanel(12, QStringLiteral("ssgrdDVXDocumentList"), QStringLiteral("DocInfoGrid"));
    registerPanel(2, QStringLiteral("ssgrdUnsavedName"));
    logIn(1);
    QString layout;
    {
        frmZAV board;
        auto* grid = board.findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdSIR"));
        ASSERT_NE(grid, nullptr);
        // Changes both the column order and a width, so that the layout differs from the one init
        // sets up and a restored layout can be told from a fresh one.
        grid->moveColumn(1, 0);
        grid->setColumnWidthTwips(1, 2400);
        layout = grid->layoutText();
        board.ShowPanel(4);
        // ShowPanel has logged an arrival. Clearing here, just before the board goes out of scope,
        // makes the unload entries the first ones in the log.
        log.clear();
    }
    // The layout is stored under the layout name given at registration, not under the grid's own
    // name ssgrdSIR.
    EXPECT_EQ(zav::GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("ImprovementsGrid")), layout);
    {
        frmZAV again;
        EXPECT_EQ(again.findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdSIR"))->layoutText(), layout)
            << "the next load restores the user's layout";
        EXPECT_EQ(again.visiblePanel(), 4) << "and opens on the panel last shown";
    }
    EXPECT_FALSE(zav::GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("DocInfoGrid")).isEmpty());
    EXPECT_EQ(zav::GetRegSetting(QStringLiteral("ZAVTab")), QStringLiteral("4"));
    // Only the first three entries are compared, because the second board has since added its own
    // init and unload entries. The panels unload in ascending order and still see the dashboard as
    // open; the flag drops after them.
    EXPECT_EQ(log.mid(0, 3), (QStringList{"unload 2 open=1", "unload 4 open=1", "unload 12 open=1"}));
    EXPECT_FALSE(zav::gDashboardOpen);
}

TEST_P(DashboardTest, ActivationFocusesTheVisiblePanelAndStartsTheWalkThroughOnce)
{
    registerAll();
    logIn(1);
    zav::gFirstRunAfterSetup = true;
    frmZAV board;
    EXPECT_EQ(board.visiblePanel(), 0);
    // Drops the init entries, so that what remains is the work of Form_Activate alone.
    log.clear();
    board.Form_Activate();
    EXPECT_EQ(log, QStringList{"activate 0"});
    EXPECT_TRUE(zav::gHideMainBackground);
    EXPECT_FALSE(zav::gFirstRunAfterSetup);
    EXPECT_TRUE(board.tmrConfigZAV()->isActive());
    EXPECT_EQ(board.tmrConfigZAV()->interval(), 2000);
    // Stopped by hand so that the second activation has to start it again to fail the test. It
    // does not, because the first activation cleared gFirstRunAfterSetup.
    board.tmrConfigZAV()->stop();
    board.Form_Activate();
    EXPECT_FALSE(board.tmrConfigZAV()->isActive());
}

TEST_P(DashboardTest, NavigationTellsThePanelShownWhichPanelItLeaves)
{
    registerAll();
    logIn(1);
    frmZAV board;
    struct Step
    {
        int click;
        QStringList log;
    };
    // The steps build on each other: "from" is the panel the step before left visible, and the
    // first one leaves 12, where the board opened. A click on the panel already shown logs no
    // arrival but still leaves the label timer running.
    const Step steps[] = {
        {3, {"arrive 3 from 12"}},
        {8, {"arrive 8 from 3"}},
        {8, {}},                    // the same panel again
        {4, {"arrive 4 from 8"}},
        {8, {"arrive 8 from 4"}},
        {0, {"arrive 0 from 8"}},
    };
    for (const Step& step : steps) {
        log.clear();
        board.lblZAVControl_Click(step.click);
        EXPECT_EQ(log, step.log) << step.click;
        EXPECT_EQ(board.visiblePanel(), step.click);
        EXPECT_TRUE(board.tmrModuleControls()->isActive());
    }
}

TEST_P(DashboardTest, ALabelClickedWithTheMouseShowsItsPanel)
{
    registerAll();
    logIn(1);
    frmZAV board;
    board.show();
    // Sends a real click to the label, so it also covers the way from the label to the click
    // handler, which the other tests call directly.
    QTest::mouseClick(board.navigationLabel(5), Qt::LeftButton);
    EXPECT_EQ(board.visiblePanel(), 5);
}

TEST_P(DashboardTest, HoverHighlightsOneLabelUntilTheTimerOrTheFrame)
{
    registerAll();
    logIn(1);
    frmZAV board;
    board.lblZAVControl_MouseMove(3);
    EXPECT_TRUE(board.isHighlighted(3));
    EXPECT_TRUE(board.navigationLabel(3)->font().underline());
    EXPECT_EQ(board.navigationLabel(3)->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_TRUE(board.tmrModuleControls()->isActive());
    // Moving on to another label must not put off the timer's end. Had the second move restarted
    // it, the remaining time could be greater than the value read here.
    const int remaining = board.tmrModuleControls()->remainingTime();
    board.lblZAVControl_MouseMove(5);
    EXPECT_FALSE(board.isHighlighted(3));
    EXPECT_TRUE(board.isHighlighted(5));
    EXPECT_LE(board.tmrModuleControls()->remainingTime(), remaining) << "a running timer is not started again";
    // Set only so that the timer handler can be seen to clear it. The handler removes the
    // highlight, ends a splitter drag and stops its own timer.
    board.setSplitterDragging(true);
    board.tmrModuleControls_Timer();
    EXPECT_FALSE(board.isHighlighted(5));
    EXPECT_FALSE(board.navigationLabel(5)->font().underline());
    EXPECT_EQ(board.navigationLabel(5)->palette().color(QPalette::WindowText), QColor(64, 64, 64));
    EXPECT_FALSE(board.splitterDragging());
    EXPECT_FALSE(board.tmrModuleControls()->isActive());
    board.lblZAVControl_MouseMove(6);
    // Moving over the frame around the labels removes the highlight at once, without the timer.
    board.fraZAVControls_MouseMove();
    EXPECT_FALSE(board.isHighlighted(6));
}

TEST_P(DashboardTest, RefreshesAndHelpWorkOnTheVisiblePanel)
{
    registerAll();
    logIn(1);
    frmZAV board;
    board.ShowPanel(6);
    log.clear();
    board.cmdRefreshZAV_Click();
    board.cmdRefreshActiveTab_Click();
    EXPECT_EQ(log, (QStringList{"refreshAll 6", "refreshVisible 6"}));
    board.cmdHelp_Click();
    board.ShowPanel(frmZAV::kDashboardPanel);
    board.cmdHelp_Click();
    EXPECT_EQ(openedPages(), (QStringList{"topic_1730.html", "topic_70.html"}));
    log.clear();
    board.cmdRefreshZAV_Click();
    EXPECT_TRUE(log.isEmpty()) << "the home panel has nothing to reload";
}

TEST_P(DashboardTest, TheWalkThroughAnsweredNoOnlyTellsWhereToConfigureLater)
{
    registerAll();
    logIn(1);
    frmZAV board;
    prompt().queueAnswer(zav::ui::Answer::No);
    // Rejects a dialog if one opens, so that an unexpected one is recorded in seen instead of
    // blocking the test. The question and the closing note come through the scripted prompt, not
    // as dialogs.
    ModalHandler handler([](QDialog* d) { d->reject(); });
    board.tmrConfigZAV_Timer();
    EXPECT_TRUE(handler.seen.isEmpty());
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("ZAV - Configuration|Thank you for installing Zavora")));
    EXPECT_TRUE(boxes()[0].endsWith(QStringLiteral("You can configure Zavora to suit your own ZAV System "
                                                  "requirements.\r\n\r\nDo you wish to customise Zavora now?")));
    EXPECT_EQ(boxes()[1], QStringLiteral("ZAV - Configuration|You can configure each Zavora module later from the "
                                         "main ZAV Modules menu."));
    EXPECT_TRUE(openedPages().isEmpty());
}

TEST_P(DashboardTest, TheWalkThroughOpensEveryConfigurationAfterItsHelpTopic)
{
    registerAll();
    for (int module : {3, 8}) {
        zav::ModuleCommands commands;
        // Logs the help page opened last before the configuration starts, which proves that the
        // topic comes first. With no page opened yet the index is -1 and value() yields an empty
        // string instead of failing.
        commands.configure = [this, module] {
            log << QStringLiteral("configure %1 after %2").arg(module).arg(openedPages().value(openedPages().size() - 1));
        };
        zav::RegisterModuleCommands(zav::ZavModule(module), commands);
    }
    logIn(1);
    frmZAV board;
    board.ShowPanel(0);
    log.clear();
    prompt().queueAnswer(zav::ui::Answer::Yes);
    QList<int> modes;
    ModalHandler handler([&](QDialog* d) {
        // The mode has to be read while the dialog is open, since the walk-through uses the same
        // dialog twice and changes only gConfigMode: lists first, then options.
        modes << zav::gConfigMode;
        d->reject();
    });
    board.tmrConfigZAV_Timer();
    EXPECT_EQ(handler.seen, (QStringList{"frmZAVConfig", "frmZAVConfig"}));
    EXPECT_EQ(modes, (QList<int>{zav::kConfigLists, zav::kConfigOptions}));
    EXPECT_EQ(openedPages(), (QStringList{"topic_1450.html", "topic_620.html", "topic_920.html", "topic_1440.html"}));
    EXPECT_EQ(log, (QStringList{"configure 3 after topic_620.html", "configure 8 after topic_920.html",
                                "refreshAll 0"}));
}

TEST_P(DashboardTest, EquipmentNoticesGoOutAfterTwoSecondsThenDaily)
{
    int sent = 0;
    bool tickingDuringRun = true;
    // Stays null until the board under test exists, since the hook is registered before it and
    // reaches the board through this pointer.
    frmZAV* running = nullptr;
    zav::DashboardPanel equipment;
    equipment.init = [](frmZAV&, QWidget&) {};
    equipment.wantsDailyRun = [](const zav::UserRecord& user) { return user.SendIMTENotifications; };
    equipment.dailyRun = [&] {
        ++sent;
        // A run's boxes run their own event loop: the timer must not fire meanwhile.
        if (running)
            tickingDuringRun = running->tmrAutoNotifyIMTE()->isActive();
    };
    zav::RegisterDashboardPanel(zav::ZavModule::Equipment, equipment);
    registerPanel(12);
    grantTab(3, 9);

    logIn(2);
    {
        // Has a scope of its own so that this board is gone before the next user logs in.
        frmZAV board;
        EXPECT_FALSE(board.tmrAutoNotifyIMTE()->isActive()) << "no equipment tab";
    }
    logIn(3);
    frmZAV board;
    running = &board;
    ASSERT_TRUE(board.tmrAutoNotifyIMTE()->isActive());
    EXPECT_EQ(board.tmrAutoNotifyIMTE()->interval(), 2000);
    board.tmrAutoNotifyIMTE_Timer();
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(tickingDuringRun);
    EXPECT_TRUE(board.tmrAutoNotifyIMTE()->isActive());
    EXPECT_EQ(board.tmrAutoNotifyIMTE()->interval(), 60000);
    // The first run came from the two-second timer; from then on the handler is called once a
    // minute. These are ticks 1 to 1439, one short of a day, so nothing more is sent. The call
    // after the loop is tick 1440 and starts the second run.
    for (int minute = 1; minute < 1440; ++minute)
        board.tmrAutoNotifyIMTE_Timer();
    EXPECT_EQ(sent, 1);
    board.tmrAutoNotifyIMTE_Timer();
    EXPECT_EQ(sent, 2);
}

// A panel laid out as the improvement panel is: the register grid over its
// actions grid over the details box, with the bar between the grids.
class SplitterTest : public DashboardTest
{
protected:
    static int tw(int pixels) { return zav::shellui::twips(pixels); }
    static int px(double twips) { return zav::shellui::px(twips); }

    // Sends a press, a move and a release straight to the bar. The local position stays at (2, 2)
    // and only the global one changes, so the bar has to measure the drag in global coordinates. A
    // move event names no button of its own; the held left button is in the buttons argument.
    void drag(QWidget* bar, int fromY, int toY)
    {
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, QPointF(100, fromY), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QMouseEvent move(QEvent::MouseMove, at, QPointF(100, toY), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, at, QPointF(100, toY), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
    }
};

TEST_P(SplitterTest, TheBarMovesTheLowerGridWithinTheLimits)
{
    zav::ui::DataGrid* upper = nullptr;
    zav::ui::DataGrid* lower = nullptr;
    QLineEdit* details = nullptr;
    zav::PanelSplitter* bar = nullptr;
    zav::DashboardPanel panel;
    // Runs inside the frmZAV constructor and fills the pointers declared above, which the
    // callbacks and the checks then use. In twips the upper grid spans 300 to 3300, the lower one
    // 3345 to 6345, and the details box starts at 6390, leaving gaps of 45.
    panel.init = [&](frmZAV& board, QWidget& content) {
        content.setFixedSize(px(12000), px(9000));
        upper = new zav::ui::DataGrid(QStringLiteral("ssgrdSIR"), &content);
        upper->setGeometry(0, px(300), px(9000), px(3000));
        lower = new zav::ui::DataGrid(QStringLiteral("ssgrdSIActions"), &content);
        lower->setGeometry(0, px(3345), px(9000), px(3000));
        details = new QLineEdit(&content);
        details->setGeometry(0, px(6390), px(9000), px(600));
        zav::PanelSplitter::Spec spec;
        spec.movedTop = [&] { return double(tw(lower->y())); };
        // Both limits look at the height before the move, not at the one it would produce. A
        // single drag may therefore end below a limit, and only the next drag the same way is
        // refused.
        spec.refuseUp = [&] { return tw(upper->height()) < 2000; };
        spec.refuseDown = [&] { return tw(lower->height()) < 2200; };
        // Keeps the details box fixed and shares the space above it. For a top of 3945 the upper
        // grid gets 3945 - 300 - 45 = 3600 and the lower one 6390 - 3945 - 45 = 2400.
        spec.moveTo = [&](double top) {
            lower->move(0, px(top));
            upper->resize(upper->width(), px(top - tw(upper->y()) - 45));
            lower->resize(lower->width(), px(tw(details->y()) - top - 45));
        };
        bar = board.addSplitter(4, spec, &content);
        bar->setGeometry(0, px(300), px(9000), px(6000));
        // The bar spans nearly the whole area of both grids and lies beneath them, so it shows
        // only in the gap. moveTo therefore need not move it along.
        bar->lower();
    };
    zav::RegisterDashboardPanel(zav::ZavModule::NonConformanceAndImprovement, panel);
    logIn(1);
    frmZAV board;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("lblHeightAdjuster(4)"));

    // Down by 600 twips: the lower grid follows the mouse, the upper grows.
    drag(bar, 500, 500 + px(600));
    // The tolerance of 15 twips is one pixel at 96 dpi, which allows for rounding between the two
    // units.
    EXPECT_NEAR(tw(lower->y()), 3945, 15);
    EXPECT_NEAR(tw(upper->height()), 3600, 15);
    EXPECT_NEAR(tw(lower->height()), 2400, 15);
    EXPECT_FALSE(board.splitterDragging());

    // Another 300 down still works (2400 high before the move) and leaves
    // the lower grid below its limit; a further move down is refused.
    drag(bar, 500, 500 + px(300));
    EXPECT_NEAR(tw(lower->height()), 2100, 15);
    const int top = lower->y();
    drag(bar, 500, 500 + px(100));
    EXPECT_EQ(lower->y(), top);

    // Up works again; an upper grid below 2000 twips refuses to move up.
    drag(bar, 500, 500 - px(2400));
    // The top goes from 4245 to 1845, so the upper grid drops from 3900 to 1845 - 300 - 45 = 1500.
    // It was above 2000 before the drag, so the move was allowed.
    EXPECT_NEAR(tw(upper->height()), 1500, 15);
    const int shortTop = lower->y();
    drag(bar, 500, 500 - px(100));
    EXPECT_EQ(lower->y(), shortTop);
    drag(bar, 500, 500 + px(100));
    EXPECT_GT(lower->y(), shortTop) << "the other way still moves";

    // A right-button press starts nothing.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(100, 500), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    EXPECT_FALSE(board.splitterDragging());
}

ZAV_INSTANTIATE_DB_TEST(DashboardTest);
// GoogleTest needs an instantiation for each parameterised fixture. Deriving from DashboardTest
// shares its helpers but does not run its tests a second time.
ZAV_INSTANTIATE_DB_TEST(SplitterTest);

}  // namespace
