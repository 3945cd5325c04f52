// The save and close cycle of the details dialogs, on a real button with
// the boxes answered by a scripted prompt.
#include "core/DetailsDialogCycle.h"
#include "platform/ui/ScriptedPrompt.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zav;
using Trigger = DetailsDialogCycle::Trigger;

namespace {

// Drives one cycle through hooks that count their calls and answer from plain members, so a test
// can change the rule or the outcome of a save at any time after construction.
class DetailsDialogCycleTest : public ::testing::Test
{
protected:
    DetailsDialogCycleTest()
    {
        DetailsDialogCycle::Hooks hooks;
        hooks.saveRule = [this] { return ruleHolds; };
        hooks.save = [this] {
            ++saves;
            return saveSucceeds;
        };
        hooks.close = [this] { ++closes; };
        // The hooks capture this and read the members when called. Building the cycle also
        // disables the button, so a test starts without unsaved changes.
        cycle = std::make_unique<DetailsDialogCycle>(&button, QStringLiteral("ZAV - Update Action"), hooks);
    }

    QStringList boxes() const
    {
        QStringList out;
        for (const auto& box : prompt->boxes())
            out << box.title + QLatin1Char('|') + box.text;
        return out;
    }

    ui::ScopedScriptedPrompt prompt;
    QPushButton button;
    bool ruleHolds = true;
    bool saveSucceeds = true;
    int saves = 0;
    int closes = 0;
    // Declared last and so destroyed first, while the button and the prompt it works with still
    // exist.
    std::unique_ptr<DetailsDialogCycle> cycle;
};

TEST_F(DetailsDialogCycleTest, SaveStartsDisabledAndIsTheOnlyChangedFlag)
{
    // Enabled beforehand, so that the check shows the constructor turning the button off and not
    // merely finding it off.
    button.setEnabled(true);
    DetailsDialogCycle fresh(&button, QStringLiteral("t"), {});
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(fresh.hasUnsavedChanges());
    button.setEnabled(true);
    EXPECT_TRUE(fresh.hasUnsavedChanges()) << "the button itself is the flag";
}

TEST_F(DetailsDialogCycleTest, RuleAndEnableOnlyTriggers)
{
    struct Case
    {
        bool enabledBefore;
        bool rule;
        Trigger trigger;
        bool enabledAfter;
    };
    // Rule sets the button to the rule's result in both directions. EnableOnly can turn it on but
    // not off: with the button enabled and the rule false, Rule disables it and EnableOnly leaves
    // it enabled.
    const Case cases[] = {
        {false, true, Trigger::Rule, true},        {true, false, Trigger::Rule, false},
        {false, false, Trigger::Rule, false},      {false, true, Trigger::EnableOnly, true},
        {true, false, Trigger::EnableOnly, true},  {false, false, Trigger::EnableOnly, false},
    };
    for (const Case& c : cases) {
        cycle->setUnsavedChanges(c.enabledBefore);
        ruleHolds = c.rule;
        cycle->edited(c.trigger);
        EXPECT_EQ(button.isEnabled(), c.enabledAfter)
            << "before " << c.enabledBefore << " rule " << c.rule << " enable-only " << (c.trigger == Trigger::EnableOnly);
    }
}

TEST_F(DetailsDialogCycleTest, EditsWhileLoadingCountForNothing)
{
    {
        // The flag is held for the life of this object, so the block's end is what finishes
        // loading.
        DetailsDialogCycle::Loading loading(*cycle);
        EXPECT_TRUE(cycle->loading());
        cycle->edited(Trigger::Rule);
        cycle->edited(Trigger::EnableOnly);
        EXPECT_FALSE(button.isEnabled());
        {
            // Ends at once. If its destructor simply cleared the flag, the rest of the outer scope
            // would count edits again.
            DetailsDialogCycle::Loading nested(*cycle);
        }
        EXPECT_TRUE(cycle->loading()) << "an inner scope puts back the outer flag";
        // Setting the state directly still works while loading; it is edits that are ignored.
        cycle->setUnsavedChanges(true);
        ruleHolds = false;
        cycle->edited(Trigger::Rule);
        EXPECT_TRUE(button.isEnabled()) << "nor are edits that would disable Save";
    }
    EXPECT_FALSE(cycle->loading());
    // ruleHolds is still false from the block above, so the first edit that counts again disables
    // Save.
    cycle->edited(Trigger::Rule);
    EXPECT_FALSE(button.isEnabled());
}

TEST_F(DetailsDialogCycleTest, CloseWithoutChangesAsksNothing)
{
    EXPECT_TRUE(cycle->close());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(prompt->boxCount(), 0);
}

TEST_F(DetailsDialogCycleTest, CloseAsksSaveChangesAndClosesOnEitherAnswerOfASuccessfulSave)
{
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        // Both rounds share the prompt and the counters, so they are reset to let each round
        // expect exactly one box and one close.
        prompt->clear();
        saves = closes = 0;
        cycle->setUnsavedChanges(true);
        // The answer has to be queued before close() is called, because the box is answered within
        // that call.
        prompt->queueAnswer(answer);
        EXPECT_TRUE(cycle->close());
        ASSERT_EQ(prompt->boxCount(), 1);
        const auto& box = prompt->lastBox();
        EXPECT_EQ(box.title, QStringLiteral("ZAV - Update Action"));
        EXPECT_EQ(box.text, QStringLiteral("Save changes?"));
        EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(box.icon, ui::Icon::Question);
        // No skips the save hook and still closes; Yes saves first and closes because the save
        // succeeded.
        EXPECT_EQ(saves, answer == ui::Answer::Yes ? 1 : 0);
        EXPECT_EQ(closes, 1);
        EXPECT_TRUE(prompt->planUsedExactly());
    }
}

