#pragma once

#include <QMap>
#include <QString>

namespace zavbench {

// Registers the save of the incident classifications grid (both engines)
// beside the same updates through the engine's own client.
void RegisterIncidentsBenchmarks();

// Prints their figures and ratios.
void PrintIncidentsSummary(const QMap<QString, double>& timesMs);

}  // namespace zavbench
