// The incident details dialog driven through its named controls, on both
// engines, with the boxes answered by a scripted prompt.
#include "IncidentsFixture.h"
#include "support/DialogDriver.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "incidents/IncidentSave.h"
#include "incidents/IncidentsRegister.h"
#include "incidents/frmZAVDetailsHSE.h"
#include "lists/ConfigState.h"
#include "lists/DetailsListSources.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/DatePicker.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

using namespace zav;
using namespace incidentstest;

namespace {

// Day and month are padded to two digits, so 1 February 2026 gives "01/02/2026". The tracking
// lines and the default text of the close date prompt are expected in this form.
QString shortText(const QDate& day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

// Joins the incidents database fixture to the driver that finds the dialog's controls by object
// name. A test seeds rows first, then calls open(), works the named controls, and compares both
// the widgets and the stored row. The order matters because the dialog shows the row as it was
// when opened. gCurrentIHID is the shared state: it carries the wanted incident into the dialog,
// and the id of a newly saved one back out.
class HSEDetailsDialogTest : public IncidentsTest, protected zavtest::DialogDriver<frmZAVDetailsHSE>
{
protected:
    void SetUp() override
    {
        IncidentsTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before anything below touches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Zero means a new incident. The variable is global and a save changes it, so a value left
        // by an earlier test must not leak in.
        gCurrentIHID = 0;
        // The handler captures this fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        SetHelpContextHandler([this](int id) { helpIds << id; });
        // The value comes first and the key second. A new incident takes its defaults from these
        // remembered settings, and saving one writes them, so they are emptied to keep one test's
        // choices out of the next.
        for (const char* key : {"CreateLocation", "CreateDepartment", "ProjectNo", "ADIReferenceID"})
            SaveRegSetting(QString(), QLatin1String(key));
        // The last argument works out as 2 for Ann Admin, 1 for Olga Officer and 0 for Uma User
        // and Walter White. The names also feed the completion test, where "Wa" has to match
        // Walter White.
        for (const auto& [id, name] : {std::pair{1, "Ann Admin"}, std::pair{2, "Olga Officer"}, std::pair{3, "Uma User"},
                                       std::pair{4, "Walter White"}})
            addUser(id, QLatin1String(name), QString(), id == 1 ? 2 : id == 2 ? 1 : 0);
        // Officer is the starting point for each test. One that needs another level logs in again
        // before it opens the dialog.
        logIn(QStringLiteral("Olga Officer"), kLevelOfficer);
    }

    void TearDown() override
    {
        // The dialog goes first, while the list sources, the help handler and the database it may
        // use still exist. The global hooks follow, and the base fixture comes last.
        dialog.reset();
        SetDetailsListSources({});
        SetHelpContextHandler({});
        IncidentsTest::TearDown();
    }

    // The dialog's user is user 2 under whatever name.
    static void logIn(const QString& name, int level) { RegisterTest::logIn(2, name, level); }

    // Opens the stored incident of that id, or a new one for 0. The global is set before the
    // constructor runs because the dialog receives no id as an argument. If a dialog is still
    // open, the new one is built before the assignment destroys the old, so tests that change the
    // login or reuse an id call dialog.reset() first.
    frmZAVDetailsHSE& open(int ihID)
    {
        gCurrentIHID = ihID;
        dialog = std::make_unique<frmZAVDetailsHSE>();
        dialog->show();
        return *dialog;
    }

    QTabWidget* tabs() const { return get<QTabWidget>("sstabIncidentHazard"); }
    // Sends a real mouse click, so a disabled button ignores it. Tests that must reach a handler
    // whatever the state of its button call the slot directly instead.
    void click(const char* button) const { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }

    // Delivers the focus-out event straight to the box, so its leaving handler runs at once
    // without depending on an active window or on another widget taking the focus.
    static void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    // Typed text: a key press per character, as the user types.
    static void type(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }

    // A stored incident with everything a close needs.
    Incident fullIncident(int id, int status) const
    {
        Incident i;
        i.id = id;
        i.reference = QStringLiteral("IH-%1").arg(id);
        i.status = status;
        i.tracking = QStringLiteral("10/01/2026 Noted");
        return i;
    }
    void completeForClose(int id)
    {
        // Fills the four texts directly in the table. Call it after addIncident() and before
        // open(), since an open dialog does not pick up a row changed behind it.
        conn().exec(QStringLiteral("UPDATE tblHSE_IncidentsHazardsRegister SET CorrectiveAction = 'Rail', "
                                   "PreventiveAction = 'Audit', RootCause = 'Wet', CloseoutReport = 'Done' WHERE IHID = ?"),
                    {id});
    }
    void addAction(int actionID, int ihID, int closed)
    {
        // Ties the action to the incident through fIHID. With closed 0 it counts as still open and
        // blocks closing the incident; with 1 it does not.
        insert(QStringLiteral("tblZAV_ActionsRegister"),
               {{"ActionID", actionID}, {"ModuleNo", 6}, {"fIHID", ihID}, {"ActionTitle", "Fix"}, {"Closed", closed}});
    }

    // Topic ids in the order in which the dialog asked for help.
    QList<int> helpIds;
};

// ---------------------------------------------------------------- new incidents

TEST_P(HSEDetailsDialogTest, ANewIncidentOpensWithItsDefaults)
{
    // The settings must be in place before open(), which turns the names into list choices:
    // "Darwin" selects the location and "J-100" the job with id 6. No department is remembered, so
    // that list stays at id 0.
    SaveRegSetting(QStringLiteral("Darwin"), QStringLiteral("CreateLocation"));
    SaveRegSetting(QStringLiteral("J-100"), QStringLiteral("ProjectNo"));
    open(0);
    const QDate today = zav::sys::today();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - New Accident/Incident/Hazard"));
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Raised"));
    EXPECT_FALSE(list("sscboStatus")->isEnabled());
    EXPECT_EQ(list("sscboZAVSystem")->text(), QStringLiteral("Safety"));
    EXPECT_EQ(list("sscboZAVSystem")->rowCount(), 2) << "system 1 is never offered";
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Darwin"));
    EXPECT_EQ(list("sscboDepartment")->currentId(), 0);
    EXPECT_EQ(list("sscboJobList")->currentId(), 6);
    EXPECT_EQ(list("sscboType")->text(), QStringLiteral("Accident")) << "type 1";
    EXPECT_EQ(list("sscboClassification1")->currentId(), 0);
    EXPECT_EQ(list("sscboSeverity")->text(), QStringLiteral("Insignificant")) << "highest ranking first";
    EXPECT_EQ(get<QComboBox>("cboRiskLevel")->currentText(), QStringLiteral("Moderate"));
    EXPECT_EQ(line("txtReportedBy")->text(), QStringLiteral("Olga Officer"));
    EXPECT_EQ(line("txtRecordedBy")->text(), QStringLiteral("Olga Officer"));
    EXPECT_TRUE(line("txtReference")->text().isEmpty());
    EXPECT_TRUE(get<QLabel>("lblReferenceHint")->isVisible());
    EXPECT_EQ(picker("dtpOccurredOn")->date(), today);
    EXPECT_EQ(picker("dtpTargetClose")->date(), today.addDays(7));
    // isHidden() reports the widget's own flag. isVisible() would also be false for a picker that
    // merely sits on a tab page not in front, so it could not tell the two cases apart.
    EXPECT_FALSE(!picker("dtpNotifiedOn")->isHidden());
    EXPECT_FALSE(!picker("dtpClosedOn")->isHidden());
    EXPECT_EQ(memo("txtTracking")->toPlainText(), shortText(today) + QStringLiteral(" Accident/Incident/Hazard Raised."));
    EXPECT_EQ(tabs()->currentIndex(), 0);
    for (int page = 0; page < 5; ++page)
        EXPECT_TRUE(tabs()->isTabVisible(page)) << page;
    EXPECT_FALSE(saveEnabled());
    EXPECT_TRUE(get<QLabel>("imgFindJob")->isHidden()) << "jobs are not the vault's";
    // logicalIndex(0) gives the model column drawn at the far left. Comparing it with the index of
    // "Project" checks the displayed order, which may differ from the order of the columns in the
    // rows.
    auto* jobColumns = qobject_cast<QTableView*>(list("sscboJobList")->view());
    ASSERT_NE(jobColumns, nullptr);
    EXPECT_EQ(jobColumns->horizontalHeader()->logicalIndex(0), list("sscboJobList")->columnIndex(QStringLiteral("Project")))
        << "Project is the first column shown";
}

TEST_P(HSEDetailsDialogTest, GuestsAndUsersOpenANewIncidentWithLess)
{
    // The login has to come before open(), because the visible pages and the prefilled names
    // depend on who is logged in at that moment.
    logIn(QStringLiteral("Guest"), kLevelUser);
    open(0);
    EXPECT_EQ(line("txtReportedBy")->text(), QStringLiteral("Guest"));
    EXPECT_TRUE(line("txtRecordedBy")->text().isEmpty());
    EXPECT_TRUE(tabs()->isTabVisible(0));
    EXPECT_TRUE(tabs()->isTabVisible(1));
    // Pages 2 to 4 are kept from this level; only the first two remain for a new incident.
    for (int page : {2, 3, 4})
        EXPECT_FALSE(tabs()->isTabVisible(page)) << page;
    EXPECT_TRUE(line("txtReference")->isReadOnly());
    // focusWidget() is null when no window of the application is active, as can happen on a test
    // machine, so that case is accepted too.
    EXPECT_TRUE(memo("txtDetails")->hasFocus() || !QApplication::focusWidget()) << "the details get the focus";
}

TEST_P(HSEDetailsDialogTest, SavingANewIncidentGivesItTheNextReferenceOfItsYear)
{
    // The prefix contains the year, so numbering restarts with each year. Of the two seeded
    // references, only IH-25-0009 belongs to the year of the incident saved below.
    setPrefix(QStringLiteral("IH-%YY%-"));
    addIncident({.id = 4, .reference = QStringLiteral("IH-25-0009"), .occurred = QStringLiteral("2025-02-01")});
    addIncident({.id = 5, .reference = QStringLiteral("IH-26-0030")});
    open(0);
    // The reference takes its year from this date and not from today. The highest number of 2025
    // is 0009, so the new one is IH-25-0010, although 0030 is already used under 26.
    picker("dtpOccurredOn")->setDate(QDate(2025, 6, 1));
    pick(list("sscboLocation"), QStringLiteral("Perth"));
    type(memo("txtDetails"), QStringLiteral("Forklift near miss"));
    ASSERT_TRUE(saveEnabled());
    click("cmdSave");

    // The id runs on across years, unlike the reference: after 4 and 5 comes 6. The dialog writes
    // it back to the global, and from then on it edits that row.
    EXPECT_EQ(gCurrentIHID, 6);
    EXPECT_EQ(line("txtReference")->text(), QStringLiteral("IH-25-0010"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Edit Accident/Incident/Hazard"));
    EXPECT_TRUE(list("sscboStatus")->isEnabled());
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(dialog->heldItem().IHID, 6);
    EXPECT_EQ(field(6, QStringLiteral("IHReference")).toString(), QStringLiteral("IH-25-0010"));
    EXPECT_EQ(field(6, QStringLiteral("Details")).toString(), QStringLiteral("Forklift near miss"));
    // Apart from the location, these are the opening defaults as stored ids: system 2 is Safety,
    // type 1 Accident, severity 5 Insignificant, status 1 Raised and risk level 2 Moderate.
    // Location 2 is the Perth picked above.
    EXPECT_EQ(field(6, QStringLiteral("fSystemID")).toInt(), 2);
    EXPECT_EQ(field(6, QStringLiteral("fIHTypeID")).toInt(), 1);
    EXPECT_EQ(field(6, QStringLiteral("fIHSeverityID")).toInt(), 5);
    EXPECT_EQ(field(6, QStringLiteral("fIHStatusID")).toInt(), 1);
    EXPECT_EQ(field(6, QStringLiteral("fLocationID")).toInt(), 2);
    EXPECT_EQ(field(6, QStringLiteral("RiskLevel")).toInt(), 2);
    EXPECT_EQ(field(6, QStringLiteral("IsNotifiable")).toInt(), 0);
    // A date that does not apply has to come back as no value at all. The hidden pickers still
    // hold some date, and that must not reach the row.
    EXPECT_FALSE(field(6, QStringLiteral("DateClosed")).isValid());
    EXPECT_FALSE(field(6, QStringLiteral("DateNotified")).isValid());
    // The choices of a saved new incident become the defaults of the next one. With no related
    // activity chosen, the remembered id is 0.
    EXPECT_EQ(GetRegSetting(QStringLiteral("CreateLocation")), QStringLiteral("Perth"));
    EXPECT_EQ(GetRegSetting(QStringLiteral("ADIReferenceID")), QStringLiteral("0"));
    // For an officer the dialog stays open after the first save and turns into the edit window;
    // for a plain user it closes.
    EXPECT_TRUE(dialog->isVisible());
}

TEST_P(HSEDetailsDialogTest, ASaveWithoutItsNamesOrDetailsIsRefused)
{
    // Each row spoils one required box and names the message expected for it. Text made only of
    // spaces counts as empty.
    struct Case
    {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"txtDetails", "   ", "The item must have details."},
        {"txtReportedBy", "", "The item must have a Report By."},
        {"txtRecordedBy", " ", "The item must have a Recorded By."},
    };
    for (const Case& c : cases) {
        open(0);
        // Valid details come first, so in the second and third case the name under test is the
        // only thing missing.
        memo("txtDetails")->setPlainText(QStringLiteral("Spill"));
        // The details are a multi-line box and the names are single-line ones, so they need
        // different accessors and setters.
        if (QLatin1String(c.box) == QLatin1String("txtDetails"))
            memo(c.box)->setPlainText(QLatin1String(c.text));
        else
            line(c.box)->setText(QLatin1String(c.text));
        // Calls the slot directly, so the check inside it is reached whether or not the Save
        // button is enabled.
        dialog->cmdSave_Click();
        // The leading space is part of the title this message is shown with, so it has to stay in
        // the comparison.
        EXPECT_EQ(boxes().last(), QStringLiteral(" ZAV - Save Accident/Incident/Hazard|") + QLatin1String(c.message));
        EXPECT_EQ(count(QStringLiteral("SELECT IHID FROM tblHSE_IncidentsHazardsRegister")), 0) << c.box;
        EXPECT_EQ(gCurrentIHID, 0);
    }
}

TEST_P(HSEDetailsDialogTest, AUserLeavesTheDialogWithTheFirstSave)
{
    logIn(QStringLiteral("Uma User"), kLevelUser);
    open(0);
    type(memo("txtDetails"), QStringLiteral("Loose cable"));
    click("cmdSave");
    // The first row gets id 1. The dialog then ends as accepted, so code that opened it can tell a
    // save from a cancel.
    EXPECT_EQ(gCurrentIHID, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(field(1, QStringLiteral("ReportedBy")).toString(), QStringLiteral("Uma User"));
}

// ---------------------------------------------------------------- inputs

TEST_P(HSEDetailsDialogTest, SaveFollowsTheTypingRules)
{
    open(0);
    type(memo("txtDetails"), QStringLiteral("F"));
    EXPECT_TRUE(saveEnabled()) << "the first key counts";
    QTest::keyClick(memo("txtDetails"), Qt::Key_Backspace);
    EXPECT_FALSE(saveEnabled()) << "emptied again";
    // The clipboard route changes the text without a printable key, so this covers a rule that
    // looked only at typed characters.
    QApplication::clipboard()->setText(QStringLiteral("Fall from ladder"));
    QTest::keyClick(memo("txtDetails"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(saveEnabled()) << "a paste counts";
    // Backspace in an empty box changes nothing; without an identifier a key
    // in Corrective Action disables Save.
    QTest::keyClick(memo("txtCorrectiveAction"), Qt::Key_Backspace);
    EXPECT_TRUE(saveEnabled());
    type(memo("txtCorrectiveAction"), QStringLiteral("x"));
    EXPECT_FALSE(saveEnabled());
    // Enter in the identifier is discarded; a letter there with Reported By
    // empty disables Save.
    type(line("txtReference"), QStringLiteral("R"));
    EXPECT_TRUE(saveEnabled());
    QTest::keyClick(line("txtReference"), Qt::Key_Return);
    EXPECT_EQ(line("txtReference")->text(), QStringLiteral("R"));
    line("txtReportedBy")->clear();
    type(line("txtReference"), QStringLiteral("1"));
    EXPECT_FALSE(saveEnabled());
    // Dates without a handler change nothing.
    picker("dtpTargetClose")->setDate(QDate(2030, 1, 1));
    EXPECT_FALSE(saveEnabled());
}

TEST_P(HSEDetailsDialogTest, NamesAreCompletedFromTheUsers)
{
    open(0);
    QLineEdit* reported = line("txtReportedBy");
    reported->clear();
    type(reported, QStringLiteral("Wa"));
    // Two typed letters are completed to the full name, and the ten added characters are selected,
    // so the next key typed replaces the proposal.
    EXPECT_EQ(reported->text(), QStringLiteral("Walter White"));
    EXPECT_EQ(reported->selectedText(), QStringLiteral("lter White"));
    // Backspace only removes the selected part. If the completion ran again here, the user could
    // not get rid of a proposal.
    QTest::keyClick(reported, Qt::Key_Backspace);
    EXPECT_EQ(reported->text(), QStringLiteral("Wa")) << "Backspace proposes nothing";
    reported->setText(QStringLiteral("Walter White"));
    // Selects ten characters from position 2, "lter White", the same part a completion would have
    // selected. Delete removes it, leaving "Wa", and the key release completes the name again, so
    // the text ends up as it started.
    reported->setSelection(2, 10);
    QTest::keyClick(reported, Qt::Key_Delete);
    EXPECT_EQ(reported->text(), QStringLiteral("Walter White")) << "Delete's key up proposes it again";
}

TEST_P(HSEDetailsDialogTest, SeverityOneFixesTheRiskLevel)
{
    open(0);
    QComboBox* risk = get<QComboBox>("cboRiskLevel");
    pick(list("sscboSeverity"), QStringLiteral("Catastrophic"));
    EXPECT_EQ(risk->currentText(), QStringLiteral("Catastrophic"));
    EXPECT_FALSE(risk->isEnabled());
    // Another severity unlocks the risk level but does not bring back the earlier "Moderate"; the
    // forced value stays until the user changes it.
    pick(list("sscboSeverity"), QStringLiteral("Minor"));
    EXPECT_TRUE(risk->isEnabled());
    EXPECT_EQ(risk->currentText(), QStringLiteral("Catastrophic"));
}

TEST_P(HSEDetailsDialogTest, AnotherSystemBringsItsOwnTypesAndSeverities)
{
    // The added type belongs to system 3 only, so Environment offers four types where Safety
    // offers three. That difference shows whether the list was filled for the right system.
    insert(QStringLiteral("tblHSE_IHType"), {{"IHTypeID", 4}, {"IHType", "Emission"}, {"fSystemID", 3}, {"Active", 1}});
    open(0);
    // A classification is chosen first, so that its return to the blank row after the change of
    // system can be seen.
    pick(list("sscboClassification1"), QStringLiteral("B - Burns"));
    pick(list("sscboZAVSystem"), QStringLiteral("Environment"));
    EXPECT_EQ(list("sscboType")->text(), QStringLiteral("Hazard")) << "type 3 of that system";
    EXPECT_EQ(list("sscboType")->rowCount(), 4);
    EXPECT_EQ(list("sscboClassification1")->currentId(), 0) << "the blank row";
    EXPECT_EQ(list("sscboSeverity")->text(), QStringLiteral("Insignificant"));
}

TEST_P(HSEDetailsDialogTest, TheMatrixColoursItsLevels)
{
    open(0);
    ui::GridModel& matrix = *get<ui::DataGrid>("ssgrdShowMatrix")->gridModel();
    ASSERT_EQ(matrix.count(), 5) << "one row per likelihood";
    // Counts the cells that were checked. Without it the test would pass on a matrix with no
    // "Major" cell at all.
    int majors = 0;
    for (int row = 0; row < matrix.count(); ++row) {
        EXPECT_TRUE(matrix.cellStyleSet(row, 0).isEmpty()) << "the likelihood stays plain";
        // Column 0 holds the likelihood, so the coloured levels start at column 1.
        for (int column = 1; column < matrix.columnCount(); ++column) {
            if (matrix.cell(row, column) != QLatin1String("Major"))
                continue;
            ++majors;
            EXPECT_EQ(matrix.cellStyleSet(row, column), QStringLiteral("RISK_MAJOR"));
            const QColor back = matrix.data(matrix.index(row, column), Qt::BackgroundRole).value<QColor>();
            // The colour is packed with red in the lowest byte, then green, then blue: 255 + 256 *
            // 153 + 65536 * 51 = 3381759, an orange.
            EXPECT_EQ(back.red() + 256 * back.green() + 65536 * back.blue(), 3381759);
        }
    }
    EXPECT_GT(majors, 0);
}

TEST_P(HSEDetailsDialogTest, NotifiableShowsAndHidesItsDate)
{
    open(0);
    QCheckBox* notifiable = get<QCheckBox>("chkNotifiable");
    // A check box reacts only to clicks on its indicator or label, so the position matters. This
    // one lands 8 pixels in from the right edge at half height.
    QTest::mouseClick(notifiable, Qt::LeftButton, {}, QPoint(notifiable->width() - 8, notifiable->height() / 2));
    ASSERT_TRUE(notifiable->isChecked());
    EXPECT_TRUE(!picker("dtpNotifiedOn")->isHidden());
    EXPECT_EQ(picker("dtpNotifiedOn")->date(), zav::sys::today());
    notifiable->click();
    EXPECT_FALSE(!picker("dtpNotifiedOn")->isHidden());
    // Clearing the box hides the picker and also resets it to 1 January 1930, so the date shown a
    // moment ago does not linger behind it.
    EXPECT_EQ(picker("dtpNotifiedOn")->date(), QDate(1930, 1, 1));
}

TEST_P(HSEDetailsDialogTest, ARelatedActivityBringsItsSystemAndPlace)
{
    insert(QStringLiteral("tblHSE_IHType"), {{"IHTypeID", 4}, {"IHType", "Emission"}, {"fSystemID", 3}, {"Active", 1}});
    QList<DetailsListSources::ADIMode> modes;
    DetailsListSources sources;
    // Stands in for the activity list and records which mode each opening asks for. The columns
    // are separated by tabs: id, reference and title, then the ids that select the system,
    // location, department and job. ADI-009 carries 3, 3, 4 and 6; ADI-008 has 0 for all four.
    sources.GetADIsList = [&modes](ui::DataCombo& list, DetailsListSources::ADIMode mode, int selectID) {
        modes << mode;
        list.setRows({QStringLiteral("0\t\t\t\t\t\t"), QStringLiteral("9\tADI-009\tAudit\t3\t3\t4\t6"),
                      QStringLiteral("8\tADI-008\tDrill\t0\t0\t0\t0")});
        // An id that is not among the rows falls back to the blank first row, so the list is not
        // left without a current row.
        if (!list.selectId(selectID))
            list.setCurrentRow(0);
    };
    SetDetailsListSources(sources);

    // The remembered activity of the last new incident is chosen with its
    // system, location, department and job.
    SaveRegSetting(QStringLiteral("9"), QStringLiteral("ADIReferenceID"));
    open(0);
    EXPECT_EQ(modes, (QList<DetailsListSources::ADIMode>{DetailsListSources::ADIMode::Recent}));
    EXPECT_EQ(list("sscboADIList")->text(), QStringLiteral("ADI-009"));
    EXPECT_EQ(list("sscboZAVSystem")->text(), QStringLiteral("Environment"));
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Darwin"));
    EXPECT_EQ(list("sscboDepartment")->text(), QStringLiteral("Works"));
    EXPECT_EQ(list("sscboJobList")->currentId(), 6);
    EXPECT_EQ(list("sscboType")->rowCount(), 4) << "the types of Environment";

    // One without a system takes system 2, and the lists of that system.
    pick(list("sscboADIList"), QStringLiteral("ADI-008"));
    EXPECT_EQ(list("sscboZAVSystem")->text(), QStringLiteral("Safety"));
    EXPECT_EQ(list("sscboType")->rowCount(), 3);
    EXPECT_EQ(list("sscboType")->text(), QStringLiteral("Hazard"));
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("All Office Locations")) << "no location 0: the first row";
    EXPECT_EQ(list("sscboDepartment")->currentId(), 0);
    type(memo("txtDetails"), QStringLiteral("Near miss"));
    click("cmdSave");
    // The activity's own id is stored with the incident, while the system is the substituted 2 and
    // not the 0 of its row.
    EXPECT_EQ(field(1, QStringLiteral("fADIID")).toInt(), 8);
    EXPECT_EQ(field(1, QStringLiteral("fSystemID")).toInt(), 2);
    EXPECT_EQ(GetRegSetting(QStringLiteral("ADIReferenceID")), QStringLiteral("8"));

    // A stored incident lists the completed activities.
    dialog.reset();
    // Drops the modes of the first opening, so the comparison below sees only what the stored
    // incident asks for.
    modes.clear();
    open(1);
    EXPECT_EQ(modes, (QList<DetailsListSources::ADIMode>{DetailsListSources::ADIMode::Completed}));
    EXPECT_EQ(list("sscboADIList")->text(), QStringLiteral("ADI-008"));
}

TEST_P(HSEDetailsDialogTest, TheJobSearchChoosesTheJobItHandsBack)
{
    // The second job must be in the table before open(), otherwise the list would have no row for
    // the number the search returns.
    insert(QStringLiteral("tblZAV_Jobs"), {{"ProjectID", 7}, {"ProjectNumber", "J-200"}, {"ProjectName", "Tunnel"},
                                           {"ClientName", "State"}, {"Active", 1}});
    QList<int> askedFor;
    DetailsListSources sources;
    // The search receives the id of the job currently chosen, 6 for J-100, and answers with a
    // project number. The dialog has to find the row for that number, which is id 7.
    sources.frmDVXSearchJobs = [&askedFor](int jobID, const QString&) {
        askedFor << jobID;
        return QStringLiteral("J-200");
    };
    SetDetailsListSources(sources);
    SaveRegSetting(QStringLiteral("J-100"), QStringLiteral("ProjectNo"));
    open(0);
    // The slot is called directly because the search picture is hidden in this setup and cannot be
    // clicked.
    dialog->imgFindJob_Click();
    EXPECT_EQ(askedFor, (QList<int>{6}));
    EXPECT_EQ(list("sscboJobList")->currentId(), 7);
    EXPECT_FALSE(saveEnabled()) << "the search leaves Save alone";
}

TEST_P(HSEDetailsDialogTest, AVaultDocumentIsStoredNegated)
{
    // With this flag on, the documents come from the vault and not from the source below. It has
    // to be set before the dialog fills its lists.
    gUseNRVDocInfo = true;
    DetailsListSources sources;
    // Any call to this source fails the test. FAIL() returns from the function it stands in, which
    // works here because the lambda returns nothing.
    sources.GetLinkableDocumentsList = [](ui::DataCombo&, int) { FAIL() << "the own register is not asked"; };
    SetDetailsListSources(sources);
    open(0);
    // No vault category is linked: the list stays empty and nothing is stored.
    EXPECT_EQ(list("sscboZAVDocument")->rowCount(), 0);
    type(memo("txtDetails"), QStringLiteral("Leak"));
    click("cmdSave");
    EXPECT_EQ(field(1, QStringLiteral("fQADocID")).toInt(), 0);
}

// ---------------------------------------------------------------- existing incidents

TEST_P(HSEDetailsDialogTest, AStoredIncidentOpensOnThePageOfItsStatus)
{
    Incident a = fullIncident(3, 5);
    // An invalid variant stores no risk level. On loading, severity 1 locks the risk box but does
    // not set it to "Catastrophic", as picking that severity by hand would; the box shows "Minor".
    a.risk = QVariant();
    a.severity = 1;
    a.notifiable = 1;
    a.notified = QStringLiteral("2026-01-12");
    a.target = QStringLiteral("2026-02-01");
    addIncident(a);
    open(3);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Edit Accident/Incident/Hazard"));
    EXPECT_EQ(tabs()->currentIndex(), 4) << "status 5: Results";
    EXPECT_EQ(line("txtReference")->text(), QStringLiteral("IH-3"));
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Actions Initiated"));
    EXPECT_EQ(get<QComboBox>("cboRiskLevel")->currentText(), QStringLiteral("Minor")) << "no level stored";
    EXPECT_FALSE(get<QComboBox>("cboRiskLevel")->isEnabled()) << "severity 1";
    EXPECT_TRUE(get<QCheckBox>("chkNotifiable")->isChecked());
    EXPECT_EQ(picker("dtpNotifiedOn")->date(), QDate(2026, 1, 12));
    EXPECT_EQ(picker("dtpTargetClose")->date(), QDate(2026, 2, 1));
    EXPECT_FALSE(get<QLabel>("lblReferenceHint")->isVisible());
    EXPECT_FALSE(line("txtReference")->isEnabled()) << "status 5 for an officer";
    EXPECT_TRUE(list("sscboStatus")->isEnabled());
    EXPECT_FALSE(saveEnabled());

    dialog.reset();
    logIn(QStringLiteral("Uma User"), kLevelUser);
    open(3);
    // The same status leads a user to page 3, since the Results page an officer lands on is not
    // shown at this level.
    EXPECT_EQ(tabs()->currentIndex(), 3) << "Actions";
    EXPECT_FALSE(tabs()->isTabVisible(2));
    EXPECT_FALSE(tabs()->isTabVisible(4));
}

TEST_P(HSEDetailsDialogTest, AClosedIncidentIsLockedButForAdministrators)
{
    Incident closed = fullIncident(3, 7);
    closed.closed = QStringLiteral("2026-01-20");
    addIncident(closed);
    open(3);
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_TRUE(!picker("dtpClosedOn")->isHidden());
    EXPECT_EQ(picker("dtpClosedOn")->date(), QDate(2026, 1, 20));
    // Text boxes are locked by being made read-only and lists by being disabled, so each kind
    // needs its own check.
    EXPECT_TRUE(memo("txtDetails")->isReadOnly());
    EXPECT_TRUE(line("txtReportedBy")->isReadOnly());
    EXPECT_FALSE(list("sscboStatus")->isEnabled());
    EXPECT_FALSE(list("sscboSeverity")->isEnabled());

    dialog.reset();
    // The locks are applied on opening, so the administrator needs a newly opened dialog to see
    // the fields unlocked.
    logIn(QStringLiteral("Ann Admin"), kLevelAdministrator);
    open(3);
    EXPECT_FALSE(memo("txtDetails")->isReadOnly());
    EXPECT_TRUE(list("sscboStatus")->isEnabled());
    EXPECT_TRUE(list("sscboSeverity")->isEnabled());
}

TEST_P(HSEDetailsDialogTest, AFailedSaveKeepsWhatWasTyped)
{
    addIncident(fullIncident(3, 1));
    open(3);
    // The cursor goes to the end so that the typed text is appended to the stored details.
    memo("txtDetails")->moveCursor(QTextCursor::End);
    type(memo("txtDetails"), QStringLiteral(" again"));
    ASSERT_TRUE(saveEnabled());
    // Removes the row behind the open dialog, so the save finds nothing to update.
    conn().exec(QStringLiteral("DELETE FROM tblHSE_IncidentsHazardsRegister WHERE IHID = 3"));
    click("cmdSave");
    EXPECT_EQ(boxes().last(),
              QStringLiteral("ZAV - Save Accident/Incident/Hazard|The accident/incident/hazard no longer exists."));
    EXPECT_TRUE(saveEnabled());
    EXPECT_TRUE(memo("txtDetails")->toPlainText().endsWith(QStringLiteral(" again")));
    // Close's Yes with the same failure keeps the dialog open.
    prompt().queueAnswer(ui::Answer::Yes);
    click("cmdClose");
    EXPECT_TRUE(dialog->isVisible());
}

TEST_P(HSEDetailsDialogTest, AnotherUsersChangeOfTheSameFieldIsSaid)
{
    addIncident(fullIncident(3, 1));
    open(3);
    // One of the two fields is also edited in the dialog below, which makes a conflict. The other
    // is left alone there, so the later save must not overwrite it.
    conn().exec(QStringLiteral("UPDATE tblHSE_IncidentsHazardsRegister SET Details = 'Theirs', "
                               "RootCause = 'Their cause' WHERE IHID = 3"));
    memo("txtDetails")->moveCursor(QTextCursor::End);
    type(memo("txtDetails"), QStringLiteral(" (ours)"));
    click("cmdSave");
    // Two boxes are expected: first the error, then the notice that the item has been reloaded.
    ASSERT_EQ(boxes().size(), 2) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes().at(0).startsWith(QStringLiteral("ZAV - Save Accident/Incident/Hazard|Row cannot be located")));
    EXPECT_TRUE(boxes().at(1).contains(QStringLiteral("It is now shown as stored"))) << boxes().at(1).toStdString();
    // The window shows the item as stored now, and its next save is held against that.
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(memo("txtDetails")->toPlainText(), QStringLiteral("Theirs"));
    EXPECT_EQ(field(3, QStringLiteral("Details")).toString(), QStringLiteral("Theirs"));
    // Save is disabled after the reload, so this click must not bring back the user's dropped
    // text.
    click("cmdSave");
    EXPECT_EQ(field(3, QStringLiteral("Details")).toString(), QStringLiteral("Theirs")) << "Save again writes nothing over it";
    memo("txtDetails")->moveCursor(QTextCursor::End);
    type(memo("txtDetails"), QStringLiteral(" (ours)"));
    click("cmdSave");
    // Still two boxes: the second save is compared with the reloaded item, so it meets no
    // conflict.
    EXPECT_EQ(boxes().size(), 2) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field(3, QStringLiteral("Details")).toString(), QStringLiteral("Theirs (ours)"));
    EXPECT_EQ(field(3, QStringLiteral("RootCause")).toString(), QStringLiteral("Their cause"));
    EXPECT_FALSE(saveEnabled());
}

TEST_P(HSEDetailsDialogTest, CloseAsksBeforeDroppingChanges)
{
    addIncident(fullIncident(3, 1));
    open(3);
    type(memo("txtDetails"), QStringLiteral("!"));
    prompt().queueAnswer(ui::Answer::No);
    click("cmdClose");
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Update Accident/Incident/Hazard|Save changes?"));
    // "No" drops the typed text and closes the dialog; the row keeps the details it was seeded
    // with.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(field(3, QStringLiteral("Details")).toString(), QStringLiteral("Slip on wet floor"));
}

TEST_P(HSEDetailsDialogTest, EscFromAnUnchangedIncidentClosesWithoutAQuestion)
{
    addIncident(fullIncident(3, 1));
    // Esc in a text box is no typing.
    for (const auto& [id, box] : {std::pair{3, "txtDetails"}, std::pair{0, "txtReference"}, std::pair{0, "txtDetails"}}) {
        open(id);
        // Focus and key handling depend on an active window, so the test waits for it before
        // pressing Esc.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        EXPECT_FALSE(saveEnabled()) << id;
        QWidget* typed = get<QWidget>(box);
        typed->setFocus();
        QTest::keyClick(typed, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << id << box;
        EXPECT_TRUE(boxes().isEmpty()) << id << box << boxes().join(QLatin1Char('\n')).toStdString();
        dialog.reset();
    }
}

TEST_P(HSEDetailsDialogTest, AnIdentifierInUseIsNamedOnLeavingTheBox)
{
    addIncident(fullIncident(3, 1));
    addIncident(fullIncident(4, 1));
    open(3);
    // The incident's own stored reference must not be reported as a duplicate of itself.
    leave(line("txtReference"));
    EXPECT_TRUE(boxes().isEmpty()) << "its own identifier";
    // setText() sends no keys. The check is tied to leaving the box, so the new text is judged
    // only by the next call.
    line("txtReference")->setText(QStringLiteral("IH-4"));
    leave(line("txtReference"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ZAV - Check Reference|")));
}

TEST_P(HSEDetailsDialogTest, TheFirstClickIntoTheNotesStampsThemAndTheSaveStoresThem)
{
    addIncident(fullIncident(3, 1));
    open(3);
    // The notes sit on page 1, which has to be in front before they can be clicked.
    tabs()->setCurrentIndex(1);
    QPlainTextEdit* notes = memo("txtTracking");
    // A text edit receives its mouse events through its viewport, so the click is sent there.
    QTest::mouseClick(notes->viewport(), Qt::LeftButton);
    // The stamp is the date followed by two spaces, and the second space is left selected. The
    // first typed letter replaces it, so "Swept" ends up one space after the date.
    const QString stamp = shortText(zav::sys::today()) + QStringLiteral("  ");
    EXPECT_TRUE(notes->toPlainText().startsWith(stamp + QStringLiteral("\n10/01/2026 Noted")));
    EXPECT_EQ(notes->textCursor().selectedText(), QStringLiteral(" "));
    QTest::keyClicks(notes, QStringLiteral("Swept"));
    QTest::mouseClick(notes->viewport(), Qt::LeftButton);
    EXPECT_EQ(notes->toPlainText().count(shortText(zav::sys::today())), 1) << "one stamp only";
    leave(notes);
    EXPECT_EQ(field(3, QStringLiteral("IHTracking")).toString(), QStringLiteral("10/01/2026 Noted"))
        << "stored with the save, not on leaving";
    click("cmdSave");
    // The box separates lines with a bare line feed, while the stored text uses carriage return
    // and line feed.
    EXPECT_EQ(field(3, QStringLiteral("IHTracking")).toString(),
              shortText(zav::sys::today()) + QStringLiteral(" Swept\r\n10/01/2026 Noted"));
}

TEST_P(HSEDetailsDialogTest, AddFilesOpensTheFolderOfTheStoredIdentifier)
{
    QTemporaryDir root;
    // The path ends in a slash because the folder name is appended to it directly.
    gIncidentRecordsPath = root.path() + QStringLiteral("/Incident Records/");
    Incident odd = fullIncident(3, 1);
    // The slash, the colon and the dot each become a hyphen in the folder name, so A/B:C.D gives
    // A-B-C-D.
    odd.reference = QStringLiteral("A/B:C.D");
    addIncident(odd);
    open(3);
    // Unsaved text in the box must not decide the folder; the stored reference does.
    line("txtReference")->setText(QStringLiteral("typed, not stored"));
    zavtest::UrlCatcher catcher;
    click("cmdAddFiles");
    const QString folder = gIncidentRecordsPath + QStringLiteral("A-B-C-D");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ASSERT_EQ(catcher.opened.size(), 1);
    // Both paths are normalised, so a trailing or doubled slash does not count as a difference.
    EXPECT_EQ(QDir::cleanPath(catcher.opened.first().toLocalFile()), QDir::cleanPath(folder));

    dialog.reset();
    open(0);
    click("cmdAddFiles");
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Open Accident/Incident/Hazard Records|Invalid item Identifier!"));
}

TEST_P(HSEDetailsDialogTest, HelpNamesTheTopicOfThePage)
{
    addIncident(fullIncident(3, 1));
    open(0);
    click("cmdHelp");
    dialog.reset();
    open(3);
    for (int page : {0, 1, 2, 3}) {
        tabs()->setCurrentIndex(page);
        click("cmdHelp");
    }
    // A new incident asks for 770. The stored one asks for 780, 1460, 1470 and 1480 on pages 0 to
    // 3.
    EXPECT_EQ(helpIds, (QList<int>{770, 780, 1460, 1470, 1480}));
}

// ---------------------------------------------------------------- statuses

TEST_P(HSEDetailsDialogTest, AStatusWithoutItsTextsIsRefusedAndPutBack)
{
    Incident i = fullIncident(3, 1);
    i.details = QString();
    addIncident(i);
    open(3);
    // With the details empty, typing in another box does not enable Save. The refusal below must
    // not enable it either.
    type(line("txtRecordedBy"), QStringLiteral("x"));
    pick(list("sscboStatus"), QStringLiteral("Preparing Investigation"));
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Accident/Incident/Hazard - Preparing Investigation|You must complete "
                                             "the details of the item before you can prepare an investigation."));
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Raised"));
    EXPECT_FALSE(saveEnabled()) << "without Details the typing left Save off, and the refusal leaves it so";
    EXPECT_EQ(field(3, QStringLiteral("fIHStatusID")).toInt(), 1);

    // Only blanks and a TAB: cleaning leaves nothing, so the corrective action counts as missing
    // although the preventive one is filled.
    memo("txtCorrectiveAction")->setPlainText(QStringLiteral(" \t "));
    memo("txtPreventiveAction")->setPlainText(QStringLiteral("Audit"));
    pick(list("sscboStatus"), QStringLiteral("Actions Initiated"));
    EXPECT_EQ(prompt().lastBox().icon, ui::Icon::Exclamation);
    EXPECT_TRUE(boxes().last().endsWith(
        QStringLiteral("|You must enter corrective and preventive actions before you can initiate any actions.")));
    EXPECT_TRUE(memo("txtCorrectiveAction")->toPlainText().isEmpty()) << "cleaned";
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Raised"));
}

TEST_P(HSEDetailsDialogTest, ARefusedStatusLeavesTheTypedActionsToSave)
{
    addIncident(fullIncident(3, 4));
    open(3);
    ASSERT_FALSE(saveEnabled());
    type(memo("txtCorrectiveAction"), QStringLiteral("Rail"));
    ASSERT_TRUE(saveEnabled());
    // No preventive action yet: "Actions Initiated" is refused.
    pick(list("sscboStatus"), QStringLiteral("Actions Initiated"));
    EXPECT_TRUE(boxes().last().endsWith(
        QStringLiteral("|You must enter corrective and preventive actions before you can initiate any actions.")));
    // The refusal concerns only the status. The text typed before it is still unsaved, so Save has
    // to stay available.
    EXPECT_TRUE(saveEnabled());
    type(memo("txtPreventiveAction"), QStringLiteral("Audit"));
    click("cmdSave");
    EXPECT_EQ(field(3, QStringLiteral("CorrectiveAction")).toString(), QStringLiteral("Rail"));
    EXPECT_EQ(field(3, QStringLiteral("PreventiveAction")).toString(), QStringLiteral("Audit"));
    // The later save writes both actions but keeps status 4, because the refused choice was put
    // back in the list.
    EXPECT_EQ(field(3, QStringLiteral("fIHStatusID")).toInt(), 4);
}

// Refused for a blank corrective action, the status leaves Save as the
// typing left it, also when cleaning a box of its TABs changed its text.
TEST_P(HSEDetailsDialogTest, ARefusedStatusKeepsSaveAfterCleaningTheBoxes)
{
    struct Case
    {
        const char* corrective;
        const char* preventive;
        const char* stored;
    };
    // The corrective action is blank in each case, which forces the refusal. In the last two,
    // cleaning turns the TAB inside the preventive text into a space and so changes the box during
    // the refused attempt.
    const Case cases[] = {{"", "Audit", "Audit"},
                          {" \t ", "Audit", "Audit"},
                          {"", "Audit\tthe rails", "Audit the rails"},
                          {"\t", "Audit\tthe rails", "Audit the rails"}};
    // Each case gets its own row, with ids 3 to 6, so no case starts from what another has saved.
    int id = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preventive);
        addIncident(fullIncident(id, 4));
        open(id);
        ASSERT_FALSE(saveEnabled());
        memo("txtCorrectiveAction")->setPlainText(QString::fromLatin1(c.corrective));
        memo("txtPreventiveAction")->setPlainText(QString::fromLatin1(c.preventive));
        ASSERT_TRUE(saveEnabled());
        pick(list("sscboStatus"), QStringLiteral("Actions Initiated"));
        EXPECT_TRUE(boxes().last().endsWith(
            QStringLiteral("|You must enter corrective and preventive actions before you can initiate any actions.")));
        EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Under Investigation"));
        EXPECT_TRUE(saveEnabled());
        click("cmdSave");
        EXPECT_FALSE(saveEnabled());
        EXPECT_EQ(field(id, QStringLiteral("PreventiveAction")).toString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(field(id, QStringLiteral("fIHStatusID")).toInt(), 4);
        dialog.reset();
        ++id;
    }
}

TEST_P(HSEDetailsDialogTest, AnAcceptedStatusIsTrackedAndStoredAtOnce)
{
    addIncident(fullIncident(3, 1));
    open(3);
    pick(list("sscboStatus"), QStringLiteral("Initial Response"));
    // An accepted status puts its dated line on top of the older notes.
    const QString line2 = shortText(zav::sys::today()) + QStringLiteral(" Initial Response to Accident/Incident/Hazard.");
    EXPECT_EQ(memo("txtTracking")->toPlainText(), line2 + QStringLiteral("\n10/01/2026 Noted"));
    EXPECT_EQ(field(3, QStringLiteral("fIHStatusID")).toInt(), 2);
    EXPECT_EQ(field(3, QStringLiteral("IHTracking")).toString(), line2 + QStringLiteral("\r\n10/01/2026 Noted"));
    // The copy held by the dialog must move on with the stored row, since later saves are compared
    // with it.
    EXPECT_EQ(dialog->heldItem().IHStatusID, 2);
    EXPECT_FALSE(saveEnabled());

    memo("txtCorrectiveAction")->setPlainText(QStringLiteral("Rail"));
    // A TAB at the end is removed altogether, whereas one between words becomes a space. The
    // status step also stores both texts, without a click on Save.
    memo("txtPreventiveAction")->setPlainText(QStringLiteral("Audit\t"));
    pick(list("sscboStatus"), QStringLiteral("Actions Initiated"));
    EXPECT_EQ(field(3, QStringLiteral("fIHStatusID")).toInt(), 5);
    EXPECT_EQ(field(3, QStringLiteral("PreventiveAction")).toString(), QStringLiteral("Audit"));
    EXPECT_FALSE(line("txtReference")->isEnabled()) << "the locks of status 5";
}

TEST_P(HSEDetailsDialogTest, AFailedStatusSaveShowsTheStoredStatus)
{
    addIncident(fullIncident(3, 1));
    open(3);
    // The status itself has no objection here; it is the save that follows which fails for want of
    // this name. The list and the notes then have to go back together.
    line("txtRecordedBy")->clear();
    pick(list("sscboStatus"), QStringLiteral("Under Investigation"));
    EXPECT_EQ(boxes().last(), QStringLiteral(" ZAV - Save Accident/Incident/Hazard|The item must have a Recorded By."));
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Raised"));
    EXPECT_EQ(memo("txtTracking")->toPlainText(), QStringLiteral("10/01/2026 Noted")) << "no line of a change not made";
    EXPECT_EQ(field(3, QStringLiteral("fIHStatusID")).toInt(), 1);
}

TEST_P(HSEDetailsDialogTest, OpenActionsOrAFailedCountRefuseTheClose)
{
    addIncident(fullIncident(3, 6));
    completeForClose(3);
    // Two actions are open and one is closed, so the message must name 2 and not 3.
    addAction(1, 3, 0);
    addAction(2, 3, 0);
    addAction(3, 3, 1);
    open(3);
    type(memo("txtDetails"), QStringLiteral("!"));
    ASSERT_TRUE(saveEnabled());
    pick(list("sscboStatus"), QStringLiteral("Closed"));
    EXPECT_EQ(boxes().last(),
              QStringLiteral("ZAV - Close Item|You cannot close this item with 2 corrective actions still not complete."));
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Providing Feedback"));
    EXPECT_TRUE(saveEnabled()) << "Save keeps its state";
    EXPECT_EQ(field(3, QStringLiteral("fIHStatusID")).toInt(), 6);

    // Without the table the count cannot be made. That has to refuse the close as well, and not
    // pass for no open actions.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ActionsRegister"));
    pick(list("sscboStatus"), QStringLiteral("Closed"));
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ZAV - Get Open Actions|")));
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Providing Feedback"));
    EXPECT_EQ(field(3, QStringLiteral("fIHStatusID")).toInt(), 6);
}

TEST_P(HSEDetailsDialogTest, ClosingAsksForTheDateUntilItIsOne)
{
    addIncident(fullIncident(3, 6));
    completeForClose(3);
    open(3);
    // "soon" is no date, so the prompt appears a second time, and the cancel ends it. That makes
    // two boxes, and the status stays as it was.
    prompt().queueText(QStringLiteral("soon")).queueCancel();
    pick(list("sscboStatus"), QStringLiteral("Closed"));
    EXPECT_EQ(prompt().boxCount(), 2);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Accident/Incident/Hazard Closed"));
    EXPECT_EQ(prompt().lastBox().defaultText, shortText(zav::sys::today()));
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Providing Feedback"));
    EXPECT_EQ(field(3, QStringLiteral("fIHStatusID")).toInt(), 6);

    // The answer is read day first, so this is 1 February and not 2 January.
    prompt().queueText(QStringLiteral("01/02/2026"));
    pick(list("sscboStatus"), QStringLiteral("Closed"));
    EXPECT_EQ(field(3, QStringLiteral("fIHStatusID")).toInt(), 7);
    // Only the first ten characters are parsed, which leaves out any time part that follows the
    // date in the value read back.
    EXPECT_EQ(QDate::fromString(field(3, QStringLiteral("DateClosed")).toString().left(10), Qt::ISODate), QDate(2026, 2, 1));
    EXPECT_TRUE(field(3, QStringLiteral("IHTracking"))
                    .toString()
                    .startsWith(shortText(zav::sys::today()) + QStringLiteral(" Closed by Olga Officer.\r\n")));
    EXPECT_TRUE(!picker("dtpClosedOn")->isHidden());
    EXPECT_TRUE(memo("txtDetails")->isReadOnly()) << "closed for an officer";
    EXPECT_FALSE(list("sscboStatus")->isEnabled());
    EXPECT_FALSE(saveEnabled());

    // Back to an earlier status (an administrator's list stays open): the
    // close date goes.
    dialog.reset();
    logIn(QStringLiteral("Ann Admin"), kLevelAdministrator);
    // The access level in the table is raised too, so that the row of user 2 agrees with the
    // administrator login.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = ? WHERE UserID = 2"), {kLevelAdministrator});
    open(3);
    pick(list("sscboStatus"), QStringLiteral("Providing Feedback"));
    EXPECT_FALSE(field(3, QStringLiteral("DateClosed")).isValid());
    EXPECT_FALSE(!picker("dtpClosedOn")->isHidden());
}

TEST_P(HSEDetailsDialogTest, AStatusChosenForANewIncidentChangesNothing)
{
    open(0);
    // The list is disabled for a new incident, so the test enables it by hand to reach the handler
    // behind it.
    list("sscboStatus")->setEnabled(true);
    pick(list("sscboStatus"), QStringLiteral("Closed"));
    // No question about a close date and no row: with nothing stored yet, there is no incident
    // whose status could change.
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT IHID FROM tblHSE_IncidentsHazardsRegister")), 0);
}

// TEST_P only defines the tests. They run once this line supplies their parameters, the database
// engines.
ZAV_INSTANTIATE_DB_TEST(HSEDetailsDialogTest);

}  // namespace
