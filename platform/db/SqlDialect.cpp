/*
 * Turns values, names and conditions into SQL text for SQLite or PostgreSQL. A caller gets a
 * dialect from dialectFor() and pastes the returned fragments into its statement. The base class
 * builds what both engines read alike, mainly literals and simple conditions, while two file-local
 * subclasses supply the parts whose syntax or semantics differ. Nothing here runs SQL or keeps
 * state.
 */
#include "platform/db/SqlDialect.h"

#include "platform/db/SqliteUnicode.h"

namespace zav::db {

QString engineName(Engine engine)
{
    return engine == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString SqlDialect::dateText(const QDate& date)
{
    // The fixed width and leading zeros make text order equal date order, so plain string
    // comparison and ORDER BY work on the stored column.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString(QLatin1String(""));
}

QString SqlDialect::dateTimeText(const QDateTime& dateTime)
{
    // Whole seconds only, with no zone: milliseconds are dropped and the value's own clock time is
    // written without conversion.
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                              : QString(QLatin1String(""));
}

QString SqlDialect::dateLiteral(const QDate& date) const
{
    return quoteLiteral(dateText(date));
}

QString SqlDialect::dateTimeLiteral(const QDateTime& dateTime) const
{
    return quoteLiteral(dateTimeText(dateTime));
}

QString SqlDialect::quoteLiteral(const QString& text) const
{
    QString out;
    // Room for the two outer quotes; each doubled apostrophe may grow the string further.
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (QChar c : text) {
        // An apostrophe inside would end the literal early: O'Brien becomes 'O''Brien'.
        if (c == QLatin1Char('\''))
            out += QLatin1Char('\'');
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString SqlDialect::escapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // The backslash is escaped as well, or one in the user's text would take away the meaning
        // of the character after it. 50%_a becomes 50\%\_a. Escape the text first, then add the
        // pattern's own % signs, then quote the whole; in another order the added wildcards would
        // be escaped too.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString SqlDialect::flagTrue(const QString& columnSql) const
{
    // A NULL flag counts as not set in a WHERE clause, because NULL <> 0 is NULL and not true.
    return columnSql + QLatin1String(" <> 0");
}

QString SqlDialect::limit(int n) const
{
    // A negative count asks for no rows. Passed through, SQLite would take it as "no limit" and
    // PostgreSQL would reject it.
    return QStringLiteral(" LIMIT %1").arg(n < 0 ? 0 : n);
}

QString SqlDialect::isEmptyText(const QString& columnSql) const
{
    return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(columnSql);
}

namespace {

QString quoteName(const QString& name)
{
    QString out = name;
    // Doubling comes before the outer quotes are added, which must stay single: a"b becomes
    // "a""b".
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

class SqliteDialect final : public SqlDialect
{
public:
    Engine engine() const override { return Engine::SQLite; }
    QString quoteIdentifier(const QString& name) const override { return quoteName(name); }
    QString like(const QString& c, const QString& p) const override
    {
        // The layer's like() ignores case for every letter (SqliteUnicode.h).
        return c + QLatin1String(" LIKE ") + p + QLatin1String(" ESCAPE '\\'");
    }
    QString ciEquals(const QString& c, const QString& r) const override
    {
        // A COLLATE written after the right operand governs the whole comparison, so the column's
        // declared collation does not matter unless the left side names one explicitly.
        return c + QLatin1String(" = ") + r + QLatin1String(" COLLATE ") + QLatin1String(kSqliteCaseCollation);
    }
    QString sameValue(const QString& c, const QString& r) const override
    {
        // The column's own collation may ignore case; an explicit one wins.
        return c + QLatin1String(" IS ") + r + QLatin1String(" COLLATE BINARY");
    }
    // SQLite sorts NULL lowest already.
    QString orderAsc(const QString& e) const override { return e + QLatin1String(" ASC"); }
    QString orderDesc(const QString& e) const override { return e + QLatin1String(" DESC"); }
    QString concat(const QString& a, const QString& b) const override
    {
        // In SQLite || gives NULL as soon as one operand is NULL, hence the coalesce on each side.
        // The two-argument arg() fills both places in one pass, so a "%2" inside the first operand
        // is left alone.
        return QStringLiteral("(coalesce(%1, '') || coalesce(%2, ''))").arg(a, b);
    }
    bool picksThroughSubquery() const override { return true; }
    QString rowHold() const override { return QString(); }
    QString columnType(ColumnType type, int size) const override
    {
        // No default label, so that a compiler can warn when a new ColumnType is not handled; the
        // return below serves values outside the enumeration.
        switch (type) {
        // Not "INTEGER": a one-column INTEGER key would alias the rowid and
        // turn an inserted NULL key into a new number instead of an error.
        case ColumnType::Integer: return QStringLiteral("INT");
        case ColumnType::BigInt: return QStringLiteral("BIGINT");
        case ColumnType::Flag: return QStringLiteral("SMALLINT");
        case ColumnType::Double: return QStringLiteral("REAL");
        case ColumnType::Text:
        case ColumnType::Memo: return QLatin1String("TEXT COLLATE ") + QLatin1String(kSqliteCaseCollation);
        case ColumnType::Date:
        case ColumnType::DateTime: return QStringLiteral("TEXT");
        case ColumnType::Blob: return QStringLiteral("BLOB");
        }
        // SQLite does not enforce a declared text length, so the size is left out of the type.
        Q_UNUSED(size);
        return QStringLiteral("TEXT");
    }
};

class PostgresDialect final : public SqlDialect
{
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    // PostgreSQL folds unquoted names to lower case but keeps quoted ones as written: without
    // toLower(), "Users" would not find a table created as Users without quotes.
    QString quoteIdentifier(const QString& name) const override { return quoteName(name.toLower()); }
    QString like(const QString& c, const QString& p) const override
    {
        return c + QLatin1String(" ILIKE ") + p + QLatin1String(" ESCAPE '\\'");
    }
    QString ciEquals(const QString& c, const QString& r) const override
    {
        return QStringLiteral("lower(%1) = lower(%2)").arg(c, r);
    }
    QString sameValue(const QString& c, const QString& r) const override
    {
        // Plain = would give NULL when either side is NULL; this form gives true for two NULLs and
        // false for one.
        return c + QLatin1String(" IS NOT DISTINCT FROM ") + r;
    }
    // PostgreSQL ranks NULL above all values, so both directions need the explicit NULLS clause to
    // sort as SQLite does.
    QString orderAsc(const QString& e) const override { return e + QLatin1String(" ASC NULLS FIRST"); }
    QString orderDesc(const QString& e) const override { return e + QLatin1String(" DESC NULLS LAST"); }
    QString concat(const QString& a, const QString& b) const override
    {
        // concat() skips NULL arguments, where || would make the whole result NULL.
        return QStringLiteral("concat(%1, %2)").arg(a, b);
    }
    bool picksThroughSubquery() const override { return false; }
    QString rowHold() const override { return QStringLiteral(" FOR UPDATE"); }
    QString columnType(ColumnType type, int size) const override
    {
        switch (type) {
        case ColumnType::Integer: return QStringLiteral("integer");
        case ColumnType::BigInt: return QStringLiteral("bigint");
        case ColumnType::Flag: return QStringLiteral("smallint");
        case ColumnType::Double: return QStringLiteral("double precision");
        case ColumnType::Text:
            // Without a positive size the column is unbounded, as a Memo is.
            return size > 0 ? QStringLiteral("varchar(%1)").arg(size) : QStringLiteral("text");
        case ColumnType::Memo: return QStringLiteral("text");
        // Ten characters is the length of the text dateText() writes, and nineteen below that of
        // dateTimeText(); a longer format there needs wider columns here.
        case ColumnType::Date: return QStringLiteral("varchar(10)");
        case ColumnType::DateTime: return QStringLiteral("varchar(19)");
        case ColumnType::Blob: return QStringLiteral("bytea");
        }
        return QStringLiteral("text");
    }
};

}  // namespace

const SqlDialect& dialectFor(Engine engine)
{
    // Shared by all callers and built on first use; the dialects have no members, so one object
    // per engine is enough and the returned reference stays valid until the program exits.
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    if (engine == Engine::SQLite)
        return sqlite;
    return postgres;
}

QString SqlDialect::valueLiteral(const QVariant& v) const
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    // Seventeen significant digits bring any finite double back unchanged; 0.1 is written as
    // 0.10000000000000001.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    // Digits and not true/false, because flag columns are smallint and flagTrue() compares them
    // with 0.
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate: return dateLiteral(v.toDate());
    case QMetaType::QDateTime: return dateTimeLiteral(v.toDateTime());
    // An invalid variant also arrives here and gives '', not the keyword NULL; a caller that wants
    // NULL must write it itself.
    default: return quoteLiteral(v.toString());
    }
}


}  // namespace zav::db
