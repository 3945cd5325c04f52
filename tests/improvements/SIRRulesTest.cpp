// The details dialog's rules without a window, and the text of its e-mails.
#include "improvements/ImprovementsRegister.h"
#include "improvements/SIRDetailsRules.h"
#include "improvements/SIRRequestEmail.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace zav;

namespace {

// The no-break space U+00A0. HTML runs ordinary blanks together but keeps these, so the expected
// texts below must spell them out; a plain blank in their place would print alike and still
// compare unequal.
const QChar kHard(0x00A0);

// Pins the process-wide default locale to UK English, so that short dates come out as dd/MM/yyyy
// whatever the machine is set to. Tests that compare date text need this fixture; the others use
// plain TEST.
class UkDates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A default-constructed QLocale takes on the current default, so it must be read before
        // the next line replaces it.
        previous_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

// Returns the state of the first rule that names the control. A missing rule is recorded as a
// failure here, because the Unchanged returned for it could otherwise pass as the expected state,
// as with txtTracking while Raised.
SIRLock lockOf(const QList<SIRControlLock>& locks, const QString& control)
{
    for (const SIRControlLock& lock : locks)
        if (lock.control == control)
            return lock.state;
    ADD_FAILURE() << "no rule for " << control.toStdString();
    return SIRLock::Unchanged;
}

// Each row holds a control and its expected state in three columns. The lock rules are built from
// the status text alone, so every pair is looked up in a freshly built list.
TEST(SIRDetailsRules, EachStatusSetsTheInputsOfItsColumn)
{
    struct Case
    {
        const char* control;
        SIRLock raised;
        SIRLock issued;
        SIRLock closed;
    };
    using L = SIRLock;
    const Case cases[] = {
        {"txtReference", L::On, L::Off, L::Off},         {"sscboZAVSystem", L::On, L::On, L::Off},
        {"sscboADIList", L::On, L::Off, L::Off},         {"dtpRaisedOn", L::On, L::Off, L::Off},
        {"sscboStatus", L::On, L::On, L::Off},           {"sscboJobList", L::On, L::Off, L::Off},
        {"cboRiskLevel", L::On, L::On, L::Off},          {"dtpIssuedOn", L::On, L::Off, L::Off},
        {"dtpRespondBy", L::On, L::On, L::Off},          {"txtEmailContact", L::On, L::On, L::Off},
        {"txtDetails", L::Editable, L::Editable, L::Locked},
        {"txtCloseoutEvidence", L::Editable, L::Editable, L::Locked},
        {"txtTracking", L::Unchanged, L::Unchanged, L::Locked},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.control);
        EXPECT_EQ(lockOf(SIRControlLocks(QStringLiteral("Raised")), name), c.raised) << c.control;
        // These three statuses share the issued column: txtReference, for example, is On while
        // Raised and Off under each of them.
        for (const char* status : {"Issued", "Re-issued", "Response Received"})
            EXPECT_EQ(lockOf(SIRControlLocks(QString::fromLatin1(status)), name), c.issued) << c.control << status;
        EXPECT_EQ(lockOf(SIRControlLocks(QStringLiteral("Closed")), name), c.closed) << c.control;
    }
    // The table above covers 13 controls; the total also catches a rule added or dropped for one
    // of the other 12.
    EXPECT_EQ(SIRControlLocks(QStringLiteral("Raised")).size(), 25);
    // A status that matches no known name gives an empty list, not a default set of locks.
    EXPECT_TRUE(SIRControlLocks(QStringLiteral("closed")).isEmpty()) << "names compare with case";
    EXPECT_TRUE(SIRControlLocks(QString()).isEmpty());
}

