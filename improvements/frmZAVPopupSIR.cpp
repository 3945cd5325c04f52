#include "improvements/frmZAVPopupSIR.h"

#include "actions/frmZAVPopupActions.h"

#include <QAction>
#include <QMenu>

namespace zav {

namespace {

constexpr const char* kCaptions[frmZAVPopupSIR::kItemCount] = {
    "New Improvement Request", "-", "Edit Improvement Request", "-", "Send All Requests", "-",
    "New Corrective Action"};

}  // namespace

frmZAVPopupSIR& frmZAVPopupSIR::instance()
{
    static frmZAVPopupSIR* form = new frmZAVPopupSIR;
    return *form;
}

frmZAVPopupSIR::frmZAVPopupSIR()
{
    setObjectName(QStringLiteral("frmZAVPopupSIR"));
    mnuMenu_ = new QMenu(this);
    mnuMenu_->setObjectName(QStringLiteral("mnuMenu"));
    for (int i = 0; i < kItemCount; ++i) {
        auto* item = new QAction(QString::fromLatin1(kCaptions[i]), mnuMenu_);
        item->setObjectName(QStringLiteral("mnushortcut(%1)").arg(i));
        item->setSeparator(i % 2 == 1);
        mnuMenu_->addAction(item);
        mnushortcut_ << item;
    }
}

QAction* frmZAVPopupSIR::mnushortcut(int index) const
{
    return index >= 0 && index < mnushortcut_.size() ? mnushortcut_.at(index) : nullptr;
}

QString frmZAVPopupSIR::popUp(const QPoint& globalPos)
{
    tag_.clear();
    QAction* chosen = popupChooser().choose(*mnuMenu_, globalPos);
    const int index = mnushortcut_.indexOf(chosen);
    if (index >= 0 && chosen->isEnabled() && chosen->isVisible() && !chosen->isSeparator())
        tag_ = QString::number(index);
    return tag_;
}

}  // namespace zav
