/*
 * Makes the data the benchmarks run on, gives them raw SQLite and libpq clients to compare with,
 * and registers and sums up their timed rounds. Test databases are built on first request and kept
 * in function-local statics, so later callers in the process get the same file or server database
 * back. Writes through the program's own Connection need a permit, which SeedConnection takes for
 * one statement and benchDatabase holds for a whole fill. Rounds are registered under names ending
 * in a round number, and RoundsOf finds them again by that name, so the two must change together.
 */
#include "BenchData.h"

#include "platform/db/SqliteUnicode.h"

#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Slots.h"
#include "../tests/platform/excel/XlsxReader.h"

#include <QDir>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <poll.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>

namespace zavbench {

namespace {

// Shared by SeedConnection::exec and benchDatabase. It covers the whole schema because each
// benchmark fills tables of its own choosing.
const zav::OpenRoutine kOpenBenchSeed{"zavbench::SeedConnection", "a benchmark writes the data it measures", zav::Writes::wholeSchema()};

}  // namespace

int SeedConnection::exec(const QString& sql, const QVariantList& params) const
{
    // The permit is held by this local until the function returns, so it has to be a named
    // variable: an unnamed temporary would be gone before the statement on the next line runs.
    const zav::Permit permit = kOpenBenchSeed.openOnly(c_);
    return c_.exec(sql, params);
}

namespace {

QTemporaryDir& folder()
{
    // Created on first use and removed with its contents when statics are destroyed at exit, so
    // the paths handed out hold good for the whole run.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-XXXXXX"));
    return dir;
}

// Throws with SQLite's own message on failure. SQLITE_DONE and SQLITE_ROW pass as well as
// SQLITE_OK, so the same check serves sqlite3_step, which does not report success as SQLITE_OK.
void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Creates the register table in a new file and inserts rows numbered 1 to `rows`. The column list,
// the fifteen placeholders and the bind indexes below depend on each other by position, and
// kRegisterTable and kRegisterColumns repeat the table's name and width, so a new column means
// changing them all.
void fill(const QString& file, int rows)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(QFile::encodeName(file).constData(), &db), db, "open");
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(db, sqlite3_close);
    check(sqlite3_exec(db,
                       "CREATE TABLE tblBench_Register ("
                       " RegisterID INTEGER NOT NULL PRIMARY KEY,"
                       " Reference TEXT COLLATE NOCASE, DateRaised TEXT COLLATE NOCASE,"
                       " Title TEXT COLLATE NOCASE, Details TEXT COLLATE NOCASE,"
                       " Location TEXT COLLATE NOCASE, StatusID INTEGER, PriorityLevel INTEGER,"
                       " Closed INTEGER, ByWho TEXT COLLATE NOCASE, ByWhen TEXT COLLATE NOCASE,"
                       " Score REAL, ProjectNumber TEXT COLLATE NOCASE, DepartmentName TEXT COLLATE NOCASE,"
                       " Tracking TEXT COLLATE NOCASE)",
                       nullptr, nullptr, nullptr),
          db, "create");
    // One transaction around all the inserts; without it SQLite would commit, and sync to disk,
    // once for each row.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO tblBench_Register VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert,
                             nullptr),
          db, "prepare");
    // A fixed seed makes the data the same in every run, so timings can be compared. The standard
    // fixes the output of mt19937 but not that of its distributions, hence the plain remainders
    // below. Adding or reordering a random() call changes all the values after it.
    std::mt19937 random(20261217);
    const char* locations[] = {"Head Office", "North Yard", "Harbour Depot", "Site 14", "Laboratory"};
    const char* people[] = {"Smith John", "Okafor Ada", "Novak Petra", "Lindqvist Erik", "Moreau Claire"};
    const char* departments[] = {"Operations", "Engineering", "Quality", "Safety", "Finance"};
    char text[512];
    for (int i = 1; i <= rows; ++i) {
        // Days stop at 28 so that the date exists in every month; years run from 2015 to 2026.
        const int day = int(random() % 28) + 1, month = int(random() % 12) + 1, year = 2015 + int(random() % 12);
        sqlite3_bind_int(insert, 1, i);
        std::snprintf(text, sizeof text, "NCR-%02d-%04d", year % 100, i);
        // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because the same
        // buffer is overwritten for the next column. The names bound with SQLITE_STATIC are string
        // literals that outlive the statement.
        sqlite3_bind_text(insert, 2, text, -1, SQLITE_TRANSIENT);
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        sqlite3_bind_text(insert, 3, text, -1, SQLITE_TRANSIENT);
        std::snprintf(text, sizeof text, "Non-conformance %d found during routine inspection", i);
        sqlite3_bind_text(insert, 4, text, -1, SQLITE_TRANSIENT);
        std::snprintf(text, sizeof text,
                      "Details of item %d: the inspection found a deviation from the documented procedure. "
                      "Containment was applied and the cause is being investigated by the responsible team.",
                      i);
        sqlite3_bind_text(insert, 5, text, -1, SQLITE_TRANSIENT);
        // Location, status, person and department all follow i % 5, so they vary together. Row 7
        // gets Harbour Depot, status 2, Novak Petra and Quality, is not closed as 7 % 3 is 1, has
        // no ByWhen as 7 % 7 is 0, and was raised by Moreau Claire, as (7 + 2) % 5 is 4.
        sqlite3_bind_text(insert, 6, locations[i % 5], -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 7, i % 5);
        sqlite3_bind_int(insert, 8, i % 4);
        sqlite3_bind_int(insert, 9, i % 3 == 0 ? 1 : 0);
        sqlite3_bind_text(insert, 10, people[i % 5], -1, SQLITE_STATIC);
        if (i % 7 == 0) {
            sqlite3_bind_null(insert, 11);
        } else {
            // The day after DateRaised, held at 28: a row raised on the 5th gets the 6th, one
            // raised on the 28th keeps the 28th.
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, std::min(day + 1, 28));
            sqlite3_bind_text(insert, 11, text, -1, SQLITE_TRANSIENT);
        }
        sqlite3_bind_double(insert, 12, double(random() % 10000) / 100.0);
        // Always five digits, from 10000 to 99999.
        std::snprintf(text, sizeof text, "J%05d", int(random() % 90000) + 10000);
        sqlite3_bind_text(insert, 13, text, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 14, departments[i % 5], -1, SQLITE_STATIC);
        std::snprintf(text, sizeof text, "%02d/%02d/%04d Raised by %s.", day, month, year, people[(i + 2) % 5]);
        sqlite3_bind_text(insert, 15, text, -1, SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db, "insert");
        // Reset lets the statement run again but keeps its bindings, so each column must be bound
        // in every pass, the null ByWhen included, or it would repeat the previous row's value.
        sqlite3_reset(insert);
    }
    // Must come before the guard closes the database: sqlite3_close refuses with SQLITE_BUSY while
    // a statement is still open.
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
}

}  // namespace

