/*
 * Drives the alert dialog through its public handlers against a database, checking which page
 * opens, what it shows and what its buttons do. The fixture logs in user 1 and installs the page
 * sources, and pages from 3 upwards then lose their loads. A test therefore puts rows in the
 * tables for pages 0 to 2, or registers a source of its own for a later page. All of this must
 * happen before the panel is constructed, because the checks read the opening page straight after
 * construction.
 */
#include "ShellFixture.h"

#include "actions/ActionsModule.h"
#include "actionservice/ActionsGrid.h"
#include "improvements/ImprovementsPanel.h"
#include "platform/ui/DataGrid.h"
#include "shell/ShellRegistry.h"
#include "shell/ShellUi.h"
#include "shell/frmZAVAlertPanel.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

using namespace shelltest;
using zav::frmZAVAlertPanel;

namespace {

class AlertPanelTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the users, the login and the installed modules below
        // depend on what it prepares.
        ShellTest::SetUp();
        // A skip or fatal failure in the base set-up does not stop this function by itself, so it
        // has to return before it touches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(1, QStringLiteral("Ann Lee"), 1);
        addUser(2, QStringLiteral("Bob Ray"), 1);
        logIn(1);
        // The registers give the pages their captions, columns and loads.
        zav::InstallImprovementsPanel();
        // This has to run before the loop, which can blank only the pages that are already
        // registered.
        zav::InstallActionsModule();
        // The assignment pages keep their captions without their loads: each
        // test feeds the pages it needs.
        for (int page = 3; page < frmZAVAlertPanel::kPageCount; ++page)
            if (const zav::AlertPageSource* source = zav::FindAlertPage(page)) {
                // The lookup gives a pointer to const, so a copy is changed and registered again
                // under the same number. With no fill, the page has no rows of its own and the
                // panel passes over it when it looks for a page to open.
                zav::AlertPageSource shown = *source;
                shown.fill = nullptr;
                shown.respond = nullptr;
                shown.headClick = nullptr;
                zav::RegisterAlertPage(page, shown);
            }
    }

    // The text in IssuedTo does not decide who is alerted. A request reaches a user's page through
    // a row added by alert().
    void addRequest(int id, const QString& reference, int riskLevel)
    {
        insert(QStringLiteral("tblZAV_ImprovementsRegister"),
               {{QStringLiteral("SIRID"), id}, {QStringLiteral("SIRReference"), reference},
                {QStringLiteral("SIRDetails"), QStringLiteral("Details of ") + reference},
                {QStringLiteral("IssuedTo"), QStringLiteral("Ann Lee")}, {QStringLiteral("RiskLevel"), riskLevel}});
    }

    // The module number decides the page: in these tests module 2 lands on page 2, while modules 4
    // and 6 land on page 1. Closed is 0, so the action is still open.
    void addAction(int id, int module, const QString& description, int priority)
    {
        insert(QStringLiteral("tblZAV_ActionsRegister"),
               {{QStringLiteral("ActionID"), id}, {QStringLiteral("ModuleNo"), module},
                {QStringLiteral("ActionDescription"), description}, {QStringLiteral("PriorityLevel"), priority},
                {QStringLiteral("ByWho"), QStringLiteral("Ann Lee")}, {QStringLiteral("Closed"), 0}});
    }

    // Links one user to one record. The column names the kind of record: fSIRID takes a request id
    // and fActionID an action id, and the other column is left unset.
    void alert(int user, const char* column, int id)
    {
        insert(QStringLiteral("tblZAV_UserAlerts"),
               {{QStringLiteral("fUserID"), user}, {QString::fromLatin1(column), id}});
    }

    QPushButton* button(frmZAVAlertPanel& panel, const char* name)
    {
        return panel.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Walks the visual positions and maps each to its model column, so the captions come out in
    // the order the user sees, even after columns were moved. Hidden columns are left out.
    static QStringList shownCaptions(const zav::ui::DataGrid& grid)
    {
        QStringList out;
        for (int position = 0; position < grid.columnCount(); ++position) {
            const int column = grid.columnAtPosition(position);
            if (!grid.isColumnHidden(column))
                out << grid.model()->headerData(column, Qt::Horizontal).toString();
        }
        return out;
    }

    // A page as its register shows it, fed by the test.
    static zav::AlertPageSource actionsPage(int page, QStringList* rows, QStringList* calls)
    {
        zav::AlertPageSource source = *zav::FindAlertPage(page);
        // Columns are rebuilt with the grid's own names, so that cell lookups by name such as
        // ActionID work and the tab-separated test rows fall into place from the first column on.
        source.columns.clear();
        for (const QString& name : zav::ActionsGridColumnNames())
            source.columns.append({.name = name, .caption = name});
        source.fill = [rows](zav::ui::DataGrid& grid) {
            grid.removeAll();
            grid.addItems(*rows);
            // The first row is selected because respond reads the current row. An empty list
            // leaves the grid with no selection.
            if (grid.rowCount() > 0)
                grid.setCurrentRow(0);
        };
        // Records the id of the current row but removes the first row of the list, so the two
        // agree only while row 0 is selected. The list must not be empty when this runs.
        source.respond = [rows, calls](zav::ui::DataGrid& grid) {
            *calls << QStringLiteral("respond ") + grid.cell(grid.currentRow(), QStringLiteral("ActionID"));
            rows->removeFirst();
            grid.removeAll();
            grid.addItems(*rows);
        };
        source.headClick = [calls](zav::ui::DataGrid&, int column) {
            *calls << QStringLiteral("head %1").arg(column);
        };
        return source;
    }
};

