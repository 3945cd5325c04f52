#pragma once

#include "vault/VaultDocumentQuery.h"

#include <QString>
#include <QStringList>
#include <optional>

class QLabel;

// The vault's documents in a documents grid (the layout stored as
// "DocInfoGrid"): one row per listed version, or one per document.
namespace zav {

namespace ui {
class GridModel;
}

// The grid columns the vault fills, in the order of a documents-grid row;
// the grid's three own-register columns after them stay empty.
const QStringList& VaultDocumentGridColumns();

// What a documents grid asks of the vault besides the criteria.
struct VaultDocumentGridArgs
{
    VaultDocumentCriteria criteria;  // categories, filter, keywords and sort name
    int expanded = 0;                // 0: one row per document
    std::optional<int> selectID;     // CatalogueID to make current (without selectCertificate)
    std::optional<QString> selectCertificate;  // certificate text or catalogue name
    std::optional<int> selectVariant;          // narrows selectCertificate in an expanded list
    std::optional<QString> selectVersion;      // narrows selectVariant
    QLabel* countLabel = nullptr;
    // With taggedIDs: 0 lists only the tagged documents.
    std::optional<int> showAll;
    // ";"-list in which every CatalogueID stands between two ";".
    std::optional<QString> taggedIDs;
};

// Fills the grid (its columns named as VaultDocumentGridColumns; a grid
// without columns is given them) from the vault in one query and returns the
// row to make current, -1 for an empty grid. That row's Tag is ticked unless
// taggedIDs is given (then the tagged documents' rows are). The count label
// ends at "Document <row + 1> of <count>" or "Document 0 of 0"; without
// categories the grid is emptied and nothing else happens. A failure is said
// in words (vaultread::failureText) in a box titled "DVX - Retrieve Document
// List"; the rows read before it stay.
int RetrieveVaultDocumentList(ui::GridModel& grid, const VaultDocumentGridArgs& args);

}  // namespace zav
