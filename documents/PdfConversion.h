#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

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
// Its output is read as it comes and not kept.
OfficeRun RunLibreOffice(const QStringList& arguments, const std::atomic<bool>* cancel = nullptr);
// The same for a run of many files: each time `advanced` says the run
// moved on (a file was made), the three minutes start again.
OfficeRun RunLibreOffice(const QStringList& arguments, const std::atomic<bool>* cancel,
                         const std::function<bool()>& advanced);

// Whether the file is a whole PDF: it starts with its header ("%PDF-") and
// ends with its end marker ("%%EOF"), as a cut or empty file does not.
bool IsWholePdf(const QString& path);

// Converts an Office file into the PDF at target with LibreOffice headless,
// in a profile folder of its own (one for the process, kept between
// conversions) so that a running LibreOffice or another conversion cannot
// take the job. Done only when LibreOffice ended well and left a whole PDF
// (IsWholePdf), which then takes the target's place. With
// deleteSource the source is deleted once the PDF exists, and only then;
// a cancelled or stopped conversion leaves it as it was.
OfficeRun ConvertToPdfFile(const QString& source, const QString& target, bool deleteSource,
                            const std::atomic<bool>* cancel = nullptr);

// The same beside the window thread, behind a progress box that names the
// source's file and can be cancelled: 1 when the PDF was made, else -1,
// with the reason in `outcome` when given.
short ConvertToPDF(const QString& source, const QString& target, bool deleteSource, OfficeRun* outcome = nullptr,
                   QWidget* owner = nullptr);

// One file of a conversion of several: its source, the PDF it is to give,
// and how that ended.
struct PdfJob
{
    QString source;
    QString target;
    OfficeRun outcome = OfficeRun::NotAsked;
};

// Several files into their PDFs, in one LibreOffice run for all (a run more
// for each further source of a base name already in a run), with the
// checks of ConvertToPdfFile for every PDF: each file's outcome is its own.
// A run that fails or is stopped counts for none of its files, which are
// then converted one by one. Cancel stops LibreOffice, and every file not
// made by then is Cancelled. For a thread beside the window.
void ConvertToPdfFiles(std::vector<PdfJob>& jobs, bool deleteSource, const std::atomic<bool>* cancel = nullptr);
// The same beside the window thread, behind one progress box that can be
// cancelled.
void ConvertToPDFs(std::vector<PdfJob>& jobs, bool deleteSource, QWidget* owner = nullptr);

// What the user is told when the PDF of the file named could not be made:
// why, and that the document's own file is left as it was.
QString ConversionFailureText(OfficeRun outcome, const QString& fileName);

}  // namespace zav
