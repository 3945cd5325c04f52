// Dashboard panel 3 driven offscreen through its named controls: set-up,
// the sub-grids following the selection, in-place edits, search, the
// context menus and the alert page of the items assigned to the user.
#include "riskmodel/RiskFixture.h"
#include "support/QtPrinters.h"

#include "actionservice/ActionsFilter.h"
#include "actionservice/frmZAVPopupActions.h"
#include "core/ConfigStores.h"
#include "core/RegisterPanel.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "risk/RiskGrid.h"
#include "risk/RiskModule.h"
#include "risk/RiskPanel.h"
#include "risk/RiskPanelMenus.h"
#include "risk/RiskRegister.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace zav;
using risktest::RiskTest;

namespace {

// Gives a test an empty register and a clean set of shell globals. The test inserts its rows,
// calls open() and then works through view and grid.
class RiskPanelTest : public RiskTest
{
protected:
    void SetUp() override
    {
        RiskTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        storeLoggedInUser(zav::kLevelUser);
        // The registry, the globals and the hooks belong to the process and not to a test, so what
        // an earlier test left in them is removed before anything is installed.
        ClearShellRegistry();
        ResetShellGlobals();
        riskPanelHooks() = {};
        gRiskSortOrder = QStringLiteral("ROType");  // the set-up puts "DEFAULT"
        gRiskRecordsPath.clear();
        // The fixture brings items of its own. They are deleted so that a test can use small ids
        // freely and state the exact rows it expects.
        conn().exec(QStringLiteral("DELETE FROM tblRisk_ItemsRegister"));
        // Must follow the clearing of the registry, which would take the panel out again, and must
        // precede open(), which looks for the panel in a new board.
        InstallRiskPanel();
    }

    void TearDown() override
    {
        // The board goes first, while the registry, the hooks and the database it was built on are
        // still in place. For a test that never called open() this does nothing.
        board.reset();
        ClearShellRegistry();
        // Some tests install hooks that refer to their own local variables. Those are gone by now,
        // so the hooks must not outlive the test.
        riskPanelHooks() = {};
        gRiskSortOrder = kDefaultSortOrder;
        gRiskImpactsSortOrder = kDefaultSortOrder;
        RiskTest::TearDown();
    }

    // Item id raised on day id of 2026: the default order lists the highest
    // id first.
    void item(int id, int likelihood = 3, int status = 1, const QString& closedOn = {}, const QString& assignedTo = {},
              int confidential = 0)
    {
        // The id is padded to three digits, so 5 gives RO-005. An empty closing date is stored as
        // null and not as an empty text, which keeps an open item distinct from a closed one. The
        // residual level is 3 for every item.
        insert(QStringLiteral("tblRisk_ItemsRegister"),
               {{"ROItemID", id},
                {"ROReference", QStringLiteral("RO-%1").arg(id, 3, 10, QLatin1Char('0'))},
                {"DateRaised", QDate(2026, 1, 1).addDays(id).toString(Qt::ISODate)},
                {"RODetails", QStringLiteral("Details of %1").arg(id)},
                {"fLikelihoodID", likelihood},
                {"fROTypeID", 1},
                {"fROStatusID", status},
                {"fResidualRiskID", 3},
                {"ClosedOn", closedOn.isEmpty() ? QVariant() : QVariant(closedOn)},
                {"AssignedTo", assignedTo},
                {"Confidential", confidential},
                {"ROTracking", QStringLiteral("Tracking %1").arg(id)}});
    }

    void action(int id, int risk, const QString& title)
    {
        // The action is tied to its item by fRiskID. The other links are 0, so nothing else could
        // bring it into the panel's list.
        insert(QStringLiteral("tblZAV_ActionsRegister"),
               {{"ActionID", id}, {"ModuleNo", 3}, {"ActionTitle", title}, {"DateRaised", "2026-02-01"},
                {"Closed", 0}, {"PriorityLevel", 1}, {"fSystemID", 1}, {"fLocationID", 0}, {"fDepartmentID", 0},
                {"fProjectID", 0}, {"fSIRID", 0}, {"fIHID", 0}, {"fRiskID", risk}, {"fMeetingID", 0},
                {"fActionType", 0}, {"fQADocID", 0}, {"fIssuedBy", 0}});
    }

