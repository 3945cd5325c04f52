#pragma once

#include "platform/ui/DataCombo.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QKeyEvent>
#include <QLabel>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <utility>

// Helpers the hand-built forms share.
namespace zav::ui {

// A control of a form, named as the form names it.
template <typename T, typename... Args>
T* named(const char* objectName, Args&&... args)
{
    T* widget = new T(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

// A form's twips in the widget's pixels.
inline int twips(const QWidget* widget, int value)
{
    return twipsToPixels(value, widget->logicalDpiX());
}

// A column of a grid or combo by its name, with a caption (the name when
// none) and a width in twips.
inline GridColumn gridColumn(const char* name, const char* caption = nullptr, int widthTwips = 1440,
                             bool hidden = false)
{
    return GridColumn{QString::fromLatin1(name), QString::fromLatin1(caption ? caption : name), widthTwips, hidden};
}

// A combo of a form with its columns and the column shown as its text.
inline DataCombo* namedCombo(const char* objectName, const QList<GridColumn>& columns, const QString& display)
{
    auto* combo = new DataCombo(QString::fromLatin1(objectName));
    combo->setColumns(columns, display);
    return combo;
}

// The id of a combo's chosen row; 0 when none is chosen.
inline int chosenId(const DataCombo* combo)
{
    const qint64 id = combo->currentId();
    return id == DataCombo::kNoId ? 0 : static_cast<int>(id);
}

// The dark red mark beside an input that must be given.
inline QLabel* requiredMark()
{
    auto* mark = new QLabel(QStringLiteral("*"));
    mark->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
    return mark;
}

inline bool isDeleteKey(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_Delete;
}

// Ctrl, Alt, Meta or AltGr on their own: let go after a shortcut (Ctrl+A,
// Ctrl+C), they typed nothing for a key-up handler to act on.
inline bool isModifierKey(int key)
{
    return key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

// The character code a key press types, as the forms' key filters test it:
// copy 3, paste 22, Backspace 8, Enter 13, a character its code; -1 for keys
// that type nothing (Tab moves between the inputs, Delete, arrows).
inline int typedCharCode(const QKeyEvent* key)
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

// A multi-line box's text with CR LF line ends, as the program stores texts.
inline QString plainTextCrLf(const QPlainTextEdit* box)
{
    QString text = box->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Shows a stored text (CR LF line ends) in a multi-line box.
inline void setPlainTextCrLf(QPlainTextEdit* box, QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(text);
}

}  // namespace zav::ui
