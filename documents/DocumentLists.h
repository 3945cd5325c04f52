#pragma once

#include "lists/ListControl.h"

// The pick-lists through which other registers name a document of the own
// document register.
namespace zav {

// The documents that records of a register refer to, for that register's
// filter: CatalogueID, DocCode, DocTitle and the text shown ("<code>
// <title>", the title alone without a code), one row per document, in
// CatalogueID, DocCode, DocTitle order. Module 4: the documents that at least
// one improvement request names (fQADocID above 0). A blank first row (id
// 0) when asked. While documents come from the sibling vault the list holds
// at most that row. Makes current the row of the document id, else the
// first. Failures: "ZAV - Get Documents List 2".
void GetReferencedDocumentsList(ListControl list, int moduleNo, int documentID, bool addBlank);

}  // namespace zav
