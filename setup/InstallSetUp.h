#pragma once

// Wires the set-up wizard into the start-up.
namespace zav {

// Sets the start-up's hook that shows frmHOJSetUp modally when the main
// connection could not be opened. The program's entry point calls it before
// StartProgram.
void InstallSetUp();

}  // namespace zav
