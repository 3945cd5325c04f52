/*
 * Free functions that read the chosen row of a combo, apply a lock table to a form and fill or
 * watch text boxes. They keep no state of their own: what they change lives in the widgets passed
 * in.
 */
#include "platform/ui/DetailsInputs.h"

#include "platform/ui/DataCombo.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QTableView>

namespace zav::ui {

int comboNumber(const DataCombo* list, const QString& column)
{
    const int row = list->currentRow();
    if (row < 0)
        return 0;
    bool ok = false;
    // " 42 " gives 42, but "12.5" fails toInt and gives 0, so a caller cannot tell a stored 0 from
    // a cell that is no whole number.
    const int value = list->cellText(row, column).trimmed().toInt(&ok);
    return ok ? value : 0;
}

void applyInputLocks(QWidget* form, const QList<InputLockEntry>& locks)
{
    for (const InputLockEntry& lock : locks) {
        QWidget* control = form->findChild<QWidget*>(lock.control);
        if (!control)
            continue;
        switch (lock.state) {
        case InputLock::On: control->setEnabled(true); break;
        case InputLock::Off: control->setEnabled(false); break;
        case InputLock::Editable:
        case InputLock::Locked:
            // Only these two kinds of box have their read-only state set; another kind of control
            // is left as it is.
            if (auto* area = qobject_cast<QPlainTextEdit*>(control))
                area->setReadOnly(lock.state == InputLock::Locked);
            else if (auto* line = qobject_cast<QLineEdit*>(control))
                line->setReadOnly(lock.state == InputLock::Locked);
            break;
        case InputLock::Unchanged: break;
        }
    }
}

bool refusedWhileReadOnly(const QKeyEvent* key)
{
    // Code 3 is the control character that Ctrl+C types. A negative code is refused only for a
    // delete key.
    const int code = typedCharCode(key);
    return (code >= 0 && code != 3) || isDeleteKey(key->key());
}

void putLineOnTop(QPlainTextEdit* box, QString storedLine)
{
    // The last two characters are cut unseen, so the line must really end in CR LF or it loses
    // text.
    storedLine.chop(2);
    box->setPlainText(storedLine + QLatin1Char('\n') + box->toPlainText());
}

QString chosenCell(const DataCombo* list, const QString& column)
{
    const int row = list->currentRow();
    return row >= 0 ? list->cellText(row, column) : QString();
}

void onEditableChange(QObject* context, std::initializer_list<QPlainTextEdit*> boxes, const std::function<void()>& then)
{
    for (QPlainTextEdit* box : boxes)
        QObject::connect(box, &QPlainTextEdit::textChanged, context, [box, then] {
            // Read-only is tested at each change, not when connecting, so a box locked or unlocked
            // later is treated by its state at that moment.
            if (!box->isReadOnly())
                then();
        });
}

void onEditableChange(QObject* context, std::initializer_list<QLineEdit*> boxes, const std::function<void()>& then)
{
    for (QLineEdit* box : boxes)
        QObject::connect(box, &QLineEdit::textChanged, context, [box, then] {
            if (!box->isReadOnly())
                then();
        });
}

void showColumnFirst(DataCombo* list, const QString& column)
{
    if (auto* view = qobject_cast<QTableView*>(list->view())) {
        QHeaderView* columns = view->horizontalHeader();
        // moveSection() counts in places on screen, so the column's index is first turned into its
        // present place.
        columns->moveSection(columns->visualIndex(list->columnIndex(column)), 0);
    }
}

}  // namespace zav::ui
