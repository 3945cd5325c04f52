#pragma once

#include "core/RowAsRead.h"

#include <QDate>
#include <QString>
#include <optional>

// One risk or opportunity of the register (tblRisk_ItemsRegister) as the
// details dialog holds it, and the read of one item. A user who is not an
// Administrator reads only the items of the risk types granted to him.
namespace zav {

namespace db {
class Recordset;
}

// The item frmZAVDetailsRisk opens, 0 for a new one; the save of a new item
// writes its ROItemID here.
extern int gCurrentRiskID;

// An item with the names of its lookups. Dates are texts: DateRaised in the
// general date form (the time only when it is not midnight), NextReviewDate
// and ClosedOn as short dates, "" for none (NULL, no date, or the stand-in
// 1930-01-01 00:00). A NULL column leaves its field at the default.
struct RiskItemRecord
{
    int ROItemID = -1;  // -1: not found
    QString ROReference;
    QString DateRaised;
    QString RaisedBy;
    QString RODetails;
    QString RODetailsLink;
    bool Confidential = false;
    int SystemID = 0;
    QString SystemName;
    int ROTypeID = 0;
    QString ROType;
    QString ROCause;
    int LikelihoodID = 0;
    QString Likelihood;
    int ClassificationID = 0;
    QString Classification;
    int LocationID = 0;
    QString Location;
    int DepartmentID = 0;
    QString DepartmentName;
    QString ProjectNumber;
    QString ProjectName;
    QString ClientName;
    int ROStatusID = 0;
    QString ROStatus;
    int TreatmentID = 0;
    QString ROTreatment;
    QString ControlStrategy;
    int ControlID = 0;
    QString Control;
    int ControlImpactID = 0;
    QString ControlImpact;
    short ResidualRiskID = 0;  // 0-4
    QString ResidualRisk;      // its risk name; "Minor" for a level outside 0-4
    QString NextReviewDate;
    QString AssignedTo;
    QString AssignedToPosition;
    QString AssignedEmailAddress;
    QString AssignedByID;  // a UserID, as text
    QString ClosedOn;
    QString ClosedBy;
    QString ROTracking;
    // fProjectID as stored, so that a job the job list does not offer (one
    // without a number, or inactive) stays the item's job.
    int ProjectID = 0;
};

// Opens the one-item statement on the main connection: the register's
// columns with the names of its type, status, likelihood, treatment, control
// level, control impact, classification, location, department, job and
// system, for the item with that ROItemID, and for a user who is not an
// Administrator only when its type is granted to him. Throws DbError.
void OpenRiskItem(db::Recordset& rs, int roItemID);

// Clears the record (ROItemID -1, texts "", numbers 0) and fills it with the
// item; it stays cleared when the item is not found or not granted, without
// a message. A failure shows "Error (<n>) <description>" titled "ZAV - Get
// Risk/Opportunity Item Details"; the fields read until then keep their
// values. With `read`, also the row as read from that very read (see
// RowAsReadOf), for the dialog's saves; empty when the item was not found.
void GetROItemDetails(int roItemID, RiskItemRecord& record, RowAsRead* read = nullptr);

// The next reference for an item raised on that date: the setting
// RiskReferencePrefix with "%YY%" made the two-digit year, then the highest
// counter of that series (references that are the prefix and digits only,
// read as numbers) plus one, 4 digits with the year token and 6 without.
// nullopt after the box "Error (<n>) <description>" titled "ZAV - Get Next
// RO Reference" when it could not be read: no reference is made up then.
std::optional<QString> GetNextROReference(const QDate& raised);

// True for an empty reference, or when no item other than roItemID (every
// item for an id below 1) has it. A failed look-up counts as taken.
bool IsROReferenceFree(int roItemID, const QString& reference);

}  // namespace zav