// The work is done in the initialiser of a static, so the picture is drawn and the two global
// paths are set on the first call only. Call it before running a report that looks for the logo;
// later calls just return the path.
QString ReportLogo()
{
    static QTemporaryDir folder;
    static const QString file = [] {
        zav::gGraphicsRecordsPath.clear();
        // The trailing slash matters, as file names are appended directly to this path.
        zav::gGraphicFilesPath = folder.path() + QStringLiteral("/Graphic Files/");
        QDir().mkpath(zav::gGraphicFilesPath);
        QImage image(160, 60, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        const QString path = zav::gGraphicFilesPath + QStringLiteral("MyLogo.png");
        image.save(path, "PNG");
        return path;
    }();
    return file;
}

QString registerDatabase(int rows)
{
    static QHash<int, QString> made;
    if (made.contains(rows))
        return made.value(rows);
    const QString file = folder().path() + QStringLiteral("/register-%1.db").arg(rows);
    fill(file, rows);
    // Recorded only once the fill has finished, so a file whose fill threw is never handed out as
    // ready.
    made.insert(rows, file);
    return file;
}

bool openRegisterDatabase(zav::db::Connection& connection, int rows)
{
    zav::db::ConnectionParams params;
    params.engine = zav::db::Engine::SQLite;
    params.sqliteFile = registerDatabase(rows);
    return connection.open(params);
}

// The caller owns *db and closes it whatever is returned: SQLite normally hands back a handle even
// when opening fails, and the handle is still open when only the case rules could not be
// registered.
int openSqliteClient(const char* file, sqlite3** db, int flags, const char* vfs)
{
    const int rc = sqlite3_open_v2(file, db, flags, vfs);
    if (rc == SQLITE_OK && !zav::db::registerUnicodeCase(*db))
        return SQLITE_ERROR;
    return rc;
}

long long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give
    // 104857600. An unreadable file gives 0.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

namespace {

// Finds the line of /proc/self/status that starts with `field`, colon included, and turns its kB
// figure into MB: "VmHWM:   204800 kB" gives 200. Returns 0 when the file or the line is missing.
double statusMB(const QByteArray& field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

}  // namespace

void resetPeakMemory()
{
    // Writing 5 resets the peak (QFile would also try to truncate the file).
    malloc_trim(0);
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    // If the file cannot be opened the peak simply stays as it was, and peakResidentMB then still
    // reports the earlier one.
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, "5", 1);
        ::close(fd);
    }
}

