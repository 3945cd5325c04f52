#pragma once

#include "core/RegisterDescription.h"

#include <QList>
#include <QString>
#include <QStringList>

// The columns every actions grid has (the register's, the review panel's
// and those under the improvement, incident and risk registers), written
// once: name, caption, the corrective-action register's widths, visibility
// and display order, the sorts of their header clicks and how each cell is
// read from the loaders' query.
namespace zav {

const RegisterDescription& ActionsGrid();
// The 26 columns with their captions, all shown at the default width, for
// the grids that set their own widths and visibility.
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
