/*
 * Drives the main window by calling its click and timer handlers directly, then checks the menus,
 * captions, dashboard, reports and shutdown that result. The fixture seeds three users of
 * different levels and can register fake commands and panels that append text to a shared log, so
 * a test reads both what ran and in what order. A test that needs modules registers them first,
 * then loads the window for a user, because the menus are compared as they stand after loading.
 * The tests are parameterized, and engine() tells whether a run uses SQLite or PostgreSQL.
 */
#include "ShellFixture.h"

#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/Settings.h"
#include "lists/ConfigState.h"
#include "platform/db/Connection.h"
#include "platform/excel/Report.h"
#include "platform/excel/Workbook.h"
#include "platform/mail/Settings.h"
#include "platform/sys/Clock.h"
#include "shell/Help.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVMain.h"
#include "shell/frmZAVMonitor.h"
#include "support/TempHome.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QSpinBox>
#include <QTest>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using namespace shelltest;
using zav::frmZAVMain;

namespace {

// Modules that get fake commands and a fake panel in registerModules. 7 is left out, so a click on
// its placeholder menu exercises a module with nothing registered here.
constexpr int kModules[] = {2, 3, 4, 5, 6, 8, 9, 12};

class MainWindowTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The last argument is the user's level: 2 is captioned Administrator, 1 ZAV Officer, and
        // 0 has no rights beyond those granted by tab.
        addUser(1, QStringLiteral("Ann Lee"), 2);
        addUser(2, QStringLiteral("Ursula Vance"), 0);
        addUser(3, QStringLiteral("Otto Berg"), 1);
        // Marks the survey as sent, so closing a window does not offer it. The closing test sets
        // it back to 0 to get the dialog.
        conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET SurveySent = 1"));
    }

    // Gives the modules in kModules commands that do nothing but log their name and number. The
    // lambdas hold this, so they may run only while the fixture lives; n is copied because it ends
    // with the loop pass.
    void registerModules()
    {
        for (int m : kModules) {
            const QString n = QString::number(m);
            zav::ModuleCommands commands;
            commands.newItem = [this, n] { log << QStringLiteral("new ") + n; };
            commands.editItem = [this, n] { log << QStringLiteral("edit ") + n; };
            // For these three modules the edit command must be refused unless the dashboard is the
            // current child window. The other modules edit without that check.
            commands.editNeedsDashboard = m == 2 || m == 8 || m == 9;
            commands.configure = [this, n] { log << QStringLiteral("configure ") + n; };
            zav::ReportCommand report;
            report.objectName = QStringLiteral("mnuReport%1").arg(m);
            report.caption = QStringLiteral("Register");
            // A made workbook is saved and handed to the desktop, as the
            // reports do.
            report.run = [this, n] {
                log << QStringLiteral("report ") + n;
                // The log line is written before this test, so a report that makes no workbook
                // still shows up as run. The returned false tells the window that there is nothing
                // to bring into view.
                if (!reportMakesWorkbook)
                    return false;
                zav::excel::Workbook book;
                book.sheet(1).cell(1, 1).setText(QStringLiteral("Register ") + n);
                zav::excel::showReport(book, QStringLiteral("Register ") + n, QStringLiteral("failed"),
                                       QStringLiteral("ZAV - Register"));
                return true;
            };
            commands.reports.append(report);
            if (m == 4) {
                // Module 4 gets a second report, found at reports[1]. Being unframed, it must run
                // even when no dashboard is open, while the framed reports[0] must not.
                zav::ReportCommand monthly;
                monthly.objectName = QStringLiteral("mnuReportMonthlyStats");
                monthly.framed = false;
                monthly.run = [this] {
                    log << QStringLiteral("monthly");
                    return true;
                };
                commands.reports.append(monthly);
            }
            if (m == 12) {
                commands.menuEntries.insert(1, [this] { log << QStringLiteral("variant"); });
                commands.menuEntries.insert(2, [this] { log << QStringLiteral("version"); });
                zav::ReportCommand review;
                review.objectName = QStringLiteral("mnuReportDocuments(1)");
                // Makes the window hide this report when gUseNRVDocInfo is on.
                review.hiddenWithVaultDocuments = true;
                review.run = [] { return true; };
                commands.reports.append(review);
            }
            zav::RegisterModuleCommands(zav::ZavModule(m), commands);

            zav::DashboardPanel panel;
            panel.init = [](zav::frmZAV&, QWidget&) {};
            // The two refreshes log different words, so a test can tell whether a command
            // refreshed the whole panel or just its visible part.
            panel.refreshAll = [this, n](zav::frmZAV&) { log << QStringLiteral("refreshAll ") + n; };
            panel.refreshVisible = [this, n](zav::frmZAV&) { log << QStringLiteral("refreshVisible ") + n; };
            // Only panel 4 can edit from the toolbar and only panel 8 can send all. SendAll on
            // panel 4 therefore finds no function to call.
            if (m == 4)
                panel.editItem = [this](zav::frmZAV&) { log << QStringLiteral("toolbar edit 4"); };
            if (m == 8)
                panel.sendAll = [this](zav::frmZAV&) { log << QStringLiteral("send all 8"); };
            zav::RegisterDashboardPanel(zav::ZavModule(m), panel);
        }
    }

    // The main window loaded for the user, its timers stopped.
    frmZAVMain* loaded(int user)
    {
        // The login comes first because the menus, caption and rights depend on the current user.
        // The caller owns the returned window.
        logIn(user);
        auto* main = new frmZAVMain;
        main->MDIForm_Load();
        // With both timers stopped, the dashboard cannot open and the background cannot change
        // while events are processed. Tests call the timer handlers by hand instead, which makes
        // the order of steps fixed.
        main->tmrFormLoad()->stop();
        main->label100()->stop();
        return main;
    }

    // An unknown action name is reported as a failure, so a misspelled name cannot pass as a
    // hidden menu in the tests that expect false.
    static bool visible(frmZAVMain* main, const QString& name)
    {
        QAction* action = main->menuAction(name);
        EXPECT_NE(action, nullptr) << name.toStdString();
        return action && action->isVisible();
    }

    // Unlike visible, this adds no failure for an unknown name; such an action just counts as not
    // enabled.
    static bool enabled(frmZAVMain* main, const QString& name)
    {
        QAction* action = main->menuAction(name);
        return action && action->isEnabled();
    }

    // Filled by the fake commands in the order they run. Tests clear it between phases so that a
    // comparison covers the latest steps alone.
    QStringList log;
    // Set to false to play a report that ran but produced nothing to show.
    bool reportMakesWorkbook = true;
};

