#include "vault/VaultRead.h"

#include "core/Connections.h"
#include "platform/db/Slots.h"

namespace zav::vaultread {

db::Connection& vault()
{
    return db::slot(db::kVaultSlot);
}

void eachRow(const QString& sql, const std::function<void(const db::Recordset&)>& row)
{
    db::Recordset rs;
    try {
        rs.open(vault(), sql);
        for (; !rs.eof(); rs.moveNext())
            row(rs);
    } catch (...) {
        ClearConnectionErrors();
        throw;
    }
}

bool eachRowQuietly(const QString& sql, const std::function<void(const db::Recordset&)>& row)
{
    try {
        eachRow(sql, row);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QVariant firstValue(const QString& sql, const QString& field)
{
    db::Recordset rs;
    rs.open(vault(), sql);
    return rs.eof() ? QVariant() : rs.value(field);
}

}  // namespace zav::vaultread
