// The frame every register's configuration dialog stands on, under a dialog
// of two tabs whose saves the test decides.
#include "lists/ConfigDialogBase.h"
#include "lists/ConfigState.h"
#include "platform/ui/ScriptedPrompt.h"
#include "platform/ui/WidgetHelpers.h"

#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace zav;

namespace {

// Stands in for a real register's dialog: each button handler notes its call in a list, and the
// refuse switch decides whether a tab's save succeeds. The change tracking itself is left to the
// inherited state_, so the tests exercise the base class's own rules.
class TwoListsDialog : public ConfigDialogBase
{
public:
    TwoListsDialog() : ConfigDialogBase("frmZAVConfigTest", QStringLiteral("ZAV - Configure Tests"), 6000, 4000, nullptr)
    {
        auto* tabs = ui::named<QTabWidget>("sstabConfigTest");
        tabs->addTab(new QWidget, QStringLiteral("First"));
        tabs->addTab(new QWidget, QStringLiteral("Second"));
        finishLayout(tabs);
        // Read before setInitialising(false) below, since afterwards the starting value could no
        // longer be checked.
        initialisingAtStart = gbInitForm();
        // Declares both tabs loaded and unchanged. Cancel makes the same call, which is how it
        // drops the marks set by change().
        state_->loaded(2);
        state_->setInitialising(false);
    }

    void cmdSave_Click() override
    {
        // The callback runs for each changed tab and its result tells whether that tab was stored.
        // The call is noted before refuse is looked at, so a refused save still appears in calls.
        state_->saveChangedTabs(2, [this](int tab) {
            calls << QStringLiteral("save %1").arg(tab);
            return !refuse;
        });
    }
    void cmdCancel_Click() override
    {
        calls << QStringLiteral("cancel");
        state_->loaded(2);
    }
    void cmdHelp_Click() override { calls << QStringLiteral("help"); }
    void change(int tab) { state_->markChanged(tab); }
    bool changed(int tab) const { return state_->isChanged(tab); }

    QStringList calls;
    bool refuse = false;
    bool initialisingAtStart = false;
};

class ConfigDialogBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<TwoListsDialog>();
        dialog->show();
    }

    QPushButton* button(const char* name) const
    {
        auto* b = dialog->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Close, answered by the box when it asks.
    void close() { button("cmdClose")->click(); }

    // Declared before the dialog, so it is set up first and destroyed last: the dialog never
    // outlives the scripted answers.
    ui::ScopedScriptedPrompt prompt;
    std::unique_ptr<TwoListsDialog> dialog;
};

TEST_F(ConfigDialogBaseTest, TheFrameCarriesTheFormsNameTitleAndSize)
{
    EXPECT_EQ(dialog->objectName(), QStringLiteral("frmZAVConfigTest"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Configure Tests"));
    EXPECT_EQ(dialog->size(), QSize(ui::twips(dialog.get(), 6000), ui::twips(dialog.get(), 4000)));
    // Equal minimum and maximum sizes mean that the user can't resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_TRUE(dialog->initialisingAtStart) << "a dialog starts initialising";
    EXPECT_FALSE(dialog->gbInitForm());
    const QRect tabs = dialog->findChild<QTabWidget*>(QStringLiteral("sstabConfigTest"))->geometry();
    EXPECT_LT(tabs.bottom(), button("cmdSave")->geometry().top()) << "the button bar under the tabs";
}

TEST_F(ConfigDialogBaseTest, SaveAndCancelFollowTheChangedTabs)
{
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_FALSE(button("cmdCancel")->isEnabled());
    dialog->change(1);
    EXPECT_TRUE(button("cmdSave")->isEnabled());
    EXPECT_TRUE(button("cmdCancel")->isEnabled());
    button("cmdSave")->click();
    EXPECT_EQ(dialog->calls, QStringList{QStringLiteral("save 1")}) << "only the changed tab";
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    dialog->change(0);
    button("cmdCancel")->click();
    EXPECT_FALSE(dialog->changed(0));
    button("cmdHelp")->click();
    // mid(1) skips the "save 1" entry checked above.
    EXPECT_EQ(dialog->calls.mid(1), (QStringList{QStringLiteral("cancel"), QStringLiteral("help")}));
}

// Each case gives the state before Close and the expected outcome: whether a box appears, whether
// the dialog goes away and which handlers ran. Answering No closes without calling the cancel
// handler, so its list stays empty.
TEST_F(ConfigDialogBaseTest, CloseAsksOnlyWhileAChangeIsUnsaved)
{
    struct Case
    {
        const char* what;
        bool changed;
        ui::Answer answer;
        bool refuse;
        bool closes;
        QStringList calls;
    } cases[] = {
        {"nothing changed", false, ui::Answer::Yes, false, true, {}},
        {"No drops the change", true, ui::Answer::No, false, true, {}},
        {"Yes saves and closes", true, ui::Answer::Yes, false, true, {QStringLiteral("save 0")}},
        {"a refused save keeps the dialog", true, ui::Answer::Yes, true, false, {QStringLiteral("save 0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh dialog for each case, because the one before may be closed or still hold an
        // unsaved change.
        dialog = std::make_unique<TwoListsDialog>();
        dialog->show();
        // The prompt is shared by all cases and keeps its boxes, so each case counts only the
        // difference.
        const qsizetype boxesBefore = prompt->boxCount();
        if (c.changed) {
            dialog->change(0);
            // Queued only when a box is expected. An answer left unused, such as the Yes of the
            // first case, could otherwise be taken by a later box.
            prompt->queueAnswer(c.answer);
        }
        dialog->refuse = c.refuse;
        close();
        EXPECT_EQ(prompt->boxCount() - boxesBefore, c.changed ? 1 : 0);
        if (c.changed)
            EXPECT_EQ(prompt->boxes().last().text, QStringLiteral("Save changes?"));
        EXPECT_EQ(dialog->isVisible(), !c.closes);
        EXPECT_EQ(dialog->calls, c.calls);
    }
}

}  // namespace
