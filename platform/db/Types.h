#pragma once

#include <QString>
#include <QVariant>

namespace zav::db {

enum class Engine { SQLite, PostgreSQL };

// "SQLite" / "PostgreSQL".
QString engineName(Engine engine);

// Column types of the schema definition. Dates are ISO text, flags integers.
enum class ColumnType { Integer, BigInt, Double, Text, Memo, Date, DateTime, Flag, Blob };

// A whole number's value, read straight from the variant for the common
// types (QVariant::toLongLong goes through the general conversion).
inline qlonglong IntegerOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(v.constData());
    case QMetaType::Bool: return *static_cast<const bool*>(v.constData()) ? 1 : 0;
    default: return v.toLongLong();
    }
}

}  // namespace zav::db
