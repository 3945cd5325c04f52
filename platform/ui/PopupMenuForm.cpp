/*
 * Builds context menus as form widgets, pops them up through one replaceable chooser and hands the
 * choice back as index text. popUp gives the menu to whichever chooser sits in a process-wide
 * slot, then tests the returned action again before it writes the tag. The scripted chooser
 * answers from a queue of steps instead of a user and records what each menu offered. Sub-menu
 * items carry their own number and their parent item as dynamic properties, which both popUp and
 * the scripted chooser read.
 */
#include "platform/ui/PopupMenuForm.h"

#include <QAction>
#include <QMenu>

namespace zav::ui {

namespace {

class MenuChooser final : public PopupChooser
{
public:
    QAction* choose(QMenu& menu, const QPoint& globalPos) override { return menu.exec(globalPos); }
};

// Built on first use and returned by reference, so that setPopupChooser can swap its content.
std::unique_ptr<PopupChooser>& chooserSlot()
{
    static std::unique_ptr<PopupChooser> slot = std::make_unique<MenuChooser>();
    return slot;
}

// A caption of "-" counts too, since an action made without the separator flag (addSubItem sets
// none) may still carry it.
bool isSeparator(const QAction* action)
{
    return action->isSeparator() || action->text() == QLatin1String("-");
}

const char* const kSubIndex = "zavSubIndex";

// A sub-menu item counts only while it and its parent item may be chosen.
bool subItemChoosable(const QAction* action)
{
    if (!action->isEnabled() || !action->isVisible())
        return false;
    // An action without the property yields nullptr here and is judged by its own state alone.
    const QAction* parentItem = action->property("zavParentItem").value<QAction*>();
    return !parentItem || (parentItem->isEnabled() && parentItem->isVisible());
}

}  // namespace

PopupChooser& popupChooser()
{
    return *chooserSlot();
}

std::unique_ptr<PopupChooser> setPopupChooser(std::unique_ptr<PopupChooser> next)
{
    // The old chooser is moved out before the slot is refilled, so the caller owns it and the slot
    // is not left empty.
    std::unique_ptr<PopupChooser> previous = std::move(chooserSlot());
    chooserSlot() = next ? std::move(next) : std::make_unique<MenuChooser>();
    return previous;
}

// --- the menu form -------------------------------------------------------------

PopupMenuForm::PopupMenuForm(const QString& formName, const QStringList& captions)
{
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Form1"));
    mnuMenu_ = new QMenu(QStringLiteral("Menu"), this);
    mnuMenu_->setObjectName(QStringLiteral("mnuMenu"));
    for (int i = 0; i < captions.size(); ++i) {
        // A separator takes up an index like any other item: with captions "Open", "-", "Delete",
        // the last one is mnushortcut(2).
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

QAction* PopupMenuForm::addSubItem(int parentIndex, int index, const QString& caption)
{
    QAction* parentItem = mnushortcut(parentIndex);
    if (!parentItem)
        return nullptr;
    // The first sub-item creates the sub-menu; later ones for the same parent join it.
    QMenu* sub = parentItem->menu();
    if (!sub) {
        sub = new QMenu(parentItem->text(), this);
        parentItem->setMenu(sub);
    }
    auto* item = new QAction(caption, sub);
    item->setProperty(kSubIndex, index);
    item->setProperty("zavParentItem", QVariant::fromValue(parentItem));
    sub->addAction(item);
    subItems_.insert(index, item);
    return item;
}

QString PopupMenuForm::popUp(const QPoint& globalPos)
{
    // Cleared first, so that a dismissed menu cannot return the previous choice.
    tag_.clear();
    QAction* chosen = popupChooser().choose(*mnuMenu_, globalPos);
    // A sub-item or nullptr is not in the list and gives -1, which leads to the second branch. An
    // item that only opens a sub-menu sets no tag. The third item gives "2", a sub-item numbered
    // 101 gives "101".
    const int index = mnushortcut_.indexOf(chosen);
    // Items below 100; a sub-menu item by its own number.
    if (index >= 0 && index < 100 && chosen->isEnabled() && chosen->isVisible() && !chosen->isSeparator()
        && !chosen->menu())
        tag_ = QString::number(index);
    else if (chosen && chosen->property(kSubIndex).isValid() && subItemChoosable(chosen))
        tag_ = QString::number(chosen->property(kSubIndex).toInt());
    return tag_;
}

void PopupMenuForm::restoreItems()
{
    for (QAction* item : mnushortcut_) {
        item->setEnabled(true);
        item->setVisible(true);
    }
}

// --- the scripted chooser -------------------------------------------------------

ScriptedPopupChooser& ScriptedPopupChooser::queueChoice(int index)
{
    plan_.push_back(index);
    return *this;
}

ScriptedPopupChooser& ScriptedPopupChooser::queueDismiss()
{
    plan_.push_back(-1);
    return *this;
}

// Takes one step of the plan per menu. The offered items are recorded before the step is judged,
// so a refused or dismissed popup is still logged.
QAction* ScriptedPopupChooser::choose(QMenu& menu, const QPoint& globalPos)
{
    Popup popup;
    popup.menu = menu.objectName();
    popup.position = globalPos;
    const QList<QAction*> actions = menu.actions();
    for (const QAction* action : actions)
        popup.items << Item{isSeparator(action) ? QStringLiteral("-") : action->text(), action->isEnabled(),
                            action->isVisible()};
    QAction* result = nullptr;
    if (plan_.empty()) {
        ranDry_ = true;
        errors_ << QStringLiteral("menu %1 popped up with the plan empty").arg(popup.menu);
    } else {
        const int index = plan_.front();
        plan_.pop_front();
        // From 100 on, the step names a sub-item directly and is looked up in the sub-menus of
        // this menu's items; smaller numbers are positions in the menu itself. An item without the
        // property reads as 0 and so never matches.
        if (index >= 100) {
            QAction* action = nullptr;
            for (QAction* item : actions)
                if (item->menu())
                    for (QAction* sub : item->menu()->actions())
                        if (sub->property(kSubIndex).toInt() == index)
                            action = sub;
            if (!action)
                errors_ << QStringLiteral("menu %1 has no sub-item %2").arg(popup.menu).arg(index);
            else if (!subItemChoosable(action))
                errors_ << QStringLiteral("sub-item %1 of menu %2 cannot be chosen").arg(index).arg(popup.menu);
            else
                result = action;
        } else if (index >= 0) {
            QAction* action = index < actions.size() ? actions.at(index) : nullptr;
            if (!action)
                errors_ << QStringLiteral("menu %1 has no item %2").arg(popup.menu).arg(index);
            else if (isSeparator(action) || !action->isEnabled() || !action->isVisible())
                errors_ << QStringLiteral("item %1 of menu %2 cannot be chosen").arg(index).arg(popup.menu);
            else
                result = action;
        }
    }
    popup.chosen = !result ? -1
                   : result->property(kSubIndex).isValid() ? result->property(kSubIndex).toInt()
                                                           : int(actions.indexOf(result));
    // Logged before the recursion, so a parent menu comes ahead of its sub-menu in popups_. Inside
    // an opened sub-menu the next step is a position again: the steps 3, 0 open item 3 and choose
    // its first sub-item.
    popups_ << popup;
    // An item with a sub-menu opens it: the next step chooses in it.
    if (result && result->menu())
        return choose(*result->menu(), globalPos);
    return result;
}

ScopedScriptedPopupChooser::ScopedScriptedPopupChooser()
{
    auto scripted = std::make_unique<ScriptedPopupChooser>();
    // The raw pointer is kept because ownership moves into the slot on the next line.
    scripted_ = scripted.get();
    previous_ = setPopupChooser(std::move(scripted));
}

// Putting the previous chooser back drops the scripted one, so references from get() end here.
// Nested scopes must end in reverse order.
ScopedScriptedPopupChooser::~ScopedScriptedPopupChooser()
{
    setPopupChooser(std::move(previous_));
}

}  // namespace zav::ui
