// The request e-mail to an action's assignee and the response notice to its
// issuer: the body's layout, the copies by priority, the questions, and real
// sends to the loopback SMTP server that the test command starts.
#include "ActionsFixture.h"

#include "../platform/mail/MailSupport.h"
#include "actionservice/ActionParents.h"
#include "actionservice/ActionRequestEmail.h"
#include "actionservice/ActionsRegister.h"
#include "core/Cipher.h"
#include "improvements/ImprovementLookups.h"
#include "platform/mail/MailWindow.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Message.h"
#include "platform/mail/Settings.h"
#include "users/UserNotice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

using namespace zav;

namespace {

// SetUp puts this key in gCipherKey and addUser enciphers the user columns with it. The two must
// stay the same, or the addresses read back from the table would not decipher to those the tests
// expect.
const QString kKey = QStringLiteral("Kx7Tq2Lm");
// The head stops in the middle of the opening sentence. The body test adds the assignee's name and
// then ".</font><BR><BR>\r\n" to finish it.
const QString kHead = QStringLiteral("<HTML><STYLE type=text/css>\r\nBODY { font-family:Courier New; font-size:10pt; }"
                                     "\r\n</STYLE>\r\n<BODY>\r\n<font size=-1>The following Action has been assigned to ");
const QString kTail = QStringLiteral("<BR><BR>\r\n<I>Your prompt response would be appreciated.</I></BODY></HTML>");

// n hard blanks.
QString nb(int n)
{
    // A browser collapses a run of ordinary blanks into one, but not U+00A0. With the Courier New
    // set in kHead, counted hard blanks therefore line up the columns.
    return QString(n, QChar(0x00A0));
}

// A literal written with ordinary blanks, as the mail shows it with hard ones.
QString hard(const QString& text)
{
    // Every blank is replaced, including one inside a tag, so pass text only. That is why the
    // expected strings keep "<font color='blue'>" outside the call.
    QString out = text;
    out.replace(QLatin1Char(' '), QChar(0x00A0));
    return out;
}

// The gaps fix the column widths: "Action Requested" is 16 characters and 35 blanks make 51;
// "Priority" is 8 and 8 blanks make 16. The data row below the heading must add up to the same 51
// and 16.
const QString kCorrectiveHeading = QStringLiteral("<B>") + hard(QStringLiteral("Action Requested")) + nb(35)
                                   + QStringLiteral("Priority") + nb(8) + hard(QStringLiteral("For Action By"))
                                   + QStringLiteral("</B><BR>");
// The review layout puts a meeting column in front, 10 characters of "Meeting ID" and 31 blanks,
// so 41 wide. The two columns after it have the widths of the corrective heading.
const QString kReviewHeading = QStringLiteral("<B>") + hard(QStringLiteral("Meeting ID")) + nb(31)
                               + hard(QStringLiteral("Action Requested")) + nb(35) + QStringLiteral("Priority") + nb(8)
                               + hard(QStringLiteral("For Action By")) + QStringLiteral("</B><BR>");

// Gives the tests a cipher key, a fixed date format, a source for each kind of parent and six
// users who differ in alert level, activity and address. No mail server is attached here;
// ActionMailSendTest adds one.
class ActionMailTest : public actionstest::ActionsTest
{
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        // A skip or fatal failure in the base SetUp ends that function but not this one. Without
        // this check the inserts below would run although the base had given up.
        if (IsSkipped() || HasFatalFailure())
            return;
        gCipherKey = kKey;
        // Short dates as dd/MM/yyyy.
        previousLocale_ = QLocale();
        // The default locale belongs to the whole process, so TearDown has to put it back. The
        // sample date 2026-03-05 must come out as 05/03/2026; its day and month differ, so a
        // month-first format would show up in the comparison.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The sources are registered globally. Clearing first means that the tests see the
        // improvement source installed next and the two registered below, with nothing left from
        // an earlier registration.
        ClearActionParentSources();
        InstallImprovementActionParents();
        // The incident and risk registers are not built yet; these sources
        // answer as theirs will.
        RegisterActionParentSource(zav::ZavModule::AccidentIncidentAndHazard, {[](bool) { return QList<ParentItemRow>(); },
                                       [](int id, const QString& column) {
                                           // The getter answers for id 44 and these two columns,
                                           // and gives an empty string otherwise. The incident
                                           // case uses id 44 and expects both values in its body.
                                           if (id == 44 && column == QLatin1String("ReportedBy"))
                                               return QStringLiteral("Bo Diaz");
                                           if (id == 44 && column == QLatin1String("ADIReference"))
                                               return QStringLiteral("INS-4");
                                           return QString();
                                       }});
        RegisterActionParentSource(zav::ZavModule::RiskAndOpportunity, {[](bool) { return QList<ParentItemRow>(); },
                                       [](int id, const QString& column) {
                                           // Only RaisedBy is answered, for id 12. The risk body
                                           // prints a "Raised By" line and no reference line after
                                           // it.
                                           return id == 12 && column == QLatin1String("RaisedBy")
                                                      ? QStringLiteral("Cy Park")
                                                      : QString();
                                       }});
        // The improvement row below points here through fADIID 3, which is how request 21 comes to
        // show "ADI Ref: AUD-03".
        insert(QStringLiteral("tblADI_Register"), {{"ADIID", 3}, {"ADIReference", "AUD-03"}});
        // The initiator's name holds angle brackets on purpose: the body must show it as "Ann
        // &lt;Lee&gt;", which proves that values fetched from a register are escaped as well as
        // typed ones.
        insert(QStringLiteral("tblZAV_ImprovementsRegister"),
               {{"SIRID", 21}, {"SIRReference", "IR-021"}, {"SIRInitiator", "Ann <Lee>"}, {"fADIID", 3},
                {"fSIRStatusID", 2}, {"fSystemID", 1}});

