/*
 * Checks the two contact dialogs, the enquiry and the freeware survey, from the enabling of their
 * send buttons to the mail they produce. Dialog tests find widgets by object name, type or click,
 * then read the recorded message boxes, the stored settings and the resulting mail. The composing
 * functions are also called directly, so escaping and line breaks can be compared as text.
 * Enquiries depend on shared globals for the kind, the settings and the current user, which must
 * be set before a dialog is built or a mail composed.
 */
#include "ShellFixture.h"

#include "core/ConfigStores.h"
#include "core/Settings.h"
#include "platform/mail/MailWindow.h"
#include "platform/mail/Settings.h"
#include "shell/ContactMail.h"
#include "shell/ShellGlobals.h"
#include "shell/frmHOJEmailEnquiry.h"
#include "shell/frmHOJFreewareSurvey.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QTest>

using namespace shelltest;

namespace {

// Finds mail windows that the code under test opened by itself, by searching the application's
// top-level widgets. Hidden windows are left out, so a window that has been closed but not yet
// deleted is not counted.
QList<zav::mail::MailWindow*> mailWindows()
{
    QList<zav::mail::MailWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<zav::mail::MailWindow*>(w); window && window->isVisible())
            out << window;
    return out;
}

using EnquiryTest = WindowTest;

TEST_F(EnquiryTest, TheKindDecidesCaptionInstructionAndSubject)
{
    // The kind is a global that the dialog takes up when it is built, so it has to be set before
    // each construction.
    zav::gEnquiryKind = zav::kEnquiryAdministrator;
    zav::frmHOJEmailEnquiry admin;
    EXPECT_EQ(admin.windowTitle(), QStringLiteral("ZAV - Email Enquiry to Administrator"));
    EXPECT_TRUE(admin.findChild<QLabel*>(QStringLiteral("lblInstruction"))
                    ->text()
                    .startsWith(QStringLiteral("Please send the following enquiry to your Administrator")));
    // An administrator enquiry starts with no subject, whereas the sales enquiry below starts with
    // its own title as the subject.
    EXPECT_TRUE(admin.findChild<QLineEdit*>(QStringLiteral("txtQueryTitle"))->text().isEmpty());

    zav::gEnquiryKind = zav::kEnquirySales;
    zav::frmHOJEmailEnquiry sales;
    EXPECT_EQ(sales.windowTitle(), QStringLiteral("Zavora - Sales Enquiry"));
    EXPECT_EQ(sales.findChild<QLabel*>(QStringLiteral("lblInstruction"))->text(),
              QStringLiteral("Please send the following enquiry to us if you require further information related to "
                             "Zavora."));
    EXPECT_EQ(sales.findChild<QLineEdit*>(QStringLiteral("txtQueryTitle"))->text(),
              QStringLiteral("Zavora - Sales Enquiry"));
    EXPECT_EQ(sales.findChild<QLineEdit*>(QStringLiteral("txtQueryTitle"))->maxLength(), 250);
    // Focus is given only to a shown window whose events have been processed. With the subject
    // already filled in, the cursor belongs in the details.
    sales.show();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), sales.findChild<QPlainTextEdit*>(QStringLiteral("txtQueryDetails")));
}

TEST_F(EnquiryTest, SendIsOfferedOnlyWithASubjectAndDetails)
{
    zav::gEnquiryKind = zav::kEnquiryAdministrator;
    zav::frmHOJEmailEnquiry dialog;
    auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("txtQueryTitle"));
    auto* details = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtQueryDetails"));
    auto* send = dialog.findChild<QPushButton*>(QStringLiteral("cmdSendQuery"));
    EXPECT_FALSE(send->isEnabled());
    // A single space is typed as the subject and must count as content. Send stays disabled at
    // this point because the details are still empty.
    QTest::keyClicks(title, QStringLiteral(" "));
    EXPECT_FALSE(send->isEnabled());
    QTest::keyClicks(details, QStringLiteral("x"));
    EXPECT_TRUE(send->isEnabled()) << "a blank is content";
    // Clearing one of the two fields again must disable the button, so the check has to run on
    // each change and not just once.
    title->clear();
    EXPECT_FALSE(send->isEnabled());
}

