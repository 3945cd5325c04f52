/*
 * Drives the risk configuration dialog, the impact dialog and the Risk Access tab with simulated
 * clicks and keys, then checks both the widgets and the rows in the database. Helpers find widgets
 * by object name and act on them as a user would, while the fixture resets the global state that
 * the dialogs share with the program. A dialog takes its inputs from globals when it is built, so
 * a test sets those, and the rows it needs, first. An answer to a message box is queued before the
 * click that raises the box. Where refuse() makes a table reject an update, the test checks that a
 * failed save leaves the stored rows alone and the edits on screen.
 */
#include "riskmodel/RiskFixture.h"

#include "lists/ConfigState.h"
#include "lists/RiskTypeAccess.h"
#include "lists/frmZAVConfig.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "risk/RiskImpacts.h"
#include "risk/RiskModule.h"
#include "risk/frmZAVConfigRisk.h"
#include "risk/frmZAVDetailsRiskImpact.h"
#include "riskmodel/RiskMatrix.h"
#include "shell/ShellRegistry.h"
#include "users/UserAccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "support/GridTyping.h"

using namespace zav;
using risktest::RiskTest;

namespace {

// The result is in viewport coordinates, so a click that uses it must go to grid->viewport(), not
// to the grid itself. Scrolling comes first because the rectangle of a cell out of view would lie
// outside the area that can be clicked.
QPoint cellCenter(ui::DataGrid* grid, int row, int column)
{
    const QModelIndex index = grid->gridModel()->index(row, column);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

// Stores an entry of a cell's drop-down as the grid's editor does when the
// user picks it.
void choose(ui::DataGrid* grid, int row, const QString& column, const QString& entry)
{
    // ASSERT_* returns from this helper only. The calling test runs on with the failure recorded,
    // so its later checks may fail as a consequence.
    ui::DataDropDown* dropDown = grid->columnDropDown(grid->columnIndex(column));
    ASSERT_NE(dropDown, nullptr) << column.toStdString();
    // setData() is handed the text directly, so this check is what limits the helper to entries
    // the user could really pick.
    ASSERT_GE(dropDown->findValue(entry), 0) << entry.toStdString();
    ASSERT_TRUE(grid->gridModel()->setData(grid->gridModel()->index(row, grid->columnIndex(column)), entry));
}

// Types into a grid cell and leaves it.
void typeIntoCell(ui::DataGrid* grid, int row, const QString& column, const QString& text)
{
    // The first character goes to the grid, which opens the cell's editor, and the rest goes to
    // that editor. For "Staff" the grid gets 'S' and the line edit gets "taff". The text must not
    // be empty, because at(0) is read unconditionally.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, row, grid->columnIndex(column)));
    QTest::keyClick(grid, text.at(0).toLatin1());
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->gridModel()->index(row, grid->columnIndex(column))));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    // Commit has to come before close: the view reads the text out of the editor on commitData,
    // and closeEditor then dismisses it.
    emit grid->itemDelegate()->commitData(editor);
    emit grid->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Returns a value, so it cannot use ASSERT_*, which needs a void function. A wrong name is
// recorded as a failure and yields nullptr. A suffix such as "(1)" is simply part of the object
// name.
template <typename T>
T* child(QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Looks for QAbstractButton, so the same helper serves push buttons and option buttons such as
// "optRO(1)". The click lands in the middle of the widget.
void click(QWidget& w, const char* name)
{
    QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton);
}

// Chooses a combo row by its text, as a user's pick does.
void pick(ui::DataCombo* combo, const QString& text)
{
    const int row = combo->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    // The row is set before the signal goes out, so a slot that reads the combo on activated()
    // already finds the new choice.
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

// Adds to RiskTest a logged-in user, a recorder for help requests and clean shared flags. What it
// registers globally it takes back in TearDown().
class RiskDialogsTest : public RiskTest
{
protected:
    void SetUp() override
    {
        RiskTest::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so it must
        // be tested here before anything relies on the base set-up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // This is the default for the suite. Tests that need the fixture's other user call
        // storeLoggedInUser() again before they build the dialog.
        storeLoggedInUser(zav::kLevelUser);
        SetHelpContextHandler([this](int id) { helpIds << id; });
        // The flags are global and outlive a dialog, so a change left pending by one test would
        // otherwise show up in the next.
        gConfigTabDirty.fill(0);
    }
    void TearDown() override
    {
        // The handler captures this and must be gone before the fixture is destroyed. GoogleTest
        // also calls TearDown() after a SetUp() that ended early, so this may run with no handler
        // set.
        SetHelpContextHandler({});
        ClearRiskTypeAccess();
        ClearShellRegistry();
        RiskTest::TearDown();
    }

    // Help ids in the order they were requested. Tests compare the whole list, so a repeated or
    // extra request fails too.
    QList<int> helpIds;
};

// TEST_P bodies run only for the parameters instantiated here. A body that needs SQL for one
// engine asks engine() which one it is running on.
ZAV_INSTANTIATE_DB_TEST(RiskDialogsTest);

}  // namespace

// --- frmZAVConfigRisk -------------------------------------------------------------

TEST_P(RiskDialogsTest, ConfigurationOpensWithEveryListAndTheRiskMatrix)
{
    frmZAVConfigRisk dialog;
    dialog.show();
    auto* criteria = child<ui::DataGrid>(dialog, "ssgrdCriteria");
    auto* matrix = child<ui::DataGrid>(dialog, "ssgrdROMatrix");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - Configure Risk & Opportunity"));
    EXPECT_EQ(criteria->cell(0, QStringLiteral("Criteria")), QStringLiteral("Cost"));
    EXPECT_EQ(criteria->cell(1, QStringLiteral("Criteria")), QStringLiteral("Legacy")) << "inactive rows too";
    // Compares a display position with a model index, since the column shown first need not be
    // column 0 of the model.
    EXPECT_EQ(criteria->columnAtPosition(0), criteria->columnIndex(QStringLiteral("Active")));
    // One row for each pair of five likelihoods and five consequences, with the consequence
    // changing fastest. Row 4 is therefore likelihood 1 with consequence 5.
    EXPECT_EQ(matrix->rowCount(), 25);
    EXPECT_EQ(child<QGroupBox>(dialog, "fraList(1)")->title(), QStringLiteral("Risk Matrix"));
    EXPECT_EQ(matrix->gridModel()->cellBackColor(0, matrix->columnIndex(QStringLiteral("RiskReward"))),
              QColor(151, 255, 151));
    // Filling the grids must not count as an edit, so nothing is pending right after opening.
    EXPECT_FALSE(child<QPushButton>(dialog, "cmdSave")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "cmdCancel")->isEnabled());
    auto* tabs = child<QTabWidget>(dialog, "sstabConfigRisk");
    // The help id follows the tab in front: 620 plus 10 for each tab, so tab 3 gives 650. The slot
    // is called directly, without a click on a button.
    for (int tab = 0; tab < 5; ++tab) {
        tabs->setCurrentIndex(tab);
        dialog.cmdHelp_Click();
    }
    EXPECT_EQ(helpIds, (QList<int>{620, 630, 640, 650, 660}));
}

