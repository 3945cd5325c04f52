/*
 * Exercises the alert check groups and the monitor window against a database, with scripted checks
 * standing in for those of the modules. The fixture logs a user in and registers the scripted
 * checks, which answer from two maps and record each call, so a test can assert both what was
 * asked and how the window reacted. Tests call the window's timer and click handlers directly
 * instead of waiting, so a tick here is one handler call and takes no real time. Set a check's
 * planned answer before the tick or click that should see it, because the maps are read at call
 * time.
 */
#include "ShellFixture.h"

#include "support/TempHome.h"

#include "shell/AlertChecks.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/ShellUi.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVAlertPanel.h"
#include "shell/frmZAVMain.h"
#include "shell/frmZAVMonitor.h"
#include "shell/frmZAVSplash.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <map>

using namespace shelltest;

namespace {

// The checks as the registers register them (improvement requests,
// corrective and review actions, equipment).
enum Kind { IR = 10, CA = 30, RA = 40, IMTE = 50 };

// The checks of the modules, answering from a plan and recording the calls.
struct Checks
{
    // Both maps are read with operator[], so a kind that a test never mentions answers false.
    std::map<int, bool> outstanding;  // what a check finds without dueSoon
    std::map<int, bool> urgent;       // what it finds with dueSoon
    QStringList calls;

    // The registration order is deliberately not the order the groups run in: sorting by `order`
    // gives IR 10, CA 30, RA 40, IMTE 50, while `quietOrder` gives CA 1, IR 2, RA 3. A group that
    // ran its checks as registered would fail the order test.
    void install()
    {
        struct Registration
        {
            Kind kind;
            const char* name;
            int quietOrder;
            bool outstanding;
        };
        const Registration kinds[] = {{IMTE, "IMTE", zav::AlertCheck::kNotQuiet, false},
                                      {RA, "RA", 3, true},
                                      {IR, "IR", 2, true},
                                      {CA, "CA", 1, true}};
        for (const Registration& r : kinds) {
            zav::AlertCheck check;
            check.order = r.kind;
            check.quietOrder = r.quietOrder;
            check.outstanding = r.outstanding;
            // Only IMTE has this false, so even the urgent group calls it without dueSoon. Its
            // answer therefore comes from `outstanding` in every group, and `urgent[IMTE]` would
            // have no effect.
            check.dueSoonApplies = r.outstanding;
            // The callback keeps a pointer to this object, so Checks must outlive its
            // registrations. As a fixture member it does: TearDown clears the registry before the
            // fixture is destroyed. Kind and name are copied because the loop's table is gone by
            // the time a check runs.
            check.run = [this, kind = int(r.kind), n = QString::fromLatin1(r.name)](const zav::UserRecord& user,
                                                                                   bool dueSoon) {
                // A call is recorded as name, "+" if dueSoon, then the user, for example "CA+:Ann
                // Lee" from the urgent group and "CA:Ann Lee" from the outstanding one.
                calls << n + (dueSoon ? QStringLiteral("+") : QString()) + QLatin1Char(':') + user.UserName;
                return dueSoon ? urgent[kind] : outstanding[kind];
            };
            zav::RegisterAlertCheck(std::move(check));
        }
    }
};

class MonitorTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // tested again here before anything touches a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(1, QStringLiteral("Ann Lee"), 2);
        // Reads back the row added just above, so the user must be inserted first.
        logIn(1);
        checks.install();
    }

    // The monitor with its start-up timers stopped, so that no main window
    // opens behind the test's back.
    zav::frmZAVMonitor* monitor()
    {
        // The caller owns the window. The tests hold it in a unique_ptr, which destroys it before
        // TearDown resets the shell.
        auto* m = new zav::frmZAVMonitor;
        m->tmrStartZAV()->stop();
        m->tmrEnableMonitor()->stop();
        return m;
    }

    QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QLabel* icon(QWidget* w, int i) { return w->findChild<QLabel*>(QStringLiteral("imgZAV(%1)").arg(i)); }

    // Every alert points at the same register row 7, which is inserted only on the first call, so
    // one test can add alerts for several users without a duplicate row.
    void addAlertForUser(int user)
    {
        if (count(QStringLiteral("SELECT SIRID FROM tblZAV_ImprovementsRegister WHERE SIRID = 7")) == 0)
            insert(QStringLiteral("tblZAV_ImprovementsRegister"),
                   {{QStringLiteral("SIRID"), 7}, {QStringLiteral("SIRReference"), QStringLiteral("IR-7")},
                    {QStringLiteral("RiskLevel"), 2}});
        insert(QStringLiteral("tblZAV_UserAlerts"), {{QStringLiteral("fUserID"), user}, {QStringLiteral("fSIRID"), 7}});
    }

    Checks checks;
};

