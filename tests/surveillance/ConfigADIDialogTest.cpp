/*
 * Drives the dialog for surveillance types with key presses and clicks, and reads the results from
 * its widgets and from tblADI_Types. A test calls open() first, which makes the dialog and finds
 * the type grid and the scope box. The two are saved along different paths: grid edits wait for
 * Save and are dropped by Cancel or by the answer No, while the scope of a stored type is written
 * as soon as the box or the row is left.
 */
#include "SurveillanceFixture.h"

#include "../lists/ListsFixture.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "support/GridTyping.h"
#include "surveillance/frmZAVConfigADI.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace surveillancetest {

using namespace zav;

class ConfigADIDialogTest : public SurveillanceTest
{
protected:
    void SetUp() override
    {
        SurveillanceTest::SetUp();
        // A skip or a failed assert in the base SetUp returns from that method alone, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        logInAs(kLevelOfficer);
    }

    void open()
    {
        dialog_ = std::make_unique<frmZAVConfigADI>();
        dialog_->show();
        dialog_->activateWindow();
        // Keyboard focus needs an active window, and the scope is stored when its box loses focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
        grid_ = dialog_->findChild<ui::DataGrid*>(QStringLiteral("ssgrdADITypes"));
        scope_ = dialog_->findChild<QPlainTextEdit*>(QStringLiteral("txtStandardScope"));
        ASSERT_NE(grid_, nullptr);
        ASSERT_NE(scope_, nullptr);
    }

    QPushButton* button(const char* name) const { return dialog_->findChild<QPushButton*>(QLatin1String(name)); }
    // Rows are found by name because their numbers depend on the sorting. The result is -1 if the
    // name is absent.
    int rowOf(const QString& type) const
    {
        for (int r = 0; r < grid_->rowCount(); ++r)
            if (grid_->cell(r, QStringLiteral("ADIType")) == type)
                return r;
        return -1;
    }
    // Asks the table and not the dialog, so it shows what has really been written. A NULL scope
    // comes back as empty text.
    QString storedScope(int typeID)
    {
        return db::scalar(conn(), QStringLiteral("SELECT StandardScope FROM tblADI_Types WHERE ADITypeID = ?"), {typeID})
            .toString();
    }
    // Types into the scope box as the user does.
    void typeScope(const QString& text)
    {
        // The box must have the focus first, since losing it later is what stores the text. Text
        // already there is kept, and the keys add to it.
        scope_->setFocus();
        QTest::keyClicks(scope_, text);
    }

    std::unique_ptr<frmZAVConfigADI> dialog_;
    // This and the scope box belong to the dialog and are valid only as long as dialog_ holds it.
    ui::DataGrid* grid_ = nullptr;
    QPlainTextEdit* scope_ = nullptr;
};

TEST_P(ConfigADIDialogTest, OpensWithTheTypesByNameAndItsDropDowns)
{
    // An inactive type is listed as well. By name it comes first, so the scope box opens with its
    // text.
    insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 4}, {"ADIType", "Audit Old"}, {"FrequencyDays", 0},
                                            {"fRiskID", 0}, {"StandardScope", "Old scope"}, {"Active", 0}});
    open();
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("ZAV - Configure ZAV System Surveillance"));
    QStringList names;
    // The last grid row is the empty line for a new type, so the loop stops one short of it.
    for (int r = 0; r + 1 < grid_->rowCount(); ++r)
        names << grid_->cell(r, QStringLiteral("ADIType"));
    EXPECT_EQ(names, (QStringList{"Audit Old", "Fire/Evac Drill", "Internal Audit", "Site Inspection"}));
    EXPECT_EQ(grid_->columnName(grid_->columnAtPosition(0)), QStringLiteral("Active"));
    EXPECT_EQ(scope_->toPlainText(), QStringLiteral("Old scope")) << "the first row's scope";
    auto* periods = dialog_->findChild<ui::DataDropDown*>(QStringLiteral("ssddADIFrequency"));
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(periods->model()->rowText(3), QStringLiteral("4\tYears"));
    EXPECT_EQ(periods->rowCount(), 4);
    auto* levels = dialog_->findChild<ui::DataDropDown*>(QStringLiteral("ssddRiskRewardLevels"));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->model()->rowText(2), QStringLiteral("2\tModerate"));
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_FALSE(button("cmdCancel")->isEnabled());
}