double residentMB()
{
    return statusMB("VmRSS:");
}

double peakResidentMB()
{
    return statusMB("VmHWM:");
}

// Takes ownership of the statement. Any result other than SQLITE_ROW ends the loop, so the count
// is of the rows really delivered, which callers can set against the number they expect.
long long stepReadingEveryField(sqlite3_stmt* stmt)
{
    const int fields = sqlite3_column_count(stmt);
    long long rows = 0;
    long long touched = 0;
    double sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int f = 0; f < fields; ++f) {
            // Each value is read in its stored type, so that no conversion is added to the time
            // measured.
            switch (sqlite3_column_type(stmt, f)) {
            case SQLITE_INTEGER: touched += sqlite3_column_int64(stmt, f); break;
            case SQLITE_FLOAT: sum += sqlite3_column_double(stmt, f); break;
            case SQLITE_NULL: break;
            default:
                // Text and blobs. The text is fetched first so that the byte count that follows is
                // that of the UTF-8 form. DoNotOptimize here and on the totals keeps the compiler
                // from dropping reads whose results nobody uses.
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, f));
                touched += sqlite3_column_bytes(stmt, f);
            }
        }
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(touched);
    benchmark::DoNotOptimize(sum);
    return rows;
}

bool haveServer()
{
    // Only the host decides; an unset port reaches serverParams as 0.
    return !qEnvironmentVariable("ZAV_TEST_PGHOST").isEmpty();
}

zav::db::ConnectionParams serverParams(const QString& database)
{
    return zav::db::ConnectionParams::postgres(qEnvironmentVariable("ZAV_TEST_PGHOST"),
                                               qEnvironmentVariableIntValue("ZAV_TEST_PGPORT"), database);
}

// The caller ends the returned connection with PQfinish. The connection string is built without
// quoting, so host and database names must not contain spaces.
pg_conn* connectServerClient(benchmark::State& state, const zav::db::ConnectionParams& params)
{
    const QByteArray info =
        QStringLiteral("host=%1 port=%2 dbname=%3").arg(params.host).arg(params.port).arg(params.database).toUtf8();
    PGconn* pg = PQconnectdb(info.constData());
    if (PQstatus(pg) == CONNECTION_OK)
        return pg;
    // The message belongs to the connection, so it has to be used before PQfinish frees it.
    state.SkipWithError(PQerrorMessage(pg));
    PQfinish(pg);
    return nullptr;
}

