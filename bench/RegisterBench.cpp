/*
 * Times a register's loads and checks on SQLite and PostgreSQL, and fills the tables they read.
 * Registration turns each load into closures: one drives the program's own load, one runs its SQL
 * through the engine's client, and a third runs cheaper SQL where the load names some. Each
 * closure first asks for the register's database. After its loop, a load's row count is compared
 * with a COUNT(*) made outside the timing, and a mismatch marks the figure as not measured. The
 * summary later finds the results by rebuilding the benchmark names, so the two places must spell
 * them alike.
 */
#include "RegisterBench.h"
#include "BenchData.h"

#include "platform/db/Slots.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/ScriptedPrompt.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace zavbench {

namespace {

using zav::db::Connection;
using zav::db::ConnectionParams;
using zav::db::Engine;

QTemporaryDir& folder()
{
    // The static is created on the first call and lasts until the process exits, when
    // QTemporaryDir deletes the folder with its contents. The SQLite files and the benchmark's
    // settings folder both live under it, so nothing kept here outlasts the run.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-registers-XXXXXX"));
    return dir;
}

// The database of a register on an engine, made once per process; false
// with the reason when it cannot be.
bool database(const RegisterBench& bench, Engine engine, ConnectionParams* params, QString* why)
{
    // For 5000 items and the key Actions this gives "5000 Actions". The SQLite file is named from
    // the key alone, so two registers sharing a key would ask for the same file.
    const QByteArray what = QStringLiteral("%1 %2").arg(bench.items).arg(bench.key).toUtf8();
    return benchDatabase(engine, folder().path() + QLatin1Char('/') + bench.key + QStringLiteral(".db"), bench.pgDatabase,
                         what.constData(), bench.fill, params, why);
}

// The register's database on the engine as the program's main connection;
// false, with the benchmark skipped, when it cannot be.
bool openMain(benchmark::State& state, const RegisterBench& bench, Engine engine, ConnectionParams* filled = nullptr)
{
    ConnectionParams params;
    QString why;
    if (!database(bench, engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return false;
    }
    if (!openMainOn(params)) {
        state.SkipWithError("cannot open the database");
        return false;
    }
    // Written only on success, so a caller must not read it after false. It keeps the parameters
    // of the filled database even if the main connection is later pointed elsewhere.
    if (filled)
        *filled = params;
    return true;
}

// "SELECT COUNT(*)" over the statement, as the engine answers it.
QByteArray countOf(const QString& sql)
{
    // A terminator inside the parentheses would be a syntax error, so trailing semicolons go
    // first: "SELECT a FROM t;; " becomes "SELECT COUNT(*) FROM (SELECT a FROM t) AS
    // zavbench_counted". The alias is there because PostgreSQL servers may refuse a subquery in
    // FROM without one.
    QString statement = sql.trimmed();
    while (statement.endsWith(QLatin1Char(';')))
        statement.chop(1);
    return (QStringLiteral("SELECT COUNT(*) FROM (") + statement + QStringLiteral(") AS zavbench_counted")).toUtf8();
}

// The number of rows the statement gives, found over a short-lived client connection of its own,
// or -1 with the reason in `why`. It costs a full count, so it is called outside the timed loops.
qint64 statementRows(const ConnectionParams& params, const QString& sql, QString* why)
{
    // The key joins file, database and statement, so the same SQL on another database gets its own
    // entry. A hit returns without touching `why`.
    static QHash<QString, qint64> counted;
    const QString key = params.sqliteFile + QLatin1Char('|') + params.database + QLatin1Char('|') + sql;
    if (const auto it = counted.constFind(key); it != counted.constEnd())
        return it.value();
    const QByteArray count = countOf(sql);
    qint64 rows = -1;
    if (params.engine == Engine::SQLite) {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        // The prepare is tried only once the open has succeeded, and either failure leaves its
        // message on the handle, which is why the error is read before the handle is closed.
        if (openSqliteClient(QFile::encodeName(params.sqliteFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
                != SQLITE_OK
            || sqlite3_prepare_v2(db, count.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            *why = QString::fromUtf8(sqlite3_errmsg(db));
        else if (sqlite3_step(stmt) == SQLITE_ROW)
            rows = sqlite3_column_int64(stmt, 0);
        else
            *why = QString::fromUtf8(sqlite3_errmsg(db));
        // The statement is finalized first because sqlite3_close refuses to close a connection
        // that still has one. Both calls do nothing on null, so this one path also serves a failed
        // open or prepare.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    } else {
        const QByteArray info =
            QStringLiteral("host=%1 port=%2 dbname=%3").arg(params.host).arg(params.port).arg(params.database).toUtf8();
        PGconn* pg = PQconnectdb(info.constData());
        // A failed connection leaves the result null, and the message then comes from the
        // connection instead of the result. PQclear accepts that null, and PQfinish is due even
        // for a connection that never came up.
        PGresult* result = PQstatus(pg) == CONNECTION_OK ? PQexec(pg, count.constData()) : nullptr;
        if (result && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
            rows = QByteArray(PQgetvalue(result, 0, 0)).toLongLong();
        else
            *why = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(pg));
        PQclear(result);
        PQfinish(pg);
    }
    // Only a successful count is kept, so a statement that failed is tried again on the next call.
    if (rows >= 0)
        counted.insert(key, rows);
    return rows;
}

// Whether `rows` are those the statement gives (and some), after `added`
// rows of the caller's own when it gives any; NotMeasured otherwise, naming
// `what` was read.
bool checkRows(benchmark::State& state, const ConnectionParams& params, const QString& sql, qint64 rows,
               const char* what, int added = 0)
{
    QString why;
    // The caller's own rows are added only to a count above zero. With one blank first row, a
    // statement giving 40 rows must show 41, while a statement giving none stays at 0 and fails
    // whatever was shown, so a grid holding just the blank row does not pass as a measured load.
    qint64 expected = statementRows(params, sql, &why);
    if (expected > 0)
        expected += added;
    if (expected < 0)
        NotMeasured(state, QStringLiteral("its statement's rows cannot be counted: %1").arg(why));
    else if (rows != expected || rows == 0)
        NotMeasured(state, QStringLiteral("%1 %2 of the %3 its statement gives").arg(rows).arg(QLatin1String(what)).arg(expected));
    else
        return true;
    return false;
}

// Times one of the register's checks on its main connection. A message box raised during the
// rounds makes the result an error, and takes precedence over the check's own comparison of what
// it found.
void checkRun(benchmark::State& state, const RegisterBench& bench, Engine engine, const QString& name,
              const std::function<void()>& check)
{
    if (!openMain(state, bench, engine))
        return;
    // In place before the first call, so that a box raised by the check is recorded in boxes() for
    // the test after the loop.
    zav::ui::ScopedScriptedPrompt prompt;
    for (auto _ : state)
        check();
    if (!prompt->boxes().isEmpty()) {
        state.SkipWithError(prompt->boxes().front().text.toStdString().c_str());
    } else if (const auto measured = bench.checkMeasured.value(name)) {
        const QString instead = measured();
        if (!instead.isEmpty())
            NotMeasured(state, instead);
    }
}

// Times the program's own load into a grid model. The connection, the columns and `prepare` come
// before the loop and `settle` and the row check after it, so the figure holds just the repeated
// calls of `load`.
void layerLoad(benchmark::State& state, const RegisterBench& bench, Engine engine, const RegisterLoad& load)
{
    ConnectionParams filled;
    if (!openMain(state, bench, engine, &filled))
        return;
    // A failed load shows a box: it must not wait for an answer here.
    zav::ui::ScopedScriptedPrompt prompt;
    // One model serves all iterations, so after the first one each load refills a model that
    // already holds rows. The load has to replace them, or the count checked at the end would be
    // too high.
    zav::ui::GridModel model;
    model.setColumns(bench.columns);
    if (load.prepare)
        load.prepare();
    for (auto _ : state) {
        load.load(model);
        benchmark::DoNotOptimize(model.count());
    }
    // Runs once after the loop, however many iterations there were. The nanoseconds are divided by
    // 1e6, so 2,500,000 ns are reported as 2.5 ms, and a load without `settle` has no such
    // counter.
    if (load.settle) {
        QElapsedTimer beside;
        beside.start();
        load.settle();
        state.counters["besideMs"] = double(beside.nsecsElapsed()) / 1e6;
    }
    const qsizetype shown = load.shown ? load.shown() : model.count();
    state.counters["rows"] = double(shown);
    // The count is taken over `shownStatement` if given, then `sql`, then the first of
    // `statements`. A load must therefore set at least one of them, and `statements` must not
    // return an empty list, since its front() is taken.
    const zav::db::SqlDialect& d = zav::db::dialectFor(engine);
    if (!prompt->boxes().isEmpty())
        state.SkipWithError(prompt->boxes().front().text.toStdString().c_str());
    else
        // Counted on the database the register's fill made, whatever the
        // main connection is on.
        checkRows(state, filled,
                  load.shownStatement ? load.shownStatement(d) : load.sql ? load.sql(d) : load.statements(d).front(), shown,
                  "rows shown", load.addedRows);
}

// The statements through the engine's own client, every field of every row
// read, once per iteration; the rows of the last statement. Each statement
// is held to the rows the engine counts for it, or with `sameRowsAs` (one
// statement giving the same rows as another) to those of that one.
void bareRun(benchmark::State& state, const RegisterBench& bench, Engine engine,
             const std::function<QStringList(const zav::db::SqlDialect&)>& statements,
             const std::function<QString(const zav::db::SqlDialect&)>& sameRowsAs = {})
{
    // Asks for the database without making it the main connection, because the client below
    // connects on its own from these parameters.
    ConnectionParams params;
    QString why;
    if (!database(bench, engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    // The texts are made and encoded before the timed loop, so building the SQL does not count
    // against the engine. The QString forms are kept as well, since the row check after the loop
    // counts by them.
    QList<QByteArray> sqls;
    const QStringList texts = statements(zav::db::dialectFor(engine));
    for (const QString& sql : texts)
        sqls << sql.toUtf8();
    qint64 rows = 0;
    // The rows each statement gave in the last iteration.
    std::vector<qint64> read(size_t(sqls.size()), -1);
    // Connecting happens once, outside the loop, while preparing or sending each statement happens
    // inside it. The figure thus includes the engine's parsing and planning on every iteration,
    // but not the cost of a connection.
    if (engine == Engine::SQLite) {
        sqlite3* db = nullptr;
        if (zavbench::openSqliteClient(QFile::encodeName(params.sqliteFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            // SQLite normally hands back a handle even when the open fails, and that handle still
            // has to be closed.
            sqlite3_close(db);
            state.SkipWithError("cannot open the database");
            return;
        }
        for (auto _ : state) {
            for (qsizetype k = 0; k < sqls.size(); ++k) {
                sqlite3_stmt* stmt = nullptr;
                if (sqlite3_prepare_v2(db, sqls[k].constData(), -1, &stmt, nullptr) != SQLITE_OK) {
                    state.SkipWithError(sqlite3_errmsg(db));
                    break;
                }
                rows = stepReadingEveryField(stmt);
                read[size_t(k)] = rows;
            }
        }
        sqlite3_close(db);
    } else {
        const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3")
                                    .arg(params.host)
                                    .arg(params.port)
                                    .arg(params.database)
                                    .toUtf8();
        PGconn* pg = PQconnectdb(info.constData());
        if (PQstatus(pg) != CONNECTION_OK) {
            state.SkipWithError(PQerrorMessage(pg));
            PQfinish(pg);
            return;
        }
        for (auto _ : state) {
            for (qsizetype k = 0; k < sqls.size(); ++k) {
                // PQexec returns once the whole result is in the client's memory, so the loops
                // over rows and fields below read local memory and add no round trips.
                PGresult* result = PQexec(pg, sqls[k].constData());
                if (PQresultStatus(result) != PGRES_TUPLES_OK) {
                    state.SkipWithError(PQresultErrorMessage(result));
                    PQclear(result);
                    break;
                }
                rows = PQntuples(result);
                read[size_t(k)] = rows;
                const int fields = PQnfields(result);
                qint64 touched = 0;
                for (int r = 0; r < rows; ++r)
                    for (int f = 0; f < fields; ++f) {
                        // PQgetvalue gives an empty string for a null, so nulls are told apart
                        // here and add nothing to the total. The lengths are summed and handed to
                        // DoNotOptimize so that the compiler cannot drop the reads.
                        if (PQgetisnull(result, int(r), f))
                            continue;
                        benchmark::DoNotOptimize(PQgetvalue(result, int(r), f));
                        touched += PQgetlength(result, int(r), f);
                    }
                benchmark::DoNotOptimize(touched);
                // Each result is released within its iteration; otherwise the results of all the
                // rounds would pile up in memory while timing goes on.
                PQclear(result);
            }
        }
        PQfinish(pg);
    }
    // The counter shows the last statement's rows alone, but the loop below holds each statement
    // to its own count and stops at the first mismatch. An entry still at its initial -1 can never
    // match, as a valid count is zero or more.
    state.counters["rows"] = double(rows);
    for (qsizetype k = 0; k < texts.size(); ++k)
        if (!checkRows(state, params,
                       sameRowsAs ? sameRowsAs(zav::db::dialectFor(engine)) : texts[k], read[size_t(k)],
                       "rows read"))
            break;
}

// Here `statements` is preferred over `sql`, whereas layerLoad looks at `sql` first when it picks
// the statement to count. A load should set one of the two, not both, so that both sides speak of
// the same SQL.
void bareLoad(benchmark::State& state, const RegisterBench& bench, Engine engine, const RegisterLoad& load)
{
    bareRun(state, bench, engine, [&load](const zav::db::SqlDialect& d) {
        return load.statements ? load.statements(d) : QStringList{load.sql(d)};
    });
}

}  // namespace

// Replaces each ? outside single quotes with the next value as a literal. With the one value 5, "a
// = ? AND b = '?'" changes only at the first mark, to whatever the dialect writes for 5. A doubled
// quote inside a string flips the flag twice and so leaves it as it was. Marks beyond the last
// value stay as they are, and values beyond the last mark are ignored.
QString InlineParams(const QString& sql, const QVariantList& params, const zav::db::SqlDialect& dialect)
{
    QString out;
    qsizetype next = 0;
    bool quoted = false;
    for (const QChar c : sql) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c == QLatin1Char('?') && !quoted && next < params.size())
            out += dialect.valueLiteral(params.at(next++));
        else
            out += c;
    }
    return out;
}

// The order of the list is the order of registration and of the summary's lines: default, search,
// then the sorts.
QList<RegisterLoad> RegisterLoads(const zav::RegisterDescription& grid, const QString& searchLabel, const MakeLoad& make)
{
    QList<RegisterLoad> out;
    out << make(QStringLiteral("default"), QStringLiteral("default filter and order"), false, zav::kDefaultSortOrder);
    out << make(QStringLiteral("search"), searchLabel, true, zav::kDefaultSortOrder);
    // A column whose sort text equals the default order is passed over, since "default" already
    // times it. Names keep the column's index, padded to two digits: column 7 is "sort07", and the
    // numbers have gaps where columns were passed over. The order text serves as both label and
    // sort.
    for (int column = 0; column < grid.columns.size(); ++column) {
        const QString order = grid.sortText({column, false});
        if (order != zav::kDefaultSortOrder)
            out << make(QStringLiteral("sort%1").arg(column, 2, 10, QLatin1Char('0')), order, false, order);
    }
    return out;
}

bool OpenRegisterMain(benchmark::State& state, const RegisterBench& bench, Engine engine)
{
    return openMain(state, bench, engine);
}

// Reads the parameters from the main slot, so the main connection must be open on the register
// first. The cache is the one the benchmarks use, so a statement already counted on this database
// is not counted again.
qint64 MainStatementRows(const QString& sql, QString* why)
{
    return statementRows(zav::db::slot(zav::db::kMainSlot).params(), sql, why);
}

// Day 0 is 2018-01-01, day 31 is 2018-02-01 and day 365 is 2019-01-01; a negative number gives a
// day before 2018. Text in this form sorts in date order.
QString benchDay(int dayNumber)
{
    return QDate(2018, 1, 1).addDays(dayNumber).toString(QStringLiteral("yyyy-MM-dd"));
}

void RegisterRegisterBenchmarks(const RegisterBench& bench)
{
    // The filter resets read the user's preferences: a store of the
    // benchmark's own, not the account's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder().path() + QStringLiteral("/config")));
    // Names take the form BM_<key>Load/<engine>/<load>. PrintRegisterSummary builds the same
    // strings to look up its times, so a change of pattern here must be made there too, or its
    // lines disappear.
    const std::string key = bench.key.toStdString();
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        for (const RegisterLoad& load : bench.loads()) {
            const std::string suffix = (zav::db::engineName(engine) + QLatin1Char('/') + load.name).toStdString();
            // The closures run after this function has returned, so they copy the register, engine
            // and load instead of referring to them. The runs of one load are registered together
            // so that their rounds alternate and a slow spell of the machine falls on both sides.
            std::vector<std::pair<std::string, BenchRun>> runs{
                {"BM_" + key + "Load/" + suffix, [bench, engine, load](benchmark::State& s) { layerLoad(s, bench, engine, load); }},
                {"BM_" + key + "BareSql/" + suffix, [bench, engine, load](benchmark::State& s) { bareLoad(s, bench, engine, load); }}};
            if (load.leastWork)
                runs.push_back({"BM_" + key + "LeastSql/" + suffix, [bench, engine, load](benchmark::State& s) {
                                    // It gives the load's rows, or it is not the least work for them.
                                    bareRun(
                                        s, bench, engine,
                                        [&load](const zav::db::SqlDialect& d) { return QStringList{load.leastWork(d)}; },
                                        [&load](const zav::db::SqlDialect& d) {
                                            return load.sql ? load.sql(d) : load.statements(d).front();
                                        });
                                }});
            RegisterInterleaved(runs);
        }
        for (const auto& [name, check] : bench.checks) {
            const std::string suffix = (zav::db::engineName(engine) + QLatin1Char('/') + name).toStdString();
            const BenchRun program = [bench, engine, name, check](benchmark::State& s) {
                checkRun(s, bench, engine, name, check);
            };
            // A check with no statements listed gives an empty function here and is registered
            // alone; one with statements is paired with a bare run of them.
            const auto statements = bench.checkStatements.value(name);
            if (!statements)
                RegisterRounds("BM_" + key + "Check/" + suffix, program);
            else
                RegisterPair("BM_" + key + "Check/" + suffix, program, "BM_" + key + "CheckBare/" + suffix,
                             [bench, engine, statements](benchmark::State& s) { bareRun(s, bench, engine, statements); });
        }
    }
}

void PrintRegisterSummary(const RegisterBench& bench, const QMap<QString, double>& timesMs,
                          const QMap<QString, double>& counters)
{
    std::printf("\nSummary (%s, %d items; the program's loader into the grid model against the same SQL through "
                "the engine's own client, interleaved rounds; goal ratio of medians <= 1.25x)\n",
                qPrintable(bench.title), bench.items);
    const QString layerName = QStringLiteral("BM_") + bench.key + QStringLiteral("Load/");
    const QString bareName = QStringLiteral("BM_") + bench.key + QStringLiteral("BareSql/");
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString name = zav::db::engineName(engine);
        bool any = false;
        double worst = 0;
        double worstRatio = 0;
        for (const RegisterLoad& load : bench.loads()) {
            const QString suffix = name + QLatin1Char('/') + load.name;
            const Rounds layer = RoundsOf(timesMs, layerName + suffix);
            const Rounds bare = RoundsOf(timesMs, bareName + suffix);
            // Passes over loads that did not run or were skipped, and keeps the division below
            // from meeting a zero median. The engine's heading is printed with the first load that
            // gets past this point, so `any` also tells whether the engine ran at all.
            if (layer.count == 0 || bare.median <= 0)
                continue;
            if (!any)
                std::printf("  %s:\n", qPrintable(name));
            any = true;
            worst = std::max(worst, layer.median);
            const Rounds least = RoundsOf(timesMs, QStringLiteral("BM_") + bench.key + QStringLiteral("LeastSql/") + suffix);
            // The load is judged against the faster of its two floors. With medians of 120 ms for
            // the load, 100 ms for its bare SQL and 80 ms for the least work, the floor is 80 and
            // the ratio 1.50, not 1.20.
            const double floor = least.count > 0 && least.median > 0 ? std::min(bare.median, least.median) : bare.median;
            worstRatio = std::max(worstRatio, layer.median / floor);
            const Rounds rows = RoundsOf(counters, layerName + suffix, QStringLiteral(":rows"));
            std::printf("    %-8s %-70s %7.0f rows  %s\n", qPrintable(load.name), qPrintable(load.label), rows.median,
                        qPrintable(PairText(layer, bare, 1.25)));
            if (least.count > 0) {
                const Rounds leastRows = RoundsOf(counters, QStringLiteral("BM_") + bench.key + QStringLiteral("LeastSql/") + suffix,
                                                  QStringLiteral(":rows"));
                std::printf("    %-8s %-70s %7.0f rows  %s%s\n", "", "  against the least work that gives the same rows",
                            leastRows.median, qPrintable(PairText(layer, least, 1.25)),
                            least.median < bare.median ? " (the lower floor)" : "");
            }
        }
        if (!any)
            std::printf("  %s: skipped%s\n", qPrintable(name),
                        engine == Engine::PostgreSQL && !haveServer()
                            ? " (ZAV_TEST_PGHOST / ZAV_TEST_PGPORT are not set)"
                            : "");
        else
            std::printf("    slowest load (median) %.1f ms%s, highest ratio of medians %.2fx (to the lower floor where there are two)\n", worst,
                        engine == Engine::SQLite ? " (target < 1000 ms per load)" : "", worstRatio);
        for (const auto& [check, run] : bench.checks) {
            const QString suffix = name + QLatin1Char('/') + check;
            const Rounds layer = RoundsOf(timesMs, QStringLiteral("BM_") + bench.key + QStringLiteral("Check/") + suffix);
            const Rounds bare = RoundsOf(timesMs, QStringLiteral("BM_") + bench.key + QStringLiteral("CheckBare/") + suffix);
            if (layer.count == 0)
                continue;
            if (bare.count > 0)
                std::printf("    %-30s %s\n", qPrintable(check), qPrintable(PairText(layer, bare, 1.25)));
            else
                std::printf("    %-30s min %.1f / median %.1f ms\n", qPrintable(check), layer.min, layer.median);
        }
    }
}

// The values of row(i) are matched to `columns` by position, so both must keep the same order and
// length. A count of zero or less writes no rows.
void WriteRows(zav::db::Connection& c, const char* table, const QStringList& columns, int n,
               const std::function<QVariantList(int)>& row)
{
    RowWriter w(c, QString::fromLatin1(table), columns);
    for (int i = 1; i <= n; ++i)
        w.add(row(i));
}

void WritePlaces(zav::db::Connection& c, int locations, int departments, int jobs)
{
    // Adding 100 starts the identifiers at 101, so rows that refer to a location need the same
    // offset: "Office 1" is location 101. Departments and jobs carry no offset.
    WriteRows(c, "tblZAV_OfficeLocations", {"LocationID", "Location", "Active"}, locations,
              [](int i) { return QVariantList{i + 100, QStringLiteral("Office %1").arg(i), 1}; });
    WriteRows(c, "tblZAV_OfficeDepartments", {"DepartmentID", "DepartmentName", "Active"}, departments,
              [](int i) { return QVariantList{i, QStringLiteral("Department %1").arg(i), 1}; });
    // The client is i % 40, so job 39 belongs to "Client 39", job 40 to "Client 0" and job 41 to
    // "Client 1" again.
    WriteRows(c, "tblZAV_Jobs", {"ProjectID", "ProjectNumber", "ProjectName", "ClientName", "Active"},
              jobs, [](int i) {
                  return QVariantList{i, QStringLiteral("J-%1").arg(1000 + i), QStringLiteral("Project %1").arg(i),
                                      QStringLiteral("Client %1").arg(i % 40), 1};
              });
}

void WriteProcedures(zav::db::Connection& c, int count)
{
    // The tables are emptied entirely before the new rows go in, so that identifiers from 1 up are
    // free. Whatever was in them before is gone from this database, which suits one made for the
    // benchmark alone.
    for (const char* table : {"tblZAV_DocInfoRegisterVersions", "tblZAV_DocInfoRegisterVariants", "tblZAV_DocInfoRegister"})
        zavbench::SeedConnection(c).exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    WriteRows(c, "tblZAV_DocInfoRegister", {"CatalogueID", "DocCode", "DocTitle"}, count,
              [](int i) { return QVariantList{i, QStringLiteral("QP-%1").arg(i), QStringLiteral("Procedure %1").arg(i)}; });
}

// A row written with these columns must give its 25 values in exactly this order. The split does
// not trim, so a space after a comma would become part of a column's name.
QStringList ActionRowColumns()
{
    return QStringLiteral("ActionID,ModuleNo,DateRaised,ActionTitle,ActionDescription,MeetingReference,ByWho,"
                          "ByWhoEmail,ByDepartment,ByWhen,PriorityLevel,ActionReply,Closed,DateClosed,fActionType,"
                          "fSIRID,fIHID,fRiskID,fMeetingID,fLocationID,fDepartmentID,fProjectID,fQADocID,"
                          "fSystemID,fIssuedBy")
        .split(QLatin1Char(','));
}

}  // namespace zavbench
