#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The compliance matrix as a workbook: one sheet "ISO Compliance Matrix"
// with the logo, the title, the headings and one row per requirement with
// its clause numbers and the codes of its controlling documents.
namespace zav {

namespace excel {
class Workbook;
}

namespace ui {
class GridModel;
}

// A matrix row as the export writes it.
struct MatrixExportRow
{
    int requirementID = 0;
    QString title;
    QString howImplemented;
    QString iso9001Clauses;
    QString iso45001Clauses;
    QString iso14001Clauses;
};

// The first `rows` rows of the matrix grid as they stand (typed values
// included).
QList<MatrixExportRow> MatrixExportRows(const ui::GridModel& grid, int rows);

// The controlling documents of the requirements, those with an APPROVED or
// CERT FINAL version (in force in the vault while documents come from
// there), each as its code or, without one, its title, in the drop-down's
// order. Failures show the lists' boxes.
QHash<int, QStringList> ControllingDocumentLines(const QList<MatrixExportRow>& rows);

// Writes the sheet into a new workbook's first sheet. Throws ExcelError.
void WriteComplianceMatrix(excel::Workbook& book, const QList<MatrixExportRow>& rows,
                           const QHash<int, QStringList>& documents);

// ExportComplianceMatrix: writes the grid's first `rows` rows and hands the
// workbook to the user ("ISO Compliance Matrix"). The path shown, "" when
// none could be made.
QString ExportComplianceMatrix(const ui::GridModel& grid, int rows);

}  // namespace zav
