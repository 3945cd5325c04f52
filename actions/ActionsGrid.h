#pragma once

#include "core/RegisterDescription.h"

#include <QList>
#include <QString>
#include <QStringList>

// The columns every actions grid has (the register's, the review panel's
// and those under the improvement, incident and risk registers) and the
// sorts of their header clicks.
namespace zav {

// The 26 columns with the register's captions, all shown at the default
// width; each panel sets its own widths and visibility.
const RegisterDescription& ActionsGrid();
QList<ui::GridColumn> ActionsGridColumns();
QStringList ActionsGridColumnNames();
// The 26 columns as the grids under a register item show them: title,
// description, dates, location, assignee, job, type, "From", reply,
// priority and department at their widths, the rest hidden.
QList<ui::GridColumn> ItemActionsGridColumns();

// Order of all five actions grids, toggled by header clicks.
extern QString gActionsSortOrder;
// The new order for a click on the column of that index; reads
// gActionsSortOrder, stores nothing.
QString GetActionsSortOrder(int columnIndex);

}  // namespace zav
