#include "incidents/IncidentsModule.h"

#include "core/Globals.h"
#include "incidents/IncidentLookups.h"
#include "incidents/IncidentsPanel.h"
#include "incidents/IncidentsRegister.h"
#include "incidents/frmZAVConfigHSE.h"
#include "shell/ShellRegistry.h"

namespace zav {

namespace {

constexpr ZavModule kModule = ZavModule::AccidentIncidentAndHazard;

}  // namespace

void InstallIncidentsModule()
{
    InstallIncidentsPanel();
    InstallIncidentActionParents();

    ModuleCommands commands;
    commands.configure = [] { ShowConfigHSE(gMainWindow); };
    RegisterModuleCommands(kModule, std::move(commands));
}

}  // namespace zav
