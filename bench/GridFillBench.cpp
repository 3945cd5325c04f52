// Filling a DataGrid with the 100,000 rows of a register: the rows are read
// through the recordset, turned into the program's TAB-separated list rows,
// set into the grid and painted once. Memory is the growth of the resident
// set while the filled grid is alive. The grid must hold every row.
#include "BenchData.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

QStringList listRows(zav::db::Connection& connection, QList<zav::ui::GridColumn>& columns)
{
    zav::db::Recordset rs;
    rs.open(connection, QStringLiteral("SELECT * FROM tblBench_Register ORDER BY DateRaised DESC"));
    columns.clear();
    for (const QString& name : rs.fieldNames()) {
        zav::ui::GridColumn column;
        column.name = name;
        column.caption = name;
        columns << column;
    }
    QStringList rows;
    rows.reserve(rs.recordCount());
    const int fields = rs.fieldCount();
    for (; !rs.eof(); rs.moveNext()) {
        QString row;
        for (int f = 0; f < fields; ++f) {
            if (f)
                row += QLatin1Char('\t');
            row += rs.value(f).toString();
        }
        rows << row;
    }
    return rows;
}

// Setting prepared list rows into a grid and painting it: the grid's own cost
// (the row texts are shared with the prepared list, so the memory figure is
// the grid's own; the whole path below counts the texts as well).
void BM_DataGridFill(benchmark::State& state)
{
    zav::db::Connection connection;
    if (!zavbench::openRegisterDatabase(connection, kRows)) {
        state.SkipWithError("cannot open the database");
        return;
    }
    QList<zav::ui::GridColumn> columns;
    const QStringList prepared = listRows(connection, columns);
    double grownMB = 0;
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QStringList rows = prepared;
        rows.detach();
        const long long before = zavbench::residentBytes();
        state.ResumeTiming();
        {
            zav::ui::DataGrid grid(QStringLiteral("ssgrdBench"));
            grid.resize(1200, 800);
            grid.setColumns(columns);
            grid.setRows(std::move(rows));
            grid.show();
            QApplication::processEvents();
            grid.viewport()->repaint();
            filled = grid.rowCount();
            benchmark::DoNotOptimize(filled);
            state.PauseTiming();
            grownMB = std::max(grownMB, double(zavbench::residentBytes() - before) / (1024.0 * 1024.0));
            state.ResumeTiming();
        }
        QApplication::processEvents();
        if (filled != kRows)
            break;
    }
    if (filled != kRows)
        zavbench::NotMeasured(state, QStringLiteral("a grid of %1 rows for %2 filled").arg(filled).arg(kRows));
    state.counters["rows"] = filled;
    state.counters["memory_MB"] = grownMB;
}
BENCHMARK(BM_DataGridFill)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole path of a register panel: query, list rows, grid.
void BM_RegisterToGrid(benchmark::State& state)
{
    zav::db::Connection connection;
    if (!zavbench::openRegisterDatabase(connection, kRows)) {
        state.SkipWithError("cannot open the database");
        return;
    }
    double grownMB = 0;
    int filled = 0;
    for (auto _ : state) {
        const long long before = zavbench::residentBytes();
        {
            zav::ui::DataGrid grid(QStringLiteral("ssgrdBench"));
            grid.resize(1200, 800);
            QList<zav::ui::GridColumn> columns;
            QStringList rows = listRows(connection, columns);
            grid.setColumns(columns);
            grid.setRows(std::move(rows));
            grid.show();
            QApplication::processEvents();
            grid.viewport()->repaint();
            filled = grid.rowCount();
            benchmark::DoNotOptimize(filled);
            grownMB = std::max(grownMB, double(zavbench::residentBytes() - before) / (1024.0 * 1024.0));
        }
        QApplication::processEvents();
        if (filled != kRows)
            break;
    }
    if (filled != kRows)
        zavbench::NotMeasured(state, QStringLiteral("a grid of %1 rows for the %2 read").arg(filled).arg(kRows));
    state.counters["rows"] = filled;
    state.counters["memory_MB"] = grownMB;
}
BENCHMARK(BM_RegisterToGrid)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
