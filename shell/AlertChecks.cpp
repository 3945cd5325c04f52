/*
 * Picks checks from the AlertChecks list, runs them for one user and tells whether any found
 * something. The urgent, outstanding and respond runs slot CheckUserAlerts in between the checks
 * by order number; the quiet run leaves it out and sorts by an order of its own.
 */
#include "shell/AlertChecks.h"

#include "shell/ShellRegistry.h"
#include "users/UserAlerts.h"

#include <algorithm>

namespace zav {

namespace {

// Every check runs, even after one found something.
bool runAll(const QList<const AlertCheck*>& checks, const UserRecord& user, bool dueSoon)
{
    bool hit = false;
    // The call stands left of the ||, since on the right an earlier hit would short-circuit the
    // later checks.
    for (const AlertCheck* check : checks)
        hit = check->run(user, dueSoon && check->dueSoonApplies) || hit;
    return hit;
}

// The user's own alerts among the checks of `checks` (ascending order).
bool runWithUserAlerts(const QList<const AlertCheck*>& checks, const UserRecord& user, bool dueSoon)
{
    QList<const AlertCheck*> before, after;
    // A check whose order equals kUserAlertsOrder runs after the user's alerts.
    for (const AlertCheck* check : checks)
        (check->order < AlertCheck::kUserAlertsOrder ? before : after) << check;
    bool hit = runAll(before, user, dueSoon);
    hit = CheckUserAlerts(user.UserID) || hit;
    return runAll(after, user, dueSoon) || hit;
}

QList<const AlertCheck*> outstandingChecks(bool outstanding)
{
    QList<const AlertCheck*> checks;
    for (const AlertCheck* check : AlertChecks())
        if (check->outstanding == outstanding)
            checks << check;
    return checks;
}

}  // namespace

bool RunUrgentChecks(const UserRecord& user)
{
    return runWithUserAlerts(AlertChecks(), user, true);
}

bool RunOutstandingChecks(const UserRecord& user)
{
    return runWithUserAlerts(outstandingChecks(true), user, false);
}

bool RunRespondChecks(const UserRecord& user)
{
    // This half already covers the user's alerts, so the other goes through plain runAll and does
    // not repeat them.
    bool hit = RunOutstandingChecks(user);
    return runAll(outstandingChecks(false), user, false) || hit;
}

bool RunQuietChecks(const UserRecord& user)
{
    QList<const AlertCheck*> checks;
    for (const AlertCheck* check : AlertChecks())
        if (check->quietOrder != AlertCheck::kNotQuiet)
            checks << check;
    // Stable, so that checks sharing a quietOrder keep their order from AlertChecks().
    std::stable_sort(checks.begin(), checks.end(),
                     [](const AlertCheck* a, const AlertCheck* b) { return a->quietOrder < b->quietOrder; });
    return runAll(checks, user, false);
}

}  // namespace zav
