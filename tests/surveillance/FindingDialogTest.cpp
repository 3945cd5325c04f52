/*
 * Exercises the surveillance finding dialog from opening to the stored row, against a database
 * with three activities. A test logs in at some level, sets gCurrentFindingID or
 * gCurrentFindingADIID and only then calls open(), because the dialog takes its mode, locks and
 * preselected activity from them. Saving a new finding puts its id into gCurrentFindingID and
 * leaves the dialog open as an edit of that row, so a later save updates it. Results are read from
 * tblADI_Findings, and messages from the recorded prompt boxes as "title|text".
 */
#include "SurveillanceFixture.h"

#include "platform/ui/DataCombo.h"
#include "shell/ShellRegistry.h"
#include "support/ComboDriver.h"
#include "surveillance/FindingRecord.h"
#include "surveillance/frmZAVDetailsADIFinding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace surveillancetest {

using namespace zav;

class FindingDialogTest : public SurveillanceTest
{
protected:
    void SetUp() override
    {
        SurveillanceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Activities 1 and 2 are recent enough for the dialog's list; activity 3, started 500 days
        // ago, is not.
        addActivity({.id = 1, .reference = QStringLiteral("ADI-0001"), .actualStart = daysFromToday(-10)});
        addActivity({.id = 2, .reference = QStringLiteral("ADI-0002"), .actualStart = daysFromToday(-5)});
        addActivity({.id = 3, .reference = QStringLiteral("ADI-0003"), .actualStart = daysFromToday(-500)});
        // Both globals outlive a test. A finding id of 0 makes the dialog open for a new finding.
        gCurrentFindingID = 0;
        gCurrentFindingADIID = 0;
    }

    // Calling this again replaces the dialog, and widget pointers taken from the earlier one are
    // dead afterwards. The new dialog is constructed before the old one is destroyed.
    void open()
    {
        dialog_ = std::make_unique<frmZAVDetailsADIFinding>();
        dialog_->show();
    }

    // Searches the current dialog on each call, so the accessors below still work after a second
    // open().
    template <typename T>
    T* child(const char* name) const
    {
        T* w = dialog_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    ui::DataCombo* combo(const char* name) const { return child<ui::DataCombo>(name); }
    QPlainTextEdit* finding() const { return child<QPlainTextEdit>("txtFinding"); }
    QLineEdit* clause() const { return child<QLineEdit>("txtClauseNo"); }
    QCheckBox* resolved() const { return child<QCheckBox>("chkResolved"); }
    QPushButton* save() const { return child<QPushButton>("cmdSave"); }

    // Adds to the text that is already there; tests that want to replace it clear the field first.
    void type(const QString& text)
    {
        finding()->setFocus();
        QTest::keyClicks(finding(), text);
    }

    // Owned by the fixture, so the last dialog lives until the test object is destroyed, which
    // gtest does after TearDown.
    std::unique_ptr<frmZAVDetailsADIFinding> dialog_;
};

TEST_P(FindingDialogTest, ANewFindingOpensWithItsDefaults)
{
    logInAs(kLevelOfficer);
    gCurrentFindingADIID = 1;
    open();
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("ZAV - New Surveillance Finding"));
    EXPECT_EQ(combo("sscboADIList")->text(), QStringLiteral("ADI-0001"));
    // Highest reference first, and without ADI-0003, which is too old.
    EXPECT_EQ(zavtest::ComboNames(combo("sscboADIList")), (QStringList{"ADI-0002", "ADI-0001"}));
    EXPECT_EQ(combo("sscboSIRType")->text(), QStringLiteral("Opportunity"));
    EXPECT_EQ(combo("sscboDetermination")->text(), QStringLiteral("Passed"));
    EXPECT_TRUE(combo("sscboZAVDocument")->text().isEmpty());
    // The box starts ticked because the default determination is Passed.
    EXPECT_TRUE(resolved()->isChecked());
    EXPECT_FALSE(save()->isEnabled());

    // Blanks and TABs alone are no finding.
    finding()->setPlainText(QStringLiteral("  \t "));
    EXPECT_FALSE(save()->isEnabled());
    finding()->clear();
    type(QStringLiteral("Guard missing"));
    EXPECT_TRUE(save()->isEnabled());

