#pragma once

namespace zav {

// Plugs the risk area into the main window (module 3's configuration) and
// the settings dialog's Risk Access tab.
void InstallRiskModule();

}  // namespace zav
