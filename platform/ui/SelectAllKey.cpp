/*
 * Filters the application's events and carries out Select All itself when the key goes to a box
 * that can do it. One stroke may arrive as three events: the shortcut override is accepted so that
 * the key comes on as a press, the press selects the text, and the release is swallowed. Keys for
 * other objects pass through unchanged.
 */
#include "platform/ui/SelectAllKey.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zav::ui {

namespace {

// The box's own Select All, when the object is a box that has one.
bool selectAllOf(QObject* object, bool apply)
{
    // With apply false this only tells whether the object qualifies, so the filter can ask on an
    // override or a release without touching the selection.
    if (auto* line = qobject_cast<QLineEdit*>(object)) {
        if (apply)
            line->selectAll();
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(object)) {
        if (apply)
            plain->selectAll();
        return true;
    }
    if (auto* rich = qobject_cast<QTextEdit*>(object)) {
        if (apply)
            rich->selectAll();
        return true;
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(object)) {
        if (apply)
            spin->selectAll();
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(object); combo && combo->isEditable() && combo->lineEdit()) {
        if (apply)
            combo->lineEdit()->selectAll();
        return true;
    }
    return false;
}

class SelectAllFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The type test must come first, as the cast to QKeyEvent is valid only for these three
        // types.
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride)
            && watched->isWidgetType()
            && static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll) && selectAllOf(watched, false)) {
            // The override keeps a menu's shortcut from taking the key.
            if (type == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            // Its release typed nothing either: no key-up handler sees it.
            if (type == QEvent::KeyPress)
                selectAllOf(watched, true);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void installSelectAllKey(QApplication& app)
{
    static const char* const kInstalled = "zavSelectAllKey";
    if (app.property(kInstalled).toBool())
        return;
    // The mark sits on the application object, and the filter is its child, so both end with it.
    app.setProperty(kInstalled, true);
    app.installEventFilter(new SelectAllFilter(&app));
}

}  // namespace zav::ui
