#pragma once

#include "platform/ui/PopupMenuForm.h"

namespace zav {

// The context menus of the objectives and meetings grids: the forms
// frmZAVPopupObjectives ("New Objective", "-", "Edit Objective") and
// frmZAVPopupReview ("New Meeting", "-", "Edit Meeting").
struct ReviewPopupForm
{
    static constexpr int kNew = 0;
    static constexpr int kEdit = 2;
    static constexpr int kItemCount = 3;

    static ui::PopupMenuForm& objectives();
    static ui::PopupMenuForm& meetings();
};

}  // namespace zav
