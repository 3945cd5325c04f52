/*
 * Registers the compliance panel's callbacks with the dashboard under the module number of ISO
 * compliance.
 */
#include "compliance/ComplianceModule.h"

#include "compliance/CompliancePanel.h"
#include "core/AccessRights.h"
#include "core/ModuleNumbers.h"
#include "shell/ShellRegistry.h"

namespace zav {


void InstallComplianceModule()
{
    RegisterDashboardPanel(ZavModule::ISOCompliance, CompliancePanel());
}

}  // namespace zav
