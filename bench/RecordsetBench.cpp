// Opening a 100,000-row register through the recordset layer and reading every
// field, against the same query stepped directly through sqlite3's C API,
// each field read as the engine gives it (integer, double, text bytes) and
// nothing kept: the ratio is the layer's cost over the engine alone.
#include "BenchData.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 100000;
const QString kQuery = QStringLiteral("SELECT * FROM tblBench_Register");

void BM_RecordsetOpenAndReadAll(benchmark::State& state)
{
    zav::db::Connection connection;
    if (!zavbench::openRegisterDatabase(connection, kRows)) {
        state.SkipWithError("cannot open the database");
        return;
    }
    for (auto _ : state) {
        zav::db::Recordset rs;
        rs.open(connection, kQuery);
        const int fields = rs.fieldCount();
        qint64 touched = 0;
        for (; !rs.eof(); rs.moveNext())
            for (int f = 0; f < fields; ++f) {
                const QVariant v = rs.value(f);
                touched += v.isNull() ? 0 : 1;
            }
        benchmark::DoNotOptimize(touched);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecordsetOpenAndReadAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same, with fields read by name as the data routines read them.
void BM_RecordsetOpenAndReadAllByName(benchmark::State& state)
{
    zav::db::Connection connection;
    if (!zavbench::openRegisterDatabase(connection, kRows)) {
        state.SkipWithError("cannot open the database");
        return;
    }
    for (auto _ : state) {
        zav::db::Recordset rs;
        rs.open(connection, kQuery);
        const QStringList names = rs.fieldNames();
        qint64 touched = 0;
        for (; !rs.eof(); rs.moveNext())
            for (const QString& name : names)
                touched += rs.isNull(name) ? 0 : rs.text(name).size();
        benchmark::DoNotOptimize(touched);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecordsetOpenAndReadAllByName)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SqliteDirectReadAll(benchmark::State& state)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(zavbench::registerDatabase(kRows)).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const QByteArray sql = kQuery.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        const int fields = sqlite3_column_count(stmt);
        qint64 touched = 0;
        double sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int f = 0; f < fields; ++f) {
                switch (sqlite3_column_type(stmt, f)) {
                case SQLITE_INTEGER: touched += sqlite3_column_int64(stmt, f); break;
                case SQLITE_FLOAT: sum += sqlite3_column_double(stmt, f); break;
                case SQLITE_NULL: break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, f));
                    touched += sqlite3_column_bytes(stmt, f);
                }
            }
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(touched);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SqliteDirectReadAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
