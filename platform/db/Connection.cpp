#include "platform/db/Connection.h"

#include <QAtomicInteger>
#include <algorithm>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QVarLengthArray>
#include "platform/db/SqliteUnicode.h"
#include "platform/db/WriteScope.h"

#include <QDebug>

#include <QDir>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <optional>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zav::db {

namespace {

// Several processes share one SQLite file: a writer waits this long for
// another's write to finish before it gives up with "database is locked".
constexpr int kBusyTimeoutMs = 10000;
constexpr int kStatementCacheSize = 64;

QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("zavdb-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// Whether the statement begins with one of the words, any letter case. Run
// for every statement: looked at in place, without a copy.
bool startsWithWord(const QString& sql, std::initializer_list<QLatin1String> words)
{
    const QStringView head = QStringView(sql).trimmed();
    if (head.isEmpty())
        return false;
    // Most statements are told apart by their first letter; the words are
    // plain ASCII.
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    const char16_t first = upper(head.front().unicode());
    for (const QLatin1String word : words)
        if (!word.isEmpty() && upper(char16_t(uchar(word.front().toLatin1()))) == first && head.startsWith(word, Qt::CaseInsensitive))
            return true;
    return false;
}

// Whether a statement changes the schema (which drops the catalog cache).
bool isSchemaChange(const QString& sql)
{
    return startsWithWord(sql, {QLatin1String("CREATE"), QLatin1String("ALTER"), QLatin1String("DROP")});
}

bool endsTransaction(const QString& sql, bool* rollback);

// BEGIN IMMEDIATE or EXCLUSIVE (SQLite): takes the write lock, changes nothing.
bool takesWriteLock(const QString& sql)
{
    static const QRegularExpression lock(QStringLiteral("^\\s*BEGIN\\s+(IMMEDIATE|EXCLUSIVE)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return startsWithWord(sql, {QLatin1String("BEGIN")}) && lock.match(sql).hasMatch();
}

// A read that holds rows or a transaction's advisory lock until the
// transaction ends.
bool takesHold(const QString& sql)
{
    if (sql.contains(QLatin1String("advisory_xact_lock"), Qt::CaseInsensitive))
        return true;
    if (!sql.contains(QLatin1String("FOR "), Qt::CaseInsensitive))
        return false;
    static const QRegularExpression hold(QStringLiteral("\\bFOR\\s+(NO\\s+KEY\\s+UPDATE|UPDATE|KEY\\s+SHARE|SHARE)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return hold.match(sql).hasMatch();
}

// A plain BEGIN, which on PostgreSQL would take the session's read-only default.
bool isPlainBegin(const QString& sql)
{
    static const QRegularExpression begin(QStringLiteral("^\\s*BEGIN(\\s+(WORK|TRANSACTION))?\\s*;?\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return begin.match(sql).hasMatch();
}

// The engine refused a change because the door was shut: the same words as
// the layer's own refusal, the engine's text for the log.
DbError doorRefusal(const QString& sql, const QString& engineText)
{
    qWarning().noquote() << QStringLiteral("The database refused a change outside any permit (%1): %2")
                                .arg(engineText, sql);
    return DbError(QString::fromLatin1(errc::kNoPermit), QString::fromLatin1(errc::kNoPermitText), sql);
}

// PostgreSQL's door inside a transaction (always begun read-write): while
// no scope is open a savepoint stands on top that makes it read-only, and
// it is rolled back (only reads ran under it) before a change, a row hold
// or the transaction's own savepoints, so that these never nest in it.
// Outside a transaction the session's default is set, in a transaction of
// its own, so that CREATE DATABASE may follow in the same exchange.
const char* const kShutTransaction[] = {"SAVEPOINT zav_door", "SET LOCAL transaction_read_only = on"};
const char* const kOpenTransaction[] = {"ROLLBACK TO SAVEPOINT zav_door", "RELEASE SAVEPOINT zav_door"};
const char* const kShutSession[] = {"BEGIN", "SET SESSION default_transaction_read_only = on", "COMMIT"};
const char* const kOpenSession[] = {"BEGIN", "SET SESSION default_transaction_read_only = off", "COMMIT"};

// COMMIT or END, or RELEASE of a savepoint (which commits the outermost one).
bool commitsTransaction(const QString& sql)
{
    return startsWithWord(sql, {QLatin1String("COMMIT"), QLatin1String("END"), QLatin1String("RELEASE")});
}

QVariant normalizedParam(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return SqlDialect::dateText(v.toDate());
    case QMetaType::QDateTime: return SqlDialect::dateTimeText(v.toDateTime());
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: return v;
    }
}

bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

// "?" placeholders become PostgreSQL's $1, $2 ...; quoted text, quoted names,
// comments and dollar-quoted bodies are left alone.
QByteArray toPostgresPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    int n = 0;
    const qsizetype len = sql.size();
    for (qsizetype i = 0; i < len; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < len) {
                if (sql.at(j) == c) {
                    if (j + 1 < len && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, qMin(j, len - 1) - i + 1);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < len && sql.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = len - 1;
            out += QStringView(sql).mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < len && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? len - 1 : j + 1;
            out += QStringView(sql).mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('$')) {
            // $tag$ ... $tag$
            qsizetype j = i + 1;
            while (j < len && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            if (j < len && sql.at(j) == QLatin1Char('$') && !(j > i + 1 && sql.at(i + 1).isDigit())) {
                const QString tag = sql.mid(i, j - i + 1);
                qsizetype end = sql.indexOf(tag, j + 1);
                end = end < 0 ? len - 1 : end + tag.size() - 1;
                out += QStringView(sql).mid(i, end - i + 1);
                i = end;
            } else {
                out += c;
            }
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out.toUtf8();
}

QString pgMessage(const PGresult* r, PGconn* conn)
{
    QString msg;
    if (r) {
        msg = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL);
        if (detail && *detail)
            msg += QLatin1Char(' ') + QString::fromUtf8(detail);
    }
    if (msg.isEmpty() && conn)
        msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return msg;
}

// Why a SQLite file could not be opened for reading and writing, in the
// user's terms where the file system tells; else "".
QString sqliteOpenProblem(const QString& file)
{
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    const QString fileName = QDir::toNativeSeparators(info.absoluteFilePath());
    const QString folderName = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.isDir())
        return QStringLiteral("The folder %1 does not exist.").arg(folderName);
    if (info.exists() && !info.isReadable())
        return QStringLiteral("You have no permission to read the database file %1.").arg(fileName);
    if (!folder.isWritable())
        return QStringLiteral("The folder %1 is read-only: Zavora must be able to write its journal files next to "
                              "the database file %2.")
            .arg(folderName, fileName);
    if (info.exists() && !info.isWritable())
        return QStringLiteral("The database file %1 is read-only.").arg(fileName);
    return QString();
}

// The SQLSTATE of a failed PostgreSQL log-in, which libpq gives only as text;
// `fallback` when the text tells nothing more.
QString pgConnectCode(const QString& text, const QString& fallback)
{
    if (text.contains(QLatin1String("permission denied")))
        return QStringLiteral("42501");
    if (text.contains(QLatin1String("authentication failed")) || text.contains(QLatin1String("pg_hba.conf"))
        || (text.contains(QLatin1String("role \"")) && text.contains(QLatin1String("does not exist"))))
        return QStringLiteral("28000");
    if (text.contains(QLatin1String("database \"")) && text.contains(QLatin1String("does not exist")))
        return QStringLiteral("3D000");
    return fallback;
}

}  // namespace

int TableInfo::indexOf(const QString& column) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The bytes of texts and blobs bound to a statement, held until its
// bindings are cleared: texts of plain ASCII, the common case, in one
// buffer made once per statement, others each in their own.
struct BoundBytes
{
    QVarLengthArray<char, 2048> ascii;
    qsizetype used = 0;
    std::vector<QByteArray> other;
};

struct Connection::Impl
{
    QString name;
    QSqlDatabase db;
    sqlite3* lite = nullptr;
    PGconn* pg = nullptr;
    QHash<QString, sqlite3_stmt*> statements;
    // The statement run last: a grid's save runs the same text row after row.
    QString lastText;
    sqlite3_stmt* lastStatement = nullptr;
    // PostgreSQL: statements prepared in this session, by their text. A text
    // is prepared on its second run, so that one-off statements cost the
    // server nothing; a schema change forgets them all (their plans and
    // result types may no longer hold).
    QHash<QByteArray, QByteArray> pgPrepared;
    QSet<QByteArray> pgSeen;
    // PostgreSQL: statement texts with their "?" made "$n", as a save of many
    // rows runs the same text again and again.
    QHash<QString, QByteArray> pgTexts;
    quint64 pgNames = 0;
    bool pgStale = false;  // statements left on the server to deallocate
    quint64* roundTrips = nullptr;  // the connection's count of exchanges with the server
    // SQLite: query_only as last set.
    bool liteQueryOnly = false;
    // PostgreSQL: the door as the statements sent so far leave it.
    bool doorTx = false;          // in a transaction block
    bool doorShut = false;        // in one: the read-only savepoint stands on top
    bool doorSessionShut = true;  // outside one: the session's default is read-only
    bool doorAborted = false;     // the transaction failed: only its rollback goes

    // SQLite: the door, as a flag of the connection's own (no I/O).
    void setQueryOnly(bool on)
    {
        if (on == liteQueryOnly)
            return;
        char* text = nullptr;
        if (sqlite3_exec(lite, on ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0", nullptr, nullptr, &text)
            != SQLITE_OK) {
            const QString why = QString::fromUtf8(text ? text : "");
            sqlite3_free(text);
            throw DbError::fromEngine(Engine::SQLite, QString::number(sqlite3_extended_errcode(lite)), why);
        }
        liteQueryOnly = on;
    }

    // PostgreSQL: the door as the session stands between exchanges; the
    // session's default as the server last reported it (also after a
    // rollback undid a SET, or a statement set it itself).
    void syncDoor()
    {
        const PGTransactionStatusType status = PQtransactionStatus(pg);
        doorTx = status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
        doorAborted = status == PQTRANS_INERROR;
        if (!doorTx)
            doorShut = false;
        if (const char* shut = PQparameterStatus(pg, "default_transaction_read_only"))
            doorSessionShut = qstrcmp(shut, "off") != 0;
    }

    // The statements that make `sql` meet the door as wanted, added to
    // `frames` to go before it in the same exchange; the text to send in
    // its place (a plain BEGIN begins read-write), or empty for its own.
    QByteArray doorBefore(const QString& sql, Connection::Door want, std::vector<const char*>& frames)
    {
        const auto add = [&frames](const auto& texts) { frames.insert(frames.end(), std::begin(texts), std::end(texts)); };
        if (startsWithWord(sql, {QLatin1String("BEGIN"), QLatin1String("START")})) {
            doorTx = true;
            doorShut = false;
            doorAborted = false;
            return isPlainBegin(sql) ? QByteArrayLiteral("BEGIN READ WRITE") : QByteArray();
        }
        if (startsWithWord(sql, {QLatin1String("SAVEPOINT"), QLatin1String("RELEASE")})) {
            if (doorTx && doorShut && !doorAborted) {
                add(kOpenTransaction);
                doorShut = false;
            }
            return {};
        }
        if (startsWithWord(sql, {QLatin1String("COMMIT"), QLatin1String("END"), QLatin1String("ROLLBACK"),
                                 QLatin1String("ABORT")})) {
            // A ROLLBACK TO one of the transaction's savepoints undoes the
            // door's too, which stands above them all.
            bool rollback = false;
            if (endsTransaction(sql, &rollback))
                doorTx = false;
            doorShut = false;
            doorAborted = false;
            return {};
        }
        if (want == Connection::Door::Any || doorAborted)
            return {};
        const bool shut = want == Connection::Door::Shut;
        if (doorTx) {
            if (shut != doorShut) {
                if (shut)
                    add(kShutTransaction);
                else
                    add(kOpenTransaction);
                doorShut = shut;
            }
        } else if (shut != doorSessionShut) {
            if (shut)
                add(kShutSession);
            else
                add(kOpenSession);
            doorSessionShut = shut;
        }
        return {};
    }

    void countRoundTrip()
    {
        if (roundTrips)
            ++*roundTrips;
    }

    ~Impl() { finalizeAll(); }

    // SQLite: the file was deleted or replaced since it was opened. Writes
    // would then go into a journal that nothing ever reads again.
    bool sqliteFileMoved() const
    {
        int moved = 0;
        return sqlite3_file_control(lite, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
    }

    // PostgreSQL: whether the session still stands. What the server sent
    // while we were idle is read first, so that a session that the server
    // ended (a restart, a terminated backend) is noticed before the next
    // statement is sent into it.
    bool pgAlive() const
    {
        if (PQstatus(pg) != CONNECTION_OK)
            return false;
        pollfd fd{PQsocket(pg), POLLIN, 0};
        while (fd.fd >= 0 && poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            if (!PQconsumeInput(pg))
                break;
            while (PGnotify* n = PQnotifies(pg))
                PQfreemem(n);
            fd.revents = 0;
        }
        return PQstatus(pg) == CONNECTION_OK;
    }

    // PostgreSQL: the settings every session of ours starts with.
    void initPgSession()
    {
        // Backslashes in literals stay literal; notices stay off the console.
        execPg(QStringLiteral("SET standard_conforming_strings = on"), {});
        execPg(QStringLiteral("SET client_min_messages = warning"), {});
    }

    // PostgreSQL: opens the lost session again with the same parameters.
    // Throws when the server cannot be reached.
    void reconnectPg()
    {
        stream = Stream();
        PQreset(pg);
        if (PQstatus(pg) != CONNECTION_OK)
            throw DbError::fromEngine(Engine::PostgreSQL, QStringLiteral("08006"),
                                      QString::fromUtf8(PQerrorMessage(pg)).trimmed(), {},
                                      QStringLiteral("The connection to the database server was lost and could not "
                                                     "be opened again. Please try again later; if this goes on, ask "
                                                     "your administrator to check the database server."));
        if (PQsetClientEncoding(pg, "UTF8") != 0)
            throw DbError::fromEngine(Engine::PostgreSQL, QStringLiteral("08006"),
                                      QString::fromUtf8(PQerrorMessage(pg)).trimmed());
        // A new session holds none of the old one's statements.
        pgPrepared.clear();
        pgSeen.clear();
        pgStale = false;
        initPgSession();
    }

    // PostgreSQL: after the session was lost during a COMMIT, opens a new one
    // and finds out whether the transaction was stored. Throws when that
    // cannot be found out.
    bool pgCommitted(const QVariant& transactionId, const QString& sql);

    void forgetPgStatements()
    {
        if (!pgPrepared.isEmpty())
            pgStale = true;
        pgPrepared.clear();
        pgSeen.clear();
    }

    // The name of the statement prepared for `text`, preparing it on its
    // second run; nullptr to run it unprepared (its first run, a schema
    // change, or a text the server would not prepare, which then fails as
    // it would have anyway).
    const QByteArray* pgStatement(const QByteArray& text, int params, const QString& sql)
    {
        const auto found = pgPrepared.constFind(text);
        if (found != pgPrepared.constEnd())
            return &found.value();
        // A schema change, or a statement that only frames a transaction:
        // nothing to plan, and preparing it would cost an exchange.
        if (isSchemaChange(sql)
            || startsWithWord(sql, {QLatin1String("BEGIN"), QLatin1String("COMMIT"), QLatin1String("END"),
                                    QLatin1String("ROLLBACK"), QLatin1String("SAVEPOINT"), QLatin1String("RELEASE")}))
            return nullptr;
        if (!pgSeen.contains(text)) {
            if (pgSeen.size() >= 4 * kStatementCacheSize)
                pgSeen.clear();
            pgSeen.insert(text);
            return nullptr;
        }
        if (PQtransactionStatus(pg) == PQTRANS_INERROR)
            return nullptr;
        if (pgStale || pgPrepared.size() >= kStatementCacheSize) {
            PgResult done;
            countRoundTrip();
            done.r = PQexec(pg, "DEALLOCATE ALL");
            if (PQresultStatus(done.r) != PGRES_COMMAND_OK)
                return nullptr;
            pgPrepared.clear();
            pgStale = false;
        }
        const QByteArray name = "zav_s" + QByteArray::number(++pgNames);
        PgResult prepared;
        countRoundTrip();
        prepared.r = PQprepare(pg, name.constData(), text.constData(), params, nullptr);
        if (PQresultStatus(prepared.r) != PGRES_COMMAND_OK)
            return nullptr;
        return &pgPrepared.insert(text, name).value();
    }

    // Whether to prepare `text` in the exchange that runs it: on its second
    // run, as pgStatement() does in an exchange of its own.
    bool prepareAlong(const QByteArray& text, const QString& sql)
    {
        if (isSchemaChange(sql) || PQtransactionStatus(pg) == PQTRANS_INERROR
            || startsWithWord(sql, {QLatin1String("BEGIN"), QLatin1String("COMMIT"), QLatin1String("END"),
                                    QLatin1String("ROLLBACK"), QLatin1String("SAVEPOINT"), QLatin1String("RELEASE")}))
            return false;
        if (pgSeen.contains(text))
            return true;
        if (pgSeen.size() >= 4 * kStatementCacheSize)
            pgSeen.clear();
        pgSeen.insert(text);
        return false;
    }

    void finalizeAll()
    {
        for (sqlite3_stmt* st : std::as_const(statements))
            sqlite3_finalize(st);
        statements.clear();
        lastText.clear();
        lastStatement = nullptr;
    }

    [[noreturn]] void throwSqlite(int rc, const QString& sql) const
    {
        Q_UNUSED(rc);
        const int code = sqlite3_extended_errcode(lite);
        throw DbError::fromEngine(Engine::SQLite, QString::number(code), QString::fromUtf8(sqlite3_errmsg(lite)), sql);
    }

    // A prepared statement from the cache, reset and ready to bind.
    sqlite3_stmt* prepareSqlite(const QString& sql)
    {
        if (lastStatement && sql == lastText)
            return lastStatement;
        auto it = statements.constFind(sql);
        if (it != statements.constEnd()) {
            lastText = sql;
            return lastStatement = it.value();
        }
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(lite, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                          &st, &tail);
        if (rc != SQLITE_OK)
            throwSqlite(rc, sql);
        // One statement per call, as on PostgreSQL.
        for (const char* p = tail; p && *p; ++p) {
            if (*p != ';' && !isspace(static_cast<unsigned char>(*p))) {
                sqlite3_finalize(st);
                throw DbError(QString::number(SQLITE_ERROR),
                              QStringLiteral("Only one statement can be run at a time."), sql);
            }
        }
        if (!st)  // only blanks or a comment
            throw DbError(QString::number(SQLITE_ERROR), QStringLiteral("The statement is empty."), sql);
        if (statements.size() >= kStatementCacheSize)
            finalizeAll();
        statements.insert(sql, st);
        lastText = sql;
        return lastStatement = st;
    }

    // Texts and blobs are bound without a copy: `kept` holds them until the
    // bindings are cleared (declare it before the statement's Reset).
    void bindSqlite(sqlite3_stmt* st, const QVariantList& params, const QString& sql, BoundBytes& kept)
    {
        const int expected = sqlite3_bind_parameter_count(st);
        if (expected != params.size())
            throw DbError(QString::fromLatin1(errc::kBadArguments),
                          QStringLiteral("The statement takes %1 parameters but %2 were given.")
                              .arg(expected)
                              .arg(params.size()),
                          sql);
        // Room for every text given, so that what is bound never moves.
        qsizetype room = 0;
        for (const QVariant& given : params)
            if (given.typeId() == QMetaType::QString)
                room += static_cast<const QString*>(given.constData())->size() + 1;
        kept.ascii.resize(room);
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& given = params.at(i);
            const int idx = i + 1;
            // Texts and numbers, by far the most common, are bound as given,
            // without a normalized copy.
            const int type = given.typeId();
            const bool asGiven = type == QMetaType::Int || type == QMetaType::LongLong
                ? !given.isNull()
                : type == QMetaType::QString && !static_cast<const QString*>(given.constData())->isNull();
            std::optional<QVariant> normalized;
            if (!asGiven)
                normalized = normalizedParam(given);
            const QVariant& v = asGiven ? given : *normalized;
            int rc = SQLITE_OK;
            if (!v.isValid()) {
                rc = sqlite3_bind_null(st, idx);
            } else if (isIntegerType(v.typeId())) {
                rc = sqlite3_bind_int64(st, idx, IntegerOf(v));
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                rc = sqlite3_bind_double(st, idx, v.toDouble());
            } else if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray& b = kept.other.emplace_back(v.toByteArray());
                rc = sqlite3_bind_blob64(st, idx, b.constData(), sqlite3_uint64(b.size()), SQLITE_STATIC);
            } else if (const char* ascii = v.typeId() == QMetaType::QString
                               ? asciiCopy(*static_cast<const QString*>(v.constData()), kept)
                               : nullptr) {
                rc = sqlite3_bind_text64(st, idx, ascii,
                                         sqlite3_uint64(static_cast<const QString*>(v.constData())->size()),
                                         SQLITE_STATIC, SQLITE_UTF8);
            } else {
                // A null pointer would bind NULL; "" is text.
                const QByteArray& t = kept.other.emplace_back(
                    v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData())->toUtf8()
                                                     : v.toString().toUtf8());
                rc = sqlite3_bind_text64(st, idx, t.isEmpty() ? "" : t.constData(), sqlite3_uint64(t.size()),
                                         SQLITE_STATIC, SQLITE_UTF8);
            }
            if (rc != SQLITE_OK)
                throwSqlite(rc, sql);
        }
    }

    // A text of plain ASCII copied into the room made for it (its bytes are
    // its UTF-8); nullptr for any other text, or when the room is used up.
    static const char* asciiCopy(const QString& text, BoundBytes& kept)
    {
        const qsizetype n = text.size();
        if (kept.used + n + 1 > kept.ascii.size())
            return nullptr;
        char* out = kept.ascii.data() + kept.used;
        const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
        qsizetype i = 0;
#if defined(__SSE2__)
        // Eight characters at a time while none is above ASCII.
        const __m128i high = _mm_set1_epi16(short(0xFF80));
        for (; i + 8 <= n; i += 8) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(chunk, high), _mm_setzero_si128())) != 0xFFFF)
                return nullptr;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(chunk, chunk));
        }
#endif
        for (; i < n; ++i) {
            if (in[i] >= 0x80)
                return nullptr;
            out[i] = char(in[i]);
        }
        out[n] = '\0';
        kept.used += n + 1;
        return out;
    }

