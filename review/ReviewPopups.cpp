#include "review/ReviewPopups.h"

#include "actions/frmZAVPopupActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace zav {

namespace {

ReviewPopupForm& form(QPointer<ReviewPopupForm>& slot, ReviewPopupForm* (*make)())
{
    // Recreated should anything have deleted it (tests close every window).
    if (!slot) {
        slot = make();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, slot.data(), &QObject::deleteLater);
    }
    return *slot;
}

}  // namespace

ReviewPopupForm& ReviewPopupForm::objectives()
{
    static QPointer<ReviewPopupForm> slot;
    return form(slot, [] { return new ReviewPopupForm(QStringLiteral("frmZAVPopupObjectives"), QStringLiteral("Objective")); });
}

ReviewPopupForm& ReviewPopupForm::meetings()
{
    static QPointer<ReviewPopupForm> slot;
    return form(slot, [] { return new ReviewPopupForm(QStringLiteral("frmZAVPopupReview"), QStringLiteral("Meeting")); });
}

ReviewPopupForm::ReviewPopupForm(const QString& formName, const QString& item)
{
    setObjectName(formName);
    mnuMenu_ = new QMenu(this);
    mnuMenu_->setObjectName(QStringLiteral("mnuMenu"));
    const QString captions[kItemCount] = {QStringLiteral("New ") + item, QStringLiteral("-"),
                                          QStringLiteral("Edit ") + item};
    for (int i = 0; i < kItemCount; ++i) {
        auto* action = new QAction(captions[i], mnuMenu_);
        action->setObjectName(QStringLiteral("mnushortcut(%1)").arg(i));
        action->setSeparator(i == 1);
        mnuMenu_->addAction(action);
        mnushortcut_ << action;
    }
}

QAction* ReviewPopupForm::mnushortcut(int index) const
{
    return index >= 0 && index < mnushortcut_.size() ? mnushortcut_.at(index) : nullptr;
}

QString ReviewPopupForm::popUp(const QPoint& globalPos)
{
    tag_.clear();
    QAction* chosen = popupChooser().choose(*mnuMenu_, globalPos);
    const int index = mnushortcut_.indexOf(chosen);
    if (index >= 0 && chosen->isEnabled() && chosen->isVisible() && !chosen->isSeparator())
        tag_ = QString::number(index);
    return tag_;
}

}  // namespace zav
