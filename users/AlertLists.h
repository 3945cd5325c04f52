#pragma once

// The alert panel's lists of a user's alerts.
namespace zav {

namespace ui {
class DataGrid;
class GridModel;
}  // namespace ui

// Fills the grid (the columns of ssgrdSIRAlerts) with one row per alert of an
// improvement request, highest risk level first: the alerts of the user, of
// all users for id 0, none for an id below 0. Alerts of requests removed
// since are left out. The DataGrid form makes the first row the current and
// selected one.
void RetrieveImprovementAlerts(ui::GridModel& grid, int userID);
void RetrieveImprovementAlerts(ui::DataGrid& grid, int userID);

// Fills the grid (the columns of ssgrdCorrectiveActionAlerts and
// ssgrdReviewActionAlerts) with one row per alert of an action, highest
// priority first: review actions (module 2) for selector 2, else the
// corrective actions of improvement requests, incidents and risks (modules 4,
// 6, 3). User id as for RetrieveImprovementAlerts.
void RetrieveActionAlerts(ui::GridModel& grid, int moduleSelector, int userID);
void RetrieveActionAlerts(ui::DataGrid& grid, int moduleSelector, int userID);

}  // namespace zav
