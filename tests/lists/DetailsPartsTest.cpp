// The widgets the details dialogs share, driven as a user drives them in a
// bare dialog of their own, on both engines.
#include "core/DetailsDialogCycle.h"
#include "lists/DetailsParts.h"
#include "lists/ReferenceLists.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/WidgetHelpers.h"
#include "support/RegisterFixture.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace zav;

namespace {

// A dialog with a Save button, its save cycle and what the parts report.
class DetailsPartsTest : public zavtest::RegisterTest
{
protected:
    // Builds the bare dialog with its Save button only. The parts under test are added by the
    // derived fixtures or by the test itself, and the dialog is shown after that.
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        dialog = std::make_unique<QDialog>();
        layout = new QVBoxLayout(dialog.get());
        save = ui::named<QPushButton>("cmdSave", QStringLiteral("&Save"));
        layout->addWidget(save);
    }

    void TearDown() override
    {
        // The cycle was given the Save button, which the dialog owns, so it goes before the dialog
        // does. The database fixture is taken down last.
        cycle.reset();
        dialog.reset();
        RegisterTest::TearDown();
    }

    // The cycle is made after the parts, as the dialogs make theirs.
    void makeCycle()
    {
        // The hooks are left empty: the tests look only at whether Save becomes enabled, and
        // nothing is stored through the cycle.
        cycle = std::make_unique<DetailsDialogCycle>(save, QStringLiteral("ZAV - Update"), DetailsDialogCycle::Hooks{});
        // The parts are handed this member at a time when no cycle has been made for them yet, so
        // it has to be set as soon as there is one.
        cyclePointer = cycle.get();
    }

    // Sends a focus-out event straight to the widget, so the test can choose the reason and does
    // not depend on which window is active. The widget's real focus does not change. The event may
    // live on the stack because sendEvent handles it before returning.
    static void leave(QWidget* box, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(box, &out);
    }

    // Owns the layout, the Save button and the widgets added to the layout; the raw pointers below
    // are borrowed and end with it.
    std::unique_ptr<QDialog> dialog;
    QVBoxLayout* layout = nullptr;
    QPushButton* save = nullptr;
    std::unique_ptr<DetailsDialogCycle> cycle;
    DetailsDialogCycle* cyclePointer = nullptr;
};

// ---------------------------------------------------------------- tracking box

class TrackingBoxTest : public DetailsPartsTest
{
protected:
    // Places the box, its tracking part and a new cycle in the dialog. The flag decides whether
    // leaving the box arms the stamp again.
    void make(bool againAfterLeaving)
    {
        box = ui::named<QPlainTextEdit>("txtTracking");
        // The old note is set before textChanged is connected, so it does not count as an edit.
        box->setPlainText(QStringLiteral("10/01/2026 Noted"));
        layout->addWidget(box);
        // A fixed date makes the expected text exact. Its two trailing blanks matter: one stays as
        // the separator and the other is selected for the user to type over.
        tracking = new TrackingBox(box, cyclePointer,
                                   {.stamp = [] { return QStringLiteral("17/12/2026  "); },
                                    .stampAgainAfterLeaving = againAfterLeaving});
        makeCycle();
        // Typing counts as an edit; the stamp must not.
        QObject::connect(box, &QPlainTextEdit::textChanged, [this] { cycle->edited(DetailsDialogCycle::Trigger::Rule); });
        dialog->show();
    }
    // A text edit receives its mouse events on the viewport, so the click goes there and not to
    // the box itself.
    void click() { QTest::mouseClick(box->viewport(), Qt::LeftButton); }

    QPlainTextEdit* box = nullptr;
    TrackingBox* tracking = nullptr;
};

TEST_P(TrackingBoxTest, TheFirstClickStampsTheDateWithTheNotesPlaceSelected)
{
    make(false);
    click();
    // The stamp goes on a new line above the older note, so the latest entry stands first.
    EXPECT_EQ(box->toPlainText(), QStringLiteral("17/12/2026  \n10/01/2026 Noted"));
    EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral(" ")) << "the second blank, replaced by typing";
    EXPECT_FALSE(save->isEnabled()) << "the stamp is no edit of the user's";
    // The first letter replaces the selected blank, which leaves a single one between the date and
    // "Rang Bob".
    QTest::keyClicks(box, QStringLiteral("Rang Bob"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("17/12/2026 Rang Bob\n10/01/2026 Noted"));
    EXPECT_TRUE(save->isEnabled());
    // The first click used up the arming, so this one only places the cursor.
    click();
    EXPECT_EQ(box->toPlainText().count(QStringLiteral("17/12/2026")), 1) << "one stamp per arming";
}

