#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// The writer of a risk or opportunity row from its details dialog, and the
// copy of an item's system to the corrective actions raised against it.
namespace zav {

struct RowAsRead;
struct UserRecord;

// What a save writes, as the dialog shows it. Ids of lists without a chosen
// row are 0.
struct RiskValues
{
    QString reference;  // the Identifier box; trimmed by the writer
    QDate raisedOn;
    QString raisedBy;
    QString details;
    QString cause;
    int typeID = 0;  // also the item's system
    int classificationID = 0;
    bool confidential = false;
    int likelihoodID = 0;
    QString likelihood;  // the name shown, for the tracking line
    QString residual;    // the residual box's text; a text that is no level name stores 1
    int statusID = 0;
    QString status;  // the name shown, for the tracking line
    QString controlStrategy;
    int controlID = 0;
    int controlImpactID = 0;
    int treatmentID = 0;
    QDate nextReview;  // invalid: no review date
    QString assignedTo;
    QString position;
    QString emailContact;
    QDate closedOn;  // the closing date entered; invalid: none entered
    int locationID = 0;
    int departmentID = 0;
    int projectID = 0;
    QString tracking;  // the tracking notes as shown
};

// What was stored: the item's ROItemID (0 when nothing was stored), the
// tracking text and the Assigned To text as written.
struct RiskSaveResult
{
    int roItemID = 0;
    QString tracking;
    QString assignedTo;
};

// SaveRiskOpportunity's write against the row as the dialog read it (see
// RowAsRead: another user's change meanwhile is never overwritten), in one
// transaction: id below 1 adds a row
// with the next ROItemID and, without a typed reference, the next reference
// of the series of its raise date, taken under the series' hold
// (HoldReferenceSeries); any other id writes what the dialog changed in that
// row (a missing row is a failure). A typed or changed reference another
// item holds is refused, in words that name it. Type and system, likelihood, residual
// level and status are written only when they differ from the ones read; the last three put
// "<date> Likelihood|Residual Risk|Status set to|changed to <name> by
// <user>." on top of the tracking notes (status on top). AssignedByID
// becomes the user when the assignee is given or changed; an emptied
// assignee or e-mail address keeps the stored one. Status 7 with a closing
// date stores it and the user as closer; a status below 7 clears ClosedOn.
// A changed type of a stored item becomes the system of its corrective
// actions. A failure shows the error's description titled "ZAV - Save
// Risk/Opportunity" (a failed reference look-up its own box) and stores
// nothing.
RiskSaveResult SaveRiskOpportunityRow(int roItemID, const RiskValues& values, const UserRecord& user,
                                      RowAsRead& read);

// What the dialog saves of its lists: a list the user left at the row it
// showed on opening keeps the id stored (a list falls back to its first row
// for a choice never made, or one no longer offered, and that is no edit of
// the user's); any other list gives its choice. Nothing changes for a new
// item (read empty).
RiskValues KeepUntouchedChoices(RiskValues shown, const RiskValues& opened, const RowAsRead& read);

// Sets the risk's type (the column fSystemID, the only one taken) of every
// open corrective action raised against the risk (fRiskID) that still holds
// `asRead` there (the risk's value as its window read it), each against
// that value; an action holding another value keeps it, and a closed one is
// never changed. Nothing for an id below 1. A failure shows the error's description
// titled "ZAV - Update Risk Action" and changes nothing; false then.
bool UpdateRiskAction(int riskID, const QString& column, const QVariant& asRead, const QVariant& value);

}  // namespace zav