    // The determination sets the resolved box.
    zavtest::PickComboRow(combo("sscboDetermination"), 1);
    // Row 1 is Failed, which unticks the box. Row 0 is Passed and ticks it again.
    EXPECT_FALSE(resolved()->isChecked());
    zavtest::PickComboRow(combo("sscboDetermination"), 0);
    EXPECT_TRUE(resolved()->isChecked());
}

TEST_P(FindingDialogTest, AnActivityNotListedGivesTheHighestReference)
{
    logInAs(kLevelOfficer);
    gCurrentFindingADIID = 3;  // started too long ago
    open();
    // With activity 3 not in the list, the selection falls to the first row, which holds the
    // highest reference.
    EXPECT_EQ(combo("sscboADIList")->text(), QStringLiteral("ADI-0002"));
}

TEST_P(FindingDialogTest, SavingTwiceLeavesOneRowWithTheSecondText)
{
    logInAs(kLevelOfficer);
    gCurrentFindingADIID = 2;
    open();
    type(QStringLiteral("First text"));
    // The outer blanks are trimmed and the TAB is dropped, so this is stored as "7.2".
    clause()->setText(QStringLiteral(" 7.\t2 "));
    zavtest::PickComboRow(combo("sscboDetermination"), 1);
    // Editing alone does not change the title; it switches once the finding is stored.
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("ZAV - New Surveillance Finding"));
    save()->click();
    // The table was empty, so the first id is 1. The checks below read that row, hence ASSERT.
    ASSERT_EQ(gCurrentFindingID, 1);
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("ZAV - Edit Surveillance Finding")) << "open on the stored finding";
    EXPECT_FALSE(save()->isEnabled());
    finding()->clear();
    type(QStringLiteral("Second text"));
    save()->click();
    // The second save must find the row through the id kept by the first one. Adding instead of
    // updating would give id 2 and a count of two.
    EXPECT_EQ(gCurrentFindingID, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Findings")), 1);
    EXPECT_EQ(findingField(1, QStringLiteral("FindingDetails")).toString(), QStringLiteral("Second text"));
    EXPECT_EQ(findingField(1, QStringLiteral("ClauseNo")).toString(), QStringLiteral("7.2"));
    EXPECT_EQ(findingField(1, QStringLiteral("fADIID")).toInt(), 2);
    // Type 1 is Opportunity, the default that was left untouched.
    EXPECT_EQ(findingField(1, QStringLiteral("fSIRTypeID")).toInt(), 1);
    EXPECT_EQ(findingField(1, QStringLiteral("Failed")).toInt(), 1);
    // Nobody clicked the resolved box; picking Failed unticked it.
    EXPECT_EQ(findingField(1, QStringLiteral("Resolved")).toInt(), 0);
    EXPECT_EQ(findingField(1, QStringLiteral("fQADocID")).toInt(), 0);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(FindingDialogTest, LocksFollowTheLevelAndTheResolvedState)
{
    addFinding({.id = 5, .adi = 1, .resolved = 0});
    addFinding({.id = 6, .adi = 1, .resolved = 1});
    // What one level may change on one finding: textsOpen covers the finding and clause texts,
    // activity the activity list, lists the SIR type and determination, and resolvedBox the tick
    // box.
    struct Case
    {
        int level;
        int finding;
        bool textsOpen, activity, lists, resolvedBox;
    };
    // Finding 5 is unresolved and finding 6 is resolved. Level 0 can change neither. Level 1 can
    // change everything but the activity on 5, and on 6 just the resolved box, which is its way to
    // reopen the finding. Level 2 can change everything even on a resolved finding.
    const Case cases[] = {
        {0, 5, false, false, false, false}, {1, 5, true, false, true, true}, {1, 6, false, false, false, true},
        {2, 6, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("level %1 finding %2").arg(c.level).arg(c.finding).toStdString());
        // The previous case's access row goes first, so that just this case's level is stored.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess"));
        logInAs(c.level);
        gCurrentFindingID = c.finding;
        open();
        EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("ZAV - Edit Surveillance Finding"));
        // Texts are made read-only rather than disabled, so the comparison is turned round here.
        // The lists and the box are disabled instead.
        EXPECT_EQ(!finding()->isReadOnly(), c.textsOpen);
        EXPECT_EQ(!clause()->isReadOnly(), c.textsOpen);
        EXPECT_EQ(combo("sscboADIList")->isEnabled(), c.activity);
        EXPECT_EQ(combo("sscboSIRType")->isEnabled(), c.lists);
        EXPECT_EQ(combo("sscboDetermination")->isEnabled(), c.lists);
        EXPECT_EQ(resolved()->isEnabled(), c.resolvedBox);
        // Filling the fields on opening must not count as a change.
        EXPECT_FALSE(save()->isEnabled());
    }
}

