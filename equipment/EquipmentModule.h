#pragma once

namespace zav {

// The monitor's order of the equipment check among the alert sources.
constexpr int kOutstandingIMTECheckOrder = 50;

// Plugs the equipment register into the shell: panel 9, the menu commands
// (new, edit, configure), the monitor's check of the holder's due items and
// the alert panel's page 8.
void InstallEquipmentModule();

}  // namespace zav
