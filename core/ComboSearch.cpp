#include "core/ComboSearch.h"

#include "platform/ui/DataCombo.h"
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

namespace {

const char* const kComboSearchName = "comboSearch";

// Lives as a child of its combo and watches the combo, its text box and its
// dropped-down list.
class ComboSearch : public QObject
{
public:
    ComboSearch(ui::DataCombo& combo, const QString& column, std::function<void()> chosen)
        : QObject(&combo), combo_(combo), column_(combo.columnIndex(column)), chosen_(std::move(chosen))
    {
        setObjectName(QLatin1String(kComboSearchName));
        combo.setAllowFreeText(true);
        // Qt's own completion would fill in the first match from the current
        // row on; the list follows the typed text instead.
        combo.setCompleter(nullptr);
        combo.installEventFilter(this);
        combo.view()->installEventFilter(this);
        combo.view()->window()->installEventFilter(this);
        QObject::connect(combo.lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!combo_.view()->isVisible())
                followClosed(text);
        });
        QObject::connect(&combo, &QComboBox::activated, this, [this] { take(); });
    }

    void settle()
    {
        const int row = combo_.currentIndex();
        const QString text = row >= 0 ? combo_.itemText(row) : QString();
        if (!moved_ && combo_.lineEdit()->text() == text)
            return;
        combo_.setCurrentIndex(row);
        combo_.lineEdit()->setText(text);
        take();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QAbstractItemView* list = combo_.view();
        const QEvent::Type type = event->type();
        if (watched == &combo_) {
            const auto reason = type == QEvent::FocusIn || type == QEvent::FocusOut
                                    ? static_cast<QFocusEvent*>(event)->reason()
                                    : Qt::OtherFocusReason;
            if (type == QEvent::FocusIn && reason != Qt::PopupFocusReason) {
                // After the mouse press that gave the focus has placed the caret.
                QPointer<QLineEdit> box = combo_.lineEdit();
                QTimer::singleShot(0, box, [box] {
                    if (box && box->hasFocus())
                        box->selectAll();
                });
                combo_.lineEdit()->selectAll();
            } else if (type == QEvent::FocusOut && reason != Qt::PopupFocusReason) {
                settle();
            }
        } else if (watched == list->window() && watched != combo_.window() && type == QEvent::Show) {
            // What is typed into the dropped list starts a new text.
            freshList_ = true;
        } else if (watched == list && type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!typesText(key))
                return false;
            QLineEdit* box = combo_.lineEdit();
            if (freshList_)
                box->selectAll();
            freshList_ = false;
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
            box->event(&copy);
            const int row = FirstRowBeginningWith(*combo_.gridModel(), column_, box->text());
            if (row >= 0) {
                const QModelIndex index = list->model()->index(row, column_);
                list->setCurrentIndex(index);
                list->scrollTo(index);
            }
            return true;
        }
        return false;
    }

private:
    static bool typesText(const QKeyEvent* key)
    {
        if (key->key() == Qt::Key_Backspace)
            return true;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        return !text.isEmpty() && text.at(0).isPrint();
    }

    // The closed combo: its current row follows the text, which stays as typed.
    void followClosed(const QString& text)
    {
        const int row = FirstRowBeginningWith(*combo_.gridModel(), column_, text);
        if (row < 0 || row == combo_.currentIndex())
            return;
        QLineEdit* box = combo_.lineEdit();
        const int caret = box->cursorPosition();
        combo_.setCurrentIndex(row);
        box->setText(text);
        box->setCursorPosition(caret);
        moved_ = true;
    }

    void take()
    {
        moved_ = false;
        if (chosen_)
            chosen_();
    }

    ui::DataCombo& combo_;
    int column_;
    std::function<void()> chosen_;
    bool moved_ = false;      // typing moved the current row since the last choice
    bool freshList_ = false;  // the list has dropped down and nothing is typed yet
};

}  // namespace

void SearchComboAsTyped(ui::DataCombo& combo, const QString& column, std::function<void()> chosen)
{
    new ComboSearch(combo, column, std::move(chosen));
}

void SettleComboSearch(ui::DataCombo& combo)
{
    if (auto* search = dynamic_cast<ComboSearch*>(
            combo.findChild<QObject*>(QLatin1String(kComboSearchName), Qt::FindDirectChildrenOnly)))
        search->settle();
}

}  // namespace zav
