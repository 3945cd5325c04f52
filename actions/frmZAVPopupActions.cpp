/*
 * Pops up the context menu of the actions grids and reports which item was chosen.
 * PopUpActionsMenu resets the one shared form, applies the calling grid's captions and flags, lets
 * popUp ask the installed chooser, and resets the form again. The chooser lives in a single static
 * slot that starts with one running the real menu. ScriptedPopupChooser answers from a queue
 * instead and records what it was offered; its scoped holder puts it in the slot and later
 * restores the previous chooser.
 */
#include "actions/frmZAVPopupActions.h"

#include <QAction>
#include <QMenu>

namespace zav {

namespace {

const char* const kCaptions[frmZAVPopupActions::kItemCount] = {
    "New Corrective Action", "-", "Edit Corrective Action", "-", "Send All Actions"};

class MenuChooser final : public PopupChooser
{
public:
    QAction* choose(QMenu& menu, const QPoint& globalPos) override { return menu.exec(globalPos); }
};

std::unique_ptr<PopupChooser>& chooserSlot()
{
    static std::unique_ptr<PopupChooser> slot = std::make_unique<MenuChooser>();
    return slot;
}

QStringList standardCaptions()
{
    QStringList captions;
    for (const char* caption : kCaptions)
        captions << QString::fromLatin1(caption);
    return captions;
}

bool isSeparator(const QAction* action)
{
    return action->isSeparator() || action->text() == QLatin1String("-");
}

}  // namespace

PopupChooser& popupChooser()
{
    return *chooserSlot();
}

std::unique_ptr<PopupChooser> setPopupChooser(std::unique_ptr<PopupChooser> next)
{
    std::unique_ptr<PopupChooser> previous = std::move(chooserSlot());
    // The slot is refilled before returning, because popupChooser() dereferences it without a
    // check.
    chooserSlot() = next ? std::move(next) : std::make_unique<MenuChooser>();
    return previous;
}

// --- the form -----------------------------------------------------------------

frmZAVPopupActions& frmZAVPopupActions::instance()
{
    // A QPointer turns null when its form is destroyed, so no dangling pointer is kept here.
    static QPointer<frmZAVPopupActions> form;
    return KeptPopupForm(form, [] { return new frmZAVPopupActions(); });
}

frmZAVPopupActions::frmZAVPopupActions() : PopupMenuForm(QStringLiteral("frmZAVPopupActions"), standardCaptions()) {}

// Hides the base method, which is not virtual: a call through a PopupMenuForm reference runs the
// base version and leaves captions and Tag as they are.
void frmZAVPopupActions::restoreItems()
{
    for (int i = 0; i < kItemCount; ++i) {
        QAction* item = mnushortcut(i);
        // Separators keep the empty text the constructor gave them; kCaptions would put "-" on
        // them.
        if (!item->isSeparator())
            item->setText(QString::fromLatin1(kCaptions[i]));
        item->setEnabled(true);
        item->setVisible(true);
    }
    setTag(QString());
}

int PopUpActionsMenu(const QPoint& globalPos, const PopupActionsItems& items)
{
    frmZAVPopupActions& form = frmZAVPopupActions::instance();
    form.restoreItems();
    if (!items.newCaption.isEmpty())
        form.mnushortcut(frmZAVPopupActions::kNew)->setText(items.newCaption);
    if (!items.editCaption.isEmpty())
        form.mnushortcut(frmZAVPopupActions::kEdit)->setText(items.editCaption);
    form.mnushortcut(frmZAVPopupActions::kNew)->setEnabled(items.canNew);
    form.mnushortcut(frmZAVPopupActions::kEdit)->setEnabled(items.canEdit);
    form.mnushortcut(frmZAVPopupActions::kSendAll)->setEnabled(items.canSend);
    // Item 3 is the separator above Send All Actions and is hidden with it, so no line is left at
    // the menu's end.
    form.mnushortcut(3)->setVisible(items.showSend);
    form.mnushortcut(frmZAVPopupActions::kSendAll)->setVisible(items.showSend);

    bool ok = false;
    // Choosing Edit gives "2" and so 2. A dismissed menu gives "", for which toInt clears ok; the
    // flag is needed because toInt then returns 0, which is also the index of New.
    const int chosen = form.popUp(globalPos).toInt(&ok);
    form.restoreItems();
    return ok ? chosen : -1;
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
        if (index >= 0) {
            QAction* action = index < actions.size() ? actions.at(index) : nullptr;
            if (!action)
                errors_ << QStringLiteral("menu %1 has no item %2").arg(popup.menu).arg(index);
            else if (isSeparator(action) || !action->isEnabled() || !action->isVisible())
                errors_ << QStringLiteral("item %1 of menu %2 cannot be chosen").arg(index).arg(popup.menu);
            else
                result = action;
        }
    }
    // A refused step is recorded as -1, just like a planned dismissal; only errors_ tells them
    // apart.
    popup.chosen = result ? int(actions.indexOf(result)) : -1;
    popups_ << popup;
    return result;
}

ScopedScriptedPopupChooser::ScopedScriptedPopupChooser()
{
    auto scripted = std::make_unique<ScriptedPopupChooser>();
    // The raw pointer is taken before ownership moves to the slot, so it is valid only while this
    // chooser stays installed.
    scripted_ = scripted.get();
    previous_ = setPopupChooser(std::move(scripted));
}

ScopedScriptedPopupChooser::~ScopedScriptedPopupChooser()
{
    // Destroys the scripted chooser, as the returned pointer is dropped. Nested holders must end
    // in reverse order, because each restores the chooser it found.
    setPopupChooser(std::move(previous_));
}

}  // namespace zav
