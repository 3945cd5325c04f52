#pragma once

#include "platform/ui/FormParts.h"

#include "platform/ui/GridModel.h"

#include <QDate>
#include <QList>
#include <QString>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QWidget;

// What the details dialogs share in reading and setting their inputs: the
// combos' columns and chosen ids, multi-line texts with the stored line ends,
// the character a key types, the "no date" of their date pickers and the
// lock tables their status rules hand over.
namespace zav::ui {

class DataCombo;

// 1 January 1930 in a details dialog's date picker stands for no date.
inline const QDate kNoDate{1930, 1, 1};
// An invalid date or kNoDate.
inline bool isNoDate(const QDate& date)
{
    return !date.isValid() || date == kNoDate;
}

// A column of a grid or combo; width in twips.
GridColumn gridColumn(const char* name, const char* caption = nullptr, int width = 1440, bool hidden = false);
// A combo named as its form names it, with its columns and the column shown.
DataCombo* dataCombo(const char* objectName, const QList<GridColumn>& columns, const QString& display);
// requiredMark(): platform/ui/FormParts.h.

// The id of the chosen row; 0 when none is chosen.
int comboId(const DataCombo* list);
// A cell of the chosen row read as a whole number; 0 when none is chosen or
// the cell holds no number.
int comboNumber(const DataCombo* list, const QString& column);

// Multi-line texts are kept with CR LF line ends, as stored.
QString boxText(const QPlainTextEdit* box);
void setBoxText(QPlainTextEdit* box, QString text);

// The character a key press types, by its code: copy 3, paste 22,
// Backspace 8, Enter 13; -1 for keys that type nothing (Tab and Delete
// among them: Tab moves between the inputs).
int typedChar(const QKeyEvent* key);
bool isDeleteKey(int key);  // Backspace or Delete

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
