#include "improvements/frmZAVPopupSIR.h"

namespace zav {

frmZAVPopupSIR& frmZAVPopupSIR::instance()
{
    static frmZAVPopupSIR* form = new frmZAVPopupSIR;
    return *form;
}

frmZAVPopupSIR::frmZAVPopupSIR()
    : PopupMenuForm(QStringLiteral("frmZAVPopupSIR"),
                    {QStringLiteral("New Improvement Request"), QStringLiteral("-"),
                     QStringLiteral("Edit Improvement Request"), QStringLiteral("-"), QStringLiteral("Send All Requests"),
                     QStringLiteral("-"), QStringLiteral("New Corrective Action")})
{
}

}  // namespace zav
