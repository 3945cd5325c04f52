#include "review/ReviewPopups.h"

namespace zav {

namespace {

PopupMenuForm* newItemMenu(const QString& formName, const QString& item)
{
    return new PopupMenuForm(formName, {QStringLiteral("New ") + item, QStringLiteral("-"), QStringLiteral("Edit ") + item});
}

}  // namespace

PopupMenuForm& ReviewPopupForm::objectives()
{
    static QPointer<PopupMenuForm> form;
    return KeptPopupForm(form, [] { return newItemMenu(QStringLiteral("frmZAVPopupObjectives"), QStringLiteral("Objective")); });
}

PopupMenuForm& ReviewPopupForm::meetings()
{
    static QPointer<PopupMenuForm> form;
    return KeptPopupForm(form, [] { return newItemMenu(QStringLiteral("frmZAVPopupReview"), QStringLiteral("Meeting")); });
}

}  // namespace zav
