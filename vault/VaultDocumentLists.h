#pragma once

#include "lists/ListControl.h"

#include <QDate>
#include <QString>

// The sibling vault's documents as other registers pick them, while
// documented information comes from the vault.
namespace zav {

// What a register's document pick-list asks of the vault (mode 4: another
// register's pick-list).
struct VaultDocumentListQuery
{
    int mode = 4;
    QString visibilityKey;  // "VISHOJ"
    QString workStatuses;   // digits of the version work statuses, "46"
    QDate createdFrom;
    QDate createdTo;
    QString sort = QStringLiteral("DEFAULT");
    int documentID = 0;  // the vault CatalogueID to make current
    bool clearFirst = true;
    bool addBlank = true;
};

// Clears the list and its text (clearFirst); when no vault category is
// linked into the program it stops there and the list stays empty. Until
// the documents' set-up links categories, none is.
void RetrieveVaultDocumentList(ListControl list, const VaultDocumentListQuery& query);

}  // namespace zav
