#include "mail/NoticeDelivery.h"

#include "mail/NoticeLayout.h"
#include "platform/mail/MailWindow.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Result.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace zav::notices {

namespace {

const QString kFailureText = QStringLiteral("Sorry, ZAV could not notify the selected User/s by email.");

// What stops the message before it reaches the mail layer: a refused
// address or header value.
mail::Result checked(const mail::Message& message)
{
    const QString wrong = mail::problem(message, true);
    return wrong.isEmpty() ? mail::Result::sent() : mail::Result::failed(mail::Reason::BadMessage, wrong);
}

bool unreachable(const mail::Result& result)
{
    return result.reason == mail::Reason::NoServer || result.reason == mail::Reason::Unreachable;
}

void showQuietFailure(const mail::Result& result, const QString& title)
{
    ui::msgBox(QStringLiteral("Error (%1) %2").arg(result.code).arg(mail::describe(result)), ui::Buttons::OKOnly,
               ui::Icon::Exclamation, title);
}

}  // namespace

mail::Message noticeMessage(const QString& address, const QString& subjectText, const QString& body)
{
    mail::Message message;
    message.addTo(address);
    message.subject = kSubjectPrefix + subjectText;
    message.setProgramProperties();
    message.setHtmlBody(body);
    // The signature stands where the mail program's own content would.
    message.appendSignature();
    return message;
}

bool handOverRequest(const std::function<mail::Message()>& build, int viewAnswer, const QString& title)
{
    if (viewAnswer == kSendNow)
        return mail::sendReporting(build, {.retryTitle = QStringLiteral("ZAV - Start the mail program"),
                                           .failureText = kFailureText,
                                           .failureTitle = title});
    mail::Message message;
    {
        ui::WaitCursor wait;
        message = build();
    }
    const mail::Result check = checked(message);
    if (check.isFailed()) {
        ui::msgBox(QStringLiteral("%1\r\nError:(%2) %3").arg(kFailureText).arg(check.code).arg(mail::describe(check)),
                   ui::Buttons::OKOnly, ui::Icon::Information, title);
        return false;
    }
    // The window stays with the user, who sends or closes it.
    mail::display(message);
    return true;
}

Handed handOverQuietly(const mail::Message& message, int viewAnswer, const QString& title)
{
    mail::Result result = checked(message);
    if (result.isFailed()) {
        showQuietFailure(result, title);
        return Handed::Refused;
    }
    if (viewAnswer != kSendNow) {
        mail::display(message);
        return Handed::Yes;
    }
    result = mail::sendWithProgress(message, mail::SmtpSettings::load());
    if (result.isSent())
        return Handed::Yes;
    if (result.status == mail::Status::Cancelled)
        return Handed::Cancelled;
    showQuietFailure(result, title);
    return unreachable(result) ? Handed::NoServer : Handed::Refused;
}

}  // namespace zav::notices
