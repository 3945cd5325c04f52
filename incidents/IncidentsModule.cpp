#include "incidents/IncidentsModule.h"

#include "core/AccessRights.h"
#include "core/Globals.h"
#include "core/ModuleNumbers.h"
#include "incidents/IncidentLookups.h"
#include "incidents/IncidentsPanel.h"
#include "incidents/IncidentsRegister.h"
#include "incidents/frmZAVConfigHSE.h"
#include "incidents/frmZAVDetailsHSE.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

namespace zav {

namespace {

constexpr ZavModule kModule = ZavModule::AccidentIncidentAndHazard;

// The incident panel of the open dashboard, nullptr when there is none.
IncidentsPanelView* panel()
{
    frmZAV* board = frmZAV::instance();
    return board ? IncidentsPanelView::find(*board) : nullptr;
}

// The dialog of a new incident alone, nothing reloaded (the monitor's
// button, and the menus while no dashboard is open).
void showNewIncident()
{
    ShowHSEDetails(gMainWindow, 0);
}

}  // namespace


void InstallIncidentsModule()
{
    InstallIncidentsPanel();
    InstallIncidentActionParents();

    incidentsPanelHooks().showDetails = [](QWidget* parent, int ihID) { return ShowHSEDetails(parent, ihID); };

    ModuleCommands commands;
    commands.newItem = [] {
        if (IncidentsPanelView* view = panel())
            view->NewIncident();
        else
            showNewIncident();
    };
    commands.editItem = [] {
        if (IncidentsPanelView* view = panel())
            view->EditIncident();
    };
    commands.raiseNewItem = [] { showNewIncident(); };
    commands.configure = [] { ShowConfigHSE(gMainWindow); };
    RegisterModuleCommands(kModule, std::move(commands));
}

}  // namespace zav
