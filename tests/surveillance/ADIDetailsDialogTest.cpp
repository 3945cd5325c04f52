// The activity details dialog driven through its named controls on both
// engines, its boxes answered by a scripted prompt, its meeting requests
// received by the SMTP test server.
#include "PlanFixture.h"

#include "core/ConfigStores.h"
#include "lists/ConfigState.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "support/DialogDriver.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GridModel.h"
#include "surveillance/ADIDetailsRules.h"
#include "surveillance/frmZAVDetailsADI.h"
#include "tests/platform/mail/MailSupport.h"

#include <QCheckBox>
#include "platform/ui/DateEdit.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace zav;
using namespace plantest;

namespace {

// Joins the seeded database of PlanTest to the driver that finds controls by name. A test seeds
// its rows, logs someone in where the officer will not do, calls open() and works the controls. It
// then reads the outcome from the controls, from the boxes shown and from the tables.
class ADIDetailsDialogTest : public PlanTest, protected zavtest::DialogDriver<frmZAVDetailsADI>
{
protected:
    // The three users have levels 2, 1 and 0. Tests start as the officer; one that needs another
    // level logs in again before open(), so that the dialog is built for that level.
    void seedPlan() override
    {
        addTypes();
        setPrefix(QStringLiteral("ADI-%YY%-"));
        addUser(1, QStringLiteral("Ada Admin"), QStringLiteral("ada@zavora.org"), 2, QStringLiteral("Manager"));
        addUser(2, QStringLiteral("Olga Officer"), QStringLiteral("olga@zavora.org"), 1, QStringLiteral("QA Lead"));
        addUser(3, QStringLiteral("Uma User"), QStringLiteral("not-an-address"), 0, QStringLiteral("Fitter"));
        logIn(2, QStringLiteral("Olga Officer"), kLevelOfficer);
        // The handler holds a pointer to this fixture, so TearDown has to take it away before the
        // fixture is gone.
        SetHelpContextHandler([this](int id) { helpIds << id; });
    }

    void TearDown() override
    {
        // The dialog goes first, while the handler, the current activity and the database it may
        // still use are in place; the base class tears down last.
        dialog.reset();
        SetHelpContextHandler({});
        gCurrentADIID = 0;
        PlanTest::TearDown();
    }

    // The dialog takes no argument: it learns its activity from gCurrentADIID, which must be set
    // before it is built, with 0 for a new one. A dialog still open from an earlier call is
    // destroyed once the new one has been built.
    frmZAVDetailsADI& open(int adiID)
    {
        gCurrentADIID = adiID;
        dialog = std::make_unique<frmZAVDetailsADI>();
        dialog->show();
        return *dialog;
    }

    ui::DataGrid* appointments() const { return get<ui::DataGrid>("ssgrdAppointmentsList"); }
    // A failed ASSERT leaves this helper only: a name that is not listed fails the test, but the
    // caller runs on.
    void tickUser(const QString& name) const
    {
        auto* users = get<QListWidget>("lstUserList");
        const auto found = users->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        found.first()->setCheckState(Qt::Checked);
    }
    // Replaces the whole scope with typed keys, as the first key overwrites the selection. Several
    // tests use it merely as an edit that makes Save available.
    void typeScope(const QString& text) const
    {
        memo("txtScope")->setFocus();
        memo("txtScope")->selectAll();
        QTest::keyClicks(memo("txtScope"), text);
    }