    // Resets a cached statement when leaving the scope, so that it holds no lock.
    struct Reset
    {
        sqlite3_stmt* st;
        ~Reset()
        {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    };

    int execSqlite(const QString& sql, const QVariantList& params)
    {
        sqlite3_stmt* st = prepareSqlite(sql);
        BoundBytes kept;
        Reset reset{st};
        bindSqlite(st, params, sql, kept);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            throwSqlite(rc, sql);
        return sqlite3_stmt_readonly(st) ? 0 : sqlite3_changes(lite);
    }

    void selectSqlite(const QString& sql, const QVariantList& params, RowStore& out)
    {
        sqlite3_stmt* st = prepareSqlite(sql);
        BoundBytes kept;
        Reset reset{st};
        bindSqlite(st, params, sql, kept);
        // The columns are read after the first step: a kept statement whose
        // tables changed since is prepared again there, "*" with them.
        int rc = sqlite3_step(st);
        const int n = sqlite3_column_count(st);
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << QString::fromUtf8(sqlite3_column_name(st, i));
        out.reset(names);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            if (n == 0)
                continue;
            RowStore::Cell* cells = out.appendRow();
            for (int i = 0; i < n; ++i) {
                RowStore::Cell& cell = cells[i];
                // The column's value once, then its parts: each sqlite3_column_*
                // call finds the column again. The connection is used by one
                // thread at a time.
                sqlite3_value* v = sqlite3_column_value(st, i);
                switch (sqlite3_value_type(v)) {
                case SQLITE_INTEGER: RowStore::setInt(cell, sqlite3_value_int64(v)); break;
                case SQLITE_FLOAT: RowStore::setDouble(cell, sqlite3_value_double(v)); break;
                case SQLITE_TEXT: {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    out.setText(cell, p, sqlite3_value_bytes(v));
                    break;
                }
                case SQLITE_BLOB: {
                    const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
                    out.setBlob(cell, p, sqlite3_value_bytes(v));
                    break;
                }
                default: RowStore::setNull(cell); break;
                }
            }
        }
        if (rc != SQLITE_DONE)
            throwSqlite(rc, sql);
    }

