#pragma once

#include "core/ModuleNumbers.h"

#include <QString>
#include <optional>

class QWidget;

// The request e-mail that asks an action's assignee to respond, and the
// notice that tells the issuer a response came in.
namespace zav {

struct ActionRecord;

// What the details dialog shows at the moment of sending, saved or not.
struct ActionRequestInputs
{
    int moduleNo = 0;            // gActionModuleNo (LeadershipAndCommitment: a review action)
    QString assigneeName;        // txtIssuedTo
    QString assigneeAddress;     // txtEmailContact, as typed
    bool closed = false;         // chkActionClosed
    QString title;               // txtActionTitle
    QString priority;            // cboPriorityLevel text: "Low" ... "Critical"
    QString actionBy;            // dtpActionBy, ISO date
    QString raisedOn;            // dtpRaisedOn, ISO date
    QString details;             // txtDetails
    QString meeting;             // text shown by sscboMeetings (review actions)
    // The module of the visible parent list (improvement requests,
    // incidents, risks), none when no list is visible; and its selected row.
    std::optional<ZavModule> parentList;
    int parentID = 0;
    QString parentReference;
    QString parentDetails;
    QString jobText;             // text shown by sscboJobList
    QString jobProject;          // its "Project" column
};

// The HTML body of the request (without the user's signature).
QString BuildActionRequestBody(const ActionRequestInputs& inputs);

// Checks the address and the closed state, asks whether to view the message
// first (Yes shows it, No sends it, Cancel stops), and hands it to the mail
// layer with copies to the users whose alert level admits its priority.
// Failures are reported in boxes. True when the message was sent or shown.
bool SendActionRequestEmail(const ActionRequestInputs& inputs, QWidget* parent = nullptr);

// The notice to the issuer after a reply was saved, from the action as it
// was loaded before the save. The body is the text for EmailUserNotice,
// which escapes it and turns its line breaks into <BR>.
struct ActionResponseNotice
{
    QString subject;
    QString body;
};
ActionResponseNotice BuildActionResponseNotice(const ActionRecord& held, std::optional<ZavModule> module);

}  // namespace zav
