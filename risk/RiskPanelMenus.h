#pragma once

#include "platform/ui/PopupMenuForm.h"

// The context menus of the risk panel's register and impacts grids (the
// actions grid uses frmZAVPopupActions).
namespace zav {

// frmZAVPopupRisk: 0 "New Risk/Opportunity", 2 "Edit Risk/Opportunity",
// 4 "New Impact", 6 "New Corrective Action", separators between.
struct RiskMenu
{
    static constexpr int kNew = 0;
    static constexpr int kEdit = 2;
    static constexpr int kNewImpact = 4;
    static constexpr int kNewAction = 6;
};
ui::PopupMenuForm& frmZAVPopupRisk();

// frmZAVPopupRiskImpacts: 0 "New Impact", 2 "Edit Impact", 4 "Delete
// Impact", separators between.
struct RiskImpactsMenu
{
    static constexpr int kNew = 0;
    static constexpr int kEdit = 2;
    static constexpr int kDelete = 4;
};
ui::PopupMenuForm& frmZAVPopupRiskImpacts();

}  // namespace zav
