// What the action dialog's boxes do with keys: the characters the person
// and address boxes refuse, the kind of the last key in Action Required and
// the work on a key's release.
#include "actionservice/frmZAVDetailsActions.h"

#include "actionservice/ActionDetailsRules.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zav {

// True refuses the key. A code of 0 or more is a typed character; keys that type none, such as
// arrows, give a negative code and pass in either box.
bool frmZAVDetailsActions::filterKey(QObject* watched, QKeyEvent* key)
{
    const int code = ui::typedCharCode(key);
    if (watched == txtIssuedTo_)
        return code >= 0 && !AssigneeAcceptsChar(code);
    if (watched == txtEmailContact_)
        return code >= 0 && !EmailContactAcceptsChar(code);
    return false;
}

// Runs on the press, before the box has taken the key, so that the textChanged handler set in
// build() finds detailsKey_ ready. Backspace gives 2, a letter 1, an arrow key 0.
void frmZAVDetailsActions::afterKey(QObject* watched, QKeyEvent* key)
{
    const int code = ui::typedCharCode(key);
    if (watched == txtDetails_) {
        if (txtDetails_->isReadOnly())
            detailsKey_ = 0;
        else
            detailsKey_ = ui::isDeleteKey(key->key()) ? 2 : (code >= 0 ? 1 : 0);
    }
}

bool frmZAVDetailsActions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !cycle_->loading()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (filterKey(watched, key)) {
            QApplication::beep();
            // True swallows the event, so the refused character never reaches the box.
            return true;
        }
        afterKey(watched, key);
        return false;
    }
    if (event->type() == QEvent::KeyRelease && !cycle_->loading()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key sends repeated releases; only the real one counts.
        if (key->isAutoRepeat())
            return false;
        if (watched == txtActionReply_) {
            // The closing date follows the check box only once an editable reply has text.
            if (!txtActionReply_->toPlainText().isEmpty() && !txtActionReply_->isReadOnly()) {
                dtpClosedOn_->setVisible(chkActionClosed_->isChecked());
                dtpClosedOn_->setEnabled(chkActionClosed_->isChecked());
            }
        } else if (watched == txtDetails_) {
            // Text changes made after the release then count as no key's work, and the textChanged
            // handler skips them.
            detailsKey_ = 0;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zav