TEST_P(MainWindowTest, MenusFollowTheLevelAndTheModuleRights)
{
    registerModules();
    // User 2 has level 0, so this grant on module 5 is what makes the mnuADI menu visible and its
    // New command enabled in the third case.
    grantTab(2, 5);
    struct Case
    {
        int user;
        QStringList shown;
        QStringList hidden;
        // Modules whose New command must be enabled; those of the loop below that are not listed
        // must be disabled. Module 12 is checked apart from the loop.
        QList<int> newEnabled;
    };
    const QStringList menus = {"mnuLeadership", "mnuRisk",    "mnuImprovement", "mnuADI",
                               "mnuIncidentsHazards", "mnuCorrectiveAction", "mnuIMTE"};
    const Case cases[] = {
        {1,
         menus + QStringList{"mnuDocumentedInformation", "mnuRisks(5)", "mnuADIs(5)", "mnuDocuments(0)",
                             "mnuDocuments(8)", "mnuConfigureZAV", "mnuHelpSep4", "mnuDocuments(6)"},
         {"mnuCustomers", "mnuTraining", "mnuExternalProviders"},
         {3, 4, 5, 6, 8, 9, 12}},
        {3,
         {"mnuDocumentedInformation", "mnuDocuments(0)", "mnuDocuments(4)", "mnuConfigureZAV"},
         menus + QStringList{"mnuDocuments(7)", "mnuDocuments(8)", "mnuHelpSep4"},
         {}},
        {2,
         {"mnuADI", "mnuADIs(5)", "mnuADIs(4)", "mnuDocumentedInformation", "mnuDocuments(6)"},
         QStringList{"mnuLeadership", "mnuRisk", "mnuIMTE", "mnuConfigureZAV", "mnuFileBar1", "mnuDocuments(0)",
                     "mnuDocuments(1)", "mnuDocuments(2)", "mnuDocuments(4)", "mnuDocuments(8)"},
         {5}},
    };
    for (const Case& c : cases) {
        // A new window is built per case, since loaded logs the user in before the menus are set
        // up.
        std::unique_ptr<frmZAVMain> main(loaded(c.user));
        for (const QString& name : c.shown)
            EXPECT_TRUE(visible(main.get(), name)) << c.user << " " << name.toStdString();
        for (const QString& name : c.hidden)
            EXPECT_FALSE(visible(main.get(), name)) << c.user << " " << name.toStdString();
        for (int m : {3, 4, 5, 6, 8, 9}) {
            const bool expected = c.newEnabled.contains(m);
            EXPECT_EQ(enabled(main.get(), QStringLiteral("mnuNewItem(%1)").arg(m)), expected) << c.user << " " << m;
        }
        // New documents follow the level, not the list: users 1 and 3 may create them and user 2
        // may not, although the list for user 3 is empty.
        EXPECT_EQ(enabled(main.get(), QStringLiteral("mnuNewItem(12)")), c.user != 2) << c.user;
    }
}