    void open()
    {
        // Rows that the first display should hold must be in the database before this point; those
        // put in later need a reload.
        board = std::make_unique<frmZAV>();
        view = RiskPanelView::find(*board);
        ASSERT_NE(view, nullptr);
        // The grid belongs to the board, as the view does, so both pointers are good until
        // TearDown() resets the board.
        grid = view->grid();
        board->ShowPanel(3);
    }

    QString column(ui::DataGrid& g, const char* name) const
    {
        // Joins the cells from the top row down, so one string checks the rows, their number and
        // their order; an empty grid gives an empty string.
        QStringList out;
        for (int r = 0; r < g.rowCount(); ++r)
            out << g.cell(r, QLatin1String(name));
        return out.join(QLatin1Char(','));
    }
    // Names the current item by its reference and not by its row, because sorting and reloading
    // move rows about.
    QString current() const { return grid->cell(grid->currentRow(), QStringLiteral("ROReference")); }
    QString countText() const { return view->countLabel()->text(); }
    QStringList enabledItems(const ui::ScriptedPopupChooser::Popup& popup) const
    {
        // What a user could really choose: separators, hidden and disabled entries are passed
        // over. An empty list therefore means that the menu opened but offered nothing.
        QStringList out;
        for (const auto& i : popup.items)
            if (i.enabled && i.visible && i.caption != QLatin1String("-"))
                out << i.caption;
        return out;
    }

    // Owns the window; the two pointers below merely look into it.
    std::unique_ptr<frmZAV> board;
    RiskPanelView* view = nullptr;
    ui::DataGrid* grid = nullptr;
};

ZAV_INSTANTIATE_DB_TEST(RiskPanelTest);

}  // namespace