        // The last argument is the lowest priority the user is copied on: 0 from Low, 1 from
        // Medium, 3 for Critical, and -1 for none. Ann at 0 is therefore copied in all four
        // priority cases.
        addUser(1, QStringLiteral("Able Ann"), QStringLiteral("ann@zavora.org"), 0);
        addUser(2, QStringLiteral("Crit Carl"), QStringLiteral("carl@zavora.org"), 3);
        addUser(3, QStringLiteral("Never Nina"), QStringLiteral("nina@zavora.org"), -1);
        addUser(4, QStringLiteral("Medium Max"), QStringLiteral("max@zavora.org"), 1);
        // Gus and Bea have level 0 and would be copied on any priority by that alone. Gus is left
        // out because his Active is 0, Bea because her text is no mail address.
        addUser(5, QStringLiteral("Gone Gus"), QStringLiteral("gus@zavora.org"), 0, 0);
        addUser(6, QStringLiteral("Bad Bea"), QStringLiteral("not an address"), 0);
    }

    // GoogleTest runs this after a skipped SetUp too. The steps stand that: there are then no
    // windows to close, and previousLocale_ still holds the default locale taken when the fixture
    // was constructed.
    void TearDown() override
    {
        for (mail::MailWindow* window : mailWindows())
            window->close();
        // Deferred deletions wait for an event loop, and none runs between tests. Delivering them
        // by hand destroys closed windows now, before the base class takes down what they may
        // still use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClearActionParentSources();
        QLocale::setDefault(previousLocale_);
        ActionsTest::TearDown();
    }

    // Constructed with the default locale of that moment, then set again in SetUp just before the
    // default is changed.
    QLocale previousLocale_;

    // Inserts one row of the user table. The log-in name is the first word of the name in lower
    // case, so "Able Ann" gives "able"; it and the address are stored enciphered, as the reading
    // code expects. The risk alert level stays at -1, so priorityLevel is the one alert setting
    // that varies.
    void addUser(int id, const QString& name, const QString& email, int priorityLevel, int active = 1)
    {
        insert(QStringLiteral("tblZAV_UserAccess"),
               {{"UserID", id},
                {"UserName", name},
                {"NTUserName", EncipherText(name.section(QLatin1Char(' '), 0, 0).toLower(), kKey)},
                {"EmailContact", EncipherText(email, kKey)},
                {"NRVUserID", 0},
                {"ZAVAccessLevel", 0},
                {"RiskAlertLevel", -1},
                {"PriorityAlertLevel", priorityLevel},
                {"SendIMTENotifications", 0},
                {"Active", active}});
    }

    static QList<mail::MailWindow*> mailWindows()
    {
        QList<mail::MailWindow*> windows;
        // Hidden windows are passed over because a closed one can remain among the top-level
        // widgets until its deferred deletion is delivered.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<mail::MailWindow*>(widget); window && window->isVisible())
                windows << window;
        return windows;
    }

    // The common starting point of the request tests: a corrective action with an address and no
    // closed mark set here. The details hold a line break and an ampersand, so the plain cases
    // already cover both the <BR> and the escaping.
    static ActionRequestInputs corrective()
    {
        ActionRequestInputs in;
        in.moduleNo = 4;
        // Names are stored with the family name first. The body turns this one round to "John
        // Smith".
        in.assigneeName = QStringLiteral("Smith John");
        in.assigneeAddress = QStringLiteral("john.smith@zavora.org");
        in.title = QStringLiteral("Fit the missing guard");
        in.priority = QStringLiteral("Medium");
        in.actionBy = QStringLiteral("2026-03-05");
        in.raisedOn = QStringLiteral("2026-02-01");
        in.details = QStringLiteral("Line one\r\nLine two & more");
        return in;
    }
};

struct BodyCase
{
    const char* name;
    // Applied to a fresh copy from corrective(), so a case states just what differs and cannot
    // affect the next one.
    std::function<void(ActionRequestInputs&)> change;
    QString assignee;  // as the opening sentence names the assignee
    QString middle;    // everything between the opening sentence and the closing line
};