TEST_F(DetailsDialogCycleTest, AFailedSaveOnCloseKeepsTheWindowOpen)
{
    cycle->setUnsavedChanges(true);
    saveSucceeds = false;
    prompt->queueAnswer(ui::Answer::Yes);
    EXPECT_FALSE(cycle->close());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(closes, 0);
    // This save hook does not touch the button, so a still enabled Save shows that the cycle did
    // not clear the flag after the failure.
    EXPECT_TRUE(button.isEnabled()) << "the hook left Save as it was";
}

TEST_F(DetailsDialogCycleTest, SaveIfUnsavedRunsTheSaveOnlyWhileSaveIsEnabled)
{
    // Nothing to save counts as success, so a caller can go on when the result is true without
    // asking whether a save took place.
    EXPECT_TRUE(cycle->saveIfUnsaved());
    EXPECT_EQ(saves, 0);

    cycle->setUnsavedChanges(true);
    EXPECT_TRUE(cycle->saveIfUnsaved());
    EXPECT_EQ(saves, 1);

    // Save was not enabled again after the successful save, yet the hook runs a second time: the
    // cycle leaves it to the save hook to clear the flag.
    saveSucceeds = false;
    EXPECT_FALSE(cycle->saveIfUnsaved());
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(prompt->boxCount(), 0);
}

// Esc in a details dialog goes through Close, whichever of its boxes has the
// focus; QDialog alone would drop what was typed.
TEST(DetailsDialogCycleEsc, EscTakesTheRoadOfClose)
{
    ui::ScopedScriptedPrompt prompt;
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLineEdit(&dialog);
    auto* save = new QPushButton(QStringLiteral("&Save"), &dialog);
    layout->addWidget(text);
    layout->addWidget(save);
    int saves = 0;
    DetailsDialogCycle::Hooks hooks;
    hooks.save = [&] { return ++saves > 0; };
    hooks.close = [&] { dialog.accept(); };
    // The cycle is given the button but not the dialog, so its hold on Esc has to come by way of
    // the button, which must already belong to the dialog.
    DetailsDialogCycle cycle(save, QStringLiteral("ZAV - Update Item"), hooks);
    dialog.show();
    // The key and focus steps below need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    struct Case
    {
        bool unsaved;
        ui::Answer answer;  // OK: no box expected
        int saves;
    };
    for (const Case c : {Case{false, ui::Answer::OK, 0}, Case{true, ui::Answer::No, 0}, Case{true, ui::Answer::Yes, 1}}) {
        prompt->clear();
        saves = 0;
        // The previous round closed the dialog, so it is shown again before the next key press.
        dialog.show();
        // -1 is neither Accepted nor Rejected, so the result of the previous round cannot pass for
        // that of this one.
        dialog.setResult(-1);
        text->setFocus();
        cycle.setUnsavedChanges(c.unsaved);
        if (c.answer != ui::Answer::OK)
            prompt->queueAnswer(c.answer);
        // The key goes to the line edit, the box that has the focus, and not to the dialog itself.
        QTest::keyClick(text, Qt::Key_Escape);
        EXPECT_EQ(prompt->boxCount(), c.unsaved ? 1 : 0);
        EXPECT_TRUE(prompt->planUsedExactly());
        EXPECT_EQ(saves, c.saves);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << "closed by the hook, not rejected";
    }
}

TEST_F(DetailsDialogCycleTest, ABlankRequiredFieldIsNamedAndNothingSaved)
{
    QString blank = QStringLiteral("Item Title");
    DetailsDialogCycle::Hooks hooks;
    hooks.save = [this] { return ++saves > 0; };
    // Captured by reference, so clearing the variable later acts as if the user had filled in the
    // field. A non-empty result is the name put into the message.
    hooks.blankRequiredField = [&blank] { return blank; };
    DetailsDialogCycle required(&button, QStringLiteral("ZAV - Update Item"), hooks);
    EXPECT_FALSE(required.save());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Update Item|Please enter the Item Title.")});
    EXPECT_EQ(prompt->lastBox().icon, ui::Icon::Exclamation);
    blank.clear();
    // Save was not enabled in this test, so save() runs the hook whatever the state of the button,
    // unlike saveIfUnsaved().
    EXPECT_TRUE(required.save());
    EXPECT_EQ(saves, 1);
}

}  // namespace
