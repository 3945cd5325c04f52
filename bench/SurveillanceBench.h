#pragma once

#include <QMap>
#include <QString>

namespace zavbench {

// The surveillance plan at 100,000 activities in 2,000 series with 200,000
// findings (both engines): GetADIPlan with the reset filter, a reference
// search and every sortable column beside the engine's own client; the
// findings of one activity as a plan row change loads them; and
// AdvanceADIPlan by one year beside the same rows inserted in one
// transaction.
void RegisterSurveillanceBenchmarks();
void PrintSurveillanceSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters);

}  // namespace zavbench
