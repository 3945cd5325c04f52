#pragma once

#include <QString>

// User alerts: rows of tblZAV_UserAlerts telling one user to look at one
// improvement request or one action.
namespace zav {

// Mode "SET" replaces the request's alert rows by one row per active user
// whose RiskAlertLevel admits the level (0 <= threshold <= level), all in one
// transaction. Mode "CLEAR" removes the request's row of the user (of every
// user for a user id below 1). Modes compare exactly; any other mode, or a
// request id below 1, does nothing.
void AlertIRUsers(int sirID, int level, int userID, const QString& mode);

// Alerts every active Administrator who has no row for the request yet.
void AlertIRAdminUsers(int sirID);

// AlertIRUsers for an action, on the users' PriorityAlertLevel.
void AlertActionUsers(int actionID, int level, int userID, const QString& mode);

// True when the user has an alert of an improvement request or action that
// still exists.
bool CheckUserAlerts(int userID);

}  // namespace zav