    struct PgResult
    {
        PGresult* r = nullptr;
        ~PgResult() { PQclear(r); }
    };
    // The answers of one pipelined exchange, in the order sent.
    struct PgAnswers
    {
        std::vector<PGresult*> r;
        ~PgAnswers()
        {
            for (PGresult* a : r)
                PQclear(a);
        }
    };

    // One statement of an exchange, with the door it meets.
    struct Sent
    {
        QString sql;
        QVariantList params;
        Connection::Door door = Connection::Door::Any;
    };
    // The statements of an exchange: the riders first, then the query.
    static std::vector<Sent> ridersThen(const std::vector<Connection::Rider>& riders, const QString& sql,
                                        const QVariantList& params, Connection::Door door)
    {
        std::vector<Sent> statements;
        for (const Connection::Rider& r : riders)
            statements.push_back({r.sql, r.params, r.door});
        statements.push_back({sql, params, door});
        return statements;
    }

    // A statement's parameters as libpq takes them: texts, a blob in
    // binary, NULL as no value ("" is text).
    struct PgParams
    {
        std::vector<QByteArray> store;
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;

        explicit PgParams(const QVariantList& params)
            : store(size_t(params.size())), values(size_t(params.size()), nullptr), lengths(size_t(params.size()), 0),
              formats(size_t(params.size()), 0)
        {
            for (qsizetype i = 0; i < params.size(); ++i) {
                const QVariant v = normalizedParam(params.at(i));
                if (!v.isValid())
                    continue;
                QByteArray& bytes = store[size_t(i)];
                if (v.typeId() == QMetaType::QByteArray) {
                    bytes = v.toByteArray();
                    formats[size_t(i)] = 1;  // binary: bytea as it is
                } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                    bytes = QByteArray::number(v.toDouble(), 'g', 17);
                } else {
                    bytes = v.toString().toUtf8();
                }
                values[size_t(i)] = bytes.isEmpty() ? "" : bytes.constData();
                lengths[size_t(i)] = int(bytes.size());
            }
        }
    };

    // The statement with its "?" made "$n".
    QByteArray pgText(const QString& sql)
    {
        auto known = pgTexts.constFind(sql);
        if (known == pgTexts.constEnd()) {
            if (pgTexts.size() >= 4 * kStatementCacheSize)
                pgTexts.clear();
            known = pgTexts.insert(sql, toPostgresPlaceholders(sql));
        }
        return known.value();
    }

    void runPg(const QString& sql, const QVariantList& params, PgResult& res,
               Connection::Door door = Connection::Door::Any)
    {
        // What was sent ahead for a statement that never came is ended first.
        abandonStream();
        syncDoor();
        std::vector<const char*> frames;
        const QByteArray instead = doorBefore(sql, door, frames);
        const bool shut = door == Connection::Door::Shut;
        if (!frames.empty()) {
            // The door's switch goes in the same exchange; a text run again
            // is prepared in it too, as on its own it would be.
            const QByteArray text = instead.isEmpty() ? pgText(sql) : instead;
            const bool prepare = !pgPrepared.contains(text) && prepareAlong(text, sql);
            openStream();
            sendIntoStream(sql, instead, params, prepare, frames, shut);
            PgAnswers answers;
            finishStream(answers);
            std::swap(res.r, answers.r.front());
            return;
        }
        const QByteArray text = instead.isEmpty() ? pgText(sql) : instead;
        const int n = int(params.size());
        const PgParams p(params);
        const QByteArray* name = pgStatement(text, n, sql);
        countRoundTrip();
        if (name)
            res.r = PQexecPrepared(pg, name->constData(), n, p.values.data(), p.lengths.data(), p.formats.data(), 0);
        else
            res.r = PQexecParams(pg, text.constData(), n, nullptr, p.values.data(), p.lengths.data(), p.formats.data(), 0);
        const ExecStatusType status = res.r ? PQresultStatus(res.r) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return;
        QString code = res.r ? QString::fromLatin1(PQresultErrorField(res.r, PG_DIAG_SQLSTATE)) : QString();
        if (code.isEmpty())
            code = PQstatus(pg) == CONNECTION_OK ? QStringLiteral("XX000") : QStringLiteral("08006");
        if (shut && code == QLatin1String("25006"))
            throw doorRefusal(sql, pgMessage(res.r, pg));
        throw DbError::fromEngine(Engine::PostgreSQL, code, pgMessage(res.r, pg), sql);
    }

    // PostgreSQL: the statements of the next exchange sent as they are made
    // (libpq's pipeline mode, not yet synced), so that the server works on
    // the first rows of a save while the later ones are still being made.
    struct Stream
    {
        bool open = false;
        bool failed = false;          // a send failed: the answers are not read
        std::vector<QString> sqls;    // the statements sent, in order
        std::vector<long> order;      // per answer: a statement's index, or -1 for a text prepared here
        std::vector<QByteArray> preparing;  // the texts prepared here, in order, and their names
        std::vector<QByteArray> names;
        QHash<QByteArray, QByteArray> preparedHere;
        std::vector<const char*> frames;  // the door's statements sent, in order
        std::vector<char> shut;           // per statement: sent with the door shut
        int sinceRead = 0;
    };
    Stream stream;

    void openStream()
    {
        stream = Stream();
        if (PQenterPipelineMode(pg) != 1)
            stream.failed = true;
        else
            PQsetnonblocking(pg, 1);
        stream.open = true;
    }

    // Sends one statement into the stream (opening it); `prepare`: its text
    // is prepared, as one run again and again. A failure to send leaves the
    // stream to report the lost session when it is finished.
    void streamPg(const QString& sql, const QVariantList& params, bool prepare, Connection::Door door)
    {
        if (!stream.open) {
            syncDoor();
            openStream();
        }
        std::vector<const char*> frames;
        const QByteArray instead = doorBefore(sql, door, frames);
        sendIntoStream(sql, instead, params, prepare, frames, door == Connection::Door::Shut);
    }

    // The door's statements, then the statement (as `instead` when given).
    void sendIntoStream(const QString& sql, const QByteArray& instead, const QVariantList& params, bool prepare,
                        const std::vector<const char*>& frames, bool shut)
    {
        const long index = long(stream.sqls.size());
        stream.sqls.push_back(sql);
        stream.shut.push_back(shut);
        if (stream.failed)
            return;
        for (const char* frame : frames) {
            stream.order.push_back(-2 - long(stream.frames.size()));
            stream.frames.push_back(frame);
            if (PQsendQueryParams(pg, frame, 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
                stream.failed = true;
        }
        const QByteArray text = instead.isEmpty() ? pgText(sql) : instead;
        const int n = int(params.size());
        const PgParams p(params);
        QByteArray name = pgPrepared.value(text);
        if (name.isEmpty())
            name = stream.preparedHere.value(text);
        if (name.isEmpty() && prepare && !pgStale && !isSchemaChange(sql)
            && pgPrepared.size() + stream.preparedHere.size() < kStatementCacheSize) {
            name = "zav_s" + QByteArray::number(++pgNames);
            stream.preparedHere.insert(text, name);
            stream.preparing.push_back(text);
            stream.names.push_back(name);
            stream.order.push_back(-1);
            if (PQsendPrepare(pg, name.constData(), text.constData(), n, nullptr) != 1)
                stream.failed = true;
        }
        stream.order.push_back(index);
        const int sent = name.isEmpty()
            ? PQsendQueryParams(pg, text.constData(), n, nullptr, p.values.data(), p.lengths.data(), p.formats.data(), 0)
            : PQsendQueryPrepared(pg, name.constData(), n, p.values.data(), p.lengths.data(), p.formats.data(), 0);
        if (sent != 1)
            stream.failed = true;
        // The answers that came meanwhile are taken in, so that the server
        // never waits for us to read while we send.
        if (++stream.sinceRead >= 256) {
            stream.sinceRead = 0;
            if (!PQconsumeInput(pg))
                stream.failed = true;
        }
    }

    // Ends the stream with one sync and reads every answer, in the order
    // sent, into `answered`. The first failure is thrown once every answer
    // is read; the statements after it were not run.
    void finishStream(PgAnswers& answered)
    {
        std::vector<PGresult*>& answers = answered.r;
        const Stream done = std::move(stream);
        stream = Stream();
        const auto lost = [this](const QString& sql) {
            return DbError::fromEngine(Engine::PostgreSQL, QStringLiteral("08006"), pgMessage(nullptr, pg), sql);
        };
        countRoundTrip();
        answers.assign(done.sqls.size(), nullptr);
        bool sent = !done.failed && PQpipelineSync(pg) == 1;
        for (int flushed; sent && (flushed = PQflush(pg)) != 0;) {
            if (flushed < 0) {
                sent = false;
                break;
            }
            pollfd fd{PQsocket(pg), POLLIN | POLLOUT, 0};
            if (poll(&fd, 1, -1) < 0 && errno != EINTR) {
                sent = false;
                break;
            }
            if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !PQconsumeInput(pg)) {
                sent = false;
                break;
            }
        }
        PQsetnonblocking(pg, 0);
        std::optional<DbError> failure;
        if (!sent)
            failure = lost(done.sqls.empty() ? QString() : done.sqls.front());
        size_t prepares = 0;
        // Each command's answer is followed by a null; the sync ends them.
        for (size_t k = 0; sent && k < done.order.size() && PQstatus(pg) == CONNECTION_OK; ++k) {
            PGresult* r = PQgetResult(pg);
            while (r && PQgetResult(pg)) {
            }
            const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
            const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
            const long index = done.order[k];
            if (index == -1) {
                if (ok)
                    pgPrepared.insert(done.preparing[prepares], done.names[prepares]);
                ++prepares;
            }
            if (!failure && !ok) {
                QString code = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
                if (code.isEmpty())
                    code = PQstatus(pg) == CONNECTION_OK ? QStringLiteral("XX000") : QStringLiteral("08006");
                const QString sql = index >= 0 ? done.sqls[size_t(index)]
                    : index == -1              ? QString::fromUtf8(done.preparing[prepares - 1])
                                               : QString::fromLatin1(done.frames[size_t(-2 - index)]);
                if (index >= 0 && done.shut[size_t(index)] && code == QLatin1String("25006"))
                    failure = doorRefusal(sql, pgMessage(r, pg));
                else
                    failure = DbError::fromEngine(Engine::PostgreSQL, code, pgMessage(r, pg), sql);
            }
            if (index >= 0)
                answers[size_t(index)] = r;
            else
                PQclear(r);
        }
        while (sent && PQstatus(pg) == CONNECTION_OK) {
            PGresult* r = PQgetResult(pg);
            const bool synced = r && PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (synced || !r)
                break;
        }
        PQexitPipelineMode(pg);
        if (!failure && PQstatus(pg) != CONNECTION_OK)
            failure = lost(done.sqls.empty() ? QString() : done.sqls.back());
        if (failure)
            throw *failure;
    }

    // A stream whose statements will not be answered to anyone (its session
    // lost): ended, its answers read and dropped where the session stands.
    void abandonStream()
    {
        if (!stream.open)
            return;
        if (PQstatus(pg) == CONNECTION_OK) {
            PgAnswers dropped;
            try {
                finishStream(dropped);
            } catch (const DbError&) {
                // Nobody waits for these answers.
            }
        }
        stream = Stream();
    }

    // Sends the statements in one exchange with the server (libpq's
    // pipeline mode) and reads their answers in order into `answers`; the
    // first of them may have been sent already (streamed). The first
    // failure is thrown once every answer is read; the statements after it
    // are not run. A text sent more than once is prepared in the same
    // exchange and run as prepared.
    void pipelinePg(const std::vector<Sent>& statements, PgAnswers& answered)
    {
        const size_t streamed = stream.open ? stream.sqls.size() : 0;
        QHash<QString, int> uses;
        if (statements.size() - streamed > 2)
            for (size_t i = streamed; i < statements.size(); ++i)
                ++uses[statements[i].sql];
        const bool canPrepare = PQtransactionStatus(pg) != PQTRANS_INERROR;
        for (size_t i = streamed; i < statements.size(); ++i)
            streamPg(statements[i].sql, statements[i].params, canPrepare && uses.value(statements[i].sql) >= 2,
                     statements[i].door);
        finishStream(answered);
    }

    // A change inside a transaction that has written nothing yet, with the
    // transaction's number asked in the same exchange, for the look-up of a
    // COMMIT whose answer is lost. The number of rows changed.
    // With the transaction's framing statements waiting in `frames` sent
    // before it, in the same exchange; transactionId null: not asked.
    int execPgLearningTransaction(const std::vector<Connection::Rider>& frames, const QString& sql,
                                  const QVariantList& params, QVariant* transactionId, Connection::Door door)
    {
        std::vector<Sent> statements = ridersThen(frames, sql, params, door);
        if (transactionId)
            statements.push_back({QStringLiteral("SELECT txid_current_if_assigned()"), {}, Connection::Door::Any});
        PgAnswers answers;
        pipelinePg(statements, answers);
        const char* tuples = PQcmdTuples(answers.r[frames.size()]);
        const int changed = tuples && *tuples ? atoi(tuples) : 0;
        const PGresult* id = answers.r.back();
        if (transactionId && PQntuples(id) == 1 && !PQgetisnull(id, 0, 0))
            *transactionId = QByteArray(PQgetvalue(id, 0, 0)).toLongLong();
        return changed;
    }

    // PostgreSQL: the number of the open transaction, NULL while it has
    // written nothing.
    QVariant pgTransactionId()
    {
        RowStore id;
        selectPg(QStringLiteral("SELECT txid_current_if_assigned()"), {}, id);
        return id.rowCount() == 1 ? id.value(0, 0) : QVariant();
    }

    int execPg(const QString& sql, const QVariantList& params, Connection::Door door = Connection::Door::Any)
    {
        PgResult res;
        runPg(sql, params, res, door);
        const char* tuples = PQcmdTuples(res.r);
        return tuples && *tuples ? atoi(tuples) : 0;
    }

    void selectPg(const QString& sql, const QVariantList& params, RowStore& out,
                  Connection::Door door = Connection::Door::Any)
    {
        PgResult res;
        runPg(sql, params, res, door);
        readRows(res.r, out);
    }

    // The query, with the reads riding along sent before it in the same
    // exchange; each rider's rows into its store.
    // The rows changed by each rider that changes, in `changed`.
    void selectPgAlong(const std::vector<Connection::Rider>& riders, const QString& sql, const QVariantList& params,
                       RowStore& out, std::vector<int>& changed, Connection::Door door)
    {
        PgAnswers answers;
        pipelinePg(ridersThen(riders, sql, params, door), answers);
        changed.assign(riders.size(), 0);
        for (size_t i = 0; i < riders.size(); ++i) {
            if (riders[i].out) {
                readRows(answers.r[i], *riders[i].out);
            } else if (riders[i].change) {
                const char* tuples = PQcmdTuples(answers.r[i]);
                changed[i] = tuples && *tuples ? atoi(tuples) : 0;
            }
        }
        readRows(answers.r.back(), out);
    }

    static void readRows(const PGresult* answer, RowStore& out)
    {
        const int cols = PQnfields(answer);
        const int rows = PQntuples(answer);
        QStringList names;
        std::vector<Oid> types(cols);
        for (int c = 0; c < cols; ++c) {
            names << QString::fromUtf8(PQfname(answer, c));
            types[c] = PQftype(answer, c);
        }
        out.reset(names);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (PQgetisnull(answer, r, c)) {
                    out.appendNull();
                    continue;
                }
                const char* v = PQgetvalue(answer, r, c);
                const int len = PQgetlength(answer, r, c);
                switch (types[c]) {
                case 20:  // int8
                case 21:  // int2
                case 23:  // int4
                case 26: {  // oid
                    qint64 x = 0;
                    std::from_chars(v, v + len, x);
                    out.appendInt(x);
                    break;
                }
                case 700:  // float4
                case 701:  // float8
                case 1700: {  // numeric
                    // Exactly as toDouble() reads it, without its copy and
                    // checks; what it does not read whole goes there.
                    double x = 0;
                    const auto [end, error] = std::from_chars(v, v + len, x);
                    out.appendDouble(error == std::errc() && end == v + len ? x
                                                                           : QByteArray::fromRawData(v, len).toDouble());
                    break;
                }
                case 16:  // bool
                    out.appendInt(v[0] == 't' ? 1 : 0);
                    break;
                case 17: {  // bytea
                    size_t n = 0;
                    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
                    out.appendBlob(reinterpret_cast<const char*>(raw), qsizetype(n));
                    PQfreemem(raw);
                    break;
                }
                default: out.appendText(v, len); break;
                }
            }
        }
    }
};

