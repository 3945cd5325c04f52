#pragma once

namespace zav {

// Plugs the improvement requests into the main window (menu, File > New and
// toolbar; New and Edit through the dashboard's improvements panel when it
// is open), the monitor (OutstandingIRs check and Raise button) and the
// panel, whose commands open frmZAVDetailsSIR.
void InstallImprovementsModule();

}  // namespace zav
