/*
 * Composes the HTML mail that asks someone to carry out an action, and the plain-text notice that
 * a response has arrived. SendActionRequestEmail checks its inputs, then gives mail::viewOrSend a
 * callback that builds the message. The body has two layouts, chosen by module: review actions
 * show a meeting column, while others show details of the parent item when parentKind knows its
 * module. Headings and values line up through padding in a fixed-width font, so headingRow and
 * actionRow must use the same widths.
 */
#include "actionservice/ActionRequestEmail.h"

#include "actionservice/ActionParents.h"
#include "actionservice/ActionsRegister.h"
#include "core/Names.h"
#include "core/TextHelpers.h"
#include "platform/mail/Html.h"
#include "platform/mail/MailWindow.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Message.h"
#include "platform/mail/Result.h"
#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"
#include "users/AlertRecipients.h"


namespace zav {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBR = QStringLiteral("<BR>");
const QString kRequestTitle = QStringLiteral("ZAV - Send Action Request");

QString headingRow(bool review)
{
    QString row;
    if (review)
        row += mail::paddedField(QStringLiteral("Meeting ID"), 41);
    row += mail::paddedField(QStringLiteral("Action Requested"), 51) + mail::paddedField(QStringLiteral("Priority"), 16)
           + QStringLiteral("For Action By");
    return QStringLiteral("<B>") + mail::hardText(row) + QStringLiteral("</B><BR>");
}

QString actionRow(const ActionRequestInputs& in, bool review)
{
    QString row;
    // Values are cut one character short of their column: 40 of the meeting in 41, 50 of the title
    // in 51. A long text therefore still leaves room for a blank before the next column.
    if (review)
        row += mail::paddedField(in.meeting.left(40), 41);
    row += mail::paddedField(in.title.left(50), 51) + mail::paddedField(in.priority, 16) + sys::toShortDate(in.actionBy);
    return QStringLiteral("<B><font color='blue'>") + mail::hardText(row) + QStringLiteral("</font></B><BR>");
}

// What differs between parent modules: label opens the coloured block, while raisedBy and
// refColumn are the column names ActionParentDetail is asked for.
struct ParentKind
{
    const char* label;
    const char* raisedBy;
    const char* refLabel;  // nullptr: no reference line
    const char* refColumn;
};

const ParentKind* parentKind(std::optional<ZavModule> parentList)
{
    // Static, because the caller receives a pointer to one of these. An empty module or one not
    // tested below gives nullptr, and the body then leaves out both parentBlock and parentLines.
    static const ParentKind improvement{"NCR/Improvement: ", "SIRInitiator", "ADI Ref: ", "ADIReference"};
    static const ParentKind incident{"Accident/Hazard: ", "ReportedBy", "Inspection Ref: ", "ADIReference"};
    static const ParentKind risk{"Risk/Opportunity: ", "RaisedBy", nullptr, nullptr};
    if (parentList == ZavModule::NonConformanceAndImprovement)
        return &improvement;
    if (parentList == ZavModule::AccidentIncidentAndHazard)
        return &incident;
    if (parentList == ZavModule::RiskAndOpportunity)
        return &risk;
    return nullptr;
}

bool isReview(int moduleNo)
{
    return ModuleFromNo(moduleNo) == ZavModule::LeadershipAndCommitment;
}

QString parentBlock(const ActionRequestInputs& in, const ParentKind& kind)
{
    // The font opened here is closed only after the details, so the job and details lines are
    // maroon too, while bold ends with this first line.
    QString block = QStringLiteral("<B><font color='maroon'>") + mail::hardText(QLatin1String(kind.label) + in.parentReference)
                    + QStringLiteral("</B><BR>");
    if (!in.jobText.isEmpty())
        block += mail::hardText(QStringLiteral("Job/Project: ") + in.jobProject) + kBR;
    block += mail::hardText(QStringLiteral("Details: ") + in.parentDetails) + QStringLiteral("</font><BR><BR>");
    return block;
}

QString parentLines(const ActionRequestInputs& in, const ParentKind& kind)
{
    const auto detail = [&](const char* column) {
        // parentList is dereferenced unchecked, so this may run only with a kind that parentKind
        // found for it; an empty one never yields a kind. The register's text is escaped because
        // it goes straight into the HTML.
        return mail::htmlEscape(ActionParentDetail(*in.parentList, in.parentID, QLatin1String(column)));
    };
    QString lines = QStringLiteral("Raised By:    ") + detail(kind.raisedBy) + kBR;
    // Risks have neither a reference label nor a column, so testing the label also keeps the null
    // column name from being used.
    if (kind.refLabel)
        lines += QLatin1String(kind.refLabel) + detail(kind.refColumn) + kBR;
    return lines;
}

mail::Message requestMessage(const ActionRequestInputs& in)
{
    mail::Message message = mail::programNotice(
        in.assigneeAddress,
        isReview(in.moduleNo) ? QStringLiteral("|Zavora| Please respond to the following Review Action")
                              : QStringLiteral("|Zavora| Please respond to the following Corrective Action"),
        BuildActionRequestBody(in));
    // The action's priority decides who is copied in. MapPriority gives text, and toInt makes 0 of
    // text that is not a number.
    message.addCc(GetAlertUsers(MapPriority(in.priority).toInt(), true));
    return message;
}

}  // namespace

