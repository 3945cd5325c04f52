#include "shell/ShellGlobals.h"

namespace zav {

bool gDashboardOpen = false;
long gDashboardHeightDelta = 0;
long gDashboardWidthDelta = 0;
bool gHideMainBackground = false;
QString gEnquiryKind;
int gSIRGridActive = 0;
int gHSEGridActive = 0;

void ResetShellGlobals()
{
    gDashboardOpen = false;
    gDashboardHeightDelta = 0;
    gDashboardWidthDelta = 0;
    gHideMainBackground = false;
    gEnquiryKind.clear();
    gSIRGridActive = 0;
    gHSEGridActive = 0;
}

}  // namespace zav
