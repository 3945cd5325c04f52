// The reports from their menu entries, with every register installed as the
// program installs them, on both engines: each entry under its module's
// "Reports", a report of the dashboard's own rows, the "nothing to report"
// box for an empty grid, and the grid on the row it stood on.
#include "../shell/ShellFixture.h"
#include "ReportsFixture.h"

#include "actions/ActionsModule.h"
#include "core/Globals.h"
#include "equipment/EquipmentModule.h"
#include "improvements/ImprovementLookups.h"
#include "improvements/ImprovementsGrid.h"
#include "improvements/ImprovementsModule.h"
#include "improvements/ImprovementsPanel.h"
#include "incidents/IncidentsModule.h"
#include "platform/excel/Report.h"
#include "platform/ui/DataGrid.h"
#include "reports/InstallReports.h"
#include "review/ReviewModule.h"
#include "risk/RiskModule.h"
#include "shell/InstallShell.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVMain.h"
#include "support/TempHome.h"
#include "surveillance/SurveillanceModule.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include "shell/frmZAVMonitor.h"
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Triggers the report entries of the main window's menus and checks what follows: the workbook
// saved, the message boxes, the dashboard panel in view and whether the window was minimised. The
// fixture installs the modules and then their reports; a test puts its rows in the database, opens
// the dashboard and triggers entries by object name. Several tests compare the workbook with the
// dashboard grid it was made from. The fixture owns the main window and sets a global graphics
// path, and both are undone after the test.
class ReportMenusTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Nothing below may run when the base set-up has skipped or failed, and its early return
        // does not end this method.
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(1, QStringLiteral("Ann Lee"), zav::kLevelAdministrator, QStringLiteral("ann@zavora.org"));
        conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET SurveySent = 1"));
        // The path ends in a slash because file names are appended to it directly, as with the
        // logo below.
        zav::gGraphicFilesPath = zavtest::currentHome().path() + QStringLiteral("/Graphic Files/");
        QDir().mkpath(zav::gGraphicFilesPath);
        QImage logo(40, 20, QImage::Format_RGB32);
        // An image made from a size alone has undefined pixels until it is filled.
        logo.fill(Qt::darkBlue);
        logo.save(zav::gGraphicFilesPath + QStringLiteral("MyLogo.png"), "PNG");
        zav::InstallImprovementsModule();
        zav::InstallShell();
        zav::InstallActionsModule();
        zav::InstallImprovementActionParents();
        zav::InstallImprovementsPanel();
        zav::InstallRiskModule();
        zav::InstallIncidentsModule();
        zav::InstallSurveillanceModule();
        zav::InstallReviewModule();
        zav::InstallEquipmentModule();
        // Comes after the modules: a report is appended to a module's commands, and is refused
        // when the module has none.
        zav::InstallReports();
    }

    void TearDown() override
    {
        // The window must go before the base fixture is torn down. Left to the member's own
        // destruction, it would outlive that teardown.
        main.reset();
        // The path is a global, so it would otherwise still point to this test's home in the next
        // test.
        zav::gGraphicFilesPath.clear();
        ShellTest::TearDown();
    }

    // Request 1 becomes IR-001, raised on 2026-11-02. The monthly progress test relies on the
    // November date, which holds for ids up to 29, and the register test on risk level 3, which is
    // reported as "Major".
    void request(int id)
    {
        insert(QStringLiteral("tblZAV_ImprovementsRegister"),
               {{"SIRID", id},
                {"SIRReference", QStringLiteral("IR-%1").arg(id, 3, 10, QLatin1Char('0'))},
                {"DateRaised", QDate(2026, 11, 1).addDays(id).toString(Qt::ISODate)},
                {"SIRDetails", QStringLiteral("Guard %1 missing").arg(id)},
                {"fSIRStatusID", 1},
                {"RiskLevel", 3}});
    }

    // Logs in as the user added by the set-up, then takes the window through its start by direct
    // calls. Rows a test wants in the grids from the start are inserted before this call.
    void openDashboard()
    {
        logIn(1);
        main = std::make_unique<zav::frmZAVMain>();
        main->MDIForm_Load();
        // Both are stopped before the window is shown, and the dashboard is started by a direct
        // call below, so a test need not wait for either.
        main->tmrFormLoad()->stop();
        main->label100()->stop();
        main->show();
        main->StartDashboard();
    }

    // Searches the dashboard's children at any depth and returns null when none has the name, so
    // callers check the result. The grid belongs to the dashboard and is gone once the window is
    // reset.
    zav::ui::DataGrid* grid(const QString& name) const
    {
        return main->dashboard()->findChild<zav::ui::DataGrid*>(name);
    }

    // Reads the folder anew at each call, so the size counts the workbooks saved so far in the
    // test. The order is by name and not by time, so the first entry is sure to be the newest only
    // while there is just one.
    static QStringList saved()
    {
        return QDir(zav::excel::reportsFolder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name);
    }

    // Null until openDashboard has run.
    std::unique_ptr<zav::frmZAVMain> main;
};

