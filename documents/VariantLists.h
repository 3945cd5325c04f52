#pragma once

#include "lists/ListControl.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// The variants of a document and the versions of a variant as the documents
// panel's drop-downs list them, and the names of variant levels.
namespace zav {

namespace ui {
class GridModel;
}

// What a variant without a definition shows as its definition.
inline const QString kVariantNotDefined = QStringLiteral("Not Defined");

// The documents filter's criteria as the two lists apply them (texts as
// typed). The keyword condition does not narrow them.
struct VariantListArgs
{
    QString authorText;
    int themeID = 0;  // 0 or -1: any
    QDateTime createdFrom;
    QDateTime createdTo;
    QString officeText;
    QString workStatusDigits = QStringLiteral("0123456");
    int minPriority = 0;  // above 0: that priority and higher
    bool dateRange = false;  // the created range applies
};

// One row per variant of the document with a version that passes (Level,
// Note, Author, DateCreated, Priority, fEventID, fThemeID, Definition,
// Complete, Budget, Actual, Forecast, OfficeLoc, FileNameExt, FileType,
// ExternalPath), highest first; the variant to choose (else the highest)
// current.
void GetDocumentVariants(ListControl list, int typeID, int catalogueID, const VariantListArgs& args,
                         std::optional<int> variantToChoose = std::nullopt);
// One row per version of the variant that passes (VersionID, Level, Note,
// Created, Issued, FileNameExt, FileType, WorkStatus, ArchiveRef,
// Transmittal, Received, ProviderID, ApprovedBy, SizeOnDisk, Linked,
// ExternalPath, FileRepository), newest first (orderByDate) or by level; a file-name part
// listed once; the version to choose (else the first) current.
void GetDocumentVersions(ListControl list, int catalogueID, int variantLevel, const VariantListArgs& args,
                         bool orderByDate = true, const std::optional<QString>& versionToChoose = std::nullopt);
// Reads the name of a variant level (the most specific row: the document
// and its type, the document, the type, every document), or stores one for
// the document (catalogueID above 0) or the type, returning "".
QString GetVariantDefinition(int typeID, int catalogueID, int variantLevel, const QVariant& definition = QVariant());

// The chosen variant (a row of the variants list) into a documents grid
// row: level, definition, author, priority name, note, office, theme id and
// title, event id.
void CopyVariantToGridRow(ui::GridModel& grid, int row, const ui::GridModel& variants, int variantRow);
// The chosen version into the row; an unlinked version clears the row's
// ExternalPath and gives its FileRepository when the list has one. True when the version is linked (its file type then shows
// as a link).
bool CopyVersionToGridRow(ui::GridModel& grid, int row, const ui::GridModel& versions, int versionRow);

// Tags the row, untagging every other one first when clearOthers.
void TagDocumentRow(ui::GridModel& grid, int row, bool clearOthers);

}  // namespace zav
