// Runs the benchmarks in an offscreen application and prints, after Google
// Benchmark's own table, the figures set against their targets.
#include "ActionsBench.h"
#include "ComplianceBench.h"
#include "DocumentReportsBench.h"
#include "DocumentsBench.h"
#include "DocumentsPdfBench.h"
#include "EquipmentBench.h"
#include "VaultBench.h"
#include "ImprovementsBench.h"
#include "NoticesBench.h"
#include "ReviewBench.h"
#include "IncidentsBench.h"
#include "SurveillanceBench.h"
#include "RiskBench.h"
#include "ReportsBench.h"

#include "BenchData.h"
#include "platform/db/Slots.h"

#include <QApplication>
#include <QMap>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Prints Google Benchmark's usual table while keeping each successful run's time and counters in
// maps, from which main prints the figures set against their goals. A run is stored under its full
// benchmark name, and its counters under that name, a colon and the counter's name; the summaries
// find their figures by these texts alone. Main must create the application, register the
// benchmarks and run them before it prints, since the summaries read what the reporter has
// gathered. Runs that failed to measure what they name are listed last and turn the exit status to
// 1.
class Collect : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                // An error whose text begins with kNotMeasured makes the whole program fail at the
                // end. Other errors, such as a database that cannot be opened, show in the console
                // table and leave the run out of the maps, but do not change the exit status.
                if (QString::fromStdString(run.error_message).startsWith(QLatin1String(zavbench::kNotMeasured)))
                    notMeasured << QString::fromStdString(run.benchmark_name() + ": " + run.error_message);
                continue;
            }
            const QString name = QString::fromStdString(run.benchmark_name());
            // A later run with the same name replaces the earlier figure.
            timesMs[name] = run.GetAdjustedRealTime();  // in the run's unit (ms)
            // The key joins both names, for example "BM_ExcelReportModel" and "peakMB" with a
            // colon between; main asks for this one with the suffix ":peakMB".
            for (const auto& [key, counter] : run.counters)
                counters[name + QLatin1Char(':') + QString::fromStdString(key)] = counter.value;
        }
    }
    QMap<QString, double> timesMs;
    QMap<QString, double> counters;
    QStringList notMeasured;
};

