// Runs the benchmarks in an offscreen application and prints, after Google
// Benchmark's own table, the figures set against their targets.
#include "ActionsBench.h"
#include "ImprovementsBench.h"
#include "ReviewBench.h"
#include "IncidentsBench.h"
#include "SurveillanceBench.h"
#include "RiskBench.h"

#include "platform/db/Slots.h"

#include <QApplication>
#include <QMap>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

class Collect : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const QString name = QString::fromStdString(run.benchmark_name());
            timesMs[name] = run.GetAdjustedRealTime();  // in the run's unit (ms)
            for (const auto& [key, counter] : run.counters)
                counters[name + QLatin1Char(':') + QString::fromStdString(key)] = counter.value;
        }
    }
    QMap<QString, double> timesMs;
    QMap<QString, double> counters;
};

double find(const QMap<QString, double>& map, const QString& prefix)
{
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it.key().startsWith(prefix))
            return it.value();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const zavbench::RegisterBench registers[] = {zavbench::ActionsRegisterBench(), zavbench::ImprovementsRegisterBench(),
                                                 zavbench::ReviewRegisterBench()};
    for (const auto& bench : registers)
        zavbench::RegisterRegisterBenchmarks(bench);
    zavbench::RegisterRiskBenchmarks();
    zavbench::RegisterIncidentsBenchmarks();
    zavbench::RegisterSurveillanceBenchmarks();
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double layer = find(reporter.timesMs, QStringLiteral("BM_RecordsetOpenAndReadAll/"));
    const double byName = find(reporter.timesMs, QStringLiteral("BM_RecordsetOpenAndReadAllByName"));
    const double direct = find(reporter.timesMs, QStringLiteral("BM_SqliteDirectReadAll"));
    const double grid = find(reporter.timesMs, QStringLiteral("BM_DataGridFill"));
    const double path = find(reporter.timesMs, QStringLiteral("BM_RegisterToGrid"));
    const double pathMB = find(reporter.counters, QStringLiteral("BM_RegisterToGrid"));
    const double gridMB = find(reporter.counters, QStringLiteral("BM_DataGridFill"));
    std::printf("\nSummary (100,000 rows, SQLite)\n");
    if (layer > 0 && direct > 0)
        std::printf("  recordset open + read all fields: %.1f ms, direct sqlite3: %.1f ms, ratio %.2fx (target <= 1.5x)\n",
                    layer, direct, layer / direct);
    if (byName > 0 && direct > 0)
        std::printf("  the same reading fields by name:  %.1f ms, ratio %.2fx\n", byName, byName / direct);
    if (grid > 0)
        std::printf("  DataGrid fill: %.1f ms (target < 1000 ms), memory %.1f MB (target < 200 MB)\n", grid, gridMB);
    if (path > 0)
        std::printf("  query + list rows + grid, the whole panel load: %.1f ms, memory %.1f MB\n", path, pathMB);
    const double excelModel = find(reporter.timesMs, QStringLiteral("BM_ExcelReportModel"));
    const double excelDirect = find(reporter.timesMs, QStringLiteral("BM_ExcelReportDirect"));
    const double excelMB = find(reporter.counters, QStringLiteral("BM_ExcelReportModel"));
    if (excelModel > 0 && excelDirect > 0) {
        std::printf("\nSummary (spreadsheet report, 20,000 rows x 30 columns)\n");
        std::printf("  workbook model, built and saved: %.1f ms, libxlsxwriter directly: %.1f ms, ratio %.2fx "
                    "(target <= 1.5x)\n",
                    excelModel, excelDirect, excelModel / excelDirect);
        std::printf("  memory, peak growth while the model's report is built and saved: %.1f MB (target < 300 MB)\n",
                    excelMB);
    }
    const double migration = find(reporter.timesMs, QStringLiteral("BM_MigrateToServer"));
    const double pgloader = find(reporter.timesMs, QStringLiteral("BM_PgloaderSqlite"));
    std::printf("\nSummary (migration of a SQLite database with 100,000 register rows to PostgreSQL)\n");
    if (migration > 0 && pgloader > 0)
        std::printf("  Zavora's migration: %.1f ms, pgloader: %.1f ms, ratio %.2fx (target <= 1.0x)\n", migration,
                    pgloader, migration / pgloader);
    else
        std::printf("  skipped: needs a PostgreSQL server (ZAV_TEST_PGHOST, ZAV_TEST_PGPORT) and pgloader\n");
    for (const auto& bench : registers)
        zavbench::PrintRegisterSummary(bench, reporter.timesMs, reporter.counters);
    zavbench::PrintRiskSummary(reporter.timesMs, reporter.counters);
    zavbench::PrintIncidentsSummary(reporter.timesMs, reporter.counters);
    zavbench::PrintSurveillanceSummary(reporter.timesMs, reporter.counters);
    benchmark::Shutdown();
    // The connections the loads left open close while their drivers are still loaded.
    zav::db::closeAll();
    return 0;
}