RowWriter::RowWriter(zav::db::Connection& c, const QString& table, const QStringList& columns)
    : c_(c), head_(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(','))))
{
}

// Sends the last, partly filled batch. The connection is held by reference and must therefore
// outlive the writer.
RowWriter::~RowWriter()
{
    flush();
}

// Queues one row as a literal tuple, with values in the order of the constructor's columns, and
// sends each full batch of 500 as a single INSERT. After 1200 rows two statements have gone out
// and 200 rows wait for flush or the destructor.
void RowWriter::add(const QVariantList& values)
{
    QStringList literals;
    for (const QVariant& v : values)
        literals << (v.isNull() ? QStringLiteral("NULL") : c_.dialect().valueLiteral(v));
    rows_ << QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')');
    if (rows_.size() == 500)
        flush();
}

void RowWriter::flush()
{
    // VALUES with no tuples is a syntax error, and this also makes a flush after a flush harmless.
    if (rows_.isEmpty())
        return;
    zavbench::SeedConnection(c_).exec(head_ + rows_.join(QLatin1Char(',')));
    rows_.clear();
}

// Answers false, rather than throwing, when the session cannot be asked.
bool OnDatabase(zav::db::Connection& connection, const zav::db::ConnectionParams& params)
{
    if (!connection.isOpen() || connection.engine() != params.engine)
        return false;
    try {
        if (params.engine == zav::db::Engine::SQLite) {
            // seq, name, file of each database the session has attached.
            const zav::db::RowSet list = connection.select(QStringLiteral("PRAGMA database_list"));
            const qsizetype fields = list.names.size();
            // Canonical paths resolve links and relative parts, so two spellings of one file
            // match. The path is empty for a file that does not exist, which is why an empty
            // `wanted` is refused below: it would otherwise equal the empty name of an in-memory
            // database.
            const QString wanted = QFileInfo(params.sqliteFile).canonicalFilePath();
            for (qsizetype r = 0; r < list.rowCount(); ++r)
                if (list.cells[size_t(r * fields + 1)].toString() == QLatin1String("main"))
                    return !wanted.isEmpty()
                        && QFileInfo(list.cells[size_t(r * fields + 2)].toString()).canonicalFilePath() == wanted;
            return false;
        }
        const zav::db::RowSet on = connection.select(QStringLiteral("SELECT current_database(), inet_server_port()"));
        if (on.rowCount() != 1 || on.cells[0].toString() != params.database)
            return false;
        // The port is compared only when both sides know it: inet_server_port() is null over a
        // Unix socket, and 0 in the parameters means none was given.
        return params.port == 0 || !on.cells[1].isValid() || on.cells[1].toInt() == params.port;
    } catch (const std::exception&) {
        return false;
    }
}

bool openMainOn(const zav::db::ConnectionParams& params)
{
    zav::db::Connection& main = zav::db::slot(zav::db::kMainSlot);
    const zav::db::ConnectionParams& open = main.params();
    // Every field that picks out a database takes part, so a change in any one of them reopens the
    // slot. Even a connection that is kept goes through OnDatabase below.
    if (!(main.isOpen() && open.engine == params.engine && open.sqliteFile == params.sqliteFile
          && open.database == params.database && open.host == params.host && open.port == params.port)) {
        main.close();
        if (!main.open(params))
            return false;
    }
    return OnDatabase(main, params);
}

void NotMeasured(benchmark::State& state, const QString& what)
{
    state.SkipWithError((QLatin1String(kNotMeasured) + what).toStdString().c_str());
}

