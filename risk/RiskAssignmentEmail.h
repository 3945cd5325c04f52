#pragma once

#include "platform/ui/WidgetForward.h"

#include <QDate>
#include <QString>

// The notice that tells the person a risk or opportunity is assigned to
// what to treat, with copies to the users alerted about risks of its level.
namespace zav {

// What the details dialog shows at the moment of sending, saved or not.
struct RiskAssignmentInputs
{
    QString emailContact;     // txtEmailContact, the recipient as typed
    QString assignedTo;       // txtAssignedTo
    QString reference;        // txtReference
    QString residual;         // cboResidualRisk text
    QString jobText;          // text shown by sscboJobList
    QString jobProject;       // its "Project" column
    QString raisedBy;         // txtRaisedBy
    QString details;          // txtDetails
    QString cause;            // txtCause
    QString controlStrategy;  // txtControlStrategy
    QDate nextReview;         // dtpNextReview
};

inline const QString kRiskAssignmentSubject =
    QStringLiteral("|Zavora| You have been assigned responsibility for the following Risk/Opportunity");

// The HTML body (without the user's signature). Typed texts are escaped and
// their line breaks become <BR>.
QString BuildRiskAssignmentBody(const RiskAssignmentInputs& inputs);

// SendRiskAssignmentEmail: checks the address, details and reference, asks
// whether to view the message first (Yes shows it in the mail window, No
// sends it at once, Cancel stops), copies the users whose risk alert level
// admits the residual level, and hands it to the mail layer. Failures are
// reported in boxes. True when the message was sent or shown.
bool SendRiskAssignmentEmail(const RiskAssignmentInputs& inputs, QWidget* parent = nullptr);

}  // namespace zav