// Every user, whatever the level, sets the own mail server from the File
// menu; the page's Test reaches the server as typed, OK stores it.
TEST_P(MainWindowTest, EveryUserSetsTheMailServerFromTheFileMenu)
{
    // Gives 0 when the variable is unset or not a number, so 0 stands for having no server. The
    // test is then skipped, or fails if the environment demands a server.
    const int port = qEnvironmentVariableIntValue("ZAV_TEST_SMTP_PORT");
    if (port == 0) {
        if (qEnvironmentVariableIsSet("ZAV_TEST_REQUIRE_SMTP"))
            FAIL() << "ZAV_TEST_SMTP_PORT is not set";
        GTEST_SKIP() << "no SMTP test server";
    }
    std::unique_ptr<frmZAVMain> main(loaded(2));  // level 0
    ASSERT_TRUE(visible(main.get(), QStringLiteral("mnuMailSettings")));
    EXPECT_EQ(main->menuAction(QStringLiteral("mnuMailSettings"))->text(), QStringLiteral("E-&mail Settings"));
    EXPECT_FALSE(zav::mail::SmtpSettings::load().isConfigured());

    // The time in milliseconds makes the sender differ from run to run, so a match in the box or
    // the stored settings must come from this run.
    const QString sender = QStringLiteral("ursula-%1@zavora.test").arg(QDateTime::currentMSecsSinceEpoch());
    QStringList found;
    // The handler must exist before the menu is triggered, because a modal dialog keeps trigger()
    // from returning until something closes it. Any dialog without the mail page is rejected for
    // the same reason.
    ModalHandler handler([&](QDialog* d) {
        auto* page = d->findChild<QWidget*>(QStringLiteral("fraMailSettings"));
        if (!page) {
            d->reject();
            return;
        }
        found << d->objectName();
        d->findChild<QLineEdit*>(QStringLiteral("txtSmtpHost"))->setText(QStringLiteral("127.0.0.1"));
        d->findChild<QSpinBox*>(QStringLiteral("spnSmtpPort"))->setValue(port);
        auto* security = d->findChild<QComboBox*>(QStringLiteral("cboSmtpSecurity"));
        // The entry is chosen by its text, so the test does not depend on the order of the list.
        security->setCurrentIndex(security->findText(QStringLiteral("None")));
        d->findChild<QLineEdit*>(QStringLiteral("txtSenderAddress"))->setText(sender);
        // Test is pressed before OK, while nothing is stored yet, so the message can only go out
        // with the values typed into the page.
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdTestMail")), Qt::LeftButton);
        auto* buttons = d->findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    main->menuAction(QStringLiteral("mnuMailSettings"))->trigger();
    EXPECT_EQ(found, QStringList{QStringLiteral("frmZAVMailSettings")});
    // A recorded box reads as its title, a bar and its text. Exactly one is expected, which also
    // rules out an error box from storing the settings.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Zavora - E-mail Settings|A test message was sent to %1.").arg(sender)});
    const zav::mail::SmtpSettings stored = zav::mail::SmtpSettings::load();
    EXPECT_TRUE(stored.isConfigured());
    EXPECT_EQ(stored.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(stored.port, port);
    EXPECT_EQ(stored.senderAddress, sender);
}

TEST_P(MainWindowTest, VaultDocumentsOfferNoNewDocumentsAndNoReviewStatus)
{
    registerModules();
    // Has to be set before the window is loaded, as the menus are checked right after loading.
    zav::gUseNRVDocInfo = true;
    std::unique_ptr<frmZAVMain> main(loaded(1));
    for (int i = 0; i <= 5; ++i)
        EXPECT_FALSE(visible(main.get(), QStringLiteral("mnuDocuments(%1)").arg(i))) << i;
    EXPECT_FALSE(visible(main.get(), QStringLiteral("mnuReportDocuments(1)")));
    EXPECT_TRUE(visible(main.get(), QStringLiteral("mnuDocuments(8)")));
    EXPECT_FALSE(enabled(main.get(), QStringLiteral("mnuNewItem(12)")));
    // The handlers are called directly, past the disabled or hidden entries, so they must refuse
    // by themselves. The two attempts at a new document leave no log line; index 8 alone gives
    // "configure 12" and then "refreshAll 12".
    main->mnuNewItem_Click(12);
    main->moduleMenu_Click(12, 0);
    main->moduleMenu_Click(12, 8);
    ASSERT_NE(main->dashboard(), nullptr);
    EXPECT_EQ(main->dashboard()->visiblePanel(), 12);
    EXPECT_EQ(log, (QStringList{"configure 12", "refreshAll 12"}));
}

TEST_P(MainWindowTest, ModulesNotBuiltAreNotOffered)
{
    // registerModules is left out on purpose: without registered commands even an Administrator
    // gets none of these menus. Configuring the program belongs to no module and stays.
    std::unique_ptr<frmZAVMain> main(loaded(1));
    for (const char* name : {"mnuLeadership", "mnuRisk", "mnuImprovement", "mnuADI", "mnuIncidentsHazards",
                             "mnuCorrectiveAction", "mnuIMTE", "mnuDocumentedInformation", "mnuMigrateSQL"})
        EXPECT_FALSE(visible(main.get(), QString::fromLatin1(name))) << name;
    for (int m : {3, 4, 5, 6, 8, 9, 12})
        EXPECT_FALSE(enabled(main.get(), QStringLiteral("mnuNewItem(%1)").arg(m))) << m;
    EXPECT_TRUE(visible(main.get(), QStringLiteral("mnuConfigureZAV")));
}

TEST_P(MainWindowTest, ModuleMenusAreSpelledRight)
{
    std::unique_ptr<frmZAVMain> main(loaded(1));
    // In Qt menu texts a single ampersand marks the shortcut letter and a doubled one shows as a
    // plain ampersand, so "&Risk && Opportunity" reads "Risk & Opportunity".
    const std::pair<const char*, const char*> menus[] = {
        {"mnuLeadership", "&Leadership && Commitment"},
        {"mnuRisk", "&Risk && Opportunity"},
        {"mnuCorrectiveAction", "&Corrective Action"},
    };
    for (const auto& [name, caption] : menus) {
        QAction* action = main->menuAction(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->text(), QString::fromLatin1(caption)) << name;
    }
}

TEST_P(MainWindowTest, CaptionAndStatusBarNameTheUserAndTheDatabase)
{
    zav::gServerName = QStringLiteral("dbhost");
    // The migration entry is offered only when a wizard is registered, so an empty one is enough
    // to check the other two conditions: a SQLite database and an Administrator.
    zav::RegisterMigrationWizard([] {});
    std::unique_ptr<frmZAVMain> main(loaded(1));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Zavora   [Administrator: Ann Lee]"));
    EXPECT_EQ(main->statusPanelText(1), QStringLiteral("Build 3.2.0.30"));
    EXPECT_TRUE(main->statusPanelText(2).contains(QString::number(zav::sys::today().year())));
    if (engine() == zav::db::Engine::PostgreSQL) {
        EXPECT_EQ(main->statusPanelText(3), QStringLiteral("PostgreSQL: dbhost"));
        EXPECT_FALSE(visible(main.get(), QStringLiteral("mnuMigrateSQL")));
    } else {
        // On SQLite the server name set above is not shown.
        EXPECT_EQ(main->statusPanelText(3), QStringLiteral("Server: SQLite"));
        EXPECT_TRUE(visible(main.get(), QStringLiteral("mnuMigrateSQL")));
    }
    EXPECT_FALSE(main->statusPanelText(4).isEmpty());
    EXPECT_FALSE(main->statusPanelText(5).isEmpty());
    std::unique_ptr<frmZAVMain> officer(loaded(3));
    EXPECT_EQ(officer->windowTitle(), QStringLiteral("Zavora   [ZAV Officer: Otto Berg]"));
    EXPECT_FALSE(visible(officer.get(), QStringLiteral("mnuMigrateSQL"))) << "Administrators only";
}

TEST_P(MainWindowTest, TheSharedBackgroundPictureWinsOverTheUsersOwn)
{
    const QString home = zavtest::currentHome().path();
    const QString shared = home + QStringLiteral("/records/ZAV Graphics/");
    const QString own = home + QStringLiteral("/local/Graphic Files/");
    QDir().mkpath(shared);
    QDir().mkpath(own);
    // ASSERT_TRUE needs a function that returns void, which this lambda does. PNG keeps colours
    // exactly, so the tests below can compare a pixel for equality.
    auto picture = [](const QString& path, Qt::GlobalColor colour) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path));
    };
    zav::gGraphicsRecordsPath = shared;
    zav::gGraphicFilesPath = own;
    // Loads a new window on each call, so that the picture files present at that moment are the
    // ones chosen from.
    auto shown = [&]() {
        std::unique_ptr<frmZAVMain> main(loaded(1));
        const QPixmap pixmap = main->findChild<QLabel*>(QStringLiteral("imgZAVBackground"))->pixmap();
        return pixmap.toImage().pixelColor(1, 1);
    };
    // Taken while neither folder holds a picture, as the base for the last check: red must come
    // from the shared file and not from the built-in image.
    const QColor builtIn = shown();
    picture(own + QStringLiteral("ZAV_Background.png"), Qt::blue);
    EXPECT_EQ(shown(), QColor(Qt::blue));
    // The name differs in case from the one in the user's own folder, and that blue picture is
    // still there. Red therefore proves both the match without case and the precedence of the
    // shared folder.
    picture(shared + QStringLiteral("zav_background.PNG"), Qt::red);
    EXPECT_EQ(shown(), QColor(Qt::red)) << "matched without regard to case";
    EXPECT_NE(builtIn, QColor(Qt::red));
}

