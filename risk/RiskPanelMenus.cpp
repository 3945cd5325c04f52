/*
 * Builds the risk panel's two context menus, each on its first call and kept from then on, with
 * captions placed so that their positions, counting separators, equal the constants in RiskMenu
 * and RiskImpactsMenu; reordering a list shifts every command.
 */
#include "risk/RiskPanelMenus.h"

namespace zav {

ui::PopupMenuForm& frmZAVPopupRisk()
{
    static ui::PopupMenuForm* form = new ui::PopupMenuForm(
        QStringLiteral("frmZAVPopupRisk"),
        {QStringLiteral("New Risk/Opportunity"), QStringLiteral("-"), QStringLiteral("Edit Risk/Opportunity"),
         QStringLiteral("-"), QStringLiteral("New Impact"), QStringLiteral("-"), QStringLiteral("New Corrective Action")});
    return *form;
}

ui::PopupMenuForm& frmZAVPopupRiskImpacts()
{
    static ui::PopupMenuForm* form =
        new ui::PopupMenuForm(QStringLiteral("frmZAVPopupRiskImpacts"),
                          {QStringLiteral("New Impact"), QStringLiteral("-"), QStringLiteral("Edit Impact"),
                           QStringLiteral("-"), QStringLiteral("Delete Impact")});
    return *form;
}

}  // namespace zav
