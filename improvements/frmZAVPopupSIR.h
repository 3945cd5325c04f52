#pragma once

#include "actions/PopupMenuForm.h"

namespace zav {

// The register grid's context menu: mnushortcut(0..6): 0 "New Improvement
// Request", 2 "Edit Improvement Request", 4 "Send All Requests", 6 "New
// Corrective Action", separators between.
class frmZAVPopupSIR final : public PopupMenuForm
{
    Q_OBJECT

public:
    static constexpr int kNew = 0;
    static constexpr int kEdit = 2;
    static constexpr int kSendAll = 4;
    static constexpr int kNewAction = 6;
    static constexpr int kItemCount = 7;

    static frmZAVPopupSIR& instance();

private:
    frmZAVPopupSIR();
};

}  // namespace zav
