/*
 * Connects the leadership module to the shell: it registers the dashboard panel, sets the hooks
 * through which the panel opens the objective and meeting dialogs, and registers the menu
 * commands. It must run before any of these are used.
 */
#include "review/ReviewModule.h"

#include "core/AccessRights.h"
#include "core/Globals.h"
#include "core/ModuleNumbers.h"
#include "review/LeadershipPanel.h"
#include "review/MeetingsData.h"
#include "review/ObjectivesData.h"
#include "review/frmZAVConfigLeadership.h"
#include "review/frmZAVDetailsObjectives.h"
#include "review/frmZAVDetailsReview.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

namespace zav {

namespace {

constexpr ZavModule kModule = ZavModule::LeadershipAndCommitment;

// Looked up afresh for each command, since the board or its panel may not exist; the new and edit
// commands then do nothing.
LeadershipPanelView* panel()
{
    frmZAV* board = frmZAV::instance();
    return board ? LeadershipPanelView::find(*board) : nullptr;
}

}  // namespace


void InstallReviewModule()
{
    RegisterDashboardPanel(kModule, LeadershipPanel());
    leadershipPanelHooks().showObjective = [](QWidget* parent, int id) { return ShowObjectiveDetails(parent, id); };
    leadershipPanelHooks().showMeeting = [](QWidget* parent, int id) { return ShowReviewDetails(parent, id); };

    ModuleCommands commands;
    commands.newItem = [] {
        if (LeadershipPanelView* view = panel())
            view->NewReviewAction();
    };
    commands.editItem = [] {
        if (LeadershipPanelView* view = panel())
            view->EditReviewAction();
    };
    commands.editNeedsDashboard = true;
    commands.configure = [] { ShowConfigLeadership(gMainWindow); };
    RegisterModuleCommands(kModule, std::move(commands));

    InstallReviewActionParents();
}

}  // namespace zav
