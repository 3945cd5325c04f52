// The risk details: the row writer and the rules without a window, the
// dialog driven offscreen through its named controls with the boxes answered
// by a scripted prompt, and the assignment e-mail received by the SMTP test
// server; both engines.
#include "core/RowAsRead.h"
#include "platform/sys/Clock.h"
#include "riskmodel/RiskFixture.h"
#include "support/DialogDriver.h"
#include "support/ComboDriver.h"
#include "support/QtPrinters.h"

#include "../platform/mail/MailSupport.h"

#include "actionservice/ActionParents.h"
#include "core/Cipher.h"
#include "core/ConfigStores.h"
#include "lists/ConfigState.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "risk/RiskAssignmentEmail.h"
#include "risk/RiskDetailsRules.h"
#include "risk/RiskItemSave.h"
#include "risk/RiskItems.h"
#include "risk/RiskModule.h"
#include "risk/frmZAVDetailsRisk.h"
#include "shell/ShellRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zav;
using risktest::RiskTest;

namespace {

// Today as the tracking lines print it. It goes through ISO text because that is the form
// toShortDate takes.
QString today()
{
    return sys::toShortDate(sys::isoDate(sys::today()));
}

// Turns a fixed ISO date into the short form, so an expectation follows the short date format in
// force instead of spelling it out.
QString shortDate(const char* iso)
{
    return sys::toShortDate(QString::fromLatin1(iso));
}

// Joins the risk database fixture with the driver that holds the dialog and finds its controls by
// name. Tests either call the row writer through saveRow or work the dialog through open, typeInto
// and chooseStatus, then compare the stored columns and the boxes shown. The expectations take Ann
// Admin, an Administrator, as the user until a test logs in someone else.
class RiskDetailsTest : public RiskTest, protected zavtest::DialogDriver<frmZAVDetailsRisk>
{
protected:
    // The row writer as the dialog calls it, with the row read just before.
    static RiskSaveResult saveRow(int id, const RiskValues& v)
    {
        // The row is read immediately before the save, so nothing can have changed in between. A
        // test about stale editors must keep its own RowAsRead instead. For a new item the id is 0
        // and there is no row to read.
        RowAsRead read = ReadRowAsRead(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("ROItemID"), id);
        return SaveRiskOpportunityRow(id, v, gCurrentUser, read);
    }
    void SetUp() override
    {
        RiskTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 0 stands for a new item, as in open(0).
        gCurrentRiskID = 0;
        // The handler captures this fixture, so TearDown has to take it off before the object
        // goes.
        SetHelpContextHandler([this](int id) { helpIds << id; });
        for (const char* key : {"CreateLocation", "CreateDepartment", "ProjectNo"})
            SaveRegSetting(QString(), QLatin1String(key));
        // The year mark is filled from the date raised and four digits follow: an item raised on
        // 2025-12-31 becomes RO-25-0001.
        conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET RiskReferencePrefix = 'RO-%YY%-'"));
        // Risk alert thresholds: Ann 0, Bob 2, Olga 3, John 4, Uma none.
        addUser(1, QStringLiteral("Ann Admin"), QStringLiteral("ann@zavora.org"), 2, QString(), 0);
        // The last argument is the alert threshold, with -1 for none. The mail test relies on the
        // spread: a level 3 risk is copied to thresholds 0, 2 and 3, but not to John's 4.
        addUser(2, QStringLiteral("Olga Officer"), QStringLiteral("olga@zavora.org"), 1, QString(), 3);
        addUser(3, QStringLiteral("Uma User"), QStringLiteral("uma@zavora.org"), 0, QString(), -1);
        addUser(4, QStringLiteral("John Smith"), QStringLiteral("john@zavora.org"), 0, QString(), 4);
        // Bob is the one user here with a position, which the name completion is expected to fill
        // in beside his e-mail address.
        addUser(5, QStringLiteral("Bob Stone"), QStringLiteral("bob@zavora.org"), 0, QStringLiteral("Foreman"), 2);
        // The ids do not follow the names: sorted by name, Accept with id 3 comes first. A new
        // item that shows the first treatment therefore stores 3, which tells name order from id
        // order.
        for (const auto& [id, name, active] : {std::tuple{1, "Avoid", 1}, std::tuple{2, "Reduce", 1}, std::tuple{3, "Accept", 1}})
            insert(QStringLiteral("tblRisk_Treatments"),
                   {{"ROTreatmentID", id}, {"ROTreatment", QString::fromLatin1(name)}, {"Active", active}});
        for (const auto& [id, name] : {std::pair{1, "Procedure"}, std::pair{2, "Training"}})
            insert(QStringLiteral("tblRisk_ControlLevels"), {{"ControlID", id}, {"Control", QString::fromLatin1(name)}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 3}, {"Location", "Harbour"}, {"Active", 1}});
        // Item 20: a stored item at status 2 with details and no cause.
        insert(QStringLiteral("tblRisk_ItemsRegister"), {{"ROItemID", 20},
                                                         {"ROReference", "RO-26-0020"},
                                                         {"DateRaised", "2026-03-05"},
                                                         {"RaisedBy", "Ann Admin"},
                                                         {"RODetails", "Quay may flood"},
                                                         {"fSystemID", 2},
                                                         {"fROTypeID", 2},
                                                         {"fLikelihoodID", 3},
                                                         {"fROStatusID", 2},
                                                         {"fResidualRiskID", 2},
                                                         {"fTreatmentID", 2},
                                                         {"fControlID", 1},
                                                         {"fControlImpactID", 1},
                                                         {"fLocationID", 3},
                                                         {"fDepartmentID", 0},
                                                         {"fProjectID", 0},
                                                         {"ROTracking", "01/03/2026  Noted"}});
    }

    // The dialog goes first, while the database and the help handler it may use still exist; the
    // base class closes down last.
    void TearDown() override
    {
        dialog.reset();
        SetHelpContextHandler({});
        RiskTest::TearDown();
    }

    // A closed action is stored as -1 and an open one as 0. Each starts with system 2, the type of
    // item 20, because a type change moves just those actions that still hold the type as read.
    void addAction(int id, int riskID, bool closed)
    {
        insert(QStringLiteral("tblZAV_ActionsRegister"),
               {{"ActionID", id}, {"ModuleNo", 3}, {"fRiskID", riskID}, {"fSystemID", 2}, {"Closed", closed ? -1 : 0}});
    }

    // A column name cannot be bound as a parameter, so it is put into the text; callers pass fixed
    // names. A NULL column reads as 0 through toInt, so checks that need to tell the two apart use
    // isNull.
    QVariant field(int id, const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM tblRisk_ItemsRegister WHERE ROItemID = ?").arg(QLatin1String(column)),
                     {id});
    }

    // What the dialog shows for item 20, to be changed and saved.
    RiskValues item20()
    {
        // Fields left out here, such as the cause, the assignee and the dates, stay empty as they
        // are in the stored row. Saving this set unchanged must therefore count as no edit.
        RiskValues v;
        v.reference = QStringLiteral("RO-26-0020");
        v.raisedOn = QDate(2026, 3, 5);
        v.raisedBy = QStringLiteral("Ann Admin");
        v.details = QStringLiteral("Quay may flood");
        v.typeID = 2;
        v.likelihoodID = 3;
        // The id and its word travel side by side: the id is stored and the word goes into the
        // tracking line. A test that changes one must change the other, or the line names the
        // wrong value.
        v.likelihood = QStringLiteral("Possible");
        // The residual risk has no id here. The writer derives the level from the word: Moderate
        // gives 2, and a word that names no level gives 1.
        v.residual = QStringLiteral("Moderate");
        v.statusID = 2;
        v.status = QStringLiteral("Analysed");
        v.treatmentID = 2;
        v.controlID = 1;
        v.controlImpactID = 1;
        v.locationID = 3;
        v.tracking = QStringLiteral("01/03/2026  Noted");
        return v;
    }

    // Sets the global before the dialog is built, since the constructor takes no id. The new
    // dialog is built before the assignment lets go of an old one, so tests that reopen an item
    // call dialog.reset() first. It is shown without blocking, and the test goes on at once.
    frmZAVDetailsRisk& open(int riskID)
    {
        gCurrentRiskID = riskID;
        dialog = std::make_unique<frmZAVDetailsRisk>();
        dialog->show();
        return *dialog;
    }

    QPushButton* button(const char* name) { return get<QPushButton>(name); }
    QTabWidget* tabs() { return get<QTabWidget>("sstabRisk"); }

    // Sends real key strokes, so the handlers run as they do for a user. The keys go in at the
    // cursor and add to the text already there; to replace it, select it first.
    void typeInto(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }

    void chooseStatus(int statusID)
    {
        // The list's rows are statuses 1-7 in order; one choice, as a click makes it.
        ui::DataCombo* status = list("sscboStatus");
        // Moving the row from code is not a user's choice, so the signal for one is sent by hand.
        // Status 7 is row 6.
        status->setCurrentRow(statusID - 1);
        emit status->activated(statusID - 1);
    }

    // Help ids in the order they were asked for; tests compare the whole list, so an extra call
    // shows up too.
    QList<int> helpIds;
};

// Runs each TEST_P of this fixture once per database engine.
ZAV_INSTANTIATE_DB_TEST(RiskDetailsTest);

}  // namespace

// ---------------------------------------------------------------- rules

