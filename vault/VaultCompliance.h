#pragma once

#include "lists/ListControl.h"

#include <QString>

// The vault documents in force (a version APPROVED or CERT FINAL, not
// deleted) that the ISO compliance matrix links to its requirements.
namespace zav {

// One document asked for by its catalogue id; the rest is filled in.
struct ControllingDocumentRecord
{
    int catalogueID = 0;  // 0 on return when the document is not in force
    QString code;
    QString title;
    int variantLevel = 0;
    int categoryID = 0;
};

// Fills the drop-down of controlling documents (CatalogueID, DocCode,
// DocTitle, FileVerExtension, FileType, RepositoryPath, WinFolderID,
// ExternalPath, fVariantLevelID, fDocTypeID) with the documents in force
// among `controllingIDs` (";12;15;" as the requirement's links give them),
// each once with its highest variant. The wanted document is current (its
// variant when listed, else its first row), else the first row. Returns
// the current row, -1 when empty. A failure shows "Error (<n>) <description>"
// titled "ZAV - Get NRV ISO Compliance Response".
int GetVaultISOComplianceResponse(ListControl dropDown, const QString& controllingIDs, int wantedCatalogueID,
                                  int wantedVariantLevel);

// Fills code, title, highest variant level and category of the document in
// force with the record's catalogue id, or sets that id to 0; nothing for an
// id below 1. A failure shows "Error (<n>) <description>" titled "ZAV - Get
// NRV ISO Compliance Document".
void GetVaultISOComplianceDocument(ControllingDocumentRecord& document);

}  // namespace zav
