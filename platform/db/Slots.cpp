#include "platform/db/Slots.h"

namespace zav::db {

namespace {
Connection* slotArray()
{
    // Never destroyed: closeAll() ends the connections while Qt still runs,
    // and nothing must touch the SQL driver after the application object.
    static Connection* connections = new Connection[5];
    return connections;
}
}  // namespace

Connection& slot(int n)
{
    if (n < 1 || n > 5)
        throw DbError(QString::fromLatin1(errc::kBadArguments), QStringLiteral("There is no connection slot %1.").arg(n));
    return slotArray()[n - 1];
}

void closeAll()
{
    for (int n = 1; n <= 5; ++n)
        slotArray()[n - 1].close();
}

}  // namespace zav::db