TEST_P(MainWindowTest, TheBackgroundHidesWhileTheDashboardIsShown)
{
    registerModules();
    std::unique_ptr<frmZAVMain> main(loaded(1));
    EXPECT_TRUE(main->isBackgroundVisible());
    EXPECT_FALSE(zav::gDashboardOpen);
    main->StartDashboard();
    ASSERT_NE(main->dashboard(), nullptr);
    EXPECT_TRUE(zav::gDashboardOpen);
    EXPECT_TRUE(main->isDashboardCurrentChild());
    EXPECT_TRUE(main->tmrFormLoad()->isActive());
    // Activation and the timer tick are both played by hand. The background is hidden after the
    // tick, and the timer goes on so that it can notice the dashboard closing later.
    main->dashboard()->Form_Activate();
    main->tmrFormLoad_Timer();
    EXPECT_FALSE(main->isBackgroundVisible());
    EXPECT_TRUE(main->tmrFormLoad()->isActive());
    main->tmrFormLoad_Timer();
    EXPECT_FALSE(main->isBackgroundVisible()) << "the dashboard is still there";

    main->mdiArea()->closeAllSubWindows();
    // Closed child windows are deleted through a posted event, and no event loop runs here to
    // deliver it. Without this call dashboard() would still return the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->dashboard(), nullptr);
    EXPECT_FALSE(zav::gDashboardOpen);
    // The first tick without a dashboard brings the background back and stops the timer, since
    // nothing is left to watch.
    main->tmrFormLoad_Timer();
    EXPECT_TRUE(main->isBackgroundVisible());
    EXPECT_FALSE(main->tmrFormLoad()->isActive());

    // Opening a second time must start the watch again, after the timer had stopped itself.
    main->mnuStartZAV_Click();
    EXPECT_NE(main->dashboard(), nullptr);
    EXPECT_TRUE(main->tmrFormLoad()->isActive());
    main->dashboard()->Form_Activate();
    main->tmrFormLoad_Timer();
    EXPECT_FALSE(main->isBackgroundVisible());
}

