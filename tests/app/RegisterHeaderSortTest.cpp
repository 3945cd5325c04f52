// A click on a register grid's column heading, as the user makes it with the
// mouse on the dashboard: the rows come back in that column's order, the
// heading shows which way, and a second click turns the order round. One row
// of the table below per register panel.
#include "../shell/ShellFixture.h"

#include "actions/ActionsModule.h"
#include "core/Connections.h"
#include "core/RowAsRead.h"
#include "equipment/EquipmentModule.h"
#include "improvements/ImprovementsModule.h"
#include "improvements/ImprovementsPanel.h"
#include "improvements/ImprovementsRegister.h"
#include "incidents/IncidentSave.h"
#include "incidents/IncidentsModule.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "risk/RiskItemSave.h"
#include "risk/RiskModule.h"
#include "risk/RiskPanel.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"
#include "surveillance/ADIRegister.h"
#include "surveillance/SurveillanceModule.h"

#include <QHeaderView>
#include <QTest>
#include <functional>
#include <memory>

using namespace shelltest;

namespace {

// One register: its dashboard panel and grid, the column clicked, and its
// own save of a record with a typed value in that column raised that day.
struct SortCase
{
    // Names the register in the trace and the failure messages only; nothing is looked up by it.
    const char* name;
    // The number that SetUp grants user 1 a tab for and that the test passes to ShowPanel, so the
    // two cannot differ.
    int panel;
    // The grid's Qt object name, which findChild must match exactly.
    const char* grid;
    // The column's name in the grid, not its heading text: both columnIndex and cell look it up.
    const char* column;
    // Returns the key of the stored record; the test takes 0 or less as a refusal and stops.
    std::function<int(const QString& value, const QDate& raised)> add;
};

// Goes through the register's own save, with 0 as the key for a new record and an empty RowAsRead
// because no row was read before. The typed reference is what the grid is later sorted by.
int addRequest(const QString& reference, const QDate& raised)
{
    zav::SIRValues v;
    v.reference = reference;
    v.raisedOn = raised;
    v.raisedBy = zav::gCurrentUser.UserName;
    v.details = QStringLiteral("Request ") + reference;
    v.statusID = 1;
    v.statusName = QStringLiteral("Raised");
    v.riskLevel = QStringLiteral("Low");
    zav::RowAsRead unread;
    return zav::SaveImprovementRequestRow(0, v, zav::gCurrentUser.UserID, unread);
}

// All three dates are the same day, so no order among them can disturb the save. Type 1 and
// severity 1 are the rows SetUp inserts.
int addIncident(const QString& reference, const QDate& raised)
{
    zav::AIHValues v;
    v.reference = reference;
    v.occurredOn = raised;
    v.reportedOn = raised;
    v.recordedOn = raised;
    v.reportedBy = zav::gCurrentUser.UserName;
    v.recordedBy = zav::gCurrentUser.UserName;
    v.details = QStringLiteral("Incident ") + reference;
    v.statusID = 1;
    v.typeID = 1;
    v.severityID = 1;
    v.riskLevel = QStringLiteral("Low");
    zav::AIHRowRead unread;
    return zav::SaveAIHItem(0, v, unread);
}

// Type 1 is the one SetUp grants user 1 in tblRisk_UserAccess. This save returns a structure, of
// which only the key is passed on.
int addRisk(const QString& reference, const QDate& raised)
{
    zav::RiskValues v;
    v.reference = reference;
    v.raisedOn = raised;
    v.raisedBy = zav::gCurrentUser.UserName;
    v.details = QStringLiteral("Risk ") + reference;
    v.typeID = 1;
    v.statusID = 1;
    v.status = QStringLiteral("Identified");
    v.likelihoodID = 1;
    v.residual = QStringLiteral("Minor");
    zav::RowAsRead unread;
    return zav::SaveRiskOpportunityRow(0, v, zav::gCurrentUser, unread).roItemID;
}

// The date is the planned start and the end falls one day later. Type 1 is the audit type inserted
// in SetUp.
int addActivity(const QString& reference, const QDate& planned)
{
    zav::ADIValues v;
    v.reference = reference;
    v.typeID = 1;
    v.scope = QStringLiteral("Activity ") + reference;
    v.plannedStart = planned;
    v.plannedEnd = planned.addDays(1);
    zav::RowAsRead unread;
    return zav::SaveADIRow(0, v, unread);
}

// The next key of a table, for the registers whose rows are written here.
int nextKey(const QString& table, const QString& key)
{
    // MAX over an empty table is NULL, which COALESCE turns into 0, so the first key is 1; with a
    // highest key of 7 the answer is 8. Table and column names cannot be bound as parameters, so
    // they are put into the text and must come from literals.
    return zav::db::scalar(zav::gMainConnection(), QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(key, table))
               .toInt();
}

// An action of the first improvement request (the table adds those first).
int addAction(const QString& title, const QDate& raised)
{
    // Declared first so that it stays in scope for both the key lookup and the insert.
    zavtest::FixtureWrites writes(zav::gMainConnection());
    const int id = nextKey(QStringLiteral("tblZAV_ActionsRegister"), QStringLiteral("ActionID"));
    // The four bound values are the key, the date raised, the title and a due date 30 days later.
    // fSIRID is 1, which ties the action to the first request, and the other parent keys are 0.
    zav::gMainConnection().exec(
        QStringLiteral("INSERT INTO tblZAV_ActionsRegister (ActionID, ModuleNo, DateRaised, ActionTitle, ActionDescription, "
                       "ByWho, ByWhen, PriorityLevel, Closed, fActionType, fSIRID, fIHID, fRiskID, fMeetingID, "
                       "fLocationID, fDepartmentID, fProjectID, fQADocID, fSystemID, fIssuedBy) "
                       "VALUES (?, 4, ?, ?, 'What is to be done', 'Ann Lee', ?, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1)"),
        {id, raised.toString(Qt::ISODate), title, raised.addDays(30).toString(Qt::ISODate)});
    return id;
}

// The date given is the next service due, with the purchase set one year before it. Item type 1
// must exist, and SetUp inserts it.
int addItem(const QString& identifier, const QDate& due)
{
    zavtest::FixtureWrites writes(zav::gMainConnection());
    const int id = nextKey(QStringLiteral("tblIMTE_ItemsRegister"), QStringLiteral("ItemID"));
    zav::gMainConnection().exec(
        QStringLiteral("INSERT INTO tblIMTE_ItemsRegister (ItemID, fItemTypeID, ItemIdentifier, ItemDescription, "
                       "PurchaseDate, NextServiceDue, CurrentStatusID, NotificationSent) "
                       "VALUES (?, 1, ?, 'Gauge', ?, ?, 3, 0)"),
        {id, identifier, due.addYears(-1).toString(Qt::ISODate), due.toString(Qt::ISODate)});
    return id;
}

// The order matters: the test adds records from the top down, and the actions refer to request 1,
// so the requests must stay above them. SetUp also walks this table to grant the tabs, so a new
// row here brings its own grant.
const SortCase kRegisters[] = {
    {"improvement requests", 4, "ssgrdSIR", "SIRReference", addRequest},
    {"incidents and hazards", 6, "ssgrdHSE", "IHReference", addIncident},
    {"risks and opportunities", 3, "ssgrdRisk", "ROReference", addRisk},
    {"surveillance plan", 5, "ssgrdADIPlan", "ADIReference", addActivity},
    {"corrective actions", 8, "ssgrdCorrectiveActions", "ActionTitle", addAction},
    {"equipment", 9, "ssgrdIMTE", "Identifier", addItem},
};

// Logs in an Administrator with a tab for each panel in the table, installs the registers, and
// stores the lookup rows with key 1 that the add functions above refer to.
class RegisterHeaderSortTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(1, QStringLiteral("Ann Lee"), zav::kLevelAdministrator, QStringLiteral("ann@zavora.org"));
        for (const SortCase& c : kRegisters)
            grantTab(1, c.panel);
        logIn(1);
        // The panels must be installed before the test builds its frmZAV, which is where it looks
        // for their grids.
        zav::InstallShell();
        zav::InstallImprovementsModule();
        zav::InstallImprovementsPanel();
        zav::InstallIncidentsModule();
        zav::InstallRiskModule();
        zav::InstallRiskPanel();
        zav::InstallSurveillanceModule();
        zav::InstallActionsModule();
        zav::InstallEquipmentModule();
        // These lookup rows go in before any record is added, since the records name them by key
        // 1.
        insert(QStringLiteral("tblZAV_ActionsType"), {{QStringLiteral("ActionTypeID"), 1},
                                                      {QStringLiteral("ActionType"), QStringLiteral("Corrective")},
                                                      {QStringLiteral("ArisingFrom"), 0}, {QStringLiteral("Active"), 1}});
        insert(QStringLiteral("tblIMTE_ItemTypes"), {{QStringLiteral("ItemTypeID"), 1},
                                                     {QStringLiteral("ItemTypeName"), QStringLiteral("Pressure Gauge")},
                                                     {QStringLiteral("Category"), QStringLiteral("A")},
                                                     {QStringLiteral("RecommendedInterval"), 365},
                                                     {QStringLiteral("Active"), 1}});
        insert(QStringLiteral("tblADI_Types"), {{QStringLiteral("ADITypeID"), 1},
                                                {QStringLiteral("ADIType"), QStringLiteral("Audit")},
                                                {QStringLiteral("fRiskID"), 1}, {QStringLiteral("Active"), 1}});
        insert(QStringLiteral("tblRisk_UserAccess"), {{QStringLiteral("fUserID"), 1}, {QStringLiteral("fROTypeID"), 1}});
        insert(QStringLiteral("tblHSE_IHType"), {{QStringLiteral("IHTypeID"), 1}, {QStringLiteral("IHType"), QStringLiteral("Incident")},
                                                 {QStringLiteral("fSystemID"), 0}, {QStringLiteral("Active"), 1}});
        insert(QStringLiteral("tblHSE_IHSeverity"), {{QStringLiteral("IHSeverityID"), 1},
                                                     {QStringLiteral("Severity"), QStringLiteral("Minor")},
                                                     {QStringLiteral("fSystemID"), 0}, {QStringLiteral("Active"), 1}});
    }

    // Reads the cells from the top row down, so comparing the list with a sorted one checks the
    // order of the rows as well as their values.
    static QStringList column(const zav::ui::DataGrid& grid, const QString& name)
    {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.cell(r, name);
        return out;
    }

    // A mouse click in the middle of the column's heading, scrolled into view.
    static void clickHeading(zav::ui::DataGrid& grid, int c)
    {
        // Scrolling to a cell of the first row brings its column, and with it the heading, into
        // view. An empty grid has no such cell to scroll to.
        if (grid.rowCount() > 0)
            grid.scrollTo(grid.gridModel()->index(0, c));
        QHeaderView* head = grid.horizontalHeader();
        // The section position is relative to the viewport and so already allows for scrolling: a
        // section at 300 that is 80 wide is clicked at x = 340.
        const QPoint middle(head->sectionViewportPosition(c) + head->sectionSize(c) / 2, head->height() / 2);
        ASSERT_TRUE(head->viewport()->rect().contains(middle)) << "the heading is out of sight";
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, middle);
    }
};

