#pragma once

#include "RegisterBench.h"

#include <QMap>
#include <QString>

namespace zavbench {

// The documents register at 100,000 documents with 300,000 versions over 20
// types (both engines): RetrieveDocumentList collapsed and expanded, in the
// default order, by title and with a keyword, GetLinkableDocumentsList, and
// the documents panel from the last key of a five-letter search to the list
// shown, each beside the same statement through the engine's own client.
RegisterBench DocumentsRegisterBench();

// The approved-documents workbook of 20,000 rows beside libxlsxwriter
// writing the same cells.
void RegisterDocumentsWorkbookBenchmarks();
void PrintDocumentsWorkbookSummary(const QMap<QString, double>& timesMs);

}  // namespace zavbench
