#include "core/ComboSearch.h"

#include "platform/ui/GridModel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace zav {

int FirstRowBeginningWith(const ui::GridModel& rows, int column, const QString& text)
{
    if (text.isEmpty() || column < 0)
        return -1;
    for (int r = 0; r < rows.count(); ++r)
        if (rows.cell(r, column).startsWith(text, Qt::CaseInsensitive))
            return r;
    return -1;
}

SearchCombo::SearchCombo(const QString& objectName, const QList<ui::GridColumn>& columns, const QString& displayColumn)
    : DataCombo(objectName)
{
    setColumns(columns, displayColumn);
    setAllowFreeText(true);
    // Qt's completion would fill in a match of its own; the list follows
    // the typed text instead.
    setCompleter(nullptr);
    view()->installEventFilter(this);
    popup_ = view()->window();
    if (popup_ != view() && popup_ != this)
        popup_->installEventFilter(this);
    connections_ << connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!view()->isVisible())
            followClosed(text);
    });
    connections_ << connect(this, &QComboBox::activated, this, [this] { take(); });
}

SearchCombo::~SearchCombo()
{
    // The list and its popup outlive this part of the combo.
    for (const QMetaObject::Connection& c : connections_)
        disconnect(c);
    view()->removeEventFilter(this);
    if (popup_)
        popup_->removeEventFilter(this);
}

void SearchCombo::settle()
{
    const int row = currentIndex();
    const QString text = row >= 0 ? itemText(row) : QString();
    if (!moved_ && lineEdit()->text() == text)
        return;
    setCurrentIndex(row);
    lineEdit()->setText(text);
    take();
}

void SearchCombo::focusInEvent(QFocusEvent* event)
{
    DataCombo::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    lineEdit()->selectAll();
    // Again after the mouse press that gave the focus has placed the caret.
    QPointer<QLineEdit> box = lineEdit();
    QTimer::singleShot(0, box, [box] {
        if (box && box->hasFocus())
            box->selectAll();
    });
}

void SearchCombo::focusOutEvent(QFocusEvent* event)
{
    DataCombo::focusOutEvent(event);
    // Its own list dropping down, or another window taken up, is no leaving.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        settle();
}

bool SearchCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == popup_ && event->type() == QEvent::Show) {
        // What is typed into the dropped list starts a new text.
        freshList_ = true;
    } else if (watched == view() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        const bool text = key->key() == Qt::Key_Backspace
                          || (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                              && !typed.isEmpty() && typed.at(0).isPrint());
        if (!text)
            return DataCombo::eventFilter(watched, event);
        QLineEdit* box = lineEdit();
        if (freshList_)
            box->selectAll();
        freshList_ = false;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), typed, key->isAutoRepeat(), key->count());
        box->event(&copy);
        const int row = FirstRowBeginningWith(*gridModel(), modelColumn(), box->text());
        if (row >= 0) {
            const QModelIndex index = view()->model()->index(row, modelColumn());
            view()->setCurrentIndex(index);
            view()->scrollTo(index);
        }
        return true;
    }
    return DataCombo::eventFilter(watched, event);
}

// The closed combo: its current row follows the text, which stays as typed.
void SearchCombo::followClosed(const QString& text)
{
    const int row = FirstRowBeginningWith(*gridModel(), modelColumn(), text);
    if (row < 0 || row == currentIndex())
        return;
    QLineEdit* box = lineEdit();
    const int caret = box->cursorPosition();
    setCurrentIndex(row);
    box->setText(text);
    box->setCursorPosition(caret);
    moved_ = true;
}

void SearchCombo::take()
{
    moved_ = false;
    if (chosen_)
        chosen_();
}

}  // namespace zav
