// The risk filter: its rules bare, and the dialog driven through its named
// controls (opening, the boxes following the inputs, Run, Reset and the
// close box).
#include "riskmodel/RiskFixture.h"
#include "support/ComboDriver.h"
#include "support/QtPrinters.h"

#include "actionservice/ActionsFilter.h"
#include "core/ConfigStores.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "risk/RiskRegister.h"
#include "risk/frmZAVFilterRisk.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace zav;
using risktest::RiskTest;

namespace {

using Boxes = std::array<bool, kRiskCriterionBoxes>;

// Builds a complete box array in which just the listed indexes are ticked. The empty braces set
// each element to false first, so only({0, 1}) has two ticks and the rest off. Each index must be
// from 0 to kRiskCriterionBoxes - 1, because operator[] does not check it.
Boxes only(std::initializer_list<int> on)
{
    Boxes out{};
    for (int b : on)
        out[size_t(b)] = true;
    return out;
}

// Gives the inputs as a reset leaves them, with two empty strings and a fixed date, so the outcome
// does not depend on the day the test runs. Boxes 0 and 1 are ticked, and the review box and
// status 7 are off, which is why most cases expect only({0, 1}) plus their own change.
RiskFilterInputs defaults()
{
    RiskFilterInputs in;
    ResetRiskFilterInputs(in, QString(), QString(), QDate(2026, 12, 1));
    return in;
}

}  // namespace

// Each case first sets the inputs as they stand just after the user's action, then calls the
// matching Follow function, which adjusts the remaining boxes. The whole array is compared, so a
// rule that also touches an unrelated box fails its case.
TEST(RiskFilterRules, TheBoxesFollowTheInputs)
{
    struct Case
    {
        const char* name;
        std::function<void(RiskFilterInputs&)> change;
        Boxes boxes;
        bool reviewDue;
        bool status7;
    };
    const Case cases[] = {
        {"clicking risks off ticks opportunities", [](RiskFilterInputs& in) {
             in.Boxes = only({0});
             FollowRiskCriterionBox(in, 0);
         }, only({0, 1}), false, false},
        {"clicking opportunities off ticks risks", [](RiskFilterInputs& in) {
             // Both impact boxes are empty once box 1 has been clicked off, so the rule ticks box
             // 0 in its place. A filter with neither ticked is not left standing.
             in.Boxes = only({});
             FollowRiskCriterionBox(in, 1);
         }, only({0}), false, false},
        {"a text box ticked with blanks stays off", [](RiskFilterInputs& in) {
             // Two spaces count as no text, so the tick set by hand on box 2 is taken away again.
             in.Reference = QStringLiteral("  ");
             in.Boxes[2] = true;
             FollowRiskCriterionBox(in, 2);
         }, only({0, 1}), false, false},
        {"typing ticks, emptying unticks", [](RiskFilterInputs& in) {
             // The index names the box and the text decides it. "abc" ticks box 2, while box 3
             // goes on with "x" and off again with the empty string, which leaves 0, 1 and 2.
             in.Reference = QStringLiteral("abc");
             FollowRiskText(in, 2, in.Reference);
             FollowRiskText(in, 3, QStringLiteral("x"));
             FollowRiskText(in, 3, QString());
         }, only({0, 1, 2}), false, false},
        {"a closed-by name ticks 17 and status 7 and clears the review", [](RiskFilterInputs& in) {
             // ReviewDue is set beforehand so that its clearing can be seen; it is off by default
             // and would otherwise pass unnoticed.
             in.ReviewDue = true;
             in.ClosedBy = QStringLiteral("Bo");
             FollowRiskText(in, 17, in.ClosedBy);
         }, only({0, 1, 17}), false, true},
        {"a closed date ticks 16 and status 7", [](RiskFilterInputs& in) {
             in.ReviewDue = true;
             FollowRiskDate(in, 16);
         }, only({0, 1, 16}), false, true},
        {"a raised date ticks 13 and clears the review", [](RiskFilterInputs& in) {
             // Unlike 16 and 17, box 13 leaves status 7 alone, but it still switches the review
             // off.
             in.ReviewDue = true;
             FollowRiskDate(in, 13);
         }, only({0, 1, 13}), false, false},
        {"the review box clears the dates and status 7", [](RiskFilterInputs& in) {
             // Everything that excludes a review is switched on first: boxes 13, 15, 16 and 17 and
             // status 7. The rule must clear all five and leave ReviewDue itself true.
             in.Boxes = only({0, 1, 13, 15, 16, 17});
             in.Status[7] = true;
             in.ReviewDue = true;
             FollowRiskReviewBox(in);
         }, only({0, 1}), true, false},
        {"status 7 clears the review box", [](RiskFilterInputs& in) {
             // Both are on, and the function called decides which one gives way:
             // FollowRiskStatusBox keeps status 7, while FollowRiskReviewBox in the case before
             // keeps the review.
             in.ReviewDue = true;
             in.Status[7] = true;
             FollowRiskStatusBox(in);
         }, only({0, 1}), false, true},
        {"a blank classification leaves its box", [](RiskFilterInputs& in) {
             // A blank choice is not treated alike for each list. Box 6 keeps the tick it had,
             // whereas box 5, in the last case, loses it.
             in.Boxes[6] = true;
             FollowRiskList(in, 6, QString());
         }, only({0, 1, 6}), false, false},
        {"a criterion ticks its box", [](RiskFilterInputs& in) {
             in.CriteriaText = QStringLiteral("Cost");
             FollowRiskList(in, 7, in.CriteriaText);
         }, only({0, 1, 7}), false, false},
        {"the blank criterion leaves it off", [](RiskFilterInputs& in) { FollowRiskList(in, 7, QString()); },
         only({0, 1}), false, false},
        {"a blank type unticks its box", [](RiskFilterInputs& in) {
             in.Boxes[5] = true;
             FollowRiskList(in, 5, QString());
         }, only({0, 1}), false, false},
    };
    for (const Case& c : cases) {
        // Fresh inputs for each case, so no change carries over to the next.
        RiskFilterInputs in = defaults();
        c.change(in);
        EXPECT_EQ(in.Boxes, c.boxes) << c.name;
        EXPECT_EQ(in.ReviewDue, c.reviewDue) << c.name;
        EXPECT_EQ(in.Status[7], c.status7) << c.name;
    }
}