// A TEST_P runs only through an instantiation; googletest pairs them by suite name, so this may
// stand before the test.
ZAV_INSTANTIATE_DB_TEST(RegisterHeaderSortTest);

TEST_P(RegisterHeaderSortTest, AHeadingClickSortsByItsColumnAndShowsWhichWay)
{
    // Raised (or planned) one after the other in the last days, newest last:
    // the registers' own order is none of the column's two orders.
    const QStringList typed = {QStringLiteral("K-2"), QStringLiteral("M-3"), QStringLiteral("L-1")};
    // The dates run from ten to eight days ago: K-2, M-3, L-1. By date the rows read K, M, L or L,
    // M, K, while the column sorts to K, L, M and back to M, L, K, so neither date order can pass
    // for a sorted one.
    for (const SortCase& c : kRegisters)
        for (int i = 0; i < typed.size(); ++i)
            ASSERT_GT(c.add(typed[i], zav::sys::today().addDays(i - 10)), 0) << c.name << ' ' << boxes().join(u'\n').toStdString();

    zav::frmZAV board;
    board.resize(1366, 768 - 80);
    board.show();
    // The heading's geometry is only settled once the window is shown, and the clicks are aimed by
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    for (const SortCase& c : kRegisters) {
        SCOPED_TRACE(c.name);
        board.ShowPanel(c.panel);
        auto* grid = board.findChild<zav::ui::DataGrid*>(QLatin1String(c.grid));
        ASSERT_NE(grid, nullptr);
        const QString name = QLatin1String(c.column);
        const int index = grid->columnIndex(name);
        ASSERT_GE(index, 0);
        // Exactly the three added rows must show; a missing or extra one would make the order
        // checks below meaningless.
        ASSERT_EQ(column(*grid, name).size(), typed.size());
        QStringList ascending = typed;
        ascending.sort();
        // Without this, a click that did nothing could still pass the ascending check.
        ASSERT_NE(column(*grid, name), ascending) << "the register's own order is already the column's";

        clickHeading(*grid, index);
        EXPECT_EQ(column(*grid, name), ascending);
        EXPECT_EQ(grid->sortArrowColumn(), index);
        EXPECT_EQ(grid->sortArrowOrder(), Qt::AscendingOrder);
        // The arrow is drawn from the model's decoration for the heading, so the sort state alone
        // does not prove that the user sees it.
        EXPECT_FALSE(grid->model()->headerData(index, Qt::Horizontal, Qt::DecorationRole).isNull())
            << "no arrow in the heading";

        // The same heading again: the column stays and only the direction turns, giving M-3, L-1,
        // K-2.
        clickHeading(*grid, index);
        const QStringList descending(ascending.rbegin(), ascending.rend());
        EXPECT_EQ(column(*grid, name), descending);
        EXPECT_EQ(grid->sortArrowColumn(), index);
        EXPECT_EQ(grid->sortArrowOrder(), Qt::DescendingOrder);
    }
}

}  // namespace