    QList<int> helpIds;
};

TEST_P(ADIDetailsDialogTest, ANewActivityOpensWithItsDefaults)
{
    open(0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - New Surveillance Activity"));
    EXPECT_FALSE(get<QLabel>("lblReferenceHint")->isHidden());
    // The first active type by name, with its standard scope; inactive types are not offered.
    EXPECT_EQ(list("sscboADITypes")->currentText(), QStringLiteral("Fire Drill"));
    // Spot Check is the inactive type; findText gives -1 for an entry that is not in the list.
    EXPECT_EQ(list("sscboADITypes")->findText(QStringLiteral("Spot Check")), -1);
    EXPECT_EQ(memo("txtScope")->toPlainText(), QStringLiteral("Evacuate all floors"));
    EXPECT_EQ(list("sscboZAVSystem")->currentText(), QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(list("sscboLocation")->currentText(), QStringLiteral("All Office Locations"));
    EXPECT_EQ(list("sscboDepartment")->currentId(), 0);
    // Compared with the program's own clock rather than the machine's, because the tests run on a
    // set day.
    for (const char* name : {"dtpPlanned_0", "dtpPlanned_1", "dtpActual_0", "dtpActual_1"})
        EXPECT_EQ(picker(name)->date(), zav::sys::today()) << name;
    // The actual dates stay locked until there are key findings.
    EXPECT_FALSE(picker("dtpActual_0")->isEnabled());
    // The standard scope is filled in already, yet Save waits for an edit by the user.
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(get<QPushButton>("cmdSendAppointments")->isEnabled());
    EXPECT_TRUE(get<QPushButton>("cmdMakeAppointment_0")->isEnabled());
    // Users are offered whether or not their address can be mailed; Uma's cannot, which matters
    // only on sending.
    EXPECT_EQ(get<QListWidget>("lstUserList")->count(), 3);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(ADIDetailsDialogTest, SaveNeedsAScopeOfMoreThanBlanksAndTabs)
{
    open(0);
    typeScope(QStringLiteral(" "));
    // Put in directly, since a Tab key may move the focus to the next control instead of writing a
    // tab.
    memo("txtScope")->insertPlainText(QStringLiteral("\t"));
    EXPECT_FALSE(saveEnabled());
    QTest::keyClicks(memo("txtScope"), QStringLiteral("x"));
    // One visible character is enough, even with the blank and the tab still in front of it.
    EXPECT_TRUE(saveEnabled());
}

TEST_P(ADIDetailsDialogTest, ANewActivityIsNumberedStoredWithItsAppointmentsAndStaysOpen)
{
    // A location kept under this setting takes the place of All Office Locations in a new
    // activity, so it is saved before the dialog opens.
    SaveRegSetting(QStringLiteral("Darwin"), QStringLiteral("CreateLocation"));
    open(0);
    EXPECT_EQ(list("sscboLocation")->currentText(), QStringLiteral("Darwin"));
    picker("dtpPlanned_0")->setDate(QDate(2027, 5, 5));
    picker("dtpPlanned_1")->setDate(QDate(2027, 5, 7));
    // The appointment day list follows the planned period.
    EXPECT_EQ(dialog->findChild<ui::DataDropDown*>(QStringLiteral("ssddADIDates"))->model()->count(), 3);
    tickUser(QStringLiteral("Olga Officer"));
    tickUser(QStringLiteral("Uma User"));
    get<QPushButton>("cmdMakeAppointment_0")->click();
    // On an activity not yet stored, a second click adds no further row for a user already listed,
    // so two ticked users stay two rows. A stored activity does get another, as
    // StoredAppointmentsChangeAtOnce shows.
    get<QPushButton>("cmdMakeAppointment_0")->click();
    ui::DataGrid* grid = appointments();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cell(0, QStringLiteral("Date")), QStringLiteral("05/05/2027"));
    EXPECT_EQ(grid->cell(0, QStringLiteral("Time")), QStringLiteral("8:00 AM"));
    EXPECT_EQ(grid->cell(0, QStringLiteral("Duration")), QStringLiteral("1"));
    // Key 0 marks a row that is in the grid but not yet in the table.
    EXPECT_EQ(grid->cell(0, QStringLiteral("AppointmentID")), QStringLiteral("0"));
    get<QLineEdit>("txtADICompany")->setText(QStringLiteral("Acme\tSafety"));
    // Qt emits textEdited for typing but not for setText, so the signal is sent by hand for the
    // dialog to notice the change.
    emit get<QLineEdit>("txtADICompany")->textEdited(QString());
    ASSERT_TRUE(saveEnabled());
    save();
    // The dialog puts the new key into the global, which turns it from creating an activity to
    // editing activity 1.
    EXPECT_EQ(gCurrentADIID, 1);
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - New Surveillance Activity")) << "the caption stays while open";
    // The prefix ADI-%YY%- becomes ADI-27-, matching the planned year 2027, and the first number
    // follows in four digits.
    EXPECT_EQ(get<QLineEdit>("txtADIReference")->text(), QStringLiteral("ADI-27-0001"));
    // The tab typed into the name is dropped, not turned into a blank.
    EXPECT_EQ(field(1, QStringLiteral("ADICompany")).toString(), QStringLiteral("AcmeSafety"));
    EXPECT_EQ(field(1, QStringLiteral("fLocationID")).toInt(), 3);
    // -1 is what is stored for All ZAV Systems.
    EXPECT_EQ(field(1, QStringLiteral("fZAVSystemID")).toInt(), -1);
    EXPECT_EQ(field(1, QStringLiteral("PlannedEnd")).toString(), QStringLiteral("2027-05-07"));
    // The pickers show a date, but without key findings no actual date is stored.
    EXPECT_TRUE(field(1, QStringLiteral("ActualStart")).isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments WHERE fADIID = 1 AND Sent = 0")), 2);
    // The grid now shows the stored rows, ticked to send.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_NE(grid->cell(0, QStringLiteral("AppointmentID")), QStringLiteral("0"));
    EXPECT_TRUE(ui::GridModel::isCheckedText(grid->cell(0, QStringLiteral("Tag"))));
    EXPECT_TRUE(get<QPushButton>("cmdSendAppointments")->isEnabled());
    EXPECT_EQ(GetRegSetting(QStringLiteral("CreateLocation")), QStringLiteral("Darwin"));

    // A second save updates the same row.
    typeScope(QStringLiteral("Level 2 only"));
    save();
    // Still one activity and, below, still two appointments: the second save must neither insert
    // the activity again nor make new appointments from rows that now have keys.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Register")), 1);
    EXPECT_EQ(field(1, QStringLiteral("PlannedScope")).toString(), QStringLiteral("Level 2 only"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments")), 2);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ADIDetailsDialogTest, AFailedSaveStopsThereAndKeepsSaveAvailable)
{
    open(0);
    tickUser(QStringLiteral("Olga Officer"));
    get<QPushButton>("cmdMakeAppointment_0")->click();
    typeScope(QStringLiteral("Roof"));
    // The register cannot be written: nothing is stored, nothing follows.
    conn().exec(QStringLiteral("DROP TABLE tblADI_Register"));
    // With no reference the save has to number the activity first; with EXT-1 it takes the text as
    // typed. Both ways must stop at the missing table.
    for (const char* reference : {"", "EXT-1"}) {
        get<QLineEdit>("txtADIReference")->setText(QLatin1String(reference));
        // Emptied in each round, so that the one box counted below belongs to this save.
        prompt().clear();
        save();
        // The global must stay 0: a key here would make the next attempt an update of a row that
        // was never stored.
        EXPECT_EQ(gCurrentADIID, 0);
        EXPECT_TRUE(saveEnabled());
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Save ADI|"))) << boxes().first().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments")), 0);
    // The row stays in the grid, so nothing the user entered is lost and a later save could still
    // store it.
    EXPECT_EQ(appointments()->rowCount(), 1);
}

TEST_P(ADIDetailsDialogTest, PlannedAndActualPeriodsStayInOrder)
{
    open(0);
    picker("dtpPlanned_1")->setDate(QDate(2027, 3, 3));
    // The start moves past the end of 3 March, which is pulled along to 9 March.
    picker("dtpPlanned_0")->setDate(QDate(2027, 3, 9));
    EXPECT_EQ(picker("dtpPlanned_1")->date(), QDate(2027, 3, 9));
    // Key findings unlock the actual dates, which the next lines need.
    memo("txtKeyFindings")->setPlainText(QStringLiteral("All clear"));
    ASSERT_TRUE(picker("dtpActual_0")->isEnabled());
    picker("dtpActual_0")->setDate(QDate(2027, 3, 10));
    picker("dtpActual_1")->setDate(QDate(2027, 3, 8));
    // The end is set once through the picker and once through the edit field inside it, so both
    // ways have to keep the order.
    picker("dtpActual_1")->dateEdit()->setDate(QDate(2027, 3, 8));
    // Asks only that the end is not before the start, and leaves open which of the two dates gives
    // way.
    EXPECT_EQ(picker("dtpActual_1")->date() >= picker("dtpActual_0")->date(), true);
}

TEST_P(ADIDetailsDialogTest, ResultsDecideWhichActualDatesAreStored)
{
    const struct
    {
        const char* findings;
        bool cancelled;
        bool stored;
    } cases[] = {{"", false, false}, {"Found two exits blocked", true, false}, {"Found two exits blocked", false, true}};
    int id = 0;
    // Each round uses an activity of its own, so that no case starts from what an earlier one
    // saved.
    for (const auto& c : cases) {
        ++id;
        addActivity({.id = id, .reference = QStringLiteral("A-%1").arg(id)});
        logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
        open(id);
        memo("txtKeyFindings")->setPlainText(QLatin1String(c.findings));
        get<QCheckBox>("chkADICancelled")->setChecked(c.cancelled);
        EXPECT_EQ(picker("dtpActual_0")->isEnabled(), c.stored) << c.findings;
        // Set from code, a date can be given to a locked picker too. The dates are thus there in
        // each case, and it is the save that has to leave them out.
        picker("dtpActual_0")->setDate(QDate(2026, 3, 2));
        picker("dtpActual_1")->setDate(QDate(2026, 3, 4));
        typeScope(QStringLiteral("Scope"));
        save();
        // A date that is not stored is null and reads as an empty text, which is what the first
        // two cases expect.
        EXPECT_EQ(field(id, QStringLiteral("ActualEnd")).toString(), c.stored ? QStringLiteral("2026-03-04") : QString());
        EXPECT_EQ(field(id, QStringLiteral("Cancelled")).toInt(), c.cancelled ? 1 : 0);
    }
}

// Actual dates after today are refused in words and nothing is stored; they
// count only where they are stored (key findings, not cancelled).
TEST_P(ADIDetailsDialogTest, ActualDatesAfterTodayAreRefused)
{
    const QDate today = sys::today();
    const struct
    {
        const char* findings;
        bool cancelled;
        int fromDays;  // after today
        int toDays;
        bool refused;
    } cases[] = {{"All clear", false, 0, 0, false},  {"All clear", false, -3, 1, true}, {"All clear", false, 2, 2, true},
                 {"All clear", true, 2, 2, false},   {"", false, 2, 2, false}};
    int id = 0;
    // Case by case: today itself is allowed; from three days ago until tomorrow is refused for its
    // end alone; two days ahead at both ends is refused. The same two days ahead pass when the
    // activity is cancelled or has no findings, since the dates are then not stored.
    for (const auto& c : cases) {
        ++id;
        SCOPED_TRACE(testing::Message() << c.findings << " " << c.cancelled << " " << c.fromDays << ".." << c.toDays);
        addActivity({.id = id, .reference = QStringLiteral("A-%1").arg(id)});
        logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
        prompt().clear();
        open(id);
        memo("txtKeyFindings")->setPlainText(QLatin1String(c.findings));
        get<QCheckBox>("chkADICancelled")->setChecked(c.cancelled);
        // The start is set before the end, so that an end moved along by the start is then given
        // the value of the case.
        picker("dtpActual_0")->setDate(today.addDays(c.fromDays));
        picker("dtpActual_1")->setDate(today.addDays(c.toDays));
        typeScope(QStringLiteral("Scope"));
        save();
        if (c.refused) {
            EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Save ADI|The Actual From and Actual To dates cannot be "
                                                          "later than today (%1): record the activity once it has been "
                                                          "carried out.")
                                               .arg(sys::toShortDate(sys::isoDate(today)))});
            // A refusal must leave the dialog as it was, so that the user can correct the date and
            // save again.
            EXPECT_TRUE(get<QPushButton>("cmdSave")->isEnabled()) << "what was typed is still to be saved";
            EXPECT_TRUE(field(id, QStringLiteral("KeyFindings")).toString().isEmpty()) << "nothing stored";
        } else {
            EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(field(id, QStringLiteral("KeyFindings")).toString(), QLatin1String(c.findings));
        }
        // This holds at once for a case that is not refused; for a refused one it demands that no
        // start date was stored.
        EXPECT_TRUE(field(id, QStringLiteral("ActualStart")).toString().isEmpty() || !c.refused);
        dialog.reset();
    }
}

TEST_P(ADIDetailsDialogTest, ChoosingAnotherTypeAsksAboutTheScope)
{
    open(0);
    typeScope(QStringLiteral("My own scope"));
    // The box opens while pick() is still running, so the answer has to be queued beforehand.
    prompt().queueAnswer(ui::Answer::No);
    pick(list("sscboADITypes"), QStringLiteral("Internal Audit"));
    EXPECT_EQ(memo("txtScope")->toPlainText(), QStringLiteral("My own scope"));
    prompt().queueAnswer(ui::Answer::Yes);
    // The same type is picked a second time and the question comes again: an earlier No is not
    // remembered.
    pick(list("sscboADITypes"), QStringLiteral("Internal Audit"));
    // Yes replaces the user's own text with the standard scope of the newly chosen type.
    EXPECT_EQ(memo("txtScope")->toPlainText(), QStringLiteral("ISO 9001 clauses 4-10"));
    EXPECT_EQ(boxes().last(), QStringLiteral("Change ADI Type|Do you wish to update the Planned Scope to match the new ADI Type?"));
}

TEST_P(ADIDetailsDialogTest, DiscontinuingAskedThenRunsTheSeriesUpdateOnce)
{
    addActivity({.id = 1, .reference = QStringLiteral("this"), .plannedStart = QStringLiteral("2027-02-01")});
    addActivity({.id = 2, .reference = QStringLiteral("later"), .plannedStart = QStringLiteral("2027-03-01")});
    open(1);
    // Answering No must take the tick back out, or the next save would discontinue the activity
    // after all.
    prompt().queueAnswer(ui::Answer::No);
    get<QCheckBox>("chkADIDiscontinued")->setChecked(true);
    EXPECT_FALSE(get<QCheckBox>("chkADIDiscontinued")->isChecked());
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ZAV - Discontinue Activity|By discontinuing a surveillance activity")));
    prompt().queueAnswer(ui::Answer::Yes);
    get<QCheckBox>("chkADIDiscontinued")->setChecked(true);
    EXPECT_TRUE(saveEnabled());
    save();
    EXPECT_EQ(field(1, QStringLiteral("Discontinued")).toInt(), 1);
    // Activity 2 is seeded like activity 1 but planned a month later, so it counts as a later one
    // of the series and is removed by the save.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Register WHERE ADIID = 2")), 0);
    // Saved again with the box still ticked: the series is left alone.
    addActivity({.id = 3, .reference = QStringLiteral("new later"), .plannedStart = QStringLiteral("2027-04-01")});
    typeScope(QStringLiteral("again"));
    save();
    // Activity 3 is planned later as well. It survives because the series update follows the
    // change of the box, not its being ticked.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Register WHERE ADIID = 3")), 1);
}

// A type, location or job the lists no longer offer stays and is saved unchanged.
TEST_P(ADIDetailsDialogTest, AStoredValueNoLongerOfferedIsKept)
{
    // Location 3 and job 7 are switched off before the dialog fills its lists; type 3, Spot Check,
    // is inactive from the seeding.
    conn().exec(QStringLiteral("UPDATE tblZAV_OfficeLocations SET Active = 0 WHERE LocationID = 3"));
    conn().exec(QStringLiteral("UPDATE tblZAV_Jobs SET Active = 0 WHERE ProjectID = 7"));
    addActivity({.id = 4, .reference = QStringLiteral("S-4"), .type = 3, .location = 3, .project = 7});
    logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
    open(4);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Edit Surveillance Activity"));
    EXPECT_TRUE(get<QLabel>("lblReferenceHint")->isHidden());
    EXPECT_EQ(list("sscboADITypes")->currentText(), QStringLiteral("Spot Check"));
    EXPECT_EQ(list("sscboLocation")->currentText(), QStringLiteral("Darwin"));
    EXPECT_EQ(list("sscboJobList")->currentId(), 7);
    // Something else has to be edited before Save is available, and this leaves the three kept
    // values alone.
    typeScope(QStringLiteral("Changed"));
    save();
    // A list that had lost its entry would show here and in the next two lines as another number.
    EXPECT_EQ(field(4, QStringLiteral("fADITypeID")).toInt(), 3);
    EXPECT_EQ(field(4, QStringLiteral("fLocationID")).toInt(), 3);
    EXPECT_EQ(field(4, QStringLiteral("fProjectID")).toInt(), 7);
    EXPECT_EQ(field(4, QStringLiteral("ADIReference")).toString(), QStringLiteral("S-4"));
}

TEST_P(ADIDetailsDialogTest, LevelAndStateLockTheControls)
{
    addActivity({.id = 1, .reference = QStringLiteral("A")});
    // Findings are what set activity 1 apart from activity 2, and they change what an officer may
    // still edit.
    conn().exec(QStringLiteral("UPDATE tblADI_Register SET KeyFindings = 'Done' WHERE ADIID = 1"));
    addActivity({.id = 2, .reference = QStringLiteral("B")});
    struct Case
    {
        int level;
        int id;
        bool planningOpen;
        bool findingsOpen;
        bool buttons;
    };
    // Level 2 may change everything, findings or not. Level 1 loses planning and appointments once
    // activity 1 has findings but may still edit those; on activity 2 everything in this table is
    // open to it. Level 0 can only read.
    const Case cases[] = {{2, 1, true, true, true}, {1, 1, false, true, false}, {1, 2, true, true, true}, {0, 2, false, false, false}};
    for (const Case& c : cases) {
        // The level serves as the user's number as well. The login comes before open(), which
        // builds the dialog for that level.
        logIn(c.level, QStringLiteral("Someone"), c.level);
        open(c.id);
        const QString what = QStringLiteral("level %1 activity %2").arg(c.level).arg(c.id);
        // The reference follows a rule of its own: it stays locked for an officer even where
        // planning is open.
        EXPECT_EQ(get<QLineEdit>("txtADIReference")->isReadOnly(), c.level < 2) << what.toStdString();
        EXPECT_EQ(list("sscboADITypes")->isEnabled(), c.planningOpen) << what.toStdString();
        EXPECT_EQ(!memo("txtScope")->isReadOnly(), c.planningOpen) << what.toStdString();
        EXPECT_EQ(!memo("txtKeyFindings")->isReadOnly(), c.findingsOpen) << what.toStdString();
        EXPECT_EQ(get<QPushButton>("cmdMakeAppointment_0")->isEnabled(), c.buttons) << what.toStdString();
        EXPECT_EQ(get<QCheckBox>("chkADICancelled")->isEnabled(), c.level > 0) << what.toStdString();
        // Two conditions meet here: a level above 0 and key findings, which only activity 1 has.
        EXPECT_EQ(picker("dtpActual_0")->isEnabled(), c.level > 0 && c.id == 1) << what.toStdString();
    }
}

TEST_P(ADIDetailsDialogTest, HelpAndCloseFollowTheDialogsState)
{
    open(0);
    get<QTabWidget>("sstabADI")->setCurrentIndex(1);
    get<QPushButton>("cmdHelp")->click();
    get<QTabWidget>("sstabADI")->setCurrentIndex(0);
    get<QPushButton>("cmdHelp")->click();
    addActivity({.id = 1, .reference = QStringLiteral("A")});
    open(1);
    get<QPushButton>("cmdHelp")->click();
    // The help page follows the state: a new activity gives 2060 on its second tab and 2050 on its
    // first, and a stored one gives 2070 as it opens.
    EXPECT_EQ(helpIds, (QList<int>{2060, 2050, 2070}));

    // Close asks only while Save is available; No stores nothing.
    typeScope(QStringLiteral("Unsaved"));
    prompt().queueAnswer(ui::Answer::No);
    get<QPushButton>("cmdClose")->click();
    // Comparing the whole list also shows that nothing before this point brought up a box.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Update ADI|Save changes?")});
    EXPECT_EQ(field(1, QStringLiteral("PlannedScope")).toString(), QStringLiteral("Site walk"));
    // Opened again to start from the stored text; what was typed before went with the answer No.
    open(1);
    typeScope(QStringLiteral("Saved on close"));
    prompt().queueAnswer(ui::Answer::Yes);
    get<QPushButton>("cmdClose")->click();
    // With Yes the save runs as part of closing; no click on Save is needed.
    EXPECT_EQ(field(1, QStringLiteral("PlannedScope")).toString(), QStringLiteral("Saved on close"));
}

TEST_P(ADIDetailsDialogTest, StoredAppointmentsChangeAtOnce)
{
    addActivity({.id = 1, .reference = QStringLiteral("A"), .plannedStart = QStringLiteral("2027-05-05")});
    // This appointment is already sent, so it comes into the grid unticked and "<<" will pass it
    // over.
    insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", 1}, {"fADIID", 1}, {"fUserID", 1},
                                                   {"AppointmentDateTime", "2027-05-05 08:00:00"}, {"Sent", 1}});
    open(1);
    // Twice the same user: two appointments.
    tickUser(QStringLiteral("Olga Officer"));
    get<QPushButton>("cmdMakeAppointment_0")->click();
    get<QPushButton>("cmdMakeAppointment_0")->click();
    // Nothing has been saved here: on a stored activity the button writes to the table itself. The
    // appointments start on the planned day at 8:00.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments WHERE fUserID = 2 AND AppointmentDateTime = '2027-05-05 08:00:00'")),
              2);
    ui::DataGrid* grid = appointments();
    ASSERT_EQ(grid->rowCount(), 3);
    // Done on a stored row is written at once.
    const int row = grid->gridModel()->findRow(grid->columnIndex(QStringLiteral("AppointmentID")), QStringLiteral("1"));
    ASSERT_GE(row, 0);
    // Setting the check state is what a click on the box does to the model; the write has to
    // follow from that alone.
    grid->gridModel()->setData(grid->gridModel()->index(row, grid->columnIndex(QStringLiteral("Done"))), Qt::Checked,
                               Qt::CheckStateRole);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments WHERE AppointmentID = 1 AND AttendedOK = 1")), 1);
    // "<<" removes the ticked (unsent) rows and keeps the sent one.
    get<QPushButton>("cmdMakeAppointment_1")->click();
    // The two new rows are unsent and so came ticked. Removing them takes them out of the table at
    // once, and appointment 1 is left.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments")), 1);
    EXPECT_EQ(grid->rowCount(), 1);

    // A cancelled activity refuses changes.
    get<QCheckBox>("chkADICancelled")->setChecked(true);
    get<QPushButton>("cmdMakeAppointment_0")->click();
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Surveillance Appointments|This surveillance activity has been cancelled. "
                                             "You cannot change the appointments."));
    // Olga is still ticked in the user list, so without the refusal a second row would be here.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments")), 1);
    EXPECT_FALSE(get<QPushButton>("cmdSendAppointments")->isEnabled());
}

