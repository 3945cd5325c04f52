#pragma once

#include "platform/ui/PopupMenuForm.h"

namespace zav {

// The incident grid's context menu: mnushortcut(0..5): 0 "New
// Accident/Incident/Hazard", 2 "Edit Accident/Incident/Hazard", 4 "New
// Corrective Action", separators 1 and 3, 5 "View Related Actions" hidden.
class frmZAVPopupHSE final : public ui::PopupMenuForm
{
    Q_OBJECT

public:
    static constexpr int kNew = 0;
    static constexpr int kEdit = 2;
    static constexpr int kNewAction = 4;
    static constexpr int kViewActions = 5;
    static constexpr int kItemCount = 6;

    static frmZAVPopupHSE& instance();

private:
    frmZAVPopupHSE();
};

}  // namespace zav