TEST_P(MainWindowTest, TheStartTimerOpensTheDashboardOnce)
{
    std::unique_ptr<frmZAVMain> main(loaded(1));
    // loaded stopped this timer, so it is started again to show that its handler is what stops it.
    main->label100()->start();
    main->label100_Timer();
    EXPECT_FALSE(main->label100()->isActive());
    ASSERT_NE(main->dashboard(), nullptr);
    // Keeping the pointer lets the test tell an open dashboard that was reused from a second one
    // that was built.
    zav::frmZAV* board = main->dashboard();
    main->StartDashboard();
    EXPECT_EQ(main->dashboard(), board) << "an open dashboard is only focused";
}

TEST_P(MainWindowTest, ModuleCommandsBringTheirPanelFirst)
{
    registerModules();
    std::unique_ptr<frmZAVMain> main(loaded(1));
    // The second argument is the entry in the module's menu: 0 creates, 1 edits and 5 configures,
    // while module 12 configures at 8.
    main->moduleMenu_Click(3, 0);
    EXPECT_EQ(main->dashboard()->visiblePanel(), 3);
    main->moduleMenu_Click(4, 1);
    EXPECT_EQ(main->dashboard()->visiblePanel(), 4);
    main->moduleMenu_Click(3, 5);
    main->moduleMenu_Click(4, 5);
    main->moduleMenu_Click(12, 8);
    // Opening the submenu brings panel 9 forward but runs no command, so the log below has no
    // entry for module 9.
    main->moduleMenu_Click(9, 3);  // opening "Reports"
    EXPECT_EQ(main->dashboard()->visiblePanel(), 9);
    main->placeholderMenu_Click(7);
    EXPECT_EQ(main->dashboard()->visiblePanel(), 7);
    // Refreshes after configuring differ by module: 3 refreshes its visible part, 12 refreshes
    // all, and 4 logs no refresh.
    EXPECT_EQ(log, (QStringList{"new 3", "edit 4", "configure 3", "refreshVisible 3", "configure 4", "configure 12",
                                "refreshAll 12"}));
}

TEST_P(MainWindowTest, GuardedEditsNeedTheDashboardAsTheCurrentChild)
{
    registerModules();
    std::unique_ptr<frmZAVMain> main(loaded(1));
    main->StartDashboard();
    main->moduleMenu_Click(8, 1);
    EXPECT_EQ(log, QStringList{"edit 8"});
    // A second child window takes the focus while the dashboard stays open, so the guard is shown
    // to ask for the current child and not merely for an open dashboard.
    QMdiSubWindow* other = main->mdiArea()->addSubWindow(new QWidget);
    other->show();
    main->mdiArea()->setActiveSubWindow(other);
    ASSERT_FALSE(main->isDashboardCurrentChild());
    log.clear();
    // The same modules that registerModules marks with editNeedsDashboard.
    for (int module : {2, 8, 9})
        main->moduleMenu_Click(module, 1);
    main->moduleMenu_Click(4, 1);
    EXPECT_EQ(log, QStringList{"edit 4"}) << "only the unguarded edit runs";
}

