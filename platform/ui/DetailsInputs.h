#pragma once

#include "platform/ui/WidgetHelpers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class QKeyEvent;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;

// What the details dialogs share beyond the form helpers: the "no date" of
// their date pickers, a combo's number cells and the lock tables their
// status rules hand over.
namespace zav::ui {

class DataCombo;

// 1 January 1930 in a details dialog's date picker stands for no date.
inline const QDate kNoDate{1930, 1, 1};
// An invalid date or kNoDate.
inline bool isNoDate(const QDate& date)
{
    return !date.isValid() || date == kNoDate;
}

// A cell of the chosen row read as a whole number; 0 when none is chosen or
// the cell holds no number.
int comboNumber(const DataCombo* list, const QString& column);

// What a status rule does to one input. On/Off: enabled or disabled;
// Editable/Locked: a text box's read-only state; Unchanged: not touched.
enum class InputLock { On, Off, Editable, Locked, Unchanged };
struct InputLockEntry
{
    QString control;  // the control's objectName
    InputLock state;
};
// Applies the entries to the form's children of those names (a missing
// name is skipped).
void applyInputLocks(QWidget* form, const QList<InputLockEntry>& locks);

// A key a read-only text box refuses: a typed character other than Ctrl+C
// (copying stays possible) or a delete key.
bool refusedWhileReadOnly(const QKeyEvent* key);

// Puts a stored line (ending CR LF, as a register's tracking line does) on
// top of the box's notes; the box keeps its lines with LF.
void putLineOnTop(QPlainTextEdit* box, QString storedLine);

// A cell of the chosen row; "" when none is chosen.
QString chosenCell(const DataCombo* list, const QString& column);

// Runs `then` on each change of a box's text while the box is editable (a
// change the program makes in a read-only box is no edit).
void onEditableChange(QObject* context, std::initializer_list<QPlainTextEdit*> boxes, const std::function<void()>& then);
void onEditableChange(QObject* context, std::initializer_list<QLineEdit*> boxes, const std::function<void()>& then);

// Shows the combo's column of that name first in its drop-down.
void showColumnFirst(DataCombo* list, const QString& column);

}  // namespace zav::ui
