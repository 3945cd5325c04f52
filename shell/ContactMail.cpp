/*
 * Builds the contact mails as mail::Message objects and sends the enquiry. The HTML mails share
 * one path: a content string is framed by FrameHtmlBody, set as the body and followed by the
 * signature. SendEnquiry is the one function here that sends; the recommendation and the survey
 * are handed back to the caller. The sender's name and company are read from gCurrentUser and
 * gSettings, so these must be filled before an enquiry is built.
 */
#include "shell/ContactMail.h"

#include "core/Globals.h"
#include "platform/mail/Address.h"
#include "platform/mail/Html.h"
#include "platform/mail/Mailer.h"
#include "platform/ui/Prompt.h"
#include "shell/ShellGlobals.h"
#include "users/AlertRecipients.h"

#include <QUrl>

namespace zav {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void addVaultProperties(mail::Message& message)
{
    message.setProgramProperties();
}

// Cuts the scheme and the "://" taken to follow it, hence the 3: for "https", 5 + 3 = 8 characters
// go. An address without a scheme comes back unchanged.
QString addressWithoutScheme(const QString& address)
{
    const QUrl url(address);
    QString text = address;
    if (!url.scheme().isEmpty())
        text.remove(0, url.scheme().size() + 3);
    return text;
}

}  // namespace

// The content goes in as it stands, so typed text must have been escaped by the caller.
QString FrameHtmlBody(const QString& content)
{
    return QStringLiteral("<HTML><STYLE type=text/css>") + kCrLf +
           QStringLiteral("BODY { font-family:Arial; font-size:10pt }") + kCrLf + QStringLiteral("</STYLE>") + kCrLf +
           QStringLiteral("<BODY>") + kCrLf + content + QStringLiteral("</BODY></HTML>");
}

mail::Message TellAFriendMessage()
{
    mail::Message message;
    message.subject = QStringLiteral("Quality, Safety, Environmental & Risk Management Software. Check Out Zavora!");
    addVaultProperties(message);
    // The link's target keeps the full address; only the text shown to the reader drops the
    // scheme.
    const QString content =
        QStringLiteral("<font size=-1><B>Hi<BR><BR>I found this great software you can download from <a href=") +
        kMakerWebAddress + QLatin1Char('>') + mail::htmlEscape(addressWithoutScheme(kMakerWebAddress)) +
        QStringLiteral("</a>. And it's free!</B></font><BR>") + kCrLf;
    message.setHtmlBody(FrameHtmlBody(content));
    message.appendSignature();
    return message;
}

QStringList EnquiryRecipients(const QString& kind)
{
    // Any kind other than kEnquirySales goes to the administrators. Either source is a single line
    // of text, which is split into separate recipients.
    const QString line = kind == kEnquirySales ? gSettings.EmailORXSales : GetAdministratorEmails();
    return mail::splitAddresses(line);
}

QString EnquiryHtmlContent(const QString& subject, const QString& details)
{
    // Subject and details are typed by the user, so each passes through htmlText on its own;
    // running the joined string through it would spoil the tags.
    return QStringLiteral("Please process the following Zavora enquiry for me.<BR><BR>") + kCrLf +
           QStringLiteral("Re: ") + mail::htmlText(subject) + QStringLiteral("<BR><BR>") + kCrLf +
           QStringLiteral("My Enquiry:<BR>") + kCrLf + mail::htmlText(details) + QStringLiteral("<BR><BR>") + kCrLf;
}

// Plain text, so the typed words go in without HTML escaping. The body names the user itself, as
// EnquiryTextMessage appends no signature.
QString EnquiryTextBody(const QString& subject, const QString& details)
{
    return QStringLiteral("Please process the following Zavora enquiry for me.") + kCrLf + kCrLf +
           QStringLiteral("User Name  : ") + gCurrentUser.UserName + kCrLf + QStringLiteral("Title  : ") + subject +
           kCrLf + kCrLf + QStringLiteral("Details: ") + kCrLf + details + kCrLf + kCrLf + kCrLf;
}

