#pragma once

#include "platform/ui/PopupMenuForm.h"

namespace zav {

// The equipment grid's context menu, the form frmZAVPopupIMTE: 0 "New IMTE
// Item", 2 "Edit IMTE Item", 4 "Send Reminder" with 100 "Selected Item" and
// 101 "All Overdue Items" (hidden), separators between.
struct frmZAVPopupIMTE
{
    static constexpr int kNew = 0;
    static constexpr int kEdit = 2;
    static constexpr int kSendReminder = 4;
    static constexpr int kSelectedItem = 100;
    static constexpr int kAllOverdueItems = 101;

    static ui::PopupMenuForm& instance();
};

}  // namespace zav
