#pragma once

#include <QMap>
#include <QString>

namespace zavbench {

// Registers the save of the incident classifications grid (both engines)
// beside the same updates through the engine's own client, and the incident
// register's loads and trend counts beside the same statements.
void RegisterIncidentsBenchmarks();

// Prints their figures and ratios.
void PrintIncidentsSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters);

}  // namespace zavbench
