// The frame, foot and save cycle a register's details dialog derives, on a
// small dialog of one box.
#include "core/DetailsDialog.h"
#include "platform/ui/ScriptedPrompt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zav;

namespace {

// Gives the shared base the least it needs to run: one text box, counted help, save and close
// hooks, and public doors to what the base keeps for derived classes. The counters let a test tell
// which hook a click reached. The optional close hook switches between the base's ending of the
// dialog and the dialog's own.
class OneBoxDialog final : public DetailsDialog
{
public:
    explicit OneBoxDialog(bool withClose = false) : DetailsDialog(nullptr, "frmOneBox", QStringLiteral("ZAV - New Box"))
    {
        box = ui::named<QLineEdit>("txtBox");
        const ui::DetailsButtonBar bar = makeButtonBar([this] { ++helps; }, 450);
        ui::stackDetailsDialog(this, box, new QWidget, bar);
        // Read before startCycle on purpose: the dialog has to count as loading for as long as its
        // cycle has not started.
        eventsDuringBuild = isLoading();
        DetailsDialogCycle::Hooks hooks{.saveRule = [this] { return !box->text().isEmpty(); },
                                        .save = [this] {
                                            ++saves;
                                            return saveSucceeds;
                                        }};
        // The close hook has to be set before the hooks are moved into startCycle; left empty, the
        // close button ends the dialog.
        if (withClose)
            hooks.close = [this] { ++closes; };
        startCycle(QStringLiteral("ZAV - Update Box"), std::move(hooks));
        // Qt emits textEdited for typing but not for setText, so load() cannot reach Save this
        // way; that is why load() calls setSave and saveOnWhen itself.
        connect(box, &QLineEdit::textEdited, this, [this] { setSave(!box->text().isEmpty()); });
    }

    void load(const QString& text)
    {
        // The guard lasts to the end of the function, so the two Save calls below still fall
        // inside the loading time.
        DetailsDialogCycle::Loading loadingNow(*cycle_);
        box->setText(text);
        setSave(true);
        saveOnWhen(true);
    }
    using DetailsDialog::saveOnWhen;
    using DetailsDialog::setSave;
    QPushButton* help() const { return cmdHelp_; }
    QPushButton* saveButton() const { return cmdSave_; }
    QPushButton* closeButton() const { return cmdClose_; }

    QLineEdit* box = nullptr;
    bool eventsDuringBuild = false;
    bool saveSucceeds = true;
    int helps = 0;
    int saves = 0;
    int closes = 0;
};

TEST(DetailsDialogTest, TheFrameAndTheFootAreNamedAsTheFormsHaveThem)
{
    OneBoxDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("frmOneBox"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - New Box"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("cmdHelp")), dialog.help());
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("cmdSave")), dialog.saveButton());
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("cmdClose")), dialog.closeButton());
    EXPECT_EQ(dialog.help()->width(), ui::twips(&dialog, 450));
    EXPECT_EQ(dialog.help()->height(), ui::twips(&dialog, 450));
    // Qt makes the buttons of a dialog autoDefault unless told otherwise, and Enter in the text
    // box would then press one of them.
    for (QPushButton* button : {dialog.help(), dialog.saveButton(), dialog.closeButton()})
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    dialog.help()->click();
    EXPECT_EQ(dialog.helps, 1);
}

TEST(DetailsDialogTest, EventsBeforeTheCycleAndWhileLoadingAreNoEdits)
{
    OneBoxDialog dialog;
    EXPECT_TRUE(dialog.eventsDuringBuild);
    // The constructor has run startCycle by now, so the loading state it saw has ended.
    EXPECT_FALSE(dialog.isLoading());
    EXPECT_FALSE(dialog.saveButton()->isEnabled()) << "Save starts off";
    dialog.load(QStringLiteral("typed before"));
    EXPECT_FALSE(dialog.saveButton()->isEnabled()) << "neither setSave nor saveOnWhen count while loading";
    dialog.setSave(true);
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
    // The two calls differ on false: saveOnWhen(false) leaves the button as it is, setSave(false)
    // turns it off.
    dialog.saveOnWhen(false);
    EXPECT_TRUE(dialog.saveButton()->isEnabled()) << "saveOnWhen only turns Save on";
    dialog.setSave(false);
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    dialog.saveOnWhen(true);
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
}

TEST(DetailsDialogTest, SaveAndCloseGoThroughTheCycle)
{
    // Declared ahead of the dialogs, so that it takes their boxes for as long as they live.
    ui::ScopedScriptedPrompt prompt;
    {
        OneBoxDialog dialog;
        dialog.show();
        // The box is still empty and saveRule would answer false, yet the click below reaches the
        // save hook: Save goes by the button's state.
        dialog.setSave(true);
        dialog.saveButton()->click();
        EXPECT_EQ(dialog.saves, 1);
        EXPECT_TRUE(dialog.saveButton()->isEnabled()) << "Save is the dialog's save hook's to turn off";
        // The answer is queued first, because the question comes up inside the close call.
        prompt->queueAnswer(ui::Answer::No);
        dialog.cmdClose_Click();
        EXPECT_EQ(prompt->boxCount(), 1) << "unsaved changes are asked about";
        EXPECT_EQ(prompt->boxes().front().title, QStringLiteral("ZAV - Update Box"));
        EXPECT_EQ(dialog.saves, 1) << "No saves nothing";
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        OneBoxDialog dialog;
        dialog.show();
        dialog.closeButton()->click();
        EXPECT_FALSE(dialog.isVisible()) << "without a close hook the dialog ends";
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    {
        OneBoxDialog dialog(true);
        dialog.show();
        dialog.cmdClose_Click();
        EXPECT_EQ(dialog.closes, 1) << "a close hook of the dialog's own runs instead";
        EXPECT_TRUE(dialog.isVisible());
    }
}

// Overrides the close slot itself instead of passing a hook, and starts the cycle with no hooks at
// all.
class OwnCloseDialog final : public DetailsDialog
{
public:
    OwnCloseDialog() : DetailsDialog(nullptr, "frmOwnClose", QStringLiteral("ZAV - Own Close"))
    {
        const ui::DetailsButtonBar bar = makeButtonBar({});
        ui::stackDetailsDialog(this, new QWidget, new QWidget, bar);
        startCycle(QStringLiteral("ZAV - Own Close"), {});
    }
    void cmdClose_Click() override { ++ownCloses; }
    QPushButton* closeButton() const { return cmdClose_; }
    int ownCloses = 0;
};

TEST(DetailsDialogTest, ADialogsOwnCloseRunsFromItsCloseButton)
{
    OwnCloseDialog dialog;
    dialog.show();
    // Clicking the button, not calling the method, shows that the button is wired to the virtual
    // slot. The override closes nothing, so the dialog stays visible.
    dialog.closeButton()->click();
    EXPECT_EQ(dialog.ownCloses, 1);
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