namespace {

// The open SQLite connections, by their lists of open scopes, so that a
// scope that opens or closes switches the door at once.
std::mutex gDoorsMutex;
std::vector<std::pair<const void*, Connection*>> gDoors;

}  // namespace

void followScopesOf(const void* scopes)
{
    Connection* connection = nullptr;
    {
        const std::lock_guard<std::mutex> lock(gDoorsMutex);
        for (const auto& [list, c] : gDoors)
            if (list == scopes)
                connection = c;
    }
    if (connection)
        connection->followScopes();
}

void Connection::followScopes()
{
    if (!d_ || !d_->lite)
        return;
    try {
        d_->setQueryOnly(!canWrite());
    } catch (const DbError& e) {
        // Not switched: the next statement switches it, or fails.
        qWarning().noquote() << QStringLiteral("The database's door could not be switched: %1").arg(e.engineText());
    }
}

Connection::Door Connection::doorFor(const QString& sql) const
{
    if (carrier_)
        return Door::Any;
    if (canWrite())
        return Door::Open;
    // A save reads and holds its rows (or its keys) in the exchange that
    // carries its checks, before its permit opens: a row hold needs the
    // write mode, and a hold must outlive the read-only savepoint.
    return takesHold(sql) && inTransaction() ? Door::Open : Door::Shut;
}

