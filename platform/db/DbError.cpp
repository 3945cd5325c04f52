#include "platform/db/DbError.h"

namespace zav::db {

DbError::DbError(QString code, QString description, QString sql)
    : code_(std::move(code)), description_(std::move(description)), sql_(std::move(sql))
{
    what_ = QStringLiteral("Error (%1) %2").arg(code_, description_).toStdString();
}

bool DbError::isUniqueViolation() const
{
    // SQLite: SQLITE_CONSTRAINT_PRIMARYKEY (1555) and SQLITE_CONSTRAINT_UNIQUE
    // (2067); PostgreSQL: unique_violation.
    return code_ == QLatin1String("1555") || code_ == QLatin1String("2067")
        || code_ == QLatin1String("23505");
}

bool DbError::isRowChanged() const
{
    return code_ == QLatin1String(errc::kRowNotFound);
}

}  // namespace zav::db
