#pragma once

#include "RegisterBench.h"

#include <QMap>
#include <QString>

namespace zavbench {

// The compliance matrix at 100,000 requirements, each with three clause
// rows and three links to documents of four versions (both engines):
// GetISOComplianceMatrix beside the same statements in the engine's own
// client.
RegisterBench ComplianceRegisterBench();

// ExportComplianceMatrix of 20,000 requirements beside libxlsxwriter
// writing the same cells.
void RegisterComplianceWorkbookBenchmarks();
void PrintComplianceWorkbookSummary(const QMap<QString, double>& timesMs);

}  // namespace zavbench