void Connection::throughSqliteDoor(const QString& sql, const std::function<void()>& run)
{
    // BEGIN IMMEDIATE takes the write lock, which query_only refuses; it
    // changes nothing itself.
    const bool lock = takesWriteLock(sql);
    const bool shut = !canWrite() && !lock;
    d_->setQueryOnly(shut);
    try {
        run();
    } catch (const DbError& e) {
        if (lock)
            d_->setQueryOnly(!canWrite());
        if (shut && e.code() == QString::number(SQLITE_READONLY))
            throw doorRefusal(sql, e.engineText());
        throw;
    }
    if (lock)
        d_->setQueryOnly(!canWrite());
}

Connection::Connection()
{
    WriteScope::track(writeScopes_);
}

Connection::~Connection()
{
    close();
}

bool Connection::open(const ConnectionParams& params)
{
    close();
    params_ = params;
    lastError_ = DbError(QString(), QString());
    ++epoch_;
    const bool sqlite = params.engine == Engine::SQLite;
    if (sqlite && params.sqliteFile.isEmpty()) {
        lastError_ = DbError(QString::number(SQLITE_CANTOPEN), QStringLiteral("No database file was given."));
        return false;
    }
    if (sqlite && !params.createIfMissing && !QFileInfo::exists(params.sqliteFile)) {
        lastError_ = DbError(QString::number(SQLITE_CANTOPEN),
                             QStringLiteral("The database file %1 does not exist.").arg(params.sqliteFile));
        return false;
    }

    auto impl = std::make_unique<Impl>();
    impl->name = nextConnectionName();
    impl->roundTrips = &roundTrips_;
    impl->db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), impl->name);
    if (sqlite) {
        impl->db.setDatabaseName(params.sqliteFile);
        impl->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    } else {
        // Each detail goes to the driver on its own; the driver quotes them.
        if (!params.host.isEmpty())
            impl->db.setHostName(params.host);
        if (params.port > 0)
            impl->db.setPort(params.port);
        impl->db.setDatabaseName(params.database);
        if (!params.user.isEmpty())
            impl->db.setUserName(params.user);
        // The session starts with the door shut (see canWrite()): read-only
        // from its first statement, at no cost of an exchange.
        impl->db.setConnectOptions(
            QStringLiteral("connect_timeout=10;options=--default_transaction_read_only=on"));
    }

    const Engine engine = params.engine;
    // A SQLite file the file system keeps from being opened is named with
    // the reason; else the failure has the words for its kind.
    auto engineFailure = [&](const QString& code, const QString& text) {
        return DbError::fromEngine(engine, code, text, {}, sqlite ? sqliteOpenProblem(params.sqliteFile) : QString());
    };
    auto fail = [&](const DbError& error) {
        lastError_ = error;
        impl->finalizeAll();
        impl->db.close();
        impl->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(impl->name);
        return false;
    };

    if (!impl->db.open()) {
        const QSqlError e = impl->db.lastError();
        QString code = e.nativeErrorCode();
        QString text = e.databaseText().trimmed();
        if (text.isEmpty())
            text = e.text().trimmed();
        if (code.isEmpty())
            code = sqlite ? QString::number(SQLITE_CANTOPEN) : pgConnectCode(text, QStringLiteral("08001"));
        return fail(engineFailure(code, text));
    }

    const QVariant handle = impl->db.driver()->handle();
    if (sqlite && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        impl->lite = *static_cast<sqlite3* const*>(handle.constData());
    else if (!sqlite && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
        impl->pg = *static_cast<PGconn* const*>(handle.constData());
    if (!impl->lite && !impl->pg)
        return fail(DbError(QStringLiteral("-1"), QStringLiteral("The database driver gives no native handle.")));
    // The server's notices (among them the one of a session it ends) stay
    // off the console; failures reach the caller as errors.
    if (impl->pg)
        PQsetNoticeProcessor(impl->pg, [](void*, const char*) {}, nullptr);

    try {
        if (sqlite) {
            if (!registerUnicodeCase(impl->lite))
                return fail(engineFailure(QString::number(sqlite3_extended_errcode(impl->lite)),
                                          QString::fromUtf8(sqlite3_errmsg(impl->lite))));
            sqlite3_extended_result_codes(impl->lite, 1);
            sqlite3_busy_timeout(impl->lite, kBusyTimeoutMs);
            impl->execSqlite(QStringLiteral("PRAGMA foreign_keys = OFF"), {});
            RowStore mode;
            impl->selectSqlite(QStringLiteral("PRAGMA journal_mode = WAL"), {}, mode);
            // Reading opens the journal files; a file that SQLite could open
            // for reading only would refuse every save later.
            impl->selectSqlite(QStringLiteral("SELECT count(*) FROM sqlite_schema"), {}, mode);
            if (sqlite3_db_readonly(impl->lite, "main") == 1)
                throw DbError::fromEngine(Engine::SQLite, QString::number(SQLITE_READONLY),
                                          QStringLiteral("attempt to write a readonly database"));
            impl->finalizeAll();
        } else {
            impl->initPgSession();
        }
    } catch (const DbError& e) {
        return fail(e.isEngineFailure() ? engineFailure(e.code(), e.engineText()) : e);
    }
    d_ = std::move(impl);
    if (d_->lite) {
        try {
            d_->setQueryOnly(!canWrite());
        } catch (const DbError& e) {
            close();
            lastError_ = e;
            return false;
        }
        const std::lock_guard<std::mutex> lock(gDoorsMutex);
        gDoors.emplace_back(writeScopes_.get(), this);
    }
    return true;
}

void Connection::close()
{
    riders_.clear();
    pgTransactionId_ = QVariant();
    tables_.clear();
    transactionDepth_ = 0;
    pgTransactionOpen_ = false;
    lostInTransaction_ = false;
    if (!d_)
        return;
    {
        const std::lock_guard<std::mutex> lock(gDoorsMutex);
        gDoors.erase(std::remove_if(gDoors.begin(), gDoors.end(), [this](const auto& d) { return d.second == this; }),
                     gDoors.end());
    }
    ++epoch_;
    d_->finalizeAll();
    d_->db.close();
    d_->db = QSqlDatabase();
    const QString name = d_->name;
    d_.reset();
    QSqlDatabase::removeDatabase(name);
}

bool Connection::isOpen() const
{
    return d_ != nullptr;
}

void Connection::requireOpen(const QString& sql) const
{
    if (!d_)
        throw DbError(QString::fromLatin1(errc::kClosed), QStringLiteral("Operation is not allowed when the object is closed."),
                      sql);
}

namespace {

// PostgreSQL takes texts as C strings and would cut one off at a NUL, so that
// "Perth\0junk" matched and stored Perth; SQLite would keep a text no one can
// type. Refused as Recordset::setValue refuses it.
void refuseNulParameters(const QString& sql, const QVariantList& params)
{
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        if (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->contains(QChar::Null))
            throw DbError(QString::fromLatin1(errc::kBadArguments),
                          QStringLiteral("The text of parameter %1 holds a NUL character, which cannot be stored "
                                         "or searched for. Remove it and try again.")
                              .arg(i + 1),
                          sql);
    }
}

bool endsTransaction(const QString& sql, bool* rollback);

}  // namespace

