#pragma once

#include <QString>
#include <QVariant>

// Helpers shared by the users area's routines.
namespace zav {

namespace db {
class Connection;
class Recordset;
}  // namespace db

namespace users_detail {

// The cipher under the installation's key.
QString encipher(const QString& plain);
QString decipher(const QString& cipher);

// A record-filter literal: the text quoted with its apostrophes doubled.
QString filterLiteral(const QString& text);

// Keeps only the rows whose NTUserName is exactly the cipher text.
void filterExactAccount(db::Recordset& rs, const QString& cipherText);

// An integer field; Null (or no number) reads as the fallback.
int intValue(const db::Recordset& rs, const QString& field, int fallback = 0);

// A flag as the program stores it: 1 for any value other than 0 (check
// boxes write -1, grids "True"), else 0.
int flagValue(const QVariant& value);

// Deletes every row the recordset shows. A row that another user removed in
// the meantime counts as deleted.
void deleteAllRows(db::Recordset& rs);

// Grants a module tab once (no access check; the caller's transaction).
void grantUserTab(db::Connection& conn, int userID, int moduleNo);

// The box of a routine that refuses to change users for a caller who is not
// an Administrator.
void ShowAdministratorsOnly(const QString& title);

// The ORDER BY term for user names, the same on both engines.
QString userNameOrder();

}  // namespace users_detail
}  // namespace zav