TEST(RiskDetailsRules, StatusChoicesFallBackToWhatTheItemHolds)
{
    // One choice of status with the state of the two texts it depends on, and the expected
    // outcome: the status to fall back to, whether a reason is given, and whether the item is
    // saved all the same.
    struct Case
    {
        int chosen;
        bool detailsEmpty;
        bool causeEmpty;
        int status;
        bool refused;
        bool save;
    };
    // Missing details are looked at before a missing cause: 7 with neither falls back to 2, while
    // 5 with details but no cause falls back to 3. Both are still saved at the lower status.
    // Choosing 1 or 2 without details is refused with nothing to save.
    const Case cases[] = {
        {1, false, true, 1, false, true},  {2, true, true, 2, true, false},  {1, true, false, 2, true, false},
        {3, true, false, 2, true, true},   {5, false, true, 3, true, true},  {5, false, false, 5, false, true},
        {7, false, false, 7, false, true}, {7, true, true, 2, true, true},
    };
    for (const Case& c : cases) {
        const RiskStatusChoice choice = CheckRiskStatusChoice(c.chosen, c.detailsEmpty, c.causeEmpty);
        EXPECT_EQ(choice.statusID, c.status) << c.chosen;
        EXPECT_EQ(!choice.refusal.isEmpty(), c.refused) << c.chosen;
        EXPECT_EQ(choice.save, c.save) << c.chosen;
    }
    EXPECT_EQ(CheckRiskStatusChoice(5, false, true).refusal, QStringLiteral("You must enter a Cause for the Risk/Opportunity."));
    // With both texts missing the message names the details alone.
    EXPECT_EQ(CheckRiskStatusChoice(1, true, true).refusal,
              QStringLiteral("You must complete the details of the Risk/Opportunity."));
}

// Checks the tables the dialog reads its state from: which page a status opens on, which help
// topic a page has, and how each control is locked.
TEST(RiskDetailsRules, PagesHelpAndLocksFollowTheStatus)
{
    // Indexed by status 0 to 8. Statuses 4 and 5 share page 3, 6 and 7 share page 4, and the
    // values on either side of 1 to 7 give -1 for no page.
    const int pages[] = {-1, 0, 1, 2, 3, 3, 4, 4, -1};
    for (int status = 0; status <= 8; ++status)
        EXPECT_EQ(RiskPageOfStatus(status), pages[status]) << status;
    // With the first argument true the page does not count: the Treat page gives 540 here and 1510
    // below.
    EXPECT_EQ(RiskHelpContext(true, kRiskPageTreat), 540);
    const int help[] = {540, 550, 1500, 1510, 1520};
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(RiskHelpContext(false, page), help[page]);

    // Finds a control's lock by name. A control missing from the list fails the test through
    // ADD_FAILURE; the On returned after that just gives the lambda a value and cannot hide the
    // failure.
    const auto stateOf = [](const QList<RiskControlLock>& locks, const char* control) {
        for (const RiskControlLock& lock : locks)
            if (lock.control == QLatin1String(control))
                return lock.state;
        ADD_FAILURE() << control;
        return RiskLock::On;
    };
    // A status outside 1 to 7 yields an empty list, so no control is touched.
    EXPECT_TRUE(RiskControlLocks(0, true).isEmpty());
    EXPECT_TRUE(RiskControlLocks(8, true).isEmpty());
    EXPECT_EQ(stateOf(RiskControlLocks(3, false), "sscboControl"), RiskLock::On);
    EXPECT_EQ(stateOf(RiskControlLocks(3, false), "sscboTreatment"), RiskLock::Off);
    EXPECT_EQ(stateOf(RiskControlLocks(3, false), "txtAssignedTo"), RiskLock::Disabled);
    // Sending is off at status 4 and on at status 5, where the second argument differs. At status
    // 6 it is on even with false, which is why the dialog has to check for an empty address itself
    // when the button is pressed.
    EXPECT_EQ(stateOf(RiskControlLocks(4, false), "cmdSend"), RiskLock::Off);
    EXPECT_EQ(stateOf(RiskControlLocks(5, true), "cmdSend"), RiskLock::On);
    EXPECT_EQ(stateOf(RiskControlLocks(6, false), "cmdSend"), RiskLock::On);
    EXPECT_EQ(stateOf(RiskControlLocks(7, true), "txtTracking"), RiskLock::Locked);
    EXPECT_EQ(stateOf(RiskControlLocks(7, true), "sscboStatus"), RiskLock::Off);
    EXPECT_EQ(stateOf(RiskControlLocks(7, true), "chkConfidential"), RiskLock::On);
    EXPECT_EQ(stateOf(RiskControlLocks(7, true), "dtpClosedOn"), RiskLock::Shown);
    // The Administrator's list is laid over the general one. At status 7 it opens the status and
    // the texts again, so a closed item can be reopened, but leaves the next review date off.
    EXPECT_EQ(stateOf(RiskAdministratorLocks(7), "txtDetails"), RiskLock::Writable);
    EXPECT_EQ(stateOf(RiskAdministratorLocks(7), "txtAssignedTo"), RiskLock::Editable);
    EXPECT_EQ(stateOf(RiskAdministratorLocks(7), "dtpNextReview"), RiskLock::Off);
    EXPECT_EQ(stateOf(RiskAdministratorLocks(7), "sscboStatus"), RiskLock::On);
    EXPECT_EQ(stateOf(RiskAdministratorLocks(3), "dtpNextReview"), RiskLock::On);

    // The date and the text are joined as they are: the blank between them belongs to the text
    // passed in, and the line ends in CR LF so that older notes can follow.
    EXPECT_EQ(RiskTrackingLine(QDate(2026, 12, 15), QStringLiteral(" Closed by Ann.")),
              sys::toShortDate(QStringLiteral("2026-12-15")) + QStringLiteral(" Closed by Ann.\r\n"));
    EXPECT_EQ(RiskClosingDate(QStringLiteral("2026-12-15")), QDate(2026, 12, 15));
    // Text that is no date gives an invalid QDate, the sign on which the dialog asks for the
    // closing date again.
    EXPECT_FALSE(RiskClosingDate(QStringLiteral("soon")).isValid());
}

// Compares pieces of the body, not the whole, so each check names one rule: the turned names, the
// padded columns, the escaped texts and the lines left out when empty.
TEST(RiskAssignmentEmail, BodyLaysOutTheItemWithEscapedTexts)
{
    RiskAssignmentInputs in;
    in.assignedTo = QStringLiteral("Bob Stone");
    in.reference = QStringLiteral("RO-26-0020");
    in.residual = QStringLiteral("Major");
    in.jobText = QStringLiteral("J-8 - Quay");
    in.jobProject = QStringLiteral("J-8 - Quay");
    in.raisedBy = QStringLiteral("Ann Admin");
    in.details = QStringLiteral("Line one\r\nline <two>");
    in.cause = QStringLiteral("Tides");
    in.controlStrategy = QStringLiteral("Raise the wall");
    in.nextReview = QDate(2026, 6, 1);
    const QString body = BuildRiskAssignmentBody(in);
    // The no-break space. HTML folds runs of plain blanks into one, which would ruin columns that
    // are lined up by padding in a fixed-width font.
    const QChar hard(0x00A0);
    EXPECT_TRUE(body.startsWith(QStringLiteral("<HTML><STYLE type=text/css>\r\nBODY { font-family:Courier New; font-size:10pt }")));
    // Names are turned round in the body: Bob Stone becomes Stone Bob, and Ann Admin becomes Admin
    // Ann further down.
    EXPECT_TRUE(body.contains(QStringLiteral("has been assigned to Stone Bob.</font><BR><BR>\r\n")));
    // The first column is 25 characters wide and the second 16. "Identifier" has 10 and gets 15
    // blanks, "Risk Level" has 10 and gets 6. The row below keeps the same widths: "RO-26-0020"
    // with 15 and "Major" with 11.
    EXPECT_TRUE(body.contains(QStringLiteral("<B>Identifier") + QString(15, hard) + QStringLiteral("Risk") + hard +
                              QStringLiteral("Level") + QString(6, hard) + QStringLiteral("</B><BR>")));
    EXPECT_TRUE(body.contains(QStringLiteral("<font color='blue'>RO-26-0020") + QString(15, hard) + QStringLiteral("Major") +
                              QString(11, hard) + QStringLiteral("</font>")));
    EXPECT_TRUE(body.contains(QStringLiteral("Job/Project: J-8 - Quay<BR>Raised By:    Admin Ann<BR><BR>")));
    // Markup signs in typed text are escaped, and its line break turns into a BR tag; otherwise
    // "<two>" would vanish as an unknown tag.
    EXPECT_TRUE(body.contains(QStringLiteral("<B>Details: </B><BR>Line one<BR>line &lt;two&gt;<BR><BR>")));
    EXPECT_TRUE(body.contains(QStringLiteral("<B>Cause: </B><BR>Tides<BR><BR><B>Mitigation Plan: </B><BR>Raise the wall")));
    EXPECT_TRUE(body.contains(QStringLiteral("Next Review:   ") + shortDate("2026-06-01")));
    EXPECT_TRUE(body.endsWith(QStringLiteral("<p><I>Your prompt attention would be appreciated.</I></p></BODY></HTML>")));
    // An empty jobText drops the whole Job/Project line, though jobProject is still filled.
    in.jobText.clear();
    in.reference = QString(30, QLatin1Char('R'));
    const QString cut = BuildRiskAssignmentBody(in);
    EXPECT_FALSE(cut.contains(QStringLiteral("Job/Project")));
    // A reference of 30 characters is cut to the column's 25, which leaves no padding, so the
    // level follows directly.
    EXPECT_TRUE(cut.contains(QStringLiteral("<font color='blue'>") + QString(25, QLatin1Char('R')) + QStringLiteral("Major")));
}

