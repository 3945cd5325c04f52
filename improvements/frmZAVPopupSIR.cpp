/*
 * Supplies one shared context menu form, whose entries, separators included, must keep the order
 * of the index constants in frmZAVPopupSIR.
 */
#include "improvements/frmZAVPopupSIR.h"

namespace zav {

ui::PopupMenuForm& frmZAVPopupSIR::instance()
{
    // QPointer becomes null when the form is destroyed, so no dangling pointer is kept.
    static QPointer<ui::PopupMenuForm> form;
    return ui::KeptPopupForm(form, [] {
        return new ui::PopupMenuForm(QStringLiteral("frmZAVPopupSIR"),
                                 {QStringLiteral("New Improvement Request"), QStringLiteral("-"),
                                  QStringLiteral("Edit Improvement Request"), QStringLiteral("-"),
                                  QStringLiteral("Send All Requests"), QStringLiteral("-"),
                                  QStringLiteral("New Corrective Action")});
    });
}

}  // namespace zav