// Walks the map in key order and returns the first value whose key begins with the prefix. On the
// counters map this is the counter that sorts first for that benchmark, so a new counter with an
// earlier name would be returned in its place. A missing key gives 0, which main takes as not run.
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
    // Has to come before QApplication is constructed, which picks its platform plugin then. It
    // also overrides a value set in the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The same array serves the registration and, after the runs, the summaries, so both keep one
    // order.
    const zavbench::RegisterBench registers[] = {zavbench::ActionsRegisterBench(), zavbench::ImprovementsRegisterBench(),
                                                 zavbench::ReviewRegisterBench(), zavbench::NoticesRegisterBench(),
                                                 zavbench::DocumentsRegisterBench(), zavbench::VaultDocumentListBench(),
                                                 zavbench::VaultDocumentGridBench(), zavbench::ImprovementsVaultBench(),
                                                 zavbench::ComplianceRegisterBench(), zavbench::EquipmentRegisterBench()};
    // Everything has to be registered before RunSpecifiedBenchmarks, which chooses from what is
    // registered by then.
    zavbench::RegisterRecordsetBenchmarks();
    zavbench::RegisterExcelBenchmarks();
    zavbench::RegisterMigrationBenchmarks();
    for (const auto& bench : registers)
        zavbench::RegisterRegisterBenchmarks(bench);
    zavbench::RegisterRiskBenchmarks();
    zavbench::RegisterIncidentsBenchmarks();
    zavbench::RegisterSurveillanceBenchmarks();
    zavbench::RegisterNoticeBatchBenchmarks();
    zavbench::RegisterReportsBenchmarks();
    zavbench::RegisterDocumentsWorkbookBenchmarks();
    zavbench::RegisterDocumentsPdfBenchmarks();
    zavbench::RegisterComplianceWorkbookBenchmarks();
    zavbench::RegisterDocumentReportsBenchmarks();
    // Takes the library's own flags, such as --benchmark_filter, out of the arguments. A benchmark
    // that is filtered out leaves nothing in the maps, which is why the summaries below test for a
    // count or a time above 0.
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    using zavbench::PairText;
    using zavbench::Rounds;
    using zavbench::RoundsOf;
    // Goals: a load or save at most 1.25x its floor, a report at most 1.0x,
    // the migration at most 0.5x pgloader.
    constexpr double kLoadGoal = 1.25, kReportGoal = 1.0, kMigrationGoal = 0.5;
    std::printf("\nEach program and its floor run in turns (ZAV_BENCH_ROUNDS rounds, 5 by default); the figures are "
                "the fastest and the median round, the ratio that of the medians.\n");
    const Rounds layer = RoundsOf(reporter.timesMs, QStringLiteral("BM_RecordsetOpenAndReadAll"));
    const Rounds byName = RoundsOf(reporter.timesMs, QStringLiteral("BM_RecordsetOpenAndReadAllByName"));
    const Rounds direct = RoundsOf(reporter.timesMs, QStringLiteral("BM_SqliteDirectReadAll"));
    const double grid = find(reporter.timesMs, QStringLiteral("BM_DataGridFill"));
    const double path = find(reporter.timesMs, QStringLiteral("BM_RegisterToGrid"));
    const double pathMB = find(reporter.counters, QStringLiteral("BM_RegisterToGrid"));
    const double gridMB = find(reporter.counters, QStringLiteral("BM_DataGridFill"));
    std::printf("\nSummary (100,000 rows, SQLite)\n");
    // The ratio needs both sides, so a filter that leaves out one of them drops the line.
    if (layer.count > 0 && direct.count > 0)
        std::printf("  recordset open + read all fields by position: %s\n", qPrintable(PairText(layer, direct, kLoadGoal)));
    if (byName.count > 0 && direct.count > 0)
        std::printf("  the same reading fields by name:              %s\n", qPrintable(PairText(byName, direct, kLoadGoal)));
    if (grid > 0)
        std::printf("  DataGrid fill: %.1f ms (target < 1000 ms), memory %.1f MB (target < 200 MB)\n", grid, gridMB);
    if (path > 0)
        std::printf("  query + list rows + grid, the whole panel load: %.1f ms, memory %.1f MB\n", path, pathMB);
    const Rounds excelModel = RoundsOf(reporter.timesMs, QStringLiteral("BM_ExcelReportModel"));
    const Rounds excelDirect = RoundsOf(reporter.timesMs, QStringLiteral("BM_ExcelReportDirect"));
    const Rounds excelMB = RoundsOf(reporter.counters, QStringLiteral("BM_ExcelReportModel"), QStringLiteral(":peakMB"));
    // Here the heading is inside the test too, so nothing is printed about the report unless both
    // sides ran.
    if (excelModel.count > 0 && excelDirect.count > 0) {
        std::printf("\nSummary (spreadsheet report, 20,000 rows x 30 columns, the workbook model built and saved "
                    "against libxlsxwriter directly)\n");
        std::printf("  %s\n", qPrintable(PairText(excelModel, excelDirect, kReportGoal)));
        std::printf("  memory, peak growth while the model's report is built and saved: %.1f MB median (target < 300 MB)\n",
                    excelMB.median);
    }
    const Rounds migration = RoundsOf(reporter.timesMs, QStringLiteral("BM_MigrateToServer"));
    const Rounds pgloader = RoundsOf(reporter.timesMs, QStringLiteral("BM_PgloaderSqlite"));
    std::printf("\nSummary (migration of a SQLite database with 100,000 register rows to PostgreSQL, against pgloader)\n");
    if (migration.count > 0 && pgloader.count > 0)
        std::printf("  %s\n", qPrintable(PairText(migration, pgloader, kMigrationGoal)));
    else
        std::printf("  skipped: needs a PostgreSQL server (ZAV_TEST_PGHOST, ZAV_TEST_PGPORT) and pgloader\n");
    for (const auto& bench : registers)
        zavbench::PrintRegisterSummary(bench, reporter.timesMs, reporter.counters);
    zavbench::PrintRiskSummary(reporter.timesMs, reporter.counters);
    zavbench::PrintIncidentsSummary(reporter.timesMs, reporter.counters);
    zavbench::PrintSurveillanceSummary(reporter.timesMs, reporter.counters);
    zavbench::PrintNoticeBatchSummary(reporter.timesMs, reporter.counters);
    zavbench::PrintReportsSummary(reporter.timesMs, reporter.counters);
    zavbench::PrintDocumentsWorkbookSummary(reporter.timesMs);
    zavbench::PrintDocumentsPdfSummary(reporter.timesMs);
    zavbench::PrintComplianceWorkbookSummary(reporter.timesMs);
    zavbench::PrintDocumentReportsSummary(reporter.timesMs, reporter.counters);
    benchmark::Shutdown();
    // The connections the loads left open close while their drivers are still loaded.
    zav::db::closeAll();
    const QStringList unmeasured = reporter.notMeasured;
    // Repeated after the summaries, where a long output ends, and returned as status 1 so that a
    // calling script notices.
    if (!unmeasured.isEmpty()) {
        std::printf("\nFAILED: these benchmarks did not measure what they name:\n");
        for (const QString& run : unmeasured)
            std::printf("  %s\n", qPrintable(run));
        return 1;
    }
    return 0;
}