TEST_P(ReportMenusTest, EveryReportHasItsEntryUnderItsModule)
{
    // Each expected entry is the object name and the caption joined by a bar. In a Qt menu caption
    // "&&" shows as one ampersand, while a single "&" marks the shortcut letter, as before Monthly
    // Progress.
    const struct
    {
        zav::ZavModule module;
        QStringList entries;
    } menus[] = {
        {zav::ZavModule::LeadershipAndCommitment,
         {QStringLiteral("mnuReportLeadership(0)|Objectives && Targets"),
          QStringLiteral("mnuReportLeadership(1)|Review Actions Register")}},
        {zav::ZavModule::RiskAndOpportunity, {QStringLiteral("mnuReportRiskRegister|Risk/Opportunity Register")}},
        {zav::ZavModule::NonConformanceAndImprovement,
         {QStringLiteral("mnuReportImprovementRegister|NCR && Improvements Register"),
          QStringLiteral("mnuReportMonthlyStats|&Monthly Progress")}},
        {zav::ZavModule::AuditDrillAndInspection,
         {QStringLiteral("mnuReportADIPlan(0)|Surveillance Plan"),
          QStringLiteral("mnuReportADIPlan(2)|Surveillance Findings")}},
        {zav::ZavModule::AccidentIncidentAndHazard,
         {QStringLiteral("mnuReportIncidentRegister|Accident, Incidents && Hazards Register"),
          QStringLiteral("mnuReportIncidentTrends|Accident, Incident && Hazard Trends")}},
        {zav::ZavModule::CorrectiveAction,
         {QStringLiteral("mnuReportCorrectiveActions|Corrective Actions Register")}},
        {zav::ZavModule::Equipment,
         {QStringLiteral("mnuReportIMTEItems|IMTE Register"), QStringLiteral("mnuReportIMTEPLan|IMTE Service Plan")}},
    };
    for (const auto& menu : menus) {
        const zav::ModuleCommands* commands = zav::FindModuleCommands(menu.module);
        ASSERT_NE(commands, nullptr) << zav::ModuleNo(menu.module);
        QStringList entries;
        for (const zav::ReportCommand& report : commands->reports)
            entries << report.objectName + QLatin1Char('|') + report.caption;
        // Comparing whole lists also catches an entry too many or in the wrong order.
        EXPECT_EQ(entries, menu.entries);
    }
    // A module that is not built gets no report.
    EXPECT_FALSE(zav::AppendModuleReport(zav::ZavModule::CustomerFocus, zav::ReportCommand()));
    // The refused append must not have created commands for the module either.
    EXPECT_EQ(zav::FindModuleCommands(zav::ZavModule::CustomerFocus), nullptr);
}