// The notes are the dialog's to store, with its save: leaving the box keeps
// them as typed and still to be saved.
TEST_P(TrackingBoxTest, LeavingKeepsTheNotesUnsavedAndRearmsOnlyWhenAsked)
{
    // Both settings run in the same dialog, each with a box of its own.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "stamps after each leaving" : "stamps once");
        make(again);
        click();
        QTest::keyClicks(box, QStringLiteral("Rang Bob"));
        leave(box);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("17/12/2026 Rang Bob\n10/01/2026 Noted"));
        EXPECT_TRUE(save->isEnabled());
        click();
        // With the setting on, leaving has armed the box again and the click adds a second stamp;
        // with it off, the count stays at 1.
        EXPECT_EQ(box->toPlainText().count(QStringLiteral("17/12/2026")), again ? 2 : 1);
        // An explicit rearm works in both modes and adds one stamp more: 3 with the setting on, 2
        // with it off.
        tracking->rearm();
        click();
        EXPECT_EQ(box->toPlainText().count(QStringLiteral("17/12/2026")), again ? 3 : 2) << "a new load rearms";
        // Deleting the box also takes it out of the layout, so the next round starts with one box
        // and no old text.
        delete box;
    }
}

TEST_P(TrackingBoxTest, ALockedBoxIsNotStampedAndAPopupIsNoLeaving)
{
    // Needs the mode that rearms on leaving; in the other one the last check would hold whatever
    // the focus reason was.
    make(true);
    box->setReadOnly(true);
    click();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("10/01/2026 Noted"));
    // A click on a read-only box does not use up the arming, so the first click after unlocking
    // still stamps.
    EXPECT_TRUE(tracking->armed());
    box->setReadOnly(false);
    click();
    ASSERT_FALSE(tracking->armed());
    leave(box, Qt::PopupFocusReason);
    leave(box, Qt::ActiveWindowFocusReason);
    EXPECT_FALSE(tracking->armed()) << "a menu or another window takes the focus for a moment only";
}

// ---------------------------------------------------------------- person box

class NamePairTest : public DetailsPartsTest
{
protected:
    // Adds two users whose names start with different letters, so that one typed letter is enough
    // to tell them apart.
    void SetUp() override
    {
        DetailsPartsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(1, QStringLiteral("Ann Admin"), QStringLiteral("ann@zavora.org"), 2);
        addUser(5, QStringLiteral("Bob Stone"), QStringLiteral("bob@zavora.org"), 0, QStringLiteral("Foreman"));
        pair = new NamePair("txtIssuedTo", cyclePointer, dialog.get());
        layout->addWidget(pair->box());
        layout->addWidget(pair->copy());
        // Each hook writes its name into events, so a test can check which hooks ran and in what
        // order.
        pair->setHooks({.completed = [this](const QString& name) { events << QStringLiteral("completed ") + name; },
                        .unknown = [this] { events << QStringLiteral("unknown"); },
                        .takenBack = [this] { events << QStringLiteral("taken back"); },
                        .after = [this] { events << QStringLiteral("after"); },
                        .selectOnClick = true});
        makeCycle();
        dialog->show();
        pair->box()->setFocus();
    }

    NamePair* pair = nullptr;
    QStringList events;
};

TEST_P(NamePairTest, TheBoxAndItsHiddenTwinCarryTheFormNames)
{
    EXPECT_EQ(pair->box()->objectName(), QStringLiteral("txtIssuedTo"));
    EXPECT_EQ(pair->copy()->objectName(), QStringLiteral("txtIssuedToCopy"));
    // isHidden is tested because it reports that the widget itself was hidden, not merely that a
    // parent is not on screen.
    EXPECT_TRUE(pair->copy()->isHidden());
}

