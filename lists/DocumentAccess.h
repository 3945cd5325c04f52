#pragma once

#include "lists/ListControl.h"
#include "platform/ui/GridModel.h"

#include <QString>
#include <functional>

class QWidget;

// What registers beside the documents register take of it beyond its
// pick-lists: opening a document's approved file, listing its approved
// variants and naming it. The documents register fills it at start-up; until then a
// document opens nothing and lists no variant.
namespace zav {

struct DocumentAccess
{
    // OpenDocumentLatestApproved: the newest APPROVED or CERT FINAL version
    // of the document, of any variant; a box when there is none.
    std::function<void(int catalogueID, QWidget* owner)> openLatestApproved;
    // The document's variants that have an APPROVED or CERT FINAL version,
    // one row each, highest first (the columns of the documents panel's
    // variant drop-down); the first current.
    std::function<void(ListControl list, int typeID, int catalogueID)> fillApprovedVariants;
    // The catalogue file name of a document ("Z" and nine digits).
    std::function<QString(int catalogueID)> catalogueFileName;
    // The columns of a documents grid (the documents panel's), and the
    // opening of a row's document as that panel opens it.
    std::function<QList<ui::GridColumn>()> documentsGridColumns;
    std::function<void(const ui::GridModel& grid, int row, QWidget* owner)> openDocumentRow;
    // The vault categories the documents filter lists (";"-list).
    std::function<QString()> vaultCategories;
    // The document's certificate text: its code, a blank and its title (the
    // title alone without a code); "" when the register holds no such
    // document.
    std::function<QString(int catalogueID)> certificateText;
};

void RegisterDocumentAccess(DocumentAccess access);
// nullptr until registered.
const DocumentAccess* FindDocumentAccess();
// Forgets the registration (tests).
void ClearDocumentAccess();

}  // namespace zav