// ---------------------------------------------------------------- the row writer

TEST_P(RiskDetailsTest, SavingUnchangedWritesNoLineAndLeavesTheActions)
{
    // An open action on item 20 would take a changed type; with the type unchanged it has to stay
    // at system 2.
    addAction(1, 20, false);
    const RiskSaveResult result = saveRow(20, item20());
    EXPECT_EQ(result.roItemID, 20);
    // The returned text and the stored one must agree, as the dialog goes on showing its tracking
    // notes after a save.
    EXPECT_EQ(result.tracking, QStringLiteral("01/03/2026  Noted"));
    EXPECT_EQ(tracking(20), QStringLiteral("01/03/2026  Noted"));
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_ActionsRegister WHERE ActionID = 1")).toInt(), 2);
    EXPECT_TRUE(boxes().isEmpty());
}

// Changes three tracked values in one save and checks the order and wording of their lines, then
// follows the new type from the risk onto its actions, first for an Administrator and then for an
// officer.
TEST_P(RiskDetailsTest, ChangesAreTrackedStatusFirstAndATypeBecomesTheActionsSystem)
{
    addAction(1, 20, false);
    addAction(2, 20, true);
    // Belongs to another risk, so it must keep system 2 through both saves.
    addAction(3, 9, false);
    RiskValues v = item20();
    v.likelihoodID = 4;
    v.likelihood = QStringLiteral("Likely");
    v.statusID = 3;
    v.status = QStringLiteral("Evaluated");
    v.typeID = 3;
    v.residual = QStringLiteral("Severe");  // no level name: level 1
    // The user has typed a line above the stored notes. The writer sets its own lines above that
    // text, so nothing typed is lost.
    v.tracking = QStringLiteral("Typed\r\n01/03/2026  Noted");
    const RiskSaveResult result = saveRow(20, v);
    ASSERT_EQ(result.roItemID, 20);
    // The lines come as status, residual risk, likelihood, whatever order the fields were set in.
    // The type change is stored but gets no line.
    const QString expected = today() + QStringLiteral(" Status changed to Evaluated by Ann Admin.\r\n") + today() +
                             QStringLiteral(" Residual Risk changed to Severe by Ann Admin.\r\n") + today() +
                             QStringLiteral(" Likelihood changed to Likely by Ann Admin.\r\nTyped\r\n01/03/2026  Noted");
    EXPECT_EQ(result.tracking, expected);
    EXPECT_EQ(tracking(20), expected);
    EXPECT_EQ(field(20, "fROTypeID").toInt(), 3);
    EXPECT_EQ(field(20, "fSystemID").toInt(), 3);
    EXPECT_EQ(field(20, "fResidualRiskID").toInt(), 1);
    // Both the open and the closed action of item 20 moved from 2 to 3, because an Administrator
    // saved.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_ActionsRegister WHERE fSystemID = 3")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_ActionsRegister WHERE ActionID = 3")).toInt(), 2);

    // An officer's change of the type leaves the closed action as it is.
    logIn(2, QStringLiteral("Olga Officer"), kLevelOfficer);
    v.typeID = 1;
    ASSERT_EQ(saveRow(20, v).roItemID, 20) << boxes().join(QLatin1Char('\n')).toStdString();
    // The type goes from 3 to 1: open action 1 follows it, closed action 2 stays at 3.
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_ActionsRegister WHERE ActionID = 1")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_ActionsRegister WHERE ActionID = 2")).toInt(), 3);
}

// Follows one item through being assigned, reassigned, closed and reopened. The same values object
// is carried from save to save, so each step changes just what it names.
TEST_P(RiskDetailsTest, AssigneeAndClosingColumnsFollowTheirRules)
{
    // At Treat, where an officer's dialog opens the assignee boxes.
    RiskValues v = item20();
    v.statusID = 4;
    v.status = QStringLiteral("Treat");
    // Blanks at the ends are trimmed and the inner tab becomes one blank. The cleaned name is also
    // what the result hands back, and the address below is trimmed likewise.
    v.assignedTo = QStringLiteral("  Bob\tStone ");
    v.position = QStringLiteral("Foreman");
    v.emailContact = QStringLiteral(" bob@zavora.org ");
    ASSERT_EQ(saveRow(20, v).assignedTo, QStringLiteral("Bob Stone"));
    EXPECT_EQ(field(20, "AssignedTo").toString(), QStringLiteral("Bob Stone"));
    // The assigner is the user whose save put a different name on the item, here user 1.
    EXPECT_EQ(field(20, "AssignedByID").toInt(), 1);
    EXPECT_EQ(field(20, "AssignedEmailAddress").toString(), QStringLiteral("bob@zavora.org"));

    // The same name again by another user keeps who assigned it; emptied boxes keep the stored values.
    logIn(2, QStringLiteral("Olga Officer"), kLevelOfficer);
    v.assignedTo = QStringLiteral("Bob Stone");
    ASSERT_EQ(saveRow(20, v).roItemID, 20);
    EXPECT_EQ(field(20, "AssignedByID").toInt(), 1);
    // Clearing the boxes is no way to take an assignee off: empty values are skipped when the row
    // is written.
    v.assignedTo.clear();
    v.emailContact.clear();
    ASSERT_EQ(saveRow(20, v).roItemID, 20);
    EXPECT_EQ(field(20, "AssignedTo").toString(), QStringLiteral("Bob Stone"));
    EXPECT_EQ(field(20, "AssignedEmailAddress").toString(), QStringLiteral("bob@zavora.org"));
    v.assignedTo = QStringLiteral("John Smith");
    ASSERT_EQ(saveRow(20, v).roItemID, 20);
    // A different name does change the assigner: Olga, user 2, now takes the place of user 1.
    EXPECT_EQ(field(20, "AssignedByID").toInt(), 2);

    v.statusID = 7;
    v.status = QStringLiteral("Closed");
    // The closing date comes from the values, while ClosedBy is the user logged in at that save.
    v.closedOn = QDate(2026, 12, 1);
    ASSERT_EQ(saveRow(20, v).roItemID, 20);
    EXPECT_EQ(field(20, "ClosedOn").toString(), QStringLiteral("2026-12-01"));
    EXPECT_EQ(field(20, "ClosedBy").toString(), QStringLiteral("Olga Officer"));
    // Opened again: by an Administrator, the only one whose dialog leaves
    // a closed item's status open.
    logIn(1, QStringLiteral("Ann Admin"), kLevelAdministrator);
    v.statusID = 6;
    // Leaving status 7 empties the closing date but keeps who closed it, so ClosedBy still names
    // Olga although Ann reopened the item.
    v.closedOn = QDate();
    ASSERT_EQ(saveRow(20, v).roItemID, 20);
    EXPECT_TRUE(field(20, "ClosedOn").isNull());
    EXPECT_EQ(field(20, "ClosedBy").toString(), QStringLiteral("Olga Officer"));
}

// An id of 0 asks the writer for a new row. Three are added in turn to show how keys and
// references are handed out side by side.
TEST_P(RiskDetailsTest, NewRowsTakeTheNextKeyAndReference)
{
    // With the table empty the first key is 1 and the numbering starts at 0001.
    conn().exec(QStringLiteral("DELETE FROM tblRisk_ItemsRegister"));
    RiskValues v = item20();
    v.reference.clear();
    // The year in the reference is that of the date raised, so the expected RO-25 does not depend
    // on the day the test runs.
    v.raisedOn = QDate(2025, 12, 31);
    v.tracking.clear();
    const RiskSaveResult first = saveRow(0, v);
    EXPECT_EQ(first.roItemID, 1);
    EXPECT_EQ(field(1, "ROReference").toString(), QStringLiteral("RO-25-0001"));
    // A first value is tracked as "set to" where a later one reads "changed to". With no older
    // notes the text ends after the last line break.
    EXPECT_EQ(first.tracking, today() + QStringLiteral(" Status set to Analysed by Ann Admin.\r\n") + today() +
                                  QStringLiteral(" Residual Risk set to Moderate by Ann Admin.\r\n") + today() +
                                  QStringLiteral(" Likelihood set to Possible by Ann Admin.\r\n"));
    // A reference given by the user is trimmed and kept instead of a generated one.
    v.reference = QStringLiteral("  MY-REF ");
    EXPECT_EQ(saveRow(0, v).roItemID, 2);
    EXPECT_EQ(field(2, "ROReference").toString(), QStringLiteral("MY-REF"));
    v.reference.clear();
    EXPECT_EQ(saveRow(0, v).roItemID, 3);
    // The row with MY-REF took key 2 but no number of the series, so the next generated reference
    // is 0002 and not 0003.
    EXPECT_EQ(field(3, "ROReference").toString(), QStringLiteral("RO-25-0002"));
    EXPECT_EQ(field(3, "fSystemID").toInt(), 2);
    EXPECT_TRUE(boxes().isEmpty());
}

