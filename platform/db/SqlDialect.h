#pragma once

#include "platform/db/Types.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zav::db {

// The SQL that differs between the engines. Data routines ask the dialect of
// their connection and never test the engine themselves. Arguments named
// ...Sql are SQL text (a column, a literal made by quoteLiteral(), or "?"),
// inserted as given; user text must never be passed there unquoted.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    virtual Engine engine() const = 0;

    // 'YYYY-MM-DD' and 'YYYY-MM-DD HH:MM:SS'; an invalid date gives '' (none).
    QString dateLiteral(const QDate& date) const;
    QString dateTimeLiteral(const QDateTime& dateTime) const;
    // The ISO text stored for a date or date-time ("" for an invalid one).
    static QString dateText(const QDate& date);
    static QString dateTimeText(const QDateTime& dateTime);

    // 'text' with apostrophes doubled. Backslashes stay literal on both engines.
    QString quoteLiteral(const QString& text) const;
    // A value as an SQL literal: numbers as digits, bools 1/0, dates ISO,
    // anything else as quoted text.
    QString valueLiteral(const QVariant& value) const;
    // "name" with quotes doubled. On PostgreSQL the name is folded to lower
    // case first, so that quoted and unquoted references name the same table.
    virtual QString quoteIdentifier(const QString& name) const = 0;

    // Escapes \ % and _ with a backslash, for use inside a LIKE pattern that
    // like() writes (ESCAPE '\').
    static QString escapeLike(const QString& text);
    // Case-insensitive LIKE with the backslash escape.
    virtual QString like(const QString& columnSql, const QString& patternSql) const = 0;
    // Case-insensitive equality of text.
    virtual QString ciEquals(const QString& columnSql, const QString& rhsSql) const = 0;
    // The column holds exactly the value, letter case included; NULL equals
    // NULL.
    virtual QString sameValue(const QString& columnSql, const QString& rhsSql) const = 0;

    // A flag column is set: "col <> 0".
    QString flagTrue(const QString& columnSql) const;
    // " LIMIT n" (what TOP n was), appended after ORDER BY.
    QString limit(int n) const;
    // Sort terms that put NULL and empty first ascending and last descending.
    virtual QString orderAsc(const QString& exprSql) const = 0;
    virtual QString orderDesc(const QString& exprSql) const = 0;
    // Text concatenation; a NULL operand counts as empty.
    virtual QString concat(const QString& aSql, const QString& bSql) const = 0;
    // The column holds no text (NULL or '').
    QString isEmptyText(const QString& columnSql) const;

    // The column type for DDL; size is the length of Text columns.
    virtual QString columnType(ColumnType type, int size = 0) const = 0;

    // Picking one row of several for each row of an outer table costs least
    // as a correlated subquery (SQLite runs it once per outer row through an
    // index); where false (PostgreSQL, whose executor pays for every such
    // run), ranking all the rows in one pass costs less.
    virtual bool picksThroughSubquery() const = 0;

    // Appended to a one-table SELECT inside a transaction, so that the rows
    // it reads stay as read until the transaction ends: " FOR UPDATE" on
    // PostgreSQL; nothing on SQLite, whose transaction holds the whole
    // database from its BEGIN IMMEDIATE.
    virtual QString rowHold() const = 0;
};

const SqlDialect& dialectFor(Engine engine);

}  // namespace zav::db
