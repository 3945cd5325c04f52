#pragma once

#include <QMap>
#include <QString>

namespace zavbench {

// Registers the risk panel's loads (both engines) with Google Benchmark: the
// register grid's, and the impacts of one item after another.
void RegisterRiskBenchmarks();

// Prints their figures: each register load against the same statement
// through the engine's own client, and the impacts' mean per item against
// one query per item.
void PrintRiskSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters);

}  // namespace zavbench