// Stores the inputs into a filter that already holds values. SystemID, SystemName,
// AssignedToCompany and Flags[20] have no counterpart among the inputs set here and must come
// through untouched.
TEST(RiskFilterRules, StoringKeepsWhatTheDialogDoesNotShow)
{
    RiskFilter r;
    r.SystemID = 4;
    r.SystemName = QStringLiteral("Env");
    r.AssignedToCompany = QStringLiteral("Acme");
    r.Flags[20] = 7;
    RiskFilterInputs in = defaults();
    in.DocumentID = 57;
    in.ReviewDue = true;
    // Larger than the stored day count may be: 99999 is cut to 32767 rather than wrapping round.
    in.ReviewDays = QStringLiteral("99999");
    // The position is the status number. Positions 1 and 3 are on, so the stored text is "13".
    in.Status = {false, true, false, true, false, false, false, false};
    StoreRiskFilter(in, true, r);
    EXPECT_EQ(r.QADocID, -57) << "a vault document is stored negated";
    EXPECT_EQ(r.ReviewDueDays, 32767);
    EXPECT_EQ(r.Statuses, QStringLiteral("13"));
    // Residual levels are numbered from 0 and likelihoods from 1, so five ticks each give "01234"
    // and "12345".
    EXPECT_EQ(r.ResidualLevels, QStringLiteral("01234"));
    EXPECT_EQ(r.Likelihoods, QStringLiteral("12345"));
    // A ticked box is stored as -1 and an unticked one as 0. Box 0 is on by default and box 2 is
    // not.
    EXPECT_EQ(r.Flags[0], -1);
    EXPECT_EQ(r.Flags[2], 0);
    EXPECT_EQ(r.SystemID, 4);
    EXPECT_EQ(r.SystemName, QStringLiteral("Env"));
    EXPECT_EQ(r.AssignedToCompany, QStringLiteral("Acme"));
    EXPECT_EQ(r.Flags[20], 7);
    // Reading the filter back drops the sign, so -57 becomes document 57 again.
    EXPECT_EQ(RiskFilterInputsFrom(r).DocumentID, 57);
    // The review box is still ticked here, so the unreadable number alone brings the count to 0.
    in.ReviewDays = QStringLiteral("abc");
    StoreRiskFilter(in, false, r);
    EXPECT_EQ(r.ReviewDueDays, 0) << "no number, no review criterion";
    in.ReviewDue = false;
    in.ReviewDays = QStringLiteral("45");
    StoreRiskFilter(in, false, r);
    EXPECT_EQ(r.ReviewDueDays, 0) << "the box off, no review criterion";
}