TEST_P(NamePairTest, EachKeyCompletesTheTypedTextToAUserName)
{
    // "B" is completed to "Bob Stone" with "ob Stone" selected; "o" replaces that selection and
    // the text is completed again. The twin keeps just the typed "Bo".
    QTest::keyClicks(pair->box(), QStringLiteral("Bo"));
    EXPECT_EQ(pair->box()->text(), QStringLiteral("Bob Stone"));
    EXPECT_EQ(pair->box()->selectedText(), QStringLiteral("b Stone")) << "typing on replaces the rest";
    EXPECT_EQ(pair->copy()->text(), QStringLiteral("Bo"));
    // Two keys were typed and each one reports, so only the last two events are looked at: the
    // completion first, then "after".
    EXPECT_EQ(events.last(), QStringLiteral("after"));
    EXPECT_EQ(events.at(events.size() - 2), QStringLiteral("completed Bob Stone"));

    events.clear();
    // Backspace removes the selected rest and leaves "Bo". Completing again at this point would
    // put the letters straight back, and the user could not shorten the name.
    QTest::keyClick(pair->box(), Qt::Key_Backspace);
    EXPECT_EQ(pair->box()->text(), QStringLiteral("Bo"));
    EXPECT_EQ(events, QStringList{QStringLiteral("taken back")}) << "no completion while taking letters back";

    events.clear();
    // "Box" begins no user's name, so the text stays as typed and "unknown" is reported in place
    // of a completion.
    QTest::keyClicks(pair->box(), QStringLiteral("x"));
    EXPECT_EQ(pair->box()->text(), QStringLiteral("Box"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("unknown"), QStringLiteral("after")}));
}

TEST_P(NamePairTest, ALockedBoxOrALoadingDialogCompletesNothing)
{
    pair->box()->setReadOnly(true);
    // Shift changes no text, and the letter after it is refused by the read-only box; neither may
    // reach the hooks.
    QTest::keyClick(pair->box(), Qt::Key_Shift);
    QTest::keyClicks(pair->box(), QStringLiteral("A"));
    EXPECT_TRUE(events.isEmpty());

    pair->box()->setReadOnly(false);
    {
        // The dialog counts as loading for as long as this object lives, hence the inner block.
        // The letter is accepted, but it is not completed to "Ann Admin".
        DetailsDialogCycle::Loading loading(*cycle);
        QTest::keyClicks(pair->box(), QStringLiteral("A"));
    }
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(pair->box()->text(), QStringLiteral("A"));
}

TEST_P(NamePairTest, AClickSelectsTheWholeName)
{
    pair->box()->setText(QStringLiteral("Ann Admin"));
    // Starts with nothing selected, so the selection checked below can only come from the click.
    pair->box()->deselect();
    QTest::mouseClick(pair->box(), Qt::LeftButton);
    EXPECT_EQ(pair->box()->selectedText(), QStringLiteral("Ann Admin"));
}

// ---------------------------------------------------------------- job search

class JobFinderTest : public DetailsPartsTest
{
protected:
    void SetUp() override
    {
        DetailsPartsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addPlaces();
        // A second job besides the one with ID 6, so that a search has something else to find.
        addJob(7, QStringLiteral("J-200"), QStringLiteral("Tunnel"));
        // The list shows the Project column, while ProjectNo carries the number handed to the
        // search.
        jobs = ui::namedCombo("sscboJobList", {ui::gridColumn("ProjectID"), ui::gridColumn("ProjectNo", "Job No", 1260),
                                               ui::gridColumn("ProjectName"), ui::gridColumn("ClientName"),
                                               ui::gridColumn("Active"), ui::gridColumn("Project")},
                              QStringLiteral("Project"));
        page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(jobs);
        layout->addWidget(page);
        // The finder gets a function that returns the current search member, so a test can set or
        // change the search after SetUp. While it is not set, there is no search to run.
        finder = new JobFinder(
            jobs, [this] { return search; }, cyclePointer, dialog.get());
        finder->watchPage(page);
        pageLayout->addWidget(finder->picture());
        makeCycle();
        QObject::connect(jobs, &QComboBox::currentIndexChanged, [this] { cycle->edited(DetailsDialogCycle::Trigger::Rule); });
        {
            // The index signal is already connected, so filling the list and choosing job 6 would
            // count as an edit without this guard.
            DetailsDialogCycle::Loading loading(*cycle);
            GetProjects(*jobs, 6, QString(), true, true);
        }
        dialog->show();
    }

    ui::DataCombo* jobs = nullptr;
    QWidget* page = nullptr;
    JobFinder* finder = nullptr;
    JobFinder::Search search;
};

