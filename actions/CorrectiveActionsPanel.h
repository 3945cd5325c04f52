#pragma once

#include "shell/ShellRegistry.h"

namespace zav {

// The dashboard's corrective-action panel, fraZAV(8): its set-up, refreshes
// and commands as the dashboard calls them.
DashboardPanel CorrectiveActionsPanel();

}  // namespace zav
