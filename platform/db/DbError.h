#pragma once

#include "platform/db/Types.h"

#include <QString>
#include <exception>
#include <string>

namespace zav::db {

// Every failure of the database layer. code() is the engine's own code (the
// SQLite result code or the PostgreSQL SQLSTATE) or, for faults found by the
// layer itself, the number ADO gives the same fault, so that a routine's box
// reads "Error (<code>) <description>" either way.
//
// description() is always words for the user: the layer's own text for its
// own faults, and for a failure the engine reported the words for its kind;
// the engine's own text is kept apart (engineText()) for the log, never for
// a box.
class DbError : public std::exception
{
public:
    // What an engine's failure was about.
    enum class Kind {
        Own,               // a fault the layer found itself
        UniqueKey,         // another row holds the value of a unique key
        MissingValue,      // a value that must be given is NULL
        TooLong,           // a text longer than its column
        WrongKind,         // a value of the wrong type or out of range
        ChangedMeanwhile,  // another writer changed the rows meanwhile
        ConnectionLost,    // the server cannot be reached or the session ended
        NoDatabase,        // the server holds no database of that name
        FileTrouble,       // the database file cannot be opened, read or written
        ReadOnly,
        Full,
        Busy,              // locked by another writer, or a wait timed out
        NotThisVersion,    // a table or column the program needs is missing
        NoPermission,
        Other,
    };

    // A fault the layer found, described in its own words.
    DbError(QString code, QString description, QString sql = {});
    // A failure the engine reported in its own text. The description is
    // `words` when given, else the words for the failure's kind.
    static DbError fromEngine(Engine engine, QString code, QString engineText, QString sql = {},
                              QString words = {});

    const QString& code() const { return code_; }
    const QString& description() const { return description_; }
    // The engine's own text of the failure; empty for the layer's own faults.
    const QString& engineText() const { return engineText_; }
    bool isEngineFailure() const { return kind_ != Kind::Own; }
    Kind kind() const { return kind_; }
    // The statement that failed, when there was one.
    const QString& sql() const { return sql_; }
    // "Error (<code>) <description>": words, as a box shows it.
    const char* what() const noexcept override { return what_.c_str(); }

    // Another row already holds the value of a unique key or index.
    bool isUniqueViolation() const;
    // The row to update or delete is gone, or another writer changed the
    // values this one read since it read them.
    bool isRowChanged() const;

    // The kind of a failure the engine reported with this code and text.
    static Kind kindOf(Engine engine, const QString& code, const QString& engineText);
    // The words a box shows for a failure of this kind; `sql` tells a
    // refused query from a refused change.
    static QString wordsFor(Kind kind, Engine engine, const QString& sql = {});

private:
    QString code_;
    QString description_;
    QString sql_;
    QString engineText_;
    Kind kind_ = Kind::Own;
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
inline constexpr const char* kNoPermit = "-2147217911";     // a change outside any permit
inline constexpr const char* kNoPermitText = "This change was not stored: no permission covers it.";
// The words of kRowNotFound, for the user: another writer changed or removed
// the row since it was read.
inline constexpr const char* kRowChangedText = "Another user changed this record meanwhile, so nothing was stored.";
inline constexpr const char* kRowChangedDeleteText =
    "Another user changed this record meanwhile, so it was not deleted.";
}  // namespace errc

}  // namespace zav::db
