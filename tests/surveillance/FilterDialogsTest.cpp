/*
 * Drives the two surveillance filter dialogs through their named child widgets and checks the
 * global filter records behind them. A dialog fills its boxes from gADIFilter or
 * gADIFindingsFilter when it is constructed, so a test seeds the record first, then clicks, types
 * or picks, and reads the record back after cmdRun. The Location and ProjectNo settings are a
 * second piece of shared state: Run writes them and a reset reads them. The fixture clears them
 * around each test so that one test's choice does not become the next one's default.
 */
#include "SurveillanceFixture.h"

#include "core/ConfigStores.h"
#include "improvements/SIRFilter.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "support/ComboDriver.h"
#include "surveillance/ADIFilters.h"
#include "surveillance/ADIPlan.h"
#include "surveillance/FindingsQuery.h"
#include "surveillance/frmZAVFilterADI.h"
#include "surveillance/frmZAVFilterADIFindings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace surveillancetest {

using namespace zav;

class FilterDialogsTest : public SurveillanceTest
{
protected:
    void SetUp() override
    {
        SurveillanceTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be asked for here before the settings and filters are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // SaveRegSetting takes the value first and the name second. Both settings are emptied
        // before the resets below, because ResetADIFindingsFilter takes its location and project
        // number from them.
        SaveRegSetting(QString(), QStringLiteral("Location"));
        SaveRegSetting(QString(), QStringLiteral("ProjectNo"));
        ResetADIFilter();
        ResetADIFindingsFilter();
    }

    void TearDown() override
    {
        // A test that pressed Run has left its location and job in the settings, for example Perth
        // and J-100.
        SaveRegSetting(QString(), QStringLiteral("Location"));
        SaveRegSetting(QString(), QStringLiteral("ProjectNo"));
        SurveillanceTest::TearDown();
    }

    // Looks a widget up by object name and type, and reports the name if there is none. It uses
    // EXPECT because gtest's ASSERT macros can only be used in functions that return void.
    template <typename T>
    T* child(QWidget* dialog, const QString& name) const
    {
        T* w = dialog->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QCheckBox* box(QWidget* dialog, const QString& name) const { return child<QCheckBox>(dialog, name); }
    // The criterion's enum value is also the number in the widget's name, so value 3 means
    // chkFilter(3). Reordering the enumerators of a filter record without renaming the boxes would
    // make the tests look at the wrong ones.
    QCheckBox* criterion(QWidget* dialog, int i) const
    {
        return box(dialog, QStringLiteral("chkFilter(%1)").arg(i));
    }
    // Real key events make QLineEdit emit textEdited as well as textChanged, which setText would
    // not do. The tests therefore see what a user's typing sets off.
    void typeInto(QWidget* dialog, const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(dialog, QLatin1String(name));
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
};

TEST_P(FilterDialogsTest, TheFindingsFilterOpensOnTheActivityAndResetKeepsIt)
{
    gADIFindingsFilter.Reference = QStringLiteral("ADI-0007");
    gADIFindingsFilter.CriterionOn[ADIFindingsFilter::kReference] = true;
    gADIFindingsFilter.CriterionOn[ADIFindingsFilter::kLocation] = true;  // no location chosen
    frmZAVFilterADIFindings dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - Surveillance Findings Filter"));
    EXPECT_EQ(child<QLineEdit>(&dialog, QStringLiteral("txtReference"))->text(), QStringLiteral("ADI-0007"));
    EXPECT_TRUE(criterion(&dialog, ADIFindingsFilter::kReference)->isChecked());
    // The record has this criterion on, but a criterion with no value to show opens unticked.
    EXPECT_FALSE(criterion(&dialog, ADIFindingsFilter::kLocation)->isChecked()) << "no location shown";

    typeInto(&dialog, "txtADICo", QStringLiteral("Acme"));
    EXPECT_TRUE(criterion(&dialog, ADIFindingsFilter::kCompany)->isChecked());
    // The blank type row names a single blank: it ticks its box.
    zavtest::PickComboRow(child<ui::DataCombo>(&dialog, QStringLiteral("sscboType")), 1);
    // Row 1 was picked first so that going to row 0 is a real change of row.
    zavtest::PickComboRow(child<ui::DataCombo>(&dialog, QStringLiteral("sscboType")), 0);
    EXPECT_TRUE(criterion(&dialog, ADIFindingsFilter::kType)->isChecked());

    child<QPushButton>(&dialog, QStringLiteral("cmdReset"))->click();
    EXPECT_EQ(child<QLineEdit>(&dialog, QStringLiteral("txtReference"))->text(), QStringLiteral("ADI-0007"));
    // Just the reference box may stay ticked. The company and type boxes ticked above must be off
    // again.
    for (int i = 0; i < ADIFindingsFilter::kCriterionCount; ++i)
        EXPECT_EQ(criterion(&dialog, i)->isChecked(), i == ADIFindingsFilter::kReference) << i;
    child<QPushButton>(&dialog, QStringLiteral("cmdRun"))->click();
    EXPECT_TRUE(gADIFindingsFilter.CriterionOn[ADIFindingsFilter::kReference]);
    EXPECT_FALSE(gADIFindingsFilter.CriterionOn[ADIFindingsFilter::kCompany]);
    EXPECT_TRUE(gADIFindingsFilter.ShowPassed && gADIFindingsFilter.ShowFailed && gADIFindingsFilter.ShowResolved
                && gADIFindingsFilter.ShowUnresolved);
    // The upper bound is the last second of today, so a start at any hour today still falls inside
    // it.
    EXPECT_EQ(gADIFindingsFilter.ActualTo, QDateTime(zav::sys::today(), QTime(23, 59, 59)));
    // The string holds one digit for each included risk level, so this one includes all five.
    EXPECT_EQ(gADIFindingsFilter.RiskLevels, QStringLiteral("01234"));
}

TEST_P(FilterDialogsTest, OneBoxOfEachIncludePairStaysTicked)
{
    frmZAVFilterADIFindings dialog;
    dialog.show();
    QCheckBox* resolved = box(&dialog, QStringLiteral("chkResolved(0)"));
    QCheckBox* unresolved = box(&dialog, QStringLiteral("chkResolved(1)"));
    QCheckBox* passed = box(&dialog, QStringLiteral("chkResult(0)"));
    QCheckBox* failed = box(&dialog, QStringLiteral("chkResult(1)"));
    // Index 0 is the resolved or passed box and index 1 its opposite. Both boxes of a pair start
    // ticked, so the first one can simply be switched off.
    unresolved->click();
    EXPECT_FALSE(unresolved->isChecked());
    // The click is not refused. The pair goes from on/off to off/on, because the dialog ticks the
    // partner again.
    resolved->click();  // would leave both off
    EXPECT_FALSE(resolved->isChecked());
    EXPECT_TRUE(unresolved->isChecked());
    failed->click();
    EXPECT_TRUE(passed->isChecked());
    // Setting a date ticks its criterion. The picker gives a day only, and Run extends it to the
    // end of that day: 4 March becomes 4 March 23:59:59.
    child<ui::DatePicker>(&dialog, QStringLiteral("dtpActualTo"))->setDate(QDate(2026, 3, 4));
    EXPECT_TRUE(criterion(&dialog, ADIFindingsFilter::kActualStart)->isChecked());
    child<QPushButton>(&dialog, QStringLiteral("cmdRun"))->click();
    EXPECT_FALSE(gADIFindingsFilter.ShowResolved);
    EXPECT_TRUE(gADIFindingsFilter.ShowUnresolved);
    EXPECT_TRUE(gADIFindingsFilter.ShowPassed);
    EXPECT_FALSE(gADIFindingsFilter.ShowFailed);
    EXPECT_EQ(gADIFindingsFilter.ActualTo, QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59)));
    EXPECT_TRUE(gADIFindingsFilter.CriterionOn[ADIFindingsFilter::kActualStart]);
}

