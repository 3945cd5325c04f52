// Moving through the risk grid: GetROImpacts for 1,000 items in turn, in a
// register of 20,000 items with 10 impacts each, against one query per item
// through the engine's own client (sqlite3, libpq) that gives the same rows
// with their levels joined from tblRisk_Matrix, every field read. PostgreSQL
// comes from ZAV_TEST_PGHOST / ZAV_TEST_PGPORT and is skipped without them.
#include "RiskBench.h"
#include "BenchData.h"

#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/ScriptedPrompt.h"
#include "risk/RiskImpacts.h"
#include "core/schema/ZavSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>

namespace zavbench {

namespace {

using zav::db::Connection;
using zav::db::ConnectionParams;
using zav::db::Engine;

constexpr int kItems = 20000;
constexpr int kImpacts = 10;
constexpr int kMoves = 1000;
const char* const kPgDatabase = "zavbench_risk";

QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-risk-XXXXXX"));
    return dir;
}

void fill(Connection& c)
{
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    {
        RowWriter w(c, QStringLiteral("tblRisk_Criteria"),
                    {QStringLiteral("CriteriaID"), QStringLiteral("CriteriaName"), QStringLiteral("CriteriaDescription"),
                     QStringLiteral("Active")});
        for (int i = 1; i <= kImpacts; ++i)
            w.add({i, QStringLiteral("Criterion %1").arg(i), QStringLiteral("What criterion %1 covers").arg(i), 1});
    }
    {
        RowWriter w(c, QStringLiteral("tblZAV_DocInfoRegister"),
                    {QStringLiteral("CatalogueID"), QStringLiteral("DocCode"), QStringLiteral("DocTitle")});
        for (int i = 1; i <= 200; ++i)
            w.add({i, QStringLiteral("QP-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Procedure %1").arg(i)});
    }
    {
        RowWriter w(c, QStringLiteral("tblRisk_ItemsRegister"),
                    {QStringLiteral("ROItemID"), QStringLiteral("ROReference"), QStringLiteral("RODetails"),
                     QStringLiteral("fLikelihoodID"), QStringLiteral("fROTypeID"), QStringLiteral("fROStatusID")});
        for (int i = 1; i <= kItems; ++i)
            w.add({i, QStringLiteral("RO-%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Risk item %1").arg(i),
                   1 + i % 5, 1 + i % 4, 1 + i % 7});
    }
    RowWriter w(c, QStringLiteral("tblRisk_Impacts"),
                {QStringLiteral("fROItemID"), QStringLiteral("fCriteriaID"), QStringLiteral("IsOpportunity"),
                 QStringLiteral("ImpactDetails"), QStringLiteral("fConsequenceID"), QStringLiteral("Mitigation"),
                 QStringLiteral("fQADocID")});
    for (int i = 1; i <= kItems; ++i)
        for (int k = 1; k <= kImpacts; ++k)
            w.add({i, k, (i + k) % 3 == 0 ? 1 : 0, QStringLiteral("Impact of item %1 on criterion %2").arg(i).arg(k),
                   1 + (i * 7 + k) % 5, QStringLiteral("Mitigation plan %1.%2").arg(i).arg(k), (i + k) % 4 ? 0 : 1 + i % 200});
    w.flush();
    t.commit();
}

// The database of an engine, made once per process; false with the reason
// when it cannot be.
bool database(Engine engine, ConnectionParams* params, QString* why)
{
    return benchDatabase(engine, folder().path() + QStringLiteral("/risk.db"), QLatin1String(kPgDatabase),
                         "20,000 risk items of 10 impacts", fill, params, why);
}

// The items visited: every 20th, with its likelihood as the grid holds it.
int itemAt(int move)
{
    return 1 + move * (kItems / kMoves);
}

int likelihoodOf(int item)
{
    return 1 + item % 5;
}

void layerMoves(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!database(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    Connection& main = zav::db::slot(zav::db::kMainSlot);
    if (!main.isOpen() || main.params().engine != engine) {
        main.close();
        if (!main.open(params)) {
            state.SkipWithError("cannot open the database");
            return;
        }
    }
    zav::ui::ScopedScriptedPrompt prompt;
    zav::ui::GridModel model;
    model.setColumns(zav::RiskImpactsGridColumns());
    zav::RiskFilter filter;
    filter.Consequences = QStringLiteral("12345");
    filter.ImpactLevels = QStringLiteral("01234");
    filter.Flags[zav::RiskFilter::kRiskImpacts] = -1;
    filter.Flags[zav::RiskFilter::kOpportunityImpacts] = -1;
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int move = 0; move < kMoves; ++move) {
            const int item = itemAt(move);
            zav::GetROImpacts(model, item, likelihoodOf(item), filter, QStringLiteral("DEFAULT"), 0);
            rows += model.count();
        }
    }
    if (!prompt->boxes().isEmpty())
        state.SkipWithError(prompt->boxes().front().text.toStdString().c_str());
    state.counters["rows"] = double(rows);
}

