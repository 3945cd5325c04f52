#pragma once

#include "platform/excel/Workbook.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The equipment service plan: every item still held (not discarded or
// retired) from the register itself, the items whose life ends within 365
// days in a section of their own, then the service plan of the others by
// their next service date.
namespace zav::reports {

struct IMTEPlanItem
{
    QDate nextServiceDue;  // invalid: none
    QString itemTypeName;
    QString itemIdentifier;
    QString itemDescription;
    QDate lifeExpiryDate;  // invalid: none
    QString holderName;
    QString holderContact;
    QString currentLocation;
    QString projectNumber;
    QString projectName;
};

// The items still held, with their type (an item of a missing type is not
// listed) and job. Throws DbError.
QList<IMTEPlanItem> GetIMTEPlanItems();

struct IMTEPlanSections
{
    // Life ending on or before the cutoff day, by life expiry, type and
    // identifier.
    QList<IMTEPlanItem> expiring;
    // The others, by next service (items without one first), type and
    // identifier.
    QList<IMTEPlanItem> plan;
};

// The cutoff day is 365 days after `now`.
IMTEPlanSections SplitIMTEPlan(const QList<IMTEPlanItem>& items, const QDateTime& now);

// The plan's sheet in the workbook, frame included; false when the sheet
// cannot be opened.
bool WriteIMTEServicePlan(excel::Workbook& book, const QList<IMTEPlanItem>& items, const QDateTime& now);

// Reads the register and hands the workbook over; a failed read shows its
// error and makes none (false).
bool ReportIMTEServicePlan();

}  // namespace zav::reports
