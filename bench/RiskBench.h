#pragma once

#include <QMap>
#include <QString>

namespace zavbench {

// Registers the impacts loads of the risk panel (both engines) with Google
// Benchmark.
void RegisterRiskBenchmarks();

// Prints their figures: the mean per item and its ratio to one query per
// item through the engine's own client.
void PrintRiskSummary(const QMap<QString, double>& timesMs);

}  // namespace zavbench