// Three saves that fail in different places: at the row itself, at a row that does not exist, and
// at the reference needed for a new one. Each must return 0 and leave the tables as they were.
TEST_P(RiskDetailsTest, FailedWritesStoreNothing)
{
    // A refused row.
    refuse(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("UPDATE"), QStringLiteral("NEW.ROItemID = 20"));
    RiskValues v = item20();
    v.statusID = 3;
    addAction(1, 20, false);
    // Changing the type as well gives the save something to write on the action. That it stays at
    // 2 shows no action keeps the type of a save that failed.
    v.typeID = 3;
    EXPECT_EQ(saveRow(20, v).roItemID, 0);
    EXPECT_EQ(field(20, "fROStatusID").toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_ActionsRegister WHERE ActionID = 1")).toInt(), 2);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().at(0).startsWith(QStringLiteral("ZAV - Save Risk/Opportunity|"))) << boxes().at(0).toStdString();
    // The row writer shows just the description, unlike the reference look-up at the end of this
    // test, whose box begins with "Error (".
    EXPECT_FALSE(boxes().at(0).contains(QStringLiteral("Error ("))) << "the description alone";

    // A missing item, and a reference that could not be looked up.
    prompt().clear();
    // An id without a row must not turn into an insert.
    EXPECT_EQ(saveRow(99, v).roItemID, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_ItemsRegister WHERE ROItemID = 99")), 0);
    prompt().clear();
    // Takes away the table that holds the prefix. The empty reference forces the look-up, which
    // then fails before a row is added.
    conn().exec(QStringLiteral("ALTER TABLE tblZAV_Settings RENAME TO tblZAV_SettingsGone"));
    v.reference.clear();
    const int before = count(QStringLiteral("SELECT * FROM tblRisk_ItemsRegister"));
    EXPECT_EQ(saveRow(0, v).roItemID, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_ItemsRegister")), before);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().at(0).startsWith(QStringLiteral("ZAV - Get Next RO Reference|Error ("))) << boxes().at(0).toStdString();
}

// Two users open item 20. A changes the details, B the cause: each keeps
// the other's. Both change the control strategy: the later save is refused
// with a box, and the earlier one's text stays; so does a save without the
// row as read.
TEST_P(RiskDetailsTest, StaleEditorsNeitherLoseNorOverwriteAnotherUsersChange)
{
    // Both editors start from the same copy of the row, as two dialogs opened one after the other
    // would.
    RowAsRead readByA = ReadRowAsRead(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("ROItemID"), 20);
    RowAsRead readByB = readByA;
    RiskValues a = item20();
    a.details = QStringLiteral("Details by A");
    ASSERT_EQ(SaveRiskOpportunityRow(20, a, gCurrentUser, readByA).roItemID, 20);
    RiskValues b = item20();
    // B still holds the old details. They equal what B read, so they count as untouched and are
    // not written, and A's text survives B's save.
    b.cause = QStringLiteral("Cause by B");
    ASSERT_EQ(SaveRiskOpportunityRow(20, b, gCurrentUser, readByB).roItemID, 20);
    EXPECT_EQ(field(20, "RODetails").toString(), QStringLiteral("Details by A"));
    EXPECT_EQ(field(20, "ROCause").toString(), QStringLiteral("Cause by B"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    a.controlStrategy = QStringLiteral("Strategy of A");
    ASSERT_EQ(SaveRiskOpportunityRow(20, a, gCurrentUser, readByA).roItemID, 20);
    // B read an empty strategy and now finds A's text in the column B wants to change. That is a
    // conflict, so the whole save is refused.
    b.controlStrategy = QStringLiteral("Strategy of B");
    EXPECT_EQ(SaveRiskOpportunityRow(20, b, gCurrentUser, readByB).roItemID, 0);
    // The caller learns from this flag that the refusal came from another user's change and not
    // from a database error.
    EXPECT_TRUE(readByB.changedMeanwhile);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().at(0).startsWith(QStringLiteral("ZAV - Save Risk/Opportunity|Another user changed this record meanwhile")))
        << boxes().at(0).toStdString();
    EXPECT_EQ(field(20, "ControlStrategy").toString(), QStringLiteral("Strategy of A"));
    EXPECT_EQ(field(20, "RODetails").toString(), QStringLiteral("Details by A"));

    // An empty RowAsRead gives nothing to compare with, so a save of an existing item is refused
    // instead of writing blindly.
    RowAsRead none;
    b.details = QStringLiteral("Details by C");
    EXPECT_EQ(SaveRiskOpportunityRow(20, b, gCurrentUser, none).roItemID, 0);
    EXPECT_EQ(field(20, "RODetails").toString(), QStringLiteral("Details by A"));
}

// Calls the action update directly: which actions it reaches, that a risk without actions is no
// error, and that it accepts no column but the type.
TEST_P(RiskDetailsTest, RiskActionsTakeTheTypeAloneAndAClosedOneKeepsIt)
{
    addAction(1, 20, false);
    addAction(2, 9, false);
    addAction(3, 20, true);
    // The column is put into the statement's text, the id is bound.
    const auto action = [&](int id, const char* column) {
        return value(QStringLiteral("SELECT %1 FROM tblZAV_ActionsRegister WHERE ActionID = ?").arg(QLatin1String(column)),
                     {id});
    };
    // Of a User, as every level's risk save puts the type on.
    logIn(5, QStringLiteral("Una User"), kLevelUser);
    // The third argument is the type as read and the fourth the new one: 2 becomes 4 on action 1.
    // Action 2 belongs to another risk and action 3 is closed, so both keep 2.
    EXPECT_TRUE(UpdateRiskAction(20, QStringLiteral("fSystemID"), 2, 4));
    EXPECT_EQ(action(1, "fSystemID").toInt(), 4);
    EXPECT_EQ(action(2, "fSystemID").toInt(), 2);
    EXPECT_EQ(action(3, "fSystemID").toInt(), 2);
    // Risk 0 and risk 30 have no actions here. Nothing to update counts as success and shows no
    // box.
    EXPECT_TRUE(UpdateRiskAction(0, QStringLiteral("fSystemID"), 2, 5));
    EXPECT_TRUE(UpdateRiskAction(30, QStringLiteral("fSystemID"), 2, 5));
    EXPECT_TRUE(boxes().isEmpty());

    // Any other column is refused in words, the closed action's state and
    // text above all.
    for (const char* column : {"Closed", "ActionDescription", "fSystemID = 1; --", "fsystemid2"}) {
        // Names the column in a failure, as the loop's checks are the same for each.
        SCOPED_TRACE(column);
        // The name must match as a whole: text that merely starts with the allowed column, such as
        // "fSystemID = 1; --", is refused as well.
        EXPECT_FALSE(UpdateRiskAction(20, QString::fromLatin1(column), -1, 0));
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_EQ(boxes().at(0), QStringLiteral("ZAV - Update Risk Action|A risk puts only its type on its actions: "
                                                "nothing was stored."));
        // Emptied in each round, so that the next one again expects exactly one box.
        prompt().clear();
    }
    EXPECT_EQ(action(3, "Closed").toInt(), -1);
    EXPECT_EQ(action(1, "fSystemID").toInt(), 4);
}

// However many open actions a risk has, its type goes onto them in the
// exchanges of a few.
TEST_P(RiskDetailsTest, ARiskOfManyActionsGivesThemItsTypeInTheExchangesOfAFew)
{
    zav::db::Connection& main = conn();
    std::vector<quint64> exchanges;
    int added = 0;
    // These are totals, not additions: the inner loop tops the actions up, so the second 2 adds
    // none and 300 adds 270 to the 30 already there.
    for (const int n : {2, 2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        while (added < n)
            addAction(++added, 20, false);
        // Puts each action back to the type as read; otherwise a later round would find them at 4
        // and have nothing to move.
        conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET fSystemID = 2"));
        // The counter runs on for the whole connection, so the difference round the call is its
        // cost. The checks come after it and stay out of the figure.
        const quint64 before = main.roundTrips();
        EXPECT_TRUE(UpdateRiskAction(20, QStringLiteral("fSystemID"), 2, 4));
        exchanges.push_back(main.roundTrips() - before);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_ActionsRegister WHERE fSystemID = 4")), n);
        // The update must have ended its own transaction, or the next round would run inside it.
        EXPECT_FALSE(main.inTransaction());
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // The first two made the statements known: a text is prepared on its
    // second run.
    exchanges.erase(exchanges.begin(), exchanges.begin() + 2);
    // The permit's look-up, the hold, the actions read, the writes, the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 5);
}

// The risk's type goes onto its actions against the type as read: an action
// whose system a user set otherwise keeps it, also through the risk's save.
TEST_P(RiskDetailsTest, RiskActionsTakeTheTypeOnlyWhereTheyHoldTheOneRead)
{
    addAction(1, 20, false);
    addAction(2, 20, false);
    // Action 2 now holds system 1 while the risk's type is 2, as if a user had set it by hand.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET fSystemID = 1 WHERE ActionID = 2"));
    EXPECT_TRUE(UpdateRiskAction(20, QStringLiteral("fSystemID"), 2, 4));
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_ActionsRegister WHERE ActionID = 1")).toInt(), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_ActionsRegister WHERE ActionID = 2")).toInt(), 1);

    // Action 1 was moved to 4 above, though the risk itself is still of type 2. It is set back so
    // that the save from 2 to 3 finds it holding the type as read.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET fSystemID = 2 WHERE ActionID = 1"));
    RiskValues v = item20();
    v.typeID = 3;
    ASSERT_EQ(saveRow(20, v).roItemID, 20);
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_ActionsRegister WHERE ActionID = 1")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_ActionsRegister WHERE ActionID = 2")).toInt(), 1);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// ---------------------------------------------------------------- the dialog

TEST_P(RiskDetailsTest, NewItemOpensOnIdentifyAndItsSaveCreatesItAndCloses)
{
    // This prefix has no year mark, and the number then has six digits: RSK000001 in place of the
    // RO-26-0001 form.
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET RiskReferencePrefix = 'RSK'"));
    logIn(3, QStringLiteral("Uma User"), kLevelUser);
    // The access row names type 3 alone, so the type list below offers just Environment to this
    // user.
    insert(QStringLiteral("tblRisk_UserAccess"), {{"fUserID", 3}, {"fROTypeID", 3}});
    // The remembered location is offered on a new item; blanked settings would leave the box
    // without one.
    SaveRegSetting(QStringLiteral("Harbour"), QStringLiteral("CreateLocation"));
    open(0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - New Risk/Opportunity"));
    EXPECT_TRUE(get<QLabel>("Label14")->isVisible());
    EXPECT_FALSE(list("sscboStatus")->isEnabled());
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Identified"));
    EXPECT_EQ(zavtest::ComboNames(list("sscboType")), QStringList{QStringLiteral("Environment")});
    EXPECT_EQ(list("sscboLikelihood")->text(), QStringLiteral("Possible"));
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Harbour"));
    // The job list drops down as a table. Logical index 0 in the header has to be the column
    // called Project, wherever the model puts its own columns.
    auto* jobs = qobject_cast<QTableView*>(list("sscboJobList")->view());
    ASSERT_NE(jobs, nullptr);
    EXPECT_EQ(jobs->horizontalHeader()->logicalIndex(0), list("sscboJobList")->columnIndex(QStringLiteral("Project")));
    EXPECT_EQ(get<QComboBox>("cboResidualRisk")->currentText(), QStringLiteral("Moderate"));
    EXPECT_TRUE(get<QLineEdit>("txtReference")->isReadOnly()) << "a user gives no identifier";
    EXPECT_EQ(get<QLineEdit>("txtRaisedBy")->text(), QStringLiteral("Uma User"));
    // Pages 2 to 4 belong to later statuses and are hidden until the item exists.
    for (int page : {2, 3, 4})
        EXPECT_FALSE(tabs()->isTabVisible(page)) << page;
    // Nothing has been typed yet, so there is nothing to save or take back, and no one to send a
    // notice to.
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_FALSE(button("cmdCancel")->isEnabled());
    EXPECT_FALSE(button("cmdSend")->isEnabled());
    button("cmdHelp")->click();
    EXPECT_EQ(helpIds, QList<int>{540});

    typeInto(get<QPlainTextEdit>("txtDetails"), QStringLiteral("Crane may topple"));
    ASSERT_TRUE(button("cmdSave")->isEnabled());
    // Cancel goes back to the stored item, and a new one has none to go back to.
    EXPECT_FALSE(button("cmdCancel")->isEnabled());
    button("cmdSave")->click();

    EXPECT_FALSE(dialog->isVisible());
    // The highest key so far is 20. The new key is left in the global, where the caller can pick
    // it up after the dialog has closed.
    EXPECT_EQ(gCurrentRiskID, 21);
    EXPECT_EQ(field(21, "ROReference").toString(), QStringLiteral("RSK000001"));
    EXPECT_EQ(field(21, "fROTypeID").toInt(), 3);
    EXPECT_EQ(field(21, "fSystemID").toInt(), 3);
    EXPECT_EQ(field(21, "fROStatusID").toInt(), 1);
    EXPECT_EQ(field(21, "fResidualRiskID").toInt(), 2);
    EXPECT_EQ(field(21, "fLocationID").toInt(), 3);
    EXPECT_EQ(field(21, "fTreatmentID").toInt(), 3) << "the first treatment by name";
    EXPECT_TRUE(field(21, "NextReviewDate").isNull());
    // One line each for status, residual risk and likelihood.
    EXPECT_EQ(tracking(21).count(QStringLiteral("\r\n")), 3) << "three lines";
    EXPECT_TRUE(tracking(21).startsWith(today() + QStringLiteral(" Status set to Identified by Uma User.")));
    EXPECT_EQ(GetRegSetting(QStringLiteral("CreateLocation")), QStringLiteral("Harbour"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// A user named Guest gets no name filled in as the one who raised the item, even at Administrator
// level. Save needs both the details and that name.
TEST_P(RiskDetailsTest, GuestStartsWithoutRaisedByAndSaveWaitsForIt)
{
    logIn(1, QStringLiteral("Guest"), kLevelAdministrator);
    open(0);
    EXPECT_EQ(get<QLineEdit>("txtRaisedBy")->text(), QString());
    EXPECT_FALSE(get<QLineEdit>("txtReference")->isReadOnly());
    typeInto(get<QPlainTextEdit>("txtDetails"), QStringLiteral("Details"));
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    typeInto(get<QLineEdit>("txtRaisedBy"), QStringLiteral(" "));
    EXPECT_TRUE(button("cmdSave")->isEnabled()) << "a blank counts as filled";
    // Enter in the identifier neither types nor changes the buttons.
    QTest::keyClick(get<QLineEdit>("txtReference"), Qt::Key_Return);
    // Return would otherwise count as a key typed into the box.
    EXPECT_EQ(get<QLineEdit>("txtReference")->text(), QString());
}

// Two users on one item: B saves the details; A's save of the same box is
// refused, and A's window then shows the item as stored now, B's details in
// the box and Save off, so that pressing Save again, or saving another
// change, never writes A's old text over B's.
TEST_P(RiskDetailsTest, ARefusedSaveShowsTheItemAsStoredNowAndSavingAgainKeepsTheOtherChange)
{
    // The dialog reads the row here. From now on it holds the details as they were before B's
    // save.
    open(20);
    typeInto(get<QPlainTextEdit>("txtDetails"), QStringLiteral(" by A"));
    ASSERT_TRUE(button("cmdSave")->isEnabled());

    RiskValues b = item20();
    b.details = QStringLiteral("Quay floods by B");
    // Saving past the dialog stands in for the second user: what matters is that the dialog's row
    // as read is now older than the stored one.
    ASSERT_EQ(saveRow(20, b).roItemID, 20);

    button("cmdSave")->click();
    EXPECT_TRUE(dialog->isVisible());
    // One box, in words, naming the item.
    ASSERT_EQ(boxes().size(), 1) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes().at(0).contains(QLatin1String("Another user changed the risk/opportunity "))) << boxes().at(0).toStdString();
    EXPECT_TRUE(boxes().at(0).contains(QLatin1String("It is now shown as stored"))) << boxes().at(0).toStdString();
    // The box is loaded anew, so A's " by A" is gone; the message tells the user that the stored
    // item is now shown.
    EXPECT_EQ(get<QPlainTextEdit>("txtDetails")->toPlainText(), QStringLiteral("Quay floods by B"));
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_EQ(field(20, "RODetails").toString(), QStringLiteral("Quay floods by B"));

    // Save pressed again: nothing to save, nothing written.
    button("cmdSave")->click();
    // A disabled button ignores click(), so this holds as long as Save went off with the reload.
    EXPECT_EQ(field(20, "RODetails").toString(), QStringLiteral("Quay floods by B"));

    // Another change of A's is held against the row the boxes show.
    typeInto(get<QPlainTextEdit>("txtCause"), QStringLiteral("Storm surge"));
    // This save passes because the row as read was renewed together with the boxes. Against the
    // old row, the details would again look changed by someone else.
    ASSERT_TRUE(button("cmdSave")->isEnabled());
    button("cmdSave")->click();
    EXPECT_EQ(boxes().size(), 1) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field(20, "ROCause").toString(), QStringLiteral("Storm surge"));
    EXPECT_EQ(field(20, "RODetails").toString(), QStringLiteral("Quay floods by B"));
    EXPECT_FALSE(button("cmdSave")->isEnabled());
}

// Opens item 20, which is at status 2, and checks what is shown, that Cancel brings back the
// stored values, which help a page has, and that choosing a residual level saves without the Save
// button.
TEST_P(RiskDetailsTest, StoredItemOpensOnItsStatusPageAndCancelRestoresIt)
{
    open(20);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Edit Risk/Opportunity"));
    EXPECT_FALSE(get<QLabel>("Label14")->isVisible());
    EXPECT_EQ(tabs()->currentIndex(), kRiskPageAnalyse);
    EXPECT_EQ(list("sscboType")->text(), QStringLiteral("Safety"));
    EXPECT_EQ(list("sscboTreatment")->text(), QStringLiteral("Reduce"));
    // The picker cannot show an empty date, and the item has no review date: 1 January 1930 stands
    // for none.
    EXPECT_EQ(get<ui::DatePicker>("dtpNextReview")->date(), QDate(1930, 1, 1));
    EXPECT_FALSE(get<ui::DatePicker>("dtpClosedOn")->isVisible());
    EXPECT_FALSE(button("cmdSave")->isEnabled());

    get<QCheckBox>("chkConfidential")->click();
    EXPECT_TRUE(button("cmdSave")->isEnabled());
    EXPECT_TRUE(button("cmdCancel")->isEnabled());
    // Cancel works on the loaded values: it leaves the dialog open, unticks the box again and
    // turns both buttons off.
    button("cmdCancel")->click();
    EXPECT_FALSE(get<QCheckBox>("chkConfidential")->isChecked());
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_FALSE(button("cmdCancel")->isEnabled());

    tabs()->setCurrentIndex(kRiskPageTreat);
    button("cmdHelp")->click();
    EXPECT_EQ(helpIds, QList<int>{1510});

    // Choosing a residual level saves at once.
    QComboBox* residual = get<QComboBox>("cboResidualRisk");
    tabs()->setCurrentIndex(kRiskPageMonitor);
    // Setting the index from code does not emit activated, the signal of a user's choice, so it is
    // sent by hand. The index equals the level: 3 is Major and is stored as 3.
    residual->setCurrentIndex(3);
    emit residual->activated(3);
    EXPECT_EQ(field(20, "fResidualRiskID").toInt(), 3);
    EXPECT_TRUE(tracking(20).startsWith(today() + QStringLiteral(" Residual Risk changed to Major by Ann Admin.\r\n")));
    EXPECT_TRUE(get<QPlainTextEdit>("txtTracking")->toPlainText().startsWith(today() + QStringLiteral(" Residual Risk changed")));
    // The choice is already stored, so no edit is left open.
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
}

// Switches off the type of a stored item. The dialog must still show its name, and a save of
// something else must not swap it for one the list offers or pass a wrong type on to the actions.
TEST_P(RiskDetailsTest, AStoredTypeTheListNoLongerOffersIsKept)
{
    conn().exec(QStringLiteral("UPDATE tblRisk_Types SET Active = 0 WHERE ROTypeID = 2"));
    addAction(1, 20, false);
    open(20);
    EXPECT_EQ(list("sscboType")->text(), QStringLiteral("Safety"));
    // An edit that has nothing to do with the type, just enough to enable Save.
    get<QCheckBox>("chkConfidential")->click();
    button("cmdSave")->click();
    EXPECT_EQ(field(20, "Confidential").toInt(), 1);
    EXPECT_EQ(field(20, "fROTypeID").toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT fSystemID FROM tblZAV_ActionsRegister WHERE ActionID = 1")).toInt(), 2);
}

// Walks an officer from a status that is refused for lack of a cause to one that is accepted,
// checking each time what is stored and which boxes are open.
TEST_P(RiskDetailsTest, StatusWithoutCauseIsSavedAtEvaluatedWithItsLocks)
{
    logIn(2, QStringLiteral("Olga Officer"), kLevelOfficer);
    // Gives the officer access to type 2, the type of item 20.
    insert(QStringLiteral("tblRisk_UserAccess"), {{"fUserID", 2}, {"fROTypeID", 2}});
    open(20);
    // The item has details but no cause, so 5 falls back to 3 and is saved there. The box is
    // titled after the status chosen, not the one stored.
    chooseStatus(5);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Risk/Opportunity Treatment In Progress|You must enter a Cause for "
                                                  "the Risk/Opportunity.")});
    EXPECT_EQ(field(20, "fROStatusID").toInt(), 3);
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Evaluated"));
    // The locks of status 3: the control can be chosen, the treatment and the assignee not yet.
    EXPECT_TRUE(list("sscboControl")->isEnabled());
    EXPECT_FALSE(list("sscboTreatment")->isEnabled());
    EXPECT_FALSE(get<QLineEdit>("txtAssignedTo")->isEnabled());
    EXPECT_TRUE(get<QLineEdit>("txtReference")->isReadOnly());
    EXPECT_FALSE(button("cmdSave")->isEnabled());

    // With a cause, status 4 sets a review four weeks ahead.
    prompt().clear();
    typeInto(get<QPlainTextEdit>("txtCause"), QStringLiteral("Tides"));
    chooseStatus(4);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field(20, "fROStatusID").toInt(), 4);
    // Four weeks are 28 days from today; the item had no review date before.
    EXPECT_EQ(field(20, "NextReviewDate").toString(), sys::isoDate(sys::today().addDays(28)));
    EXPECT_EQ(tabs()->currentIndex(), kRiskPageTreat);
    EXPECT_TRUE(list("sscboTreatment")->isEnabled());
    EXPECT_TRUE(get<QLineEdit>("txtAssignedTo")->isEnabled());
    EXPECT_FALSE(button("cmdSend")->isEnabled()) << "no e-mail contact yet";
}

// Control, control impact and treatment never chosen: their lists stand on
// their first rows, which is no edit of a box the status locks. Below
// Administrator the item still changes type at status 2 and closes from 6.
TEST_P(RiskDetailsTest, ListsLeftOnTheirFirstRowAreNoEditOfALockedBox)
{
    // The same steps run for an officer and for a plain user, since the locks hold for both.
    struct Level
    {
        int id;
        const char* name;
        int level;
    };
    for (const Level& who : {Level{2, "Olga Officer", kLevelOfficer}, Level{3, "Uma User", kLevelUser}}) {
        SCOPED_TRACE(who.name);
        // Puts the item back to its start for each pass, because the pass before has changed its
        // type and closed it.
        conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fROStatusID = 2, fROTypeID = 2, fSystemID = 2, "
                                   "fControlImpactID = NULL, fControlID = NULL, fTreatmentID = NULL, ClosedOn = NULL "
                                   "WHERE ROItemID = 20"));
        // The user needs both types: 2 to open the item and 3 to move it there.
        for (int type : {2, 3})
            insert(QStringLiteral("tblRisk_UserAccess"), {{"fUserID", who.id}, {"fROTypeID", type}});
        logIn(who.id, QString::fromLatin1(who.name), who.level);
        prompt().clear();

        open(20);
        EXPECT_EQ(list("sscboControlImpact")->text(), QStringLiteral("Eliminates the Risk")) << "its first row";
        EXPECT_FALSE(list("sscboControlImpact")->isEnabled());
        ui::DataCombo* type = list("sscboType");
        ASSERT_EQ(zavtest::ComboNames(type), (QStringList{QStringLiteral("Environment"), QStringLiteral("Safety")}));
        // Row 0 is Environment, type 3, as the list is sorted by name. Picking it is the one real
        // edit made here.
        zavtest::PickComboRow(type, 0);
        ASSERT_TRUE(button("cmdSave")->isEnabled());
        button("cmdSave")->click();
        // Had the shown first rows been taken for choices, the save would have been refused as an
        // edit of locked boxes.
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(field(20, "fROTypeID").toInt(), 3);
        for (const char* column : {"fControlImpactID", "fControlID", "fTreatmentID"})
            EXPECT_EQ(field(20, column).toInt(), 0) << column << ": still none chosen";

        // Closing from Monitoring asks the date and stores it.
        dialog.reset();
        // Sets status 6 with a cause straight in the table, so that neither the steps between nor
        // a missing cause stands in the way of closing.
        conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fROStatusID = 6, ROCause = 'Tides' "
                                   "WHERE ROItemID = 20"));
        open(20);
        // Queued beforehand, because the question comes up while chooseStatus is still running.
        prompt().queueText(QStringLiteral("2026-12-01"));
        chooseStatus(7);
        EXPECT_EQ(boxes().size(), 1) << boxes().join(QLatin1Char('\n')).toStdString();  // the closing date
        EXPECT_EQ(field(20, "fROStatusID").toInt(), 7);
        EXPECT_EQ(field(20, "ClosedOn").toString(), QStringLiteral("2026-12-01"));
        EXPECT_EQ(field(20, "ClosedBy").toString(), QString::fromLatin1(who.name));
        for (const char* column : {"fControlImpactID", "fControlID", "fTreatmentID"})
            EXPECT_EQ(field(20, column).toInt(), 0) << column << ": still none chosen";
        dialog.reset();
        // The access rows go at the end of each pass, so the next starts with none.
        conn().exec(QStringLiteral("DELETE FROM tblRisk_UserAccess"));
    }
}

