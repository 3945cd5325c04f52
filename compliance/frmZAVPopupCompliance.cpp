/*
 * Hands out the compliance grid's context menu through one static QPointer, which callers share
 * and which turns null once the form is destroyed.
 */
#include "compliance/frmZAVPopupCompliance.h"

namespace zav {

ui::PopupMenuForm& frmZAVPopupCompliance::instance()
{
    static QPointer<ui::PopupMenuForm> form;
    return ui::KeptPopupForm(form, [] {
        return new ui::PopupMenuForm(QStringLiteral("frmZAVPopupCompliance"),
                                     {QStringLiteral("Update Response"), QStringLiteral("-"),
                                      QStringLiteral("Export Matrix")});
    });
}

}  // namespace zav