TEST_P(MonitorTest, GroupsRunEveryCheckInTheirOrderWithTheUsersWholeName)
{
    // IR runs first in three of the four groups, so a group that stopped at its first hit would
    // record a shorter list than expected.
    checks.outstanding[IR] = true;
    struct Case
    {
        bool (*group)(const zav::UserRecord&);
        QStringList calls;
    };
    const Case cases[] = {
        {&zav::RunUrgentChecks, {"IR+:Ann Lee", "CA+:Ann Lee", "RA+:Ann Lee", "IMTE:Ann Lee"}},
        {&zav::RunOutstandingChecks, {"IR:Ann Lee", "CA:Ann Lee", "RA:Ann Lee"}},
        {&zav::RunRespondChecks, {"IR:Ann Lee", "CA:Ann Lee", "RA:Ann Lee", "IMTE:Ann Lee"}},
        {&zav::RunQuietChecks, {"CA:Ann Lee", "IR:Ann Lee", "RA:Ann Lee"}},
    };
    for (const Case& c : cases) {
        checks.calls.clear();
        c.group(zav::gCurrentUser);
        EXPECT_EQ(checks.calls, c.calls);
    }
    // The first check finding something does not stop the others.
    EXPECT_TRUE(zav::RunOutstandingChecks(zav::gCurrentUser));
    // The same plan finds nothing urgent: IR, CA and RA are asked with dueSoon and read the empty
    // `urgent` map, and IMTE reads `outstanding`, where it is not set.
    EXPECT_FALSE(zav::RunUrgentChecks(zav::gCurrentUser));
}

// All scripted checks answer false here, so a true result can only come from the alert rows. The
// first alert belongs to user 2 while user 1 is logged in, which shows that the rows are filtered
// by user.
TEST_P(MonitorTest, TheUsersOwnAlertsCountInEveryGroupButQuiet)
{
    addAlertForUser(2);
    EXPECT_FALSE(zav::RunUrgentChecks(zav::gCurrentUser)) << "another user's alert";
    addAlertForUser(1);
    EXPECT_TRUE(zav::RunUrgentChecks(zav::gCurrentUser));
    EXPECT_TRUE(zav::RunOutstandingChecks(zav::gCurrentUser));
    EXPECT_TRUE(zav::RunRespondChecks(zav::gCurrentUser));
    EXPECT_FALSE(zav::RunQuietChecks(zav::gCurrentUser));
}

