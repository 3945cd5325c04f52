// The incident configuration's level-1 classification grid of 2,000 rows,
// every row changed, saved through SaveAIHClassifications, beside the same
// 2,000 UPDATEs run through the engine's own client in one transaction
// (sqlite3's C API with one prepared statement; libpq's PQexecPrepared). The
// savers look every grid row up among the rows read; the ratio shows that
// this stays linear. PostgreSQL comes from ZAV_TEST_PGHOST / ZAV_TEST_PGPORT
// and is skipped without them.
#include "IncidentsBench.h"
#include "BenchData.h"

#include "incidents/IncidentReferenceLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/ScriptedPrompt.h"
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

constexpr int kRows = 2000;
const char* const kPgDatabase = "zavbench_incidents";
const char* const kUpdate = "UPDATE tblHSE_IHClassifications1 SET Code = $1, Classification1 = $2, Description = $3, "
                            "fSystemID = $4, fTypeID = $5, Active = $6 WHERE ID = $7";

QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-incidents-XXXXXX"));
    return dir;
}

// A fresh database per engine with kRows classifications over three systems.
bool database(Engine engine, ConnectionParams* params, QString* why)
{
    try {
        if (engine == Engine::SQLite) {
            const QString file = folder().path() + QStringLiteral("/incidents.db");
            QFile::remove(file);
            *params = ConnectionParams::sqlite(file);
            params->createIfMissing = true;
        } else {
            const QString host = qEnvironmentVariable("ZAV_TEST_PGHOST");
            if (host.isEmpty())
                throw std::runtime_error("ZAV_TEST_PGHOST / ZAV_TEST_PGPORT are not set");
            const int port = qEnvironmentVariableIntValue("ZAV_TEST_PGPORT");
            Connection admin;
            if (!admin.open(ConnectionParams::postgres(host, port, QStringLiteral("postgres"))))
                throw std::runtime_error(admin.lastError().description().toStdString());
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(kPgDatabase)));
            admin.exec(QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(kPgDatabase)));
            *params = ConnectionParams::postgres(host, port, QLatin1String(kPgDatabase));
        }
        Connection c;
        if (!c.open(*params))
            throw std::runtime_error(c.lastError().description().toStdString());
        zav::ZavSchema().create(c);
        zav::db::Transaction t(c);
        for (int first = 1; first <= kRows; first += 500) {
            QStringList values;
            for (int id = first; id < first + 500 && id <= kRows; ++id)
                values << QStringLiteral("(%1, 'C%1', 'Classification %1', 'As first written', %2, %3, 1)")
                              .arg(id)
                              .arg(2 + id % 2)
                              .arg(id % 4);
            c.exec(QStringLiteral("INSERT INTO tblHSE_IHClassifications1 (ID, Code, Classification1, Description, "
                                  "fSystemID, fTypeID, Active) VALUES ") +
                   values.join(QLatin1Char(',')));
        }
        t.commit();
    } catch (const std::exception& e) {
        *why = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

QString description(int round, int id)
{
    return QStringLiteral("Changed in round %1 for row %2").arg(round).arg(id);
}

void layerSave(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!database(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    Connection& main = zav::db::slot(zav::db::kMainSlot);
    main.close();
    if (!main.open(params)) {
        state.SkipWithError("cannot open the database");
        return;
    }
    zav::ui::ScopedScriptedPrompt prompt;
    zav::ui::GridModel grid;
    QList<zav::ui::GridColumn> columns;
    for (const char* name : {"ID", "Code", "Classification", "Description", "SystemID", "SystemName", "IHTypeID",
                             "IHType", "Active"})
        columns << zav::ui::GridColumn{QString::fromLatin1(name), QString()};
    grid.setColumns(columns);
    zav::GetIncidentClassifications1(grid, 0, 0, 0, false, false);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int r = 0; r < grid.count(); ++r)
            grid.setCell(r, QStringLiteral("Description"), description(round, grid.cell(r, 0).toInt()));
        state.ResumeTiming();
        if (!zav::SaveAIHClassifications(grid))
            break;
    }
    if (!prompt->boxes().isEmpty())
        state.SkipWithError(prompt->boxes().front().text.toStdString().c_str());
    state.counters["rows"] = grid.count();
    main.close();
}