mail::Message EnquiryHtmlMessage(const QString& kind, const QString& subject, const QString& details)
{
    mail::Message message;
    message.to = EnquiryRecipients(kind);
    message.subject = QStringLiteral("|Zavora| Enquiry from ") + gCurrentUser.UserName;
    addVaultProperties(message);
    message.setHtmlBody(FrameHtmlBody(EnquiryHtmlContent(subject, details)));
    message.appendSignature();
    return message;
}

mail::Message EnquiryTextMessage(const QString& kind, const QString& subject, const QString& details)
{
    mail::Message message;
    message.to = EnquiryRecipients(kind);
    // Company "Acme" and user "Jo" give "Acme(User:Jo)", so a sales subject reads "Zavora - Sales
    // Enquiry from Acme(User:Jo)".
    const QString from = gSettings.CompanyName + QStringLiteral("(User:") + gCurrentUser.UserName + QLatin1Char(')');
    message.subject = kind == kEnquirySales ? QStringLiteral("Zavora - Sales Enquiry from ") + from
                                            : QStringLiteral("Zavora - Enquiry from User:") + from;
    message.setTextBody(EnquiryTextBody(subject, details));
    return message;
}

bool SendEnquiry(const QString& kind, const QString& subject, const QString& details)
{
    const mail::Result first = mail::sendWithProgress(EnquiryHtmlMessage(kind, subject, details), mail::SmtpSettings::load());
    if (first.isSent())
        return true;
    // A cancel is the user's own choice, so it brings neither the box nor a second try. Other
    // failures go on to the plain-text message, whose outcome this function passes on only as its
    // return value.
    if (first.status == mail::Status::Cancelled)
        return false;
    ui::msgBox(QStringLiteral("Sorry, your ZAV Administrator could not notified by email.\r\n[Error %1] %2")
                   .arg(first.code)
                   .arg(mail::describe(first)),
               ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("Zavora - Email Administrator"));
    return mail::sendWithProgress(EnquiryTextMessage(kind, subject, details), mail::SmtpSettings::load()).isSent();
}

QString SurveyContent(const SurveyAnswers& a)
{
    QString content = QStringLiteral("Please find following my reply to the Zavora freeware survey.<BR><BR>") + kCrLf;
    for (int q = 0; q < 3; ++q) {
        // The question is escaped but the answer is not, which relies on the answer being one of
        // the fixed words "Yes", "No" or "Maybe".
        content += mail::htmlEscape(a.questions[size_t(q)]) + QStringLiteral("<BR>      Your response was ") +
                   a.answers[size_t(q)];
        content += (q < 2 ? QStringLiteral("<BR>") : QStringLiteral("<BR><BR>")) + kCrLf;
    }
    content += QStringLiteral("Country   : ") + mail::htmlEscape(a.country) + QStringLiteral("<BR>") + kCrLf;
    content += QStringLiteral("O/System  : ") + mail::htmlEscape(a.system) + QStringLiteral("<BR><BR>") + kCrLf;
    content += QStringLiteral("Comments: <BR>") + kCrLf + mail::htmlText(a.comments) + QStringLiteral("<BR><BR>") +
               kCrLf;
    // Without comments, or with the consent left unanswered, the mail says nothing about
    // publishing.
    if (!a.comments.isEmpty() && a.consent.has_value())
        content += (*a.consent ? QStringLiteral("I DO consent to Orlix publishing my comments for promotional "
                                                "purposes only.")
                               : QStringLiteral("I DO NOT consent to Orlix publishing my comments for any reason.")) +
                   QStringLiteral("<BR>") + kCrLf;
    // HTML folds runs of blanks into one; non-breaking spaces keep the padding in labels such as
    // "Country   : ". This must happen before FrameHtmlBody adds its frame, because "<STYLE
    // type=text/css>" needs a real blank before its attribute. For the same reason a tag with
    // attributes cannot be added to the content above.
    content.replace(QLatin1Char(' '), QChar(0x00A0));
    return content;
}

mail::Message SurveyMessage(const SurveyAnswers& answers)
{
    mail::Message message;
    message.addTo(kMakerSurveyAddress);
    message.subject = QStringLiteral("|Zavora| Freeware Survey Response");
    addVaultProperties(message);
    message.setHtmlBody(FrameHtmlBody(SurveyContent(answers)));
    message.appendSignature();
    return message;
}

}  // namespace zav
