#pragma once

// Wires the main window, the monitor and the help guide into the start-up.
namespace zav {

// Sets the start-up's hook that creates the main window (not loaded yet)
// and shows the monitor, and routes the Help buttons of every window to the
// help guide. The program's entry point calls it before StartProgram, after
// the register modules have registered their panels, commands and checks
// (ShellRegistry.h).
void InstallShell();

// The start-up's last step: frmZAVMain into gMainWindow, frmZAVMonitor shown.
void CreateFirstWindows();

}  // namespace zav
