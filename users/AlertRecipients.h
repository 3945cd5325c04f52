#pragma once

#include <QString>

// Ready-made recipient lists for the program's e-mails.
namespace zav {

// The addresses of the active users whose alert threshold admits the level
// (0 <= threshold <= level): PriorityAlertLevel when byPriority, else
// RiskAlertLevel. In user-name order, joined by "; ". Users without an
// address, or whose address fails the address check, are left out.
QString GetAlertUsers(int level, bool byPriority);

// The addresses of the active Administrators of the current user population
// (own users, or the copied ones while gUseNRVUsers is set), in user-name
// order, joined by ";". Users without a valid address are left out.
QString GetAdministratorEmails();

}  // namespace zav