// What the dialog hands its save: a list left where it stood keeps the
// stored id; a list the user moved gives the choice, also back to the row
// it first showed once another was saved.
TEST_P(RiskDetailsTest, UntouchedListsKeepTheStoredChoice)
{
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fControlImpactID = NULL WHERE ROItemID = 20"));
    // Taken after the impact was set to NULL, so the row as read holds no choice while the list
    // shows its first row, 4.
    RowAsRead read = ReadRowAsRead(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("ROItemID"), 20);
    RiskValues opened = item20();
    opened.controlImpactID = 4;  // the first row shown
    RiskValues shown = opened;
    shown.treatmentID = 3;
    // Compares what is shown with what was shown on opening. The impact is 4 both times, so the
    // stored value, none, is kept as 0; the treatment went from 2 to 3, so 3 is taken.
    const RiskValues saved = KeepUntouchedChoices(shown, opened, read);
    EXPECT_EQ(saved.controlImpactID, 0);
    EXPECT_EQ(saved.treatmentID, 3);
    EXPECT_EQ(saved.controlID, 1);
    EXPECT_EQ(saved.locationID, 3);
    EXPECT_EQ(KeepUntouchedChoices(shown, opened, RowAsRead()).controlImpactID, 4) << "a new item saves what it shows";

    // Below Administrator the untouched list is no edit; a moved one is.
    logIn(2, QStringLiteral("Olga Officer"), kLevelOfficer);
    // Changes just the details, which an officer may edit at status 2. The impact is still 4 on
    // both sides and falls back to none.
    RiskValues typed = opened;
    typed.details = QStringLiteral("Quay floods at spring tides");
    typed = KeepUntouchedChoices(typed, opened, read);
    EXPECT_EQ(SaveRiskOpportunityRow(20, typed, gCurrentUser, read).roItemID, 20);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field(20, "fControlImpactID").toInt(), 0);
    // Set after the comparison, so 4 now stands as a real choice against a stored none, in a box
    // the status locks. The writer refuses it.
    typed.controlImpactID = 4;
    EXPECT_EQ(SaveRiskOpportunityRow(20, typed, gCurrentUser, read).roItemID, 0);
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_EQ(field(20, "fControlImpactID").toInt(), 0);
}

