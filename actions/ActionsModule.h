#pragma once

namespace zav {

// Plugs the corrective actions into the main window, the dashboard (panel
// 8), the monitor's checks and the alert panel's action pages.
void InstallActionsModule();

}  // namespace zav