const WriteScope* Connection::scopeFor(const QString& sql) const
{
    if (writeScopes_->empty())
        return nullptr;
    const TablesChanged changed = TablesChangedBy(sql, params_.engine);
    // The innermost scope first: it is the routine now writing.
    for (auto it = writeScopes_->rbegin(); it != writeScopes_->rend(); ++it) {
        const ScopeTables& declared = (*it)->tables();
        if (declared.isWholeSchema())
            return *it;
        if (declared.covers(changed))
            return *it;
    }
    return nullptr;
}

void Connection::requireWriteScope(const QString& sql) const
{
    if (!ChangesStoredData(sql, params_.engine) || scopeFor(sql))
        return;
    if (writeScopes_->empty()) {
        qWarning().noquote() << QStringLiteral("A change outside any permit was refused: %1").arg(sql);
    } else {
        QStringList open;
        for (const WriteScope* scope : *writeScopes_)
            open << scope->tables().routine();
        qWarning().noquote() << QStringLiteral("A change to a table that no open permit (%1) declares was refused: %2")
                                    .arg(open.join(QStringLiteral(", ")), sql);
    }
    throw DbError(QString::fromLatin1(errc::kNoPermit), QString::fromLatin1(errc::kNoPermitText), sql);
}

int Connection::exec(const QString& sql, const QVariantList& params)
{
    requireOpen(sql);
    requireWriteScope(sql);
    refuseNulParameters(sql, params);
    if (d_->pg && startsWithWord(sql, {QLatin1String("ROLLBACK"), QLatin1String("ABORT")})) {
        // What waits is undone unchecked: a whole transaction's changes are
        // not sent, those after a savepoint go to be rolled back with it.
        bool whole = false;
        dropWaitingChecks(endsTransaction(sql, &whole) && whole && !d_->stream.open);
        if (std::any_of(riders_.begin(), riders_.end(), [](const Rider& r) { return r.out || r.change; })) {
            try {
                sendAlongNow();
            } catch (const DbError&) {
                // What failed is rolled back now.
            }
        }
    }
    if (d_->pg && ridesAsFrame(sql))
        return 0;
    // What rides along goes before a change, in an exchange of its own; the
    // transaction's framing statements alone go with it.
    if (std::any_of(riders_.begin(), riders_.end(), [](const Rider& r) { return r.out || r.change; }))
        sendAlongNow();
    if (isSchemaChange(sql)) {
        tables_.clear();
        d_->forgetPgStatements();
    }
    const Door door = doorFor(sql);
    try {
        if (d_->lite) {
            requireSqliteFile(sql);
            int changed = 0;
            throughSqliteDoor(sql, [&] { changed = d_->execSqlite(sql, params); });
            return changed;
        }
        int changed = 0;
        const bool opens = beginRiding();
        // The first change of a transaction learns its number on the way.
        if (transactionDepth_ == 0 && !pgTransactionOpen_ && !lostInTransaction_ && !opens)
            pgTransactionId_ = QVariant();
        const bool learn = !pgTransactionId_.isValid() && (transactionDepth_ > 0 || pgTransactionOpen_ || opens)
            && ChangesStoredData(sql, params_.engine);
        const std::vector<Rider> frames = std::move(riders_);
        riders_.clear();
        runOnServer(
            sql, false,
            [&] {
                changed = learn || !frames.empty()
                    ? d_->execPgLearningTransaction(frames, sql, params, learn ? &pgTransactionId_ : nullptr, door)
                    : d_->execPg(sql, params, door);
            },
            opens);
        return changed;
    } catch (const DbError&) {
        ++failures_;
        throw;
    }
}

void Connection::select(const QString& sql, const QVariantList& params, RowStore& out)
{
    requireOpen(sql);
    requireWriteScope(sql);
    refuseNulParameters(sql, params);
    const Door door = doorFor(sql);
    try {
        if (d_->lite) {
            requireSqliteFile(sql);
            throughSqliteDoor(sql, [&] { d_->selectSqlite(sql, params, out); });
        } else if (riders_.empty()) {
            runOnServer(sql, true, [&] { d_->selectPg(sql, params, out, door); });
        } else {
            const bool opens = beginRiding();
            const std::vector<Rider> riders = std::move(riders_);
            riders_.clear();
            // A change is never sent twice.
            const bool changes = std::any_of(riders.begin(), riders.end(), [](const Rider& r) { return r.change; });
            std::vector<int> changed;
            runOnServer(sql, !changes, [&] { d_->selectPgAlong(riders, sql, params, out, changed, door); }, opens);
            for (size_t i = 0; i < riders.size(); ++i)
                if (riders[i].answered)
                    riders[i].answered(changed[i]);
        }
    } catch (const DbError&) {
        ++failures_;
        throw;
    }
}

std::shared_ptr<const RowStore> Connection::selectAlongWithNext(const QString& sql, const QVariantList& params)
{
    auto out = std::make_shared<RowStore>();
    requireOpen(sql);
    if (ChangesStoredData(sql, params_.engine))
        throw DbError(QString::fromLatin1(errc::kBadArguments), QStringLiteral("Only a query rides along."), sql);
    if (d_->lite)
        select(sql, params, *out);
    else
        riders_.push_back({sql, params, out, false, {}, doorFor(sql)});
    if (d_->pg && d_->stream.open)
        streamRiders();
    return out;
}