void bareSave(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!database(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    int round = 0;
    const auto text = [](const QString& s) { return s.toUtf8(); };
    if (engine == Engine::SQLite) {
        sqlite3* db = nullptr;
        if (zavbench::openSqliteClient(QFile::encodeName(params.sqliteFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(db);
            state.SkipWithError("cannot open the database");
            return;
        }
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, QByteArray(kUpdate).replace('$', '?').constData(), -1, &stmt, nullptr);
        for (auto _ : state) {
            ++round;
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (int id = 1; id <= kRows; ++id) {
                const QByteArray code = text(QStringLiteral("C%1").arg(id));
                const QByteArray name = text(QStringLiteral("Classification %1").arg(id));
                const QByteArray about = text(description(round, id));
                sqlite3_bind_text(stmt, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(stmt, 3, about.constData(), int(about.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(stmt, 4, 2 + id % 2);
                sqlite3_bind_int(stmt, 5, id % 4);
                sqlite3_bind_int(stmt, 6, 1);
                sqlite3_bind_int(stmt, 7, id);
                if (sqlite3_step(stmt) != SQLITE_DONE)
                    state.SkipWithError(sqlite3_errmsg(db));
                sqlite3_reset(stmt);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_finalize(stmt);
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
        PQclear(PQprepare(pg, "update", kUpdate, 7, nullptr));
        for (auto _ : state) {
            ++round;
            PQclear(PQexec(pg, "BEGIN"));
            for (int id = 1; id <= kRows; ++id) {
                const QByteArray values[7] = {text(QStringLiteral("C%1").arg(id)),
                                              text(QStringLiteral("Classification %1").arg(id)),
                                              text(description(round, id)),
                                              QByteArray::number(2 + id % 2),
                                              QByteArray::number(id % 4),
                                              QByteArray("1"),
                                              QByteArray::number(id)};
                const char* pointers[7];
                for (int i = 0; i < 7; ++i)
                    pointers[i] = values[i].constData();
                PGresult* result = PQexecPrepared(pg, "update", 7, pointers, nullptr, nullptr, 0);
                if (PQresultStatus(result) != PGRES_COMMAND_OK)
                    state.SkipWithError(PQresultErrorMessage(result));
                PQclear(result);
            }
            PQclear(PQexec(pg, "COMMIT"));
        }
        PQfinish(pg);
    }
    state.counters["rows"] = kRows;
}

double figure(const QMap<QString, double>& map, const QString& name)
{
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it.key().startsWith(name))
            return it.value();
    return 0;
}

}  // namespace

void RegisterIncidentsBenchmarks()
{
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const std::string suffix = zav::db::engineName(engine).toStdString();
        benchmark::RegisterBenchmark(("BM_IncidentClassificationsSave/" + suffix).c_str(),
                                     [engine](benchmark::State& s) { layerSave(s, engine); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_IncidentClassificationsBareUpdates/" + suffix).c_str(),
                                     [engine](benchmark::State& s) { bareSave(s, engine); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->UseRealTime();
    }
}

void PrintIncidentsSummary(const QMap<QString, double>& timesMs)
{
    std::printf("\nSummary (incident classifications grid of %d rows, every row changed, saved)\n", kRows);
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString name = zav::db::engineName(engine);
        const double layer = figure(timesMs, QStringLiteral("BM_IncidentClassificationsSave/") + name);
        const double bare = figure(timesMs, QStringLiteral("BM_IncidentClassificationsBareUpdates/") + name);
        if (layer > 0 && bare > 0)
            std::printf("  %s: SaveAIHClassifications %.1f ms, %d UPDATEs in one transaction through the engine's "
                        "client %.1f ms, ratio %.2fx (target <= 2x)\n",
                        qPrintable(name), layer, kRows, bare, layer / bare);
        else
            std::printf("  %s: skipped\n", qPrintable(name));
    }
}

}  // namespace zavbench
