#pragma once

// Module 2, leadership and commitment: the dashboard panel, the Review
// Actions menu (new and edit review action, configure), the first-run
// walk-through's configuration and the meetings as the parents of review
// actions.
namespace zav {

void InstallReviewModule();

}  // namespace zav
