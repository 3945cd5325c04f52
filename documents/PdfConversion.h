#pragma once

#include <QString>
#include <QStringList>
#include <atomic>

class QWidget;

// Office files turned into PDF (or printed) by LibreOffice, and the Office
// kind of a file name.
namespace zav {

// "WORD" (.DOT .DOC .RTF), "EXCEL" (.XLT .XLW .XLS), "PPOINT" (.POT .PPS
// .PPT), "PUBLISHER" (.PUB), "VISIO" (.VSW .VSD): the first token found,
// without regard to case, within the last seven characters; "" for none.
QString GetOfficeAppKind(const QString& fileName);

// How a conversion ended.
enum class OfficeRun {
    Done,           // LibreOffice ended well: the PDF is at the target, or the file printed
    NotAsked,       // no source, or a kind LibreOffice is not asked to convert
    NoLibreOffice,  // LibreOffice is not installed
    Cancelled,      // the user cancelled; LibreOffice was stopped
    Stopped,        // LibreOffice was killed or crashed
    TimedOut,       // LibreOffice did not end in time and was stopped
    Failed,         // no PDF at the target, or the print failed
};

// Runs LibreOffice headless with the arguments, in the profile the
// conversions use, and waits for it. For a thread beside the window:
// LibreOffice and what it started are stopped as soon as `cancel` is set, or
// after three minutes. Done when it ended with exit code 0, Failed with
// another.
OfficeRun RunLibreOffice(const QStringList& arguments, const std::atomic<bool>* cancel = nullptr);

// Converts an Office file into the PDF at target with LibreOffice headless,
// in a profile folder of its own (one for the process, kept between
// conversions) so that a running LibreOffice or another conversion cannot
// take the job. Done when LibreOffice has ended and the PDF exists. With
// deleteSource the source is deleted once the PDF exists, and only then;
// a cancelled or stopped conversion leaves it as it was.
OfficeRun ConvertToPdfFile(const QString& source, const QString& target, bool deleteSource,
                            const std::atomic<bool>* cancel = nullptr);

// The same beside the window thread, behind a progress box that names the
// source's file and can be cancelled: 1 when the PDF was made, else -1,
// with the reason in `outcome` when given.
short ConvertToPDF(const QString& source, const QString& target, bool deleteSource, OfficeRun* outcome = nullptr,
                   QWidget* owner = nullptr);

// What the user is told when the PDF of the file named could not be made:
// why, and that the document's own file is left as it was.
QString ConversionFailureText(OfficeRun outcome, const QString& fileName);

}  // namespace zav
