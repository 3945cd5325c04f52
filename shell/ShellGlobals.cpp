/*
 * Defines the state shared by the shell's windows; the reset repeats these initial values, so both
 * must change together.
 */
#include "shell/ShellGlobals.h"

namespace zav {

bool gDashboardOpen = false;
long gDashboardHeightDelta = 0;
long gDashboardWidthDelta = 0;
bool gHideMainBackground = false;
QString gEnquiryKind;

void ResetShellGlobals()
{
    gDashboardOpen = false;
    gDashboardHeightDelta = 0;
    gDashboardWidthDelta = 0;
    gHideMainBackground = false;
    gEnquiryKind.clear();
}

}  // namespace zav