TEST_F(EnquiryTest, WithoutAMailServerBothTriesFailAndTheUserIsTold)
{
    zav::gEnquiryKind = zav::kEnquirySales;
    zav::gSettings.EmailORXSales = QStringLiteral("sales@zavora.test");
    // The flag is stored as FALSE beforehand so that the last check can tell that the failed
    // sending left it alone.
    zav::SaveConfigValue(QStringLiteral("HKLU"), QStringLiteral("FALSE"), QStringLiteral("OlSendDisabled"));
    zav::frmHOJEmailEnquiry dialog;
    // Only the details are typed, because a sales enquiry already has a subject and the button is
    // therefore enabled.
    QTest::keyClicks(dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtQueryDetails")), QStringLiteral("Price?"));
    dialog.findChild<QPushButton*>(QStringLiteral("cmdSendQuery"))->click();
    ASSERT_EQ(boxes().size(), 2);
    // Each recorded box is its title and text joined by a bar. Just the beginning is compared,
    // since the error details that follow depend on the failure.
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("Zavora - Email Administrator|Sorry, your ZAV Administrator "
                                                     "could not notified by email.\r\n[Error ")));
    EXPECT_EQ(boxes()[1], QStringLiteral("Zavora - Send Enquiry|Sorry, your enquiry could not be sent by email at "
                                         "this time."));
    // The dialog closes as accepted even though nothing was sent; the user learns of the failure
    // from the two boxes.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(zav::GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("OlSendDisabled")), QStringLiteral("FALSE"));
}

TEST(EnquiryMail, TypedTextIsEscapedAndItsLineBreaksKept)
{
    // There is no fixture here, so the test sets the globals itself and puts them back at the end.
    // It uses EXPECT checks throughout, which do not leave the function, so the reset is reached
    // even when one fails.
    zav::gCurrentUser.UserName = QStringLiteral("Ann Lee");
    zav::gSettings.CompanyName = QStringLiteral("Acme");
    // The subject's angle brackets become entities, the ampersand becomes &amp; and the typed
    // newline becomes <BR>. The newline has to be turned into markup apart from the escaping, or
    // the tag itself would be escaped.
    const QString html = zav::EnquiryHtmlContent(QStringLiteral("Re <b>"), QStringLiteral("a\nb & c"));
    EXPECT_EQ(html, QStringLiteral("Please process the following Zavora enquiry for me.<BR><BR>\r\nRe: Re &lt;b&gt;"
                                   "<BR><BR>\r\nMy Enquiry:<BR>\r\na<BR>b &amp; c<BR><BR>\r\n"));
    // The plain text body separates its own lines with CR LF but leaves the user's newline as a
    // bare LF, so the expected string mixes the two.
    EXPECT_EQ(zav::EnquiryTextBody(QStringLiteral("T"), QStringLiteral("a\nb")),
              QStringLiteral("Please process the following Zavora enquiry for me.\r\n\r\nUser Name  : Ann Lee\r\n"
                             "Title  : T\r\n\r\nDetails: \r\na\nb\r\n\r\n\r\n"));
    const zav::mail::Message text = zav::EnquiryTextMessage(zav::kEnquiryAdministrator, QStringLiteral("T"),
                                                            QStringLiteral("d"));
    EXPECT_EQ(text.subject, QStringLiteral("Zavora - Enquiry from User:Acme(User:Ann Lee)"));
    // The subject of the text message comes from the kind, the company and the user, so empty
    // title and details make no difference to it.
    EXPECT_EQ(zav::EnquiryTextMessage(zav::kEnquirySales, {}, {}).subject,
              QStringLiteral("Zavora - Sales Enquiry from Acme(User:Ann Lee)"));
    const zav::mail::Message rich = zav::EnquiryHtmlMessage(zav::kEnquirySales, QStringLiteral("T"), QStringLiteral("d"));
    EXPECT_EQ(rich.subject, QStringLiteral("|Zavora| Enquiry from Ann Lee"));
    EXPECT_EQ(rich.property(QStringLiteral("NRV Vault")), QStringLiteral("Zavora"));
    EXPECT_EQ(rich.property(QStringLiteral("CatalogNo")), QStringLiteral("Z000000000-1"));
    EXPECT_TRUE(rich.body.startsWith(QStringLiteral("<HTML><STYLE type=text/css>\r\nBODY { font-family:Arial; "
                                                    "font-size:10pt }\r\n</STYLE>\r\n<BODY>\r\n")));
    zav::gCurrentUser = zav::UserRecord();
    zav::gSettings = zav::SettingsRecord();
}

