// Opening a 100,000-row register through the recordset layer and reading every
// field, against the same query stepped directly through sqlite3's C API,
// each field read as the engine gives it (integer, double, text bytes) and
// nothing kept: the ratio is the layer's cost over the engine alone. Each
// side must have read every row.
#include "BenchData.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 100000;
const QString kQuery = QStringLiteral("SELECT * FROM tblBench_Register");

// Opens the register through the layer in every iteration and hands each
// row to `read`, which returns what it touched.
template <typename ReadRow>
void openAndRead(benchmark::State& state, ReadRow read)
{
    zav::db::Connection connection;
    if (!zavbench::openRegisterDatabase(connection, kRows)) {
        state.SkipWithError("cannot open the database");
        return;
    }
    qint64 rows = 0;
    for (auto _ : state) {
        zav::db::Recordset rs;
        rs.open(connection, kQuery);
        qint64 touched = 0;
        rows = 0;
        for (; !rs.eof(); rs.moveNext(), ++rows)
            touched += read(rs);
        benchmark::DoNotOptimize(touched);
    }
    if (rows != kRows)
        zavbench::NotMeasured(state, QStringLiteral("%1 of %2 rows read").arg(rows).arg(kRows));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RecordsetOpenAndReadAll(benchmark::State& state)
{
    openAndRead(state, [](const zav::db::Recordset& rs) {
        qint64 touched = 0;
        for (int f = 0; f < rs.fieldCount(); ++f)
            touched += rs.value(f).isNull() ? 0 : 1;
        return touched;
    });
}

// The same, with fields read by name as the data routines read them.
void BM_RecordsetOpenAndReadAllByName(benchmark::State& state)
{
    openAndRead(state, [](const zav::db::Recordset& rs) {
        qint64 touched = 0;
        for (const QString& name : rs.fieldNames())
            touched += rs.isNull(name) ? 0 : rs.text(name).size();
        return touched;
    });
}

void BM_SqliteDirectReadAll(benchmark::State& state)
{
    sqlite3* db = nullptr;
    // Without the library's own locks, as the layer's connection opens
    // (Qt's driver does): with them every column read takes a mutex, a cost
    // of the floor's that the layer does not have.
    if (zavbench::openSqliteClient(QFile::encodeName(zavbench::registerDatabase(kRows)).constData(), &db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const QByteArray sql = kQuery.toUtf8();
    long long rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        rows = zavbench::stepReadingEveryField(stmt);
    }
    sqlite3_close(db);
    if (rows != kRows)
        zavbench::NotMeasured(state, QStringLiteral("%1 of %2 rows read").arg(rows).arg(kRows));
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

void zavbench::RegisterRecordsetBenchmarks()
{
    RegisterInterleaved({{"BM_RecordsetOpenAndReadAll", BM_RecordsetOpenAndReadAll},
                         {"BM_RecordsetOpenAndReadAllByName", BM_RecordsetOpenAndReadAllByName},
                         {"BM_SqliteDirectReadAll", BM_SqliteDirectReadAll}});
}