TEST_P(ReportMenusTest, TheImprovementRegisterFromItsMenuCopiesTheDashboardsRows)
{
    for (int id = 1; id <= 3; ++id)
        request(id);
    openDashboard();
    zav::ui::DataGrid* sir = grid(QStringLiteral("ssgrdSIR"));
    ASSERT_NE(sir, nullptr);
    ASSERT_EQ(sir->rowCount(), 3);
    // The middle row of three: a report that left the grid on its first or last row would be
    // noticed.
    sir->setCurrentRow(1);
    QAction* entry = main->menuAction(QStringLiteral("mnuReportImprovementRegister"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sir->currentRow(), 1) << "the dashboard grid ends on the row it started on";
    EXPECT_TRUE(main->isMinimized());
    ASSERT_EQ(saved().size(), 1);
    const zavtest::XlsxBook book(zav::excel::reportsFolder() + QLatin1Char('/') + saved().front());
    // The sheet's name has a plain ampersand, unlike the menu caption with its doubled one.
    const zavtest::XSheet sheet = book.sheet(QStringLiteral("NCR & Improvements Register"));
    // The items start at row 6 of the sheet, so grid row 0 is read from A6 and grid row 2 from A8.
    // A9 must then be empty, or the report copied more than the grid holds.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(sheet.text(QStringLiteral("A%1").arg(row + 6)), sir->cell(row, QStringLiteral("SIRReference")));
        EXPECT_EQ(sheet.text(QStringLiteral("C%1").arg(row + 6)), sir->cell(row, QStringLiteral("SIRDetails")));
        EXPECT_EQ(sheet.text(QStringLiteral("I%1").arg(row + 6)), QStringLiteral("Major"));
    }
    EXPECT_TRUE(sheet.text(QStringLiteral("A9")).isEmpty());
}

// The main window steps back only for a workbook that a program opened: a
// workbook saved where nothing opens it leaves the window in view.
TEST_P(ReportMenusTest, AWorkbookNothingOpenedLeavesTheMainWindowInView)
{
    request(1);
    openDashboard();
    urls.release();  // the test platform has no program for workbooks
    main->menuAction(QStringLiteral("mnuReportImprovementRegister"))->trigger();
    // The workbook is saved even though nothing could open it.
    ASSERT_EQ(saved().size(), 1);
    ASSERT_EQ(boxes().size(), 1);
    // Only the start of the text is compared, as the path that follows depends on the test's home.
    EXPECT_TRUE(boxes().front().startsWith(QStringLiteral("ZAV - NCR & Improvements Register Report|The spreadsheet was "
                                                          "saved as \"")))
        << boxes().front().toStdString();
    EXPECT_FALSE(main->isMinimized());
}