TEST_P(MainWindowTest, UsersWithoutRightsCannotRunConfigurationCommands)
{
    registerModules();
    std::unique_ptr<frmZAVMain> main(loaded(2));
    // Rejects a dialog that should not appear, so a failure shows up in handler.seen and does not
    // leave the test waiting.
    ModalHandler handler([](QDialog* d) { d->reject(); });
    main->mnuLists_Click();
    // User 2 would not be offered these entries, so the clicks check that the handlers test the
    // rights too. Of the three module clicks just the one for module 5 reaches its command.
    main->moduleMenu_Click(3, 5);
    main->moduleMenu_Click(12, 8);
    main->moduleMenu_Click(5, 5);
    EXPECT_TRUE(handler.seen.isEmpty());
    EXPECT_EQ(log, QStringList{"configure 5"}) << "audits keep Configure Module for every level";
}

TEST_P(MainWindowTest, ReportsRunInTheirFrame)
{
    registerModules();
    std::unique_ptr<frmZAVMain> main(loaded(1));
    const zav::ModuleCommands* sir = zav::FindModuleCommands(zav::ZavModule::NonConformanceAndImprovement);
    // A framed report needs an open dashboard; without one it returns before its run function is
    // called.
    main->runReport(4, sir->reports[0]);
    EXPECT_TRUE(log.isEmpty()) << "the dashboard is not open";

    main->show();
    main->StartDashboard();
    main->runReport(4, sir->reports[0]);
    EXPECT_EQ(log, QStringList{"report 4"});
    EXPECT_TRUE(main->isMinimized()) << "the workbook comes into view";
    // No override cursor may be left behind once the report has ended.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Brings the window back from the minimized state, so that the next isMinimized check speaks
    // for the second report alone.
    main->showNormal();
    reportMakesWorkbook = false;
    log.clear();
    main->runReport(8, zav::FindModuleCommands(zav::ZavModule::CorrectiveAction)->reports[0]);
    EXPECT_EQ(log, QStringList{"report 8"});
    EXPECT_EQ(main->dashboard()->visiblePanel(), 8);
    EXPECT_FALSE(main->isMinimized());

    // The monthly progress: panel 4, no frame.
    main->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    log.clear();
    // The unframed report runs with the dashboard closed and leaves it open at panel 4.
    main->runReport(4, sir->reports[1]);
    EXPECT_EQ(log, QStringList{"monthly"});
    EXPECT_EQ(main->dashboard()->visiblePanel(), 4);
    EXPECT_FALSE(main->isMinimized());
}

TEST_P(MainWindowTest, TheToolbarWorksOnTheVisiblePanel)
{
    registerModules();
    std::unique_ptr<frmZAVMain> main(loaded(1));
    main->tbToolBar_ButtonClick(QStringLiteral("Improvement"));
    EXPECT_TRUE(log.isEmpty()) << "no child window";
    main->StartDashboard();
    // With a dashboard open, ReviewAction brings panel 2 forward and then runs its New command,
    // logged as "new 2".
    main->tbToolBar_ButtonClick(QStringLiteral("ReviewAction"));
    EXPECT_EQ(main->dashboard()->visiblePanel(), 2);
    main->ShowModulePanel(4);
    main->tbToolBar_ButtonClick(QStringLiteral("EditItem"));
    main->tbToolBar_ButtonClick(QStringLiteral("SendAll"));
    main->ShowModulePanel(8);
    main->tbToolBar_ButtonClick(QStringLiteral("SendAll"));
    main->tbToolBar_ButtonClick(QStringLiteral("Refresh"));
    main->tbToolBar_ButtonClick(QStringLiteral("Unknown"));
    EXPECT_EQ(log, (QStringList{"new 2", "toolbar edit 4", "send all 8", "refreshAll 8"}));
    // Panel 4 has no sendAll and "Unknown" is no button, yet one box comes up in all, and neither
    // click adds to the log.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV|Function not available for this ZAV Module.")});
    EXPECT_TRUE(main->findChild<QToolBar*>(QStringLiteral("tbToolBar"))->isHidden());
}