// Even going back to status 1 needs the details. Here the choice is not saved at a lower status
// but dropped, as the rule has no save for 1 and 2 without details.
TEST_P(RiskDetailsTest, DetailsAreNeededForEveryStatus)
{
    open(20);
    get<QPlainTextEdit>("txtDetails")->clear();
    chooseStatus(1);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Risk/Opportunity Identified|You must complete the details of "
                                                  "the Risk/Opportunity.")});
    // The list returns to the stored status, and the dialog turns to the page with the empty box.
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Analysed"));
    EXPECT_EQ(tabs()->currentIndex(), kRiskPageIdentify);
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_EQ(field(20, "RODetails").toString(), QStringLiteral("Quay may flood")) << "nothing saved";
}

// Takes an item from Monitoring to Closed past its two hurdles, open actions and the closing date,
// and then looks at the closed item as an officer.
TEST_P(RiskDetailsTest, CloseIsRefusedWhileActionsAreOpenAndAsksForTheDate)
{
    // The cause is filled in so that the open action is the one thing in the way of closing.
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fROStatusID = 6, ROCause = 'Tides' WHERE ROItemID = 20"));
    addAction(1, 20, false);
    open(20);
    chooseStatus(7);
    // The count in the message is that of open actions on this risk, here 1.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Close Item|You cannot close this item with 1 corrective actions "
                                                  "still not complete.")});
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Monitoring"));
    EXPECT_EQ(field(20, "fROStatusID").toInt(), 6);

    // No open action: the closing date is asked until it is a date; empty steps back to 6.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET Closed = -1"));
    prompt().clear();
    // An empty answer means the user gave no date: closing is given up, and the status stays at 6
    // in the list and in the table.
    prompt().queueText(QString());
    chooseStatus(7);
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Monitoring"));
    EXPECT_EQ(field(20, "fROStatusID").toInt(), 6);

    prompt().clear();
    prompt().queueText(QStringLiteral("soon")).queueText(QStringLiteral("2026-12-01"));
    chooseStatus(7);
    // "soon" is no date, so the question came a second time, which makes two boxes.
    ASSERT_EQ(prompt().boxCount(), 2);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Risk/Opportunity Closed"));
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("Please enter the date this Risk/Opportunity was closed."));
    EXPECT_EQ(prompt().lastBox().defaultText, today());
    EXPECT_EQ(field(20, "fROStatusID").toInt(), 7);
    EXPECT_EQ(field(20, "ClosedOn").toString(), QStringLiteral("2026-12-01"));
    EXPECT_EQ(field(20, "ClosedBy").toString(), QStringLiteral("Ann Admin"));
    // Closing writes two lines, the change of status on top and the closing itself below it.
    EXPECT_TRUE(tracking(20).startsWith(today() + QStringLiteral(" Status changed to Closed by Ann Admin.\r\n") + today() +
                                        QStringLiteral(" Closed by Ann Admin.\r\n")))
        << tracking(20).toStdString();
    EXPECT_TRUE(get<ui::DatePicker>("dtpClosedOn")->isVisible());
    EXPECT_EQ(get<ui::DatePicker>("dtpClosedOn")->date(), QDate(2026, 12, 1));
    EXPECT_TRUE(list("sscboStatus")->isEnabled()) << "an Administrator may reopen it";

    // An ordinary user finds it locked.
    dialog.reset();
    // The dialog is built again for the new user, because the locks depend on the level of the one
    // logged in.
    logIn(2, QStringLiteral("Olga Officer"), kLevelOfficer);
    insert(QStringLiteral("tblRisk_UserAccess"), {{"fUserID", 2}, {"fROTypeID", 2}});
    open(20);
    EXPECT_FALSE(list("sscboStatus")->isEnabled());
    EXPECT_TRUE(get<QPlainTextEdit>("txtDetails")->isReadOnly());
    EXPECT_TRUE(get<QPlainTextEdit>("txtTracking")->isReadOnly());
    // Confidential can still be changed on a closed item, while the texts can just be read.
    EXPECT_TRUE(get<QCheckBox>("chkConfidential")->isEnabled());
    EXPECT_TRUE(get<ui::DatePicker>("dtpClosedOn")->isVisible());
    EXPECT_FALSE(get<ui::DatePicker>("dtpNextReview")->isEnabled());
}

