#include "improvements/frmZAVPopupSIR.h"

namespace zav {

PopupMenuForm& frmZAVPopupSIR::instance()
{
    static QPointer<PopupMenuForm> form;
    return KeptPopupForm(form, [] {
        return new PopupMenuForm(QStringLiteral("frmZAVPopupSIR"),
                                 {QStringLiteral("New Improvement Request"), QStringLiteral("-"),
                                  QStringLiteral("Edit Improvement Request"), QStringLiteral("-"),
                                  QStringLiteral("Send All Requests"), QStringLiteral("-"),
                                  QStringLiteral("New Corrective Action")});
    });
}

}  // namespace zav
