#include "mail/InstallNotifications.h"

#include "actions/CorrectiveActionsPanel.h"
#include "improvements/ImprovementsPanel.h"
#include "mail/NoticeBatches.h"
#include "review/LeadershipPanel.h"

namespace zav {

void InstallNotifications()
{
    SetIssueCorrectiveActions(Issue_CorrectiveActions);
    improvementsPanelHooks().issueSIRs = Issue_SIRs;
    leadershipPanelHooks().issueReviewActions = Issue_ReviewActions;
}

}  // namespace zav
