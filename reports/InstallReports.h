#pragma once

// Puts the register reports into the "Reports" sub-menus of the modules
// that are built. Run after the modules have registered their commands.
namespace zav {

void InstallReports();

}  // namespace zav
