#pragma once

#include <QMap>
#include <QString>

namespace zavbench {

// The improvement-request register loads (both engines, default filter, a
// text criterion and every sortable column) with Google Benchmark, and
// their figures beside the engine's own client.
void RegisterImprovementsBenchmarks();
void PrintImprovementsSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters);

}  // namespace zavbench
