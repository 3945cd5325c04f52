#pragma once

#include "platform/ui/PopupMenuForm.h"

namespace zav {

// The compliance grid's context menu, the form frmZAVPopupCompliance: 0
// "Update Response", a separator, 2 "Export Matrix".
struct frmZAVPopupCompliance
{
    static constexpr int kUpdateResponse = 0;
    static constexpr int kExportMatrix = 2;

    static ui::PopupMenuForm& instance();
};

}  // namespace zav
