#pragma once

#include <QString>

namespace zav {

namespace db {
class Recordset;
}

// Copies columns of a recordset's current row into a record's fields; a NULL
// column leaves its field as it is, so that the record's defaults stand.
class RowFields
{
public:
    explicit RowFields(const db::Recordset& rs) : rs_(rs) {}

    // As Recordset::text() writes the value.
    void text(const char* column, QString& field) const;
    void number(const char* column, int& field) const;

private:
    const db::Recordset& rs_;
};

}  // namespace zav