TEST_P(FindingDialogTest, AUserRecordsANewFindingAndThenSeesItLocked)
{
    logInAs(0);
    gCurrentFindingADIID = 1;
    open();
    // The level locks apply to stored findings, so a user at level 0 can fill in a new one. The
    // save turns it into a stored finding, and the same dialog locks at once.
    EXPECT_FALSE(finding()->isReadOnly());
    EXPECT_TRUE(combo("sscboADIList")->isEnabled());
    type(QStringLiteral("Seen by a user"));
    save()->click();
    EXPECT_EQ(gCurrentFindingID, 1);
    EXPECT_TRUE(finding()->isReadOnly());
    EXPECT_FALSE(combo("sscboADIList")->isEnabled());
    EXPECT_FALSE(resolved()->isEnabled());
}

TEST_P(FindingDialogTest, AFindingKeepsAnActivityAndTypeTheListsNoLongerOffer)
{
    addFinding({.id = 9, .adi = 3, .sirType = 3});  // an old activity, an inactive type
    logInAs(kLevelAdministrator);
    gCurrentFindingID = 9;
    open();
    EXPECT_EQ(combo("sscboADIList")->text(), QStringLiteral("ADI-0003"));
    EXPECT_EQ(combo("sscboSIRType")->text(), QStringLiteral("Old Type"));
    // Only the clause is changed. If the dialog had fallen back to a listed activity or type, this
    // save would move the finding without the user noticing, so both ids are checked below.
    clause()->setText(QStringLiteral("9.9"));
    ASSERT_TRUE(save()->isEnabled());
    save()->click();
    EXPECT_EQ(findingField(9, QStringLiteral("fADIID")).toInt(), 3);
    EXPECT_EQ(findingField(9, QStringLiteral("fSIRTypeID")).toInt(), 3);
    EXPECT_EQ(findingField(9, QStringLiteral("ClauseNo")).toString(), QStringLiteral("9.9"));
    EXPECT_EQ(gCurrentFindingID, 9);
}

TEST_P(FindingDialogTest, AFailedSaveKeepsSaveEnabledAndTheIdAsItWas)
{
    addFinding({.id = 4, .adi = 1, .details = QStringLiteral("Stored")});
    logInAs(kLevelOfficer);
    gCurrentFindingID = 4;
    open();
    // Demoted meanwhile: the stored level refuses the change.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = 0"));
    finding()->clear();
    type(QStringLiteral("Changed"));
    // The dialog opened with an officer's rights, so its fields are still unlocked. The refusal
    // comes from the level read again at the save.
    save()->click();
    EXPECT_TRUE(save()->isEnabled());
    EXPECT_EQ(gCurrentFindingID, 4);
    EXPECT_EQ(findingField(4, QStringLiteral("FindingDetails")).toString(), QStringLiteral("Stored"));
    // The fields stay open after the refusal, so the typed text is not lost.
    EXPECT_FALSE(finding()->isReadOnly());
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Save Finding|")));
}

TEST_P(FindingDialogTest, NoActivityNoSave)
{
    conn().exec(QStringLiteral("DELETE FROM tblADI_Register"));
    logInAs(kLevelOfficer);
    open();
    // Text alone enables Save; the missing activity is found on the click.
    type(QStringLiteral("Nowhere"));
    save()->click();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Findings")), 0);
    EXPECT_EQ(gCurrentFindingID, 0);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Update ADI Finding|Please enter the ADI Reference.")});
}

