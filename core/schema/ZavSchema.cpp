/*
 * Assembles the program's schema once, on the first call, and returns that same object each time,
 * after registering it for the write checks.
 */
#include "core/schema/ZavSchema.h"

#include "core/schema/Tables.h"

namespace zav {

const db::Schema& ZavSchema()
{
    static const db::Schema schema = [] {
        db::Schema s;
        addCoreTables(s);
        addListTables(s);
        addRegisterTables(s);
        addDocumentTables(s);
        addComplianceTables(s);
        addIncidentTables(s);
        addUserTables(s);
        addRiskTables(s);
        addEquipmentTables(s);
        return s;
    }();
    // Every write through a recordset is checked against it.
    static const bool checked = (db::checkWritesAgainst(&schema), true);
    // The static exists only so that the registration runs a single time.
    Q_UNUSED(checked);
    return schema;
}

}  // namespace zav