TEST_P(FilterDialogsTest, TheFindingsFilterStoresTheSIRTypeByName)
{
    frmZAVFilterADIFindings dialog;
    auto* types = child<ui::DataCombo>(&dialog, QStringLiteral("sscboSIRType"));
    // The blank row comes first and the names follow in alphabetical order, so row 1 below is NCR.
    EXPECT_EQ(zavtest::ComboNames(types), (QStringList{" ", "NCR", "Opportunity"}));
    zavtest::PickComboRow(types, 1);
    EXPECT_TRUE(criterion(&dialog, ADIFindingsFilter::kSIRType)->isChecked());
    child<QPushButton>(&dialog, QStringLiteral("cmdRun"))->click();
    EXPECT_EQ(gADIFindingsFilter.SIRType, QStringLiteral("NCR"));
    EXPECT_EQ(gADIFindingsFilter.QADocID, 0);
}

TEST_P(FilterDialogsTest, ThePlanFilterOpensWithTheRulesOfItsBoxes)
{
    // Two criteria are on without a value, and the reference has a value without its criterion.
    // The dialog must untick the first two and must not tick the third just because there is text
    // to show.
    gADIFilter.LocationID = 0;
    gADIFilter.CriterionOn[ADIFilter::kLocation] = true;
    gADIFilter.ProjectNo.clear();
    gADIFilter.CriterionOn[ADIFilter::kProjectNo] = true;
    gADIFilter.Reference = QStringLiteral("ADI-0003");  // the selected row's
    frmZAVFilterADI dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - Surveillance Activity Filter"));
    EXPECT_FALSE(criterion(&dialog, ADIFilter::kLocation)->isChecked());
    EXPECT_FALSE(criterion(&dialog, ADIFilter::kProjectNo)->isChecked());
    EXPECT_FALSE(criterion(&dialog, ADIFilter::kReference)->isChecked()) << "as stored";
    // Nothing in this test switches the planned criterion on; it comes from the reset in SetUp.
    EXPECT_TRUE(criterion(&dialog, ADIFilter::kPlanned)->isChecked());

    typeInto(&dialog, "txtProjectName", QStringLiteral("Br"));
    EXPECT_TRUE(criterion(&dialog, ADIFilter::kProjectName)->isChecked());
    // The box follows the text both ways: typing ticks it and emptying the field unticks it.
    child<QLineEdit>(&dialog, QStringLiteral("txtProjectName"))->clear();
    EXPECT_FALSE(criterion(&dialog, ADIFilter::kProjectName)->isChecked());

    // Overdue excludes the cancelled box and both date criteria. Actual and cancelled are ticked
    // first, and planned is on already, so that the click on overdue has all three to clear.
    criterion(&dialog, ADIFilter::kActual)->setChecked(true);
    box(&dialog, QStringLiteral("chkCancelled"))->click();
    box(&dialog, QStringLiteral("chkOverdue"))->click();
    EXPECT_FALSE(box(&dialog, QStringLiteral("chkCancelled"))->isChecked());
    EXPECT_FALSE(criterion(&dialog, ADIFilter::kPlanned)->isChecked());
    EXPECT_FALSE(criterion(&dialog, ADIFilter::kActual)->isChecked());
    child<ui::DatePicker>(&dialog, QStringLiteral("dtpPlannedTo"))->setDate(zav::sys::today().addDays(30));
    EXPECT_TRUE(criterion(&dialog, ADIFilter::kPlanned)->isChecked()) << "a date change ticks it again";

    // Levels 1 and 3 are left ticked, which Run stores as "13".
    for (int i : {0, 1, 2, 3, 4})
        box(&dialog, QStringLiteral("chkRisk(%1)").arg(i))->setChecked(i % 2 == 1);
    child<QPushButton>(&dialog, QStringLiteral("cmdRun"))->click();
    EXPECT_TRUE(gADIFilter.Overdue);
    EXPECT_FALSE(gADIFilter.Cancelled);
    // Ticking planned again through the date did not switch overdue off, so both are stored
    // together.
    EXPECT_TRUE(gADIFilter.CriterionOn[ADIFilter::kPlanned]);
    EXPECT_EQ(gADIFilter.PlannedTo.date(), zav::sys::today().addDays(30));
    EXPECT_EQ(gADIFilter.RiskLevels, QStringLiteral("13"));
}

