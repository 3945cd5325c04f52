#pragma once

#include "actionservice/ActionParents.h"

#include <QList>
#include <QString>

// The risk and opportunity register as other areas read it: the items an
// action can arise from, and single columns of one item.
namespace zav {

// The items for the action dialog's parent list (id = ROItemID, reference =
// ROReference, details = RODetails), leaving out those whose status is named
// "Closed" unless includeClosed, highest reference first, whatever their
// type. Failures are shown titled "ZAV - Get Open Risk/Opportunity List";
// the rows read until then stay.
QList<ParentItemRow> GetOpenROList(bool includeClosed);

// One column of the item as text: numbers in decimal, dates as short dates,
// Confidential as "True" or "False"; "" for an item that is missing or of a
// type not granted to the current user (unless an Administrator), and for
// Null. Column names (any case) are the register statement's unqualified
// ones: ROItemID, ROReference, RaisedBy, RODetails, RODetailsLink,
// DateRaised, fLikelihoodID, ROCause, fTreatmentID, ControlStrategy,
// fSystemID, fROTypeID, ROTracking, fROStatusID, Confidential,
// fClassificationID, fProjectID, fLocationID, fDepartmentID, AssignedTo,
// AssignedToPosition, AssignedEmailAddress, AssignedByID, fControlID,
// fControlImpactID, fResidualRiskID, NextReviewDate, ClosedOn, ClosedBy,
// ProjectNumber, ProjectName, ClientName, Location, DepartmentName,
// SystemName, SystemCode, Classification, ControlImpact, Control,
// Likelihood, ROStatus, ROTreatment, ROType. Any other name, and any
// failure, is shown as "Error (<n>) <text> (<column>)" titled "ZAV - Get
// Risk/Opportunity Item Detail" and gives "".
QString GetROItemDetail(int roItemID, const QString& columnName);

// Makes the register the source of module 3's action parents.
void InstallRiskActionParents();

}  // namespace zav
