#include "platform/ui/DetailsInputs.h"

#include "platform/ui/DataCombo.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zav::ui {

GridColumn gridColumn(const char* name, const char* caption, int width, bool hidden)
{
    return GridColumn{QString::fromLatin1(name), QString::fromLatin1(caption ? caption : name), width, hidden};
}

DataCombo* dataCombo(const char* objectName, const QList<GridColumn>& columns, const QString& display)
{
    auto* c = new DataCombo(QString::fromLatin1(objectName));
    c->setColumns(columns, display);
    return c;
}

int comboId(const DataCombo* list)
{
    const qint64 id = list->currentId();
    return id == DataCombo::kNoId ? 0 : static_cast<int>(id);
}

int comboNumber(const DataCombo* list, const QString& column)
{
    const int row = list->currentRow();
    if (row < 0)
        return 0;
    bool ok = false;
    const int value = list->cellText(row, column).trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString boxText(const QPlainTextEdit* box)
{
    QString text = box->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void setBoxText(QPlainTextEdit* box, QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(text);
}

int typedChar(const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Copy))
        return 3;
    if (key->matches(QKeySequence::Paste))
        return 22;
    switch (key->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return -1;
    default: break;
    }
    const QString text = key->text();
    return text.isEmpty() ? -1 : static_cast<int>(text.at(0).unicode());
}

bool isDeleteKey(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_Delete;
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
            if (auto* area = qobject_cast<QPlainTextEdit*>(control))
                area->setReadOnly(lock.state == InputLock::Locked);
            else if (auto* line = qobject_cast<QLineEdit*>(control))
                line->setReadOnly(lock.state == InputLock::Locked);
            break;
        case InputLock::Unchanged: break;
        }
    }
}

}  // namespace zav::ui