TEST_P(RiskPanelTest, SetUpShowsTheFirstItemWithItsImpactsActionsAndLevelColour)
{
    item(1);
    item(2, 5);
    // Status 7 with a closing date makes item 3 closed. It has the highest id, so it would stand
    // at the top if it were not left out.
    item(3, 3, 7, QStringLiteral("2026-02-02"));
    addImpact(2, 1, 5);
    addImpact(2, 2, 1, true);
    addImpact(1, 3, 2);
    action(40, 2, QStringLiteral("Fence the pit"));
    action(41, 1, QStringLiteral("Train the crew"));
    // This action belongs to item 12, whose id contains the digit of item 2. It must not turn up
    // under item 2.
    action(42, 12, QStringLiteral("Another item's"));
    open();
    // SetUp() has put "ROType" there, so finding the default proves that opening the panel sets
    // the order itself.
    EXPECT_EQ(gRiskSortOrder, kDefaultSortOrder);
    EXPECT_EQ(column(*grid, "ROReference"), QStringLiteral("RO-002,RO-001")) << "closed items are left out";
    EXPECT_EQ(current(), QStringLiteral("RO-002"));
    EXPECT_EQ(countText(), QStringLiteral("Item 1 of 2"));
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("Details of 2"));
    EXPECT_EQ(view->trackingBox()->toPlainText(), QStringLiteral("Tracking 2"));
    EXPECT_EQ(column(*view->impactsGrid(), "Criteria"), QStringLiteral("Cost,People"));
    // Likelihood 5 (Almost Certain): consequence 5 is Catastrophic, an
    // opportunity of consequence 1 Significant (5 x 1 = 5).
    EXPECT_EQ(column(*view->impactsGrid(), "RiskRewardLevel"), QStringLiteral("Catastrophic,Significant"));
    ui::GridModel& impacts = *view->impactsGrid()->gridModel();
    const int level = impacts.columnIndex(QStringLiteral("RiskRewardLevel"));
    // The style is made of the kind and the level: row 0 is a risk and takes a RISK_ style, row 1
    // an opportunity and takes a REWARD_ one.
    EXPECT_EQ(impacts.cellStyleSet(0, level), QStringLiteral("RISK_CATASTROPHIC"));
    EXPECT_EQ(impacts.cellStyleSet(1, level), QStringLiteral("REWARD_SIGNIFICANT"));
    EXPECT_EQ(column(*view->actionsGrid(), "ActionTitle"), QStringLiteral("Fence the pit"));
    // The actions list reads its item from this global filter, so the filter has to follow the
    // current row of the register.
    EXPECT_EQ(gRiskActionsFilter.ParentID, 2);
    EXPECT_EQ(gRiskActionsFilter.Reference, QStringLiteral("RO-002"));
    ui::GridModel& risks = *grid->gridModel();
    // Residual levels count from 0, so the stored 3 is Major, whereas among the consequences Major
    // is 4. The level's name serves as the style, and the likelihood cell beside it has none.
    EXPECT_EQ(risks.cellStyleSet(0, risks.columnIndex(QStringLiteral("ResidualRisk"))), QStringLiteral("Major"));
    EXPECT_EQ(risks.cellStyleSet(0, risks.columnIndex(QStringLiteral("Likelihood"))), QString());
    // No stored layouts: the design's display orders.
    EXPECT_EQ(grid->columnName(grid->columnAtPosition(0)), QStringLiteral("ROReference"));
    EXPECT_EQ(grid->columnName(grid->columnAtPosition(1)), QStringLiteral("ROType"));
    EXPECT_EQ(view->impactsGrid()->columnName(view->impactsGrid()->columnAtPosition(2)), QStringLiteral("ImpactDetails"));
    EXPECT_EQ(view->actionsGrid()->columnName(view->actionsGrid()->columnAtPosition(3)), QStringLiteral("ByWho"));
    EXPECT_EQ(view->residualLevels()->rowCount(), 5);
    EXPECT_EQ(view->likelihoods()->rowCount(), 5);

    // Nothing else is called: changing the row must by itself refresh the text boxes and both
    // sub-grids.
    grid->setCurrentRow(1);  // a row change
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("Details of 1"));
    EXPECT_EQ(column(*view->impactsGrid(), "Criteria"), QStringLiteral("Reputation"));
    EXPECT_EQ(column(*view->actionsGrid(), "ActionTitle"), QStringLiteral("Train the crew"));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(RiskPanelTest, AnEmptyRegisterEmptiesEverythingAndItsMenusOfferNothing)
{
    open();
    EXPECT_EQ(grid->rowCount(), 0);
    // With no rows the count starts from 0, not from "Item 1 of 0".
    EXPECT_EQ(countText(), QStringLiteral("Item 0 of 0"));
    EXPECT_EQ(gRiskActionsFilter.Reference, QString());
    EXPECT_EQ(view->impactsGrid()->rowCount(), 0);

    ui::ScopedScriptedPopupChooser chooser;
    // The menus run at once inside the calls below, so the answers have to be queued beforehand,
    // one for each menu that opens.
    chooser->queueDismiss().queueDismiss().queueDismiss();
    view->ssgrdRisk_ContextMenu(QPoint());
    view->ssgrdRiskImpacts_ContextMenu(QPoint());
    view->ssgrdRiskActions_ContextMenu(QPoint());
    // An empty register still opens its three menus. This is asserted because the entries are then
    // used by index.
    ASSERT_EQ(chooser->popups().size(), 3);
    EXPECT_EQ(chooser->popups()[0].menu, QStringLiteral("mnuMenu"));
    EXPECT_EQ(enabledItems(chooser->popups()[0]), QStringList()) << "New waits for the details dialog";
    EXPECT_EQ(enabledItems(chooser->popups()[1]), QStringList());
    EXPECT_EQ(enabledItems(chooser->popups()[2]), QStringList());
    EXPECT_FALSE(chooser->popups()[2].items[4].visible) << "Send All Actions is hidden here";
    // The menu object is shared, and the panel hides one of its entries while its own menu is
    // open. Left hidden, the entry would be missing wherever else the menu is used.
    EXPECT_TRUE(frmZAVPopupActions::instance().mnushortcut(4)->isVisible()) << "and shown again after";
    EXPECT_EQ(frmZAVPopupRisk().tag(), QString());

    // With a details dialog available, New becomes possible even on an empty register, as it needs
    // no current item. The result 0 means that nothing was saved.
    riskPanelHooks().showDetails = [](QWidget*, int) { return 0; };
    chooser->queueDismiss();
    view->ssgrdRisk_ContextMenu(QPoint());
    EXPECT_EQ(enabledItems(chooser->popups()[3]), QStringList{QStringLiteral("New Risk/Opportunity")});
    // Called directly, without the menu that would have disabled it: the command checks for itself
    // and answers with a box, and no dialog is opened.
    view->EditRisk();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Edit Risk/Opportunity|There are no Risks/Opportunities to edit.")});
}