long long WorkbookRows(const QString& path, const QString& sheet, int from, int to, QString* why)
{
    if (!QFileInfo::exists(path)) {
        *why = QStringLiteral("no file %1").arg(path);
        return -1;
    }
    const zavtest::XlsxBook book(path);
    if (!book.isOpen() || book.sheetNames().isEmpty()) {
        *why = QStringLiteral("%1 is not a whole workbook").arg(path);
        return -1;
    }
    const QString name = sheet.isEmpty() ? book.sheetNames().front() : sheet;
    if (!book.sheetNames().contains(name)) {
        *why = QStringLiteral("%1 has no sheet \"%2\"").arg(path, name);
        return -1;
    }
    const zavtest::XSheet read = book.sheet(name);
    // A set, because a row with several filled cells must count once.
    QSet<int> rows;
    for (auto it = read.cells.begin(); it != read.cells.end(); ++it) {
        if (it.value().value.isEmpty())
            continue;
        qsizetype digits = 0;
        // Splits a cell reference into column letters and row number: for "AB12" `digits` stops at
        // 2 and the rest gives row 12.
        while (digits < it.key().size() && it.key().at(digits).isLetter())
            ++digits;
        const int row = QStringView(it.key()).mid(digits).toInt();
        if (row >= from && row <= to)
            rows.insert(row);
    }
    return rows.size();
}

bool CheckWorkbook(benchmark::State& state, const QString& path, const QString& sheet, int from, long long rows)
{
    QString why;
    // Both ends are included: 10 rows from row 2 means rows 2 to 11. Rows beyond that are not
    // looked at, so `found` can fall short of `rows` but not exceed it.
    const long long found = rows > 0 ? WorkbookRows(path, sheet, from, from + int(rows) - 1, &why) : 0;
    if (found < 0)
        NotMeasured(state, why);
    else if (rows <= 0 || found != rows)
        NotMeasured(state, QStringLiteral("%1 holds %2 of %3 rows").arg(path).arg(found).arg(rows));
    else
        return true;
    return false;
}

long long PipelinedWrites(pg_conn* pg, const char* sql, const std::vector<std::vector<QByteArray>>& rows, QString* why)
{
    return PipelinedWrites(pg, {WritesOf(QByteArray(sql), rows)}, why);
}

