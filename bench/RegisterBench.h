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

// What the register benchmarks share: a register's database made once per
// engine, its loads through the program's loader into a grid model beside
// the same statement run through the engine's own client (sqlite3's C API,
// libpq's PQexec) with every row and field read, and the summary of their
// ratios. PostgreSQL comes from ZAV_TEST_PGHOST / ZAV_TEST_PGPORT.
namespace zavbench {

struct RegisterLoad
{
    QString name;   // default, search, sort00 ...
    QString label;  // what the summary says of it
    // The program's load into the model, and the statement it runs.
    std::function<void(zav::ui::GridModel&)> load;
    std::function<QString(const zav::db::SqlDialect&)> sql;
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
    QList<std::pair<QString, std::function<void()>>> checks;
    // The statements a check runs, by its name, for the same work through
    // the engine's own client (BM_<key>CheckBare); a check without them has
    // no bare figure.
    QMap<QString, std::function<QStringList(const zav::db::SqlDialect&)>> checkStatements;
};

// A register's loads: "default", "search" and "sortNN" for each column of
// the description that sorts (its ascending text), each made by `make` from
// its name, label, whether it is the search and its sort text.
using MakeLoad = std::function<RegisterLoad(const QString& name, const QString& label, bool search, const QString& sort)>;
QList<RegisterLoad> RegisterLoads(const zav::RegisterDescription& grid, const QString& searchLabel, const MakeLoad& make);

void RegisterRegisterBenchmarks(const RegisterBench& bench);
void PrintRegisterSummary(const RegisterBench& bench, const QMap<QString, double>& timesMs,
                          const QMap<QString, double>& counters);

// ISO date of a day counted from 2018-01-01.
QString benchDay(int dayNumber);

}  // namespace zavbench
