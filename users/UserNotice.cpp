/*
 * Mails a user a short notice: the address is looked up and checked, the text escaped and wrapped
 * as a document, and the message sent with failures reported.
 */
#include "users/UserNotice.h"

#include "core/TextHelpers.h"
#include "platform/mail/Html.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Message.h"
#include "users/UserAccounts.h"


namespace zav {

QString NoticeDocument(const QString& htmlText)
{
    // The text goes in as it stands, so a caller must escape it first, as EmailUserNotice does
    // with mail::htmlText.
    return mail::monospaceHead() + QStringLiteral("<font size=-1>") + htmlText + QStringLiteral("</font><BR>\r\n")
           + mail::kMonospaceEnd;
}

bool EmailUserNotice(int userID, const QString& subject, const QString& message)
{
    const QString address = GetUserField(QStringLiteral("EmailContact"), userID);
    if (!IsValidEmailAddress(address))
        return false;

    mail::Message notice;
    notice.addTo(address);
    notice.subject = subject;
    notice.setProgramProperties();
    notice.setHtmlBody(NoticeDocument(mail::htmlText(message)));
    notice.appendSignature();

    // The lambda returns a copy of the finished notice, so each call yields the same message.
    return mail::sendReporting([&notice] { return notice; },
                               {.retryTitle = QStringLiteral("ZAV - Response Received"),
                                .failureText = QStringLiteral("Sorry, ZAV could not notify the selected User by email."),
                                .failureTitle = QStringLiteral("ZAV - Response Received")});
}

}  // namespace zav