// The impacts of one item with their levels, in the loader's order.
QByteArray bareQuery(int item)
{
    return QStringLiteral(
               "SELECT i.fCriteriaID, c.CriteriaName, i.IsOpportunity, i.fConsequenceID, q.Consequence, "
               "m.RiskRewardLevelID, i.Mitigation, d.DocCode, d.DocTitle, i.ImpactDetails "
               "FROM tblRisk_Impacts i "
               "INNER JOIN tblRisk_ItemsRegister r ON r.ROItemID = i.fROItemID "
               "INNER JOIN tblRisk_Criteria c ON c.CriteriaID = i.fCriteriaID "
               "INNER JOIN tblRisk_Consequences q ON q.ConsequenceID = i.fConsequenceID "
               "LEFT JOIN tblZAV_DocInfoRegister d ON d.CatalogueID = i.fQADocID "
               "LEFT JOIN tblRisk_Matrix m ON m.fLikelihoodID = r.fLikelihoodID AND "
               "m.fConsequenceID = i.fConsequenceID AND (m.IsOpportunity <> 0) = (i.IsOpportunity <> 0) "
               "WHERE i.fROItemID = %1 ORDER BY i.fConsequenceID DESC")
        .arg(item)
        .toUtf8();
}

void bareMoves(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!database(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    qint64 rows = 0;
    if (engine == Engine::SQLite) {
        sqlite3* db = nullptr;
        if (zavbench::openSqliteClient(QFile::encodeName(params.sqliteFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            sqlite3_close(db);
            state.SkipWithError("cannot open the database");
            return;
        }
        for (auto _ : state) {
            rows = 0;
            for (int move = 0; move < kMoves; ++move) {
                sqlite3_stmt* stmt = nullptr;
                const QByteArray sql = bareQuery(itemAt(move));
                if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
                    state.SkipWithError(sqlite3_errmsg(db));
                    break;
                }
                rows += stepReadingEveryField(stmt);
            }
        }
        sqlite3_close(db);
    } else {
        const QByteArray info =
            QStringLiteral("host=%1 port=%2 dbname=%3").arg(params.host).arg(params.port).arg(params.database).toUtf8();
        PGconn* pg = PQconnectdb(info.constData());
        if (PQstatus(pg) != CONNECTION_OK) {
            state.SkipWithError(PQerrorMessage(pg));
            PQfinish(pg);
            return;
        }
        for (auto _ : state) {
            rows = 0;
            for (int move = 0; move < kMoves; ++move) {
                PGresult* result = PQexec(pg, bareQuery(itemAt(move)).constData());
                if (PQresultStatus(result) != PGRES_TUPLES_OK) {
                    state.SkipWithError(PQresultErrorMessage(result));
                    PQclear(result);
                    break;
                }
                const int n = PQntuples(result);
                const int f = PQnfields(result);
                for (int r = 0; r < n; ++r)
                    for (int k = 0; k < f; ++k)
                        benchmark::DoNotOptimize(PQgetvalue(result, r, k));
                rows += n;
                PQclear(result);
            }
        }
        PQfinish(pg);
    }
    state.counters["rows"] = double(rows);
}

}  // namespace

void RegisterRiskBenchmarks()
{
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const std::string suffix = zav::db::engineName(engine).toStdString();
        benchmark::RegisterBenchmark(("BM_RiskImpactsMoves/" + suffix).c_str(),
                                     [engine](benchmark::State& s) { layerMoves(s, engine); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("BM_RiskImpactsBareSql/" + suffix).c_str(),
                                     [engine](benchmark::State& s) { bareMoves(s, engine); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

void PrintRiskSummary(const QMap<QString, double>& timesMs)
{
    std::printf("\nSummary (risk panel: impacts of %d items in turn, %d items of %d impacts)\n", kMoves, kItems,
                kImpacts);
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString name = zav::db::engineName(engine);
        const double layer = timesMs.value(QStringLiteral("BM_RiskImpactsMoves/") + name + QStringLiteral("/iterations:3"));
        const double bare = timesMs.value(QStringLiteral("BM_RiskImpactsBareSql/") + name + QStringLiteral("/iterations:3"));
        if (layer <= 0 || bare <= 0) {
            std::printf("  %s: skipped\n", qPrintable(name));
            continue;
        }
        std::printf("  %s: GetROImpacts %.3f ms per item%s, one query per item %.3f ms, ratio %.2fx\n",
                    qPrintable(name), layer / kMoves, engine == Engine::SQLite ? " (target < 20 ms)" : "",
                    bare / kMoves, layer / bare);
    }
}

}  // namespace zavbench
