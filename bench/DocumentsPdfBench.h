#pragma once

#include <QMap>
#include <QString>

namespace zavbench {

// Save As of 60 tagged documents (20 each of .docx, .xlsx and .pptx) of a
// type handed out as PDF, one ConvertToPDF per file, beside one soffice
// --headless --convert-to pdf run over the same files. Printed without a
// target: the program converts file by file.
void RegisterDocumentsPdfBenchmarks();
void PrintDocumentsPdfSummary(const QMap<QString, double>& timesMs);

}  // namespace zavbench
