/*
 * Builds the two context menus on first use and keeps them for the rest of the run, with
 * separators counted as items, so inserting or removing an entry shifts the numbers in the header.
 */
#include "surveillance/SurveillancePopups.h"

#include <QAction>

namespace zav {

ui::PopupMenuForm& frmZAVPopupADI()
{
    static ui::PopupMenuForm* form = [] {
        auto* f = new ui::PopupMenuForm(QStringLiteral("frmZAVPopupADI"),
                                    {QStringLiteral("New Surveillance Activity"), QStringLiteral("-"),
                                     QStringLiteral("Edit Surveillance Activity"), QStringLiteral("-"),
                                     QStringLiteral("New Finding"), QStringLiteral("-"),
                                     QStringLiteral("Advance Surveillance Plan"), QStringLiteral("-"),
                                     QStringLiteral("Send Appointments")});
        // Hidden items keep their place in the list, so the panel can still address item 8 when it
        // disables and enables entries.
        f->mnushortcut(7)->setVisible(false);
        f->mnushortcut(PopupADI::kSendAppointments)->setVisible(false);
        return f;
    }();
    return *form;
}

ui::PopupMenuForm& frmZAVPopupADIFindings()
{
    static ui::PopupMenuForm* form = new ui::PopupMenuForm(
        QStringLiteral("frmZAVPopupADIFindings"),
        {QStringLiteral("New Finding"), QStringLiteral("-"), QStringLiteral("Edit Finding")});
    return *form;
}

}  // namespace zav
