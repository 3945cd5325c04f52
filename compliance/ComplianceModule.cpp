#include "compliance/ComplianceModule.h"

#include "compliance/CompliancePanel.h"
#include "core/AccessRights.h"
#include "core/ModuleNumbers.h"
#include "shell/ShellRegistry.h"

namespace zav {

const OpenRoutine kOpenInstallComplianceModule{"InstallComplianceModule",
                                               "plugs the area into the shell at start-up; stores nothing"};

void InstallComplianceModule()
{
    RegisterDashboardPanel(ZavModule::ISOCompliance, CompliancePanel());
}

}  // namespace zav
