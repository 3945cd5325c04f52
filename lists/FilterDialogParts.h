#pragma once

#include "core/FilterDialog.h"
#include "platform/ui/GridModel.h"

#include <QList>
#include <QString>

class QLineEdit;

// What the registers' filter dialogs share beside the dialog itself
// (core/FilterDialog.h): the "By Where" inputs and rows, the combos and
// pickers made by name, and the location list kept showing the row it has
// chosen.
namespace zav {

namespace ui {
class DataCombo;
class DatePicker;
}

// The inputs of the "By Where" rows: sscboLocation, sscboDepartment,
// txtProjectNo, txtProjectName, txtClientName (the text boxes with the tip
// "Like this text ").
struct WhereInputs
{
    ui::DataCombo* location = nullptr;
    ui::DataCombo* department = nullptr;
    QLineEdit* projectNo = nullptr;
    QLineEdit* projectName = nullptr;
    QLineEdit* clientName = nullptr;
};
// The criterion boxes of those rows.
struct WhereBoxes
{
    int location, department, projectNo, projectName, client;
};

// The "By Where" inputs made, and their rows as a filter page declares them.
WhereInputs MakeWhereInputs();
QList<FilterCriterion> WhereCriteria(const WhereInputs& inputs, const WhereBoxes& boxes);

// Chooses the row showing the name (compared as the database compares
// names), else the first (blank) row, so that the list's text and its chosen
// row always go together.
void SelectRowNamed(ui::DataCombo& list, const QString& name);

// The filter dialogs' combos: hidden and shown columns, a named combo, and
// the chosen row's id (0 for none) and cell text ("" for none).
namespace filterinputs {
ui::GridColumn hidden(const char* name);
ui::GridColumn shown(const char* name, const char* caption, int width);
ui::DataCombo* combo(const char* name, const QList<ui::GridColumn>& columns, const char* display);
ui::DatePicker* picker(const char* name);
int rowId(const ui::DataCombo* list);
QString rowText(const ui::DataCombo* list, const char* column);
}  // namespace filterinputs

}  // namespace zav