// A record raised from the monitor shows in its register at once, with no
// Refresh and no filter run, and the register's report finds it.
TEST_P(ReportMenusTest, AnIncidentRaisedFromTheMonitorShowsAtOnceAndIsReported)
{
    openDashboard();
    main->dashboard()->ShowPanel(6);
    zav::ui::DataGrid* hse = grid(QStringLiteral("ssgrdHSE"));
    ASSERT_NE(hse, nullptr);
    // The grid starts empty, so a row seen later can only come from the monitor.
    ASSERT_EQ(hse->rowCount(), 0);
    zav::frmZAVMonitor monitor;
    // Set up before the button's method is called, because that method does not return until its
    // modal dialog is closed. The handler types the details and saves as a user would.
    shelltest::ModalHandler handler([&](QDialog* d) {
        if (auto* details = d->findChild<QPlainTextEdit*>(QStringLiteral("txtDetails"))) {
            details->setFocus();
            QTest::keyClicks(details, QStringLiteral("Slip in the yard"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        }
        // Closes the dialog in any case; one left open would hold up the test. A dialog without
        // the details field is only closed, and then shows up in the list of those seen.
        d->reject();
    });
    monitor.cmdRaiseAIH_Click();
    EXPECT_EQ(handler.seen, QStringList{QStringLiteral("frmZAVDetailsHSE")});
    // The database is checked before the grid, which tells a record that was not saved from a grid
    // that was not updated.
    ASSERT_EQ(count(QStringLiteral("SELECT IHID FROM tblHSE_IncidentsHazardsRegister")), 1);
    ASSERT_EQ(hse->rowCount(), 1) << "in the register at once";
    EXPECT_EQ(hse->cell(0, QStringLiteral("IHDetails")), QStringLiteral("Slip in the yard"));

    main->menuAction(QStringLiteral("mnuReportIncidentRegister"))->trigger();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(saved().size(), 1);
}

TEST_P(ReportMenusTest, AnEmptyGridFromItsMenuLeavesTheMainWindowAsItWas)
{
    openDashboard();
    // Pairs each entry with the grid it reports from and the title of its box. The titles are
    // written out because they do not simply follow the captions: the incident one has "Hazard"
    // where the menu has "Hazards".
    const struct
    {
        const char* entry;
        const char* grid;
        const char* title;
    } reports[] = {
        {"mnuReportImprovementRegister", "ssgrdSIR", "ZAV - NCR & Improvements Register Report"},
        {"mnuReportCorrectiveActions", "ssgrdCorrectiveActions", "ZAV - Corrective Actions Register Report"},
        {"mnuReportADIPlan(0)", "ssgrdADIPlan", "ZAV - Surveillance Plan Report"},
        {"mnuReportADIPlan(2)", "ssgrdADIFindings", "ZAV - Surveillance Findings Report"},
        {"mnuReportLeadership(0)", "ssgrdObjectives", "ZAV - Objectives & Targets Report"},
        {"mnuReportLeadership(1)", "ssgrdReviewActions", "ZAV - Review Actions Register Report"},
        {"mnuReportIncidentRegister", "ssgrdHSE", "ZAV - Accident, Incidents & Hazard Register Report"},
        {"mnuReportIMTEItems", "ssgrdIMTE", "ZAV - IMTE Register Report"},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.entry);
        // Drops the box of the entry before, so that the comparison below sees this entry's box
        // alone.
        prompt().clear();
        zav::ui::DataGrid* source = grid(QLatin1String(r.grid));
        ASSERT_NE(source, nullptr);
        // Makes sure that the box appears because the grid is empty, and not because of something
        // else in the set-up.
        ASSERT_EQ(source->rowCount(), 0);
        QAction* entry = main->menuAction(QLatin1String(r.entry));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        EXPECT_EQ(boxes(), QStringList{QLatin1String(r.title) + QStringLiteral("|There are no items to report.")});
        EXPECT_FALSE(main->isMinimized());
    }
    // Checked once after the loop: none of the entries may have left a workbook behind.
    EXPECT_TRUE(saved().isEmpty());
}

TEST_P(ReportMenusTest, TheTrendsAndTheMonthlyProgressRunFromTheirMenus)
{
    request(1);
    openDashboard();
    // No incident has been entered, yet the trends still produce a workbook, where the incident
    // register would only show its box.
    main->menuAction(QStringLiteral("mnuReportIncidentTrends"))->trigger();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(main->dashboard()->visiblePanel(), 6);
    EXPECT_TRUE(main->isMinimized());
    ASSERT_EQ(saved().size(), 1);

    // Undoes the minimising by the first report; otherwise the check after the second one would
    // fail whatever that report did.
    main->showNormal();
    // Queued before the entry is triggered, as the report asks for its month while it runs. The
    // answer 11 selects November, the month of the request above.
    prompt().queueText(QStringLiteral("11"));
    main->menuAction(QStringLiteral("mnuReportMonthlyStats"))->trigger();
    EXPECT_EQ(main->dashboard()->visiblePanel(), 4);
    EXPECT_FALSE(main->isMinimized()) << "the monthly progress leaves the main window";
    ASSERT_EQ(saved().size(), 2);
    QString monthly;
    // Two workbooks are saved by now, so this one is found by the start of its name, which carries
    // the year and month asked for.
    for (const QString& name : saved())
        if (name.startsWith(QLatin1String("NCR & Improvements Monthly Progress 2026-11")))
            monthly = name;
    ASSERT_FALSE(monthly.isEmpty()) << saved().join(QLatin1Char(',')).toStdString();
    const zavtest::XlsxBook book(zav::excel::reportsFolder() + QLatin1Char('/') + monthly);
    EXPECT_EQ(book.sheet(QStringLiteral("Outstanding")).text(QStringLiteral("A5")), QStringLiteral("IR-001"));
}

TEST_P(ReportMenusTest, TheEquipmentRegisterAndServicePlanRunFromTheirMenus)
{
    // The type goes in first, as the items below refer to it by its id 1.
    insert(QStringLiteral("tblIMTE_ItemTypes"),
           {{"ItemTypeID", 1}, {"ItemTypeName", QStringLiteral("Gauge")}, {"Category", QStringLiteral("A")},
            {"RecommendedInterval", 365}, {"fServiceTypeRequired", 3}, {"Active", 1}});
    // The items G-1 to G-3 fall due on 1, 2 and 3 January 2027, so the order of due dates is also
    // that of the ids.
    for (int id = 1; id <= 3; ++id)
        insert(QStringLiteral("tblIMTE_ItemsRegister"),
               {{"ItemID", id},
                {"fItemTypeID", 1},
                {"ItemIdentifier", QStringLiteral("G-%1").arg(id)},
                {"CurrentStatusID", 3},
                {"NextServiceDue", QDate(2027, 1, id).toString(Qt::ISODate)},
                {"PurchaseDate", QStringLiteral("2020-01-01")}});
    openDashboard();
    main->dashboard()->ShowPanel(9);
    zav::ui::DataGrid* items = grid(QStringLiteral("ssgrdIMTE"));
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->rowCount(), 3) << boxes().join(QLatin1Char('\n')).toStdString();
    items->setCurrentRow(2);
    // Moves away from the equipment panel, so that finding panel 9 in view afterwards shows that
    // the entry itself brought it back. The row chosen above has to survive this change as well.
    main->dashboard()->ShowPanel(0);
    main->menuAction(QStringLiteral("mnuReportIMTEItems"))->trigger();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(main->dashboard()->visiblePanel(), 9);
    EXPECT_EQ(items->currentRow(), 2) << "the dashboard grid ends on the row it started on";
    EXPECT_TRUE(main->isMinimized());
    ASSERT_EQ(saved().size(), 1);
    {
        const zavtest::XlsxBook book(zav::excel::reportsFolder() + QLatin1Char('/') + saved().front());
        const zavtest::XSheet sheet = book.sheet(QStringLiteral("IMTE Register"));
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(sheet.text(QStringLiteral("B%1").arg(row + 6)), items->cell(row, QStringLiteral("Identifier")));
    }

    main->showNormal();
    main->menuAction(QStringLiteral("mnuReportIMTEPLan"))->trigger();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(main->isMinimized());
    QString plan;
    // The register's workbook is still in the folder, so the plan is picked out by name.
    for (const QString& name : saved())
        if (name.startsWith(QLatin1String("IMTE Service Plan")))
            plan = name;
    ASSERT_FALSE(plan.isEmpty()) << saved().join(QLatin1Char(',')).toStdString();
    const zavtest::XlsxBook book(zav::excel::reportsFolder() + QLatin1Char('/') + plan);
    const zavtest::XSheet sheet = book.sheet(QStringLiteral("IMTE Service Plan"));
    // The heading takes row 6 and the items follow from row 7, so item n stands on row 6 + n: G-1
    // in C7 and G-3 in C9.
    EXPECT_EQ(sheet.text(QStringLiteral("A6")), QStringLiteral("12 MONTH SERVICE PLAN"));
    EXPECT_EQ(sheet.text(QStringLiteral("C7")), QStringLiteral("G-1"));
    EXPECT_EQ(sheet.text(QStringLiteral("C9")), QStringLiteral("G-3"));
}

// Runs each test above once for each database engine the macro supplies.
ZAV_INSTANTIATE_DB_TEST(ReportMenusTest);

}  // namespace