TEST_P(RiskPanelTest, AClosedItemOffersOnlyItsEdits)
{
    item(1, 3, 7, QStringLiteral("2026-02-02"));
    addImpact(1, 1, 2);
    action(40, 1, QStringLiteral("Done"));
    gRiskFilter.Statuses = QStringLiteral("7");
    open();
    // The filter is set back and narrowed to status 7 once more after opening, so the row read by
    // the reload rests on this one setting: the closed item, which the default statuses 1 to 6
    // leave out.
    ResetRiskFilter();
    gRiskFilter.Statuses = QStringLiteral("7");
    view->reloadKeepingCurrent();
    ASSERT_EQ(grid->rowCount(), 1);
    // Without this hook New and Edit would be disabled for want of a dialog, and the lists below
    // would not show what the closed state itself takes away.
    riskPanelHooks().showDetails = [](QWidget*, int) { return 0; };
    ui::ScopedScriptedPopupChooser chooser;
    chooser->queueDismiss().queueDismiss().queueDismiss();
    view->ssgrdRisk_ContextMenu(QPoint());
    view->ssgrdRiskImpacts_ContextMenu(QPoint());
    view->ssgrdRiskActions_ContextMenu(QPoint());
    EXPECT_EQ(enabledItems(chooser->popups()[0]),
              (QStringList{QStringLiteral("New Risk/Opportunity"), QStringLiteral("Edit Risk/Opportunity")}));
    // Both sub-menus have a row to work on, so it is the closed item and not an empty grid that
    // reduces them to their edit entry.
    EXPECT_EQ(enabledItems(chooser->popups()[1]), QStringList{QStringLiteral("Edit Impact")});
    EXPECT_EQ(enabledItems(chooser->popups()[2]), QStringList{QStringLiteral("Edit Corrective Action")});
    // Every item is enabled again once the menu has closed.
    for (int i : {0, 2, 4, 6})
        EXPECT_TRUE(frmZAVPopupRisk().mnushortcut(i)->isEnabled());
}

TEST_P(RiskPanelTest, DeleteImpactRemovesTheRowAndThenWritesItsLine)
{
    item(1);
    addImpact(1, 1, 5);
    addImpact(1, 2, 2);
    open();
    ASSERT_EQ(view->impactsGrid()->rowCount(), 2);
    // Cost with consequence 5 stands above People with 2, so row 1 is criterion 2. Deleting a row
    // other than the first shows that the current one is taken.
    view->impactsGrid()->setCurrentRow(1);  // People

    ui::ScopedScriptedPopupChooser chooser;
    chooser->queueChoice(RiskImpactsMenu::kDelete);
    // The question comes up while the menu call is still running, so its answer is queued before
    // the menu is opened.
    prompt().queueAnswer(ui::Answer::No);
    view->ssgrdRiskImpacts_ContextMenu(QPoint());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Impacts WHERE fROItemID = 1")), 2) << "No keeps it";
    EXPECT_EQ(tracking(1), QStringLiteral("Tracking 1"));

    chooser->queueChoice(RiskImpactsMenu::kDelete);
    prompt().queueAnswer(ui::Answer::Yes);
    view->ssgrdRiskImpacts_ContextMenu(QPoint());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Impacts WHERE fROItemID = 1 AND fCriteriaID = 2")), 0);
    // The newest tracking line is the first one; the rest of the field is the older text, checked
    // separately.
    const QString line = tracking(1).section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE(line.endsWith(QStringLiteral("  Impact relating to People deleted by Ann Admin"))) << line.toStdString();
    EXPECT_TRUE(tracking(1).endsWith(QStringLiteral("\r\nTracking 1")));
    // The text box has to be refreshed along with the database, since the current row has not
    // changed and no row change would do it.
    EXPECT_TRUE(view->trackingBox()->toPlainText().startsWith(line)) << "the box shows the new line at once";
    EXPECT_EQ(column(*view->impactsGrid(), "Criteria"), QStringLiteral("Cost"));
    // Row 1 is gone, so the selection moves to the row that is left and does not point past the
    // end.
    EXPECT_EQ(view->impactsGrid()->currentRow(), 0);

    // A deletion the database refuses leaves the impact and writes no line.
    refuse(QStringLiteral("tblRisk_Impacts"), QStringLiteral("DELETE"), QStringLiteral("OLD.fCriteriaID = 1"));
    // The deletion above has already written a line, so the text is taken now to show that the
    // refused one adds nothing. A line saying "deleted" for an impact still present would be
    // false.
    const QString before = tracking(1);
    chooser->queueChoice(RiskImpactsMenu::kDelete);
    prompt().queueAnswer(ui::Answer::Yes);
    view->ssgrdRiskImpacts_ContextMenu(QPoint());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Impacts WHERE fROItemID = 1")), 1);
    EXPECT_EQ(tracking(1), before);
    ASSERT_FALSE(boxes().isEmpty());
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ZAV - Delete Risk/Opportunity Impact|"))) << boxes().last().toStdString();
}

