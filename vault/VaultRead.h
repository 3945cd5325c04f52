#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <functional>

// How every vault reader reads: a read-only recordset of its own on the
// vault slot, closed when done. Not for use outside the vault readers.
namespace zav::vaultread {

db::Connection& vault();

// Opens the query on the vault and hands each row to `row` (the recordset
// positioned on it). Any failure (the vault closed, a missing column, a
// refused statement) ends the read; it is rethrown for the caller to report
// or swallow, after the connection's errors were cleared.
void eachRow(const QString& sql, const std::function<void(const db::Recordset&)>& row);
void eachRow(const QString& sql, const QVariantList& params, const std::function<void(const db::Recordset&)>& row);

// The same for a reader that shows nothing: false on failure.
bool eachRowQuietly(const QString& sql, const std::function<void(const db::Recordset&)>& row);

// The first row's field, or an invalid QVariant when there is no row.
QVariant firstValue(const QString& sql, const QString& field);

// A failure to read the vault in words: "The document vault cannot be read"
// and why when the vault itself is the cause (no connection to it, a
// database without a vault's tables or columns, a statement it refused);
// the layer's own refusals (a text too long to look for, ...) as they are.
// Never the engine's text.
// `what` names what cannot be read.
QString failureText(const std::exception& error, const QString& what = QStringLiteral("The document vault"));

// The same in a warning box with the title.
void showFailure(const QString& title, const std::exception& error);

}  // namespace zav::vaultread