namespace {

// BEGIN, SAVEPOINT or RELEASE: statements that only frame a transaction.
bool isFrame(const QString& sql, bool* begin)
{
    static const QRegularExpression frame(
        QStringLiteral("^\\s*(BEGIN(\\s+(WORK|TRANSACTION))?|SAVEPOINT\\s+\\w+|RELEASE(\\s+SAVEPOINT)?\\s+\\w+)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = frame.match(sql);
    if (!m.hasMatch())
        return false;
    *begin = m.captured(1).startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive);
    return true;
}

}  // namespace

bool Connection::beginRiding() const
{
    return !riders_.empty() && !riders_.front().out && startsWithWord(riders_.front().sql, {QLatin1String("BEGIN")});
}

bool Connection::ridesAsFrame(const QString& sql)
{
    // A frame's answer tells nothing but a failure, which the statement it
    // goes with reports: it costs no exchange of its own. Only in a sound
    // session: a lost or failed transaction ends as it did.
    bool begin = false;
    if (!isFrame(sql, &begin) || lostInTransaction_ || PQtransactionStatus(d_->pg) == PQTRANS_INERROR)
        return false;
    const bool open = pgTransactionOpen_ || beginRiding();
    if (begin ? open || PQtransactionStatus(d_->pg) != PQTRANS_IDLE : !open)
        return false;
    riders_.push_back({sql, {}, nullptr, false, {}, Door::Any});
    if (d_->stream.open)
        streamRiders();
    return true;
}

void Connection::sendAlongNow()
{
    if (riders_.empty())
        return;
    // Changes learn the transaction's number on the way, for the look-up
    // of a COMMIT whose answer is lost.
    const bool learn = !pgTransactionId_.isValid()
        && std::any_of(riders_.begin(), riders_.end(), [](const Rider& r) { return r.change; });
    RowStore id;
    // The carrier moves no door: each rider meets it as it was asked for.
    carrier_ = true;
    try {
        select(learn ? QStringLiteral("SELECT txid_current_if_assigned()") : QStringLiteral("SELECT 1"), {}, id);
    } catch (...) {
        carrier_ = false;
        throw;
    }
    carrier_ = false;
    if (learn && id.rowCount() == 1 && inTransaction())
        pgTransactionId_ = id.value(0, 0);
}

bool Connection::sendsAlong() const
{
    return d_->pg && inTransaction() && !lostInTransaction_ && !transactionAborted();
}

void Connection::execAlongWithNext(const QString& sql, const QVariantList& params, std::function<void(int)> answered)
{
    requireOpen(sql);
    if (!sendsAlong()) {
        const int changed = exec(sql, params);
        if (answered)
            answered(changed);
        return;
    }
    requireWriteScope(sql);
    refuseNulParameters(sql, params);
    if (isSchemaChange(sql))
        throw DbError(QString::fromLatin1(errc::kBadArguments), QStringLiteral("A schema change does not wait."), sql);
    riders_.push_back({sql, params, nullptr, true, std::move(answered), doorFor(sql)});
    streamRiders();
}

void Connection::execEach(const QString& sql, const std::vector<QVariantList>& params,
                          const std::function<void(size_t, int)>& answered)
{
    requireOpen(sql);
    // Each statement outside a transaction is stored on its own, the file
    // looked at before each.
    if (!d_->lite || isSchemaChange(sql) || sqlite3_get_autocommit(d_->lite)) {
        for (size_t i = 0; i < params.size(); ++i)
            execAlongWithNext(sql, params[i], answered ? std::function<void(int)>([answered, i](int changed) {
                answered(i, changed);
            }) : std::function<void(int)>());
        return;
    }
    requireWriteScope(sql);
    for (const QVariantList& one : params)
        refuseNulParameters(sql, one);
    std::vector<int> changed(params.size(), 0);
    try {
        requireSqliteFile(sql);
        throughSqliteDoor(sql, [&] {
            for (size_t i = 0; i < params.size(); ++i)
                changed[i] = d_->execSqlite(sql, params[i]);
        });
    } catch (const DbError&) {
        ++failures_;
        throw;
    }
    if (answered)
        for (size_t i = 0; i < params.size(); ++i)
            answered(i, changed[i]);
}

void Connection::streamRiders()
{
    for (size_t i = d_->stream.open ? d_->stream.sqls.size() : 0; i < riders_.size(); ++i)
        d_->streamPg(riders_[i].sql, riders_[i].params, riders_[i].change, riders_[i].door);
}

qint64 Connection::copyIn(const QString& table, const QStringList& quotedColumns,
                          const std::function<bool(QByteArray& rows)>& next)
{
    const QString sql =
        QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, quotedColumns.join(QLatin1String(", ")));
    requireOpen(sql);
    if (!d_->pg)
        throw DbError(QString::fromLatin1(errc::kBadArguments), QStringLiteral("COPY is the server's alone."), sql);
    requireWriteScope(sql);
    // What rides along goes first: a COPY takes the session to itself.
    if (!riders_.empty())
        sendAlongNow();
    qint64 stored = 0;
    try {
        runOnServer(sql, false, [&] {
            PGconn* pg = d_->pg;
            const auto failed = [&](PGresult* r) {
                QString code = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
                if (code.isEmpty())
                    code = PQstatus(pg) == CONNECTION_OK ? QStringLiteral("XX000") : QStringLiteral("08006");
                return DbError::fromEngine(Engine::PostgreSQL, code, pgMessage(r, pg), sql);
            };
            // The door's switch goes in the same exchange, ahead of the COPY.
            d_->syncDoor();
            std::vector<const char*> frames;
            d_->doorBefore(sql, doorFor(sql), frames);
            QByteArray text;
            for (const char* frame : frames)
                text += QByteArray(frame) + "; ";
            text += sql.toUtf8();
            d_->countRoundTrip();
            Impl::PgResult start;
            start.r = PQexec(pg, text.constData());
            if (PQresultStatus(start.r) != PGRES_COPY_IN)
                throw failed(start.r);
            QByteArray rows;
            std::exception_ptr stopped;
            bool sent = true;
            try {
                for (bool more = true; more && sent;) {
                    rows.clear();
                    more = next(rows);
                    if (!rows.isEmpty())
                        sent = PQputCopyData(pg, rows.constData(), int(rows.size())) == 1;
                }
            } catch (...) {
                stopped = std::current_exception();
            }
            PQputCopyEnd(pg, stopped ? "stopped by the program" : nullptr);
            Impl::PgResult end;
            end.r = PQgetResult(pg);
            while (PGresult* more = PQgetResult(pg))
                PQclear(more);
            if (stopped)
                std::rethrow_exception(stopped);
            if (!sent || PQresultStatus(end.r) != PGRES_COMMAND_OK)
                throw failed(end.r);
            const char* tuples = PQcmdTuples(end.r);
            stored = tuples && *tuples ? atoll(tuples) : 0;
        });
    } catch (...) {
        ++failures_;
        throw;
    }
    return stored;
}

bool Connection::changesWaiting() const
{
    return std::any_of(riders_.begin(), riders_.end(), [](const Rider& r) { return r.change; });
}

void Connection::dropWaitingChecks(bool dropChanges)
{
    if (dropChanges) {
        riders_.erase(std::remove_if(riders_.begin(), riders_.end(), [](const Rider& r) { return r.change; }),
                      riders_.end());
        return;
    }
    for (Rider& r : riders_)
        r.answered = nullptr;
}

void Connection::requireSqliteFile(const QString& sql) const
{
    // Inside a transaction nothing is stored before it ends: the file is
    // looked at when the transaction begins and when it commits, not at
    // every statement of it (a system call each).
    if (!sqlite3_get_autocommit(d_->lite) && !commitsTransaction(sql))
        return;
    if (d_->sqliteFileMoved())
        throw DbError(QString::number(SQLITE_READONLY_DBMOVED),
                      QStringLiteral("The database file %1 was deleted or moved while Zavora was using it, so nothing "
                                     "more can be stored in it. Please close Zavora and ask your administrator to "
                                     "restore the database file.")
                          .arg(QDir::toNativeSeparators(params_.sqliteFile)),
                      sql);
}

