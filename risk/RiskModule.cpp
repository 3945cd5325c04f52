/*
 * Connects the risk area to the rest of the program by registering callbacks; nothing is opened or
 * loaded here. The menu commands look up the open dashboard's risk panel each time they run,
 * because a dashboard can come and go after the installation. InstallRiskModule includes the type
 * access part, which can also be installed alone.
 */
#include "risk/RiskModule.h"

#include "core/AccessRights.h"
#include "core/Globals.h"
#include "lists/RiskTypeAccess.h"
#include "risk/RiskConfigSavers.h"
#include "risk/RiskLists.h"
#include "risk/RiskLookups.h"
#include "risk/RiskPanel.h"
#include "risk/frmZAVConfigRisk.h"
#include "risk/frmZAVDetailsRisk.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

#include <QListWidget>

namespace zav {

namespace {

constexpr ZavModule kModule = ZavModule::RiskAndOpportunity;

// The risk panel of the open dashboard, nullptr when there is none.
RiskPanelView* panel()
{
    frmZAV* board = frmZAV::instance();
    return board ? RiskPanelView::find(*board) : nullptr;
}

// The dialog of a new item alone, nothing reloaded (the menus while no
// dashboard is open).
void showNewItem()
{
    ShowRiskDetails(gMainWindow, 0);
}

}  // namespace


void InstallRiskTypeAccess()
{
    RiskTypeAccess access;
    // The QListWidget argument selects the plain list form of GetROTypes, which keeps the type id
    // as item data. No blank row is asked for, and only active types are listed.
    access.fillTypes = [](QListWidget& list) { GetROTypes(list, false, true); };
    access.fillGranted = [](int userID, QListWidget& list) { GetUserROTypeAccess(userID, list); };
    access.save = [](int userID, int typeID, const QString& action) { SaveUserROTypeAccess(userID, typeID, action); };
    access.grant = [](db::Connection& connection, int userID, int typeID) { GrantROType(connection, userID, typeID); };
    RegisterRiskTypeAccess(std::move(access));
}


void InstallRiskModule()
{
    InstallRiskTypeAccess();

    // The panel's code opens the item dialog only through this hook, and its New and Edit commands
    // do nothing while the hook is unset.
    riskPanelHooks().showDetails = [](QWidget* parent, int riskID) { return ShowRiskDetails(parent, riskID); };

    ModuleCommands commands;
    commands.newItem = [] {
        if (RiskPanelView* view = panel())
            view->NewRisk();
        else
            showNewItem();
    };
    // Editing needs the panel's current row, so without an open risk panel the command does
    // nothing, unlike the new item command.
    commands.editItem = [] {
        if (RiskPanelView* view = panel())
            view->EditRisk();
    };
    commands.configure = [] { ShowConfigRisk(gMainWindow); };
    RegisterModuleCommands(kModule, std::move(commands));

    InstallRiskPanel();
    InstallRiskActionParents();
}

}  // namespace zav
