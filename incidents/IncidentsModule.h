#pragma once

namespace zav {

// Plugs the accidents, incidents and hazards into the main window (menu,
// File > New and toolbar; New and Edit through the dashboard's incident
// panel when it is open; Configure Module with frmZAVConfigHSE), the
// monitor's Raise button, the dashboard (panel 6) and the action dialog's
// parent list of module 6.
void InstallIncidentsModule();

}  // namespace zav
