#include "setup/InstallSetUp.h"

#include "core/AccessRights.h"
#include "core/StartUp.h"
#include "setup/frmHOJSetUp.h"

namespace zav {

const OpenRoutine kOpenInstallSetUp{"InstallSetUp", "plugs the area into the shell at start-up; stores nothing"};

void InstallSetUp()
{
    gStartUpHooks.showSetUpWizard = ShowSetUpWizard;
}

}  // namespace zav