// When the open actions cannot be counted, the item must stay open: a failed count is not the same
// as none.
TEST_P(RiskDetailsTest, CloseWhoseActionCountFailsIsRefused)
{
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fROStatusID = 6, ROCause = 'Tides' WHERE ROItemID = 20"));
    open(20);
    // Renamed after the dialog has opened, so the count is what meets the missing table and not
    // the loading of the item.
    conn().exec(QStringLiteral("ALTER TABLE tblZAV_ActionsRegister RENAME TO tblZAV_ActionsGone"));
    chooseStatus(7);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().at(0).startsWith(QStringLiteral("ZAV - Get Open Actions|"))) << boxes().at(0).toStdString();
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Monitoring"));
    EXPECT_EQ(field(20, "fROStatusID").toInt(), 6);
}

// Closes the dialog with an unsaved change, first with a save that fails and then without saving.
TEST_P(RiskDetailsTest, FailedSaveKeepsTheDialogOpenWithWhatWasTyped)
{
    open(20);
    typeInto(get<QPlainTextEdit>("txtCause"), QStringLiteral("Tides"));
    ASSERT_TRUE(button("cmdSave")->isEnabled());
    // Set up after the dialog has loaded the item; it makes the database turn down updates of this
    // row.
    refuse(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("UPDATE"), QStringLiteral("NEW.ROItemID = 20"));
    prompt().queueAnswer(ui::Answer::Yes);  // Save changes?
    button("cmdClose")->click();
    // Had the dialog closed although the save failed, the typed cause would be lost.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(button("cmdSave")->isEnabled());
    EXPECT_EQ(get<QPlainTextEdit>("txtCause")->toPlainText(), QStringLiteral("Tides"));
    // The question comes first, then the message of the failed save.
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_EQ(boxes().at(0), QStringLiteral("ZAV - Update Risk/Opportunity|Save changes?"));
    EXPECT_TRUE(boxes().at(1).startsWith(QStringLiteral("ZAV - Save Risk/Opportunity|")));
    // No leaves without saving.
    prompt().queueAnswer(ui::Answer::No);
    // The question comes again, since the change is still unsaved. The cause in the table stays
    // empty.
    button("cmdClose")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(field(20, "ROCause").toString(), QString());
}

// Works the assignee box key by key, then the tracking notes by mouse, as both react to the event
// itself and not just to the text.
TEST_P(RiskDetailsTest, AssignedToCompletesTheUserAndRefusesTheApostrophe)
{
    // At status 4 the assignee boxes are open.
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fROStatusID = 4, ROCause = 'Tides' WHERE ROItemID = 20"));
    open(20);
    QLineEdit* assigned = get<QLineEdit>("txtAssignedTo");
    typeInto(assigned, QStringLiteral("Bob"));
    EXPECT_EQ(assigned->text(), QStringLiteral("Bob Stone"));
    // The added part is left selected, so the next key typed replaces it and a different name can
    // still be entered.
    EXPECT_EQ(assigned->selectedText(), QStringLiteral(" Stone"));
    EXPECT_EQ(get<QLineEdit>("txtEmailContact")->text(), QStringLiteral("bob@zavora.org"));
    EXPECT_EQ(get<QLineEdit>("txtPosition")->text(), QStringLiteral("Foreman"));
    EXPECT_TRUE(button("cmdSave")->isEnabled());
    // Backspace removes the selected " Stone" and must not complete the name again, or the user
    // could not shorten it. The address goes too, as "Bob" alone is no user.
    QTest::keyClick(assigned, Qt::Key_Backspace);
    EXPECT_EQ(assigned->text(), QStringLiteral("Bob"));
    EXPECT_EQ(get<QLineEdit>("txtEmailContact")->text(), QString());
    QTest::keyClicks(assigned, QStringLiteral("'"));
    EXPECT_FALSE(assigned->text().contains(QLatin1Char('\''))) << "refused; its release completes the name again";

    // The first click into the tracking notes stamps today's date once.
    QPlainTextEdit* notes = get<QPlainTextEdit>("txtTracking");
    QTest::mouseClick(notes->viewport(), Qt::LeftButton);
    QTest::mouseClick(notes->viewport(), Qt::LeftButton);
    // The date is followed by two blanks for the note, then the old text. The editor gives line
    // breaks as a plain newline, though they are stored as CR LF.
    EXPECT_EQ(notes->toPlainText(), today() + QStringLiteral("  \n01/03/2026  Noted"));
}