// Needs a truly active window, not just an exposed one, because the typing depends on keyboard
// focus moving from cell to cell.
TEST_P(RiskDialogsTest, TabMovesToTheNextCellAndCtrlASelectsTheCellText)
{
    frmZAVConfigRisk dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    child<QTabWidget>(dialog, "sstabConfigRisk")->setCurrentIndex(2);  // Classifications
    auto* grid = child<ui::DataGrid>(dialog, "ssgrdClassifications");
    // The last row is the blank one for new entries, so typing there creates a classification and
    // leaves the existing ones alone.
    const int line = grid->rowCount() - 1;
    zavtest::TypeAcrossCells(grid, line, QStringLiteral("Classification"),
                             {QStringLiteral("Environment"), QStringLiteral("Spills to water")});
    EXPECT_EQ(grid->cell(line, QStringLiteral("Classification")), QStringLiteral("Environment"));
    EXPECT_EQ(grid->cell(line, QStringLiteral("Description")), QStringLiteral("Spills to water"));

    // The cell already holds "Environment". The new text must replace it completely; had the old
    // text not been selected, parts of both words would remain.
    zavtest::RetypeCell(grid, line, QStringLiteral("Classification"), QStringLiteral("Emissions"));
    EXPECT_EQ(grid->cell(line, QStringLiteral("Classification")), QStringLiteral("Emissions"));
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdSave")->isEnabled());
}

