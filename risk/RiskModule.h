#pragma once

namespace zav {

// Plugs the risk area into the main window (module 3's configuration), the
// dashboard (panel 3), the alert panel (page 6), the action dialog's parent
// list and the settings dialog's Risk Access tab.
void InstallRiskModule();
// The Risk Access tab's and the set-up wizard's part alone.
void InstallRiskTypeAccess();

}  // namespace zav
