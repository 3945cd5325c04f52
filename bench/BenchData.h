#pragma once

#include "core/AccessRights.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {
class State;
}

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace zav::db {
class Connection;
struct ConnectionParams;
enum class Engine;
}

namespace zavbench {

// What a benchmark writes itself to set up its data runs under its own
// permit, over the connection given, for that one statement.
class SeedConnection
{
public:
    explicit SeedConnection(zav::db::Connection& connection) : c_(connection) {}
    int exec(const QString& sql, const QVariantList& params = {}) const;

private:
    zav::db::Connection& c_;
};

// A register-shaped table of 15 columns (key, references, dates as ISO text,
// texts, memos, numbers and a flag), as the registers keep them.
inline constexpr const char* kRegisterTable = "tblBench_Register";
inline constexpr int kRegisterColumns = 15;

// A SQLite file with `rows` synthetic rows, made once per process in a
// temporary folder and reused by every benchmark that asks for that size.
QString registerDatabase(int rows);

// The company logo a report puts in row 1: a picture in a folder of the
// run's own, set as the program's graphic files folder.
QString ReportLogo();

// Opens a connection on registerDatabase(rows).
bool openRegisterDatabase(zav::db::Connection& connection, int rows);

// Steps the prepared statement to its end reading every field of every row,
// as the engine's own client would, and finalises it; the number of rows.
long long stepReadingEveryField(sqlite3_stmt* stmt);

// sqlite3_open_v2 with the Unicode case rules the program's text columns are
// declared with, which any client of the file needs.
int openSqliteClient(const char* file, sqlite3** db, int flags, const char* vfs);

// Resident memory of the process in bytes.
long long residentBytes();
// The peak growth of the resident set: reset the peak (memory freed before
// goes back first, so that it is not counted again), then read the
// resident set now and its peak since the reset, in MB.
void resetPeakMemory();
double residentMB();
double peakResidentMB();

// The PostgreSQL server of the benchmarks (ZAV_TEST_PGHOST, ZAV_TEST_PGPORT).
bool haveServer();
zav::db::ConnectionParams serverParams(const QString& database);
// libpq's own connection to the database of `params`; nullptr, with the
// benchmark skipped, when it cannot be made.
pg_conn* connectServerClient(benchmark::State& state, const zav::db::ConnectionParams& params);

// Rows written many at a time, as literals.
class RowWriter
{
public:
    RowWriter(zav::db::Connection& c, const QString& table, const QStringList& columns);
    ~RowWriter();
    void add(const QVariantList& values);
    void flush();

private:
    zav::db::Connection& c_;
    QString head_;
    QStringList rows_;
};

// A benchmark's database on one engine, made once per process: the SQLite
// file at `sqliteFile`, or a new PostgreSQL database `pgDatabase` on the
// benchmarks' server, filled by `fill` (`what` names the data for the log).
// False, with the reason, when it cannot be made.
bool benchDatabase(zav::db::Engine engine, const QString& sqliteFile, const QString& pgDatabase, const char* what,
                   const std::function<void(zav::db::Connection&)>& fill, zav::db::ConnectionParams* params,
                   QString* why);

// Opens the main connection on the database of `params`, unless it is open
// there already (a fixture reads the database it filled, never another
// benchmark's), and asks the engine which database the session is on.
// False when it cannot be opened or is on another.
bool openMainOn(const zav::db::ConnectionParams& params);
// Whether the open connection's session is on the database of `params`, as
// the engine itself names it (the file SQLite has open; the server's port
// and current_database()), not as the connection was asked to open.
bool OnDatabase(zav::db::Connection& connection, const zav::db::ConnectionParams& params);

// A benchmark that did not measure what it names (no rows, another count of
// rows, no file): it is marked failed with kNotMeasured and `what`, and the
// run ends with the list of them and a failing exit status.
inline constexpr const char* kNotMeasured = "NOT MEASURED: ";
void NotMeasured(benchmark::State& state, const QString& what);

// The rows of a saved workbook's sheet (the first when `sheet` is empty)
// from row `from` to row `to` (1-based) that hold a value, read back whole
// with the tests' reader; -1, with the reason, when the file is missing, is
// not a whole workbook or has no such sheet.
long long WorkbookRows(const QString& path, const QString& sheet, int from, int to, QString* why);
// Whether the workbook at `path` holds `rows` rows of values from row `from`
// on, none missing; otherwise (or with no rows at all) the benchmark is
// marked NotMeasured.
bool CheckWorkbook(benchmark::State& state, const QString& path, const QString& sheet, int from, long long rows);

// The least work of a save of many rows on the server: BEGIN, one prepared
// statement run for each row's values, COMMIT, all in one exchange
// (libpq's pipeline mode, one sync). The rows the statements changed, or
// -1 with the reason.
long long PipelinedWrites(pg_conn* pg, const char* sql, const std::vector<std::vector<QByteArray>>& rows,
                          QString* why);
// The same with several statements, each run for its rows, in order.
using WritesOf = std::pair<QByteArray, std::vector<std::vector<QByteArray>>>;
long long PipelinedWrites(pg_conn* pg, const std::vector<WritesOf>& writes, QString* why);

// A program's run and its floor's, in turns: round 1 of each, then round 2
// ... (ZAV_BENCH_ROUNDS, 5 by default), one iteration a round, so that a
// busy machine weighs on both sides alike. Each round is the benchmark
// "<name>/round:<k>" of Google Benchmark's own table.
using BenchRun = std::function<void(benchmark::State&)>;
void RegisterPair(const std::string& program, const BenchRun& programRun, const std::string& floor,
                  const BenchRun& floorRun);
// One benchmark alone, or several in turns, in rounds named the same way.
void RegisterRounds(const std::string& name, const BenchRun& run);
void RegisterInterleaved(const std::vector<std::pair<std::string, BenchRun>>& runs);

// The benchmarks without a register: the recordset layer beside sqlite3,
// the spreadsheet model beside libxlsxwriter, the migration beside pgloader.
void RegisterRecordsetBenchmarks();
void RegisterExcelBenchmarks();
void RegisterMigrationBenchmarks();

// The rounds of one benchmark: the fastest and the median time (ms), or
// with a tail such as ":rows" those of that counter; 0 when none ran.
struct Rounds
{
    double min = 0;
    double median = 0;
    int count = 0;
};
Rounds RoundsOf(const QMap<QString, double>& map, const QString& name, const QString& tail = QString());
// "min a ms, median b ms" of the program and of the floor, and the ratio of
// the medians set against the goal.
QString PairText(const Rounds& program, const Rounds& floor, double goal);

}  // namespace zavbench