TEST_P(RiskDialogsTest, ConfigurationSavesANewCriterionAndRefusesTheApostrophe)
{
    storeLoggedInUser();
    frmZAVConfigRisk dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* criteria = child<ui::DataGrid>(dialog, "ssgrdCriteria");
    // Row index of the blank line at the end. It is taken before typing, since a new entry may add
    // another blank line below.
    const int line = criteria->rowCount() - 1;
    typeIntoCell(criteria, line, QStringLiteral("Criteria"), QStringLiteral("Supply's"));
    // The apostrophe is dropped while typing, not at save time, so the cell already reads
    // "Supplys" here.
    EXPECT_EQ(criteria->cell(line, QStringLiteral("Criteria")), QStringLiteral("Supplys"));
    // An id of 0 marks a row that is not stored yet. The real id, 5, exists only after the save
    // below.
    EXPECT_EQ(criteria->cell(line, QStringLiteral("CriteriaID")), QStringLiteral("0"));
    EXPECT_TRUE(ui::GridModel::isCheckedText(criteria->cell(line, QStringLiteral("Active"))));
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdSave")->isEnabled());
    click(dialog, "cmdSave");
    EXPECT_EQ(value(QStringLiteral("SELECT CriteriaID FROM tblRisk_Criteria WHERE CriteriaName = 'Supplys'")).toInt(), 5);
    EXPECT_FALSE(child<QPushButton>(dialog, "cmdSave")->isEnabled());
    // Four existing names sort before "Supplys", so after the reload it stands at index 4.
    EXPECT_EQ(criteria->cell(4, QStringLiteral("Criteria")), QStringLiteral("Supplys")) << "reloaded by name";
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(RiskDialogsTest, MatrixLevelsAreChosenSavedAndDroppedWhenTheKindChanges)
{
    storeLoggedInUser();
    frmZAVConfigRisk dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* matrix = child<ui::DataGrid>(dialog, "ssgrdROMatrix");
    child<QTabWidget>(dialog, "sstabConfigRisk")->setCurrentIndex(1);
    // Rare x Catastrophic (row 4) becomes Major.
    choose(matrix, 4, QStringLiteral("RiskReward"), QStringLiteral("Major"));
    // Choosing the level's text must also set the id beside it, because the id is what the table
    // stores: "Major" becomes 3.
    EXPECT_EQ(matrix->cell(4, QStringLiteral("RiskRewardID")), QStringLiteral("3"))
        << matrix->cell(4, QStringLiteral("RiskReward")).toStdString() << " " << matrix->allowUpdate();
    EXPECT_EQ(matrix->gridModel()->cellBackColor(4, 5), QColor(255, 153, 51));
    ASSERT_TRUE(child<QPushButton>(dialog, "cmdSave")->isEnabled());
    click(dialog, "cmdSave");
    // The table holds a risk row and a reward row for the same pair, so IsOpportunity is needed to
    // pick the risk one.
    EXPECT_EQ(value(QStringLiteral("SELECT RiskRewardLevelID FROM tblRisk_Matrix WHERE IsOpportunity = 0 AND "
                                   "fLikelihoodID = 1 AND fConsequenceID = 5")).toInt(),
              3);
    EXPECT_FALSE(child<QPushButton>(dialog, "cmdSave")->isEnabled());

    // A change of the risk matrix, then "Reward": the change is dropped.
    choose(matrix, 0, QStringLiteral("RiskReward"), QStringLiteral("Catastrophic"));
    // Switching the kind reloads the grid with the other matrix, which discards the unsaved
    // "Catastrophic" in row 0.
    click(dialog, "optRO(1)");
    EXPECT_EQ(child<QGroupBox>(dialog, "fraList(1)")->title(), QStringLiteral("Reward Matrix"));
    EXPECT_EQ(matrix->gridModel()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Reward Level"));
    EXPECT_EQ(matrix->cell(0, QStringLiteral("RiskReward")), QStringLiteral("Negligible"));
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdSave")->isEnabled()) << "the flag stays";
    click(dialog, "cmdSave");
    // The save just made wrote the reward matrix on display, so the risk level for likelihood 1
    // and consequence 1 must still be 0.
    EXPECT_EQ(GetRiskRewardLevel(false, 1, 1), 0);
    // Leaves out IsOpportunity on purpose: of the two rows for this pair, only the risk row saved
    // earlier may hold level 3. A count of 2 would mean the reward row was overwritten.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Matrix WHERE RiskRewardLevelID = 3 AND fLikelihoodID = 1 "
                                   "AND fConsequenceID = 5")),
              1) << "the reward cell kept its level";
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(RiskDialogsTest, AFailedListSaveKeepsTheTabChangedWithItsEdits)
{
    // Only the update of criterion 1 is rejected. Criterion 2 is edited as well and would be
    // accepted on its own, so its unchanged description shows that the save is all or nothing.
    refuse(QStringLiteral("tblRisk_Criteria"), QStringLiteral("UPDATE"), QStringLiteral("NEW.CriteriaID = 1"));
    frmZAVConfigRisk dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* criteria = child<ui::DataGrid>(dialog, "ssgrdCriteria");
    typeIntoCell(criteria, 2, QStringLiteral("Description"), QStringLiteral("Staff"));
    typeIntoCell(criteria, 0, QStringLiteral("Description"), QStringLiteral("Money"));
    prompt().queueAnswer(ui::Answer::OK);
    click(dialog, "cmdSave");
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save RO Criteria"));
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdSave")->isEnabled());
    EXPECT_EQ(criteria->cell(2, QStringLiteral("Description")), QStringLiteral("Staff"));
    EXPECT_EQ(value(QStringLiteral("SELECT CriteriaDescription FROM tblRisk_Criteria WHERE CriteriaID = 2")).toString(),
              QStringLiteral("About People")) << "nothing stored";

    // Close with the changes pending: No closes without saving.
    prompt().queueAnswer(ui::Answer::No);
    click(dialog, "cmdClose");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("Save changes?"));
    // Holds only if both queued answers, OK and No, were used and no further box asked for one.
    EXPECT_TRUE(prompt().planUsedExactly()) << prompt().planErrors().join(QLatin1Char('/')).toStdString()
                                            << prompt().boxCount();
}

