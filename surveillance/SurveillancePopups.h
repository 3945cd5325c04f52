#pragma once

#include "platform/ui/PopupMenuForm.h"

// The context menus of the surveillance panel's two grids.
namespace zav {

// The plan grid's menu: 0 "New Surveillance Activity", 2 "Edit Surveillance
// Activity", 4 "New Finding", 6 "Advance Surveillance Plan", 8 "Send
// Appointments" (hidden with the separator 7, never offered).
namespace PopupADI {
inline constexpr int kNewActivity = 0;
inline constexpr int kEditActivity = 2;
inline constexpr int kNewFinding = 4;
inline constexpr int kAdvancePlan = 6;
inline constexpr int kSendAppointments = 8;
}  // namespace PopupADI
ui::PopupMenuForm& frmZAVPopupADI();

// The findings grid's menu: 0 "New Finding", 2 "Edit Finding".
namespace PopupADIFindings {
inline constexpr int kNewFinding = 0;
inline constexpr int kEditFinding = 2;
}  // namespace PopupADIFindings
ui::PopupMenuForm& frmZAVPopupADIFindings();

}  // namespace zav
