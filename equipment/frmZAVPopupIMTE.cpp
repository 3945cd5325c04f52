/*
 * Keeps one popup form for the equipment grid and gives KeptPopupForm the builder that fills it
 * with its items and sub-items.
 */
#include "equipment/frmZAVPopupIMTE.h"

#include <QAction>

namespace zav {

ui::PopupMenuForm& frmZAVPopupIMTE::instance()
{
    // QPointer turns null when the form is destroyed, so no dangling pointer is left here.
    static QPointer<ui::PopupMenuForm> form;
    return KeptPopupForm(form, [] {
        // A caption's place in this list is its item number, so inserting one shifts kEdit and
        // kSendReminder.
        auto* popup = new ui::PopupMenuForm(QStringLiteral("frmZAVPopupIMTE"),
                                            {QStringLiteral("New IMTE Item"), QStringLiteral("-"),
                                             QStringLiteral("Edit IMTE Item"), QStringLiteral("-"),
                                             QStringLiteral("Send Reminder")});
        popup->addSubItem(kSendReminder, kSelectedItem, QStringLiteral("Selected Item"))
            ->setObjectName(QStringLiteral("mnuItemReminder(100)"));
        QAction* all = popup->addSubItem(kSendReminder, kAllOverdueItems, QStringLiteral("All Overdue Items"));
        all->setObjectName(QStringLiteral("mnuItemReminder(101)"));
        all->setVisible(false);
        return popup;
    });
}

}  // namespace zav
