#include "core/UserAccountsHold.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace zav {

void HoldUserAccounts(db::Connection& connection)
{
    if (!connection.inTransaction())
        throw db::DbError(QLatin1String(db::errc::kBadArguments),
                          QStringLiteral("The user accounts are held only within a transaction."));
    if (connection.engine() != db::Engine::PostgreSQL)
        return;
    // A lock of two keys, apart from the single-key locks that reserve new
    // keys and from the reference series' locks.
    db::scalar(connection, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('zav user accounts'), 0)"));
}

}  // namespace zav
