#include "shell/AlertChecks.h"

#include "shell/ShellRegistry.h"
#include "users/UserAlerts.h"

namespace zav {

namespace {

bool run(AlertCheck check, const UserRecord& user, bool dueSoon)
{
    const AlertCheckFn* fn = FindAlertCheck(check);
    return fn && (*fn)(user, dueSoon);
}

bool userAlerts(const UserRecord& user)
{
    return CheckUserAlerts(user.UserID);
}

}  // namespace

bool RunUrgentChecks(const UserRecord& user)
{
    bool hit = run(AlertCheck::OutstandingIRs, user, true);
    hit = userAlerts(user) || hit;
    hit = run(AlertCheck::CorrectiveActions, user, true) || hit;
    hit = run(AlertCheck::ReviewActions, user, true) || hit;
    hit = run(AlertCheck::IMTEItems, user, false) || hit;
    return hit;
}

bool RunOutstandingChecks(const UserRecord& user)
{
    bool hit = run(AlertCheck::OutstandingIRs, user, false);
    hit = userAlerts(user) || hit;
    hit = run(AlertCheck::CorrectiveActions, user, false) || hit;
    hit = run(AlertCheck::ReviewActions, user, false) || hit;
    return hit;
}

bool RunRespondChecks(const UserRecord& user)
{
    bool hit = RunOutstandingChecks(user);
    hit = run(AlertCheck::IMTEItems, user, false) || hit;
    return hit;
}

bool RunQuietChecks(const UserRecord& user)
{
    bool hit = run(AlertCheck::CorrectiveActions, user, false);
    hit = run(AlertCheck::OutstandingIRs, user, false) || hit;
    hit = run(AlertCheck::ReviewActions, user, false) || hit;
    return hit;
}

}  // namespace zav
