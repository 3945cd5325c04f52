#pragma once

#include "platform/ui/GridModel.h"

#include <QColor>
#include <QList>

// The columns of the compliance panel's grid and of its two drop-downs, as
// the panel designs them and the data routines fill them.
namespace zav {

// ssgrdComplianceMatrix: the twelve columns of the matrix row, then the
// shown document's file columns.
QList<ui::GridColumn> ComplianceMatrixColumns();
// The column colours (RequirementTitle and the three clause columns).
QColor ComplianceColumnColour(const QString& column);
// The columns an administrator edits.
QStringList ComplianceEditableColumns();

// ssddControllingDoc and ssddDocumentVariants0.
QList<ui::GridColumn> ControllingDocColumns();
QList<ui::GridColumn> DocumentVariantColumns();

}  // namespace zav
