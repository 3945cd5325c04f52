#include "surveillance/SurveillancePopups.h"

#include <QAction>

namespace zav {

PopupMenuForm& frmZAVPopupADI()
{
    static PopupMenuForm* form = [] {
        auto* f = new PopupMenuForm(QStringLiteral("frmZAVPopupADI"),
                                    {QStringLiteral("New Surveillance Activity"), QStringLiteral("-"),
                                     QStringLiteral("Edit Surveillance Activity"), QStringLiteral("-"),
                                     QStringLiteral("New Finding"), QStringLiteral("-"),
                                     QStringLiteral("Advance Surveillance Plan"), QStringLiteral("-"),
                                     QStringLiteral("Send Appointments")});
        f->mnushortcut(7)->setVisible(false);
        f->mnushortcut(PopupADI::kSendAppointments)->setVisible(false);
        return f;
    }();
    return *form;
}

PopupMenuForm& frmZAVPopupADIFindings()
{
    static PopupMenuForm* form = new PopupMenuForm(
        QStringLiteral("frmZAVPopupADIFindings"),
        {QStringLiteral("New Finding"), QStringLiteral("-"), QStringLiteral("Edit Finding")});
    return *form;
}

}  // namespace zav