// --- frmZAVDetailsRiskImpact --------------------------------------------------------

namespace {

// Opens the impact dialog for item 9 at likelihood 3 and owns it until the test ends. A criteria
// of 0 starts a new impact; another value edits the stored impact for that criterion.
struct ImpactDialog
{
    explicit ImpactDialog(int criteria)
    {
        gImpactRiskID = 9;
        gImpactRiskDetails = QStringLiteral("Item 9");
        gImpactLikelihoodID = 3;
        gImpactCriteriaID = criteria;
        // The globals above must be set by now, because the dialog gets no arguments and takes its
        // item, likelihood and criterion from them.
        dialog = std::make_unique<frmZAVDetailsRiskImpact>();
        dialog->show();
    }
    frmZAVDetailsRiskImpact& operator*() { return *dialog; }
    std::unique_ptr<frmZAVDetailsRiskImpact> dialog;
};

}  // namespace

TEST_P(RiskDialogsTest, ImpactsOnIsRequiredAndSaysWhereCriteriaAreSetUp)
{
    // Emptied before the dialog is built, so that its criteria list has nothing to load.
    conn().exec(QStringLiteral("DELETE FROM tblRisk_Criteria"));
    ImpactDialog d(0);
    frmZAVDetailsRiskImpact& w = *d;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* criteria = child<ui::DataCombo>(w, "sscboCriteria");
    // The caption carries the red mark beside it.
    QLabel* caption = nullptr;
    // The caption is found by its text. Its siblings under the same parent are then searched for
    // the "*" mark.
    for (QLabel* label : w.findChildren<QLabel*>())
        if (label->text() == QLatin1String("Impacts On:"))
            caption = label;
    ASSERT_NE(caption, nullptr);
    QStringList beside;
    for (QLabel* label : caption->parentWidget()->findChildren<QLabel*>())
        beside << label->text();
    EXPECT_TRUE(beside.contains(QStringLiteral("*"))) << beside.join(u',').toStdString();

    // The click on the empty combo raises the box and returns only once it is answered, so the
    // answer has to be waiting.
    prompt().queueAnswer(ui::Answer::No);
    QTest::mouseClick(criteria, Qt::LeftButton);
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_TRUE(prompt().lastBox().text.startsWith(
        QStringLiteral("There are no risk criteria yet. They are set up in ZAV Modules > Risk & Opportunity > "
                       "Configure Module")));
}