TEST_P(FindingDialogTest, NoSIRTypeNoSave)
{
    // A new database has no SIR types yet: the list is empty.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ImprovementsType"));
    logInAs(kLevelOfficer);
    gCurrentFindingADIID = 1;
    open();
    // No row is selected when the list is empty, so there is no default type to fall back on.
    EXPECT_EQ(combo("sscboSIRType")->currentRow(), -1);
    type(QStringLiteral("Guard missing"));
    ASSERT_TRUE(save()->isEnabled());
    save()->click();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Findings")), 0);
    EXPECT_EQ(gCurrentFindingID, 0);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Update ADI Finding|Please enter the SIR Type.")});
    // The dialog stays open, so the text survives while the types are being set up.
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_P(FindingDialogTest, CloseAnsweredNoWritesNothing)
{
    logInAs(kLevelOfficer);
    gCurrentFindingADIID = 1;
    open();
    type(QStringLiteral("Dropped"));
    // The answer has to be queued before the click, because closing with unsaved text asks at
    // once.
    prompt().queueAnswer(ui::Answer::No);
    child<QPushButton>("cmdClose")->click();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Findings")), 0);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Update ADI Finding|Save changes?")});
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_P(FindingDialogTest, AVaultDocumentIsStoredNegatedAndShownAgain)
{
    gUseNRVDocInfo = true;
    // A vault document is told from one of the own register by its sign. The list works with the
    // positive id, so -42 opens as 42 and has to be turned back to -42 on saving.
    addFinding({.id = 8, .adi = 1, .document = -42});
    logInAs(kLevelAdministrator);
    gCurrentFindingID = 8;
    open();
    ui::DataCombo* docs = combo("sscboZAVDocument");
    EXPECT_EQ(docs->currentId(), 42);
    clause()->setText(QStringLiteral("1.1"));
    save()->click();
    EXPECT_EQ(findingField(8, QStringLiteral("fQADocID")).toInt(), -42);
}

// On a new database the required type list is empty: a click says where the
// types are set up, and an officer may open that page and pick from it at once.
TEST_P(FindingDialogTest, AnEmptyTypeListSaysWhereTypesAreSetUp)
{
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ImprovementsType"));
    int configured = 0;
    ModuleCommands commands;
    // Stands in for the configuration page. It adds a type before it returns, so the dialog has
    // something to load afterwards, and it counts its calls.
    commands.configure = [this, &configured] {
        ++configured;
        insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 2}, {"SIRType", "NCR"}, {"Active", 1}});
    };
    RegisterModuleCommands(ZavModule::NonConformanceAndImprovement, commands);
    const QString where =
        QStringLiteral("There are no improvement types yet. They are set up in ZAV Modules > Non-Conformance & "
                       "Improvement > Configure Module, Types.");

    // First pass: a user without the right to configure. The box only says whom to ask, and the
    // command is not run.
    logInAs(0);
    gCurrentFindingADIID = 1;
    open();
    ui::DataCombo* types = combo("sscboSIRType");
    ASSERT_TRUE(types->isEnabled());
    QTest::mouseClick(types, Qt::LeftButton);
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().text,
              where + QStringLiteral("\r\n\r\nPlease ask an Officer or Administrator to set them up."));
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - SIR Type"));
    EXPECT_EQ(configured, 0);

    conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess"));
    logInAs(kLevelOfficer);
    open();
    // The second open() destroyed the dialog the old pointer belonged to.
    types = combo("sscboSIRType");
    EXPECT_EQ(types->toolTip(),
              QStringLiteral("Set up in ZAV Modules > Non-Conformance & Improvement > Configure Module, Types"));
    prompt().queueAnswer(ui::Answer::Yes);
    types->setFocus();
    // F4 is the keyboard way to open the list. It has to lead to the same question as the mouse
    // click in the first pass.
    QTest::keyClick(types, Qt::Key_F4);
    // The count covers both passes: one box for the user and one for the officer.
    ASSERT_EQ(prompt().boxCount(), 2);
    EXPECT_EQ(prompt().lastBox().text, where + QStringLiteral("\r\n\r\nDo you want to set them up now?"));
    EXPECT_EQ(configured, 1);
    // The list is reloaded as soon as the command returns, without reopening the dialog. The
    // tooltip goes away with the empty state.
    EXPECT_EQ(zavtest::ComboNames(types), QStringList{QStringLiteral("NCR")});
    EXPECT_TRUE(types->toolTip().isEmpty());

    type(QStringLiteral("Guard missing"));
    zavtest::PickComboRow(types, 0);
    save()->click();
    ASSERT_EQ(gCurrentFindingID, 1) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(findingField(1, QStringLiteral("fSIRTypeID")).toInt(), 2);
    // The registered command holds a reference to the local counter, so it is taken out before the
    // test returns.
    ClearShellRegistry();
}

ZAV_INSTANTIATE_DB_TEST(FindingDialogTest);

}  // namespace surveillancetest
