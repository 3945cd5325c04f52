// The objective and meeting dialogs and the leadership configuration,
// driven offscreen through their named controls.
#include "ReviewFixture.h"

#include "core/ConfigStores.h"
#include "lists/ConfigState.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "review/MeetingsData.h"
#include "review/ObjectivesData.h"
#include "review/frmZAVConfigLeadership.h"
#include "review/frmZAVDetailsObjectives.h"
#include "review/frmZAVDetailsReview.h"
#include "support/GridTyping.h"

#include <QCheckBox>
#include <QComboBox>
#include "platform/ui/DateEdit.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace zav;

namespace reviewtest {
namespace {

// Finds a control by object name and type together, so a right name with the wrong T also gives
// null. EXPECT_NE is used because ASSERT_* cannot stand in a function that returns a value. The
// test therefore runs on after a miss, and a caller that dereferences the result at once will
// crash after the name is logged.
template <typename T>
T* child(const QWidget& form, const char* name)
{
    T* found = form.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Today as day/month/year, the form of the date stamps in the progress text. The qualified call
// matters: a plain today() in here would find this QString helper itself.
QString today()
{
    return zav::sys::today().toString(QStringLiteral("dd/MM/yyyy"));
}

// The dialogs take no record id as an argument. They read gCurrentObjectiveID or
// gCurrentMeetingID, where 0 means a new record, so a test sets the global before it builds the
// dialog.
class ReviewDialogsTest : public ReviewTest
{
protected:
    // The ids are globals and outlive a test. Without the reset, an id saved by one test would
    // make the next one open an old record instead of a new one.
    void SetUp() override
    {
        ReviewTest::SetUp();
        gCurrentObjectiveID = 0;
        gCurrentMeetingID = 0;
    }
};

// --- objectives ---------------------------------------------------------------------

TEST_P(ReviewDialogsTest, NewObjectiveOpensWithItsDefaultsAndSavesOneTargetLine)
{
    frmZAVDetailsObjectives dialog;
    dialog.show();
    auto* save = child<QPushButton>(dialog, "cmdSave");
    auto* objective = child<QPlainTextEdit>(dialog, "txtObjective");
    auto* progress = child<QPlainTextEdit>(dialog, "txtProgress");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - New Objective"));
    EXPECT_EQ(child<QComboBox>(dialog, "cboPriorityLevel")->currentText(), QStringLiteral("High"));
    // The default target lies 182 days ahead, which is exactly 26 weeks.
    EXPECT_EQ(child<ui::DatePicker>(dialog, "dtpTargetDate")->date(), zav::sys::today().addDays(182));
    EXPECT_EQ(child<ui::DataCombo>(dialog, "sscboZAVSystem")->text(), QStringLiteral("Quality"));
    // isHidden() tells whether the control itself was hidden. isVisible() would also be false for
    // a control whose parent or tab page is not showing.
    EXPECT_TRUE(child<ui::DatePicker>(dialog, "dtpCompletedOn")->isHidden());
    EXPECT_FALSE(save->isEnabled());

    QTest::keyClicks(objective, QStringLiteral("Cut waste"));
    EXPECT_TRUE(save->isEnabled());
    // The text is set without a mouse press in the box, so no visit stamp is added and the only
    // new line is the one written by the save.
    progress->setPlainText(QStringLiteral("typed"));
    save->click();
    EXPECT_EQ(gCurrentObjectiveID, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - Edit Objective")) << "open on the stored objective";
    EXPECT_FALSE(save->isEnabled());
    // The line written by the save goes above what was typed, so the newest entry comes first.
    EXPECT_EQ(progress->toPlainText(), today() + QStringLiteral(" Target date ")
                                           + zav::sys::today().addDays(182).toString(QStringLiteral("dd/MM/yyyy"))
                                           + QStringLiteral(" set by Ada Admin.\ntyped"));
    // The priority is stored as the combo index: Low 0, Medium 1, High 2, Critical 3. The default
    // High is therefore stored as 2.
    EXPECT_EQ(value(QStringLiteral("SELECT PriorityLevel FROM tblZAV_ObjectivesTargets")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_ObjectivesTargets")).toInt(), 1);

    // A second save edits the same row and adds a line only for a change.
    child<QComboBox>(dialog, "cboPriorityLevel")->setCurrentIndex(3);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user.
    // It is emitted by hand so that the dialog sees a user's change.
    emit child<QComboBox>(dialog, "cboPriorityLevel")->activated(3);
    save->click();
    // The first save left its new id in gCurrentObjectiveID, so this one updates that row instead
    // of inserting another.
    EXPECT_EQ(count(QStringLiteral("SELECT ObjectiveID FROM tblZAV_ObjectivesTargets")), 1);
    EXPECT_TRUE(progress->toPlainText().startsWith(today() + QStringLiteral(" Priority set to Critical by Ada Admin.\n")));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_P(ReviewDialogsTest, BlankObjectiveIsRefusedAndNothingIsStored)
{
    frmZAVDetailsObjectives dialog;
    dialog.show();
    // Three blanks are enough to enable Save here. The check for a blank objective comes only when
    // saving, unlike the meeting dialog, where blanks leave Save off.
    QTest::keyClicks(child<QPlainTextEdit>(dialog, "txtObjective"), QStringLiteral("   "));
    auto* save = child<QPushButton>(dialog, "cmdSave");
    ASSERT_TRUE(save->isEnabled());
    save->click();
    // Each entry is the box title and its text joined by a bar, in the order shown: first the
    // reason, then the failed creation.
    EXPECT_EQ(boxes(), (QStringList{"ZAV - Save Objective|You cannot have a blank objective!",
                                    "ZAV - Raise New Objective|Sorry, Objective could not be created."}));
    EXPECT_EQ(gCurrentObjectiveID, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT ObjectiveID FROM tblZAV_ObjectivesTargets")), 0);
    EXPECT_TRUE(save->isEnabled()) << "a failed save keeps Save";
    // The target date line must not appear after a refused save, or a second attempt would carry a
    // history entry for something never stored.
    EXPECT_TRUE(child<QPlainTextEdit>(dialog, "txtProgress")->toPlainText().isEmpty());

    // Close, No: nothing stored and the dialog goes.
    prompt().queueAnswer(ui::Answer::No);
    // The answer has to be queued before the click, because the question is asked while click() is
    // still running.
    child<QPushButton>(dialog, "cmdClose")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT ObjectiveID FROM tblZAV_ObjectivesTargets")), 0);
}

TEST_P(ReviewDialogsTest, CompletedObjectiveIsLockedButForItsPriorityBelowAdministrator)
{
    addObjective({.id = 5, .objective = "Done", .target = "2026-02-01", .completed = "2026-01-30", .priority = 1,
                  .progress = "old note", .outcome = "Met"});
    // Level 1 is just below administrator, which is level 2. The login and the current id both
    // come before the dialog is built, since its locks depend on them.
    logIn(2, QStringLiteral("Olga Officer"), 1);
    gCurrentObjectiveID = 5;
    frmZAVDetailsObjectives dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - Edit Objective"));
    EXPECT_TRUE(child<QPlainTextEdit>(dialog, "txtObjective")->isReadOnly());
    EXPECT_TRUE(child<QPlainTextEdit>(dialog, "txtProgress")->isReadOnly());
    EXPECT_TRUE(child<QPlainTextEdit>(dialog, "txtOutcome")->isReadOnly());
    EXPECT_FALSE(child<ui::DatePicker>(dialog, "dtpTargetDate")->isEnabled());
    EXPECT_FALSE(child<ui::DataCombo>(dialog, "sscboZAVSystem")->isEnabled());
    EXPECT_FALSE(child<ui::DatePicker>(dialog, "dtpCompletedOn")->isHidden());
    auto* priority = child<QComboBox>(dialog, "cboPriorityLevel");
    EXPECT_TRUE(priority->isEnabled());
    EXPECT_EQ(priority->currentText(), QStringLiteral("Medium"));

    // Two presses in a locked box add no stamp.
    QTest::mouseClick(child<QPlainTextEdit>(dialog, "txtProgress")->viewport(), Qt::LeftButton);
    EXPECT_EQ(child<QPlainTextEdit>(dialog, "txtProgress")->toPlainText(), QStringLiteral("old note"));

    // Priority is the one field still open on a completed objective, so this goes through the
    // normal path: choose Low (index 0), then save.
    priority->setCurrentIndex(0);
    emit priority->activated(0);
    child<QPushButton>(dialog, "cmdSave")->click();
    EXPECT_EQ(value(QStringLiteral("SELECT PriorityLevel FROM tblZAV_ObjectivesTargets")).toInt(), 0);
    // The stored text breaks lines with a carriage return and line feed, while the edit box gives
    // back a plain \n. Expectations on the table and on the box therefore differ.
    EXPECT_EQ(value(QStringLiteral("SELECT Progress FROM tblZAV_ObjectivesTargets")).toString(),
              today() + QStringLiteral(" Priority set to Low by Olga Officer.\r\nold note"));
    // Saving a new priority must leave the original completion date alone and not replace it with
    // today.
    EXPECT_EQ(value(QStringLiteral("SELECT DateCompleted FROM tblZAV_ObjectivesTargets")).toString(),
              QStringLiteral("2026-01-30"));
}

TEST_P(ReviewDialogsTest, PressesInTheProgressBoxStartOneDatedLinePerVisit)
{
    addObjective({.id = 6, .objective = "Open", .target = "2026-09-01", .progress = "first"});
    gCurrentObjectiveID = 6;
    frmZAVDetailsObjectives dialog;
    dialog.show();
    auto* progress = child<QPlainTextEdit>(dialog, "txtProgress");
    // A text edit receives mouse events on its viewport, so a click sent to the widget itself
    // would not reach the handling under test.
    QTest::mouseClick(progress->viewport(), Qt::LeftButton);
    QTest::mouseClick(progress->viewport(), Qt::LeftButton);
    // The stamp is the date and two blanks on a line of its own above the old text. The second
    // press in the same visit adds no further stamp.
    EXPECT_EQ(progress->toPlainText(), today() + QStringLiteral("  \nfirst"));
    EXPECT_FALSE(child<QPushButton>(dialog, "cmdSave")->isEnabled()) << "the stamp alone is no change";
    QTest::keyClicks(progress, QStringLiteral("x"));
    EXPECT_EQ(progress->toPlainText(), today() + QStringLiteral(" x\nfirst")) << "typing replaces the second blank";
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdSave")->isEnabled());
    // The flag is down once typed text follows the stamp.
    EXPECT_FALSE(dialog.mbNewProgressLine());
}

TEST_P(ReviewDialogsTest, OutcomeCompletesAndClearingItReopens)
{
    addObjective({.id = 8, .objective = "Open", .target = "2026-09-01"});
    gCurrentObjectiveID = 8;
    frmZAVDetailsObjectives dialog;
    dialog.show();
    auto* outcome = child<QPlainTextEdit>(dialog, "txtOutcome");
    QTest::keyClicks(outcome, QStringLiteral("Met"));
    // Text in the outcome is what completes an objective: the completion date appears as soon as
    // something is typed, and the save stores today's date.
    EXPECT_FALSE(child<ui::DatePicker>(dialog, "dtpCompletedOn")->isHidden());
    child<QPushButton>(dialog, "cmdSave")->click();
    EXPECT_EQ(value(QStringLiteral("SELECT DateCompleted FROM tblZAV_ObjectivesTargets")).toString(),
              zav::sys::today().toString(Qt::ISODate));
    outcome->clear();
    EXPECT_TRUE(child<ui::DatePicker>(dialog, "dtpCompletedOn")->isHidden());
    child<QPushButton>(dialog, "cmdSave")->click();
    // An invalid QVariant is how an empty DateCompleted shows here, so clearing the outcome has
    // removed the date and not merely hidden its control.
    EXPECT_FALSE(value(QStringLiteral("SELECT DateCompleted FROM tblZAV_ObjectivesTargets")).isValid());
    // Reopening leaves a trace in the history. The wording is matched exactly, including the lack
    // of a full stop before the line break.
    EXPECT_TRUE(value(QStringLiteral("SELECT Progress FROM tblZAV_ObjectivesTargets"))
                    .toString()
                    .startsWith(today() + QStringLiteral(" New completion date NULL set by Ada Admin\r\n")));
}

// --- meetings -----------------------------------------------------------------------

TEST_P(ReviewDialogsTest, NewMeetingWithAttendeesIsStoredByItsFirstSave)
{
    // The value comes first and the key second. It is set before the dialog opens, because the
    // location is preselected from it.
    SaveRegSetting(QStringLiteral("Perth"), QStringLiteral("CreateLocation"));
    frmZAVDetailsReview dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - New Review Meeting"));
    // The start time defaults to the current hour with the minutes dropped, so 14:37 would give
    // 14:00.
    EXPECT_EQ(child<QLineEdit>(dialog, "txtSheduledTime")->text(),
              zav::sys::timeNow().toString(QStringLiteral("HH")) + QStringLiteral(":00"));
    EXPECT_EQ(child<QLineEdit>(dialog, "txtDuration")->text(), QStringLiteral("30"));
    EXPECT_EQ(child<ui::DataCombo>(dialog, "sscboMeetingTypes")->text(), QStringLiteral("Board Review"));
    EXPECT_EQ(child<ui::DataCombo>(dialog, "sscboZAVSystem")->text(), QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(child<ui::DataCombo>(dialog, "sscboLocation")->text(), QStringLiteral("Perth"));
    for (const char* name : {"cmdSave", "cmdSendNotice", "cmdSendMinutes"})
        EXPECT_FALSE(child<QPushButton>(dialog, name)->isEnabled()) << name;
    auto* reference = child<QLineEdit>(dialog, "txtMeetingName");
    QTest::keyClicks(reference, QStringLiteral(" \t "));
    EXPECT_FALSE(child<QPushButton>(dialog, "cmdSave")->isEnabled()) << "blanks only";
    QTest::keyClicks(reference, QStringLiteral("MR-1"));
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdSave")->isEnabled());

    auto* users = child<QListWidget>(dialog, "lstUserList");
    ASSERT_EQ(users->count(), 3);
    EXPECT_EQ(users->item(0)->text(), QStringLiteral("Ada Admin"));
    users->item(0)->setCheckState(Qt::Checked);
    users->item(2)->setCheckState(Qt::Checked);
    // The second click repeats the invitation with the same two users ticked, to show that those
    // already in the grid are skipped.
    child<QPushButton>(dialog, "cmdInviteAttendee(0)")->click();
    child<QPushButton>(dialog, "cmdInviteAttendee(0)")->click();
    auto* grid = child<ui::DataGrid>(dialog, "ssgrdAttendeesList");
    ASSERT_EQ(grid->rowCount(), 2) << "no user twice";
    EXPECT_EQ(grid->cell(0, QStringLiteral("EmailAddress")), QStringLiteral("ada@example.com"));
    EXPECT_EQ(grid->cell(1, QStringLiteral("UserRole")), QStringLiteral("Clerk"));
    // A Tag of -1 counts as ticked. Button (1) removes the ticked rows, so only the second
    // attendee goes and Ada stays.
    grid->setCell(1, QStringLiteral("Tag"), QStringLiteral("-1"));
    child<QPushButton>(dialog, "cmdInviteAttendee(1)")->click();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT fUserID FROM tblZAV_MeetingAttendees")), 0) << "unsaved: in the grid only";

    // The meeting row has to be stored first, as the attendees need its id. This one click
    // therefore creates meeting 1 and then writes the grid's remaining row under it.
    child<QPushButton>(dialog, "cmdSave")->click();
    EXPECT_EQ(gCurrentMeetingID, 1);
    EXPECT_EQ(dialog.meeting().MeetingID, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - Edit Review Meeting")) << "open on the stored meeting";
    // The name was typed after leading blanks and is stored without them.
    EXPECT_EQ(value(QStringLiteral("SELECT MeetingName FROM tblZAV_Meetings WHERE MeetingID = 1")).toString(),
              QStringLiteral("MR-1"));
    EXPECT_EQ(value(QStringLiteral("SELECT fLocationID FROM tblZAV_Meetings WHERE MeetingID = 1")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT fUserID FROM tblZAV_MeetingAttendees WHERE fMeetingID = 1")).toInt(), 1);
    // A successful save remembers the location for the next new meeting.
    EXPECT_EQ(GetRegSetting(QStringLiteral("CreateLocation")), QStringLiteral("Perth"));
    EXPECT_TRUE(ui::GridModel::isCheckedText(grid->cell(0, QStringLiteral("Tag")))) << "reloaded rows come tagged";
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdSendNotice")->isEnabled()) << "an administrator";
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();

    // Saved: attendees are stored as they are added.
    users->item(1)->setCheckState(Qt::Checked);
    child<QPushButton>(dialog, "cmdInviteAttendee(0)")->click();
    // The earlier ticks on items 0 and 2 are still set. Ada is already stored, so this click adds
    // items 1 and 2, which makes three rows and not two.
    EXPECT_EQ(count(QStringLiteral("SELECT fUserID FROM tblZAV_MeetingAttendees WHERE fMeetingID = 1")), 3);
}

TEST_P(ReviewDialogsTest, AFailedSaveStoresNoAttendeesAndKeepsSave)
{
    // With every meeting type inactive the dialog has none to preselect, which makes the save fail
    // on a missing type although the name is filled in.
    conn().exec(QStringLiteral("UPDATE tblZAV_MeetingTypes SET Active = 0"));
    frmZAVDetailsReview dialog;
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(dialog, "txtMeetingName"), QStringLiteral("MR-X"));
    auto* users = child<QListWidget>(dialog, "lstUserList");
    users->item(0)->setCheckState(Qt::Checked);
    child<QPushButton>(dialog, "cmdInviteAttendee(0)")->click();
    child<QPushButton>(dialog, "cmdSave")->click();
    EXPECT_EQ(gCurrentMeetingID, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT MeetingID FROM tblZAV_Meetings")), 0);
    // The invited user sits in the grid at this point. Writing attendees before the meeting is
    // accepted would leave rows that belong to no meeting.
    EXPECT_EQ(count(QStringLiteral("SELECT fUserID FROM tblZAV_MeetingAttendees")), 0);
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdSave")->isEnabled());
    EXPECT_EQ(boxes(), QStringList{"ZAV - Save Review Meeting|Please choose a Meeting Type."});
    // The location is remembered only by a save that succeeds.
    EXPECT_TRUE(GetRegSetting(QStringLiteral("CreateLocation")).isEmpty());
}

TEST_P(ReviewDialogsTest, StartTimeKeysAndLeaving)
{
    frmZAVDetailsReview dialog;
    dialog.show();
    auto* time = child<QLineEdit>(dialog, "txtSheduledTime");
    time->clear();
    // Keys are filtered one at a time: digits, the colon, the blank and the letters of AM pass,
    // and the x is swallowed without a box.
    QTest::keyClicks(time, QStringLiteral("08:0x0 AM"));
    EXPECT_EQ(time->text(), QStringLiteral("08:00 AM")) << "x is dropped";
    auto* duration = child<QLineEdit>(dialog, "txtDuration");
    duration->clear();
    QTest::keyClicks(duration, QStringLiteral("4a5"));
    EXPECT_EQ(duration->text(), QStringLiteral("45"));
    // setText() bypasses the key filter, so an impossible time can get in. The leaving handler is
    // then called directly, which spares the test a real change of focus.
    time->setText(QStringLiteral("25:99"));
    dialog.txtSheduledTime_LostFocus();
    // The box goes back to the last valid entry, 08:00 AM, and not to the time the dialog opened
    // with.
    EXPECT_EQ(time->text(), QStringLiteral("08:00 AM"));
    EXPECT_EQ(boxes(), QStringList{"ZAV - Meeting Time|Invaliud time entered."});
}

TEST_P(ReviewDialogsTest, LocksFollowTheLevelAndTheMeetingsState)
{
    addMeeting({.id = 3, .name = "Held", .heldOn = "2026-03-01", .keyPoints = "Agreed"});
    addAttendee(3, 2);
    addMeeting({.id = 4, .type = 2, .name = "Planned"});
    // One row per combination of user level and meeting. The flags say whether the general fields,
    // the key points, Send Notice and Send Minutes should be open.
    struct Case
    {
        int level;
        int meeting;
        bool fieldsOpen;
        bool keyPointsOpen;
        bool notice;
        bool minutes;
    };
    // Level 0 may change nothing. Level 1 may edit a planned meeting, but once it is held only the
    // key points and the minutes stay open. Level 2 keeps everything open even for a held meeting,
    // and is the only level here that may send a notice.
    for (const Case& c : {Case{0, 4, false, false, false, false}, Case{1, 3, false, true, false, true},
                          Case{1, 4, true, true, false, false}, Case{2, 3, true, true, true, true}}) {
        logIn(c.level + 1, QStringLiteral("Someone"), c.level);
        gCurrentMeetingID = c.meeting;
        // A fresh dialog is built for each case, after the login and the id are set. It is not
        // shown, because the record and the locks are already in place when the constructor
        // returns.
        frmZAVDetailsReview dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - Edit Review Meeting"));
        const std::string label = "level " + std::to_string(c.level) + " meeting " + std::to_string(c.meeting);
        EXPECT_EQ(!child<QLineEdit>(dialog, "txtMeetingName")->isReadOnly(), c.fieldsOpen) << label;
        EXPECT_EQ(child<ui::DataCombo>(dialog, "sscboMeetingTypes")->isEnabled(), c.fieldsOpen) << label;
        EXPECT_EQ(child<QCheckBox>(dialog, "chkMeetingCancelled")->isEnabled(), c.fieldsOpen) << label;
        EXPECT_EQ(child<QPushButton>(dialog, "cmdInviteAttendee(0)")->isEnabled(), c.fieldsOpen) << label;
        EXPECT_EQ(!child<QPlainTextEdit>(dialog, "txtKeyPoints")->isReadOnly(), c.keyPointsOpen) << label;
        EXPECT_EQ(child<QPushButton>(dialog, "cmdSendNotice")->isEnabled(), c.notice) << label;
        EXPECT_EQ(child<QPushButton>(dialog, "cmdSendMinutes")->isEnabled(), c.minutes) << label;
        // Loading a record fills the same controls a user edits, and that must not count as a
        // change.
        EXPECT_FALSE(child<QPushButton>(dialog, "cmdSave")->isEnabled()) << label;
    }
}

TEST_P(ReviewDialogsTest, CancellingAndHelpTopics)
{
    addMeeting({.id = 5, .name = "To cancel", .heldOn = "2026-03-01"});
    gCurrentMeetingID = 5;
    frmZAVDetailsReview dialog;
    dialog.show();
    // The stored 2026-03-01 is held in the dialog day first, so this is 1 March.
    EXPECT_EQ(dialog.meeting().HeldOn, QStringLiteral("01/03/2026"));
    EXPECT_FALSE(child<ui::DatePicker>(dialog, "dtpHeldOn")->isHidden());
    child<QCheckBox>(dialog, "chkMeetingCancelled")->click();
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdSave")->isEnabled());
    child<QPushButton>(dialog, "cmdSave")->click();
    EXPECT_EQ(value(QStringLiteral("SELECT Cancelled FROM tblZAV_Meetings WHERE MeetingID = 5")).toInt(), 1);
    // Cancelling also clears the held date, so a meeting is not stored as both cancelled and held.
    EXPECT_FALSE(value(QStringLiteral("SELECT HeldOn FROM tblZAV_Meetings WHERE MeetingID = 5")).isValid());
    child<QTabWidget>(dialog, "sstabReviewMeeting")->setCurrentIndex(1);
    EXPECT_EQ(dialog.helpContext(), 420);
    gCurrentMeetingID = 0;
    frmZAVDetailsReview fresh;
    child<QTabWidget>(fresh, "sstabReviewMeeting")->setCurrentIndex(1);
    // The same tab has its own help topic for a new meeting: 420 for a stored one, 430 here.
    EXPECT_EQ(fresh.helpContext(), 430);
    child<QTabWidget>(fresh, "sstabReviewMeeting")->setCurrentIndex(2);
    EXPECT_EQ(fresh.helpContext(), 1490);
}

// --- configuration ------------------------------------------------------------------

TEST_P(ReviewDialogsTest, ConfigurationListsSavesAndCancels)
{
    // The three rows test the list's filter. ArisingFrom 1 and 0 are listed and 3 is not, while
    // the inactive General still appears, so being inactive does not hide a type.
    insert(QStringLiteral("tblZAV_ActionsType"), {{"ActionTypeID", 1}, {"ActionType", "Review item"}, {"ArisingFrom", 1}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ActionsType"), {{"ActionTypeID", 2}, {"ActionType", "General"}, {"ArisingFrom", 0}, {"Active", 0}});
    insert(QStringLiteral("tblZAV_ActionsType"), {{"ActionTypeID", 3}, {"ActionType", "Incident only"}, {"ArisingFrom", 3}, {"Active", 1}});
    frmZAVConfigLeadership dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAV - Configure Leadership & Commitment"));
    auto* types = child<ui::DataGrid>(dialog, "ssgrdMeetingTypes");
    auto* actions = child<ui::DataGrid>(dialog, "ssgrdActionsTypeList");
    // columnAtPosition() turns a place on screen into a column index, so this checks the displayed
    // order and not the order of the data.
    EXPECT_EQ(types->columnName(types->columnAtPosition(0)), QStringLiteral("Active"));
    EXPECT_EQ(types->cell(0, QStringLiteral("MeetingType")), QStringLiteral("Board Review"));
    EXPECT_EQ(types->cell(0, QStringLiteral("Period")), QStringLiteral("Years"));
    QStringList names;
    // The names are collected first, so the checks do not depend on the order of the rows.
    for (int r = 0; r < actions->rowCount(); ++r)
        names << actions->cell(r, QStringLiteral("ActionType"));
    EXPECT_TRUE(names.contains(QStringLiteral("Review item")));
    EXPECT_TRUE(names.contains(QStringLiteral("General")));
    EXPECT_FALSE(names.contains(QStringLiteral("Incident only")));
    auto* save = child<QPushButton>(dialog, "cmdSave");
    EXPECT_FALSE(save->isEnabled());

    // A changed row: 8 Weeks comes back as 2 Months.
    types->setCell(0, QStringLiteral("Frequency"), QStringLiteral("8"));
    types->setCell(0, QStringLiteral("Period"), QStringLiteral("Weeks"));
    // setCell() changes the grid from code, so the test itself marks the first tab as changed and
    // enables the buttons, as a user's edit would.
    gConfigTabDirty[0] = -1;
    save->setEnabled(true);
    child<QPushButton>(dialog, "cmdCancel")->setEnabled(true);
    dialog.cmdSave_Click();
    EXPECT_EQ(value(QStringLiteral("SELECT FrequencyInWeeks FROM tblZAV_MeetingTypes WHERE MeetingTypeID = 1")).toInt(), 8);
    // Only a number of weeks is stored, so the unit is chosen again on reload: 8 weeks is shown as
    // 2 months of four weeks each.
    EXPECT_EQ(types->cell(0, QStringLiteral("Frequency")), QStringLiteral("2"));
    EXPECT_EQ(types->cell(0, QStringLiteral("Period")), QStringLiteral("Months"));
    EXPECT_FALSE(save->isEnabled());

    types->setCell(1, QStringLiteral("MeetingType"), QStringLiteral("Changed"));
    dialog.cmdCancel_Click();
    // The unsaved name is dropped and the row shows its stored one again.
    EXPECT_EQ(types->cell(1, QStringLiteral("MeetingType")), QStringLiteral("Toolbox"));
    EXPECT_EQ(frmZAVConfigLeadership::HelpContextOf(0), 460);
    EXPECT_EQ(frmZAVConfigLeadership::HelpContextOf(1), 470);
    EXPECT_EQ(count(QStringLiteral("SELECT ActionTypeID FROM tblZAV_ActionsType")), 3);
}

// Letters typed into a number cell are refused with a box, as an impossible
// date is, and the cell and the stored type keep their number.
TEST_P(ReviewDialogsTest, LettersTypedIntoANumberCellAreRefusedAndNothingChanges)
{
    frmZAVConfigLeadership dialog;
    dialog.show();
    // The next steps type into the grid, which needs a window that is really up, so the test stops
    // here if it never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* types = child<ui::DataGrid>(dialog, "ssgrdMeetingTypes");
    // The old values are read from the grid because the refusal text has to quote them.
    const QString every = types->cell(0, QStringLiteral("Frequency"));
    const QString notice = types->cell(0, QStringLiteral("NoticeInDays"));
    ASSERT_FALSE(every.isEmpty());
    const QVariant storedWeeks = value(QStringLiteral("SELECT FrequencyInWeeks FROM tblZAV_MeetingTypes WHERE MeetingTypeID = 1"));

    // RetypeCell goes through the cell's editor, so the input check runs. A plain setCell(), as
    // used in the test above, would not show it.
    zavtest::RetypeCell(types, 0, QStringLiteral("Frequency"), QStringLiteral("two"));
    ASSERT_EQ(prompt().boxes().size(), 1);
    // The message names the column by its heading, so Frequency appears as Every and NoticeInDays
    // as Notice.
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("\"two\" is not a number; Every stays %1.").arg(every));
    EXPECT_EQ(prompt().lastBox().icon, ui::Icon::Exclamation);
    EXPECT_EQ(types->cell(0, QStringLiteral("Frequency")), every);
    // A leading digit does not help: 7d is refused whole and not cut down to 7. If the cell was
    // blank before, the message calls its old value empty.
    zavtest::RetypeCell(types, 0, QStringLiteral("NoticeInDays"), QStringLiteral("7d"));
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("\"7d\" is not a number; Notice stays %1.")
                                           .arg(notice.isEmpty() ? QStringLiteral("empty") : notice));
    EXPECT_EQ(types->cell(0, QStringLiteral("NoticeInDays")), notice);

    // A number passes and is stored as typed.
    zavtest::RetypeCell(types, 0, QStringLiteral("NoticeInDays"), QStringLiteral("14"));
    // Still the two boxes from the refused entries, so 14 was accepted without a message.
    EXPECT_EQ(prompt().boxes().size(), 2);
    dialog.cmdSave_Click();
    EXPECT_EQ(value(QStringLiteral("SELECT NoticeInDays FROM tblZAV_MeetingTypes WHERE MeetingTypeID = 1")).toInt(), 14);
    // Saving the row rewrites neither the refused text nor a converted frequency: the weeks are
    // the same as before.
    EXPECT_EQ(value(QStringLiteral("SELECT FrequencyInWeeks FROM tblZAV_MeetingTypes WHERE MeetingTypeID = 1")), storedWeeks);
}

}  // namespace

// TEST_P only defines the test bodies. They run once for each parameter supplied here, and without
// this line none of them would run.
ZAV_INSTANTIATE_DB_TEST(ReviewDialogsTest);

}  // namespace reviewtest