QString BuildActionRequestBody(const ActionRequestInputs& in)
{
    const bool review = isReview(in.moduleNo);
    QString body = QStringLiteral("<HTML><STYLE type=text/css>") + kCrLf
                   + QStringLiteral("BODY { font-family:Courier New; font-size:10pt; }") + kCrLf
                   + QStringLiteral("</STYLE>") + kCrLf + QStringLiteral("<BODY>") + kCrLf;
    // The name is swapped before it is escaped, so the swap sees the name as typed and not HTML
    // entities.
    body += QStringLiteral("<font size=-1>The following Action has been assigned to ")
            + mail::htmlEscape(SwapNameOrder(in.assigneeName)) + QStringLiteral(".</font><BR><BR>") + kCrLf;

    if (review) {
        body += headingRow(true);
        body += actionRow(in, true);
        body += QStringLiteral("Raised On: ") + sys::toShortDate(in.raisedOn) + kBR;
        // The review layout keeps the details' line breaks as typed.
        body += QStringLiteral("Details:   ") + mail::htmlEscape(in.details);
    } else {
        const ParentKind* kind = parentKind(in.parentList);
        // The parent's details go in two places: the coloured block above the action's row, and
        // the Raised By and reference lines below it.
        if (kind)
            body += parentBlock(in, *kind);
        body += headingRow(false);
        body += actionRow(in, false);
        body += QStringLiteral("Raised On:    ") + sys::toShortDate(in.raisedOn) + kBR;
        if (kind)
            body += parentLines(in, *kind);
        body += QStringLiteral("Details:      ") + mail::htmlText(in.details);
    }

    body += kBR + kBR + kCrLf + QStringLiteral("<I>Your prompt response would be appreciated.</I>")
            + QStringLiteral("</BODY></HTML>");
    return body;
}

bool SendActionRequestEmail(const ActionRequestInputs& inputs, QWidget* parent)
{
    // The address is tested first, so a closed action without one brings up the address message.
    // Either refusal returns false before a message is built.
    if (inputs.assigneeAddress.isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter the email address of the respondent."), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, kRequestTitle);
        return false;
    }
    if (inputs.closed) {
        ui::msgBox(QStringLiteral("You cannot send an Action which has been closed."), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, kRequestTitle);
        return false;
    }
    // The callback holds inputs by reference, so it must not be kept and run after this function
    // has returned. Recipients and body are worked out when it runs, not here.
    return mail::viewOrSend(QStringLiteral("Do you wish to view the Action Request email before sending?"),
                            kRequestTitle, [&inputs] { return requestMessage(inputs); },
                            {.retryTitle = QStringLiteral("ZAV - Start the mail program"),
                             .failureText = QStringLiteral("Sorry, ZAV could not notify the selected User/s by email."),
                             .failureTitle = QStringLiteral("ZAV - Send Action")},
                            parent);
}

ActionResponseNotice BuildActionResponseNotice(const ActionRecord& held, std::optional<ZavModule> module)
{
    ActionResponseNotice notice;
    // Shared by both wordings below. It opens with two line breaks, so the title starts after a
    // blank line under the opening sentence. This body is plain text, hence the bare line breaks
    // and no escaping.
    const QString details = QStringLiteral("\r\n\r\n") + held.ActionTitle + QStringLiteral("\r\nDETAILS - ")
                            + held.ActionDescription;
    if (module == ZavModule::LeadershipAndCommitment) {
        notice.subject = QStringLiteral("ZAV Notice: Meeting Action Response Received");
        notice.body = QStringLiteral("An Action response has been received in relation to Meeting ")
                      + held.MeetingReference + details;
        return notice;
    }
    // Any module not named here, and a missing one, is worded as an Improvement Request. The
    // subject below is the same for all three kinds; only the body tells them apart.
    const QString kind = module == ZavModule::AccidentIncidentAndHazard ? QStringLiteral("Incident")
                         : module == ZavModule::RiskAndOpportunity      ? QStringLiteral("Risk or Opportunity")
                                                                         : QStringLiteral("Improvement Request");
    notice.subject = QStringLiteral("ZAV Notice: Improvement Action Response Received");
    notice.body = QStringLiteral("An Action response has been received in relation to ") + kind + QLatin1Char(' ')
                  + held.ParentReference + details;
    return notice;
}

}  // namespace zav
