#pragma once

#include "BenchData.h"
#include "core/RegisterDescription.h"
#include "platform/db/Connection.h"
#include "platform/ui/GridModel.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <random>

// What the register benchmarks share: a register's database made once per
// engine, its loads through the program's loader into a grid model beside
// the same statement run through the engine's own client (sqlite3's C API,
// libpq's PQexec) with every row and field read, and the summary of their
// ratios. PostgreSQL comes from ZAV_TEST_PGHOST / ZAV_TEST_PGPORT. Each side
// is held to the rows the engine counts for its statement (a load's grid to
// those of its first), none missing and not none at all.
namespace zavbench {

struct RegisterLoad
{
    QString name;   // default, search, sort00 ...
    QString label;  // what the summary says of it
    // The program's load into the model, and the statement it runs.
    std::function<void(zav::ui::GridModel&)> load;
    std::function<QString(const zav::db::SqlDialect&)> sql;
    // A load that runs several statements gives them all here, in its
    // order, in place of sql.
    std::function<QStringList(const zav::db::SqlDialect&)> statements = {};
    // The least work that gives the same rows, where it is less than the
    // load's own statement (BM_<key>LeastSql); the load is held to the lower
    // of the two floors.
    std::function<QString(const zav::db::SqlDialect&)> leastWork = {};
    // The rows the load shows, where it fills another grid than the model
    // it is given (a panel's own); the model's rows otherwise.
    std::function<qsizetype()> shown = {};
    // Made before each round, untimed (optional): what the load types into,
    // such as a panel made once.
    std::function<void()> prepare = {};
    // Run after each round, untimed (optional): what the load leaves to go
    // on beside the window thread once the list is shown, so that it does
    // not run into the floor's round. Its time is the counter besideMs.
    std::function<void()> settle = {};
    // Where the rows shown are not its statement's own: a statement giving
    // them (one row a document of a statement of their versions), and the
    // rows the load puts before them (a blank first row).
    std::function<QString(const zav::db::SqlDialect&)> shownStatement = {};
    int addedRows = 0;
};

struct RegisterBench
{
    QString key;          // benchmark names: BM_<key>Load, BM_<key>BareSql
    QString title;        // summary heading
    QString pgDatabase;   // the server database it makes
    int items = 0;
    std::function<void(zav::db::Connection&)> fill;
    QList<zav::ui::GridColumn> columns;
    std::function<QList<RegisterLoad>()> loads;
    // Further routines of the register timed on the same database (the
    // monitor's check of one user, say): name and call.
    QList<std::pair<QString, std::function<void()>>> checks = {};
    // The statements a check runs, by its name, for the same work through
    // the engine's own client (BM_<key>CheckBare); a check without them has
    // no bare figure.
    QMap<QString, std::function<QStringList(const zav::db::SqlDialect&)>> checkStatements = {};
    // What a check found in its last call set against what the database
    // holds, by its name, run after its rounds on the register's database:
    // "" when it found what it names, otherwise what it found instead.
    QMap<QString, std::function<QString()>> checkMeasured = {};
};

// A register's loads: "default", "search" and "sortNN" for each column of
// the description that sorts (its ascending text), each made by `make` from
// its name, label, whether it is the search and its sort text.
using MakeLoad = std::function<RegisterLoad(const QString& name, const QString& label, bool search, const QString& sort)>;
QList<RegisterLoad> RegisterLoads(const zav::RegisterDescription& grid, const QString& searchLabel, const MakeLoad& make);

// The loads of a register read through a filter record: each starts from
// `byDefault`, the search has `search` set its criterion, and each runs
// `load` into the model beside the statement `sql` gives.
template <typename Filter>
QList<RegisterLoad> FilterLoads(const zav::RegisterDescription& grid, const QString& searchLabel, const Filter& byDefault,
                                const std::function<void(Filter&)>& search,
                                const std::function<void(zav::ui::GridModel&, const Filter&, const QString& sort)>& load,
                                const std::function<QString(const Filter&, const QString& sort, const zav::db::SqlDialect&)>& sql)
{
    return RegisterLoads(grid, searchLabel,
                         [=](const QString& name, const QString& label, bool searched, const QString& sort) {
                             Filter filter = byDefault;
                             if (searched)
                                 search(filter);
                             return RegisterLoad{name, label,
                                                 [load, filter, sort](zav::ui::GridModel& m) { load(m, filter, sort); },
                                                 [sql, filter, sort](const zav::db::SqlDialect& d) { return sql(filter, sort, d); }};
                         });
}

// A register statement with its bound values written in as literals, for the
// engine's own client, which the bare figures run without parameters.
QString InlineParams(const QString& sql, const QVariantList& params, const zav::db::SqlDialect& dialect);
// The statement a query function makes, its values written in.
template <typename Make>
QString Inlined(const zav::db::SqlDialect& dialect, Make make)
{
    QVariantList params;
    const QString sql = make(params);
    return InlineParams(sql, params, dialect);
}

void RegisterRegisterBenchmarks(const RegisterBench& bench);
// The register's database on the engine as the program's main connection;
// false, with the benchmark skipped, when it cannot be.
bool OpenRegisterMain(benchmark::State& state, const RegisterBench& bench, zav::db::Engine engine);
// The rows a statement gives on the main connection's database, counted by
// the engine itself through its own client; -1, with the reason, when it
// cannot be counted. Counted once per statement and database.
qint64 MainStatementRows(const QString& sql, QString* why);
void PrintRegisterSummary(const RegisterBench& bench, const QMap<QString, double>& timesMs,
                          const QMap<QString, double>& counters);

// ISO date of a day counted from 2018-01-01.
QString benchDay(int dayNumber);

// A number below n from a generator seeded alike on every run, so that each
// run fills the same rows.
class BenchPick
{
public:
    int operator()(int n) { return int(random_() % unsigned(n)); }

private:
    std::mt19937 random_{20261217};
};

// `n` rows into the table, row(i) for i from 1.
void WriteRows(zav::db::Connection& c, const char* table, const QStringList& columns, int n,
               const std::function<QVariantList(int)>& row);

// The columns the benchmarks write of an action (tblZAV_ActionsRegister).
QStringList ActionRowColumns();

// The places the registers point at: locations 101 on ("Office i", above
// those the schema seeds), departments 1 on ("Department i") and jobs 1 on
// (J-1001 "Project 1" of "Client 1" ... 40 clients).
void WritePlaces(zav::db::Connection& c, int locations, int departments, int jobs);

// The documents the registers point at: catalogue 1 on ("QP-i", "Procedure
// i"), in place of the standards the schema seeds under the first ids.
void WriteProcedures(zav::db::Connection& c, int count);

}  // namespace zavbench
