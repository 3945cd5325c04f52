/*
 * Creates the location, department, project and client inputs of a filter dialog and pairs them
 * with the dialog's boxes as filter criteria. The helpers in filterinputs build the columns and
 * named controls and read the current row of a list. MakeWhereInputs comes first, since
 * WhereCriteria takes the inputs it returns.
 */
#include "lists/FilterDialogParts.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"

#include <QLineEdit>

namespace zav {

WhereInputs MakeWhereInputs()
{
    using namespace filterinputs;
    WhereInputs in;
    // The id and Active columns are hidden but stay in the row, where code can still read them;
    // the last argument names the column shown as the list's text.
    in.location = combo("sscboLocation", {hidden("LocationID"), shown("Location", "Office/Location", 3500), hidden("Active")},
                        "Location");
    in.department = combo("sscboDepartment",
                          {hidden("DepartmentID"), shown("DepartmentName", "Department", 3500), hidden("Active")},
                          "DepartmentName");
    in.projectNo = ui::named<QLineEdit>("txtProjectNo");
    in.projectName = ui::named<QLineEdit>("txtProjectName");
    in.clientName = ui::named<QLineEdit>("txtClientName");
    for (QLineEdit* edit : {in.projectNo, in.projectName, in.clientName})
        edit->setToolTip(QStringLiteral("Like this text "));
    return in;
}

// The caption goes with its box and input by position in each call, so keep the three together
// when adding a criterion.
QList<FilterCriterion> WhereCriteria(const WhereInputs& in, const WhereBoxes& boxes)
{
    return {FilterInput(boxes.location, QStringLiteral("Office/Location:"), in.location),
            FilterInput(boxes.department, QStringLiteral("Department:"), in.department),
            FilterInput(boxes.projectNo, QStringLiteral("Project No:"), in.projectNo),
            FilterInput(boxes.projectName, QStringLiteral("Project Name:"), in.projectName),
            FilterInput(boxes.client, QStringLiteral("Client Name:"), in.clientName)};
}

void SelectRowNamed(ui::DataCombo& list, const QString& name)
{
    // The text is set first and the current row checked afterwards: if the name leaves no row
    // current, the first row is taken. An empty list has no row to fall back on and is left as
    // setText made it.
    list.setText(name);
    if (list.currentRow() < 0 && list.rowCount() > 0)
        list.setCurrentRow(0);
}

namespace filterinputs {

ui::GridColumn hidden(const char* name)
{
    return ui::GridColumn{QString::fromLatin1(name), QString(), 0, true};
}

ui::GridColumn shown(const char* name, const char* caption, int width)
{
    return ui::GridColumn{QString::fromLatin1(name), QString::fromLatin1(caption), width};
}

ui::DataCombo* combo(const char* name, const QList<ui::GridColumn>& columns, const char* display)
{
    return ui::namedCombo(name, columns, QString::fromLatin1(display));
}

ui::DatePicker* picker(const char* name)
{
    return ui::named<ui::DatePicker>(name, QString::fromLatin1(name));
}

int rowId(const ui::DataCombo* list)
{
    return ui::chosenId(list);
}

QString rowText(const ui::DataCombo* list, const char* column)
{
    // Without a current row the index is negative, so the cell is not read and the result is an
    // empty string.
    const int row = list->currentRow();
    return row < 0 ? QString() : list->cellText(row, QLatin1String(column));
}

}  // namespace filterinputs

}  // namespace zav
