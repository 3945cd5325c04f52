/*
 * Installs the registers and then checks what they have registered with the shell, without
 * clicking or storing any record. One test walks the dashboard panels and looks for each stored
 * layout's grid inside the panel that names it. The other walks the alert pages and compares each
 * page's shown columns with the columns it declares. SetUp must finish its installs before a test
 * builds frmZAV or frmZAVAlertPanel, because both tests set those windows against the
 * registrations.
 */
#include "../shell/ShellFixture.h"

#include "actions/ActionsModule.h"
#include "improvements/ImprovementLookups.h"
#include "improvements/ImprovementsModule.h"
#include "improvements/ImprovementsPanel.h"
#include "incidents/IncidentsModule.h"
#include "platform/ui/DataGrid.h"
#include "review/ReviewModule.h"
#include "risk/RiskModule.h"
#include "shell/InstallShell.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVAlertPanel.h"
#include "surveillance/SurveillanceModule.h"

#include <QSet>

#include <gtest/gtest.h>

// What the shell reads of the registers, with every register of the
// program installed as its entry point installs them: the shell holds no
// list of its own that could drift from the registers.
using namespace shelltest;

namespace {

class RegistrationsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The base SetUp may have skipped or failed, and its return does not stop this one.
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(1, QStringLiteral("Ann Lee"), zav::kLevelAdministrator, QStringLiteral("ann@zavora.org"));
        logIn(1);
        zav::InstallImprovementsModule();
        zav::InstallShell();
        zav::InstallActionsModule();
        zav::InstallImprovementActionParents();
        zav::InstallImprovementsPanel();
        zav::InstallRiskModule();
        zav::InstallIncidentsModule();
        zav::InstallSurveillanceModule();
        zav::InstallReviewModule();
    }
};

// The set of layout names spans all panels, so two registers sharing a name fail just as two grids
// of one panel would.
TEST_P(RegistrationsTest, EveryStoredLayoutNamesAGridOfItsOwnPanelAndNoNameIsTakenTwice)
{
    zav::frmZAV board;
    QSet<QString> layoutNames;
    int panels = 0;
    for (int i = 0; i < zav::frmZAV::kPanelCount; ++i) {
        const zav::DashboardPanel* panel = zav::FindDashboardPanel(i);
        // Numbers with no registered panel, or whose panel is not offered to this user, are passed
        // over; the count at the end keeps that from hiding a lost register.
        if (!panel || !board.isOffered(i))
            continue;
        ++panels;
        EXPECT_FALSE(panel->storedLayouts.isEmpty()) << i;
        for (const zav::DashboardPanel::StoredLayout& stored : panel->storedLayouts) {
            SCOPED_TRACE(stored.gridName.toStdString());
            // The search starts at this panel's own content, so a grid of that name on another
            // panel does not satisfy it.
            EXPECT_NE(board.panelContent(i)->findChild<zav::ui::DataGrid*>(stored.gridName), nullptr) << i;
            EXPECT_FALSE(stored.layoutName.isEmpty());
            EXPECT_FALSE(layoutNames.contains(stored.layoutName)) << stored.layoutName.toStdString();
            layoutNames.insert(stored.layoutName);
        }
    }
    EXPECT_EQ(panels, 6) << "the six registers of this build";
}

TEST_P(RegistrationsTest, EveryAlertPageHasItsCaptionsAndShowsColumnsItHas)
{
    for (int page = 0; page <= 7; ++page) {
        SCOPED_TRACE(page);
        const zav::AlertPageSource* source = zav::FindAlertPage(page);
        // Has to be fatal, since the lines below dereference the source.
        ASSERT_NE(source, nullptr);
        EXPECT_FALSE(source->frameCaption.isEmpty());
        EXPECT_TRUE(source->gridName.startsWith(QLatin1String("ssgrd"))) << source->gridName.toStdString();
        EXPECT_TRUE(source->titlePrefix.endsWith(QLatin1String(" for "))) << source->titlePrefix.toStdString();
        EXPECT_GT(source->helpTopic, 0);
        EXPECT_TRUE(source->fill);
        // Works both ways: pages 0 to 2 must have an acknowledge routine and pages 3 to 7 must
        // have none.
        EXPECT_EQ(bool(source->acknowledge), page <= 2) << "only the user's own alerts are acknowledged";
        QSet<QString> names;
        for (const zav::ui::GridColumn& column : source->columns)
            names.insert(column.name);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(source->shown.isEmpty());
        for (const zav::AlertPageSource::ShownColumn& shown : source->shown)
            EXPECT_TRUE(names.contains(shown.name)) << shown.name.toStdString();
    }
    // Builds the real window to see that a page's number leads to the grid registered for it,
    // tried on pages 4 and 6.
    zav::frmZAVAlertPanel panel;
    EXPECT_EQ(panel.grid(4)->objectName(), QStringLiteral("ssgrdCorrectiveActions"));
    EXPECT_EQ(panel.grid(6)->objectName(), QStringLiteral("ssgrdRisk"));
}

// Runs on SQLite alone; the checks compare registrations and windows, not query results.
INSTANTIATE_TEST_SUITE_P(Db, RegistrationsTest, ::testing::Values(zav::db::Engine::SQLite), zavtest::dbEngineName);

}  // namespace
