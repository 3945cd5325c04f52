#pragma once

#include "lists/ListControl.h"

#include <QDate>
#include <QString>

// The sibling vault's documents as other registers pick them, while
// documented information comes from the vault.
namespace zav {

// What a register's document pick-list asks of the vault: documents of the
// listed categories with an approved or certified version created in the
// range, one row per document.
struct VaultDocumentListQuery
{
    int mode = 4;
    QString visibilityKey;  // "VISHOJ"
    QString workStatuses = QStringLiteral("46");
    QDate createdFrom = QDate(1930, 1, 1);
    QDate createdTo;  // none: up to now
    QString sort = QStringLiteral("DEFAULT");
    int documentID = 0;  // the vault CatalogueID to make current
    bool clearFirst = true;
    bool addBlank = true;
    QString categories;  // ";"-list of the vault categories to list; "" the linked ones
};

// The vault categories linked into the program (tblZAV_DocInfoNRVSourced),
// ";"-separated in id order; "" when none is linked or they cannot be read.
QString LinkedVaultCategories();

// Fills a pick list with rows "CatalogueID, code, title, certificate text":
// the blank row first when asked and any document is listed, the document
// `documentID` current (else the first row). Nothing is listed without
// categories (given or linked). A failure is said in words in a box titled
// "DVX - Retrieve Document List"; the rows read so far stay.
void RetrieveVaultDocumentList(ListControl list, const VaultDocumentListQuery& query);

}  // namespace zav