namespace {

bool pgTransactionOpen(PGconn* pg)
{
    const PGTransactionStatusType status = PQtransactionStatus(pg);
    return status == PQTRANS_ACTIVE || status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

// COMMIT, ROLLBACK and their synonyms (not ROLLBACK TO SAVEPOINT).
bool endsTransaction(const QString& sql, bool* rollback)
{
    static const QRegularExpression end(QStringLiteral("^\\s*(COMMIT|END|ROLLBACK|ABORT)(\\s+(WORK|TRANSACTION))?\\s*;?\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = end.match(sql);
    if (!m.hasMatch())
        return false;
    const QString word = m.captured(1).toUpper();
    *rollback = word == QLatin1String("ROLLBACK") || word == QLatin1String("ABORT");
    return true;
}

DbError lostInTransaction(const QString& sql)
{
    return DbError(QStringLiteral("08006"),
                   QStringLiteral("The connection to the database server was lost during a transaction: nothing of "
                                  "the transaction was stored."),
                   sql);
}

}  // namespace

namespace {

DbError commitUnknown(const QString& sql)
{
    return DbError(QStringLiteral("08006"),
                   QStringLiteral("The connection to the database server was lost while the transaction was being "
                                  "stored, and the server could not be asked whether it was stored. Please check "
                                  "whether your change is there before you make it again."),
                   sql);
}

}  // namespace

bool Connection::Impl::pgCommitted(const QVariant& transactionId, const QString& sql)
{
    try {
        reconnectPg();
    } catch (const DbError&) {
        throw commitUnknown(sql);
    }
    // A session that the server is still ending may hold its transaction
    // open for a moment.
    for (int tries = 0; tries < 600; ++tries) {
        RowStore status;
        try {
            selectPg(QStringLiteral("SELECT txid_status(CAST(? AS bigint))"), {transactionId}, status);
        } catch (const DbError&) {
            throw commitUnknown(sql);
        }
        const QString outcome = status.rowCount() == 1 ? status.value(0, 0).toString() : QString();
        if (outcome == QLatin1String("committed"))
            return true;
        if (outcome != QLatin1String("in progress"))
            return false;
        poll(nullptr, 0, 50);
    }
    throw commitUnknown(sql);
}

void Connection::runOnServer(const QString& sql, bool retryable, const std::function<void()>& run, bool opens)
{
    const bool inTransaction = opens || transactionDepth_ > 0 || pgTransactionOpen_ || lostInTransaction_;
    // Within a transaction a session the server ended fails the statement
    // itself, with the same outcome as looking first: the look (a system
    // call) is left to the statements outside one, to those ending one and
    // to the one whose exchange begins it (nothing of it is lost yet).
    const bool look = !inTransaction || opens || lostInTransaction_
        || startsWithWord(sql, {QLatin1String("COMMIT"), QLatin1String("END"), QLatin1String("ROLLBACK"),
                                QLatin1String("ABORT")});
    if (look && !d_->pgAlive()) {
        if (inTransaction && !opens) {
            // The server rolled the transaction back when the session ended;
            // until its owner ends it too, every statement of it fails.
            lostInTransaction_ = true;
            pgTransactionOpen_ = false;
            bool rollback = false;
            if (endsTransaction(sql, &rollback)) {
                lostInTransaction_ = false;
                if (rollback)
                    return;
            }
            throw lostInTransaction(sql);
        }
        d_->reconnectPg();
    }
    // A COMMIT whose answer is lost may or may not have been carried out:
    // the transaction's number, taken before, lets a new session ask.
    bool rollback = false;
    const bool commit = inTransaction && endsTransaction(sql, &rollback) && !rollback;
    QVariant transactionId;
    bool commitSent = false;
    try {
        // The number was learnt with the transaction's first change; a
        // transaction that changed nothing through exec() asks now.
        if (commit && PQtransactionStatus(d_->pg) == PQTRANS_INTRANS)
            transactionId = pgTransactionId_.isValid() ? pgTransactionId_ : d_->pgTransactionId();
        commitSent = commit;
        run();
        pgTransactionOpen_ = pgTransactionOpen(d_->pg);
        if (!pgTransactionOpen_)
            pgTransactionId_ = QVariant();
    } catch (const DbError&) {
        if (PQstatus(d_->pg) == CONNECTION_OK) {
            pgTransactionOpen_ = pgTransactionOpen(d_->pg);
            throw;
        }
        pgTransactionOpen_ = false;
        if (commitSent && transactionId.isValid()) {
            lostInTransaction_ = false;
            if (d_->pgCommitted(transactionId, sql))
                return;
            throw lostInTransaction(sql);
        }
        if (inTransaction) {
            lostInTransaction_ = true;
            throw lostInTransaction(sql);
        }
        // The session ended while the statement ran: open it again for what
        // comes next. A query is simply run again; a change may or may not
        // have reached the server, so it is reported, never repeated.
        d_->reconnectPg();
        if (!retryable)
            throw DbError(QStringLiteral("08006"),
                          QStringLiteral("The connection to the database server was lost while the change was being "
                                         "stored; it may not have been stored. The connection has been opened again."),
                          sql);
        run();
        pgTransactionOpen_ = pgTransactionOpen(d_->pg);
    }
}

RowSet Connection::select(const QString& sql, const QVariantList& params)
{
    RowStore store;
    select(sql, params, store);
    RowSet out;
    out.names = store.names();
    const qsizetype rows = store.rowCount();
    const int cols = store.columnCount();
    out.cells.reserve(size_t(rows) * size_t(cols));
    for (qsizetype r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out.cells.push_back(store.value(r, c));
    return out;
}

bool Connection::inTransaction() const
{
    if (!d_)
        return false;
    if (d_->lite)
        return !sqlite3_get_autocommit(d_->lite);
    // A BEGIN waiting to go with the next statement has begun it.
    if (beginRiding())
        return true;
    // A lost session knows no status: the one last seen holds.
    if (PQstatus(d_->pg) != CONNECTION_OK)
        return pgTransactionOpen_ || lostInTransaction_;
    return pgTransactionOpen(d_->pg);
}

bool Connection::connectionLost() const
{
    return d_ && d_->pg && PQstatus(d_->pg) != CONNECTION_OK;
}

bool Connection::transactionAborted() const
{
    return d_ && d_->pg && PQtransactionStatus(d_->pg) == PQTRANS_INERROR;
}

QString Connection::quoteExact(const QString& name)
{
    QString out = name;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

namespace {

// A table name as written in SQL text ("x", [x], `x` or bare) without its quotes.
QString unquotedName(const QString& name)
{
    const QString t = name.trimmed();
    if (t.size() >= 2) {
        const QChar a = t.front(), b = t.back();
        if ((a == QLatin1Char('"') && b == QLatin1Char('"')) || (a == QLatin1Char('[') && b == QLatin1Char(']'))
            || (a == QLatin1Char('`') && b == QLatin1Char('`'))) {
            QString inner = t.mid(1, t.size() - 2);
            if (a == QLatin1Char('"'))
                inner.replace(QLatin1String("\"\""), QLatin1String("\""));
            return inner;
        }
    }
    return t;
}

bool isQuotedName(const QString& name)
{
    const QString t = name.trimmed();
    return t.startsWith(QLatin1Char('"')) || t.startsWith(QLatin1Char('[')) || t.startsWith(QLatin1Char('`'));
}

}  // namespace

TableInfo Connection::readTableInfo(const QString& table)
{
    TableInfo info;
    const QString bare = unquotedName(table);
    if (engine() == Engine::SQLite) {
        const RowSet names = select(
            QStringLiteral("SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE"),
            {bare});
        if (names.cells.empty())
            throw DbError::fromEngine(Engine::SQLite, QString::number(SQLITE_ERROR),
                                      QStringLiteral("no such table: %1").arg(bare));
        info.name = names.cells.front().toString();
        const RowSet cols =
            select(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"), {info.name});
        std::vector<std::pair<int, int>> keyOrder;
        for (qsizetype r = 0; r < cols.rowCount(); ++r) {
            TableInfo::Column col;
            col.name = cols.cells[r * 3].toString();
            col.type = cols.cells[r * 3 + 1].toString();
            col.isInteger = col.type.contains(QLatin1String("INT"), Qt::CaseInsensitive);
            const int pk = cols.cells[r * 3 + 2].toInt();
            if (pk > 0)
                keyOrder.emplace_back(pk, int(info.columns.size()));
            info.columns.push_back(col);
        }
        std::sort(keyOrder.begin(), keyOrder.end());
        for (const auto& k : keyOrder)
            info.primaryKey.push_back(k.second);
    } else {
        // to_regclass() folds an unquoted name to lower case as the parser does.
        const QString regName = isQuotedName(table) ? quoteExact(bare) : bare;
        const RowSet cols = select(QStringLiteral(
            "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), "
            "a.atttypid IN (20, 21, 23), coalesce(array_position(i.indkey::int2[], a.attnum), -1) "
            "FROM pg_class c "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary "
            "WHERE c.oid = to_regclass(?) ORDER BY a.attnum"),
            {regName});
        if (cols.rowCount() == 0)
            throw DbError::fromEngine(Engine::PostgreSQL, QStringLiteral("42P01"),
                                      QStringLiteral("relation \"%1\" does not exist").arg(bare));
        std::vector<std::pair<int, int>> keyOrder;
        for (qsizetype r = 0; r < cols.rowCount(); ++r) {
            const QVariant* row = &cols.cells[r * 5];
            info.name = row[0].toString();
            TableInfo::Column col;
            col.name = row[1].toString();
            col.type = row[2].toString();
            col.isInteger = row[3].toInt() != 0;
            const int pos = row[4].toInt();
            if (pos >= 0)
                keyOrder.emplace_back(pos, int(info.columns.size()));
            info.columns.push_back(col);
        }
        std::sort(keyOrder.begin(), keyOrder.end());
        for (const auto& k : keyOrder)
            info.primaryKey.push_back(k.second);
    }
    return info;
}

const TableInfo& Connection::tableInfo(const QString& table)
{
    requireOpen(QString());
    const QString key = table.trimmed().toLower();
    auto it = tables_.find(key);
    if (it == tables_.end())
        it = tables_.insert(key, readTableInfo(table));
    return it.value();
}

bool Connection::tableExists(const QString& table)
{
    requireOpen(QString());
    if (tables_.contains(table.trimmed().toLower()))
        return true;
    const QString bare = unquotedName(table);
    if (engine() == Engine::SQLite)
        return !select(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type IN ('table', 'view') "
                                      "AND name = ? COLLATE NOCASE"),
                       {bare})
                    .cells.empty();
    return select(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {isQuotedName(table) ? quoteExact(bare) : bare})
               .cells.front()
               .toInt()
        != 0;
}

QStringList Connection::tableNames()
{
    const RowSet rows = select(engine() == Engine::SQLite
                                   ? QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                                    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")
                                   : QStringLiteral("SELECT tablename::text FROM pg_tables "
                                                    "WHERE schemaname = current_schema() ORDER BY tablename"));
    QStringList out;
    for (const QVariant& v : rows.cells)
        out << v.toString();
    return out;
}

}  // namespace zav::db
