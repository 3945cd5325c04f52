#pragma once

namespace zav {

// Plugs the corrective actions into the main window, the dashboard (panel
// 8), the monitor's checks and the alert panel's action pages.
void InstallActionsModule();

// The monitor's checks of corrective and review actions: after the user's
// own alerts; in the quiet check first and third.
constexpr int kCorrectiveActionsCheckOrder = 30;
constexpr int kReviewActionsCheckOrder = 40;

}  // namespace zav
