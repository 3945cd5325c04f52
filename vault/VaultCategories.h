#pragma once

#include "lists/ListControl.h"

#include <QString>

class QListWidget;

// The vault's document categories as the documents filter and the
// documented-information configuration offer them, and its file providers.
namespace zav {

// Fills the check-box list: "SELECT All" (item number -1) first, then the
// categories of the ";"-list `categoryIDs` in name order (item number the
// CategoryID, in Qt::UserRole), those of `tickedIDs` ticked; item 0
// current. Nothing at all for an empty id list. A failure is said in words
// (vaultread::failureText) in a box titled "ZAV - NRV Categories List".
void GetNRVCategoriesList(QListWidget& list, const QString& categoryIDs, const QString& tickedIDs);

// Every vault category above id 2 by name, those whose name contains
// `filterText` (taken literally) when it is given: rows CategoryID,
// linked, CategoryName, ShowApprovedOnly, OpenAsPDF, the three flags from
// the program's own link rows (unlinked: 0). A failure is said in words
// in a box titled "ZAV - All NRV Categories List".
void GetAllNRVCategoriesList(ListControl grid, const QString& filterText);

// A provider's "NAME" or "EXTENSION" (exact case): the built-in kinds -3 to
// -6 without a query, ".*" for any other id of 0 or below, else the vault's
// provider row; "" for a positive id without a row, another attribute and on
// any failure. Shows nothing.
QString GetVaultProvider(int providerID, const QString& attribute);

}  // namespace zav
