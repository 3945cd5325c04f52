#pragma once

namespace zav {

// Plugs the risk area into the main window (module 3's configuration), the
// dashboard (panel 3), the alert panel (page 6), the action dialog's parent
// list and the settings dialog's Risk Access tab.
void InstallRiskModule();

}  // namespace zav
