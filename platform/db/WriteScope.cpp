#include "platform/db/WriteScope.h"

#include "platform/db/Connection.h"

#include <QStringView>

namespace zav::db {

WriteScope::WriteScope(Connection& connection, Key) : scopes_(connection.writeScopes_)
{
    ++*scopes_;
}

WriteScope::~WriteScope()
{
    --*scopes_;
}

bool WriteScope::covers(const Connection& connection) const
{
    return scopes_ == connection.writeScopes_;
}

namespace {

// The text from `at` on past blanks, comments and opening brackets.
qsizetype skipToWord(QStringView sql, qsizetype at)
{
    const qsizetype len = sql.size();
    while (at < len) {
        const QChar c = sql.at(at);
        if (c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(';')) {
            ++at;
        } else if (c == QLatin1Char('-') && at + 1 < len && sql.at(at + 1) == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), at);
            at = end < 0 ? len : end + 1;
        } else if (c == QLatin1Char('/') && at + 1 < len && sql.at(at + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), at + 2);
            at = end < 0 ? len : end + 2;
        } else {
            break;
        }
    }
    return at;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QStringView wordAt(QStringView sql, qsizetype at)
{
    qsizetype end = at;
    while (end < sql.size() && isWordChar(sql.at(end)))
        ++end;
    return sql.mid(at, end - at);
}

bool oneOf(QStringView word, std::initializer_list<QLatin1String> words)
{
    for (const QLatin1String w : words)
        if (word.compare(w, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A WITH whose body writes: one of the writing words anywhere outside
// quotes.
bool withWrites(QStringView sql)
{
    const qsizetype len = sql.size();
    for (qsizetype i = 0; i < len;) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < len && sql.at(j) != c)
                ++j;
            i = j + 1;
        } else if (isWordChar(c)) {
            const QStringView word = wordAt(sql, i);
            if (oneOf(word, {QLatin1String("INSERT"), QLatin1String("UPDATE"), QLatin1String("DELETE"),
                             QLatin1String("MERGE")}))
                return true;
            i += word.size();
        } else {
            ++i;
        }
    }
    return false;
}

// PRAGMA name = value, or name(value): a change unless the pragma sets this
// connection only.
bool pragmaWrites(QStringView sql, qsizetype at)
{
    at = skipToWord(sql, at);
    QStringView name = wordAt(sql, at);
    qsizetype after = at + name.size();
    // schema.name
    if (after < sql.size() && sql.at(after) == QLatin1Char('.')) {
        name = wordAt(sql, after + 1);
        after += 1 + name.size();
    }
    const QStringView rest = sql.mid(after).trimmed();
    const bool sets = rest.startsWith(QLatin1Char('='));
    const bool called = rest.startsWith(QLatin1Char('('));
    if (oneOf(name, {QLatin1String("user_version"), QLatin1String("application_id"), QLatin1String("schema_version"),
                     QLatin1String("page_size"), QLatin1String("auto_vacuum"), QLatin1String("journal_mode"),
                     QLatin1String("encoding"), QLatin1String("incremental_vacuum")}))
        return sets || called;
    if (!sets)
        return false;
    return !oneOf(name, {QLatin1String("foreign_keys"), QLatin1String("busy_timeout"), QLatin1String("cache_size"),
                         QLatin1String("temp_store"), QLatin1String("case_sensitive_like"),
                         QLatin1String("synchronous"), QLatin1String("recursive_triggers"),
                         QLatin1String("defer_foreign_keys"), QLatin1String("query_only"),
                         QLatin1String("mmap_size"), QLatin1String("threads"), QLatin1String("cell_size_check"),
                         QLatin1String("automatic_index"), QLatin1String("reverse_unordered_selects"),
                         QLatin1String("ignore_check_constraints"), QLatin1String("trusted_schema")});
}

}  // namespace

bool ChangesStoredData(const QString& text)
{
    const QStringView sql(text);
    const qsizetype at = skipToWord(sql, 0);
    const QStringView word = wordAt(sql, at);
    if (oneOf(word, {QLatin1String("INSERT"), QLatin1String("UPDATE"), QLatin1String("DELETE"),
                     QLatin1String("REPLACE"), QLatin1String("MERGE"), QLatin1String("UPSERT"),
                     QLatin1String("CREATE"), QLatin1String("ALTER"), QLatin1String("DROP"),
                     QLatin1String("TRUNCATE"), QLatin1String("GRANT"), QLatin1String("REVOKE"),
                     QLatin1String("COMMENT"), QLatin1String("COPY"), QLatin1String("DO"),
                     QLatin1String("REASSIGN"), QLatin1String("SECURITY"), QLatin1String("IMPORT"),
                     QLatin1String("REFRESH"), QLatin1String("VACUUM"), QLatin1String("REINDEX"),
                     QLatin1String("CLUSTER"), QLatin1String("ATTACH"), QLatin1String("DETACH")}))
        return true;
    if (oneOf(word, {QLatin1String("WITH")}))
        return withWrites(sql.mid(at + word.size()));
    if (oneOf(word, {QLatin1String("PRAGMA")}))
        return pragmaWrites(sql, at + word.size());
    return false;
}

}  // namespace zav::db
