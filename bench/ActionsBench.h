#pragma once

#include <QMap>
#include <QString>

namespace zavbench {

// Registers the corrective-actions register loads (both engines, every
// filter and order) with Google Benchmark.
void RegisterActionsBenchmarks();

// Prints their figures, the layer beside the engine's own client.
void PrintActionsSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters);

}  // namespace zavbench
