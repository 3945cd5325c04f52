/*
 * Keeps one context menu for the actions grids and lends it out call by call. PopUpActionsMenu()
 * restores the standard items, applies the caller's changes, shows the menu, and restores again,
 * so no grid sees what another one changed.
 */
#include "actionservice/frmZAVPopupActions.h"

#include <QAction>
#include <QMenu>

namespace zav {

namespace {

// The positions must agree with kNew, kEdit and kSendAll; "-" marks a separator.
const char* const kCaptions[frmZAVPopupActions::kItemCount] = {
    "New Corrective Action", "-", "Edit Corrective Action", "-", "Send All Actions"};

QStringList standardCaptions()
{
    QStringList captions;
    for (const char* caption : kCaptions)
        captions << QString::fromLatin1(caption);
    return captions;
}

}  // namespace

// --- the form -----------------------------------------------------------------

frmZAVPopupActions& frmZAVPopupActions::instance()
{
    // A QPointer turns null if the form is deleted, so a dead form is never mistaken for a kept
    // one.
    static QPointer<frmZAVPopupActions> form;
    return ui::KeptPopupForm(form, [] { return new frmZAVPopupActions(); });
}

frmZAVPopupActions::frmZAVPopupActions() : ui::PopupMenuForm(QStringLiteral("frmZAVPopupActions"), standardCaptions()) {}

void frmZAVPopupActions::restoreItems()
{
    for (int i = 0; i < kItemCount; ++i) {
        QAction* item = mnushortcut(i);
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
    // Item 3 is the line above "Send All Actions"; hidden with it, it leaves no stray line at the
    // end.
    form.mnushortcut(3)->setVisible(items.showSend);
    form.mnushortcut(frmZAVPopupActions::kSendAll)->setVisible(items.showSend);

    bool ok = false;
    // A dismissed menu gives no number, and toInt() then returns 0, which is also kNew. Only ok
    // tells the two apart.
    const int chosen = form.popUp(globalPos).toInt(&ok);
    form.restoreItems();
    return ok ? chosen : -1;
}

}  // namespace zav
