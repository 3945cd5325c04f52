#pragma once

#include <QMap>
#include <QString>

namespace zavbench {

// Save As of 60 tagged documents (20 each of .docx, .xlsx and .pptx) of a
// type handed out as PDF into a folder, beside one soffice --headless
// --convert-to pdf run over the same files; the goal is 1.5 times that run.
void RegisterDocumentsPdfBenchmarks();
void PrintDocumentsPdfSummary(const QMap<QString, double>& timesMs);

}  // namespace zavbench
