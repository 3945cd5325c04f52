// The improvement-request details dialog driven through its named controls,
// on both engines, with the boxes answered by a scripted prompt; the request
// e-mail and the closing notice received by the SMTP test server.
#include "ImprovementsFixture.h"

#include "../platform/mail/MailSupport.h"

#include "core/Cipher.h"
#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "improvements/ImprovementsModule.h"
#include "improvements/ImprovementsPanel.h"
#include "improvements/ImprovementsRegister.h"
#include "improvements/frmZAVDetailsSIR.h"
#include "lists/ConfigState.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Settings.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "support/DialogDriver.h"
#include "shell/ShellRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zav;
using namespace improvementstest;

namespace {

// Drives frmZAVDetailsSIR as a user would and checks the result in the controls, the message
// boxes, the stored rows and the mail received. The fixture adds five users, logs an Officer in
// and opens the dialog on the number put into gCurrentSIRID; a test then types, picks and clicks,
// and reads the row back with field(). Answers to message boxes are queued on the scripted prompt
// before the action that raises the boxes. The mail suite builds on the same fixture and adds the
// test server. Login, settings and the shell registry are global, so the order of set-up, login
// and open matters.
QString todayText()
{
    // The form used in tracking lines and offered as the closing date. Date columns hold ISO text
    // instead, so comparisons with those use Qt::ISODate.
    return zav::sys::today().toString(QStringLiteral("dd/MM/yyyy"));
}

// Joins the database fixture with the driver that finds controls by object name. The driver holds
// the dialog, and open() replaces it, so one test can reopen a request after changing the login or
// the stored row.
class SIRDetailsDialogTest : public ImprovementsTest, protected zavtest::DialogDriver<frmZAVDetailsSIR>
{
protected:
    void SetUp() override
    {
        ImprovementsTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it is
        // asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        gCurrentSIRID = 0;
        gSettings.CompanyName = QStringLiteral("Zavora Ltd");
        // The handler captures this fixture and would outlive it, which is why TearDown installs
        // an empty one.
        SetHelpContextHandler([this](int id) { helpIds << id; });
        // These settings carry over from one new request to the next. They are emptied so that a
        // test sees the dialog's own defaults and not what an earlier test saved. The value comes
        // first in SaveRegSetting, the key second.
        for (const char* key : {"CreateLocation", "CreateDepartment", "ProjectNo", "ADIReferenceID"})
            SaveRegSetting(QString(), QLatin1String(key));

        // Risk alert thresholds: Ann 0, Bob 2, Olga 3, John 4, Uma none.
        addUser(1, QStringLiteral("Ann Admin"), QStringLiteral("ann@zavora.org"), 2, 0);
        addUser(2, QStringLiteral("Olga Officer"), QStringLiteral("olga@zavora.org"), 1, 3);
        addUser(3, QStringLiteral("Uma User"), QStringLiteral("uma@zavora.org"), 0, -1);
        addUser(4, QStringLiteral("John Smith"), QStringLiteral("john@zavora.org"), 0, 4);
        addUser(5, QStringLiteral("Bob Stone"), QStringLiteral("bob@zavora.org"), 0, 2, QStringLiteral("Foreman"));
        // Olga the Officer is the user unless a test logs somebody else in, which it has to do
        // before open() because the dialog fixes its locks and defaults while opening.
        logIn(2, QStringLiteral("Olga Officer"), kLevelOfficer);
    }

    void TearDown() override
    {
        // The dialog goes first, while the base fixture's database is still up.
        dialog.reset();
        SetHelpContextHandler({});
        ImprovementsTest::TearDown();
    }

    // Opens the dialog on a stored request, or on a new one for 0. The number goes into the global
    // before construction because the dialog reads it from there. A dialog still held from an
    // earlier call is destroyed only after the new one has been built, so tests that need it gone
    // sooner reset it themselves.
    frmZAVDetailsSIR& open(int sirID)
    {
        gCurrentSIRID = sirID;
        dialog = std::make_unique<frmZAVDetailsSIR>();
        dialog->show();
        return *dialog;
    }

    // Pages are addressed by index: 0 request, 1 classification, 2 issue, 3 response, 4 results.
    QTabWidget* tabs() const { return get<QTabWidget>("sstabImprovement"); }
    // Sends the focus-out event straight to the box, so the check made on leaving runs without an
    // active window or a second widget to move to. sendEvent is synchronous: its effects are there
    // when this returns. The box keeps whatever real focus it had.
    static void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }

    // A raised request with everything an issue needs but the recipient.
    Request raisedRequest() const
    {
        // The initiator is none of the users added in SetUp, so a test that expects the raiser to
        // be mailed puts a user's name here instead.
        return {.id = 3, .reference = QStringLiteral("IR-3"), .initiator = QStringLiteral("Walter White"),
                .tracking = QStringLiteral("10/01/2026 Noted")};
    }

    // Topic numbers in the order in which help was asked for.
    QList<int> helpIds;
};

// ---------------------------------------------------------------- new requests