TEST_P(FilterDialogsTest, RunRemembersLocationAndJobForEveryRegister)
{
    frmZAVFilterADI dialog;
    auto* locations = child<ui::DataCombo>(&dialog, QStringLiteral("sscboLocation"));
    // The row is found by name, so the test does not depend on where Perth stands in the list. Its
    // id is 2.
    zavtest::PickComboRow(locations, int(zavtest::ComboNames(locations).indexOf(QStringLiteral("Perth"))));
    EXPECT_TRUE(criterion(&dialog, ADIFilter::kLocation)->isChecked());
    // The blanks around the number are trimmed before it is stored, in the setting as well as in
    // the record.
    typeInto(&dialog, "txtProjectNo", QStringLiteral(" J-100 "));
    child<QPushButton>(&dialog, QStringLiteral("cmdRun"))->click();
    EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QStringLiteral("Perth"));
    EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QStringLiteral("J-100"));
    EXPECT_EQ(gADIFilter.LocationID, 2);
    EXPECT_EQ(gADIFilter.ProjectNo, QStringLiteral("J-100"));
    // Run on the activity dialog also updates the records of the findings and SIR registers, not
    // just its own.
    EXPECT_EQ(gADIFindingsFilter.LocationID, 2);
    EXPECT_EQ(gSIRFilter.ProjectNo, QStringLiteral("J-100"));
}

TEST_P(FilterDialogsTest, ResetThenCloseLeavesTheRecord)
{
    // These values differ from the reset state, so a Reset that wrote through to the record would
    // show up below.
    gADIFilter.ADICompany = QStringLiteral("Acme");
    gADIFilter.CriterionOn[ADIFilter::kCompany] = true;
    {
        // The inner block destroys the dialog before the record is checked, so a write on closing
        // or destruction would be noticed too.
        frmZAVFilterADI dialog;
        child<QPushButton>(&dialog, QStringLiteral("cmdReset"))->click();
        EXPECT_TRUE(child<QLineEdit>(&dialog, QStringLiteral("txtADICo"))->text().isEmpty());
        EXPECT_FALSE(criterion(&dialog, ADIFilter::kCompany)->isChecked());
        EXPECT_TRUE(criterion(&dialog, ADIFilter::kPlanned)->isChecked());
        child<QPushButton>(&dialog, QStringLiteral("cmdClose"))->click();
    }
    EXPECT_EQ(gADIFilter.ADICompany, QStringLiteral("Acme"));
    EXPECT_TRUE(gADIFilter.CriterionOn[ADIFilter::kCompany]);
}

// TEST_P cases run only for a suite that has been instantiated.
ZAV_INSTANTIATE_DB_TEST(FilterDialogsTest);

}  // namespace surveillancetest
