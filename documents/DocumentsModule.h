#pragma once

// Plugs the documents register into the program: what the other registers'
// dialogs take from it, the dashboard's documents panel (panel 12) and the
// main window's Documents menu (New Document, New Variant, New Version,
// Edit Profile, Configure Module); called once at start-up.
namespace zav {

void InstallDocumentsModule();

}  // namespace zav
