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

// The same for a reader that shows nothing: false on failure.
bool eachRowQuietly(const QString& sql, const std::function<void(const db::Recordset&)>& row);

// The first row's field, or an invalid QVariant when there is no row.
QVariant firstValue(const QString& sql, const QString& field);

}  // namespace zav::vaultread
