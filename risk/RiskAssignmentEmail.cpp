/*
 * Composes the HTML mail that tells a person a risk or opportunity is now theirs, then displays or
 * sends it. SendRiskAssignmentEmail checks the inputs, asks whether to view the mail first, and
 * gets the message from assignmentMessage, which takes its body from BuildRiskAssignmentBody. The
 * viewed and the directly sent mail are composed by the same code, so a change to the wording or
 * the copies reaches both. Everything comes in through RiskAssignmentInputs; no widget is read
 * here.
 */
#include "risk/RiskAssignmentEmail.h"

#include "core/Names.h"
#include "core/TextHelpers.h"
#include "platform/mail/Html.h"
#include "platform/mail/MailWindow.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Message.h"
#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"
#include "users/AlertRecipients.h"

namespace zav {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBR = QStringLiteral("<BR>");
const QString kTitle = QStringLiteral("ZAV - Send Risk/Opportunity");
const QChar kHardBlank(0x00A0);

// The residual risk text is mapped to a level number, and that number picks the users in copy. The
// signature goes on after the body is set, because BuildRiskAssignmentBody leaves it out.
mail::Message assignmentMessage(const RiskAssignmentInputs& in)
{
    mail::Message message;
    message.addTo(in.emailContact);
    message.addCc(GetAlertUsers(MapRiskLevel(0, in.residual).toInt(), false));
    message.subject = kRiskAssignmentSubject;
    message.setProgramProperties();
    message.setHtmlBody(BuildRiskAssignmentBody(in));
    message.appendSignature();
    return message;
}

}  // namespace

QString BuildRiskAssignmentBody(const RiskAssignmentInputs& in)
{
    QString body = mail::monospaceHead();
    body += QStringLiteral("<font size=-1>The following Risk/Opportunity has been assigned to ") +
            mail::htmlEscape(SwapNameOrder(in.assignedTo)) + QStringLiteral(".</font><BR><BR>") + kCrLf;
    body += QStringLiteral("<B>") + mail::hardText(mail::paddedField(QStringLiteral("Identifier"), 25)) +
            mail::hardText(mail::paddedField(QStringLiteral("Risk Level"), 16)) + QStringLiteral("</B><BR>");
    // Blanks inside the reference stay ordinary; its padding is hard.
    const QString reference = in.reference.left(25);
    // The padding is counted on the unescaped reference, since an entity such as &amp; shows as
    // one character. A reference of 5 characters gets 20 hard blanks, so the level starts under
    // its heading; the cut to 25 above keeps the count from going negative.
    body += QStringLiteral("<B><font color='blue'>") + mail::htmlEscape(reference) +
            QString(25 - reference.size(), kHardBlank) + mail::hardText(mail::paddedField(in.residual, 16)) + QStringLiteral("</font></B><BR>");
    if (!in.jobText.isEmpty())
        body += QStringLiteral("Job/Project: ") + mail::htmlEscape(in.jobProject) + kBR;
    body += QStringLiteral("Raised By:    ") + mail::htmlEscape(SwapNameOrder(in.raisedBy)) + kBR + kBR;
    body += QStringLiteral("<B>Details: </B><BR>") + mail::htmlText(in.details) + kBR + kBR;
    body += QStringLiteral("<B>Cause: </B><BR>") + mail::htmlText(in.cause) + kBR + kBR;
    body += QStringLiteral("<B>Mitigation Plan: </B><BR>") + mail::htmlText(in.controlStrategy) + kBR + kBR;
    body += QStringLiteral("<B><font color='red'>Next Review:   ") + sys::toShortDate(sys::isoDate(in.nextReview)) +
            QStringLiteral("</font></B><BR><BR>");
    body += kCrLf + QStringLiteral("<p><I>Your prompt attention would be appreciated.</I></p>");
    body += QStringLiteral("</BODY></HTML>");
    return body;
}

bool SendRiskAssignmentEmail(const RiskAssignmentInputs& inputs, QWidget* parent)
{
    // Shows the text and returns false, so each check below can report and leave in one statement;
    // only the first failing check is reported.
    const auto refuse = [](const QString& text) {
        ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Exclamation, kTitle);
        return false;
    };
    if (inputs.emailContact.isEmpty())
        return refuse(QStringLiteral("Invalid email address!"));
    if (inputs.details.isEmpty())
        return refuse(QStringLiteral("You must enter details for the Risk/Opportunity!"));
    if (inputs.reference.isEmpty())
        return refuse(QStringLiteral("You must enter a reference for the Risk/Opportunity!"));

    // The second button, No, is the default, so answering with Enter sends the mail without
    // showing it.
    const ui::Answer answer =
        ui::msgBox(QStringLiteral("Do you wish to view the Risk/Opportunity email before sending?"),
                   ui::Buttons::YesNoCancel, ui::Icon::Question, kTitle, ui::DefaultButton::Second);
    if (answer == ui::Answer::Cancel)
        return false;
    if (answer == ui::Answer::Yes) {
        mail::Message message;
        {
            // The inner block ends the wait cursor before the mail window opens; the message is
            // declared outside it to survive the block.
            ui::WaitCursor wait;
            message = assignmentMessage(inputs);
        }
        // The window stays with the user, who sends or closes it.
        mail::display(message, parent);
        return true;
    }
    // The callable composes the message when the mail layer runs it. It holds inputs by reference,
    // so it must not be kept beyond this call.
    return mail::sendReporting([&inputs] { return assignmentMessage(inputs); },
                               {.retryTitle = QStringLiteral("ZAV - Start the mail program"),
                                .failureText = QStringLiteral("Sorry, ZAV could not notify the selected User/s by email."),
                                .failureTitle = kTitle});
}

}  // namespace zav