TEST_P(RiskPanelTest, InPlaceEditsStoreTheChosenLevels)
{
    // Starts at likelihood 1, where consequence 5 gives Moderate and 2 gives Insignificant, so a
    // change to the highest likelihood moves both levels.
    item(1, 1);
    addImpact(1, 1, 5);
    addImpact(1, 2, 2);
    open();
    EXPECT_EQ(column(*view->impactsGrid(), "RiskRewardLevel"), QStringLiteral("Moderate,Insignificant"));
    ui::GridModel& risks = *grid->gridModel();
    // Likelihood: stored, the hidden id follows, the impacts' levels are
    // looked up again and no impact is written.
    ASSERT_TRUE(risks.setData(risks.index(0, risks.columnIndex(QStringLiteral("Likelihood"))),
                              QStringLiteral("Almost Certain"), Qt::EditRole));
    // The grid hands over a name, "Almost Certain", and the panel has to turn it into the id 5 for
    // the database and for the hidden column below.
    EXPECT_EQ(value(QStringLiteral("SELECT fLikelihoodID FROM tblRisk_ItemsRegister WHERE ROItemID = 1")).toInt(), 5);
    EXPECT_EQ(grid->cell(0, QStringLiteral("LikelihoodID")), QStringLiteral("5"));
    // The levels come from likelihood and consequence together, so consequences 5 and 2, though
    // untouched, now give Catastrophic and Major.
    EXPECT_EQ(column(*view->impactsGrid(), "RiskRewardLevel"), QStringLiteral("Catastrophic,Major"));
    // Residual level by its name.
    ASSERT_TRUE(risks.setData(risks.index(0, risks.columnIndex(QStringLiteral("ResidualRisk"))), QStringLiteral("Insignificant"),
                              Qt::EditRole));
    // Insignificant is level 0, a valid choice; 0 must not be taken here as nothing chosen.
    EXPECT_EQ(value(QStringLiteral("SELECT fResidualRiskID FROM tblRisk_ItemsRegister WHERE ROItemID = 1")).toInt(), 0);
    // Consequence: stored, and the edited impact stays current.
    ui::GridModel& impacts = *view->impactsGrid()->gridModel();
    ASSERT_TRUE(impacts.setData(impacts.index(1, impacts.columnIndex(QStringLiteral("Consequence"))),
                                QStringLiteral("Catastrophic"), Qt::EditRole));
    EXPECT_EQ(value(QStringLiteral("SELECT fConsequenceID FROM tblRisk_Impacts WHERE fROItemID = 1 AND fCriteriaID = 2"))
                  .toInt(),
              5);
    // Both impacts have consequence 5 after the edit, so their order may differ from before. The
    // current row is therefore checked by its criterion and not by its number.
    EXPECT_EQ(view->impactsGrid()->cell(view->impactsGrid()->currentRow(), QStringLiteral("Criteria")),
              QStringLiteral("People"));
    // Other cells take no typing.
    EXPECT_FALSE(risks.setData(risks.index(0, risks.columnIndex(QStringLiteral("RODetails"))), QStringLiteral("x"),
                               Qt::EditRole));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(RiskPanelTest, SearchFindsReferenceOrDescriptionAndHeaderClicksSort)
{
    item(1);
    item(2);
    item(3);
    // The capitals are there on purpose: the search below for "lift" has to find the word whatever
    // its case.
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET RODetails = 'Crane LIFT' WHERE ROItemID = 2"));
    open();
    auto* search = board->findChild<QLineEdit*>(QStringLiteral("txtRiskSearch"));
    auto* image = board->findChild<QToolButton*>(QStringLiteral("imgRiskSearch"));
    ASSERT_TRUE(search && image);
    search->setText(QStringLiteral("lift"));
    image->click();
    EXPECT_EQ(current(), QStringLiteral("RO-002"));
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("Crane LIFT"));
    // By default the rows run RO-003, RO-002, RO-001, so the match lies in the second row.
    EXPECT_EQ(countText(), QStringLiteral("Item 2 of 3"));
    // The search goes on from the row after the current one, meets RO-001 without a match and
    // returns to where it started.
    image->click();
    EXPECT_EQ(current(), QStringLiteral("RO-002")) << "no further match: the start row again";
    EXPECT_EQ(board->statusText(), QStringLiteral("Searched to end of list!"));
    EXPECT_EQ(view->detailsBox()->toPlainText(), QString());

    const int reference = RiskGrid().columnIndex(QStringLiteral("ROReference"));
    // A first click on a header sorts upwards and a second one downwards. RO-002 stands in the
    // middle both times, and the checks in between make sure that it is still current.
    view->registerPanel().headClick(reference);
    EXPECT_EQ(column(*grid, "ROReference"), QStringLiteral("RO-001,RO-002,RO-003"));
    EXPECT_EQ(current(), QStringLiteral("RO-002")) << "the same item stays current";
    view->registerPanel().headClick(reference);
    EXPECT_EQ(column(*grid, "ROReference"), QStringLiteral("RO-003,RO-002,RO-001"));

    addImpact(2, 1, 1);
    addImpact(2, 2, 5);
    // The impacts were written straight to the database, so the panel does not know of them until
    // it is reloaded.
    view->reloadKeepingCurrent();
    EXPECT_EQ(column(*view->impactsGrid(), "Criteria"), QStringLiteral("People,Cost")) << "by consequence, highest first";
    view->ssgrdRiskImpacts_HeadClick(1);
    // The text is ready to be used as a sort order by the reading of the impacts; the item id is
    // appended as a second key.
    EXPECT_EQ(gRiskImpactsSortOrder, QStringLiteral("CriteriaName, fROItemID DESC"));
    EXPECT_EQ(column(*view->impactsGrid(), "Criteria"), QStringLiteral("Cost,People"));
    EXPECT_EQ(view->impactsGrid()->sortArrowColumn(), 1) << "the sorted column's arrow";
    // The header of column 6 leads back to the default order, and as no single column is sorted
    // then, the arrow is -1, meaning none.
    view->ssgrdRiskImpacts_HeadClick(6);
    EXPECT_EQ(gRiskImpactsSortOrder, kDefaultSortOrder);
    EXPECT_EQ(column(*view->impactsGrid(), "Criteria"), QStringLiteral("People,Cost"));
    EXPECT_EQ(view->impactsGrid()->sortArrowColumn(), -1);
}

