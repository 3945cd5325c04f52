/*
 * Fills record fields from the recordset's current row, testing for NULL before each read; a value
 * that toInt() cannot convert becomes 0.
 */
#include "core/RowFields.h"

#include "platform/db/Recordset.h"

namespace zav {

void RowFields::text(const char* column, QString& field) const
{
    if (!rs_.isNull(QLatin1String(column)))
        field = rs_.text(QLatin1String(column));
}

void RowFields::number(const char* column, int& field) const
{
    if (!rs_.isNull(QLatin1String(column)))
        field = rs_.value(QLatin1String(column)).toInt();
}

}  // namespace zav
