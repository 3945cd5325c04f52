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

// The documents a record may be linked to: CatalogueID, DocCode, DocTitle and
// the text shown, by code and title; a blank first row (id 0) when asked.
// approvedOnly: those with an APPROVED or CERT FINAL version, else those with
// a version that is not OBSOLETE; the document of documentID (above 0) is
// always among them. While documents come from the sibling vault the list
// holds at most the blank row. Makes current the row of documentID, else the
// first. Failures: "ZAV - Get Documents List 1"; the rows read stay.
void GetLinkableDocumentsList(ListControl list, int documentID, bool addBlank, bool approvedOnly);

}  // namespace zav
