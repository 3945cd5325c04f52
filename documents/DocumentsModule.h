#pragma once

// Plugs the documents register into what the other registers' dialogs take
// from it; called once at start-up.
namespace zav {

void InstallDocumentsModule();

}  // namespace zav
