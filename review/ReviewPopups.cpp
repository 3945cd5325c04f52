/*
 * Supplies the context menus of two grids, each created through KeptPopupForm and kept for later
 * calls.
 */
#include "review/ReviewPopups.h"

namespace zav {

namespace {

// The separator takes index 1, which is why kEdit is 2.
ui::PopupMenuForm* newItemMenu(const QString& formName, const QString& item)
{
    return new ui::PopupMenuForm(formName, {QStringLiteral("New ") + item, QStringLiteral("-"), QStringLiteral("Edit ") + item});
}

}  // namespace

ui::PopupMenuForm& ReviewPopupForm::objectives()
{
    // QPointer becomes null by itself if the form is destroyed.
    static QPointer<ui::PopupMenuForm> form;
    return ui::KeptPopupForm(form, [] { return newItemMenu(QStringLiteral("frmZAVPopupObjectives"), QStringLiteral("Objective")); });
}

ui::PopupMenuForm& ReviewPopupForm::meetings()
{
    static QPointer<ui::PopupMenuForm> form;
    return ui::KeptPopupForm(form, [] { return newItemMenu(QStringLiteral("frmZAVPopupReview"), QStringLiteral("Meeting")); });
}

}  // namespace zav
