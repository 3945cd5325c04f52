/*
 * Registers ShowSetUpWizard as a start-up hook; the wizard does not run here.
 */
#include "setup/InstallSetUp.h"

#include "core/AccessRights.h"
#include "core/StartUp.h"
#include "setup/frmHOJSetUp.h"

namespace zav {


void InstallSetUp()
{
    gStartUpHooks.showSetUpWizard = ShowSetUpWizard;
}

}  // namespace zav