TEST_P(RiskPanelTest, TheRecordsFolderNeedsItsRootAndAReference)
{
    item(1);
    addImpact(1, 1, 1);
    open();
    // The item has no action, so this grid has no row to take a folder from. The call must return
    // before it gets to the missing root folder, or a box would appear.
    view->subGrid_DblClick(*view->actionsGrid());
    EXPECT_TRUE(boxes().isEmpty()) << "an empty sub-grid does nothing";
    // The same call on a grid with a row gets further and finds no root folder set up, which it
    // reports without trying to create one.
    view->subGrid_DblClick(*view->impactsGrid());
    EXPECT_EQ(boxes(), QStringList{QStringLiteral(
                           "ZAV - Setup Records Location|Please have your Administrator set up the ZAV records folders manually.")});
}

TEST_P(RiskPanelTest, TheAlertPageListsItemsAssignedToTheUser)
{
    // Items are matched with the user by name, so the name must equal the AssignedTo text below.
    gCurrentUser.UserName = QStringLiteral("Bo Lee");
    // Items 1 and 5 pass with statuses 2 and 6. The other three fail for one reason each: 2 has
    // status 1, 3 is confidential, and 4 belongs to someone else.
    item(1, 3, 2, {}, QStringLiteral("Bo Lee"));
    item(2, 3, 1, {}, QStringLiteral("Bo Lee"));
    item(3, 3, 6, {}, QStringLiteral("Bo Lee"), 1);
    item(4, 3, 3, {}, QStringLiteral("Cy"));
    item(5, 3, 6, {}, QStringLiteral("Bo Lee"));
    // No panel is opened in this test, so nothing else replaces the "ROType" that SetUp() left
    // there.
    gRiskSortOrder = kDefaultSortOrder;
    const AlertPageSource* page = FindAlertPage(6);
    ASSERT_NE(page, nullptr);
    // The page works on any grid handed to it, without a board. The columns have to be set before
    // the page fills the grid.
    ui::DataGrid g(QStringLiteral("ssgrdRisk"));
    g.setColumns(page->columns);
    page->fill(g);
    EXPECT_EQ(column(g, "ROID"), QStringLiteral("5,1")) << "statuses 2, 3, 6, not confidential, the user's";
    page->respond(g);  // no details dialog yet: nothing happens
    EXPECT_EQ(g.rowCount(), 2);
    // Starts at a value that is no item id, so a hook that was never called can be told from one
    // called with 0 for a new item.
    int opened = -1;
    riskPanelHooks().showDetails = [&opened](QWidget*, int id) {
        opened = id;
        return id;
    };
    g.setCurrentRow(1);
    page->respond(g);
    EXPECT_EQ(opened, 1);
    // The list is read again after the dialog, and the item that was opened must be current in it,
    // not the first row.
    EXPECT_EQ(g.cell(g.currentRow(), QStringLiteral("ROID")), QStringLiteral("1"));
}

