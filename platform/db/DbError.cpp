/*
 * Turns the failure codes of SQLite and PostgreSQL into one set of kinds, and each kind into a
 * sentence a user can act on. An engine failure enters through fromEngine(), which finds the kind
 * from the code (for SQLite also from the text), picks the words and keeps the engine's own text
 * beside them. A fault the layer finds itself goes straight to the constructor, keeps the kind Own
 * and brings its own words. The two tests at the end look at the code as well as the kind, so that
 * they answer for errors made either way.
 */
#include "platform/db/DbError.h"

#include <QRegularExpression>

namespace zav::db {

namespace {

std::string boxText(const QString& code, const QString& description)
{
    // Both values go in by one arg() call, so a percent sign followed by a digit inside the code
    // is not taken for a place to fill.
    return QStringLiteral("Error (%1) %2").arg(code, description).toStdString();
}

bool isQuery(const QString& sql)
{
    // Only the first word counts, after any white space and in either letter case; the word
    // boundary keeps a longer word that merely begins with SELECT from matching. An empty
    // statement is no query.
    static const QRegularExpression query(QStringLiteral("^\\s*(SELECT|WITH|PRAGMA|VALUES)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return query.match(sql).hasMatch();
}

// SQLite's extended code carries the primary code in its low byte: 2067 is 8 * 256 + 19, a
// constraint failure (19) of the unique sort. The exact codes are tried first, because the low
// byte alone loses that detail: 517 would come out as 5, Busy, instead of ChangedMeanwhile.
DbError::Kind sqliteKind(const QString& code, const QString& text)
{
    using Kind = DbError::Kind;
    bool number = false;
    const int extended = code.toInt(&number);
    // A code that is not a decimal number cannot be looked up and is left as Other.
    if (!number)
        return Kind::Other;
    switch (extended) {
    case 1555:  // SQLITE_CONSTRAINT_PRIMARYKEY
    case 2067:  // SQLITE_CONSTRAINT_UNIQUE
        return Kind::UniqueKey;
    case 1299:  // SQLITE_CONSTRAINT_NOTNULL
        return Kind::MissingValue;
    case 275:  // SQLITE_CONSTRAINT_CHECK: the schema's checks are those of a text's length
        return text.contains(QLatin1String("length(")) ? Kind::TooLong : Kind::Other;
    case 3091:  // SQLITE_CONSTRAINT_DATATYPE
        return Kind::WrongKind;
    case 517:  // SQLITE_BUSY_SNAPSHOT: another writer changed what this transaction read
        return Kind::ChangedMeanwhile;
    default: break;
    }
    // An extended code not named above is judged by its primary code, so that 266 (256 + 10)
    // counts as the file trouble of code 10. Constraint failures not singled out above have the
    // low byte 19, which has no case here, and end as Other.
    switch (extended & 0xff) {
    case 1:  // SQLITE_ERROR
        // Code 1 covers many faults of a statement, so only the message tells a missing table or
        // column from the rest. The test depends on SQLite's English wording.
        if (text.startsWith(QLatin1String("no such table")) || text.startsWith(QLatin1String("no such column"))
            || text.contains(QLatin1String("has no column named")))
            return Kind::NotThisVersion;
        return Kind::Other;
    case 3: return Kind::NoPermission;  // SQLITE_PERM
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
        return Kind::Busy;
    case 8: return Kind::ReadOnly;
    case 10:  // SQLITE_IOERR
    case 11:  // SQLITE_CORRUPT
    case 14:  // SQLITE_CANTOPEN
    case 15:  // SQLITE_PROTOCOL
    case 22:  // SQLITE_NOLFS
    case 26:  // SQLITE_NOTADB
        return Kind::FileTrouble;
    case 13: return Kind::Full;
    case 18: return Kind::TooLong;     // SQLITE_TOOBIG
    case 20: return Kind::WrongKind;   // SQLITE_MISMATCH
    default: return Kind::Other;
    }
}

DbError::Kind postgresKind(const QString& code)
{
    using Kind = DbError::Kind;
    // Exact SQLSTATEs come before the classes tested below and override them: 22001 is TooLong
    // although its class 22 means WrongKind, and 53300 is ConnectionLost although class 53 means
    // Full.
    static const struct
    {
        const char* code;
        Kind kind;
    } exact[] = {
        {"23505", Kind::UniqueKey},      {"23502", Kind::MissingValue},     {"22001", Kind::TooLong},
        {"40001", Kind::ChangedMeanwhile}, {"40P01", Kind::Busy},           {"55P03", Kind::Busy},
        {"55006", Kind::Busy},           {"57014", Kind::Busy},             {"25006", Kind::ReadOnly},
        {"53300", Kind::ConnectionLost}, {"57P01", Kind::ConnectionLost},   {"57P02", Kind::ConnectionLost},
        {"57P03", Kind::ConnectionLost}, {"3D000", Kind::NoDatabase},       {"42P01", Kind::NotThisVersion},
        {"42703", Kind::NotThisVersion}, {"42501", Kind::NoPermission},     {"28000", Kind::NoPermission},
        {"28P01", Kind::NoPermission},   {"42804", Kind::WrongKind},
    };
    for (const auto& e : exact)
        if (code == QLatin1String(e.code))
            return e.kind;
    // The first two characters of an SQLSTATE name its class, so 08006 and 08001 both end here
    // without being listed.
    if (code.startsWith(QLatin1String("08")))
        return Kind::ConnectionLost;
    if (code.startsWith(QLatin1String("22")))  // data exceptions: bad dates, numbers out of range
        return Kind::WrongKind;
    if (code.startsWith(QLatin1String("53")))  // insufficient resources: disk full, out of memory
        return Kind::Full;
    return Kind::Other;
}

}  // namespace

// The box text is made from the members, since the parameters have been moved from by then. kind_
// stays Own unless fromEngine() sets it afterwards.
DbError::DbError(QString code, QString description, QString sql)
    : code_(std::move(code)), description_(std::move(description)), sql_(std::move(sql))
{
    what_ = boxText(code_, description_);
}

DbError DbError::fromEngine(Engine engine, QString code, QString engineText, QString sql, QString words)
{
    // The kind and the words are worked out before the strings are moved into the error; moving
    // code or sql earlier would leave kindOf() and wordsFor() with emptied texts.
    const Kind kind = kindOf(engine, code, engineText);
    if (words.isEmpty())
        words = wordsFor(kind, engine, sql);
    DbError error(std::move(code), std::move(words), std::move(sql));
    error.engineText_ = std::move(engineText);
    error.kind_ = kind;
    return error;
}

DbError::Kind DbError::kindOf(Engine engine, const QString& code, const QString& engineText)
{
    // The engine's text matters for SQLite alone; a PostgreSQL failure is told by its SQLSTATE. An
    // engine other than SQLite is read as PostgreSQL.
    return engine == Engine::SQLite ? sqliteKind(code, engineText) : postgresKind(code);
}

QString DbError::wordsFor(Kind kind, Engine engine, const QString& sql)
{
    // There is no default case: a kind added to the enum without words here falls out of the
    // switch and gets the general sentence at the end.
    switch (kind) {
    case Kind::UniqueKey:
        return QStringLiteral("Another record already holds this value, and it must be unique. Please enter "
                              "another value and try again.");
    case Kind::MissingValue:
        return QStringLiteral("A value that must be given is missing. Please fill it in and try again.");
    case Kind::TooLong:
        return QStringLiteral("A value is longer than the database can store. Please shorten it and try again.");
    case Kind::WrongKind:
        return QStringLiteral("A value is not of the kind the database can store there (a date, a number or a "
                              "text of the wrong form, or a number too large). Please correct it and try again.");
    case Kind::ChangedMeanwhile:
        return QStringLiteral("The record was changed or removed by another user meanwhile. Please open it again "
                              "and repeat your change.");
    case Kind::ConnectionLost:
        return QStringLiteral("The connection to the database was lost or the database server cannot be reached. "
                              "Please try again later; if this goes on, ask your administrator to check the "
                              "database server.");
    case Kind::NoDatabase:
        return QStringLiteral("The database server holds no database of this name. Please ask your administrator "
                              "to check the database named in the settings.");
    case Kind::FileTrouble:
        return QStringLiteral("The database file cannot be opened, read or written, or it is damaged. Please ask "
                              "your administrator to check the database file.");
    case Kind::ReadOnly:
        return QStringLiteral("The database can only be read: nothing can be stored in it. Please ask your "
                              "administrator to check its permissions.");
    case Kind::Full:
        return engine == Engine::SQLite
            ? QStringLiteral("The disk of the database file is full. Please ask your administrator to free some "
                             "space.")
            : QStringLiteral("The database server has run out of space or memory. Please ask your administrator "
                             "to check the database server.");
    case Kind::Busy:
        return QStringLiteral("The database is busy with another user's work. Please wait a moment and try again.");
    case Kind::NotThisVersion:
        return QStringLiteral("The database is not of this version of Zavora: a table or field it needs is missing. "
                              "Please ask your administrator to upgrade the database.");
    case Kind::NoPermission:
        return QStringLiteral("The database does not allow you to do this. Please ask your administrator to check "
                              "your rights.");
    // A fault of the layer has its own description, so Own has no sentence of its own and shares
    // the general one.
    case Kind::Own:
    case Kind::Other: break;
    }
    return isQuery(sql) ? QStringLiteral("The database could not carry out the request.")
                        : QStringLiteral("The database refused the change.");
}

bool DbError::isUniqueViolation() const
{
    // SQLite: SQLITE_CONSTRAINT_PRIMARYKEY (1555) and SQLITE_CONSTRAINT_UNIQUE
    // (2067); PostgreSQL: unique_violation.
    return kind_ == Kind::UniqueKey || code_ == QLatin1String("1555") || code_ == QLatin1String("2067")
        || code_ == QLatin1String("23505");
}

bool DbError::isRowChanged() const
{
    // Only the layer's own code counts. An engine failure of the kind ChangedMeanwhile, such as
    // 40001, does not make this true.
    return code_ == QLatin1String(errc::kRowNotFound);
}

}  // namespace zav::db
