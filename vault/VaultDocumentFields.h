#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Single fields of vault documents, for the registers that link them (a link
// is the document's CatalogueID stored negated).
namespace zav {

namespace db {
class Recordset;
}

// The field the keyword names ("CERTIFICATE", "CODE", "TITLE", "SUBJECT",
// "JOBID", "JOBNO", "JOBNAME", "STAGEID", "STAGECODE", "STAGETITLE",
// "CATEGORYNAME", "CATEGORYID", "DOCOWNER", "PROVIDER_NAME",
// "PROVIDER_EXTENSION", "DATECREATED", "AUTHOR", "THEMEID", "EVENTID",
// "PRIORITYID", "PRIORITY", exact case) of the document and its variant of
// that level; "" when either is not found (or its category row is missing),
// for another keyword and on any failure. Shows nothing.
QString GetVaultDocumentField(int catalogueID, int variantLevel, const QString& keyword);

// The document's fCategoryID; -1 when no document has the id and on any
// failure.
int GetVaultDocumentCategory(int catalogueID);

// "CERTIFICATE" of variant 1 of many documents at once, for a register that
// shows the linked document of every row it loads: the ids given (positive)
// to their texts; a document not found is absent. One query per few hundred
// ids, not one per row. Empty on any failure; shows nothing.
QHash<int, QString> GetVaultCertificateTexts(const QList<int>& catalogueIDs);
// The statements it runs for those ids, in its order.
QStringList VaultCertificateTextsSql(const QList<int>& catalogueIDs);

// The texts of the vault documents that a register's loaded rows link to:
// the field `linkColumn` (a position of the recordset) holds the negated
// CatalogueID; the result is keyed by that stored (negative) value.
std::shared_ptr<const QHash<int, QString>> VaultLinkedDocumentTexts(const db::Recordset& rows, int linkColumn);

}  // namespace zav
