/*
 * Builds and sends the two e-mails of an improvement request as HTML. SendImprovementRequestEmail
 * checks the values the dialog shows and hands the mail layer a function that builds the message
 * from them, so the text need not match the stored record. AdviseSIRInitiator starts from a record
 * instead, looks up the raiser's address and sends without asking. The texts users typed pass
 * through htmlEscape, htmlText or hardText before they are joined to the markup, and an addition
 * to either body has to do the same.
 */
#include "improvements/SIRRequestEmail.h"

#include "core/Names.h"
#include "core/TextHelpers.h"
#include "improvements/ImprovementsRegister.h"
#include "platform/mail/Html.h"
#include "platform/mail/MailWindow.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Message.h"
#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"
#include "users/AlertRecipients.h"
#include "users/UserAccounts.h"

namespace zav {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBR = QStringLiteral("<BR>");
const QString kRequestTitle = QStringLiteral("ZAV - Send Improvement Request");
const QString kAdviseTitle = QStringLiteral("ZAV - Advise Initiator");
const QString kFailure = QStringLiteral("Sorry, ZAV could not notify the selected User/s by email.");
const QChar kHardBlank(0x00A0);

QString shortDate(const QDate& day)
{
    return sys::toShortDate(sys::isoDate(day));
}

// MapRiskLevel turns the name of the risk level into the number GetAlertUsers takes, and the users
// found go on the copy line beside the one the request is issued to.
mail::Message requestMessage(const SIRRequestInputs& in)
{
    mail::Message message =
        mail::programNotice(in.emailContact, QStringLiteral("|Zavora| Please respond to the following Improvement Request"),
                            BuildImprovementRequestBody(in));
    message.addCc(GetAlertUsers(MapRiskLevel(0, in.riskLevel).toInt(), false));
    return message;
}

}  // namespace

// Heading and values are two lines with the same columns: 25 characters for the identifier, 16 for
// the issue date, 16 for the risk level, then the due date. A width changed in one line must
// change in the other, or the values no longer stand under their titles.
QString BuildImprovementRequestBody(const SIRRequestInputs& in)
{
    QString body = mail::monospaceHead();
    body += QStringLiteral("<font size=-1>The following Improvement Request has been issued to ")
            + mail::htmlEscape(SwapNameOrder(in.issuedTo)) + QStringLiteral(".</font><BR><BR>") + kCrLf;
    const QString heading = mail::paddedField(QStringLiteral("Identifier"), 25) + mail::paddedField(QStringLiteral("Date Issued"), 16)
                            + mail::paddedField(QStringLiteral("Risk Level"), 16) + QStringLiteral("Response Due");
    body += QStringLiteral("<B>") + mail::hardText(heading) + QStringLiteral("</B><BR>");
    // Blanks inside the reference stay ordinary; its padding is hard.
    const QString reference = in.reference.left(25);
    const QString values = mail::paddedField(shortDate(in.issuedOn), 16) + mail::paddedField(in.riskLevel, 16) + shortDate(in.respondBy);
    // The reference was cut to 25 characters, so the number of hard blanks never falls below zero:
    // 10 characters get 15 blanks, 25 get none. They are counted on the plain text, because
    // escaping can lengthen the source without widening what the reader sees.
    body += QStringLiteral("<B><font color='blue'>") + mail::htmlEscape(reference)
            + QString(25 - reference.size(), kHardBlank) + mail::hardText(values) + QStringLiteral("</font></B><BR>");
    // The text shown in the job list decides whether the line appears; what it prints is the
    // list's project column.
    if (!in.jobText.isEmpty())
        body += QStringLiteral("Job/Project: ") + mail::htmlEscape(in.jobProject) + kBR;
    body += QStringLiteral("Raised By:    ") + mail::htmlEscape(in.raisedBy) + kBR;
    body += QStringLiteral("ADI Identifier: ") + mail::htmlEscape(in.adiText) + kBR;
    // The details keep their line breaks as typed (they run on in the mail).
    body += QStringLiteral("Details:  ") + mail::htmlEscape(in.details) + kBR + kBR;
    body += QStringLiteral("<B>Tracking: </B><BR>") + mail::htmlText(in.tracking) + kBR + kBR;
    body += kCrLf + QStringLiteral("<p><I>Your prompt response would be appreciated.</I></font></p>");
    body += QStringLiteral("</BODY></HTML>");
    return body;
}

bool SendImprovementRequestEmail(const SIRRequestInputs& inputs, QWidget* parent)
{
    // Reports the reason and yields false, so that each check below can return it directly; the
    // first check that fails is the one the user sees.
    const auto refuse = [](const QString& text) {
        ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Exclamation, kRequestTitle);
        return false;
    };
    if (inputs.emailContact.isEmpty())
        return refuse(QStringLiteral("Invalid email address!"));
    if (inputs.details.isEmpty())
        return refuse(QStringLiteral("You must enter details for the item!"));
    if (inputs.reference.isEmpty())
        return refuse(QStringLiteral("You must enter a reference for the item!"));

    // The message is built when the mail layer calls the function, not here. The function holds
    // inputs by reference, so it may not be kept beyond this call.
    return mail::viewOrSend(QStringLiteral("Do you wish to view the email before sending?"), kRequestTitle,
                            [&inputs] { return requestMessage(inputs); },
                            {.retryTitle = QStringLiteral("ZAV - Start the mail program"),
                             .failureText = kFailure,
                             .failureTitle = kRequestTitle},
                            parent);
}

SIRClosingNotice BuildSIRClosingNotice(const SIRRecord& request)
{
    SIRClosingNotice notice;
    notice.subject = QStringLiteral("|Zavora| Your Improvement Request ") + request.SIRReference
                     + QStringLiteral(" has been Closed");
    notice.body = mail::monospaceHead() + QStringLiteral("<font size=-1>The Improvement Request reference ")
                  + mail::htmlEscape(request.SIRReference)
                  + QStringLiteral(" which you raised has now been Closed.</font><BR><BR>") + kCrLf
                  + QStringLiteral("<B>Details:</B><BR>") + mail::htmlEscape(request.SIRDetails) + kBR + kBR
                  + QStringLiteral("<B>Corrective Action:</B><BR>") + mail::htmlText(request.CorrectiveAction) + kBR
                  + kBR + QStringLiteral("<B>Preventive Action:</B><BR>") + mail::htmlText(request.PreventiveAction)
                  + kBR + kBR + QStringLiteral("</BODY></HTML>") + kCrLf;
    return notice;
}

// The record names its raiser but holds no address, so the address is looked up by that name at
// the moment of sending. The details dialog ignores the result: a request stays closed whether or
// not the notice went out.
bool AdviseSIRInitiator(const SIRRecord& request)
{
    const QString address =
        GetUserField(QStringLiteral("EmailContact"), std::nullopt, std::nullopt, request.SIRInitiator);
    if (!IsValidEmailAddress(address))
        return false;
    const SIRClosingNotice notice = BuildSIRClosingNotice(request);
    return mail::sendReporting(
        [&] { return mail::programNotice(address, notice.subject, notice.body); },
        {.retryTitle = kAdviseTitle, .failureText = kFailure, .failureTitle = kAdviseTitle});
}

}  // namespace zav
