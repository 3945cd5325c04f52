#pragma once

#include "actionservice/ActionParents.h"

#include <QList>
#include <QString>

// The improvement-request register as other areas read it: the requests an
// action can arise from, and single columns of one request.
namespace zav {

// The requests for the action dialog's parent list (id = SIRID, reference =
// SIRReference, details = SIRDetails), leaving out those whose status is
// "Closed" unless includeClosed, highest reference first. A request whose
// status id finds no status row is never listed. Failures are shown titled
// "ZAV - Get Open SIR List"; the list is then empty.
QList<ParentItemRow> GetOpenSIRList(bool includeClosed);

// One column of the request as text, "" for a missing request or a Null
// value. Column names (any case) are those of the register row with its
// lookups: SIRID, SIRReference, DateRaised, fADIID, SIRInitiator, SIRDetails,
// fLocationID, fDepartmentID, SIRTracking, ScopeName, SIRType, RiskLevel,
// ClassificationName, IssuedDate, IssuedTo, IssuedToPosition,
// IssuedEmailContact, IssuedCompany, ResponseDue, CorrectiveAction,
// PreventiveAction, RootCause, CloseoutEvidence, SIRStatus, ADIReference (of
// the linked audit), ProjectNumber, ProjectName, ClientName, Location,
// DepartmentName, DocCode, DocTitle, SystemID, SystemName. Numbers are
// decimal digits (RiskLevel its number), dates short dates. "SystemName"
// (exactly so spelt) is "Quality" for an id of 0 or less and "All ZAV
// Systems" for a request without a known system. Any other name, and any
// failure, is shown titled "ZAV - Get SIR Detail".
QString GetSIRDetail(int id, const QString& column);

// True when a request whose IssuedTo is the person's whole name (without
// regard to case) waits in "Issued" or "Re-issued"; with dueSoon only those
// whose respond-by date lies before today + 3 days. Failures are shown
// titled "ZAV - Check Outstanding IRs" and give false.
bool CheckOutstandingIRs(const QString& person, bool dueSoon);

// Whole years (days / 365, rounded down) from the earliest raised date to
// today, requests without one passed over; 0 for none or on any failure.
int GetSIRHistoryYears();

// Makes the register the source of module 4's action parents.
void InstallImprovementActionParents();

}  // namespace zav