TEST_P(MonitorTest, LoadsCollapsedAtTheRightEdgeWithTheStartTimersRunning)
{
    // Built directly because monitor() would stop the very timers being checked. Nothing here
    // deletes the window; resetShellState does so in TearDown.
    auto* m = new zav::frmZAVMonitor;
    EXPECT_EQ(m->state(), QStringLiteral("<"));
    EXPECT_EQ(m->sizeTwips(), QSize(465, 960));
    // The collapsed tab is 465 twips wide but placed 500 from the edge, which leaves a gap of 35.
    // The expanded window sits flush instead.
    EXPECT_EQ(m->leftTwips(), zav::shellui::screenWidthTwips() - 500);
    EXPECT_TRUE(m->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(m->windowFlags().testFlag(Qt::Tool));
    EXPECT_NEAR(m->windowOpacity(), 180.0 / 255.0, 0.01);
    EXPECT_TRUE(m->tmrStartZAV()->isActive());
    EXPECT_EQ(m->tmrStartZAV()->interval(), 500);
    EXPECT_TRUE(m->tmrEnableMonitor()->isActive());
    EXPECT_FALSE(m->tmrCheckAlerts()->isActive());
    for (const char* name : {"cmdRespond", "cmdRaiseImprovement", "cmdRaiseAIH", "cmdRaiseAction1"})
        EXPECT_FALSE(button(m, name)->isEnabled()) << name;
    EXPECT_TRUE(button(m, "cmdOpenZAV")->isEnabled());
    // Stopped so that neither timer can fire if events are processed before the window is deleted.
    m->tmrStartZAV()->stop();
    m->tmrEnableMonitor()->stop();
}

// The button is read straight after construction, with no timer tick, so the setting and the login
// must be in place before the monitor is built. The last two cases differ only in PesterMode,
// which isolates its effect on a level 0 user.
TEST_P(MonitorTest, OpenZavoraIsOfferedByLevelTabsAndRestrictedMode)
{
    addUser(2, QStringLiteral("Ursula"), 0);
    addUser(3, QStringLiteral("Otto"), 1);
    struct Case
    {
        int user;
        int pester;
        bool enabled;
    };
    // A user always has the documents tab; the restricted mode keeps the
    // main window from users of level 0.
    const Case cases[] = {{3, 1, true}, {2, 0, true}, {2, 1, false}};
    for (const Case& c : cases) {
        conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET PesterMode = ?"), {c.pester});
        logIn(c.user);
        std::unique_ptr<zav::frmZAVMonitor> m(monitor());
        EXPECT_EQ(button(m.get(), "cmdOpenZAV")->isEnabled(), c.enabled) << c.user << " " << c.pester;
    }
}

// The enabling tick starts the check timer at 1000 ms. Ticks one to five only raise the counter;
// the sixth runs the checks, puts the counter back to 0 and lengthens the interval to 50000 ms.
TEST_P(MonitorTest, ChecksComeAfterFiveQuickTicksThenEveryFiftySeconds)
{
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    m->tmrEnableMonitor_Timer();
    EXPECT_TRUE(button(m.get(), "cmdRespond")->isEnabled());
    // No module has registered a raise command in this test, and without one the button stays
    // disabled.
    EXPECT_FALSE(button(m.get(), "cmdRaiseImprovement")->isEnabled()) << "improvements are not built";
    ASSERT_TRUE(m->tmrCheckAlerts()->isActive());
    EXPECT_EQ(m->tmrCheckAlerts()->interval(), 1000);
    for (int tick = 1; tick <= 5; ++tick) {
        m->tmrCheckAlerts_Timer();
        EXPECT_EQ(m->tickCounter(), tick);
    }
    EXPECT_TRUE(checks.calls.isEmpty());
    m->tmrCheckAlerts_Timer();
    EXPECT_FALSE(checks.calls.isEmpty()) << "the sixth tick checks";
    EXPECT_EQ(m->tickCounter(), 0);
    EXPECT_EQ(m->tmrCheckAlerts()->interval(), 50000);
    EXPECT_EQ(m->state(), QStringLiteral("<"));
}

TEST_P(MonitorTest, SomethingOutstandingMarksTheTabAndSlowsTheChecks)
{
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    m->tmrEnableMonitor_Timer();
    // Set in `outstanding` only, so the urgent group still finds nothing and the tab is marked
    // without expanding.
    checks.outstanding[CA] = true;
    for (int tick = 0; tick < 6; ++tick)
        m->tmrCheckAlerts_Timer();
    EXPECT_EQ(m->state(), QStringLiteral("!"));
    checks.calls.clear();
    // The check that set the mark also reset the counter, so these ticks count from 1 to 450
    // without asking anything. The 451st, below, is the one that checks again.
    for (int tick = 0; tick < 450; ++tick)
        m->tmrCheckAlerts_Timer();
    EXPECT_TRUE(checks.calls.isEmpty());
    EXPECT_EQ(m->tickCounter(), 450);
    checks.outstanding[CA] = false;
    m->tmrCheckAlerts_Timer();
    EXPECT_FALSE(checks.calls.isEmpty());
    EXPECT_EQ(m->state(), QStringLiteral("<")) << "nothing outstanding any more";
}

TEST_P(MonitorTest, AnUrgentHitExpandsAndFlashesUntilCollapsed)
{
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    m->tmrEnableMonitor_Timer();
    // An urgent hit on the sixth tick expands the window and swaps the timers: checking stops
    // while the flash runs, and collapsing swaps them back.
    checks.urgent[RA] = true;
    for (int tick = 0; tick < 6; ++tick)
        m->tmrCheckAlerts_Timer();
    EXPECT_EQ(m->state(), QStringLiteral(">"));
    EXPECT_EQ(m->sizeTwips(), QSize(2295, 2820));
    EXPECT_EQ(m->leftTwips(), zav::shellui::screenWidthTwips() - 2295);
    EXPECT_FALSE(m->tmrCheckAlerts()->isActive());
    EXPECT_TRUE(m->tmrFlashAlert()->isActive());

    // Flash ticks alternate between two phases. The first swaps icon 0 for icon 1 and turns the
    // button red, the second restores both.
    m->tmrFlashAlert_Timer();
    EXPECT_TRUE(icon(m.get(), 0)->isHidden());
    EXPECT_FALSE(icon(m.get(), 1)->isHidden());
    // The Respond button flashes red with its caption kept.
    EXPECT_EQ(button(m.get(), "cmdRespond")->text(), QStringLiteral("Respond to Alerts"));
    EXPECT_TRUE(button(m.get(), "cmdRespond")->styleSheet().contains(QStringLiteral("rgb(200, 30, 30)")));
    m->tmrFlashAlert_Timer();
    EXPECT_FALSE(icon(m.get(), 0)->isHidden());
    EXPECT_EQ(button(m.get(), "cmdRespond")->text(), QStringLiteral("Respond to Alerts"));
    EXPECT_TRUE(button(m.get(), "cmdRespond")->styleSheet().isEmpty());
    // A third tick leaves the flash in its swapped phase on purpose, so the assertions after the
    // collapse prove that collapsing restores the icon instead of finding it already right.
    m->tmrFlashAlert_Timer();

    // Only the outstanding group decides the collapsed mark.
    checks.outstanding[IMTE] = true;
    // IMTE is not part of the outstanding group, so the tab collapses to "<" although that check
    // would find something.
    m->btnExposeMonitor_Click();
    EXPECT_EQ(m->state(), QStringLiteral("<"));
    EXPECT_EQ(m->sizeTwips(), QSize(465, 960));
    EXPECT_FALSE(m->tmrFlashAlert()->isActive());
    EXPECT_TRUE(m->tmrCheckAlerts()->isActive());
    EXPECT_FALSE(icon(m.get(), 0)->isHidden());
    EXPECT_EQ(button(m.get(), "cmdRespond")->text(), QStringLiteral("Respond to Alerts"));
    checks.outstanding[IR] = true;
    // The first click expands and the second collapses. Only the collapse looks at the outstanding
    // group, which now includes a hit from IR.
    m->btnExposeMonitor_Click();
    m->btnExposeMonitor_Click();
    EXPECT_EQ(m->state(), QStringLiteral("!"));
}

// The "!" mark belongs to the collapsed tab, so a hit must not replace ">" while the window is
// open. The loop makes 451 calls, and the counter standing at 0 afterwards shows that the last one
// really ran the checks.
TEST_P(MonitorTest, AQuietCheckLeavesAnExpandedTabExpanded)
{
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    m->btnExposeMonitor_Click();
    ASSERT_EQ(m->state(), QStringLiteral(">"));
    EXPECT_FALSE(m->tmrFlashAlert()->isActive()) << "nothing urgent";
    checks.outstanding[IR] = true;
    for (int tick = 0; tick <= 450; ++tick)
        m->tmrCheckAlerts_Timer();
    EXPECT_EQ(m->state(), QStringLiteral(">"));
    EXPECT_EQ(m->tickCounter(), 0);
}

// Only the name in the global user record changes; the database row stays as it was. Both ways of
// starting the check timer are tried, the enabling tick and a collapse.
TEST_P(MonitorTest, AGuestNeverStartsTheCheckTimer)
{
    zav::gCurrentUser.UserName = QStringLiteral("Guest");
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    m->tmrEnableMonitor_Timer();
    EXPECT_FALSE(m->tmrCheckAlerts()->isActive());
    m->btnExposeMonitor_Click();
    m->btnExposeMonitor_Click();
    EXPECT_FALSE(m->tmrCheckAlerts()->isActive());
}

TEST_P(MonitorTest, RespondWithNothingOutstandingSaysSo)
{
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    m->tmrEnableMonitor_Timer();
    m->cmdRespond_Click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Get Alerts|There are no alerts requiring your response.")});
    EXPECT_TRUE(m->tmrCheckAlerts()->isActive());
}

TEST_P(MonitorTest, RespondOpensTheAlertPanelWithBothTimersStopped)
{
    addAlertForUser(1);
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    m->btnExposeMonitor_Click();  // urgent: expands and flashes
    ASSERT_TRUE(m->tmrFlashAlert()->isActive());
    bool timersStopped = false;
    // Must exist before the click, because cmdRespond_Click does not return until the panel
    // closes. The handler runs while the panel is open, which is the only moment to see both
    // timers stopped, and reject() then lets the click finish.
    ModalHandler handler([&](QDialog* dialog) {
        timersStopped = !m->tmrFlashAlert()->isActive() && !m->tmrCheckAlerts()->isActive();
        dialog->reject();
    });
    m->cmdRespond_Click();
    EXPECT_EQ(handler.seen, QStringList{QStringLiteral("frmZAVAlertPanel")});
    EXPECT_TRUE(timersStopped);
    EXPECT_TRUE(m->tmrCheckAlerts()->isActive()) << "restarted once the panel closed";
    EXPECT_FALSE(m->tmrFlashAlert()->isActive());
    EXPECT_EQ(m->state(), QStringLiteral(">"));
}

// Only IMTE has something, so deciding by the outstanding group would give the "no alerts" box.
// The panel opening with no box shows that Respond uses its own wider group.
TEST_P(MonitorTest, RespondIncludesEquipmentThatTheOutstandingGroupLeavesOut)
{
    checks.outstanding[IMTE] = true;
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    ModalHandler handler([](QDialog* dialog) { dialog->reject(); });
    m->cmdRespond_Click();
    EXPECT_EQ(handler.seen, QStringList{QStringLiteral("frmZAVAlertPanel")});
    EXPECT_TRUE(boxes().isEmpty());
}

// Commands are registered before the enabling tick, which is when the raise buttons take their
// state. No command is registered for cmdRaiseAction1, so it stays disabled. The window is
// expanded before each raise so that the collapse afterwards can be seen.
TEST_P(MonitorTest, RaiseButtonsOpenTheModulesNewItemAndCollapse)
{
    QStringList raised;
    zav::ModuleCommands sir;
    sir.raiseNewItem = [&] { raised << QStringLiteral("SIR"); };
    zav::RegisterModuleCommands(zav::ZavModule::NonConformanceAndImprovement, sir);
    zav::ModuleCommands hse;
    hse.raiseNewItem = [&] { raised << QStringLiteral("HSE"); };
    zav::RegisterModuleCommands(zav::ZavModule::AccidentIncidentAndHazard, hse);
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    m->tmrEnableMonitor_Timer();
    EXPECT_TRUE(button(m.get(), "cmdRaiseImprovement")->isEnabled());
    EXPECT_TRUE(button(m.get(), "cmdRaiseAIH")->isEnabled());
    EXPECT_FALSE(button(m.get(), "cmdRaiseAction1")->isEnabled());

    m->btnExposeMonitor_Click();
    m->cmdRaiseImprovement_Click();
    EXPECT_EQ(raised, QStringList{QStringLiteral("SIR")});
    EXPECT_EQ(m->state(), QStringLiteral("<"));
    EXPECT_TRUE(m->tmrCheckAlerts()->isActive());

    m->btnExposeMonitor_Click();
    m->cmdRaiseAIH_Click();
    EXPECT_EQ(raised, (QStringList{QStringLiteral("SIR"), QStringLiteral("HSE")}));
    EXPECT_EQ(m->state(), QStringLiteral("<"));
}

TEST_P(MonitorTest, APressOnRaiseImprovementStopsTheFlashOnly)
{
    checks.urgent[CA] = true;
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    m->btnExposeMonitor_Click();
    // Puts the icons in their swapped phase. A collapse would restore them, so finding icon 0
    // still hidden after the press shows that only the timer was stopped.
    m->tmrFlashAlert_Timer();
    ASSERT_TRUE(icon(m.get(), 0)->isHidden());
    m->cmdRaiseImprovement_MouseDown();
    EXPECT_FALSE(m->tmrFlashAlert()->isActive());
    EXPECT_TRUE(icon(m.get(), 0)->isHidden()) << "the icons stay as they are";
    EXPECT_EQ(m->state(), QStringLiteral(">"));
}

TEST_P(MonitorTest, ARightClickOnTheIconShowsTheConfiguration)
{
    zav::gServerName = QStringLiteral("/data/zav");
    zav::gIniPath = zavtest::currentHome().path() + QStringLiteral("/ZAV.ini");
    QFile ini(zav::gIniPath);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The spaces around the server name are there to be trimmed: the box must show "nrv-host"
    // alone. The database line comes from gServerName, not from this file.
    ini.write("DBSQL:0\r\nServerName:  nrv-host  \r\nMirrorName:\r\n");
    // Closing flushes the text to disk, so the window can read it through its own handle.
    ini.close();
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    m->imgZAV_MouseUp(Qt::LeftButton);
    EXPECT_TRUE(boxes().isEmpty());
    m->imgZAV_MouseUp(Qt::RightButton);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes().first(), QStringLiteral("Zavora Configuration|User Name: Ann Lee\r\nUser List Source: nrv-host\r\n"
                                              "ZAV Database: /data/zav"));
}