namespace {

// Drives a real dialog on the test database. The widget helpers go through dialog_, a plain
// pointer that open() sets, so a test must call open() first and keep the returned owner alive
// while it uses them.
class RiskFilterDialogTest : public RiskTest
{
protected:
    void SetUp() override
    {
        RiskTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 2}, {"Location", "Perth"}, {"Active", 1}});
        // Run writes the chosen location to this setting. Both settings are blanked before
        // ResetRiskFilter, so that a choice stored by an earlier test cannot reach this one.
        SaveRegSetting(QString(), QStringLiteral("Location"));
        SaveRegSetting(QString(), QStringLiteral("ProjectNo"));
        gRiskFilter = RiskFilter();
        ResetRiskFilter();
    }

    // gRiskFilter is global and outlives the dialog, so it is blanked before the next test.
    void TearDown() override
    {
        gRiskFilter = RiskFilter();
        RiskTest::TearDown();
    }

    // Waits until the window is on screen, since the tests send it mouse and key events. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<frmZAVFilterRisk> open()
    {
        auto dialog = std::make_unique<frmZAVFilterRisk>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog_ = dialog.get();
        return dialog;
    }

    // Finds a control by object name, which must match exactly, including the index in brackets,
    // as in chkFilter(4). A name that is not found is reported as a failure and null is returned.
    template <typename T>
    T* child(const QString& name) const
    {
        T* widget = dialog_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QCheckBox* box(int i) const { return child<QCheckBox>(QStringLiteral("chkFilter(%1)").arg(i)); }
    QCheckBox* status(int i) const { return child<QCheckBox>(QStringLiteral("chkStatus(%1)").arg(i)); }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(QString::fromLatin1(name)); }
    ui::DataCombo* list(const char* name) const { return child<ui::DataCombo>(QString::fromLatin1(name)); }
    // Controls on a page that is not current are not visible, so tests turn to the page before
    // they click or type there.
    void page(int index) const { child<QTabWidget>(QStringLiteral("sstabRO"))->setCurrentIndex(index); }
    void click(QAbstractButton* button) const { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
    Boxes boxes() const
    {
        Boxes out{};
        for (int i = 0; i < kRiskCriterionBoxes; ++i)
            out[size_t(i)] = box(i)->isChecked();
        return out;
    }

    frmZAVFilterRisk* dialog_ = nullptr;
};

ZAV_INSTANTIATE_DB_TEST(RiskFilterDialogTest);

}  // namespace

TEST_P(RiskFilterDialogTest, TheDefaultFilterOpensWithTheImpactBoxesOnly)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Risks & Opportunities Filter"));
    EXPECT_EQ(child<QTabWidget>(QStringLiteral("sstabRO"))->currentIndex(), 0);
    EXPECT_EQ(boxes(), only({0, 1}));
    // Statuses 1 to 6 start ticked and 7 does not.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(status(i)->isChecked(), i <= 6) << i;
    for (int i = 0; i <= 4; ++i) {
        EXPECT_TRUE(child<QCheckBox>(QStringLiteral("chkResidualRisk(%1)").arg(i))->isChecked());
        // Shifted by one because the likelihood boxes run from 1 to 5 and the residual ones from 0
        // to 4.
        EXPECT_TRUE(child<QCheckBox>(QStringLiteral("chkLikelihood(%1)").arg(i + 1))->isChecked());
    }
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("chkNextReviewDue"))->isChecked());
    EXPECT_EQ(edit("txtReviewDays")->text(), QStringLiteral("30"));
    EXPECT_FALSE(edit("txtReviewDays")->isEnabled());
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblStatus"))->text(), QStringLiteral("Identify"));
    EXPECT_FALSE(box(4)->isVisible()) << "the system row is hidden";
}