// Goes through the module's registered command instead of building the dialog, then checks that
// the new item is offered as a parent for actions.
TEST_P(RiskDetailsTest, TheModulesNewCommandRaisesAnItemThatActionsCanAriseFrom)
{
    // Takes item 20 out of the RO series, so the new number is 0001 whatever year the test runs
    // in; in 2026 it would count on from 0020.
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET ROReference = 'X-20' WHERE ROItemID = 20"));
    InstallRiskModule();
    const ModuleCommands* commands = FindModuleCommands(ZavModule::RiskAndOpportunity);
    ASSERT_TRUE(commands && commands->newItem);
    bool filled = false;
    // The command opens a modal dialog and does not return until that closes, so the work is
    // queued first and runs inside the dialog's event loop. Clicking Save closes the dialog and
    // lets newItem return. If another window is on top, filled stays false and the test fails.
    QTimer::singleShot(0, [&filled] {
        auto* form = qobject_cast<frmZAVDetailsRisk*>(QApplication::activeModalWidget());
        if (!form)
            return;
        auto* details = form->findChild<QPlainTextEdit*>(QStringLiteral("txtDetails"));
        details->setFocus();
        QTest::keyClicks(details, QStringLiteral("Scaffold may collapse"));
        form->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        filled = true;
    });
    commands->newItem();
    ASSERT_TRUE(filled);
    EXPECT_EQ(gCurrentRiskID, 21);
    // The quoted parts of the format are literal and yy is the year: in 2026 this gives
    // RO-26-0001.
    EXPECT_EQ(field(21, "ROReference").toString(), sys::today().toString(QStringLiteral("'RO-'yy'-0001'")));
    QStringList parents;
    for (const ParentItemRow& row : ActionParentList(ZavModule::RiskAndOpportunity, false))
        parents << row.reference + QLatin1Char('|') + row.details;
    EXPECT_TRUE(parents.contains(field(21, "ROReference").toString() + QStringLiteral("|Scaffold may collapse")))
        << parents.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(ActionParentDetail(ZavModule::RiskAndOpportunity, 21, QStringLiteral("RaisedBy")), QStringLiteral("Ann Admin"));
    // Installing the module filled registries that outlive the test; they are emptied so later
    // tests start without them.
    ClearActionParentSources();
    ClearShellRegistry();
}

// ---------------------------------------------------------------- mail through the test server

class RiskDetailsMailTest : public RiskDetailsTest, protected mailtest::PlainServerUse
{
protected:
    // The server is attached only once the database fixture stands; after a skip there is nothing
    // to test against.
    void SetUp() override
    {
        RiskDetailsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        attachServer(QStringLiteral("risk"));
    }
};

ZAV_INSTANTIATE_DB_TEST(RiskDetailsMailTest);

// Sends the notice for an item that is already assigned and checks the message, its copies and the
// line added to the tracking notes.
TEST_P(RiskDetailsMailTest, SendMailsTheAssigneeWithCopiesByLevelAndTracksIt)
{
    const QString address = token_ + QStringLiteral("@zavora.org");
    // Written straight to the table, so that neither status rules nor the offer to notify come
    // into play. The address is bound because it differs from run to run with the token.
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fROStatusID = 5, ROCause = 'Tides', fResidualRiskID = 3,"
                               " AssignedTo = 'Bob Stone', AssignedEmailAddress = ? WHERE ROItemID = 20"),
                {address});
    open(20);
    tabs()->setCurrentIndex(kRiskPageTreat);
    ASSERT_TRUE(button("cmdSend")->isEnabled());
    prompt().queueAnswer(ui::Answer::No);  // send without viewing it first
    button("cmdSend")->click();

    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Send Risk/Opportunity|Do you wish to view the Risk/Opportunity "
                                                  "email before sending?")});
    const QString line = today() + QStringLiteral("  Assigned to Bob Stone");
    // The assignment line goes on top of the stored notes. The editor's text is compared with a
    // newline, the table's with CR LF.
    EXPECT_EQ(tracking(20), line + QStringLiteral("\r\n01/03/2026  Noted"));
    EXPECT_TRUE(get<QPlainTextEdit>("txtTracking")->toPlainText().startsWith(line + QLatin1Char('\n')));
    const QList<QByteArray> messages = delivered();
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part message = mailtest::parse(messages.first());
    EXPECT_EQ(message.text("To"), address);
    // Major: thresholds 0 to 3, in user-name order.
    EXPECT_EQ(message.text("Cc"), QStringLiteral("ann@zavora.org, bob@zavora.org, olga@zavora.org"));
    EXPECT_EQ(message.text("Subject"), kRiskAssignmentSubject);
    EXPECT_EQ(message.text("X-Zavora-NRV-Vault"), QStringLiteral("Zavora"));
    EXPECT_EQ(message.text("X-Zavora-CatalogNo"), QStringLiteral("Z000000000-1"));
    const mailtest::Part* html = message.find(QStringLiteral("text/html"));
    ASSERT_NE(html, nullptr);
    // Compared after decoding, because the transfer encoding may break or escape the text.
    const QString body = QString::fromUtf8(html->decoded());
    EXPECT_TRUE(body.contains(QStringLiteral("has been assigned to Stone Bob."))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("<font color='blue'>RO-26-0020")));
    EXPECT_TRUE(dialog->isVisible());
}

// Without a mail server the notice is only kept as a draft: the user is told
// it was not sent, and the item is not tracked as assigned.
TEST_P(RiskDetailsMailTest, SendWithoutAServerKeepsADraftAndTracksNoAssignment)
{
    const QString address = token_ + QStringLiteral("@zavora.org");
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fROStatusID = 5, ROCause = 'Tides', fResidualRiskID = 3,"
                               " AssignedTo = 'Bob Stone', AssignedEmailAddress = ? WHERE ROItemID = 20"),
                {address});
    // Saves settings left at their defaults over those of the test server, so the application has
    // no server to send to.
    ASSERT_TRUE(mail::SmtpSettings().save());
    open(20);
    tabs()->setCurrentIndex(kRiskPageTreat);
    prompt().queueAnswer(ui::Answer::No).queueAnswer(ui::Answer::No);  // send without viewing; no set-up now
    button("cmdSend")->click();

    // Both queued answers were used and no further question was asked.
    EXPECT_TRUE(prompt().planUsedExactly());
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes().at(1).contains(QStringLiteral("No mail server is set up, so the message was not sent: it was "
                                                      "saved as a draft.")))
        << boxes().at(1).toStdString();
    // The notes tell who was assigned and when, so a message that never left must add no line,
    // neither in the table nor in the box.
    EXPECT_EQ(tracking(20), QStringLiteral("01/03/2026  Noted"));
    EXPECT_FALSE(get<QPlainTextEdit>("txtTracking")->toPlainText().contains(QStringLiteral("Assigned to")));
    EXPECT_TRUE(delivered().isEmpty());
}

// A save that brings in a new address offers to notify the assignee; a later save with the same
// address stays quiet.
TEST_P(RiskDetailsMailTest, SaveOffersTheNoticeOnceForANewAddress)
{
    const QString address = token_ + QStringLiteral("@zavora.org");
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fROStatusID = 5, ROCause = 'Tides' WHERE ROItemID = 20"));
    open(20);
    typeInto(get<QLineEdit>("txtAssignedTo"), QStringLiteral("Bob"));
    QLineEdit* email = get<QLineEdit>("txtEmailContact");
    // Completing the name has filled in Bob's own address. It is selected so that the keys replace
    // it with the one the test server looks for.
    email->selectAll();
    typeInto(email, address);
    prompt().queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::No);  // notify; send without viewing
    button("cmdSave")->click();
    // The offer to notify comes first. Answering Yes leads into the same question about viewing
    // that the Send button asks.
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("ZAV - Send Risk/Opportunity|Create a notification email to the "
                                                   "assigned person?"),
                                    QStringLiteral("ZAV - Send Risk/Opportunity|Do you wish to view the Risk/Opportunity "
                                                   "email before sending?")}));
    EXPECT_EQ(field(20, "AssignedEmailAddress").toString(), address);
    EXPECT_EQ(delivered().size(), 1);

    // A second save without a new address does not ask again.
    prompt().clear();
    // Two edits that leave the address alone, so Save comes on without a reason for a new notice.
    typeInto(get<QPlainTextEdit>("txtControlStrategy"), QStringLiteral("x"));
    get<QCheckBox>("chkConfidential")->click();
    button("cmdSave")->click();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// At status 6 the Send button is on without an address, so the check comes on the click: one box,
// before the question about viewing, with no message and no tracking line.
TEST_P(RiskDetailsMailTest, EmptyAddressIsRefusedBeforeAnything)
{
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fROStatusID = 6, ROCause = 'Tides' WHERE ROItemID = 20"));
    open(20);
    ASSERT_TRUE(button("cmdSend")->isEnabled()) << "on at status 6 without a contact";
    button("cmdSend")->click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Send Risk/Opportunity|Invalid email address!")});
    EXPECT_EQ(tracking(20), QStringLiteral("01/03/2026  Noted"));
    EXPECT_TRUE(delivered().isEmpty());
}
