#include "risk/RiskPanelMenus.h"

namespace zav {

PopupMenuForm& frmZAVPopupRisk()
{
    static PopupMenuForm* form = new PopupMenuForm(
        QStringLiteral("frmZAVPopupRisk"),
        {QStringLiteral("New Risk/Opportunity"), QStringLiteral("-"), QStringLiteral("Edit Risk/Opportunity"),
         QStringLiteral("-"), QStringLiteral("New Impact"), QStringLiteral("-"), QStringLiteral("New Corrective Action")});
    return *form;
}

PopupMenuForm& frmZAVPopupRiskImpacts()
{
    static PopupMenuForm* form =
        new PopupMenuForm(QStringLiteral("frmZAVPopupRiskImpacts"),
                          {QStringLiteral("New Impact"), QStringLiteral("-"), QStringLiteral("Edit Impact"),
                           QStringLiteral("-"), QStringLiteral("Delete Impact")});
    return *form;
}

}  // namespace zav
