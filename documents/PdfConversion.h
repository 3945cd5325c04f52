#pragma once

#include <QString>

// Office files turned into PDF by LibreOffice, and the Office kind of a file
// name.
namespace zav {

// "WORD" (.DOT .DOC .RTF), "EXCEL" (.XLT .XLW .XLS), "PPOINT" (.POT .PPS
// .PPT), "PUBLISHER" (.PUB), "VISIO" (.VSW .VSD): the first token found,
// without regard to case, within the last seven characters; "" for none.
QString GetOfficeAppKind(const QString& fileName);

// Converts an Office file into the PDF at target with LibreOffice headless,
// in a profile folder of its own (one for the process, kept between
// conversions) so that a running LibreOffice or another
// conversion cannot take the job. 1 when LibreOffice has ended and the PDF
// exists, else -1 (no source, a kind LibreOffice is not asked to convert, no
// LibreOffice). With deleteSource the source is deleted once the PDF exists.
short ConvertToPDF(const QString& source, const QString& target, bool deleteSource);

}  // namespace zav