TEST_P(SIRDetailsDialogTest, ANewRequestOpensRaisedWithItsDefaults)
{
    // Stored before open(), since the dialog fills its lists from these settings while opening.
    // The job setting holds the project number J-100, which the list has to resolve to its row
    // with ID 6.
    SaveRegSetting(QStringLiteral("Darwin"), QStringLiteral("CreateLocation"));
    SaveRegSetting(QStringLiteral("J-100"), QStringLiteral("ProjectNo"));
    open(0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - New Improvement Request"));
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Raised"));
    EXPECT_FALSE(list("sscboStatus")->isEnabled());
    EXPECT_EQ(list("sscboZAVSystem")->text(), QStringLiteral("Quality"));
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Darwin"));
    EXPECT_EQ(list("sscboDepartment")->currentId(), 0) << "the blank department";
    EXPECT_EQ(list("sscboJobList")->currentId(), 6);
    EXPECT_EQ(list("sscboType")->text(), QStringLiteral("Opportunity"));
    EXPECT_EQ(list("sscboScope")->text(), QStringLiteral("External")) << "the first scope by name";
    EXPECT_EQ(list("sscboClassification")->currentId(), 0);
    EXPECT_EQ(get<QComboBox>("cboRiskLevel")->currentText(), QStringLiteral("Moderate"));
    EXPECT_EQ(line("txtRaisedBy")->text(), QStringLiteral("Olga Officer"));
    EXPECT_EQ(get<ui::DatePicker>("dtpRaisedOn")->date(), zav::sys::today());
    EXPECT_EQ(get<ui::DatePicker>("dtpRespondBy")->date(), zav::sys::today().addDays(14));
    EXPECT_TRUE(tabs()->isTabVisible(0));
    EXPECT_TRUE(tabs()->isTabVisible(1));
    // Issue, response and results stay hidden until the request is stored.
    for (int page : {2, 3, 4})
        EXPECT_FALSE(tabs()->isTabVisible(page)) << page;
    // Send needs a stored request, and Save needs details, which are still empty here.
    EXPECT_FALSE(get<QPushButton>("cmdSend")->isEnabled());
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(get<QLabel>("lblReferenceHint")->isHidden());
    EXPECT_TRUE(get<QLabel>("imgFindJob")->isHidden()) << "no vault jobs on this database";
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(SIRDetailsDialogTest, SaveIsJudgedOnTheTextAChangeLeaves)
{
    // The login name Guest leaves Raised By blank, so this request lacks both texts that Save asks
    // for and each can be tried alone.
    logIn(1, QStringLiteral("Guest"), kLevelOfficer);
    open(0);
    EXPECT_TRUE(line("txtRaisedBy")->text().isEmpty()) << "a guest raises nobody";
    QTest::keyClicks(memo("txtDetails"), QStringLiteral("Gu"));
    EXPECT_FALSE(saveEnabled()) << "Raised By is empty";
    QTest::keyClicks(line("txtRaisedBy"), QStringLiteral("Walter"));
    EXPECT_TRUE(saveEnabled());

    memo("txtDetails")->clear();
    EXPECT_FALSE(saveEnabled());
    // Save is judged on the text after the key has taken effect. Judged on the text before it, the
    // first letter would leave Save off and the Backspace below would leave it on.
    QTest::keyClick(memo("txtDetails"), Qt::Key_G);
    EXPECT_TRUE(saveEnabled()) << "the first key counts";
    QTest::keyClick(memo("txtDetails"), Qt::Key_Backspace);
    EXPECT_FALSE(saveEnabled()) << "emptied with Backspace";
    QTest::keyClick(memo("txtDetails"), Qt::Key_U);
    // The box holds just the letter typed before, with the cursor behind it, so Delete has nothing
    // to remove. A rule that looked at the key and not at the text left over would switch Save off
    // here.
    QTest::keyClick(memo("txtDetails"), Qt::Key_Delete);
    EXPECT_TRUE(saveEnabled()) << "Delete at the end removes nothing";
}

TEST_P(SIRDetailsDialogTest, APastedRequestCanBeSaved)
{
    open(0);
    // Focus moves take effect only in an active window, and both the paste and the date typed
    // below depend on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QApplication::clipboard()->setText(QStringLiteral("Guard missing on press 4"));
    memo("txtDetails")->setFocus();
    QTest::keyClick(memo("txtDetails"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo("txtDetails")->toPlainText(), QStringLiteral("Guard missing on press 4"));
    ASSERT_TRUE(saveEnabled()) << "the pasted text counts";
    // A date typed as the user types it lands as typed.
    QWidget* raisedOn = picker("dtpRaisedOn")->focusProxy();
    // The picker hands its focus to an inner editor, and the keys have to go to that one. Arriving
    // as by Tab starts the typing at the first part of the date, and the Tab afterwards leaves the
    // field with the date complete.
    raisedOn->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(raisedOn, QStringLiteral("05/03/2027"));
    QTest::keyClick(raisedOn, Qt::Key_Tab);
    save();
    // An assertion and not an expectation, because the reads below need row 1 to exist.
    ASSERT_EQ(gCurrentSIRID, 1) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field(1, QStringLiteral("SIRDetails")).toString(), QStringLiteral("Guard missing on press 4"));
    // The typed 05/03/2027 is read day first, which gives 5 March and the stored 2027-03-05.
    EXPECT_EQ(field(1, QStringLiteral("DateRaised")).toString().left(10), QStringLiteral("2027-03-05"));
}

TEST_P(SIRDetailsDialogTest, AnOfficersNewRequestIsNumberedAlertedAndStaysOpen)
{
    // %YY% stands for the two-digit year, and the number follows with four digits: in 2026 the
    // first request becomes NCR-26-0001.
    setPrefix(QStringLiteral("NCR-%YY%-"));
    open(0);
    QTest::keyClicks(memo("txtDetails"), QStringLiteral("Guard missing"));
    pick(get<QComboBox>("cboRiskLevel"), QStringLiteral("Catastrophic"));
    ASSERT_TRUE(saveEnabled());
    get<QPushButton>("cmdSave")->click();

    const QString year = zav::sys::today().toString(QStringLiteral("yy"));
    // Saving puts the new number into the global the dialog was opened with; 1 is the first number
    // in an empty register.
    EXPECT_EQ(gCurrentSIRID, 1);
    EXPECT_EQ(field(1, QStringLiteral("SIRReference")).toString(), QStringLiteral("NCR-%1-0001").arg(year));
    EXPECT_EQ(field(1, QStringLiteral("fSIRStatusID")).toInt(), 1);
    EXPECT_EQ(field(1, QStringLiteral("RiskLevel")).toInt(), 4);
    // Catastrophic is level 4, so the thresholds 0, 2, 3 and 4 are all reached. Uma, stored with
    // -1, has no threshold and is left out.
    EXPECT_EQ(alerted(1), (QList<int>{1, 2, 4, 5})) << "every threshold up to Catastrophic, and the Administrator";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Edit Improvement Request"));
    EXPECT_EQ(line("txtReference")->text(), QStringLiteral("NCR-%1-0001").arg(year));
    // Once stored, an Officer's request goes on to its issue page, which comes to the front. The
    // response page waits until the request is issued.
    EXPECT_TRUE(tabs()->isTabVisible(2));
    EXPECT_EQ(tabs()->currentIndex(), 2);
    EXPECT_FALSE(tabs()->isTabVisible(3));
    EXPECT_TRUE(list("sscboStatus")->isEnabled());
    EXPECT_FALSE(saveEnabled());
    EXPECT_TRUE(memo("txtTracking")->toPlainText().startsWith(todayText() +
                                                              QStringLiteral(" NCR or Improvement created by Olga Officer")));
    // The location used is remembered for the next new request. No setting was stored beforehand,
    // so it comes from the default chosen in the list.
    EXPECT_EQ(GetRegSetting(QStringLiteral("CreateLocation")), QStringLiteral("Darwin")) << "the first location by name";
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(SIRDetailsDialogTest, ANewRequestIsNumberedInTheSeriesOfTheDayItIsRaised)
{
    setPrefix(QStringLiteral("NCR-%YY%-"));
    // Gives the 2026 series a highest number of 7, so the first case has to continue with 8 and
    // not begin at 1.
    addRequest({.id = 1, .reference = QStringLiteral("NCR-26-0007"), .raised = QStringLiteral("2026-03-01")});
    // In turn: each request saved stays in the register for the next.
    const struct
    {
        QDateTime now;
        const char* reference;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "NCR-26-0008"},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), "NCR-27-0001"},
        {QDateTime(QDate(2027, 1, 1), QTime(8, 0)), "NCR-27-0002"},
        {QDateTime(QDate(2026, 1, 1), QTime(9, 0)), "NCR-26-0009"},
    };
    // The number is the highest in the series of the clock's year plus one. 2026 goes from 0007 to
    // 0008, the first second of 2027 starts at 0001 and eight hours later follows 0002. With the
    // clock back in 2026 the series goes on from 0008 to 0009, untouched by the 2027 rows.
    for (const auto& c : cases) {
        // Holds the time for one pass of the loop. It is built before open(), because the raised
        // date is filled in while the dialog opens.
        const sys::FixedClock clock(c.now);
        SCOPED_TRACE(c.reference);
        open(0);
        QTest::keyClicks(memo("txtDetails"), QStringLiteral("Guard missing"));
        get<QPushButton>("cmdSave")->click();
        const int id = gCurrentSIRID;
        EXPECT_EQ(field(id, QStringLiteral("SIRReference")).toString(), QLatin1String(c.reference));
        EXPECT_EQ(field(id, QStringLiteral("DateRaised")).toString().left(10), c.now.date().toString(Qt::ISODate));
        // Destroys the dialog while the fixed clock is still in force.
        dialog.reset();
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(SIRDetailsDialogTest, AUsersNewRequestClosesTheDialog)
{
    // Login comes before open(), as the access level decides whether the reference can be edited
    // and whether the dialog stays after the save.
    logIn(3, QStringLiteral("Uma User"), kLevelUser);
    open(0);
    EXPECT_TRUE(line("txtReference")->isReadOnly());
    QTest::keyClicks(memo("txtDetails"), QStringLiteral("Wet floor"));
    get<QPushButton>("cmdSave")->click();
    // A User's save ends the dialog, whereas an Officer's leads to the issue page.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(field(1, QStringLiteral("SIRDetails")).toString(), QStringLiteral("Wet floor"));
    EXPECT_EQ(field(1, QStringLiteral("SIRInitiator")).toString(), QStringLiteral("Uma User"));
    // Bob's threshold of 2 equals Moderate, yet he gets no alert when the request is raised. He
    // gets one when a Moderate request is issued, as the issuing test below expects.
    EXPECT_EQ(alerted(1), QList<int>{1}) << "only the Administrator for a Moderate request";
}

// ---------------------------------------------------------------- status workflow

TEST_P(SIRDetailsDialogTest, IssuingChecksItsInputsThenSavesAlertsAndTracks)
{
    addRequest(raisedRequest());
    open(3);
    EXPECT_TRUE(get<QPushButton>("cmdSend")->isEnabled()) << "Send issues a stored raised request";
    // Picking Issued runs the whole issue at once. With no recipient it stops at the first check,
    // and the list goes back to the status stored.
    pick(list("sscboStatus"), QStringLiteral("Issued"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Improvement Request Issued|You must complete the Issued To name.")});
    EXPECT_EQ(prompt().lastBox().icon, ui::Icon::Information);
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Raised"));

    // The name completes from the user list, with the person's contact.
    QTest::keyClicks(line("txtIssuedTo"), QStringLiteral("bob s"));
    // The five typed characters take the stored spelling, "Bob S", and the proposed rest "tone"
    // stays selected, so that the next key typed replaces it.
    EXPECT_EQ(line("txtIssuedTo")->text(), QStringLiteral("Bob Stone"));
    EXPECT_EQ(line("txtIssuedTo")->selectedText(), QStringLiteral("tone"));
    EXPECT_EQ(line("txtEmailContact")->text(), QStringLiteral("bob@zavora.org"));
    EXPECT_EQ(line("txtPosition")->text(), QStringLiteral("Foreman"));
    EXPECT_EQ(line("txtIssuedCompany")->text(), QStringLiteral("Zavora Ltd"));

    prompt().clear();
    // No declines just the e-mail; the request is issued all the same.
    prompt().queueAnswer(ui::Answer::No);  // no notification e-mail
    pick(list("sscboStatus"), QStringLiteral("Issued"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Send Improvement Request|Create notification email?")});
    EXPECT_EQ(field(3, QStringLiteral("fSIRStatusID")).toInt(), 2);
    EXPECT_EQ(field(3, QStringLiteral("IssuedTo")).toString(), QStringLiteral("Bob Stone"));
    // The issuer is the user logged in, here Olga with ID 2. A later response is reported to this
    // user.
    EXPECT_EQ(field(3, QStringLiteral("fIssuedBy")).toInt(), 2);
    EXPECT_EQ(field(3, QStringLiteral("IssuedDate")).toString(), zav::sys::today().toString(Qt::ISODate));
    EXPECT_EQ(alerted(3), (QList<int>{1, 5})) << "thresholds up to Moderate";
    // New lines go on top of the log and are separated by CR LF.
    EXPECT_EQ(field(3, QStringLiteral("SIRTracking")).toString(),
              todayText() + QStringLiteral(" Issued to Bob Stone\r\n10/01/2026 Noted"));
    EXPECT_FALSE(get<QPushButton>("cmdSend")->isEnabled());
    EXPECT_FALSE(line("txtReference")->isEnabled()) << "locked for an issued request";
    EXPECT_TRUE(list("sscboScope")->isEnabled());
    EXPECT_FALSE(saveEnabled());

    // Choosing it again offers the e-mail again, without a second line.
    prompt().clear();
    prompt().queueAnswer(ui::Answer::No);
    pick(list("sscboStatus"), QStringLiteral("Issued"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Send Improvement Request|Create notification email?")});
    // The count shows that the second pick offered the mail without tracking the issue again.
    EXPECT_EQ(field(3, QStringLiteral("SIRTracking")).toString().count(QStringLiteral("Issued to")), 1);
}

TEST_P(SIRDetailsDialogTest, AResponseTypedIntoAnIssuedRequestIsReceived)
{
    Request r = raisedRequest();
    r.status = 2;
    r.issuedTo = QStringLiteral("John Smith");
    r.company = QStringLiteral("Zavora Ltd");
    r.issued = QStringLiteral("2026-01-12");
    r.issuedBy = 3;  // Uma, whose notice needs no mail server here
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET EmailContact = '' WHERE UserID = 3"));
    addRequest(r);
    // The login name equals the Issued To name. That match makes this user the one responding, who
    // gets the response page and can change neither details nor status.
    logIn(4, QStringLiteral("John Smith"), kLevelUser);
    open(3);
    EXPECT_EQ(tabs()->currentIndex(), 3) << "the person responding starts on Response";
    EXPECT_FALSE(tabs()->isTabVisible(2));
    EXPECT_FALSE(tabs()->isTabVisible(4));
    EXPECT_TRUE(memo("txtDetails")->isReadOnly());
    EXPECT_FALSE(list("sscboStatus")->isEnabled());
    // The request has no response date stored, so the picker shows one worked out from the issue:
    // 12 January plus 14 days is 26 January.
    EXPECT_EQ(get<ui::DatePicker>("dtpRespondBy")->date(), QDate(2026, 1, 26)) << "14 days after the issue";

    QTest::keyClicks(memo("txtCorrectiveAction"), QStringLiteral("Guard fitted"));
    ASSERT_TRUE(saveEnabled());
    get<QPushButton>("cmdSave")->click();
    // Nobody picked a status. Saving a response typed into an issued request moves it from 2 to 3
    // by itself and writes the tracking line.
    EXPECT_EQ(field(3, QStringLiteral("fSIRStatusID")).toInt(), 3);
    EXPECT_EQ(field(3, QStringLiteral("CorrectiveAction")).toString(), QStringLiteral("Guard fitted"));
    EXPECT_TRUE(field(3, QStringLiteral("SIRTracking")).toString().startsWith(
        todayText() + QStringLiteral(" Response received from John Smith\r\n")));
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Response Received"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(SIRDetailsDialogTest, ClosingNeedsResultsNoOpenActionAndADate)
{
    Request r = raisedRequest();
    r.status = 3;
    r.issuedTo = QStringLiteral("Bob Stone");
    r.corrective = QStringLiteral("Fitted");
    r.preventive = QStringLiteral("Checklist");
    r.rootCause = QStringLiteral("No check");
    addRequest(r);
    // An alert for this request, there so that the end of the test can show that closing removes
    // it.
    insert(QStringLiteral("tblZAV_UserAlerts"), {{"fUserID", 1}, {"fSIRID", 3}});
    // An action of this request that is still open. It has to block the close after the texts are
    // complete.
    insert(QStringLiteral("tblZAV_ActionsRegister"), {{"ActionID", 1}, {"ModuleNo", 4}, {"fSIRID", 3}, {"fIHID", 0},
                                                      {"fRiskID", 0}, {"Closed", 0}});
    open(3);

    // Corrective action, preventive action and root cause are filled in, so the missing closeout
    // evidence alone causes the refusal.
    pick(list("sscboStatus"), QStringLiteral("Closed"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Close Item|You must complete the Corrective and Preventive "
                                                  "Actions, Root Cause and Closeout Evidence before you can close this Item.")});
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Response Received"));

    QTest::keyClicks(memo("txtCloseoutEvidence"), QStringLiteral("Photo"));
    prompt().clear();
    pick(list("sscboStatus"), QStringLiteral("Closed"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral(
                           "ZAV - Close Item|You cannot close this item with 1 corrective actions still not complete.")});
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Response Received"));

    // Changed behind the open dialog: the open actions are counted anew at each attempt to close.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET Closed = 1"));
    prompt().clear();
    prompt().queueCancel();
    pick(list("sscboStatus"), QStringLiteral("Closed"));
    // After a cancelled date the list shows Issued while the row still holds status 3, so the
    // screen and the database differ until something is saved.
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Issued")) << "no date: back to Issued";
    EXPECT_EQ(field(3, QStringLiteral("fSIRStatusID")).toInt(), 3) << "nothing stored";

    prompt().clear();
    // Two answers for one close: the first is no date and brings the same box again, the second is
    // taken. 05/04/2026 is day first, stored as 2026-04-05.
    prompt().queueText(QStringLiteral("someday")).queueText(QStringLiteral("05/04/2026"));
    pick(list("sscboStatus"), QStringLiteral("Closed"));
    ASSERT_EQ(prompt().boxCount(), 2) << "a text that is no date asks again";
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Improvement Request Closed"));
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("Please enter the date this item was closed."));
    EXPECT_EQ(prompt().lastBox().defaultText, todayText());
    EXPECT_EQ(field(3, QStringLiteral("fSIRStatusID")).toInt(), 5);
    EXPECT_EQ(field(3, QStringLiteral("ClosedDate")).toString(), QStringLiteral("2026-04-05"));
    // The evidence was only typed, never saved on its own, so the close has stored the edited
    // texts along with the status.
    EXPECT_EQ(field(3, QStringLiteral("CloseoutEvidence")).toString(), QStringLiteral("Photo"));
    EXPECT_TRUE(field(3, QStringLiteral("SIRTracking")).toString().startsWith(todayText() +
                                                                              QStringLiteral(" Closed by Olga Officer.\r\n")));
    EXPECT_TRUE(alerted(3).isEmpty());
    // The dialog's own record follows the stored status, and the locks below come from the closed
    // state without a reopening.
    EXPECT_EQ(dialog->currentSIR().SIRStatus, QStringLiteral("Closed"));
    EXPECT_TRUE(memo("txtDetails")->isReadOnly()) << "an Officer's closed request is fixed";
    EXPECT_TRUE(memo("txtTracking")->isReadOnly());
    EXPECT_FALSE(list("sscboStatus")->isEnabled());
}

TEST_P(SIRDetailsDialogTest, ACloseWhoseActionCountFailsIsRefused)
{
    Request r = raisedRequest();
    r.status = 3;
    // The chained assignment fills all four closing texts, so the close gets past that check and
    // reaches the count of open actions.
    r.corrective = r.preventive = r.rootCause = r.evidence = QStringLiteral("done");
    addRequest(r);
    open(3);
    // Dropped after the dialog has loaded, so the failure hits the count made by the close and
    // nothing before it.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ActionsRegister"));
    pick(list("sscboStatus"), QStringLiteral("Closed"));
    // A count that fails is not taken for zero open actions: the error is shown, no date is asked
    // for and the stored status stays.
    ASSERT_EQ(prompt().boxCount(), 1) << "no close-date box";
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Get Open Actions"));
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Response Received"));
    EXPECT_EQ(field(3, QStringLiteral("fSIRStatusID")).toInt(), 3);
}

TEST_P(SIRDetailsDialogTest, AFailedSaveStopsThereAndKeepsWhatWasTyped)
{
    Request r = raisedRequest();
    r.issuedTo = QStringLiteral("Bob Stone");
    r.company = QStringLiteral("Zavora Ltd");
    r.email = QStringLiteral("bob@zavora.org");
    addRequest(r);
    open(3);
    // An edit on another page, there to show that a failed save does not reload the boxes and lose
    // it.
    QTest::keyClicks(memo("txtRootCause"), QStringLiteral("Worn"));
    // The row vanishes behind the open dialog, so the save that issuing makes finds nothing to
    // update.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ImprovementsRegister WHERE SIRID = 3"));

    pick(list("sscboStatus"), QStringLiteral("Issued"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Save Improvement Request|The improvement request no longer exists.")})
        << "no e-mail offered";
    // Alerts, the tracking line and the e-mail offer all come after a successful save. None of
    // them may appear for a request that was not stored.
    EXPECT_TRUE(alerted(3).isEmpty());
    EXPECT_EQ(memo("txtTracking")->toPlainText(), QStringLiteral("10/01/2026 Noted")) << "no issue line";
    EXPECT_EQ(memo("txtRootCause")->toPlainText(), QStringLiteral("Worn"));
    EXPECT_TRUE(saveEnabled());

    prompt().clear();
    // Yes leads into the same failing save. If the dialog closed regardless, the typed text would
    // be gone.
    prompt().queueAnswer(ui::Answer::Yes);
    get<QPushButton>("cmdClose")->click();
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("ZAV - Update Improvement Request|Save changes?"),
                                    QStringLiteral("ZAV - Save Improvement Request|The improvement request no longer exists.")}));
    EXPECT_TRUE(dialog->isVisible()) << "a failed save keeps the dialog open";
}

// ---------------------------------------------------------------- inputs

TEST_P(SIRDetailsDialogTest, AReferenceOfAnotherRequestIsRefusedOnLeavingTheBox)
{
    addRequest(raisedRequest());
    addRequest({.id = 4, .reference = QStringLiteral("IR-4")});
    open(3);
    // The check must leave out the request being edited, or an unchanged reference would count as
    // a duplicate.
    leave(line("txtReference"));
    EXPECT_TRUE(boxes().isEmpty()) << "its own reference";
    // Blanks around the reference do not hide a duplicate: " IR-4 " is compared as IR-4.
    line("txtReference")->setText(QStringLiteral(" IR-4 "));
    leave(line("txtReference"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Check Reference|IR Reference already exists!")});
    line("txtReference")->clear();
    leave(line("txtReference"));
    // The prompt was not cleared, so the count of 1 is still the box from the duplicate before.
    EXPECT_EQ(prompt().boxCount(), 1) << "an empty reference passes";
}

TEST_P(SIRDetailsDialogTest, NamesCompleteFromTheUserList)
{
    addRequest(raisedRequest());
    open(3);
    QLineEdit* issuedTo = line("txtIssuedTo");
    // Two letters are enough, since John is the one user whose name begins with them.
    QTest::keyClicks(issuedTo, QStringLiteral("jo"));
    EXPECT_EQ(issuedTo->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(line("txtEmailContact")->text(), QStringLiteral("john@zavora.org"));
    // Backspace deletes the selected "hn Smith" and leaves "Jo". The name is not completed again,
    // because otherwise the proposal could never be removed. The contact belonged to the full name
    // and goes with it.
    QTest::keyClick(issuedTo, Qt::Key_Backspace);
    EXPECT_EQ(issuedTo->text(), QStringLiteral("Jo")) << "the proposed rest removed, the stored case kept";
    EXPECT_TRUE(line("txtEmailContact")->text().isEmpty()) << "Backspace empties the contact";
    EXPECT_TRUE(line("txtIssuedCompany")->text().isEmpty());
    // The apostrophe is dropped and the x is kept, so the text becomes "Jox". It matches no user,
    // and no contact is filled in.
    QTest::keyClicks(issuedTo, QStringLiteral("'x"));
    EXPECT_EQ(issuedTo->text(), QStringLiteral("Jox")) << "an apostrophe is refused";
    EXPECT_TRUE(line("txtPosition")->text().isEmpty()) << "no user begins so";

    // Raised By completes too and gives the raiser's address.
    line("txtRaisedBy")->clear();
    QTest::keyClicks(line("txtRaisedBy"), QStringLiteral("bo"));
    // Raised By shares the completion but fills in the e-mail address alone; position and company
    // belong to the recipient.
    EXPECT_EQ(line("txtRaisedBy")->text(), QStringLiteral("Bob Stone"));
    EXPECT_EQ(line("txtEmailContact")->text(), QStringLiteral("bob@zavora.org"));
    EXPECT_TRUE(line("txtPosition")->text().isEmpty()) << "position and company are not touched";
    EXPECT_TRUE(saveEnabled());
}

// Ctrl+A selects the name given, so that the next name typed replaces it
// and brings its own contact.
TEST_P(SIRDetailsDialogTest, CtrlAInIssuedToLetsTheNextNameReplaceIt)
{
    Request r = raisedRequest();
    r.issuedTo = QStringLiteral("Bob Stone");
    r.email = QStringLiteral("bob@zavora.org");
    addRequest(r);
    open(3);
    QLineEdit* issuedTo = line("txtIssuedTo");
    issuedTo->setFocus();
    // Puts the cursor at the end with nothing selected, so the selection checked below comes from
    // Ctrl+A.
    QTest::keyClick(issuedTo, Qt::Key_End);
    // As a user presses it: Ctrl down, A, then Ctrl up.
    QTest::keyPress(issuedTo, Qt::Key_Control, Qt::ControlModifier);
    // The bare Ctrl press and release reach the box as keys too. Neither they nor the A may count
    // as typing, or the completion would run and drop the selection.
    QTest::keyClick(issuedTo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyRelease(issuedTo, Qt::Key_Control);
    EXPECT_EQ(issuedTo->selectedText(), QStringLiteral("Bob Stone"));
    EXPECT_EQ(line("txtEmailContact")->text(), QStringLiteral("bob@zavora.org")) << "selecting changes nothing";
    // The j replaces the whole selected name and the o is added to it, so the completion starts
    // from "jo" and not from the end of "Bob Stone".
    QTest::keyClicks(issuedTo, QStringLiteral("jo"));
    EXPECT_EQ(issuedTo->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(line("txtEmailContact")->text(), QStringLiteral("john@zavora.org"));
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

// A note is stamped on the first click and stored with the request's save:
// leaving the box stores nothing, "Save changes?" answered No keeps none of
// it, and a save puts it on top of the notes another user stored meanwhile.
TEST_P(SIRDetailsDialogTest, ATrackingNoteIsStampedAndStoredWithTheSave)
{
    addRequest(raisedRequest());
    open(3);
    QPlainTextEdit* tracking = memo("txtTracking");
    // A plain text edit receives its mouse events through the viewport, so the click is sent
    // there.
    QTest::mouseClick(tracking->viewport(), Qt::LeftButton);
    // The stamp is the date, two blanks and a line end. The second blank is selected, so the first
    // key typed replaces it and the note stands one blank after the date.
    EXPECT_EQ(tracking->toPlainText(), todayText() + QStringLiteral("  \n10/01/2026 Noted"));
    EXPECT_EQ(tracking->textCursor().selectedText(), QStringLiteral(" "));
    QTest::keyClicks(tracking, QStringLiteral("Rang Bob"));
    EXPECT_EQ(tracking->toPlainText(), todayText() + QStringLiteral(" Rang Bob\n10/01/2026 Noted"));
    QTest::mouseClick(tracking->viewport(), Qt::LeftButton);
    EXPECT_EQ(tracking->toPlainText().count(todayText()), 1) << "one stamp until the box is left";
    // Leaving the box ends the note: nothing is stored, but the next click may stamp again.
    leave(tracking);
    EXPECT_EQ(field(3, QStringLiteral("SIRTracking")).toString(), QStringLiteral("10/01/2026 Noted"));
    QTest::mouseClick(tracking->viewport(), Qt::LeftButton);
    EXPECT_EQ(tracking->toPlainText().count(todayText()), 2) << "a new stamp after leaving";

    // Edits a field on another page as well, so that No has to discard both the note and an
    // ordinary change.
    tabs()->setCurrentIndex(2);
    QTest::keyClicks(line("txtPosition"), QStringLiteral("Foreman"));
    ASSERT_TRUE(saveEnabled());
    prompt().queueAnswer(ui::Answer::No);
    get<QPushButton>("cmdClose")->click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Update Improvement Request|Save changes?")});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(field(3, QStringLiteral("SIRTracking")).toString(), QStringLiteral("10/01/2026 Noted"));
    EXPECT_EQ(field(3, QStringLiteral("IssuedToPosition")).toString(), QString());

    prompt().clear();
    // A fresh dialog reads the log again, without the discarded note. The old text edit went with
    // the old dialog, so the pointer is fetched anew.
    open(3);
    tracking = memo("txtTracking");
    QTest::mouseClick(tracking->viewport(), Qt::LeftButton);
    QTest::keyClicks(tracking, QStringLiteral("Rang Bob"));
    // Another user's note arrives after this dialog has loaded the log. Writing the box back as it
    // stands would wipe that note out.
    conn().exec(QStringLiteral("UPDATE tblZAV_ImprovementsRegister SET SIRTracking = ? WHERE SIRID = 3"),
                {QStringLiteral("11/01/2026 Ann rang\r\n10/01/2026 Noted")});
    get<QPushButton>("cmdSave")->click();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // The save puts the new note on top of the log now stored, not of the one loaded: Rang Bob
    // first, then Ann's line, then the old one.
    const QString both = todayText() + QStringLiteral(" Rang Bob\r\n11/01/2026 Ann rang\r\n10/01/2026 Noted");
    EXPECT_EQ(field(3, QStringLiteral("SIRTracking")).toString(), both);
    // The text edit gives line ends as LF, so they are turned into CR LF before the comparison
    // with the stored text.
    EXPECT_EQ(ui::plainTextCrLf(tracking), both) << "the box shows the log as stored";
    EXPECT_FALSE(saveEnabled());
}

TEST_P(SIRDetailsDialogTest, StatusAndAccessLevelDecideWhatCanBeChanged)
{
    Request r = raisedRequest();
    // Status 5 is closed, which locks the request for the Officer logged in.
    r.status = 5;
    addRequest(r);
    open(3);
    EXPECT_FALSE(line("txtReference")->isEnabled());
    EXPECT_FALSE(list("sscboStatus")->isEnabled());
    EXPECT_FALSE(get<QComboBox>("cboRiskLevel")->isEnabled());
    EXPECT_TRUE(memo("txtCorrectiveAction")->isReadOnly());
    EXPECT_TRUE(memo("txtTracking")->isReadOnly());
    // The keys go straight to the box, so it is the read-only state that has to refuse them.
    QTest::keyClicks(memo("txtCorrectiveAction"), QStringLiteral("x"));
    EXPECT_EQ(memo("txtCorrectiveAction")->toPlainText(), QString()) << "a locked box takes no typing";
    EXPECT_FALSE(saveEnabled());

    // The new level takes effect with the next open(), so the same closed request is opened again.
    logIn(1, QStringLiteral("Ann Admin"), kLevelAdministrator);
    open(3);
    EXPECT_TRUE(line("txtReference")->isEnabled()) << "Administrators are never locked";
    EXPECT_TRUE(list("sscboStatus")->isEnabled());
    EXPECT_FALSE(memo("txtTracking")->isReadOnly());
    EXPECT_EQ(tabs()->currentIndex(), 0);
}

TEST_P(SIRDetailsDialogTest, HelpOpensTheTopicOfThePageInFront)
{
    open(0);
    tabs()->setCurrentIndex(1);
    get<QPushButton>("cmdHelp")->click();
    addRequest(raisedRequest());
    open(3);
    tabs()->setCurrentIndex(3);
    get<QPushButton>("cmdHelp")->click();
    // Topic 670 belongs to page 1 of the new request and 1530 to page 3 of the stored one, in the
    // order of the clicks.
    EXPECT_EQ(helpIds, (QList<int>{670, 1530}));
}

TEST_P(SIRDetailsDialogTest, CloseAsksOnlyWhileSaveIsAvailable)
{
    addRequest(raisedRequest());
    open(3);
    // Nothing was changed, so Save is off and Close goes without a question.
    get<QPushButton>("cmdClose")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(boxes().isEmpty());

    open(3);
    QTest::keyClicks(memo("txtDetails"), QStringLiteral(" now"));
    prompt().queueAnswer(ui::Answer::No);
    get<QPushButton>("cmdClose")->click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Update Improvement Request|Save changes?")});
    EXPECT_FALSE(dialog->isVisible());
    // The words added before No was answered did not reach the row.
    EXPECT_EQ(field(3, QStringLiteral("SIRDetails")).toString(), QStringLiteral("Guard missing"));
}

TEST_P(SIRDetailsDialogTest, TheModuleRaisesFromMenuAndMonitorAndChecksIssuedRequests)
{
    // Starts from an empty registry, because the test counts the registered checks and expects
    // exactly one.
    ClearShellRegistry();
    InstallImprovementsModule();
    const ModuleCommands* commands = FindModuleCommands(zav::ZavModule::NonConformanceAndImprovement);
    ASSERT_NE(commands, nullptr);
    ASSERT_TRUE(commands->raiseNewItem);
    ASSERT_TRUE(commands->newItem);
    EXPECT_TRUE(commands->configure) << "Configure Module opens the configuration dialog";

    // The monitor's button shows the dialog for a new request; it is closed
    // as a user closes it.
    gCurrentSIRID = 5;
    QString title;
    // raiseNewItem shows a modal dialog and returns only when it is closed, so the closing is
    // queued beforehand and runs in the dialog's own event loop. The title is noted there because
    // the dialog is not available to the test afterwards.
    QTimer::singleShot(0, [&title] {
        if (auto* shown = qobject_cast<frmZAVDetailsSIR*>(QApplication::activeModalWidget())) {
            title = shown->windowTitle();
            shown->cmdClose_Click();
        }
    });
    commands->raiseNewItem();
    EXPECT_EQ(title, QStringLiteral("ZAV - New Improvement Request"));
    // The global held 5 before the command; a new request has to reset it to 0, or the dialog
    // would open request 5.
    EXPECT_EQ(gCurrentSIRID, 0);

    // Without a dashboard Edit has no request to take and does nothing.
    commands->editItem();
    EXPECT_TRUE(boxes().isEmpty());
    // The panel's commands open the dialog through the module.
    ASSERT_TRUE(improvementsPanelHooks().showDetails);

    Request r = raisedRequest();
    r.status = 4;
    r.issuedTo = QStringLiteral("Olga Officer");
    // Issued to the user logged in and due today, so the check has something to report for Olga
    // Officer.
    r.due = zav::sys::today().toString(Qt::ISODate);
    addRequest(r);
    const AlertCheckFn* check = FindAlertCheck(kOutstandingIRsCheckOrder);
    ASSERT_NE(check, nullptr);
    // Before the user's own alerts, second in the quiet check.
    const QList<const AlertCheck*> checks = AlertChecks();
    // An assertion, since the lines below index the first entry.
    ASSERT_EQ(checks.size(), 1);
    EXPECT_LT(checks[0]->order, AlertCheck::kUserAlertsOrder);
    EXPECT_EQ(checks[0]->quietOrder, 2);
    EXPECT_TRUE(checks[0]->outstanding && checks[0]->dueSoonApplies);
    EXPECT_TRUE((*check)(gCurrentUser, true));
    UserRecord other;
    // The check compares the whole user name: Olga alone is not Olga Officer and finds nothing.
    other.UserName = QStringLiteral("Olga");
    EXPECT_FALSE((*check)(other, false));
    // The registry and the panel hooks are global and would otherwise carry this module into later
    // tests.
    ClearShellRegistry();
    improvementsPanelHooks().showDetails = {};
}

// Runs the tests above once for each database given by the macro. GoogleTest instantiates by
// suite, so the derived mail suite needs a line of its own and does not repeat these tests.
ZAV_INSTANTIATE_DB_TEST(SIRDetailsDialogTest);

// ---------------------------------------------------------------- mail through the test server

// The dialog with the SMTP test server as the user's mail server: what Send
// and a close put on the wire.
class SIRDetailsMailTest : public SIRDetailsDialogTest, protected mailtest::PlainServerUse
{
protected:
    void SetUp() override
    {
        SIRDetailsDialogTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Attached after the base SetUp has succeeded; a skipped or failed fixture never gets as
        // far as the mail server.
        attachServer(QStringLiteral("sir"));
    }
};

TEST_P(SIRDetailsMailTest, SendMailsTheRequestWithCopiesByRiskLevelAndTracksIt)
{
    const QString address = token_ + QStringLiteral("@zavora.org");
    Request r = raisedRequest();
    r.status = 2;
    r.issued = QStringLiteral("2026-01-12");
    r.issuedTo = QStringLiteral("Bob Stone");
    r.company = QStringLiteral("Zavora Ltd");
    r.email = address;
    // Risk 3 decides the copies: Ann with 0, Bob with 2 and Olga with 3 are within it, John with 4
    // is above it, and Uma has no threshold.
    r.risk = 3;
    addRequest(r);
    open(3);
    tabs()->setCurrentIndex(2);
    ASSERT_TRUE(get<QPushButton>("cmdSend")->isEnabled());
    // With No the message is sent directly, without a mail window that the test would have to
    // operate.
    prompt().queueAnswer(ui::Answer::No);  // send without viewing it first
    get<QPushButton>("cmdSend")->click();

    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Send Improvement Request|Do you wish to view the email before sending?")});
    EXPECT_EQ(field(3, QStringLiteral("fSIRStatusID")).toInt(), 2) << "an issued request stays issued";
    // The request was stored as issued but its log held no issue line, so the line seen here was
    // written by Send.
    EXPECT_EQ(field(3, QStringLiteral("SIRTracking")).toString(),
              todayText() + QStringLiteral(" Issued to Bob Stone\r\n10/01/2026 Noted"));
    const QList<QByteArray> messages = delivered();
    // Has to stop the test when nothing arrived, because the message is taken from the list below.
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part message = mailtest::parse(messages.first());
    EXPECT_EQ(message.text("To"), address);
    // Major: thresholds 0 to 3, in user-name order.
    EXPECT_EQ(message.text("Cc"), QStringLiteral("ann@zavora.org, bob@zavora.org, olga@zavora.org"));
    EXPECT_EQ(message.text("Subject"), QStringLiteral("|Zavora| Please respond to the following Improvement Request"));
    EXPECT_EQ(message.text("X-Zavora-NRV-Vault"), QStringLiteral("Zavora"));
    EXPECT_EQ(message.text("X-Zavora-CatalogNo"), QStringLiteral("Z000000000-1"));
    const mailtest::Part* html = message.find(QStringLiteral("text/html"));
    ASSERT_NE(html, nullptr);
    // decoded() undoes the transfer encoding first; the bytes are then read as UTF-8.
    const QString body = QString::fromUtf8(html->decoded());
    // The body gives the name with the surname first: Bob Stone becomes Stone Bob.
    EXPECT_TRUE(body.contains(QStringLiteral("The following Improvement Request has been issued to Stone Bob.")));
    EXPECT_TRUE(body.contains(QStringLiteral("<font color='blue'>IR-3"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("Details:  Guard missing<BR><BR>")));
    EXPECT_TRUE(dialog->isVisible());
}

// Send issues a stored raised request as the status list does: the same
// checks, the alerts, one issue line; a later save adds neither line nor
// alerts.
TEST_P(SIRDetailsMailTest, SendIssuesARaisedRequestOnceWithItsAlerts)
{
    const QString address = token_ + QStringLiteral("@zavora.org");
    addRequest(raisedRequest());
    open(3);
    tabs()->setCurrentIndex(2);
    ASSERT_TRUE(get<QPushButton>("cmdSend")->isEnabled());
    // Runs into the same recipient check as the status list, and nothing is stored or mailed.
    get<QPushButton>("cmdSend")->click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Improvement Request Issued|You must complete the Issued To name.")});
    EXPECT_EQ(field(3, QStringLiteral("fSIRStatusID")).toInt(), 1);
    EXPECT_EQ(list("sscboStatus")->text(), QStringLiteral("Raised"));

    QTest::keyClicks(line("txtIssuedTo"), QStringLiteral("bob s"));
    // The completion has filled in Bob's own address; selecting it all makes the typed test
    // address replace it and not follow it.
    line("txtEmailContact")->selectAll();
    QTest::keyClicks(line("txtEmailContact"), address);
    prompt().clear();
    prompt().queueAnswer(ui::Answer::No);  // sent without viewing it first
    get<QPushButton>("cmdSend")->click();
    EXPECT_EQ(field(3, QStringLiteral("fSIRStatusID")).toInt(), 2);
    EXPECT_EQ(alerted(3), (QList<int>{1, 5})) << "thresholds up to Moderate";
    EXPECT_EQ(field(3, QStringLiteral("SIRTracking")).toString(),
              todayText() + QStringLiteral(" Issued to Bob Stone\r\n10/01/2026 Noted"));
    EXPECT_EQ(delivered().size(), 1);

    // A later save neither tracks nor offers the issue again.
    prompt().clear();
    // Any edit will do to make Save available. The request is already issued, so the save must not
    // issue it a second time.
    QTest::keyClicks(line("txtPosition"), QStringLiteral(" Lead"));
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(field(3, QStringLiteral("SIRTracking")).toString().count(QStringLiteral("Issued to")), 1);
    EXPECT_FALSE(boxes().join(QLatin1Char('\n')).contains(QStringLiteral("Create notification email?")))
        << boxes().join(QLatin1Char('\n')).toStdString();
}

// Send without viewing: the request is stored as issued only with its
// notice sent. No server set up keeps a draft (as the mail window's Send
// does), says that nothing was sent and where the server is set, and leaves
// the request Raised; a server that does not answer asks for the mail
// program until Cancel, which issues nothing.
TEST_P(SIRDetailsMailTest, SendWithoutViewingIssuesOnlyWithTheNoticeSent)
{
    struct Case
    {
        const char* name;
        // A positive value stands for the test server's real port, port_; the 1 in the table is
        // not used as a port number.
        int port;  // 0: no server set up; -1: nothing listens
        int status;
        int drafts;
        int sent;
    };
    const Case cases[] = {{"no server", 0, 1, 1, 0}, {"not answering", -1, 1, 0, 0}, {"loopback server", 1, 2, 0, 1}};
    const QString address = token_ + QStringLiteral("@zavora.org");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the drafts counted later come from this case alone.
        QDir(mail::outboxFolder()).removeRecursively();
        // Each case adds request 3 afresh as Raised, since the case before may have left it
        // issued.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_ImprovementsRegister WHERE SIRID = 3"));
        Request r = raisedRequest();
        r.issuedTo = QStringLiteral("Bob Stone");
        r.company = QStringLiteral("Zavora Ltd");
        r.email = address;
        addRequest(r);
        // Default settings saved over the stored ones mean that no server is set up. The other
        // cases store a server, either on a closed port or on the test server's.
        if (c.port == 0)
            mail::SmtpSettings().save();
        else
            useServer(c.port < 0 ? mailtest::closedPort() : port_);
        // Messages pile up over the cases, so the expectation is on the difference.
        const int before = delivered().size();
        prompt().clear();
        // The answers are used in the order queued. Viewing is declined first; then comes No to
        // setting a server up, or OK to try the dead port once more and Cancel to give up.
        prompt().queueAnswer(ui::Answer::No);  // send without viewing it first
        if (c.port == 0)
            prompt().queueAnswer(ui::Answer::No);  // not to set the server up now
        if (c.port < 0)
            prompt().queueAnswer(ui::Answer::OK).queueAnswer(ui::Answer::Cancel);
        open(3);
        tabs()->setCurrentIndex(2);
        get<QPushButton>("cmdSend")->click();

        // Fails when an answer is left over as well as when a box had none, so it also proves how
        // many boxes came.
        EXPECT_TRUE(prompt().planUsedExactly()) << boxes().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(field(3, QStringLiteral("fSIRStatusID")).toInt(), c.status);
        EXPECT_EQ(field(3, QStringLiteral("SIRTracking")).toString().contains(QStringLiteral("Issued to Bob Stone")),
                  c.status == 2);
        // Alerts go with the issue: none for a request that stayed Raised.
        EXPECT_EQ(alerted(3).isEmpty(), c.status == 1);
        const QStringList drafts = QDir(mail::outboxFolder()).entryList({QStringLiteral("*.eml")}, QDir::Files);
        EXPECT_EQ(drafts.size(), c.drafts);
        EXPECT_EQ(delivered().size() - before, c.sent);
        // The second condition keeps drafts.at(0) within the list when no draft was saved; the
        // count above has reported that already.
        if (c.port == 0 && !drafts.isEmpty()) {
            EXPECT_TRUE(boxes().last().startsWith(QStringLiteral(
                "ZAV - Send Improvement Request|No mail server is set up, so the message was not sent: it was saved "
                "as a draft.")))
                << boxes().last().toStdString();
            EXPECT_TRUE(boxes().last().contains(drafts.at(0)));
            EXPECT_TRUE(boxes().last().contains(QStringLiteral("File > E-mail Settings")));
        }
        if (c.port < 0) {
            EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Start the mail program|Please start the mail program."));
        }
        dialog.reset();
        // The next case uses request 3 again, and alerts left from this one would be taken for its
        // own.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAlerts"));
    }
}

TEST_P(SIRDetailsMailTest, ClosingAdvisesTheRaiser)
{
    const QString address = token_ + QStringLiteral("@zavora.org");
    // User addresses are stored enciphered, so an update that goes past the fixture's addUser has
    // to encipher the address itself.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET EmailContact = ? WHERE UserID = 5"),
                {EncipherText(address, kCipherKey)});
    Request r = raisedRequest();
    r.status = 3;
    // The raiser has to be a known user, because the notice goes to the address stored for that
    // name.
    r.initiator = QStringLiteral("Bob Stone");
    // The line break is there to show that CR LF in a stored text becomes <BR> in the HTML body.
    r.corrective = QStringLiteral("Fitted\r\nand checked");
    r.preventive = QStringLiteral("Checklist");
    r.rootCause = QStringLiteral("No check");
    r.evidence = QStringLiteral("Photo");
    addRequest(r);
    open(3);
    prompt().queueText(todayText());
    pick(list("sscboStatus"), QStringLiteral("Closed"));

    EXPECT_EQ(field(3, QStringLiteral("fSIRStatusID")).toInt(), 5);
    const QList<QByteArray> messages = delivered();
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part message = mailtest::parse(messages.first());
    EXPECT_EQ(message.text("To"), address);
    EXPECT_TRUE(message.raw("Cc").isEmpty());
    EXPECT_EQ(message.text("Subject"), QStringLiteral("|Zavora| Your Improvement Request IR-3 has been Closed"));
    const mailtest::Part* html = message.find(QStringLiteral("text/html"));
    ASSERT_NE(html, nullptr);
    const QString body = QString::fromUtf8(html->decoded());
    EXPECT_TRUE(body.contains(QStringLiteral("The Improvement Request reference IR-3 which you raised has now been Closed.")));
    EXPECT_TRUE(body.contains(QStringLiteral("<B>Corrective Action:</B><BR>Fitted<BR>and checked<BR><BR>"))) << body.toStdString();
    // The date is the single question of the close; the notice to the raiser goes out without
    // asking.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Improvement Request Closed|Please enter the date this item was closed.")});
}

TEST_P(SIRDetailsMailTest, TheIssuerIsToldOfAResponse)
{
    const QString address = token_ + QStringLiteral("@zavora.org");
    // Olga issued this request, so the notice has to reach the address stored for user 2 and not
    // that of the user logged in.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET EmailContact = ? WHERE UserID = 2"),
                {EncipherText(address, kCipherKey)});
    Request r = raisedRequest();
    // A response moves status 4 to 3 just as it does status 2 in the dialog suite.
    r.status = 4;
    r.issuedTo = QStringLiteral("John Smith");
    r.issuedBy = 2;
    addRequest(r);
    logIn(4, QStringLiteral("John Smith"), kLevelUser);
    open(3);
    // The preventive action alone counts as a response; the corrective action and the root cause
    // stay empty.
    QTest::keyClicks(memo("txtPreventiveAction"), QStringLiteral("Weekly check"));
    get<QPushButton>("cmdSave")->click();

    EXPECT_EQ(field(3, QStringLiteral("fSIRStatusID")).toInt(), 3);
    const QList<QByteArray> messages = delivered();
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part message = mailtest::parse(messages.first());
    EXPECT_EQ(message.text("To"), address);
    EXPECT_EQ(message.text("Subject"), QStringLiteral("ZAV Notice: Improvement Request Response Received IR-3"));
    const mailtest::Part* html = message.find(QStringLiteral("text/html"));
    ASSERT_NE(html, nullptr);
    const QString body = QString::fromUtf8(html->decoded());
    EXPECT_TRUE(body.contains(QStringLiteral("A response has been received in relation to item IR-3<BR><BR>DETAILS - Guard missing")))
        << body.toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

ZAV_INSTANTIATE_DB_TEST(SIRDetailsMailTest);

}  // namespace
