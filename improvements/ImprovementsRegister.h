#pragma once

#include "core/ReferenceSeries.h"
#include "core/RowAsRead.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// One improvement request as the details dialog holds it, its readers and
// writers, and its reference numbers. Every routine opens its own recordset
// on the main connection and reports its own failures.
namespace zav {

// The request that frmZAVDetailsSIR opens, 0 for a new one; a save of a new
// request writes its SIRID here.
extern int gCurrentSIRID;

// The statuses, by the names every rule compares (exactly, with case).
inline const QString kSIRRaised = QStringLiteral("Raised");
inline const QString kSIRIssued = QStringLiteral("Issued");
inline const QString kSIRResponseReceived = QStringLiteral("Response Received");
inline const QString kSIRReissued = QStringLiteral("Re-issued");
inline const QString kSIRClosed = QStringLiteral("Closed");

// A request with the names of its lookups; dates are short-date texts, ""
// for none. Only the audit and the document are held by id.
struct SIRRecord
{
    int SIRID = 0;
    QString SIRReference;
    QString DateRaised;
    int ADIID = 0;
    QString SIRInitiator;
    QString SIRDetails;
    QString ScopeName;
    QString SIRType;
    QString ClassificationName;
    int QADocID = 0;  // sign kept: negative = a vault document
    QString SystemName = QStringLiteral("All ZAV Systems");
    QString Location;
    QString DepartmentName;
    QString ProjectNumber;
    int IssuedByID = 0;
    QString IssuedDate;
    QString IssuedTo;
    QString IssuedToPosition;
    QString IssuedCompany;
    QString IssuedEmailContact;
    QString ResponseDue;
    QString SIRStatus;
    QString SIRTracking;
    QString CorrectiveAction;
    QString PreventiveAction;
    QString CloseoutEvidence;
    QString RootCause;
    QString RiskLevel;  // the level's name; a stored number outside 0-4 reads "Minor"
};

// The register's FROM clause with its lookups joined (the status by an inner
// join, so a request without a status row is never found), with the linked
// audit and the own document register when asked.
QString SIRJoinedFrom(bool withAuditAndDocument);

// Fills the record with the request (its status row found); without one the
// record holds its defaults with SIRID = id. With `read`, also the row as
// read from that very read (see RowAsReadOf), for the dialog's saves; empty
// when no request was found. Failures: "ZAV - Get SIR Details", the record
// keeping what was read.
void GetSIRDetails(int id, SIRRecord& record, RowAsRead* read = nullptr);

// What a save writes, as the dialog shows it. Ids of lists without a chosen
// row are 0. Dates are QDates; closedOn invalid means no close date.
struct SIRValues
{
    QString reference;  // the Identifier box, trimmed by the writer
    QDate raisedOn;
    QString raisedBy;
    QString details;
    int adiID = 0;
    int scopeID = 0;
    int typeID = 0;
    QString riskLevel;  // a level name; any other text stores 1
    int locationID = 0;
    int departmentID = 0;
    int projectID = 0;
    int qaDocID = 0;  // as listed; negated on writing while documents come from the vault
    int systemID = 0;
    int classificationID = 0;  // 0 when the list shows no text
    QString issuedTo;          // with TABs already turned into blanks
    QString position;
    QString company;
    QString emailContact;
    int statusID = 0;
    QString statusName;  // of the chosen row; "Raised" writes no issue dates
    QDate issuedOn;
    QDate respondBy;
    QString correctiveAction;
    QString preventiveAction;
    QString rootCause;
    QString closeoutEvidence;
    QString tracking;
    QDate closedOn;
};

// Writes the request, in one transaction: id 0 adds a row with the next
// SIRID and, when the reference is empty, the next reference of the series
// for its raised date, taken under the series' hold (HoldReferenceSeries);
// a typed or changed reference another request holds is refused, in words
// that name it; any other id
// writes what the dialog changed in that row, against the row as it read it
// (see RowAsRead: another user's change meanwhile is never overwritten).
// fIssuedBy becomes the user when the issued-to name is first stored or
// changed. Returns the SIRID written, 0 when nothing was stored: a failed
// reference look-up (its own box), or any failure, shown by its description
// alone titled "ZAV - Save Improvement Request".
int SaveImprovementRequestRow(int id, const SIRValues& values, int userID, RowAsRead& read);

// Writes the tracking text (TABs as blanks, trimmed) of the request alone,
// against the row as read. False, after a box with the description titled
// "ZAV - Update Tracking", when it was not written (notes another user stored
// meanwhile among the reasons); a missing request writes nothing and is no
// failure.
bool UpdateSIRTracking(int sirID, const QString& tracking, RowAsRead& read);

// The prefix with every "%YY%" (upper case only) replaced by the two-digit
// year, and the width of the counter: 4 with the token, else 6.
using SIRSeries = ReferenceSeries;
SIRSeries ExpandSIRPrefix(const QString& prefix, const QDate& raised);

// The next reference of the series after the given references: the highest
// counter among those that are the prefix followed by digits only, read as a
// number, plus one, written with at least `width` digits (10000 follows
// 9999); the first reference of the series when none is of that form.
QString NextSIRReference(const SIRSeries& series, const QStringList& references);

// The next reference of the series of a request raised on that date (setting
// SIRReferencePrefix). nullopt after the box "ZAV - Get Next IR Reference"
// when the register could not be read.
std::optional<QString> GetNextIRReference(const QDate& raised);

// True for an empty reference, or when no request other than id (every
// request for an id below 1) has exactly this reference. Any failure gives
// false, silently.
bool IsSIRReferenceFree(int id, const QString& reference);

}  // namespace zav
