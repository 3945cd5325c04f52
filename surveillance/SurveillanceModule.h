#pragma once

namespace zav {

// Plugs the surveillance of audits, drills and inspections into the main
// window (menu commands and Configure Module, which the first-run
// walk-through opens too) and the dashboard (panel 5).
void InstallSurveillanceModule();

}  // namespace zav
