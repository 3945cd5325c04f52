/*
 * Builds one shared popup menu on first use and hides its last entry.
 */
#include "incidents/frmZAVPopupHSE.h"

#include <QAction>

namespace zav {

frmZAVPopupHSE& frmZAVPopupHSE::instance()
{
    static frmZAVPopupHSE* form = new frmZAVPopupHSE;
    return *form;
}

// Separators take an index too, so the order here must match kNew 0, kEdit 2, kNewAction 4 and
// kViewActions 5.
frmZAVPopupHSE::frmZAVPopupHSE()
    : ui::PopupMenuForm(QStringLiteral("frmZAVPopupHSE"),
                    {QStringLiteral("New Accident/Incident/Hazard"), QStringLiteral("-"),
                     QStringLiteral("Edit Accident/Incident/Hazard"), QStringLiteral("-"),
                     QStringLiteral("New Corrective Action"), QStringLiteral("View Related Actions")})
{
    mnushortcut(kViewActions)->setVisible(false);
}

}  // namespace zav
