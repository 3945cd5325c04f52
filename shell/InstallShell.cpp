/*
 * Only stores two callbacks; the windows are made later, when the start-up runs the hook.
 */
#include "shell/InstallShell.h"

#include "core/AccessRights.h"
#include "core/StartUp.h"
#include "lists/ConfigState.h"
#include "shell/Help.h"
#include "shell/frmZAVMain.h"
#include "shell/frmZAVMonitor.h"

namespace zav {

void CreateFirstWindows()
{
    // An existing window is kept, so a repeated call makes no second one.
    if (!frmZAVMain::instance())
        new frmZAVMain;
    auto* monitor = frmZAVMonitor::instance() ? frmZAVMonitor::instance() : new frmZAVMonitor;
    monitor->show();
}


void InstallShell()
{
    gStartUpHooks.createFirstWindows = &CreateFirstWindows;
    SetHelpContextHandler(&OpenHelpTopic);
}

}  // namespace zav
