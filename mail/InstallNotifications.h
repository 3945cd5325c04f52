#pragma once

// Puts the batch mailers into the panels that offer them ("Send All
// Requests", "Send All Actions", "Send Reminder", the toolbar's SendAll and
// the dashboard's daily equipment run).
namespace zav {

void InstallNotifications();

}  // namespace zav
