#pragma once

// Puts the batch mailers into the panels that offer them ("Send All
// Requests", "Send All Actions", the toolbar's SendAll).
namespace zav {

void InstallNotifications();

}  // namespace zav
