#pragma once

#include "core/RegisterDescription.h"

#include <QList>

// The three grids of the leadership panel as their design has them: the
// objectives, the review meetings and the review actions (the actions grid
// with this panel's widths, visibility, default order and stored layout).
namespace zav {

QList<ui::GridColumn> ObjectivesGridColumns();
QList<ui::GridColumn> MeetingsGridColumns();
// Left to right when no layout is stored.
QStringList ObjectivesDisplayOrder();
QStringList MeetingsDisplayOrder();

const RegisterDescription& ReviewActionsGrid();

}  // namespace zav
