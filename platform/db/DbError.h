#pragma once

#include <QString>
#include <exception>
#include <string>

namespace zav::db {

// Every failure of the database layer. code() is the engine's own code (the
// SQLite result code or the PostgreSQL SQLSTATE) or, for faults found by the
// layer itself, the number ADO gives the same fault, so that a routine's box
// reads "Error (<code>) <description>" either way.
class DbError : public std::exception
{
public:
    DbError(QString code, QString description, QString sql = {});

    const QString& code() const { return code_; }
    const QString& description() const { return description_; }
    // The statement that failed, when there was one.
    const QString& sql() const { return sql_; }
    const char* what() const noexcept override { return what_.c_str(); }

    // Another row already holds the value of a unique key or index.
    bool isUniqueViolation() const;
    // The row to update or delete is gone, or another writer changed the
    // values this one read since it read them.
    bool isRowChanged() const;

private:
    QString code_;
    QString description_;
    QString sql_;
    std::string what_;
};

// Codes the layer uses for faults of its own (those of ADO).
namespace errc {
inline constexpr const char* kBadArguments = "3001";   // bad filter text, bad slot, bad argument
inline constexpr const char* kNoCurrentRow = "3021";   // BOF or EOF, or the row was deleted
inline constexpr const char* kNotUpdatable = "3251";   // no single table or no primary key
inline constexpr const char* kNoSuchField = "3265";    // field name not in the recordset
inline constexpr const char* kClosed = "3704";         // recordset or connection not open
inline constexpr const char* kRowNotFound = "-2147217864";  // row to update or delete is gone
}  // namespace errc

}  // namespace zav::db