// The enquiry through the SMTP server the test script starts.
class EnquirySmtpTest : public mailtest::SmtpTest
{
protected:
    void SetUp() override
    {
        // The globals are cleared before the mail set-up so that nothing left by an earlier test
        // influences the enquiry.
        resetShellState();
        SmtpTest::SetUp();
        // Returning here leaves the prompt unset. GoogleTest still calls TearDown after a skip,
        // and resetting an empty unique_ptr does nothing.
        if (IsSkipped())
            return;
        // The dialog is given no server by the test, so the settings for it are saved here, before
        // any dialog can send.
        ASSERT_TRUE(plainSettings().save());
        prompt_ = std::make_unique<zav::ui::ScopedScriptedPrompt>();
    }
    void TearDown() override
    {
        prompt_.reset();
        resetShellState();
    }
    // Stands in for the real message boxes while it exists, so that clicking send does not block
    // on a modal box. It is created last in SetUp and released first in TearDown.
    std::unique_ptr<zav::ui::ScopedScriptedPrompt> prompt_;
};

TEST_F(EnquirySmtpTest, ASalesEnquiryIsMailedAsHtmlWithTheVaultProperties)
{
    zav::gEnquiryKind = zav::kEnquirySales;
    zav::gSettings.EmailORXSales = QStringLiteral("sales@zavora.test");
    // The user's name is part of the subject, so putting the token in it lets the test pick out
    // its own message from what the server received.
    zav::gCurrentUser.UserName = QStringLiteral("Ann ") + token;
    zav::frmHOJEmailEnquiry dialog;
    QTest::keyClicks(dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtQueryDetails")), QStringLiteral("a"));
    // The line break is sent as a Return key press between the two texts, which gives the details
    // "a", a newline and "<b>".
    QTest::keyClick(dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtQueryDetails")), Qt::Key_Return);
    QTest::keyClicks(dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtQueryDetails")), QStringLiteral("<b>"));
    dialog.findChild<QPushButton*>(QStringLiteral("cmdSendQuery"))->click();
    // Exactly one box means that the first attempt succeeded, as a failure would have added boxes
    // of its own.
    ASSERT_EQ(prompt_->get().boxCount(), 1);
    EXPECT_EQ(prompt_->get().lastBox().text,
              QStringLiteral("Thank you. Your enquiry has now been emailed to us.\r\nWe will endeavour to respond shortly."));
    const QList<QByteArray> messages = delivered(token);
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part mail = mailtest::parse(messages.first());
    EXPECT_EQ(mail.text("Subject"), QStringLiteral("|Zavora| Enquiry from Ann ") + token);
    EXPECT_EQ(mail.text("To").trimmed(), QStringLiteral("sales@zavora.test"));
    // Message properties travel as headers with a prefix, and the blank in the property name
    // becomes a hyphen because a header name cannot contain one.
    EXPECT_EQ(mail.text("X-Zavora-NRV-Vault"), QStringLiteral("Zavora"));
    EXPECT_EQ(mail.text("X-Zavora-CatalogNo"), QStringLiteral("Z000000000-1"));
    const mailtest::Part* html = mail.find(QStringLiteral("text/html"));
    ASSERT_NE(html, nullptr);
    const QString body = QString::fromUtf8(html->decoded());
    EXPECT_TRUE(body.contains(QStringLiteral("Re: Zavora - Sales Enquiry<BR><BR>")));
    EXPECT_TRUE(body.contains(QStringLiteral("a<BR>&lt;b&gt;<BR><BR>"))) << body.toStdString();
}

using SurveyTest = ShellTest;

TEST_P(SurveyTest, SendNeedsAnAnswerToEveryQuestion)
{
    zav::frmHOJFreewareSurvey survey;
    auto* send = survey.findChild<QPushButton*>(QStringLiteral("cmdResponse(0)"));
    EXPECT_EQ(survey.windowTitle(), QStringLiteral("Zavora - Freeware Survey"));
    EXPECT_FALSE(send->isEnabled());
    // The digit in the name is the question and the number in brackets the choice: 0 is Yes, 1 is
    // No and 2 is Maybe.
    survey.findChild<QRadioButton*>(QStringLiteral("optYesNo1(2)"))->click();
    survey.findChild<QRadioButton*>(QStringLiteral("optYesNo2(2)"))->click();
    EXPECT_FALSE(send->isEnabled());
    survey.findChild<QRadioButton*>(QStringLiteral("optYesNo3(2)"))->click();
    EXPECT_TRUE(send->isEnabled()) << "Maybe counts as an answer";
    // Changing an answer replaces the earlier Maybe, so questions 1 and 2 now read Yes and No
    // while question 3 keeps Maybe.
    survey.findChild<QRadioButton*>(QStringLiteral("optYesNo1(0)"))->click();
    survey.findChild<QRadioButton*>(QStringLiteral("optYesNo2(1)"))->click();
    EXPECT_EQ(survey.GetSurveyAnswer(1), QStringLiteral("Yes"));
    EXPECT_EQ(survey.GetSurveyAnswer(2), QStringLiteral("No"));
    EXPECT_EQ(survey.GetSurveyAnswer(3), QStringLiteral("Maybe"));
    // There are three questions, so a number beyond them gives an empty string.
    EXPECT_EQ(survey.GetSurveyAnswer(4), QString());
    auto* system = survey.findChild<QComboBox*>(QStringLiteral("cboOSys"));
    EXPECT_EQ(system->currentText(), QSysInfo::prettyProductName());
    EXPECT_EQ(system->count(), 11);
    EXPECT_EQ(system->itemText(1), QStringLiteral("Windows 10"));
    EXPECT_FALSE(survey.findChild<QComboBox*>(QStringLiteral("cboCountries"))->currentText().isEmpty());
}

TEST_P(SurveyTest, SendingComposesTheMailAndMarksTheSurveySent)
{
    zav::frmHOJFreewareSurvey survey;
    for (const char* name : {"optYesNo1(0)", "optYesNo2(0)", "optYesNo3(1)"})
        survey.findChild<QRadioButton*>(QString::fromLatin1(name))->click();
    survey.findChild<QComboBox*>(QStringLiteral("cboCountries"))->setEditText(QStringLiteral("New Zealand"));
    QTest::keyClicks(survey.findChild<QPlainTextEdit*>(QStringLiteral("txtComments")), QStringLiteral("Works well"));
    // The reply must be queued before the click, because the privacy question is asked while the
    // click is being handled. No means that the comments may not be used, which the mail states as
    // "I DO NOT".
    prompt().queueAnswer(zav::ui::Answer::No);
    survey.findChild<QPushButton*>(QStringLiteral("cmdResponse(0)"))->click();
    EXPECT_EQ(zav::GetZAVSetting(QStringLiteral("SurveySent")), QStringLiteral("True"));
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("Zavora - Freeware Survey|Your privacy is always important")));
    EXPECT_EQ(boxes()[1], QStringLiteral("Zavora - Freeware Survey|Thank you. Your opinion is important to us."));
    EXPECT_EQ(survey.result(), QDialog::Accepted);
    // The survey is not sent silently: it is opened in a mail window, and the test reads the
    // message from there.
    const QList<zav::mail::MailWindow*> windows = mailWindows();
    ASSERT_EQ(windows.size(), 1);
    const zav::mail::Message mail = windows.first()->message();
    EXPECT_EQ(mail.subject, QStringLiteral("|Zavora| Freeware Survey Response"));
    EXPECT_EQ(mail.to, QStringList{zav::kMakerSurveyAddress});
    // Blanks in the content are replaced by no-break spaces, so the expected phrases must be built
    // with them; a search with ordinary spaces would find nothing.
    const QString nbsp(QChar(0x00A0));
    EXPECT_TRUE(mail.body.contains(QStringLiteral("Works") + nbsp + QStringLiteral("well")));
    EXPECT_TRUE(mail.body.contains(QStringLiteral("Country") + nbsp + nbsp + nbsp + QStringLiteral(":") + nbsp +
                                   QStringLiteral("New") + nbsp + QStringLiteral("Zealand")));
    EXPECT_TRUE(mail.body.contains(QStringLiteral("I") + nbsp + QStringLiteral("DO") + nbsp + QStringLiteral("NOT")));
    // Question 3 was answered with choice 1, so its answer appears as No, while the other two were
    // answered Yes.
    EXPECT_TRUE(mail.body.contains(QStringLiteral("Your") + nbsp + QStringLiteral("response") + nbsp +
                                   QStringLiteral("was") + nbsp + QStringLiteral("No")));
}

TEST_P(SurveyTest, MaybeLaterStoresNothing)
{
    zav::frmHOJFreewareSurvey survey;
    // The second button puts the survey off. The mark stays False, and neither a mail window nor a
    // message box appears.
    survey.findChild<QPushButton*>(QStringLiteral("cmdResponse(1)"))->click();
    EXPECT_EQ(zav::GetZAVSetting(QStringLiteral("SurveySent")), QStringLiteral("False"));
    EXPECT_TRUE(mailWindows().isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(SurveyTest, TheEnquiryGoesToTheActiveAdministratorsAddresses)
{
    // Users 1 and 2 are active administrators at level 2. User 3 has the level but a final 0 for
    // inactive, and user 4 is active at level 1, so two addresses remain. They come back in
    // alphabetical order, not in order of id.
    addUser(1, QStringLiteral("Zed Admin"), 2, QStringLiteral("zed@zavora.com"));
    addUser(2, QStringLiteral("Amy Admin"), 2, QStringLiteral("amy@zavora.com"));
    addUser(3, QStringLiteral("Old Admin"), 2, QStringLiteral("old@zavora.com"), 0);
    addUser(4, QStringLiteral("Officer"), 1, QStringLiteral("officer@zavora.com"));
    EXPECT_EQ(zav::EnquiryRecipients(zav::kEnquiryAdministrator),
              (QStringList{QStringLiteral("amy@zavora.com"), QStringLiteral("zed@zavora.com")}));
}

TEST(SurveyMail, ContentHasNoPlainBlanksAndTheConsentOnlyWithComments)
{
    zav::SurveyAnswers answers;
    answers.questions = {QStringLiteral("1. Q one"), QStringLiteral("2. Q two"), QStringLiteral("3. Q <three>")};
    answers.answers = {QStringLiteral("Yes"), QStringLiteral("Maybe"), QStringLiteral("No")};
    answers.country = QStringLiteral("Australia");
    answers.system = QStringLiteral("Debian 12");
    // Composed first without comments, so that the consent sentence can be shown to be absent
    // before the same answers are used again with comments.
    const QString withoutComments = zav::SurveyContent(answers);
    // This covers the whole content, markup included, so even a tag with an attribute after a
    // blank would fail it.
    EXPECT_FALSE(withoutComments.contains(QLatin1Char(' ')));
    EXPECT_FALSE(withoutComments.contains(QStringLiteral("consent")));
    EXPECT_TRUE(withoutComments.contains(QStringLiteral("&lt;three&gt;")));
    answers.comments = QStringLiteral("a b\nc");
    answers.consent = true;
    const QString with = zav::SurveyContent(answers);
    const QString nbsp(QChar(0x00A0));
    // The blank in "a b" becomes a no-break space and the newline a <BR>, as in the enquiry.
    EXPECT_TRUE(with.contains(QStringLiteral("a") + nbsp + QStringLiteral("b<BR>c<BR><BR>\r\n")));
    EXPECT_TRUE(with.endsWith(QStringLiteral("promotional") + nbsp + QStringLiteral("purposes") + nbsp +
                              QStringLiteral("only.<BR>\r\n")));
}

// Needed for the value-parameterised survey tests; the enquiry tests and the plain ones run
// without it.
ZAV_INSTANTIATE_DB_TEST(SurveyTest);

}  // namespace
