#pragma once

#include "platform/ui/WidgetHelpers.h"

#include <QDate>
#include <QList>
#include <QString>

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

}  // namespace zav::ui