TEST_P(MonitorTest, TheStartTimerOpensTheMainWindowWithTheSplashOnce)
{
    // The main window has to exist before the start tick, which loads and shows it. It is reached
    // through instance() and deleted by resetShellState.
    new zav::frmZAVMain;
    std::unique_ptr<zav::frmZAVMonitor> m(monitor());
    m->tmrStartZAV_Timer();
    zav::frmZAVMain* main = zav::frmZAVMain::instance();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isLoaded());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowState().testFlag(Qt::WindowMaximized));
    ASSERT_NE(main->dashboard(), nullptr);
    EXPECT_TRUE(zav::gDashboardOpen);
    ASSERT_NE(zav::frmZAVSplash::instance(), nullptr);
    EXPECT_TRUE(zav::frmZAVSplash::instance()->tmrClose()->isActive());
    // monitor() had stopped this timer, so finding it active shows that the start tick set it
    // going. It is stopped again before events are delivered below.
    EXPECT_TRUE(m->tmrEnableMonitor()->isActive());
    m->tmrEnableMonitor()->stop();

    zav::frmZAVSplash::instance()->tmrClose_Timer();
    // The splash goes through a deferred delete, which normally waits for the event loop.
    // Delivering those events here makes instance() null at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(zav::frmZAVSplash::instance(), nullptr);

    // With the dashboard open, the button only focuses it: no splash.
    zav::frmZAV* board = main->dashboard();
    m->cmdOpenZAV_Click();
    EXPECT_EQ(zav::frmZAVSplash::instance(), nullptr);
    EXPECT_EQ(main->dashboard(), board);
}

// The splash stays on top for its seconds, but a question asked meanwhile
// (any modal window) is not left behind it: the splash gives way.
TEST_P(MonitorTest, TheSplashGivesWayToAQuestion)
{
    auto* splash = new zav::frmZAVSplash;
    splash->show();
    QWidget tool;
    tool.show();  // a window that asks nothing leaves the splash up
    // Flushes pending deletions before looking, so a splash that had already asked to be deleted
    // would be gone and the test would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(zav::frmZAVSplash::instance(), splash);
    EXPECT_TRUE(splash->isVisible());

    QDialog question;
    question.setModal(true);
    // show() with the modal flag makes the dialog modal without blocking the test, as exec()
    // would.
    question.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(zav::frmZAVSplash::instance(), nullptr);
    EXPECT_TRUE(question.isVisible());
}

// A TEST_P body runs only for parameters instantiated for its suite, so without this line none of
// the tests above would run.
ZAV_INSTANTIATE_DB_TEST(MonitorTest);

}  // namespace