TEST_P(RiskPanelTest, TheFilterButtonsRightClickForgetsTheJobNumber)
{
    item(1);
    item(2);
    // The first argument is the value and the second the name. It is stored before the panel
    // opens, as if left from an earlier session.
    SaveRegSetting(QStringLiteral("J-9"), QStringLiteral("ProjectNo"));
    open();
    gRiskFilter.Statuses = QStringLiteral("7");
    view->registerPanel().filterRightClick();
    EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QString());
    // The reset gives statuses 1 to 6 and not an empty set, so closed items, status 7, are still
    // left out after it.
    EXPECT_EQ(gRiskFilter.Statuses, QStringLiteral("123456"));
    EXPECT_EQ(gRiskFilter.ProjectNo, QString());
    EXPECT_EQ(grid->rowCount(), 2);
}

TEST_P(RiskPanelTest, NewAndEditReloadOnTheItemTheDialogLeaves)
{
    item(1);
    item(2);
    open();
    ui::ScopedScriptedPopupChooser chooser;
    // A dialog closed without saving leaves the grid as it was.
    riskPanelHooks().showDetails = [](QWidget*, int) { return 0; };
    // With RO-002 first, row 1 is RO-001. Starting from a row other than the first makes a
    // selection that jumped back to the top visible.
    grid->setCurrentRow(1);
    chooser->queueChoice(RiskMenu::kNew);
    view->ssgrdRisk_ContextMenu(QPoint());
    EXPECT_EQ(current(), QStringLiteral("RO-001"));
    // A saved new item is listed and chosen.
    riskPanelHooks().showDetails = [this](QWidget*, int id) {
        // A new item is asked for with id 0. The hook then plays the dialog: it stores item 5 and
        // returns its id, which the panel uses to find the row after reloading.
        EXPECT_EQ(id, 0);
        item(5);
        return 5;
    };
    chooser->queueChoice(RiskMenu::kNew);
    view->ssgrdRisk_ContextMenu(QPoint());
    EXPECT_EQ(current(), QStringLiteral("RO-005"));
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("Details of 5"));
    // An edited item that leaves the filter: its place stays current.
    grid->setCurrentRow(1);
    // The rows are now 5, 2, 1, so row 1 is item 2, and the menu must pass on that id.
    int edited = 0;
    riskPanelHooks().showDetails = [this, &edited](QWidget*, int id) {
        edited = id;
        // Status 7 takes the item out of the default filter. The id that is returned then has no
        // row, and the panel falls back on the row number: row 1, now RO-001.
        conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fROStatusID = 7 WHERE ROItemID = 2"));
        return id;
    };
    chooser->queueChoice(RiskMenu::kEdit);
    view->ssgrdRisk_ContextMenu(QPoint());
    EXPECT_EQ(edited, 2);
    EXPECT_EQ(column(*grid, "ROReference"), QStringLiteral("RO-005,RO-001"));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(current(), QStringLiteral("RO-001"));
    // The text boxes must follow to the new item as well, although the current row number is the
    // same as before the edit.
    EXPECT_EQ(view->detailsBox()->toPlainText(), QStringLiteral("Details of 1"));
    // Each queued choice was used and no menu opened without one, so no step above passed because
    // its menu never appeared.
    EXPECT_TRUE(chooser->planUsedExactly());
}
