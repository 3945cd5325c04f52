#pragma once

#include "lists/ListControl.h"

#include <QString>

// The vault's documents that stand in the compliance matrix while documented
// information comes from the sibling vault: those in force, that is with a
// version APPROVED or CERT FINAL that is not deleted.
namespace zav {

namespace ui {
class GridModel;
}

// One controlling document as a loader asks for it.
struct VaultComplianceDocument
{
    int id = 0;  // the positive vault CatalogueID; 0 when none is in force
    QString code;
    QString title;
    int variantLevel = 0;
    int categoryID = 0;
};

// Fills code, title, highest variant level and category of the in-force
// vault document `doc.id`, or sets the id to 0 when it is not in force.
// An id below 1 is left alone. A failure shows a box titled "ZAV - Get NRV
// ISO Compliance Document" and leaves the record as it was.
void GetVaultISOComplianceDocument(VaultComplianceDocument& doc);

// The in-force vault documents linked to the requirement, each once, by
// category, code and title, in the columns of the own register's rows
// (CatalogueID, DocCode, DocTitle, FileNameExt, FileType (the provider),
// FileRepository (drive and path), FolderNo, ExternalPath, VariantLevel,
// CategoryID). The row of catalogueID and variantLevel current, else the
// first of catalogueID, else the first. Failures: "ZAV - Get NRV ISO
// Compliance Response". Returns the current row, -1 for none.
int GetVaultISOComplianceResponse(ListControl dropDown, int requirementID, int catalogueID, int variantLevel);

// The variants of a vault document that have a version of the work
// statuses (digits; by default APPROVED and CERT FINAL) and a priority of
// at least minPriority, highest first, in the columns of the own register's
// variant rows (Level, Note, Author, DateCreated, Priority, fEventID,
// fThemeID, Definition, Complete, Budget, Actual, Forecast, OfficeLoc,
// FileNameExt, FileType, ExternalPath); the first current.
void GetVaultDocumentVariants(ListControl list, int categoryID, int catalogueID,
                              const QString& workStatuses = QStringLiteral("46"), int minPriority = 1);

// The vault documents of the categories (a ";"-list) for the link dialog,
// one row per document in the default order, any work status but OBSOLETE,
// deleted and archived versions left out: with showAll every one, else only
// the linked ones (a ";"-list as GetControllingDocumentsString gives it),
// narrowed to codes or titles that contain the search text (literally,
// ignoring case). The rows go into the grid by column name (Tag ticked for
// a linked document, CategoryID, CategoryName, CatalogueID, CatalogueName,
// Certificate, Number, Title, VariantLevel, WorkStatus, FileNameExt,
// FileType, FolderNo, FileRepository, ExternalPath); the first current.
// Failures: "DVX - Retrieve Document List".
void RetrieveVaultLinkDocuments(ui::GridModel& grid, const QString& categories, const QString& linked, bool showAll,
                                const QString& search);

}  // namespace zav