TEST_P(AlertPanelTest, OpensOnTheFirstAlertPageAndCloseWalksToTheNextWithRows)
{
    addRequest(10, QStringLiteral("IR-10"), 1);
    addRequest(11, QStringLiteral("IR-11"), 4);
    addAction(20, 2, QStringLiteral("Review the policy"), 2);
    alert(1, "fSIRID", 10);
    alert(1, "fSIRID", 11);
    // The same request is alerted to user 2 as well, so a load that ignored the user would find
    // three alerts instead of two.
    alert(2, "fSIRID", 10);
    alert(1, "fActionID", 20);

    frmZAVAlertPanel panel;
    EXPECT_EQ(panel.visiblePage(), 0);
    // The caption puts the last word of the user's name first, so the name stored by the fixture
    // appears reversed.
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("ZAV - Improvement Request Alerts for Lee Ann"));
    ASSERT_EQ(panel.grid(0)->rowCount(), 2) << "Bob's alert is not Ann's";
    EXPECT_EQ(panel.grid(0)->cell(0, QStringLiteral("SIRReference")), QStringLiteral("IR-11"))
        << "highest risk level first";
    EXPECT_EQ(shownCaptions(*panel.grid(0)), (QStringList{QStringLiteral("Identifier"),
                                                          QStringLiteral("Improvement Requested"),
                                                          QStringLiteral("Issued To"), QStringLiteral("Risk Level")}));
    EXPECT_TRUE(panel.grid(0)->isColumnHidden(QStringLiteral("SIRID")));
    EXPECT_EQ(panel.backgroundColour(), frmZAVAlertPanel::kAlertColour);
    EXPECT_TRUE(panel.tmrFlashBackground()->isActive());
    EXPECT_FALSE(button(panel, "cmdAcknowledge")->isHidden());
    EXPECT_TRUE(button(panel, "cmdRespond")->isHidden());

    panel.cmdClose_Click();
    // Page 1 is passed over because the single action belongs to module 2, which leaves page 1
    // without rows.
    EXPECT_EQ(panel.visiblePage(), 2);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("ZAV - Review Action Alerts for Lee Ann"));
    EXPECT_TRUE(panel.tmrFlashBackground()->isActive());
    EXPECT_EQ(shownCaptions(*panel.grid(2)),
              (QStringList{QStringLiteral("Action Required"), QStringLiteral("For Action By"), QStringLiteral("Priority")}));
    // Rejected is the value a QDialog starts with, so this shows that moving to another page has
    // not finished the dialog.
    EXPECT_EQ(panel.result(), QDialog::Rejected);

    panel.cmdClose_Click();
    EXPECT_EQ(panel.result(), QDialog::Accepted) << "no later page has rows";
    EXPECT_FALSE(panel.tmrFlashBackground()->isActive());
}

