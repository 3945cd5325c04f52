#pragma once

// A new request and a new action as a user types them, for the tests that
// store them through the routines open to every level.
#include "actionservice/ActionsRegister.h"
#include "improvements/ImprovementsRegister.h"

#include <QDate>

namespace zavtest {

inline zav::SIRValues NewRequestValues(const QString& reference)
{
    zav::SIRValues v;
    v.reference = reference;
    v.raisedOn = QDate(2026, 3, 15);
    v.raisedBy = QStringLiteral("Bob Stone");
    v.details = QStringLiteral("Guard missing");
    v.riskLevel = QStringLiteral("Major");
    v.locationID = 2;
    v.departmentID = 4;
    v.systemID = 1;
    v.statusID = 1;
    v.statusName = QStringLiteral("Raised");
    return v;
}

inline zav::ActionValues NewActionValues()
{
    zav::ActionValues v;
    v.ModuleNo = 4;
    v.DateRaised = QStringLiteral("2026-03-15");
    v.SystemID = 1;
    v.LocationID = 2;
    v.DepartmentID = 4;
    v.ActionTitle = QStringLiteral("Fit a guard");
    v.ActionDescription = QStringLiteral("On the press");
    v.ActionTypeID = 1;
    v.Priority = QStringLiteral("Medium");
    return v;
}

}  // namespace zavtest