TEST_P(JobFinderTest, TheClickSearchesFromTheChosenJobAndChoosesTheFoundOne)
{
    EXPECT_EQ(finder->picture()->objectName(), QStringLiteral("imgFindJob"));
    EXPECT_EQ(finder->picture()->toolTip(), QStringLiteral("Click to Search Jobs "));
    QList<std::pair<int, QString>> asked;
    // Stands in for the search window: it records the job it was started from and answers with the
    // number of the job found.
    search = [&asked](int id, const QString& number) {
        asked << std::pair{id, number};
        return QStringLiteral("J-200");
    };
    QTest::mouseClick(finder->picture(), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    // The search starts from job 6, number J-100. The returned J-200 is then matched to the job
    // with ID 7.
    EXPECT_EQ(asked.first(), (std::pair{6, QStringLiteral("J-100")}));
    EXPECT_EQ(jobs->currentId(), 7);
    EXPECT_FALSE(save->isEnabled()) << "listing the jobs again is no edit";
}

TEST_P(JobFinderTest, NoSearchOrALockedListLeavesTheJob)
{
    int asked = 0;
    // The tests here call click() directly, because Qt does not deliver mouse clicks to a disabled
    // widget and the finder's own check would not be reached.
    finder->click();
    EXPECT_EQ(jobs->currentId(), 6) << "no search in this installation";
    search = [&asked](int, const QString&) {
        ++asked;
        return QStringLiteral("J-200");
    };
    // The list and the picture are disabled one after the other, each with the other enabled, so
    // that either lock alone has to stop the search.
    jobs->setEnabled(false);
    finder->click();
    jobs->setEnabled(true);
    finder->picture()->setEnabled(false);
    finder->click();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(jobs->currentId(), 6);
}

TEST_P(JobFinderTest, ThePointerOverThePictureFramesIt)
{
    QLabel* picture = finder->picture();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(picture, &enter);
    EXPECT_EQ(picture->frameShape(), QFrame::Box);
    EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // A move over the surrounding page has to clear the frame even when the picture gets no leave
    // event.
    QApplication::sendEvent(page, &move);
    EXPECT_EQ(picture->frameShape(), QFrame::NoFrame) << "the rest of the page takes the frame away";
    // Frames the picture again, so that the leave event is tested on its own.
    QApplication::sendEvent(picture, &enter);
    QEvent away(QEvent::Leave);
    QApplication::sendEvent(picture, &away);
    EXPECT_EQ(picture->frameShape(), QFrame::NoFrame);
}

TEST_P(JobFinderTest, ThePictureShowsOnlyForTheVaultsJobsOnTheServer)
{
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET UseNRVJobs = 1"));
    // Turning the setting on is not enough; the picture stays hidden until a vault name is stored
    // as well.
    finder->showWhenVaultJobs();
    EXPECT_TRUE(finder->picture()->isHidden()) << "no vault named";
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET UseNRVVaultName = 'Vault'"));
    finder->showWhenVaultJobs();
    // With both settings in place the engine decides: still hidden on SQLite, shown on the server
    // database.
    EXPECT_EQ(finder->picture()->isHidden(), engine() == db::Engine::SQLite) << "the file database has no vault jobs";
}

// ---------------------------------------------------------------- reference

TEST_P(DetailsPartsTest, LeavingATakenReferenceSaysSoAndKeepsTheBox)
{
    auto* reference = ui::named<QLineEdit>("txtReference");
    layout->addWidget(reference);
    QStringList checked;
    // The function given here returns true when the reference is free; "IR-7" plays the one
    // already taken.
    checkReferenceOnLeaving(
        reference,
        [&checked](const QString& text) {
            checked << text;
            return text != QLatin1String("IR-7");
        },
        QStringLiteral("IR Reference already exists!"));
    dialog->show();

    // The blanks around "IR-8" are cut off before the check, so they cannot make a taken reference
    // look new.
    reference->setText(QStringLiteral(" IR-8 "));
    leave(reference);
    EXPECT_EQ(checked, QStringList{QStringLiteral("IR-8")}) << "checked trimmed";
    EXPECT_EQ(prompt().boxCount(), 0);

    reference->setText(QStringLiteral("IR-7"));
    leave(reference);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Check Reference|IR Reference already exists!")});

    // The box still holds the taken reference, so a check at this point would raise the count to 3
    // and show the message again.
    leave(reference, Qt::PopupFocusReason);
    EXPECT_EQ(checked.size(), 2) << "a menu of our own is no leaving";
}

// The derived fixtures are suites of their own for GoogleTest, so each needs its own
// instantiation; this one covers only the tests written directly on the base fixture.
ZAV_INSTANTIATE_DB_TEST(DetailsPartsTest);
ZAV_INSTANTIATE_DB_TEST(TrackingBoxTest);
ZAV_INSTANTIATE_DB_TEST(NamePairTest);
ZAV_INSTANTIATE_DB_TEST(JobFinderTest);

}  // namespace