// `why` must be empty on entry, since any text in it at the end counts as failure. Every row of a
// statement needs as many values as its first row, which sets the parameter count.
long long PipelinedWrites(pg_conn* pg, const std::vector<WritesOf>& writes, QString* why)
{
    if (PQenterPipelineMode(pg) != 1) {
        *why = QString::fromUtf8(PQerrorMessage(pg));
        return -1;
    }
    // Answers are read while the rest goes out, so that neither side waits
    // for the other.
    PQsetnonblocking(pg, 1);
    PQsendQueryParams(pg, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
    size_t answers = 1;
    // One flag for each command sent, in order, telling whether its row count belongs in the
    // result. It must stay in step with `answers`: a single statement with 3 rows gives
    // 0,0,1,1,1,0,0 for BEGIN, prepare, three runs, DEALLOCATE and COMMIT, so 7 answers.
    std::vector<char> counted{0};
    for (size_t w = 0; w < writes.size(); ++w) {
        const auto& [sql, rows] = writes[w];
        const int params = rows.empty() ? 0 : int(rows.front().size());
        const QByteArray name = "zavbench_write" + QByteArray::number(qulonglong(w));
        PQsendPrepare(pg, name.constData(), sql.constData(), params, nullptr);
        counted.push_back(0);
        std::vector<const char*> values(size_t(params), nullptr);
        std::vector<int> lengths(size_t(params), 0);
        for (const std::vector<QByteArray>& row : rows) {
            for (int i = 0; i < params; ++i) {
                values[size_t(i)] = row[size_t(i)].constData();
                lengths[size_t(i)] = int(row[size_t(i)].size());
            }
            PQsendQueryPrepared(pg, name.constData(), params, values.data(), lengths.data(), nullptr, 0);
            counted.push_back(1);
        }
        // The prepared names are the same in each call, so they are dropped here; otherwise a
        // second call on this connection would fail on a name already in use.
        const QByteArray drop = "DEALLOCATE " + name;
        PQsendQueryParams(pg, drop.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        counted.push_back(0);
        answers += rows.size() + 2;
    }
    PQsendQueryParams(pg, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
    counted.push_back(0);
    ++answers;
    PQpipelineSync(pg);
    // PQflush returns 1 while data is still waiting to go out. Waiting for reading as well as
    // writing matters: a server blocked on sending its answers stops taking commands.
    while (PQflush(pg) == 1) {
        pollfd fd{PQsocket(pg), POLLIN | POLLOUT, 0};
        poll(&fd, 1, -1);
        if (fd.revents & POLLIN)
            PQconsumeInput(pg);
    }
    // Blocking again, as everything has been sent and the loop below just waits for answers.
    PQsetnonblocking(pg, 0);
    long long changed = 0;
    for (size_t k = 0; k < answers; ++k) {
        PGresult* r = PQgetResult(pg);
        // In pipeline mode a null ends each command's results. Reading up to it puts the next
        // PQgetResult at the start of the next command.
        while (r && PQgetResult(pg)) {
        }
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        // Only the first failure is kept: the commands after it are reported as aborted up to the
        // sync and would hide the cause.
        if (status != PGRES_COMMAND_OK && why->isEmpty())
            *why = r ? QString::fromUtf8(PQresultErrorMessage(r)) : QString::fromUtf8(PQerrorMessage(pg));
        if (counted[k] && r)
            changed += atoll(PQcmdTuples(r));
        PQclear(r);
    }
    // The sync point has a result of its own, which must be read before pipeline mode can be left.
    for (PGresult* r; (r = PQgetResult(pg)) != nullptr;) {
        const bool synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (synced)
            break;
    }
    PQexitPipelineMode(pg);
    return why->isEmpty() ? changed : -1;
}

bool benchDatabase(zav::db::Engine engine, const QString& sqliteFile, const QString& pgDatabase, const char* what,
                   const std::function<void(zav::db::Connection&)>& fill, zav::db::ConnectionParams* params,
                   QString* why)
{
    using zav::db::Connection;
    using zav::db::ConnectionParams;
    using zav::db::Engine;
    // The outcome of one attempt, with an empty `why` for success. Failures are remembered too, so
    // a server that is down is tried once rather than by every benchmark.
    struct Made
    {
        ConnectionParams params;
        QString why;
    };
    static QHash<QString, Made> made;
    // The key is built from pgDatabase for both engines, so each set of data needs its own name
    // there, even if only SQLite is used; sqliteFile has no part in it.
    const QString key = pgDatabase + (engine == Engine::SQLite ? QStringLiteral("/sqlite") : QStringLiteral("/pg"));
    if (!made.contains(key)) {
        Made m;
        try {
            if (engine == Engine::SQLite) {
                m.params = ConnectionParams::sqlite(sqliteFile);
                m.params.createIfMissing = true;
            } else {
                if (!haveServer())
                    throw std::runtime_error("ZAV_TEST_PGHOST / ZAV_TEST_PGPORT are not set");
                // A database cannot be dropped or created from within itself, so this goes through
                // the server's standard postgres database. The two are separate statements because
                // PostgreSQL does not run CREATE DATABASE inside a transaction block.
                Connection admin;
                if (!admin.open(serverParams(QStringLiteral("postgres"))))
                    throw std::runtime_error(admin.lastError().description().toStdString());
                zavbench::SeedConnection(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pgDatabase));
                zavbench::SeedConnection(admin).exec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase));
                m.params = serverParams(pgDatabase);
            }
            Connection c;
            if (!c.open(m.params))
                throw std::runtime_error(c.lastError().description().toStdString());
            std::fprintf(stderr, "Filling the %s database with %s...\n", qPrintable(zav::db::engineName(engine)), what);
            {
                // Held for the whole of `fill`, which may then write through the connection
                // directly; the braces end it before the closing statements, which take their own.
                const zav::Permit seeding = kOpenBenchSeed.openOnly(c);
                fill(c);
            }
            // Settles the new data before anything is timed: ANALYZE gives PostgreSQL's planner
            // its statistics, and the checkpoint moves SQLite's write-ahead log into the main file
            // and empties it.
            if (engine == Engine::PostgreSQL)
                zavbench::SeedConnection(c).exec(QStringLiteral("ANALYZE"));
            else
                zavbench::SeedConnection(c).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        } catch (const std::exception& e) {
            m.why = QString::fromUtf8(e.what());
        }
        made.insert(key, m);
    }
    *params = made.value(key).params;
    *why = made.value(key).why;
    return why->isEmpty();
}

