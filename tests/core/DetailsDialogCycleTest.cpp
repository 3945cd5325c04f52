// The save and close cycle of the details dialogs, on a real button with
// the boxes answered by a scripted prompt.
#include "core/DetailsDialogCycle.h"
#include "platform/ui/ScriptedPrompt.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace zav;
using Trigger = DetailsDialogCycle::Trigger;

namespace {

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
    std::unique_ptr<DetailsDialogCycle> cycle;
};

TEST_F(DetailsDialogCycleTest, SaveStartsDisabledAndIsTheOnlyChangedFlag)
{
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
        DetailsDialogCycle::Loading loading(*cycle);
        EXPECT_TRUE(cycle->loading());
        cycle->edited(Trigger::Rule);
        cycle->edited(Trigger::EnableOnly);
        EXPECT_FALSE(button.isEnabled());
        {
            DetailsDialogCycle::Loading nested(*cycle);
        }
        EXPECT_TRUE(cycle->loading()) << "an inner scope puts back the outer flag";
        cycle->setUnsavedChanges(true);
        ruleHolds = false;
        cycle->edited(Trigger::Rule);
        EXPECT_TRUE(button.isEnabled()) << "nor are edits that would disable Save";
    }
    EXPECT_FALSE(cycle->loading());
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
        prompt->clear();
        saves = closes = 0;
        cycle->setUnsavedChanges(true);
        prompt->queueAnswer(answer);
        EXPECT_TRUE(cycle->close());
        ASSERT_EQ(prompt->boxCount(), 1);
        const auto& box = prompt->lastBox();
        EXPECT_EQ(box.title, QStringLiteral("ZAV - Update Action"));
        EXPECT_EQ(box.text, QStringLiteral("Save changes?"));
        EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(box.icon, ui::Icon::Question);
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
    EXPECT_TRUE(button.isEnabled()) << "the hook left Save as it was";
}

TEST_F(DetailsDialogCycleTest, SaveIfUnsavedRunsTheSaveOnlyWhileSaveIsEnabled)
{
    EXPECT_TRUE(cycle->saveIfUnsaved());
    EXPECT_EQ(saves, 0);

    cycle->setUnsavedChanges(true);
    EXPECT_TRUE(cycle->saveIfUnsaved());
    EXPECT_EQ(saves, 1);

    saveSucceeds = false;
    EXPECT_FALSE(cycle->saveIfUnsaved());
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(prompt->boxCount(), 0);
}

}  // namespace
