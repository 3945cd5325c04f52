#pragma once

namespace zav {

// Plugs the improvement requests into the main window (menu, File > New and
// toolbar; New and Edit through the dashboard's improvements panel when it
// is open), the monitor (OutstandingIRs check and Raise button) and the
// panel, whose commands open frmZAVDetailsSIR.
void InstallImprovementsModule();

// The monitor's check of outstanding improvement requests: before the user's
// own alerts; second in the quiet check.
constexpr int kOutstandingIRsCheckOrder = 10;

}  // namespace zav
