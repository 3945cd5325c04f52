#pragma once

#include <QMap>
#include <QString>

// The register reports to their saved files, beside libxlsxwriter.
namespace zavbench {

void RegisterReportsBenchmarks();
void PrintReportsSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters);

}  // namespace zavbench
