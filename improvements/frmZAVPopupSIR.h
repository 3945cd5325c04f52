#pragma once

#include "platform/ui/PopupMenuForm.h"

namespace zav {

// The register grid's context menu, the form frmZAVPopupSIR: 0 "New
// Improvement Request", 2 "Edit Improvement Request", 4 "Send All Requests",
// 6 "New Corrective Action", separators between.
struct frmZAVPopupSIR
{
    static constexpr int kNew = 0;
    static constexpr int kEdit = 2;
    static constexpr int kSendAll = 4;
    static constexpr int kNewAction = 6;
    static constexpr int kItemCount = 7;

    static ui::PopupMenuForm& instance();
};

}  // namespace zav
