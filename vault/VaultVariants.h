#pragma once

#include "lists/ListControl.h"
#include "vault/VaultDocumentQuery.h"

#include <QString>
#include <optional>

// The variants of a vault document and the versions of one variant, as the
// documents panel's and the compliance panel's drop-downs list them.
namespace zav {

// Rows Level, Note, Author, DateCreated, Priority, fEventID, fThemeID,
// Definition, Complete, Budget, Actual, Forecast, OfficeLoc, FileNameExt,
// FileType, ExternalPath: each variant of the document with a version that
// meets the criteria, highest level first, once. The definition is the
// level's name of the category or of the document itself (the smaller
// fCategoryID of the two owners wins). The variant `selectVariant` is made
// current, else the first. Returns the current row, -1 for none (also after
// a failure, which shows nothing and keeps the rows read so far).
int GetVaultDocumentVariants(ListControl target, int categoryID, int catalogueID,
                             const VaultDocumentCriteria& criteria, std::optional<int> selectVariant = std::nullopt);

// Rows VersionID ("0"), Level (the version label), Note, Created, Issued,
// FileNameExt, FileType, WorkStatus, ArchiveRef, Transmittal, Received,
// ProviderID, ApprovedBy, SizeOnDisk, Linked, ExternalPath: the versions of
// the variant that meet the criteria (date range, work statuses, version-note
// keywords, transmittal, archive), newest first or by state, one per file
// extension. The version whose label equals `selectVersion` exactly is made
// current, else the first. Nothing for a document whose category row is
// missing. Returns the current row as for the variants.
int GetVaultDocumentVersions(ListControl target, int catalogueID, int variantLevel,
                             const VaultDocumentCriteria& criteria, bool newestFirst,
                             const std::optional<QString>& selectVersion = std::nullopt);

}  // namespace zav
