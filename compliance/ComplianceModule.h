#pragma once

// Plugs the ISO compliance panel (panel 0) and its certificate pictures
// into the dashboard; called once at start-up.
namespace zav {

void InstallComplianceModule();

}  // namespace zav