TEST_P(AlertPanelTest, AcknowledgeClearsOnlyTheUsersAlertOfTheSelectedRow)
{
    addAction(30, 4, QStringLiteral("Fix the guard"), 3);
    addAction(31, 6, QStringLiteral("Train the crew"), 1);
    alert(1, "fActionID", 30);
    alert(1, "fActionID", 31);
    // Both users hold an alert for action 30, so deleting by action alone would be caught by the
    // count for user 2 below.
    alert(2, "fActionID", 30);

    frmZAVAlertPanel panel;
    ASSERT_EQ(panel.visiblePage(), 1);
    ASSERT_EQ(panel.grid(1)->rowCount(), 2);
    EXPECT_EQ(panel.grid(1)->cell(0, QStringLiteral("ActionID")), QStringLiteral("30")) << "highest priority first";

    panel.cmdAcknowledge_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAlerts WHERE fUserID = 1 AND fActionID = 30")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAlerts WHERE fUserID = 2 AND fActionID = 30")), 1);
    ASSERT_EQ(panel.grid(1)->rowCount(), 1);
    EXPECT_EQ(panel.grid(1)->cell(0, QStringLiteral("ActionID")), QStringLiteral("31"));

    panel.cmdAcknowledge_Click();
    EXPECT_EQ(panel.grid(1)->rowCount(), 0);
    EXPECT_EQ(panel.visiblePage(), 1) << "the page stays, empty";
    EXPECT_FALSE(button(panel, "cmdAcknowledge")->isHidden());
    // A further click with no row left must change nothing: the one alert still in the table is
    // that of user 2, and no message appears.
    panel.cmdAcknowledge_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_UserAlerts")), 1);
    EXPECT_TRUE(boxes().isEmpty());

    panel.cmdClose_Click();
    EXPECT_EQ(panel.result(), QDialog::Accepted);
}

TEST_P(AlertPanelTest, WithEveryPageEmptyTheDesignTitleStaysAndCloseEnds)
{
    // No alerts are added, so no page has rows. The panel still takes the alert colour, but the
    // timer stays stopped.
    frmZAVAlertPanel panel;
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("ZAV - User Alert Panel"));
    EXPECT_EQ(panel.backgroundColour(), frmZAVAlertPanel::kAlertColour);
    EXPECT_FALSE(panel.tmrFlashBackground()->isActive());
    panel.cmdClose_Click();
    EXPECT_EQ(panel.result(), QDialog::Accepted);
}

TEST_P(AlertPanelTest, AssignmentPagesOfTheModulesRespondAndReload)
{
    // Page 3 gets an empty list, page 4 two rows and page 7 one row. The panel should therefore
    // open on 4 and go from there to 7.
    QStringList actions = {QStringLiteral("40\tT\tInspect the crane"), QStringLiteral("41\tT\tSign the permit")};
    QStringList riskActions = {QStringLiteral("50\tT\tReduce the exposure")};
    QStringList requests;
    QStringList calls;
    zav::RegisterAlertPage(3, actionsPage(3, &requests, &calls));
    zav::RegisterAlertPage(4, actionsPage(4, &actions, &calls));
    zav::RegisterAlertPage(7, actionsPage(7, &riskActions, &calls));

    frmZAVAlertPanel panel;
    ASSERT_EQ(panel.visiblePage(), 4);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("ZAV - Corrective Actions for Lee Ann"));
    EXPECT_EQ(panel.backgroundColour(), zav::shellui::buttonFace());
    EXPECT_FALSE(panel.tmrFlashBackground()->isActive());
    EXPECT_TRUE(button(panel, "cmdAcknowledge")->isHidden());
    EXPECT_FALSE(button(panel, "cmdRespond")->isHidden());
    EXPECT_EQ(shownCaptions(*panel.grid(4)),
              (QStringList{QStringLiteral("Action Required"), QStringLiteral("For Action By"),
                           QStringLiteral("Priority"), QStringLiteral("ZAV Module")}));

    // The column number is passed through unchanged, so 12 must come back in the recorded call.
    panel.headClick(4, 12);
    panel.cmdRespond_Click();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("head 12"), QStringLiteral("respond 40")}));
    EXPECT_TRUE(button(panel, "cmdRespond")->isEnabled());
    // The second response takes the last row, 41. The panel must then disable the button, since
    // the callback cannot run on an empty list, but it stays on page 4.
    panel.cmdRespond_Click();
    EXPECT_EQ(panel.grid(4)->rowCount(), 0);
    EXPECT_FALSE(button(panel, "cmdRespond")->isEnabled()) << "nothing left to respond to";
    EXPECT_EQ(panel.visiblePage(), 4);

    panel.cmdClose_Click();
    EXPECT_EQ(panel.visiblePage(), 7);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("ZAV - Risk & Opportunity Actions for Lee Ann"));
    EXPECT_TRUE(button(panel, "cmdRespond")->isEnabled());

    // Emptying the list makes a new panel start on page 7. Its title differs from the one shown
    // when the same page is reached by closing page 4, so both wordings are pinned.
    actions.clear();
    frmZAVAlertPanel opened;
    EXPECT_EQ(opened.visiblePage(), 7);
    EXPECT_EQ(opened.windowTitle(), QStringLiteral("ZAV - Risk Actions for Lee Ann"));
}

