#include "risk/RiskModule.h"

#include "core/Globals.h"
#include "lists/RiskTypeAccess.h"
#include "risk/RiskConfigSavers.h"
#include "risk/RiskLists.h"
#include "risk/frmZAVConfigRisk.h"
#include "shell/ShellRegistry.h"

#include <QListWidget>

namespace zav {

namespace {

constexpr ZavModule kModule = ZavModule::RiskAndOpportunity;

}  // namespace

void InstallRiskModule()
{
    RiskTypeAccess access;
    access.fillTypes = [](QListWidget& list) { GetROTypes(list, false, true); };
    access.fillGranted = [](int userID, QListWidget& list) { GetUserROTypeAccess(userID, list); };
    access.save = [](int userID, int typeID, const QString& action) { SaveUserROTypeAccess(userID, typeID, action); };
    RegisterRiskTypeAccess(std::move(access));

    ModuleCommands commands;
    commands.configure = [] { ShowConfigRisk(gMainWindow); };
    RegisterModuleCommands(kModule, std::move(commands));
}

}  // namespace zav
