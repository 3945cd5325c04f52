#pragma once

#include "RegisterBench.h"

#include <QMap>
#include <QString>

namespace zavbench {

// The documents register at 100,000 documents with 300,000 versions over 20
// types (both engines): RetrieveDocumentList collapsed and expanded, in the
// default order, by title and with a keyword, and GetLinkableDocumentsList,
// each beside the same statement through the engine's own client.
RegisterBench DocumentsRegisterBench();

// The approved-documents workbook of 20,000 rows beside libxlsxwriter
// writing the same cells.
void RegisterDocumentsWorkbookBenchmarks();
void PrintDocumentsWorkbookSummary(const QMap<QString, double>& timesMs);

}  // namespace zavbench
