#include "improvements/ImprovementsModule.h"

#include "core/AccessRights.h"
#include "core/Globals.h"
#include "improvements/ImprovementLookups.h"
#include "improvements/ImprovementsPanel.h"
#include "improvements/ImprovementsRegister.h"
#include "improvements/frmZAVConfigSIR.h"
#include "improvements/frmZAVDetailsSIR.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

namespace zav {

namespace {

constexpr ZavModule kModule = ZavModule::NonConformanceAndImprovement;

// The improvements panel of the open dashboard, nullptr when there is none.
ImprovementsPanelView* panel()
{
    frmZAV* board = frmZAV::instance();
    return board ? ImprovementsPanelView::find(*board) : nullptr;
}

// The dialog of a new request alone, nothing reloaded (the monitor's
// button, and the menus while no dashboard is open).
void showNewRequest()
{
    ShowSIRDetails(gMainWindow, 0);
}

// New from the menus and the toolbar.
void newRequest()
{
    if (ImprovementsPanelView* view = panel())
        view->NewRequest();
    else
        showNewRequest();
}

}  // namespace


void InstallImprovementsModule()
{
    ModuleCommands commands;
    commands.newItem = [] { newRequest(); };
    commands.editItem = [] {
        if (ImprovementsPanelView* view = panel())
            view->EditRequest();
    };
    commands.raiseNewItem = [] { showNewRequest(); };
    commands.configure = [] { ShowConfigSIR(gMainWindow); };
    RegisterModuleCommands(kModule, std::move(commands));

    improvementsPanelHooks().showDetails = [](QWidget* parent, int sirID) { return ShowSIRDetails(parent, sirID); };

    AlertCheck outstandingIRs;
    outstandingIRs.order = kOutstandingIRsCheckOrder;
    outstandingIRs.quietOrder = 2;
    outstandingIRs.run = [](const UserRecord& user, bool dueSoon) {
        return CheckOutstandingIRs(user.UserName, dueSoon);
    };
    RegisterAlertCheck(std::move(outstandingIRs));
}

}  // namespace zav