TEST_P(ADIDetailsDialogTest, AnUnsavedActivitysRowsLeaveTheGridOnly)
{
    open(0);
    for (const char* name : {"Ada Admin", "Olga Officer", "Uma User"})
        tickUser(QLatin1String(name));
    get<QPushButton>("cmdMakeAppointment_0")->click();
    ui::GridModel* grid = appointments()->gridModel();
    ASSERT_EQ(grid->count(), 3);
    // "<<" takes the ticked rows, so each one is ticked first. All three have key 0, so their
    // removal cannot go by a key that tells them apart.
    for (int row = 0; row < 3; ++row)
        grid->setCell(row, QStringLiteral("Tag"), ui::GridModel::checkText(true));
    get<QPushButton>("cmdMakeAppointment_1")->click();
    EXPECT_EQ(grid->count(), 0);
    // An empty table shows that neither adding nor removing rows reached the database before a
    // first save.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments")), 0);
}

TEST_P(ADIDetailsDialogTest, TheTimeColumnRefusesLetters)
{
    addActivity({.id = 1, .reference = QStringLiteral("A")});
    insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", 1}, {"fADIID", 1}, {"fUserID", 1},
                                                   {"AppointmentDateTime", "2027-05-05 08:00:00"}});
    open(1);
    get<QTabWidget>("sstabADI")->setCurrentIndex(1);
    ui::DataGrid* grid = appointments();
    grid->setFocus();
    // The column of the current cell decides which keys are let through, so the Time cell must be
    // current before the keys are tried.
    grid->setCurrentIndex(grid->gridModel()->index(0, grid->columnIndex(QStringLiteral("Time"))));
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("M"));
    // The filter is called directly with the grid as the watched object: true means that the key
    // is swallowed, false that the grid gets it.
    EXPECT_TRUE(dialog->eventFilter(grid, &letter));
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    EXPECT_FALSE(dialog->eventFilter(grid, &digit));
    EXPECT_FALSE(ADIAppointmentKeyAccepted(QStringLiteral("Date"), QLatin1Char('.')));
    // The duration takes a point because parts of an hour are allowed, such as 1.5.
    EXPECT_TRUE(ADIAppointmentKeyAccepted(QStringLiteral("Duration"), QLatin1Char('.')));
    EXPECT_FALSE(ADIAppointmentKeyAccepted(QStringLiteral("Time"), QLatin1Char(' ')));
    // A day in quarter hours: 24 x 4 = 96 entries. Entry 50 is 50 x 15 = 750 minutes after
    // midnight, 12:30 PM, and the last, entry 95, is 1425 minutes, 11:45 PM.
    EXPECT_EQ(ADIAppointmentTimes().size(), 96);
    EXPECT_EQ(ADIAppointmentTimes().at(50), QStringLiteral("12:30 PM"));
    EXPECT_EQ(ADIAppointmentTimes().last(), QStringLiteral("11:45 PM"));
}

