/*
 * Assigns the mailers to the hooks of the four panels. Nothing is sent here: a mailer runs when
 * its hook is called, and a second call just sets the same functions again.
 */
#include "mail/InstallNotifications.h"

#include "actions/CorrectiveActionsPanel.h"
#include "core/AccessRights.h"
#include "equipment/EquipmentPanel.h"
#include "improvements/ImprovementsPanel.h"
#include "mail/EquipmentNotices.h"
#include "mail/NoticeBatches.h"
#include "review/LeadershipPanel.h"

namespace zav {


void InstallNotifications()
{
    SetIssueCorrectiveActions(Issue_CorrectiveActions);
    improvementsPanelHooks().issueSIRs = Issue_SIRs;
    leadershipPanelHooks().issueReviewActions = Issue_ReviewActions;
    equipmentPanelHooks().notifyHolder = NotifyIMTEHolder;
    equipmentPanelHooks().issueNotifications = Issue_IMTENotifications;
}

}  // namespace zav
