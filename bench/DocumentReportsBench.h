#pragma once

#include <QMap>
#include <QString>

// The documents' reports and the renumbering of register references, beside
// libxlsxwriter and the engines' own clients.
namespace zavbench {

void RegisterDocumentReportsBenchmarks();
void PrintDocumentReportsSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters);

}  // namespace zavbench
