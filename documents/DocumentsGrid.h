#pragma once

#include "core/RegisterDescription.h"

#include <QString>

// The documents grid: the fifty columns of a document row (the one layout of
// every documents grid, stored as "DocInfoGrid"), the sort names a header
// click gives and the ORDER BY each of them means.
namespace zav {

namespace db {
class SqlDialect;
}

const RegisterDescription& DocumentsGrid();

// The sort name a click on a header gives after `current`; "" for a column
// that does not sort. Dates sort newest first on the first click.
QString GetDocumentSortName(int columnIndex, const QString& current);

// " ORDER BY ..." of the own register's query for a sort name, "" for a name
// it has none for ("DEFAULT" is "Category").
QString GetDocumentsOrderBy(const QString& sortName, const db::SqlDialect& dialect);

// The part of that order which ranks the rows of one document (its keys on
// the variants, versions and themes), as " ORDER BY ..."; "" as above. The
// first of a document's rows in it is its first in the whole order.
QString GetDocumentRowsOrderBy(const QString& sortName, const db::SqlDialect& dialect);

}  // namespace zav