// The fixed dialog is made large enough for the whole matrix: every
// consequence and every likelihood in view, no scroll bar.
TEST_P(RiskDialogsTest, TheImpactDialogShowsTheWholeMatrix)
{
    ImpactDialog d(0);
    frmZAVDetailsRiskImpact& w = *d;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Lets pending layout and resize events finish, since the positions measured below depend on
    // the final size.
    QCoreApplication::processEvents();
    auto* matrix = child<ui::DataGrid>(w, "ssgrdShowMatrix");
    int lastColumn = -1;
    // Hidden columns take no space, so the right edge to measure belongs to the last column that
    // is not hidden.
    for (int c = 0; c < matrix->model()->columnCount(); ++c)
        if (!matrix->isColumnHidden(c))
            lastColumn = c;
    const int lastRow = matrix->model()->rowCount() - 1;
    // Column 0 holds the likelihood and 1 to 5 the consequences, so the last visible index must be
    // at least 5. Without this check a matrix that failed to load would pass the size tests.
    ASSERT_GE(lastColumn, 5) << "the likelihood column and five consequences";
    ASSERT_GE(lastRow, 4);
    // Left edge plus width gives the right edge of the last column. A column at 400 that is 80
    // wide ends at 480 and just fits a viewport of 480.
    EXPECT_LE(matrix->columnViewportPosition(lastColumn) + matrix->columnWidth(lastColumn),
              matrix->viewport()->width())
        << "dialog " << w.width() << "x" << w.height() << ", matrix " << matrix->width() << "x" << matrix->height();
    EXPECT_LE(matrix->rowViewportPosition(lastRow) + matrix->rowHeight(lastRow), matrix->viewport()->height());
    EXPECT_FALSE(matrix->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(matrix->verticalScrollBar()->isVisible());
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the border stays fixed";
}

TEST_P(RiskDialogsTest, NewImpactIsAssessedOnTheMatrixOfItsKindAndSaved)
{
    ImpactDialog d(0);
    frmZAVDetailsRiskImpact& w = *d;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* save = child<QPushButton>(w, "cmdSave");
    auto* criteria = child<ui::DataCombo>(w, "sscboCriteria");
    auto* consequences = child<ui::DataCombo>(w, "sscboConsequences");
    auto* level = child<QLineEdit>(w, "txtRiskReward");
    auto* matrix = child<ui::DataGrid>(w, "ssgrdShowMatrix");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ZAV - New Risk/Opportunity Impact"));
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtRODetails")->toPlainText(), QStringLiteral("Item 9"));
    EXPECT_EQ(criteria->text(), QStringLiteral("Cost"));
    // Four criteria exist, but the inactive "Legacy" is left out of the list for a new impact.
    EXPECT_EQ(criteria->rowCount(), 3) << "active criteria only";
    EXPECT_EQ(consequences->text(), QStringLiteral("Insignificant"));
    EXPECT_EQ(child<ui::DataCombo>(w, "sscboZAVDocument")->currentId(), 0);
    EXPECT_EQ(child<QLabel>(w, "Label11")->text(), QStringLiteral("Calculated Risk:"));
    // Worked out from likelihood 3, set by ImpactDialog, and the preselected consequence
    // "Insignificant".
    EXPECT_EQ(level->text(), QStringLiteral("Minor"));
    EXPECT_EQ(matrix->rowCount(), 5);
    EXPECT_EQ(matrix->cell(4, 5), QStringLiteral("Catastrophic"));
    EXPECT_FALSE(save->isEnabled());

    auto* details = child<QPlainTextEdit>(w, "txtImpactDetails");
    QTest::keyClick(details, 'S');
    EXPECT_TRUE(save->isEnabled()) << "the first character counts";
    QTest::keyClick(details, Qt::Key_Backspace);
    EXPECT_FALSE(save->isEnabled()) << "no details, nothing to save";
    QTest::keyClick(details, 'S');
    // The tab sits between the two words, so dropping it joins them to "Staffleave". It must
    // neither enter the text nor move the focus, or "leave" would be lost.
    QTest::keyClicks(details, QStringLiteral("taff\tleave"));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(details->toPlainText(), QStringLiteral("Staffleave")) << "TAB is discarded";

    // Aims near the left edge, at the box itself. The middle of a wide check box can lie beyond
    // its text, where a click does nothing.
    QTest::mouseClick(child<QCheckBox>(w, "chkIsOpportunity"), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(child<QCheckBox>(w, "chkIsOpportunity")->isChecked());
    EXPECT_EQ(child<QLabel>(w, "Label11")->text(), QStringLiteral("Calculated Reward:"));
    // Likelihood and consequence are unchanged; only the kind differs, so the same cell is now
    // read from the reward matrix.
    EXPECT_EQ(level->text(), QStringLiteral("Minimal"));
    EXPECT_EQ(matrix->cell(4, 5), QStringLiteral("Transformative"));
    pick(criteria, QStringLiteral("People"));
    pick(consequences, QStringLiteral("Major"));
    EXPECT_EQ(level->text(), QStringLiteral("Compelling"));

    click(w, "cmdSave");
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(w.isVisible()) << "the dialog stays open";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ZAV - New Risk/Opportunity Impact")) << "the caption stays while open";
    RiskImpactRecord r;
    // The key is item 9, likelihood 3 and criterion 2, which is "People". The consequence stored
    // with it is 4, "Major".
    GetImpactDetails(9, 3, 2, r);
    EXPECT_EQ(r.ImpactDetails, QStringLiteral("Staffleave"));
    EXPECT_TRUE(r.IsOpportunity);
    EXPECT_EQ(r.fConsequenceID, 4);
    // An exact comparison, so the save must have added one entry and no more, ending in CR LF.
    EXPECT_EQ(tracking(9), sys::today().toString(sys::shortDateFormat()) +
                               QStringLiteral("  New Impact relating to People created by Ann Admin\r\n"));
    click(w, "cmdClose");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(prompt().boxCount(), 0) << "no question after a save";
}

// Item 9 already has an impact on criterion 1, "Cost", which is also what a new impact preselects.
// Saving therefore meets a stored impact for the same criterion and has to ask first.
TEST_P(RiskDialogsTest, AnImpactOfAnotherCriterionIsReplacedOnlyWhenTheUserSaysSo)
{
    addImpact(9, 1, 2, false, 0, QStringLiteral("Old cost"));
    ImpactDialog d(0);
    frmZAVDetailsRiskImpact& w = *d;
    QTest::keyClicks(child<QPlainTextEdit>(w, "txtImpactDetails"), QStringLiteral("New cost"));
    prompt().queueAnswer(ui::Answer::No);
    click(w, "cmdSave");
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Risk/Opportunity Impact"));
    // After No the edit is still pending, so the same dialog can try again below.
    EXPECT_TRUE(child<QPushButton>(w, "cmdSave")->isEnabled());
    RiskImpactRecord r;
    GetImpactDetails(9, 3, 1, r);
    EXPECT_EQ(r.ImpactDetails, QStringLiteral("Old cost"));
    EXPECT_TRUE(tracking(9).isEmpty());

    prompt().queueAnswer(ui::Answer::Yes);
    click(w, "cmdSave");
    GetImpactDetails(9, 3, 1, r);
    EXPECT_EQ(r.ImpactDetails, QStringLiteral("New cost"));
    // Replacing is logged as "updated", where a first impact is logged as "created".
    EXPECT_TRUE(tracking(9).contains(QStringLiteral("Impact relating to Cost updated by Ann Admin")));
    EXPECT_TRUE(prompt().planUsedExactly());
}

TEST_P(RiskDialogsTest, EditingKeepsARetiredCriterionAndAFailedSaveKeepsTheDialog)
{
    // Criterion 4, "Legacy", is inactive. Editing must still offer it, or the stored impact would
    // lose its criterion on the next save.
    addImpact(9, 4, 3, false, 5, QStringLiteral("Old systems"));
    ImpactDialog d(4);
    frmZAVDetailsRiskImpact& w = *d;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ZAV - Edit Risk/Opportunity Impact"));
    EXPECT_EQ(child<ui::DataCombo>(w, "sscboCriteria")->text(), QStringLiteral("Legacy"));
    EXPECT_EQ(child<ui::DataCombo>(w, "sscboConsequences")->text(), QStringLiteral("Moderate"));
    EXPECT_EQ(child<ui::DataCombo>(w, "sscboZAVDocument")->text(), QStringLiteral("QP-05 Plan"));
    auto* details = child<QPlainTextEdit>(w, "txtImpactDetails");
    EXPECT_EQ(details->toPlainText(), QStringLiteral("Old systems"));
    child<QTabWidget>(w, "sstabRiskImpact")->setCurrentIndex(1);
    w.cmdHelp_Click();
    EXPECT_EQ(helpIds, QList<int>{570});

    // The refusal is on the item's own row, not on the impact. The save writes both, so the old
    // impact text checked further down shows that a failure on one undoes the other.
    refuse(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("UPDATE"), QStringLiteral("NEW.ROItemID = 9"));
    // Typing inserts at the cursor, so it is moved to the end for " retired" to follow the loaded
    // text.
    details->moveCursor(QTextCursor::End);
    QTest::keyClicks(details, QStringLiteral(" retired"));
    ASSERT_TRUE(child<QPushButton>(w, "cmdSave")->isEnabled());
    click(w, "cmdSave");
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Risk/Opportunity Impact"));
    EXPECT_TRUE(child<QPushButton>(w, "cmdSave")->isEnabled());
    EXPECT_EQ(details->toPlainText(), QStringLiteral("Old systems retired"));

    // Close, Yes, and the save fails again: the dialog stays.
    prompt().queueAnswer(ui::Answer::Yes);
    click(w, "cmdClose");
    EXPECT_TRUE(w.isVisible());
    // The failed save, the question on closing and the second failed save make three boxes.
    EXPECT_EQ(prompt().boxCount(), 3);
    RiskImpactRecord r;
    GetImpactDetails(9, 3, 4, r);
    EXPECT_EQ(r.ImpactDetails, QStringLiteral("Old systems"));

    // SQLite drops a trigger by its name alone and accepts no ON clause; the other engine needs
    // the table as well.
    conn().exec(engine() == db::Engine::SQLite
                    ? QStringLiteral("DROP TRIGGER refuse_tblRisk_ItemsRegister")
                    : QStringLiteral("DROP TRIGGER refuse_tblRisk_ItemsRegister ON tblRisk_ItemsRegister"));
    // The edit survived both failures, so the dialog can store it as soon as the table accepts
    // updates again.
    click(w, "cmdSave");
    GetImpactDetails(9, 3, 4, r);
    EXPECT_EQ(r.ImpactDetails, QStringLiteral("Old systems retired"));
    EXPECT_EQ(r.fQADocID, 5) << "the document kept";
}

// --- the Risk Access tab ------------------------------------------------------------

TEST_P(RiskDialogsTest, RiskAccessTabGrantsAndRemovesTypes)
{
    gCipherKey = QStringLiteral("Zav3Test");
    // A database with no user yet: Ann's is its first account.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess"));
    UserRecord ann;
    ann.UserName = QStringLiteral("Ann Admin");
    ann.NTUserName = QStringLiteral("ann");
    ann.ZAVAccessLevel = short(kLevelAdministrator);
    // The id given to the new account becomes the current user's, so the count of granted rows
    // below looks at the account shown in the combo.
    gCurrentUser.UserID = NewUserAccount(ann);
    // Must run before the dialog is built, since the checks below expect the risk lists enabled
    // and no pending label.
    InstallRiskModule();
    ASSERT_NE(FindModuleCommands(zav::ZavModule::RiskAndOpportunity), nullptr);
    EXPECT_TRUE(bool(FindModuleCommands(zav::ZavModule::RiskAndOpportunity)->configure));

    gConfigMode = kConfigUserAccess;
    frmZAVConfig dialog;
    dialog.show();
    // Runs the timer's slot directly, so the test need not wait for the timer to fire.
    dialog.tmrUserList_Timer();
    auto* types = child<QListWidget>(dialog, "lstROTypes");
    auto* granted = child<QListWidget>(dialog, "lstRiskAccess");
    // Uses findChild() itself because child() would record a failure for the very absence expected
    // here.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblRiskAccessPending")), nullptr);
    EXPECT_TRUE(types->isEnabled());
    ASSERT_EQ(types->count(), 4);
    EXPECT_EQ(child<ui::DataCombo>(dialog, "sscboUsers1")->text(), QStringLiteral("Ann Admin"));
    EXPECT_EQ(granted->count(), 0);
    // Items are matched by text, so the test does not depend on the order of the list.
    for (int i = 0; i < types->count(); ++i)
        if (types->item(i)->text() == QLatin1String("Safety") || types->item(i)->text() == QLatin1String("Business"))
            types->item(i)->setCheckState(Qt::Checked);
    // Granting takes effect at once: two checked types give two rows in the table, with no
    // separate save.
    click(dialog, "cmdRiskAccess(0)");
    ASSERT_EQ(granted->count(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_UserAccess WHERE fUserID = %1").arg(gCurrentUser.UserID)), 2);
    for (int i = 0; i < granted->count(); ++i)
        if (granted->item(i)->text() == QLatin1String("Safety"))
            granted->item(i)->setCheckState(Qt::Checked);
    // Removes only the types checked in the granted list, so of "Safety" and "Business" the
    // unchecked "Business" remains.
    click(dialog, "cmdRiskAccess(1)");
    ASSERT_EQ(granted->count(), 1);
    EXPECT_EQ(granted->item(0)->text(), QStringLiteral("Business"));
    EXPECT_EQ(prompt().boxCount(), 0);
}