TEST_P(MainWindowTest, SettingsCommandsOpenTheDialogInTheirModeAndRefresh)
{
    registerModules();
    std::unique_ptr<frmZAVMain> main(loaded(1));
    main->StartDashboard();
    main->ShowModulePanel(3);
    QList<int> modes;
    ModalHandler handler([&](QDialog* d) {
        // The mode is shared state that the dialog works from, so it is read while the dialog is
        // open and before it is rejected.
        modes << zav::gConfigMode;
        d->reject();
    });
    main->mnuUserAccess_Click();
    main->mnuLists_Click();
    main->mnuZAVOptions_Click();
    EXPECT_EQ(handler.seen, (QStringList{"frmZAVConfig", "frmZAVConfig", "frmZAVConfig"}));
    EXPECT_EQ(modes, (QList<int>{zav::kConfigUserAccess, zav::kConfigLists, zav::kConfigOptions}));
    // The visible panel is refreshed after each dialog, even though all three were cancelled.
    EXPECT_EQ(log, (QStringList{"refreshAll 3", "refreshAll 3", "refreshAll 3"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(MainWindowTest, ASuccessfulMigrationHidesItselfAndNamesTheServer)
{
    // Makes the window act as on SQLite whatever engine the run uses, so that migration is offered
    // in both.
    zav::gIsSqlServer = 0;
    bool succeed = false;
    int runs = 0;
    // succeed and runs are captured by reference: the first run plays a cancelled wizard, the
    // second sets the globals as a finished migration does.
    zav::RegisterMigrationWizard([&] {
        ++runs;
        if (succeed) {
            zav::gIsSqlServer = 1;
            zav::gServerName = QStringLiteral("pg.example.org");
        }
    });
    std::unique_ptr<frmZAVMain> main(loaded(1));
    main->mnuMigrateSQL_Click();
    EXPECT_TRUE(visible(main.get(), QStringLiteral("mnuMigrateSQL")));
    EXPECT_EQ(main->statusPanelText(3), QStringLiteral("Server: SQLite"));
    succeed = true;
    main->mnuMigrateSQL_Click();
    EXPECT_FALSE(visible(main.get(), QStringLiteral("mnuMigrateSQL")));
    // The separator goes with the entry, so the menu keeps no stray line.
    EXPECT_FALSE(visible(main.get(), QStringLiteral("mnuSepTools2")));
    EXPECT_EQ(main->statusPanelText(3), QStringLiteral("PostgreSQL: pg.example.org"));
    EXPECT_EQ(runs, 2);
    // The flag must match the real engine again before another window is loaded on this
    // connection.
    zav::gIsSqlServer = engine() == zav::db::Engine::PostgreSQL ? 1 : 0;
    std::unique_ptr<frmZAVMain> officer(loaded(3));
    officer->mnuMigrateSQL_Click();
    EXPECT_EQ(runs, 2) << "Administrators only";
}

TEST_P(MainWindowTest, HelpCommandsOpenTheGuideOrSayItIsMissing)
{
    std::unique_ptr<frmZAVMain> main(loaded(1));
    main->mnuHelpContents_Click();
    main->mnuHelpSearchForHelpOn_Click();
    EXPECT_EQ(openedPages(), (QStringList{"index.html", "genindex.html"}));
    // This folder is never created, so neither page can be found in it.
    const QString missing = zavtest::currentHome().path() + QStringLiteral("/NoGuide");
    zav::SetHelpGuideFolder(missing);
    main->mnuHelpContents_Click();
    main->mnuHelpSearchForHelpOn_Click();
    const QString box = QStringLiteral("Zavora   [Administrator: Ann Lee]|Unable to display Help Contents.\r\n"
                                       "The Help file could not be found.\r\n") +
                        missing + QStringLiteral("/index.html");
    // Both commands name index.html in the message, even the search, which otherwise opens
    // genindex.html.
    EXPECT_EQ(boxes(), (QStringList{box, box}));
    EXPECT_EQ(openedPages().size(), 2);
}

TEST_P(MainWindowTest, WebLinksOpenTheirAddressesAndSeparatorsNothing)
{
    std::unique_ptr<frmZAVMain> main(loaded(1));
    main->mnuVisitORX_Click();
    EXPECT_TRUE(openedAddresses().isEmpty()) << "no address in the settings";
    zav::gSettings.ORXWebSite = QStringLiteral("https://zavora.example.org/");
    main->mnuVisitORX_Click();
    // Indexes 1 and 99 are separators in the menu and open nothing.
    for (int index : {1, 99})
        main->mnuVideo_Click(index);
    EXPECT_EQ(openedAddresses(), QStringList{QStringLiteral("https://zavora.example.org/")});
    for (int index : {0, 2, 100})
        main->mnuVideo_Click(index);
    main->mnuVisitForum_Click();
    const QStringList addresses = openedAddresses();
    EXPECT_EQ(addresses.size(), 5);
    // One web site, three videos and the forum make five. A set drops duplicates, so an equal size
    // means that no two links share an address.
    EXPECT_EQ(QSet<QString>(addresses.begin(), addresses.end()).size(), 5) << "each link its own address";
}

TEST_P(MainWindowTest, TellAFriendPreparesTheMailAndRestoresTheSwitch)
{
    std::unique_ptr<frmZAVMain> main(loaded(1));
    const QString name = QStringLiteral("OlSendDisabled");
    struct Case
    {
        QString before;
        QString after;
    };
    const Case cases[] = {{QString(), QStringLiteral("FALSE")},
                          {QStringLiteral("FALSE"), QStringLiteral("FALSE")},
                          {QStringLiteral("TRUE"), QStringLiteral("TRUE")}};
    for (const Case& c : cases) {
        zav::SaveConfigValue(QStringLiteral("HKLU"), c.before, name);
        main->mnuTellFriend_Click();
        // The switch ends as it was before the click, except that an empty value ends as "FALSE".
        EXPECT_EQ(zav::GetConfigValue(QStringLiteral("HKLU"), name), c.after) << c.before.toStdString();
    }
    // The message windows are not modal, so the three clicks leave three of them open. Which one
    // comes first does not matter, as all are prepared alike.
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmZAVMailMessage") && w->isVisible())
            windows << w;
    ASSERT_EQ(windows.size(), 3);
    EXPECT_EQ(windows[0]->findChild<QLineEdit*>(QStringLiteral("txtSubject"))->text(),
              QStringLiteral("Quality, Safety, Environmental & Risk Management Software. Check Out Zavora!"));
    EXPECT_TRUE(windows[0]->findChild<QLineEdit*>(QStringLiteral("txtTo"))->text().isEmpty());
}

TEST_P(MainWindowTest, ClosingEndsTheProgramAfterOfferingTheSurvey)
{
    registerModules();
    auto* monitor = new zav::frmZAVMonitor;
    // Keeps the monitor from acting on its own before the exit is tested. The test does not delete
    // it, because the exit is expected to do so.
    monitor->tmrStartZAV()->stop();
    monitor->tmrEnableMonitor()->stop();
    frmZAVMain* main = loaded(1);
    main->StartDashboard();
    main->ShowModulePanel(5);
    // Set after the window was loaded, and the survey still appears, so the value is read at
    // closing time.
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET SurveySent = 0"));
    const bool fileDatabase = engine() == zav::db::Engine::SQLite;
    ModalHandler handler([](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("cmdResponse(1)"))->click();
    });
    main->mnuFileExit_Click();
    // The survey is offered only with a SQLite database; on PostgreSQL no dialog may open.
    EXPECT_EQ(handler.seen, fileDatabase ? QStringList{"frmHOJFreewareSurvey"} : QStringList{});
    EXPECT_FALSE(zav::gMainConnection().isOpen());
    EXPECT_EQ(main->dashboard(), nullptr);
    EXPECT_EQ(zav::frmZAVMonitor::instance(), nullptr);
    EXPECT_FALSE(zav::gDashboardOpen);
    // The panel visible at exit, 5, is stored as the tab.
    EXPECT_EQ(zav::GetRegSetting(QStringLiteral("ZAVTab")), QStringLiteral("5"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Closing ends the connection and the child windows but leaves the main window object to the
    // test.
    delete main;
}

TEST_P(MainWindowTest, ASentSurveyIsNotOfferedAgain)
{
    frmZAVMain* main = loaded(1);
    // SetUp has marked the survey as sent, so this handler should see nothing; it only keeps an
    // unexpected dialog from blocking.
    ModalHandler handler([](QDialog* d) { d->reject(); });
    main->close();
    EXPECT_TRUE(handler.seen.isEmpty());
    EXPECT_FALSE(zav::gMainConnection().isOpen());
    delete main;
}

TEST_P(MainWindowTest, TheWindowMenuArrangesAndListsTheChildren)
{
    std::unique_ptr<frmZAVMain> main(loaded(1));
    // The window needs a real size and must be shown, or tiling would have no meaningful area to
    // divide.
    main->resize(1000, 800);
    main->show();
    main->StartDashboard();
    QMdiSubWindow* other = main->mdiArea()->addSubWindow(new QWidget);
    other->setWindowTitle(QStringLiteral("Other"));
    other->show();
    main->mnuWindowTileVertical_Click();
    const QList<QMdiSubWindow*> windows = main->mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->y(), windows[1]->y());
    // Allows an overlap of one pixel at the shared border: if the left window ends at 500, the
    // right one may start at 499 but not at 498.
    EXPECT_LT(windows[0]->x() + windows[0]->width(), windows[1]->x() + 2);
    main->mnuWindowTileHorizontal_Click();
    EXPECT_EQ(windows[0]->x(), windows[1]->x());
    EXPECT_LT(windows[0]->y() + windows[0]->height(), windows[1]->y() + 2);
    QMenu* menu = main->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    // The list of children is built when the menu is about to show, so the signal is sent by hand
    // and no popup has to open.
    emit menu->aboutToShow();
    QStringList listed;
    // Window entries are the checkable ones whose text starts with the shortcut mark, as in "&1
    // Zavora", which leaves out the fixed commands.
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QLatin1Char('&')) && action->isCheckable())
            listed << action->text();
    EXPECT_EQ(listed, (QStringList{"&1 Zavora", "&2 Other"}));
    EXPECT_FALSE(main->menuAction(QStringLiteral("mnuWindowNewWindow"))->isVisible());
    EXPECT_FALSE(main->menuAction(QStringLiteral("mnuWindowArrangeIcons"))->isVisible());
}

// TEST_P only defines the tests; this line creates the runs for the database parameters that
// engine() reports.
ZAV_INSTANTIATE_DB_TEST(MainWindowTest);

}  // namespace