// Follows one session from typing to Run. The steps build on each other: what is left in the
// controls at the end is what the checks on gRiskFilter expect.
TEST_P(RiskFilterDialogTest, InputsTickTheirBoxesAndRunStoresThem)
{
    auto dialog = open();
    QTest::keyClicks(edit("txtReference"), QStringLiteral("abc"));
    EXPECT_TRUE(box(2)->isChecked());
    edit("txtReference")->clear();
    EXPECT_FALSE(box(2)->isChecked());
    // Typed again after the clearing, because this is the text that Run has to store.
    QTest::keyClicks(edit("txtReference"), QStringLiteral("RO-"));

    page(3);
    click(child<QCheckBox>(QStringLiteral("chkNextReviewDue")));
    EXPECT_TRUE(edit("txtReviewDays")->isEnabled());
    // Removes the 30 shown by default. Of the three keys typed next, the x is refused, which
    // leaves 45.
    edit("txtReviewDays")->clear();
    QTest::keyClicks(edit("txtReviewDays"), QStringLiteral("4x5"));
    EXPECT_EQ(edit("txtReviewDays")->text(), QStringLiteral("45")) << "letters are refused";
    QTest::keyClicks(edit("txtClosedBy"), QStringLiteral("Bo"));
    EXPECT_TRUE(box(17)->isChecked());
    EXPECT_TRUE(status(7)->isChecked());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("chkNextReviewDue"))->isChecked());
    // Ticking the review again undoes the closed-by tick and status 7. That is why Run later
    // stores 45 days and the statuses "123456".
    click(child<QCheckBox>(QStringLiteral("chkNextReviewDue")));
    EXPECT_FALSE(box(17)->isChecked());
    EXPECT_FALSE(status(7)->isChecked());

    page(2);
    const int perth = int(zavtest::ComboNames(list("sscboLocation")).indexOf(QStringLiteral("Perth")));
    // indexOf gives -1 for a missing name, and row 0 is not accepted either, so Perth must stand
    // below the first row.
    ASSERT_GT(perth, 0);
    zavtest::PickComboRow(list("sscboLocation"), perth);
    // The signal is sent by hand after the row is picked, and box 8 is expected to be ticked
    // straight afterwards.
    emit list("sscboLocation")->activated(perth);
    EXPECT_TRUE(box(8)->isChecked());
    page(1);
    // Row 3 turns out to be People, whose key is 2: the position follows the names and not the
    // keys.
    zavtest::PickComboRow(list("sscboCriteria"), 3);
    emit list("sscboCriteria")->activated(3);
    EXPECT_TRUE(box(7)->isChecked());

    click(child<QPushButton>(QStringLiteral("cmdRun")));
    EXPECT_EQ(gRiskFilter.Reference, QStringLiteral("RO-"));
    EXPECT_EQ(gRiskFilter.Flags[RiskFilter::kReference], -1);
    EXPECT_EQ(gRiskFilter.ReviewDueDays, 45);
    EXPECT_EQ(gRiskFilter.LocationID, 2);
    EXPECT_EQ(gRiskFilter.Flags[RiskFilter::kLocation], -1);
    EXPECT_EQ(gRiskFilter.CriteriaName, QStringLiteral("People")) << "the criteria list is in name order";
    EXPECT_EQ(gRiskFilter.CriteriaID, 2);
    EXPECT_EQ(gRiskFilter.Statuses, QStringLiteral("123456"));
    EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QStringLiteral("Perth"));
    EXPECT_EQ(gRiskActionsFilter.LocationID, 2) << "every register filter takes the location";
}

// A stored count above 0 opens with the review box ticked, yet the days field stays disabled.
// Clicking the box enables it, as the test above shows; loading does not. Run must still take the
// 45 from the disabled field.
TEST_P(RiskFilterDialogTest, AStoredReviewCountOpensDisabledAndRunsUnchanged)
{
    gRiskFilter.ReviewDueDays = 45;
    gRiskFilter.ProjectNo = QString();
    // The flag is on but the number is empty. The box opens unticked, so Run writes the flag back
    // as 0.
    gRiskFilter.Flags[RiskFilter::kProjectNo] = -1;
    auto dialog = open();
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("chkNextReviewDue"))->isChecked());
    EXPECT_EQ(edit("txtReviewDays")->text(), QStringLiteral("45"));
    EXPECT_FALSE(edit("txtReviewDays")->isEnabled());
    EXPECT_FALSE(box(9)->isChecked()) << "an empty job number opens unticked";
    click(child<QPushButton>(QStringLiteral("cmdRun")));
    EXPECT_EQ(gRiskFilter.ReviewDueDays, 45);
    EXPECT_EQ(gRiskFilter.Flags[RiskFilter::kProjectNo], 0);
}

TEST_P(RiskFilterDialogTest, ResetShowsTheDefaultsAndTheCloseBoxStoresNothing)
{
    gRiskFilter.Statuses = QStringLiteral("7");
    gRiskFilter.Reference = QStringLiteral("X");
    gRiskFilter.Flags[RiskFilter::kReference] = -1;
    // Switches box 0 off. With box 1 on from the default filter and box 2 from the reference, the
    // dialog opens with 1 and 2 ticked.
    gRiskFilter.Flags[RiskFilter::kRiskImpacts] = 0;
    auto dialog = open();
    EXPECT_EQ(boxes(), only({1, 2}));
    // Reset changes the controls but not gRiskFilter, which still holds "7" and "X" after the
    // dialog is rejected.
    click(child<QPushButton>(QStringLiteral("cmdReset")));
    EXPECT_EQ(boxes(), only({0, 1}));
    EXPECT_EQ(edit("txtReference")->text(), QString());
    EXPECT_TRUE(status(6)->isChecked());
    EXPECT_FALSE(status(7)->isChecked());
    dialog->reject();
    EXPECT_EQ(gRiskFilter.Statuses, QStringLiteral("7")) << "closing stores nothing";
    EXPECT_EQ(gRiskFilter.Reference, QStringLiteral("X"));
}
