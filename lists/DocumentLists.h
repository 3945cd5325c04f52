#pragma once

#include "lists/ListControl.h"

// The pick-lists through which other registers name a document of the own
// document register. A row shows "<code> <title>", the title alone for a
// document without a code.
namespace zav {

namespace db {
class SqlDialect;
}

// The documents that records of a register refer to, for that register's
// filter: CatalogueID, DocCode, DocTitle and the text shown ("<code>
// <title>", the title alone without a code), one row per document whose
// type has a row, by type name, code and title (module 4: by type name and
// CatalogueID first). Module 3: the documents that risk impacts name, 4
// improvement requests, 6 incidents (fQADocID above 0). A blank first row
// (id 0) when asked; another module shows a box and lists only that row. While documents come from the sibling vault the list holds
// at most that row. Makes current the row of the document id, else the
// first. Failures: "ZAV - Get Documents List 2".
void GetReferencedDocumentsList(ListControl list, int moduleNo, int documentID, bool addBlank);

// The documents a record may be linked to: CatalogueID, DocCode, DocTitle and
// the text shown, by type name, code and title; a blank first row (id 0)
// when asked. approvedOnly: those with an APPROVED or CERT FINAL version,
// else those with a version that is not OBSOLETE; the document of
// documentID (above 0) is among them whenever it has a version. Only
// documents whose type has a row. While documents come from the sibling vault the list
// holds at most the blank row. Makes current the row of documentID, else the
// first. Failures: "ZAV - Get Documents List 1"; the rows read stay.
void GetLinkableDocumentsList(ListControl list, int documentID, bool addBlank, bool approvedOnly);
// The statement of that list.
QString LinkableDocumentsQuery(int documentID, bool approvedOnly, const db::SqlDialect& dialect);

// The documents that answer an ISO requirement: ";" and each document's
// number without its sign followed by ";" (";12;57;"), ";" alone for none;
// "" after a box titled "ZAV - Controlling Documens String".
QString GetControllingDocumentsString(int requirementID);

}  // namespace zav
