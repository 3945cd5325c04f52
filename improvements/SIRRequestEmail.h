#pragma once

#include "platform/ui/WidgetForward.h"

#include <QDate>
#include <QString>

// The e-mails of an improvement request: the request to the person it is
// issued to, and the notice to its raiser that it was closed.
namespace zav {

struct SIRRecord;

// What the details dialog shows at the moment of sending, saved or not.
struct SIRRequestInputs
{
    QString emailContact;  // txtEmailContact
    QString issuedTo;      // txtIssuedTo
    QString reference;     // txtReference
    QDate issuedOn;        // dtpIssuedOn
    QDate respondBy;       // dtpRespondBy
    QString riskLevel;     // cboRiskLevel text
    QString jobText;       // text shown by sscboJobList
    QString jobProject;    // its "Project" column
    QString raisedBy;      // txtRaisedBy
    QString adiText;       // text shown by sscboADIList
    QString details;       // txtDetails
    QString tracking;      // txtTracking
};

// The HTML body of the request (without the user's signature).
QString BuildImprovementRequestBody(const SIRRequestInputs& inputs);

// SendImprovementRequestEmail: checks the address, details and reference,
// asks whether to view the message first (Yes shows it, No sends it, Cancel
// stops), copies the users whose risk alert level admits the request's
// level, and hands it to the mail layer. Failures are reported in boxes.
// True when the message was sent or shown.
bool SendImprovementRequestEmail(const SIRRequestInputs& inputs, QWidget* parent = nullptr);

// The closing notice's subject and body for the raiser.
struct SIRClosingNotice
{
    QString subject;
    QString body;
};
SIRClosingNotice BuildSIRClosingNotice(const SIRRecord& request);

// AdviseSIRInitiator: sends the closing notice at once to the user named as
// the request's initiator; nothing, and no message, when that user has no
// valid address. True when it was sent.
bool AdviseSIRInitiator(const SIRRecord& request);

}  // namespace zav