TEST_P(AlertPanelTest, EquipmentPageHasItsColourAndMovesTheServiceColumns)
{
    zav::AlertPageSource source;
    // Status to ServiceType stand at indexes 6 to 9 here. The moved columns must end up at
    // positions 4 to 7, so Status goes from 6 to 4 and NextService from 7 to 5.
    const QStringList names = {QStringLiteral("ItemID"),      QStringLiteral("ItemType"),   QStringLiteral("Identifier"),
                               QStringLiteral("SerialNo"),    QStringLiteral("ModelNo"),    QStringLiteral("Description"),
                               QStringLiteral("Status"),      QStringLiteral("NextService"), QStringLiteral("Indicator"),
                               QStringLiteral("ServiceType")};
    for (const QString& name : names)
        source.columns.append({.name = name, .caption = name});
    // One row is enough to make the panel open on this page, and it fills just the first three of
    // the ten columns.
    source.fill = [](zav::ui::DataGrid& grid) { grid.addItem(QStringLiteral("1\tGauge\tG-1")); };
    source.titlePrefix = QStringLiteral("IMTE - Item Service Notifications for ");
    source.movedColumns = {QStringLiteral("Status"), QStringLiteral("NextService"), QStringLiteral("Indicator"),
                           QStringLiteral("ServiceType")};
    source.rowHeightTwips = 280;
    source.background = frmZAVAlertPanel::kEquipmentColour;
    zav::RegisterAlertPage(8, source);

    frmZAVAlertPanel panel;
    ASSERT_EQ(panel.visiblePage(), 8);
    EXPECT_EQ(panel.backgroundColour(), frmZAVAlertPanel::kEquipmentColour);
    EXPECT_FALSE(panel.tmrFlashBackground()->isActive());
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("IMTE - Item Service Notifications for Lee Ann"));
    const zav::ui::DataGrid& grid = *panel.grid(8);
    // The left side is a visual position and the right side gives the model index, so the check
    // holds only if the column was moved on screen.
    EXPECT_EQ(grid.columnAtPosition(4), grid.columnIndex(QStringLiteral("Status")));
    EXPECT_EQ(grid.columnAtPosition(5), grid.columnIndex(QStringLiteral("NextService")));
    EXPECT_EQ(grid.columnAtPosition(6), grid.columnIndex(QStringLiteral("Indicator")));
    EXPECT_EQ(grid.columnAtPosition(7), grid.columnIndex(QStringLiteral("ServiceType")));
    EXPECT_FALSE(grid.isColumnHidden(QStringLiteral("SerialNo"))) << "the whole equipment row shows";
}

TEST_P(AlertPanelTest, TheBackgroundFlashesBetweenTheAlertColourAndButtonFace)
{
    addRequest(10, QStringLiteral("IR-10"), 1);
    alert(1, "fSIRID", 10);
    frmZAVAlertPanel panel;
    // The handler is called directly, so the test does not wait for the timer. Two calls make a
    // full cycle, and the page must change colour together with the panel.
    panel.tmrFlashBackground_Timer();
    EXPECT_EQ(panel.backgroundColour(), zav::shellui::buttonFace());
    EXPECT_EQ(zav::shellui::background(panel.page(0)), zav::shellui::buttonFace());
    panel.tmrFlashBackground_Timer();
    EXPECT_EQ(panel.backgroundColour(), frmZAVAlertPanel::kAlertColour);
    EXPECT_EQ(zav::shellui::background(panel.page(0)), frmZAVAlertPanel::kAlertColour);
}

TEST_P(AlertPanelTest, HelpOpensTheTopicOfTheVisiblePage)
{
    // Module 2 brings up page 2, whose help topic is the one expected below.
    addAction(20, 2, QStringLiteral("Review"), 1);
    alert(1, "fActionID", 20);
    frmZAVAlertPanel panel;
    ASSERT_EQ(panel.visiblePage(), 2);
    panel.cmdHelp_Click();
    EXPECT_EQ(openedPages(), QStringList{QStringLiteral("topic_1620.html")});
}

// Value-parameterised tests do not run until their suite is instantiated, so the tests above
// depend on this line.
ZAV_INSTANTIATE_DB_TEST(AlertPanelTest);

}  // namespace
