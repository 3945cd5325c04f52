#pragma once

#include "platform/ui/GridModel.h"

#include <QList>
#include <QStringList>

// The columns of the register grids that several windows show (the
// dashboard's panels and the alert panel), in their design order; the sort
// orders address them by this index.
namespace zav {

// The 36 columns of an improvement-request grid.
QStringList ImprovementGridColumnNames();

// The 26 columns every actions grid has, with the register's captions.
QList<ui::GridColumn> ActionsGridColumns();
QStringList ActionsGridColumnNames();

}  // namespace zav