// The checks run in a fixed order: name, company, details, reference. With everything empty only
// the name is reported, and with details and reference both empty only the details are.
TEST(SIRDetailsRules, IssueChecksReportTheFirstMissingInput)
{
    const QString x = QStringLiteral("x");
    EXPECT_EQ(SIRIssueRefusal({}, {}, {}, {}), QStringLiteral("You must complete the Issued To name."));
    EXPECT_EQ(SIRIssueRefusal(x, {}, x, x), QStringLiteral("You must complete the issued to Company name."));
    EXPECT_EQ(SIRIssueRefusal(x, x, {}, {}), QStringLiteral("You must complete the details of the item."));
    EXPECT_EQ(SIRIssueRefusal(x, x, x, {}), QStringLiteral("You must enter a Reference for the item."));
    // An empty result means the item may be issued. The name here is a single blank, so the check
    // tests for emptiness without trimming.
    EXPECT_EQ(SIRIssueRefusal(QStringLiteral(" "), x, x, x), QString()) << "blanks count as text";
}

TEST(SIRDetailsRules, HelpTopicsKeysAndDates)
{
    // With the first argument true the page makes no difference; with false, as in the next loop,
    // each page has its own topic.
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(SIRHelpContext(true, page), 670);
    const int topics[] = {670, 680, 690, 1530, 1540};
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(SIRHelpContext(false, page), topics[page]);

    // The accepted codes include both 38 and 40, while 39 between them is refused below. 127 is
    // still accepted and 128 is not, and below 32 only some codes pass.
    for (int code : {3, 8, 22, 32, 38, 40, 65, 126, 127})
        EXPECT_TRUE(IssuedToAcceptsChar(code)) << code;
    for (int code : {9, 13, 39, 128, 233, 1})
        EXPECT_FALSE(IssuedToAcceptsChar(code)) << code;

    const QDate today(2026, 5, 1);
    // A missing respond-by date is shown as 14 days after the first date. With no first date the
    // second is ignored and today counts instead: 1 May gives 15 May. With both dates given, the
    // second is shown as it stands.
    EXPECT_EQ(SIRRespondByShown(QDate(), QDate(2026, 1, 1), today), QDate(2026, 5, 15));
    EXPECT_EQ(SIRRespondByShown(QDate(2026, 2, 1), QDate(), today), QDate(2026, 2, 15));
    EXPECT_EQ(SIRRespondByShown(QDate(2026, 2, 1), QDate(2026, 2, 3), today), QDate(2026, 2, 3));
}

TEST_F(UkDates, TrackingLinesBeginWithTheShortDate)
{
    // 2 January reads 02/01/2026, day first. The line adds no blank of its own between date and
    // text, so the caller's text brings its leading one; the stamp below ends in two blanks and
    // has no line break.
    EXPECT_EQ(SIRTrackingLine(QDate(2026, 1, 2), QStringLiteral(" Issued to Bob")),
              QStringLiteral("02/01/2026 Issued to Bob\r\n"));
    EXPECT_EQ(SIRTrackingStamp(QDate(2026, 1, 2)), QStringLiteral("02/01/2026  "));
}

