#pragma once

#include "lists/ListControl.h"

#include <QString>

// The sibling vault's document categories as the documents configuration
// links them in.
namespace zav {

// Every vault category above id 2 by name, those whose name contains
// `filterText` (taken literally) when it is given: rows CategoryID,
// linked, CategoryName, ShowApprovedOnly, OpenAsPDF, the three flags from
// the program's own link rows (unlinked: 0). A failure shows "[Error
// <number>] <description>" titled "ZAV - All NRV Categories List".
void GetAllNRVCategoriesList(ListControl grid, const QString& filterText);

}  // namespace zav