ZAV_INSTANTIATE_DB_TEST(ADIDetailsDialogTest);

// The meeting requests reach the SMTP test server.
class ADIDetailsMailTest : public mailtest::WithPlainServer<ADIDetailsDialogTest>
{
protected:
    ADIDetailsMailTest() : WithPlainServer(QStringLiteral("adi")) {}
};

TEST_P(ADIDetailsMailTest, SendMailsEachTaggedAttendeeOnceAndMarksThemSent)
{
    // The token is the reference and so part of the subject, by which the messages of this test
    // can be told from others.
    addActivity({.id = 1, .reference = token_, .scope = QStringLiteral("Stairwells")});
    const auto add = [this](int id, int user, const char* at, double hours) {
        insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", id}, {"fADIID", 1}, {"fUserID", user},
                                                       {"AppointmentDateTime", at}, {"DurationHrs", hours}, {"Sent", 0}});
    };
    add(1, 2, "2027-05-05 08:00:00", 1.5);
    add(2, 2, "2027-05-05 13:00:00", 1);
    add(3, 3, "2027-05-05 09:00:00", 1);  // an address that is none
    open(1);
    // Nothing needs ticking here: unsent rows come ticked when the dialog opens, so the click
    // takes up all three.
    get<QPushButton>("cmdSendAppointments")->click();
    const QStringList shown = boxes();
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("ZAV - Send Appointment|The email address for User 'Uma User' is invalid."));
    // Olga has two appointments and gets a message for each, but the box names her once.
    EXPECT_EQ(shown[1], QStringLiteral("ZAV - Send Appointments|Appointment emails were sent to the following Users:\r\nOlga Officer"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments WHERE Sent = 1")), 2);
    // An address that is refused stops neither the other messages nor their marking; its own
    // appointment stays unsent and can be tried again.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments WHERE AppointmentID = 3 AND Sent = 0")), 1);
    const QList<QByteArray> messages = delivered();
    ASSERT_EQ(messages.size(), 2);
    // The order in which the two messages arrive is not relied on. The one for 08:00 is picked by
    // its start and its end must come 5400 seconds, or 90 minutes, later; if it never arrives,
    // this stays false.
    bool ninety = false;
    for (const QByteArray& raw : messages) {
        const mailtest::Part message = mailtest::parse(raw);
        EXPECT_TRUE(message.text("Subject").startsWith(QStringLiteral("|Zavora| Appointment Notification ") + token_));
        EXPECT_TRUE(message.text("Subject").endsWith(QStringLiteral(" - Fire Drill")));
        const mailtest::Part* calendar = message.find(QStringLiteral("text/calendar"));
        ASSERT_NE(calendar, nullptr);
        const QString ics = QString::fromUtf8(calendar->decoded());
        EXPECT_TRUE(ics.contains(QStringLiteral("METHOD:REQUEST")));
        EXPECT_TRUE(ics.contains(QStringLiteral("olga@zavora.org"), Qt::CaseInsensitive));
        const QDateTime start = QDateTime(QDate(2027, 5, 5), QTime(8, 0)).toUTC();
        if (ics.contains(QStringLiteral("DTSTART:") + start.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))))
            ninety = ics.contains(QStringLiteral("DTEND:") + start.addSecs(5400).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    }
    EXPECT_TRUE(ninety);

    // Nothing ticked any more: nothing is sent.
    dialog.reset();
    prompt().clear();
    // Appointment 3 is marked as well, or it would come ticked and bring up the box about its
    // address again.
    conn().exec(QStringLiteral("UPDATE tblADI_Appointments SET Sent = 1"));
    open(1);
    get<QPushButton>("cmdSendAppointments")->click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Send Appointments|No appointment emails were sent.")});
}

// This suite runs its own test only. Those written for ADIDetailsDialogTest belong to that suite
// and are not repeated here, although the fixture derives from it.
ZAV_INSTANTIATE_DB_TEST(ADIDetailsMailTest);

}  // namespace