namespace {

int rounds()
{
    // Unset, not a number, zero and negative all fall back to 5.
    const int set = qEnvironmentVariableIntValue("ZAV_BENCH_ROUNDS");
    return set > 0 ? set : 5;
}

// Google Benchmark adds its own parts to this name for the fixed iteration count and for real
// time, ending in "real_time", which is the ending RoundsOf looks for by default.
void registerRound(const std::string& name, int round, const BenchRun& run)
{
    benchmark::RegisterBenchmark((name + "/round:" + std::to_string(round)).c_str(), run)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
}

}  // namespace

void RegisterInterleaved(const std::vector<std::pair<std::string, BenchRun>>& runs)
{
    // Rounds form the outer loop because benchmarks run in the order they are registered; swapping
    // the loops would run all rounds of one before the next.
    for (int round = 1; round <= rounds(); ++round)
        for (const auto& [name, run] : runs)
            registerRound(name, round, run);
}

void RegisterPair(const std::string& program, const BenchRun& programRun, const std::string& floor,
                  const BenchRun& floorRun)
{
    RegisterInterleaved({{program, programRun}, {floor, floorRun}});
}

void RegisterRounds(const std::string& name, const BenchRun& run)
{
    RegisterInterleaved({{name, run}});
}

Rounds RoundsOf(const QMap<QString, double>& map, const QString& name, const QString& tail)
{
    // Including "/round:" keeps a benchmark from picking up another whose name merely begins the
    // same way. The map is sorted, so the matching keys are adjacent; that round:10 comes before
    // round:2 does not matter, as the values are sorted below.
    const QString prefix = name + QStringLiteral("/round:");
    const QString end = tail.isEmpty() ? QStringLiteral("real_time") : tail;
    QList<double> values;
    for (auto it = map.lowerBound(prefix); it != map.end() && it.key().startsWith(prefix); ++it)
        if (it.key().endsWith(end))
            values << it.value();
    Rounds r;
    if (values.isEmpty())
        return r;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    r.count = int(n);
    r.min = values.front();
    // With an even count, the mean of the two middle values: 4, 6, 8 and 20 give (6 + 8) / 2 = 7.
    r.median = n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
    return r;
}

QString PairText(const Rounds& program, const Rounds& floor, double goal)
{
    // With no floor time the ratio is 0 and so is not marked ABOVE for a goal of zero or more.
    // Otherwise 30 ms over 20 ms gives 1.50, above a goal of 1.25. The unrounded ratio is
    // compared, so 1.254 prints as 1.25 and is still marked.
    const double ratio = floor.median > 0 ? program.median / floor.median : 0;
    return QStringLiteral("min %1 / median %2 ms, floor min %3 / median %4 ms, ratio of medians %5x (goal <= %6x%7)")
        .arg(program.min, 0, 'f', 1)
        .arg(program.median, 0, 'f', 1)
        .arg(floor.min, 0, 'f', 1)
        .arg(floor.median, 0, 'f', 1)
        .arg(ratio, 0, 'f', 2)
        .arg(goal, 0, 'f', 2)
        .arg(ratio > goal ? QStringLiteral(", ABOVE") : QString());
}

}  // namespace zavbench