TEST_P(ActionMailTest, TheBodyIsLaidOutAsTheActionAndItsParentRequire)
{
    // The 21 characters of the title and 30 blanks fill the 51 of its column; "Medium" and 10
    // blanks fill the 16 of the priority column.
    const QString correctiveAction = QStringLiteral("<B><font color='blue'>") + hard(QStringLiteral("Fit the missing guard"))
                                     + nb(30) + QStringLiteral("Medium") + nb(10) + QStringLiteral("05/03/2026")
                                     + QStringLiteral("</font></B><BR>");
    // In the corrective layout the labels "Raised On:", "Raised By:" and "Details:" are padded to
    // 14 characters. The review layout pads its own two labels to 11, so its cases spell them out
    // and cannot use these strings.
    const QString correctiveTail = QStringLiteral("Details:      Line one<BR>Line two &amp; more");
    const QString raised = QStringLiteral("Raised On:    01/02/2026<BR>");
    // Both values come from the register rows inserted in SetUp, not from the inputs. They appear
    // when the parent is improvement request 21.
    const QString improvementLines = QStringLiteral("Raised By:    Ann &lt;Lee&gt;<BR>ADI Ref: AUD-03<BR>");

    const QList<BodyCase> cases = {
        {"review: meeting and title cut, details' line breaks kept",
         [](ActionRequestInputs& in) {
             in.moduleNo = 2;
             // This text has 53 characters and is cut to 40, ending after "Perth"; one blank then
             // completes the 41 of the column. The title has 66 and is cut to 50, in the middle of
             // "all", and one blank makes 51. A cut text thus never touches the next column.
             in.meeting = QStringLiteral("Quarterly management review of the Perth office, 2026");
             in.title = QStringLiteral("Replace the worn guard on conveyor 3 and retrain all the operators");
             in.priority = QStringLiteral("High");
             in.details = QStringLiteral("Check <all> guards\r\nthen report");
             // A review action shows no parent, whatever list the dialog had.
             in.parentList = ZavModule::NonConformanceAndImprovement;
             in.parentID = 21;
             in.parentReference = QStringLiteral("IR-021");
         },
         QStringLiteral("John Smith"),
         kReviewHeading + QStringLiteral("<B><font color='blue'>")
             + hard(QStringLiteral("Quarterly management review of the Perth")) + nb(1)
             + hard(QStringLiteral("Replace the worn guard on conveyor 3 and retrain a")) + nb(1)
             + QStringLiteral("High") + nb(12) + QStringLiteral("05/03/2026") + QStringLiteral("</font></B><BR>")
             + QStringLiteral("Raised On: 01/02/2026<BR>")
             + QStringLiteral("Details:   Check &lt;all&gt; guards\r\nthen report")},
        {"review: short texts padded, no dates",
         [](ActionRequestInputs& in) {
             in.moduleNo = 2;
             // Padding is the width less the length: 41 - 4 = 37 blanks after "MR-7", 51 - 6 = 45
             // after "Fix it", and 16 - 8 = 8 after "Critical".
             in.meeting = QStringLiteral("MR-7");
             in.title = QStringLiteral("Fix it");
             in.priority = QStringLiteral("Critical");
             // An empty date leaves its place empty: the row ends straight after the priority's
             // padding, and the "Raised On:" label stays with nothing behind it.
             in.actionBy.clear();
             in.raisedOn.clear();
             in.details = QStringLiteral("As minuted");
         },
         QStringLiteral("John Smith"),
         kReviewHeading + QStringLiteral("<B><font color='blue'>MR-7") + nb(37) + QStringLiteral("Fix") + nb(1)
             + QStringLiteral("it") + nb(45) + QStringLiteral("Critical") + nb(8) + QStringLiteral("</font></B><BR>")
             + QStringLiteral("Raised On: <BR>Details:   As minuted")},
        {"improvement request with a job",
         [](ActionRequestInputs& in) {
             in.parentList = ZavModule::NonConformanceAndImprovement;
             in.parentID = 21;
             in.parentReference = QStringLiteral("IR-021");
             in.parentDetails = QStringLiteral("Guard missing");
             // The job text decides whether the "Job/Project" line appears, but the line prints
             // the project: J-100 is nowhere in the expected body. The next case leaves the job
             // text unset and the line goes, although a project is given.
             in.jobText = QStringLiteral("J-100");
             in.jobProject = QStringLiteral("Bridge works");
         },
         QStringLiteral("John Smith"),
         QStringLiteral("<B><font color='maroon'>") + hard(QStringLiteral("NCR/Improvement: IR-021"))
             + QStringLiteral("</B><BR>") + hard(QStringLiteral("Job/Project: Bridge works")) + QStringLiteral("<BR>")
             + hard(QStringLiteral("Details: Guard missing")) + QStringLiteral("</font><BR><BR>") + kCorrectiveHeading
             + correctiveAction + raised + improvementLines + correctiveTail},
        {"improvement request without a job",
         [](ActionRequestInputs& in) {
             in.parentList = ZavModule::NonConformanceAndImprovement;
             in.parentID = 21;
             in.parentReference = QStringLiteral("IR-021");
             in.parentDetails = QStringLiteral("Guard missing");
             in.jobProject = QStringLiteral("left over from an earlier choice");
         },
         QStringLiteral("John Smith"),
         QStringLiteral("<B><font color='maroon'>") + hard(QStringLiteral("NCR/Improvement: IR-021"))
             + QStringLiteral("</B><BR>") + hard(QStringLiteral("Details: Guard missing"))
             + QStringLiteral("</font><BR><BR>") + kCorrectiveHeading + correctiveAction + raised + improvementLines
             + correctiveTail},
        {"a new request not yet saved: its getter answers nothing",
         [](ActionRequestInputs& in) {
             // The parent block shows the reference from the inputs, while the lines fetched by id
             // stay empty. Their labels are still printed, so the layout does not depend on what
             // the getter answers.
             in.parentList = ZavModule::NonConformanceAndImprovement;
             in.parentID = 0;
             in.parentReference = QStringLiteral("IR-999");
         },
         QStringLiteral("John Smith"),
         QStringLiteral("<B><font color='maroon'>") + hard(QStringLiteral("NCR/Improvement: IR-999"))
             + QStringLiteral("</B><BR>") + hard(QStringLiteral("Details: ")) + QStringLiteral("</font><BR><BR>")
             + kCorrectiveHeading + correctiveAction + raised
             + QStringLiteral("Raised By:    <BR>ADI Ref: <BR>") + correctiveTail},
        {"incident",
         [](ActionRequestInputs& in) {
             // The kind of parent changes the wording: the block is headed "Accident/Hazard" and
             // the second fetched line reads "Inspection Ref". The values are those that the
             // source registered in SetUp gives for id 44.
             in.moduleNo = 6;
             in.parentList = ZavModule::AccidentIncidentAndHazard;
             in.parentID = 44;
             in.parentReference = QStringLiteral("INC-044");
             in.parentDetails = QStringLiteral("Slip on wet floor");
         },
         QStringLiteral("John Smith"),
         QStringLiteral("<B><font color='maroon'>") + hard(QStringLiteral("Accident/Hazard: INC-044"))
             + QStringLiteral("</B><BR>") + hard(QStringLiteral("Details: Slip on wet floor"))
             + QStringLiteral("</font><BR><BR>") + kCorrectiveHeading + correctiveAction + raised
             + QStringLiteral("Raised By:    Bo Diaz<BR>Inspection Ref: INS-4<BR>") + correctiveTail},
        {"risk or opportunity",
         [](ActionRequestInputs& in) {
             // This kind has the job line, as an improvement request has, but just one fetched
             // line, "Raised By", and no reference after it.
             in.moduleNo = 3;
             in.parentList = ZavModule::RiskAndOpportunity;
             in.parentID = 12;
             in.parentReference = QStringLiteral("RO-012");
             in.parentDetails = QStringLiteral("Supplier failure");
             in.jobText = QStringLiteral("J-100");
             in.jobProject = QStringLiteral("Bridge");
         },
         QStringLiteral("John Smith"),
         QStringLiteral("<B><font color='maroon'>") + hard(QStringLiteral("Risk/Opportunity: RO-012"))
             + QStringLiteral("</B><BR>") + hard(QStringLiteral("Job/Project: Bridge")) + QStringLiteral("<BR>")
             + hard(QStringLiteral("Details: Supplier failure")) + QStringLiteral("</font><BR><BR>")
             + kCorrectiveHeading + correctiveAction + raised + QStringLiteral("Raised By:    Cy Park<BR>")
             + correctiveTail},
        {"no parent list visible",
         [](ActionRequestInputs& in) {
             // Without a parent list the whole maroon block and the fetched lines are left out,
             // even with a reference filled in. The "Raised On" line stays, since it belongs to
             // the action itself.
             in.parentList = std::nullopt;
             in.parentReference = QStringLiteral("ignored");
         },
         QStringLiteral("John Smith"), kCorrectiveHeading + correctiveAction + raised + correctiveTail},
        {"typed mark-up is shown as typed; a title of exactly 50 keeps one blank",
         [](ActionRequestInputs& in) {
             // The name is turned round first and escaped as well, giving "&lt;Pat&gt;
             // O&#39;Neil".
             in.assigneeName = QStringLiteral("O'Neil <Pat>");
             // Exactly 50 characters as typed. The one blank expected after it shows that the
             // width is measured before escaping; counted on the longer escaped text, the title
             // would be cut, perhaps inside an entity such as "&quot;".
             in.title = QStringLiteral("Check <b>guards</b> & fences on site 7 at Gate \"B\"");
             in.priority = QStringLiteral("Low");
             // A bare \n must become <BR> just as \r\n does in the other corrective cases.
             in.details = QStringLiteral("<script>x</script>\nnext");
             in.parentList = ZavModule::NonConformanceAndImprovement;
             in.parentID = 21;
             in.parentReference = QStringLiteral("IR<1>");
             in.parentDetails = QStringLiteral("a & b");
         },
         QStringLiteral("&lt;Pat&gt; O&#39;Neil"),
         QStringLiteral("<B><font color='maroon'>") + hard(QStringLiteral("NCR/Improvement: IR&lt;1&gt;"))
             + QStringLiteral("</B><BR>") + hard(QStringLiteral("Details: a &amp; b"))
             + QStringLiteral("</font><BR><BR>") + kCorrectiveHeading + QStringLiteral("<B><font color='blue'>")
             + hard(QStringLiteral("Check &lt;b&gt;guards&lt;/b&gt; &amp; fences on site 7 at Gate &quot;B&quot;"))
             + nb(1) + QStringLiteral("Low") + nb(13) + QStringLiteral("05/03/2026</font></B><BR>") + raised
             + improvementLines + QStringLiteral("Details:      &lt;script&gt;x&lt;/script&gt;<BR>next")},
    };

    for (const BodyCase& c : cases) {
        ActionRequestInputs in = corrective();
        c.change(in);
        const QString body = BuildActionRequestBody(in);
        // The whole body is compared, so one blank or line end more or less in any part fails the
        // case, which is then named in the output.
        const QString expected =
            kHead + c.assignee + QStringLiteral(".</font><BR><BR>\r\n") + c.middle + kTail;
        EXPECT_EQ(body, expected) << c.name;
    }
    // Building the body must ask and report nothing; questions belong to SendActionRequestEmail.
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ActionMailTest, CopiesGoToTheUsersWhoseAlertLevelAdmitsThePriority)
{
    // High has the same copies as Medium because no user has level 2; Carl joins at Critical, his
    // level being 3. The addresses are compared in order, which here follows both the user ids and
    // the names.
    const QList<QPair<QString, QStringList>> cases = {
        {QStringLiteral("Low"), {QStringLiteral("ann@zavora.org")}},
        {QStringLiteral("Medium"), {QStringLiteral("ann@zavora.org"), QStringLiteral("max@zavora.org")}},
        {QStringLiteral("High"), {QStringLiteral("ann@zavora.org"), QStringLiteral("max@zavora.org")}},
        {QStringLiteral("Critical"),
         {QStringLiteral("ann@zavora.org"), QStringLiteral("carl@zavora.org"), QStringLiteral("max@zavora.org")}},
    };
    for (const auto& [priority, expected] : cases) {
        ActionRequestInputs in = corrective();
        in.priority = priority;
        // Yes opens the message in a window, where its copies can be read without a mail server.
        prompt().queueAnswer(ui::Answer::Yes);
        EXPECT_TRUE(SendActionRequestEmail(in));
        const QList<mail::MailWindow*> windows = mailWindows();
        ASSERT_EQ(windows.size(), 1) << priority.toStdString();
        EXPECT_EQ(windows[0]->message().cc, expected) << priority.toStdString();
        // The window does not block, so it would stay open and the next round would count two.
        // Closing it and delivering the deletion leaves the next priority with a window of its
        // own.
        windows[0]->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(prompt().planUsedExactly());
}

TEST_P(ActionMailTest, YesShowsTheWholeMessageInAWindowThatDoesNotBlock)
{
    // Set before the request is made, because the window's message is expected to hold the
    // signature already. Its line break has to arrive as <BR>.
    ASSERT_TRUE(mail::setUserSignature(QStringLiteral("Kind regards\nThe Safety Office")));
    ActionRequestInputs in = corrective();
    in.moduleNo = 2;
    in.meeting = QStringLiteral("MR-7");
    prompt().queueAnswer(ui::Answer::Yes);

    // True here means that the message was handed to the window, not that it has gone out: this
    // fixture has no server at all.
    EXPECT_TRUE(SendActionRequestEmail(in));

    ASSERT_EQ(prompt().boxCount(), 1);
    const auto& question = prompt().lastBox();
    EXPECT_EQ(question.text, QStringLiteral("Do you wish to view the Action Request email before sending?"));
    EXPECT_EQ(question.title, QStringLiteral("ZAV - Send Action Request"));
    EXPECT_EQ(question.buttons, ui::Buttons::YesNoCancel);
    // The second of Yes, No and Cancel is No, so simply pressing Enter sends at once without
    // showing the message.
    EXPECT_EQ(question.defaultButton, ui::DefaultButton::Second);

    const QList<mail::MailWindow*> windows = mailWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_FALSE(windows[0]->isModal());
    const mail::Message message = windows[0]->message();
    EXPECT_EQ(message.to, QStringList{QStringLiteral("john.smith@zavora.org")});
    EXPECT_EQ(message.subject, QStringLiteral("|Zavora| Please respond to the following Review Action"));
    EXPECT_EQ(message.property(QStringLiteral("NRV Vault")), QStringLiteral("Zavora"));
    EXPECT_EQ(message.property(QStringLiteral("CatalogNo")), QStringLiteral("Z000000000-1"));
    // The built body, then the user's signature in front of its end.
    const QString body = BuildActionRequestBody(in);
    // Cuts the 14 characters of "</BODY></HTML>" from the built body. What is left must open the
    // window's body, the signature must follow it, and the closing tags must still come last, so
    // the result stays one well-formed page.
    const QString beforeEnd = body.chopped(QStringLiteral("</BODY></HTML>").size());
    EXPECT_TRUE(message.body.startsWith(beforeEnd)) << message.body.toStdString();
    EXPECT_TRUE(message.body.mid(beforeEnd.size()).contains(QStringLiteral("Kind regards<BR>The Safety Office")))
        << message.body.toStdString();
    EXPECT_TRUE(message.body.endsWith(QStringLiteral("</BODY></HTML>")));
}

TEST_P(ActionMailTest, PreconditionsAndCancelStopBeforeAnyMessageExists)
{
    // Each case must end with one box, a false result and no window. The case with two faults
    // fixes the order of the checks: the address is looked at before the closed mark, and the
    // first fault found is the one reported.
    struct Case
    {
        const char* name;
        QString address;
        bool closed;
        QString text;  // the warning; "" when the question comes and is cancelled
    };
    const Case cases[] = {
        {"no address", QString(), false, QStringLiteral("Please enter the email address of the respondent.")},
        {"no address and closed", QString(), true, QStringLiteral("Please enter the email address of the respondent.")},
        {"closed", QStringLiteral("john.smith@zavora.org"), true,
         QStringLiteral("You cannot send an Action which has been closed.")},
        {"cancelled", QStringLiteral("john.smith@zavora.org"), false, QString()},
    };
    for (const Case& c : cases) {
        // Starts the record of boxes afresh, so that the count of 1 below holds for this case
        // alone.
        prompt().clear();
        ActionRequestInputs in = corrective();
        in.assigneeAddress = c.address;
        in.closed = c.closed;
        // A warning is acknowledged with OK. With an address and an open action no warning comes,
        // so the queued answer meets the question and cancels it.
        prompt().queueAnswer(c.text.isEmpty() ? ui::Answer::Cancel : ui::Answer::OK);
        EXPECT_FALSE(SendActionRequestEmail(in)) << c.name;
        ASSERT_EQ(prompt().boxCount(), 1) << c.name;
        const auto& box = prompt().lastBox();
        EXPECT_EQ(box.title, QStringLiteral("ZAV - Send Action Request")) << c.name;
        if (c.text.isEmpty()) {
            EXPECT_EQ(box.buttons, ui::Buttons::YesNoCancel) << c.name;
        } else {
            EXPECT_EQ(box.text, c.text) << c.name;
            EXPECT_EQ(box.icon, ui::Icon::Exclamation) << c.name;
        }
        EXPECT_TRUE(mailWindows().isEmpty()) << c.name;
        EXPECT_TRUE(prompt().planUsedExactly()) << c.name;
    }
}

// Asking for the mail program again cannot bring a server that is not set
// up: the request is kept as a draft, as the mail window's Send keeps it,
// and counts as not sent.
TEST_P(ActionMailTest, WithoutAMailServerSendingAtOnceKeepsADraft)
{
    // The first No declines to view the message, which means sending at once. The second declines
    // to set up the mail server now.
    prompt().queueAnswer(ui::Answer::No).queueAnswer(ui::Answer::No);

    EXPECT_FALSE(SendActionRequestEmail(corrective()));

    ASSERT_EQ(prompt().boxCount(), 2);
    EXPECT_EQ(boxes().at(0), QStringLiteral("ZAV - Send Action Request|Do you wish to view the Action Request "
                                            "email before sending?"));
    // The draft is found by listing the folder, as its file name is not known beforehand; the same
    // name is then looked for in the text of the box.
    const QStringList drafts = QDir(mail::outboxFolder()).entryList({QStringLiteral("*.eml")}, QDir::Files);
    ASSERT_EQ(drafts.size(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Send Action"));
    EXPECT_TRUE(prompt().lastBox().text.startsWith(
        QStringLiteral("No mail server is set up, so the message was not sent: it was saved as a draft.\r\n")))
        << prompt().lastBox().text.toStdString();
    EXPECT_TRUE(prompt().lastBox().text.contains(drafts.at(0))) << "names the draft";
    EXPECT_TRUE(prompt().lastBox().text.endsWith(
        QStringLiteral("The mail server is set up in File > E-mail Settings. Do you want to set it up now?")));
    QFile draft(mail::outboxFolder() + QLatin1Char('/') + drafts.at(0));
    ASSERT_TRUE(draft.open(QIODevice::ReadOnly));
    // This header tells mail programs that know it to open the file as an unsent message that can
    // still be edited.
    EXPECT_TRUE(draft.readAll().contains("X-Unsent: 1"));
    EXPECT_TRUE(prompt().planUsedExactly());
    EXPECT_TRUE(mailWindows().isEmpty());
}

// A run that marks what it sent keeps no draft it would mark: without a
// server it asks for the mail program, and Cancel ends with nothing kept.
TEST_P(ActionMailTest, WithoutAMailServerARunThatMarksItsMessagesKeepsNoDraft)
{
    prompt().queueAnswer(ui::Answer::Cancel);
    // The message is passed as a function that builds it, together with the texts for the boxes.
    // With keepDraft off, the absence of a server leads to the retry box instead of the draft and
    // its offer to set one up. Cancel ends there, so the failure text is not shown.
    EXPECT_FALSE(mail::sendReporting([] { return mail::programNotice(QStringLiteral("ann@zavora.org"),
                                                                     QStringLiteral("Appointment"), QStringLiteral("Body")); },
                                     {.retryTitle = QStringLiteral("Zavora - Appointment Notification"),
                                      .failureText = QStringLiteral("Sorry"),
                                      .failureTitle = QStringLiteral("Zavora - Appointment Notification"),
                                      .keepDraft = false}));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Zavora - Appointment Notification|Please start the mail program.")});
    EXPECT_TRUE(QDir(mail::outboxFolder()).entryList({QStringLiteral("*.eml")}, QDir::Files).isEmpty());
    EXPECT_TRUE(prompt().planUsedExactly());
}

struct NoticeCase
{
    ZavModule module;
    const char* subject;
    const char* opening;
};

TEST_P(ActionMailTest, TheResponseNoticeNamesTheParentByItsKind)
{
    // Both references are filled in so that a mix-up would show: the meeting notice must take MR-7
    // and the other three REF-1.
    ActionRecord held;
    held.ActionTitle = QStringLiteral("Fit guard");
    held.ActionDescription = QStringLiteral("Fit the guard <now>");
    held.ParentReference = QStringLiteral("REF-1");
    held.MeetingReference = QStringLiteral("MR-7");
    // The three kinds with a parent of their own share one subject, "Improvement Action", and
    // differ in the opening line alone. The meeting notice differs in both.
    const NoticeCase cases[] = {
        {ZavModule::LeadershipAndCommitment, "ZAV Notice: Meeting Action Response Received",
         "An Action response has been received in relation to Meeting MR-7"},
        {ZavModule::NonConformanceAndImprovement, "ZAV Notice: Improvement Action Response Received",
         "An Action response has been received in relation to Improvement Request REF-1"},
        {ZavModule::AccidentIncidentAndHazard, "ZAV Notice: Improvement Action Response Received",
         "An Action response has been received in relation to Incident REF-1"},
        {ZavModule::RiskAndOpportunity, "ZAV Notice: Improvement Action Response Received",
         "An Action response has been received in relation to Risk or Opportunity REF-1"},
    };
    for (const NoticeCase& c : cases) {
        const ActionResponseNotice notice = BuildActionResponseNotice(held, c.module);
        EXPECT_EQ(notice.subject, QLatin1String(c.subject)) << ModuleNo(c.module);
        // The notice is plain text: "<now>" stays as written and lines end in \r\n. Escaping and
        // <BR> come later, when EmailUserNotice sends it, as the last test shows; doing it here
        // too would escape the text twice.
        EXPECT_EQ(notice.body, QLatin1String(c.opening) + QStringLiteral("\r\n\r\nFit guard\r\nDETAILS - Fit the guard <now>"))
            << ModuleNo(c.module);
    }
}

// Bodies written with TEST_P do not run until their suite is instantiated. The derived class below
// is a suite of its own, so it needs its own line and does not repeat these tests.
ZAV_INSTANTIATE_DB_TEST(ActionMailTest);

// The same with the SMTP test server as the user's mail server.
class ActionMailSendTest : public ActionMailTest, protected mailtest::PlainServerUse
{
protected:
    // The server is attached last, once the base has prepared the tables and users. Tests that
    // need to run without a server therefore stay in the base fixture.
    void SetUp() override
    {
        ActionMailTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        attachServer(QStringLiteral("action"));
    }

    ActionRequestInputs tokened() const
    {
        // The token in the address: the To line carries it as written.
        ActionRequestInputs in = corrective();
        in.assigneeAddress = token_ + QStringLiteral("@zavora.org");
        return in;
    }
};

TEST_P(ActionMailSendTest, NoSendsAtOnceToTheAssigneeWithCopiesByPriority)
{
    // Critical is the priority that admits the most users, so the copies cover all three who can
    // be copied, and the parent makes the body carry its block and the lines fetched from the
    // register.
    ActionRequestInputs in = tokened();
    in.priority = QStringLiteral("Critical");
    in.parentList = ZavModule::NonConformanceAndImprovement;
    in.parentID = 21;
    in.parentReference = QStringLiteral("IR-021");
    prompt().queueAnswer(ui::Answer::No);

    EXPECT_TRUE(SendActionRequestEmail(in));

    EXPECT_TRUE(prompt().planUsedExactly());
    EXPECT_EQ(prompt().boxCount(), 1);
    EXPECT_TRUE(mailWindows().isEmpty());
    const QList<QByteArray> messages = delivered();
    // One message serves the assignee and the copied users together; they do not get separate
    // ones.
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part message = mailtest::parse(messages.first());
    EXPECT_EQ(message.text("Subject"), QStringLiteral("|Zavora| Please respond to the following Corrective Action"));
    EXPECT_TRUE(message.text("To").contains(in.assigneeAddress));
    const QString cc = message.text("Cc");
    for (const char* copied : {"ann@zavora.org", "carl@zavora.org", "max@zavora.org"})
        EXPECT_TRUE(cc.contains(QLatin1String(copied))) << cc.toStdString();
    // The three kept out for different reasons: an alert level of -1, an inactive account and a
    // text that is not an address.
    for (const char* left : {"nina@", "gus@", "not an address"})
        EXPECT_FALSE(cc.contains(QLatin1String(left))) << cc.toStdString();
    // The message's own properties travel as headers: "X-Zavora-" goes in front and the blank in
    // "NRV Vault" becomes a hyphen.
    EXPECT_EQ(message.text("X-Zavora-NRV-Vault"), QStringLiteral("Zavora"));
    EXPECT_EQ(message.text("X-Zavora-CatalogNo"), QStringLiteral("Z000000000-1"));
    const mailtest::Part* html = message.find(QStringLiteral("text/html"));
    // A fatal check, because the part is dereferenced next.
    ASSERT_NE(html, nullptr);
    // The transfer encoding ends the part with a line end of its own.
    QString received = QString::fromUtf8(html->decoded());
    if (received.endsWith(QLatin1String("\r\n")))
        received.chop(2);
    // The received part must equal the built body character for character, so the hard blanks and
    // line ends have to survive both UTF-8 and the transfer encoding.
    EXPECT_EQ(received.toStdString(), BuildActionRequestBody(in).toStdString());
}

TEST_P(ActionMailSendTest, YesAndCancelDeliverNothingThemselves)
{
    prompt().queueAnswer(ui::Answer::Yes);
    // The window is left open on purpose; TearDown closes it. Opening it counts as success, yet
    // the server must have received nothing by the end of the test.
    EXPECT_TRUE(SendActionRequestEmail(tokened()));
    ASSERT_EQ(mailWindows().size(), 1);
    prompt().queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(SendActionRequestEmail(tokened()));
    EXPECT_TRUE(delivered().isEmpty());
    EXPECT_TRUE(prompt().planUsedExactly());
}

TEST_P(ActionMailSendTest, AnUnreachableServerOffersToTryAgainUntilCancelled)
{
    // Replaces the attached server by a port where nothing listens, so connecting fails while a
    // server is still set up. That leads to the retry box and not to a draft.
    useServer(mailtest::closedPort());
    // No sends at once and fails, OK tries again and fails again, Cancel gives up: one question
    // and two retry boxes, three in all.
    prompt().queueAnswer(ui::Answer::No).queueAnswer(ui::Answer::OK).queueAnswer(ui::Answer::Cancel);

    EXPECT_FALSE(SendActionRequestEmail(tokened()));

    ASSERT_EQ(prompt().boxCount(), 3);
    // Starts at 1 because box 0 is the question about viewing the message.
    for (int i = 1; i < 3; ++i) {
        const auto& box = prompt().boxes()[i];
        EXPECT_EQ(box.text, QStringLiteral("Please start the mail program."));
        EXPECT_EQ(box.title, QStringLiteral("ZAV - Start the mail program"));
        EXPECT_EQ(box.icon, ui::Icon::Critical);
        EXPECT_EQ(box.buttons, ui::Buttons::OKCancel);
    }
    EXPECT_TRUE(prompt().planUsedExactly());
    EXPECT_TRUE(delivered().isEmpty());
    // A wait cursor set during an attempt has to be taken off on the failing path too. A null
    // pointer means that none is left on the stack.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Answers No to the question and, at the first "start the mail program"
// box, does what the user would: puts the server right, then answers OK.
class ServerFixingPrompt final : public ui::Prompt
{
public:
    explicit ServerFixingPrompt(std::function<void()> fix) : fix_(std::move(fix)) {}

    ui::Answer message(const QString& text, ui::Buttons, ui::Icon, const QString& title, ui::DefaultButton) override
    {
        seen << title + QLatin1Char('|') + text;
        if (text == QLatin1String("Please start the mail program.")) {
            // The repair must be done before OK is returned, since the next attempt starts as soon
            // as the box is answered. Queued answers could not do this: they reply but run nothing
            // in between.
            fix_();
            return ui::Answer::OK;
        }
        return text.startsWith(QLatin1String("Do you wish")) ? ui::Answer::No : ui::Answer::OK;
    }
    // The remaining dialogs must be overridden to make the class usable. They answer empty, as if
    // dismissed, and the request path tested here is not expected to open them.
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    ui::SaveFileChoice saveFile(const QString&, const QString&, const QString&, const QString&, int) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }

    QStringList seen;

private:
    std::function<void()> fix_;
};

TEST_P(ActionMailSendTest, OkInTheRetryBoxSendsOnceTheServerIsThere)
{
    useServer(mailtest::closedPort());
    auto fixing = std::make_unique<ServerFixingPrompt>([this] { useServer(port_); });
    // The prompt is moved into ui::setPrompt next, so this plain pointer is the way to reach its
    // record. It stays valid just as long as that prompt is installed.
    ServerFixingPrompt* shown = fixing.get();
    // Hands back the fixture's scripted prompt, which has to be kept and put in place again below
    // for the fixture to go on using.
    std::unique_ptr<ui::Prompt> scripted = ui::setPrompt(std::move(fixing));

    const bool sent = SendActionRequestEmail(tokened());
    // Copied before the old prompt returns: the next line gives back the fixing prompt in a
    // temporary that is destroyed at once, and "shown" dangles from then on.
    const QStringList seen = shown->seen;
    ui::setPrompt(std::move(scripted));

    EXPECT_TRUE(sent);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ZAV - Send Action Request|Do you wish to view the Action Request "
                                                "email before sending?"),
                                 QStringLiteral("ZAV - Start the mail program|Please start the mail program.")}));
    // One message and not two: the failed first attempt left nothing behind that is sent along
    // with the second.
    EXPECT_EQ(delivered().size(), 1);
}

