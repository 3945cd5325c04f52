/*
 * Builds a menu from a list of captions and turns the user's pick into the text of its index. The
 * constructor adds one action per caption to both the menu and mnushortcut_, in the same order, so
 * an item's index means the same in both. popUp relies on this when it looks up the action the
 * installed chooser returned.
 */
#include "actions/PopupMenuForm.h"

#include "actions/frmZAVPopupActions.h"

#include <QAction>
#include <QMenu>

namespace zav {

PopupMenuForm::PopupMenuForm(const QString& formName, const QStringList& captions)
{
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Form1"));
    mnuMenu_ = new QMenu(QStringLiteral("Menu"), this);
    mnuMenu_->setObjectName(QStringLiteral("mnuMenu"));
    for (int i = 0; i < captions.size(); ++i) {
        const bool separator = captions.at(i) == QLatin1String("-");
        auto* item = new QAction(separator ? QString() : captions.at(i), mnuMenu_);
        item->setObjectName(QStringLiteral("mnushortcut(%1)").arg(i));
        item->setSeparator(separator);
        mnuMenu_->addAction(item);
        mnushortcut_ << item;
    }
}

QAction* PopupMenuForm::mnushortcut(int index) const
{
    return index >= 0 && index < mnushortcut_.size() ? mnushortcut_.at(index) : nullptr;
}

QString PopupMenuForm::popUp(const QPoint& globalPos)
{
    tag_.clear();
    QAction* chosen = popupChooser().choose(*mnuMenu_, globalPos);
    // A dismissed menu gives nullptr, which is not in the list, so the index is -1 and the test
    // below stops before it dereferences chosen.
    const int index = mnushortcut_.indexOf(chosen);
    // Items below 100 only: sub-menu items are handled apart.
    if (index >= 0 && index < 100 && chosen->isEnabled() && chosen->isVisible() && !chosen->isSeparator())
        tag_ = QString::number(index);
    return tag_;
}

void PopupMenuForm::restoreItems()
{
    for (QAction* item : mnushortcut_) {
        item->setEnabled(true);
        item->setVisible(true);
    }
}

}  // namespace zav