// Builds the body twice from one set of inputs: first with a short reference and no job, then with
// a reference too long for its column and a job.
TEST_F(UkDates, TheRequestBodyLaysOutItsColumnsWithHardBlanks)
{
    SIRRequestInputs in;
    // The name goes in as "Stone Bob" and must come out as "Bob Stone" in the opening sentence.
    in.issuedTo = QStringLiteral("Stone Bob");
    in.reference = QStringLiteral("NCR 26/0001 <x>");
    in.issuedOn = QDate(2026, 3, 2);
    in.respondBy = QDate(2026, 3, 16);
    in.riskLevel = QStringLiteral("Major");
    in.raisedBy = QStringLiteral("Olga Officer");
    in.adiText = QStringLiteral("AUD-1");
    in.details = QStringLiteral("Line one\r\nline two");
    in.tracking = QStringLiteral("02/03/2026 Issued to Bob\r\n01/03/2026 Raised");
    const QString body = BuildImprovementRequestBody(in);

    EXPECT_TRUE(body.startsWith(QStringLiteral("<HTML><STYLE type=text/css>\r\nBODY { font-family:Courier New; "
                                               "font-size:10pt }\r\n</STYLE>\r\n<BODY>\r\n")));
    EXPECT_TRUE(body.contains(QStringLiteral("has been issued to Bob Stone.</font><BR><BR>\r\n")));
    // Column widths are 25, 16 and 16 characters: "Identifier" (10) takes 15 hard blanks, "Date
    // Issued" (11) takes 5 and "Risk Level" (10) takes 6. The last column has no padding.
    const QString heading = QStringLiteral("Identifier") + QString(15, kHard) + QStringLiteral("Date") + kHard
                            + QStringLiteral("Issued") + QString(5, kHard) + QStringLiteral("Risk") + kHard
                            + QStringLiteral("Level") + QString(6, kHard) + QStringLiteral("Response") + kHard
                            + QStringLiteral("Due");
    EXPECT_TRUE(body.contains(QStringLiteral("<B>") + heading + QStringLiteral("</B><BR>"))) << body.toStdString();
    // The reference keeps its blanks and is escaped; its padding is hard.
    const QString values = QStringLiteral("NCR 26/0001 &lt;x&gt;") + QString(10, kHard) + QStringLiteral("02/03/2026")
                           + QString(6, kHard) + QStringLiteral("Major") + QString(11, kHard)
                           + QStringLiteral("16/03/2026");
    // The padding is worked out before escaping. The reference has 15 characters and gets 10
    // blanks to fill 25, although "&lt;x&gt;" makes it longer in the markup; "Major" gets 11 to
    // fill 16.
    EXPECT_TRUE(body.contains(QStringLiteral("<B><font color='blue'>") + values + QStringLiteral("</font></B><BR>")))
        << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("Job/Project:"))) << "no job chosen";
    EXPECT_TRUE(body.contains(QStringLiteral("Raised By:    Olga Officer<BR>ADI Identifier: AUD-1<BR>")));
    EXPECT_TRUE(body.contains(QStringLiteral("Details:  Line one\r\nline two<BR><BR>"))) << "details keep their breaks";
    // Unlike the details, the tracking text has its line breaks turned into <BR>, so each entry
    // shows on its own line.
    EXPECT_TRUE(body.contains(QStringLiteral("<B>Tracking: </B><BR>02/03/2026 Issued to Bob<BR>01/03/2026 Raised<BR><BR>")));
    EXPECT_TRUE(body.endsWith(QStringLiteral("\r\n<p><I>Your prompt response would be appreciated.</I></font></p>"
                                             "</BODY></HTML>")));

    // Thirty characters are cut to the column's 25, which leaves no padding, so the issue date
    // follows the last R directly.
    in.reference = QString(30, QLatin1Char('R'));
    in.jobText = QStringLiteral("J-100 - Bridge");
    in.jobProject = QStringLiteral("J-100 - Bridge");
    const QString longer = BuildImprovementRequestBody(in);
    EXPECT_TRUE(longer.contains(QStringLiteral("<font color='blue'>") + QString(25, QLatin1Char('R')) +
                                QStringLiteral("02/03/2026")))
        << "cut to 25";
    EXPECT_TRUE(longer.contains(QStringLiteral("Job/Project: J-100 - Bridge<BR>Raised By:")));
}

// The notice escapes markup in the details and turns line breaks in the corrective action into
// <BR>. The expected text is compared as one run, so the order of the three sections is checked
// too.
TEST(SIRClosingNotice, TellsTheRaiserWhatWasDone)
{
    SIRRecord r;
    r.SIRReference = QStringLiteral("NCR-26-0001");
    r.SIRDetails = QStringLiteral("Guard <missing>");
    r.CorrectiveAction = QStringLiteral("Fitted\r\nchecked");
    r.PreventiveAction = QStringLiteral("Checklist");
    const SIRClosingNotice notice = BuildSIRClosingNotice(r);
    EXPECT_EQ(notice.subject, QStringLiteral("|Zavora| Your Improvement Request NCR-26-0001 has been Closed"));
    EXPECT_TRUE(notice.body.contains(QStringLiteral(
        "<font size=-1>The Improvement Request reference NCR-26-0001 which you raised has now been Closed.</font>"
        "<BR><BR>\r\n<B>Details:</B><BR>Guard &lt;missing&gt;<BR><BR><B>Corrective Action:</B><BR>Fitted<BR>checked"
        "<BR><BR><B>Preventive Action:</B><BR>Checklist<BR><BR></BODY></HTML>\r\n")))
        << notice.body.toStdString();
}

}  // namespace