TEST_P(ActionMailSendTest, AFailedSendIsReportedAndNothingGoesOut)
{
    ActionRequestInputs in = tokened();
    // The test server turns down this recipient with code 550. Unlike the closed port, the server
    // is reached and answers, so the failure is reported once and no retry box is offered.
    in.assigneeAddress = QStringLiteral("refuse-") + in.assigneeAddress;
    prompt().queueAnswer(ui::Answer::No);

    EXPECT_FALSE(SendActionRequestEmail(in));

    ASSERT_EQ(prompt().boxCount(), 2);
    const auto& box = prompt().lastBox();
    EXPECT_EQ(box.title, QStringLiteral("ZAV - Send Action"));
    EXPECT_EQ(box.icon, ui::Icon::Information);
    // The text is compared up to the code, because what follows it is the server's own reply.
    EXPECT_TRUE(box.text.startsWith(
        QStringLiteral("Sorry, ZAV could not notify the selected User/s by email.\r\nError:(550) ")))
        << box.text.toStdString();
    EXPECT_TRUE(delivered().isEmpty());
}

TEST_P(ActionMailSendTest, TheIssuerReceivesTheResponseNoticeAsHtml)
{
    // User 9 is not among the six of SetUp. The priority alert level is -1, so the notice reaches
    // this user as the one addressed and not as a copy.
    insert(QStringLiteral("tblZAV_UserAccess"),
           {{"UserID", 9},
            {"UserName", "Issuer Ida"},
            {"NTUserName", EncipherText(QStringLiteral("ida"), kKey)},
            {"EmailContact", EncipherText(QStringLiteral("ida@zavora.org"), kKey)},
            {"NRVUserID", 0},
            {"ZAVAccessLevel", 1},
            {"PriorityAlertLevel", -1},
            {"Active", 1}});
    ActionRecord held;
    held.ActionTitle = token_ + QStringLiteral(" <guard>");
    held.ActionDescription = QStringLiteral("Fit it & test\r\nthen sign");
    held.ParentReference = QStringLiteral("INC-7");
    const ActionResponseNotice notice = BuildActionResponseNotice(held, ZavModule::AccidentIncidentAndHazard);

    EXPECT_TRUE(EmailUserNotice(9, notice.subject, notice.body));

    const QList<QByteArray> messages = delivered();
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part message = mailtest::parse(messages.first());
    EXPECT_EQ(message.text("Subject"), QStringLiteral("ZAV Notice: Improvement Action Response Received"));
    const mailtest::Part* html = message.find(QStringLiteral("text/html"));
    ASSERT_NE(html, nullptr);
    // The plain notice becomes HTML on the way out: "<guard>" and "&" are escaped and each \r\n
    // turns into <BR>, so the empty line after the opening gives two. The check uses contains,
    // which leaves room for the page around the text.
    EXPECT_TRUE(QString::fromUtf8(html->decoded())
                    .contains(QStringLiteral("An Action response has been received in relation to Incident INC-7"
                                             "<BR><BR>")
                              + token_
                              + QStringLiteral(" &lt;guard&gt;<BR>DETAILS - Fit it &amp; test<BR>then sign")))
        << html->decoded().toStdString();
}

ZAV_INSTANTIATE_DB_TEST(ActionMailSendTest);

}  // namespace