TEST_P(ConfigADIDialogTest, ANewRowGetsItsDefaultsAndIsSavedWithItsScope)
{
    open();
    // Committing a name in the last line fills in the rest: level Moderate, frequency 0 and Active
    // checked.
    const int line = grid_->rowCount() - 1;
    ASSERT_NE(liststest::typeIntoCell(grid_, line, QStringLiteral("ADIType"), QStringLiteral("Noise Survey")), nullptr);
    liststest::commitCell(grid_);
    EXPECT_EQ(grid_->cell(line, QStringLiteral("RiskLevel")), QStringLiteral("Moderate"));
    EXPECT_EQ(grid_->cell(line, QStringLiteral("Frequency")), QStringLiteral("0"));
    EXPECT_TRUE(ui::GridModel::isCheckedText(grid_->cell(line, QStringLiteral("Active"))));
    EXPECT_TRUE(button("cmdSave")->isEnabled());
    EXPECT_TRUE(button("cmdCancel")->isEnabled());

    // The scope box works for the current row, so the new line is made current before typing. It
    // has no id until Save gives it 4, the next after the three stored types, and the scope is
    // then found under that id.
    grid_->setCurrentRow(line);
    typeScope(QStringLiteral("Measure the noise"));
    button("cmdSave")->click();
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    const int row = rowOf(QStringLiteral("Noise Survey"));
    ASSERT_GE(row, 0);
    const int id = grid_->cell(row, QStringLiteral("TypeID")).toInt();
    EXPECT_EQ(id, 4);
    EXPECT_EQ(storedScope(id), QStringLiteral("Measure the noise"));
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT fRiskID FROM tblADI_Types WHERE ADITypeID = 4")).toInt(), 2);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ConfigADIDialogTest, AScopeIsStoredAtOnceForItsOwnRowAndCancelKeepsIt)
{
    open();
    const int audit = rowOf(QStringLiteral("Internal Audit"));
    const int drill = rowOf(QStringLiteral("Fire/Evac Drill"));
    grid_->setCurrentRow(audit);
    scope_->clear();
    typeScope(QStringLiteral("All processes"));
    EXPECT_TRUE(dialog_->gbScopeChanged());
    grid_->setFocus();  // leaving the box stores it
    EXPECT_EQ(storedScope(1), QStringLiteral("All processes"));
    EXPECT_FALSE(button("cmdSave")->isEnabled()) << "the scope needs no Save";

    // Typing and then moving to another row stores it for the row typed for.
    typeScope(QStringLiteral(" and sites"));
    // The text must be stored under type 1 before the box shows the scope of type 2; the other way
    // round it would be lost or land on the drill.
    grid_->setCurrentRow(drill);
    EXPECT_EQ(storedScope(1), QStringLiteral("All processes and sites"));
    EXPECT_TRUE(storedScope(2).isEmpty());
    EXPECT_TRUE(scope_->toPlainText().isEmpty()) << "the drill's own scope";

    // Cancel drops this 7 and the table keeps 91 days, but the scope was written earlier and
    // stays.
    liststest::typeIntoCell(grid_, drill, QStringLiteral("Frequency"), QStringLiteral("7"));
    liststest::commitCell(grid_);
    ASSERT_TRUE(button("cmdCancel")->isEnabled());
    button("cmdCancel")->click();
    EXPECT_EQ(storedScope(1), QStringLiteral("All processes and sites"));
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT FrequencyDays FROM tblADI_Types WHERE ADITypeID = 2")).toInt(), 91);
}

TEST_P(ConfigADIDialogTest, TheTabStripAndCloseAskBeforeDroppingEdits)
{
    open();
    const int audit = rowOf(QStringLiteral("Internal Audit"));
    liststest::typeIntoCell(grid_, audit, QStringLiteral("ADIType"), QStringLiteral("Audit of systems"));
    liststest::commitCell(grid_);
    auto* tabs = dialog_->findChild<QTabWidget*>(QStringLiteral("sstabConfigADI"));
    ASSERT_NE(tabs, nullptr);
    // The answer is queued before the click, because the click itself brings up the question.
    prompt().queueAnswer(ui::Answer::No);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV|Save changes?")});
    EXPECT_GE(rowOf(QStringLiteral("Internal Audit")), 0) << "No drops the edit";
    EXPECT_FALSE(button("cmdSave")->isEnabled());

    // No has put the old name back, so the edit is typed again. This time closing asks, and Yes
    // stores it before the dialog goes.
    liststest::typeIntoCell(grid_, rowOf(QStringLiteral("Internal Audit")), QStringLiteral("ADIType"),
                            QStringLiteral("Audit of systems"));
    liststest::commitCell(grid_);
    prompt().queueAnswer(ui::Answer::Yes);
    button("cmdClose")->click();
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT ADIType FROM tblADI_Types WHERE ADITypeID = 1")).toString(),
              QStringLiteral("Audit of systems"));
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_P(ConfigADIDialogTest, TabMovesToTheNextCellAndCtrlASelectsTheCellText)
{
    open();
    const int line = grid_->rowCount() - 1;
    // The 12 arrives in Frequency only if Tab ends the name and moves on to that cell.
    zavtest::TypeAcrossCells(grid_, line, QStringLiteral("ADIType"), {QStringLiteral("Internal Audit ISO 14001"), QStringLiteral("12")});
    EXPECT_EQ(grid_->cell(line, QStringLiteral("ADIType")), QStringLiteral("Internal Audit ISO 14001"));
    EXPECT_EQ(grid_->cell(line, QStringLiteral("Frequency")), QStringLiteral("12"));

    const int audit = rowOf(QStringLiteral("Internal Audit"));
    ASSERT_GE(audit, 0);
    // The old text has to be selected as a whole, or the new name would be joined to it.
    zavtest::RetypeCell(grid_, audit, QStringLiteral("ADIType"), QStringLiteral("Supplier Audit"));
    EXPECT_EQ(grid_->cell(audit, QStringLiteral("ADIType")), QStringLiteral("Supplier Audit"));
    EXPECT_TRUE(button("cmdSave")->isEnabled());
}

// A TEST_P body runs only through an instantiation, which this line supplies.
ZAV_INSTANTIATE_DB_TEST(ConfigADIDialogTest);

}  // namespace surveillancetest
