#pragma once

#include <QString>

#include <functional>

// Combos whose list follows what the user types into them.
namespace zav {

namespace ui {
class DataCombo;
class GridModel;
}  // namespace ui

// The first row, from the top, whose cell in `column` begins with the text,
// without regard to case; -1 when none does or the text is empty.
int FirstRowBeginningWith(const ui::GridModel& rows, int column, const QString& text);

// Makes the combo take typed text that moves its list: entering the combo
// selects its whole text; typing, with the list dropped down or not, makes
// the first row whose `column` begins with the typed text the list's current
// row; a row picked from the list, or leaving the combo with a text other
// than its current row's (or after typing moved that row), takes the current
// row, shows its `column` and runs `chosen`.
void SearchComboAsTyped(ui::DataCombo& combo, const QString& column, std::function<void()> chosen);

// Takes the current row as leaving the combo does, for a command reached
// while the combo still has the focus. Nothing for other combos.
void SettleComboSearch(ui::DataCombo& combo);

}  // namespace zav
