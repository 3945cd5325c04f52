#include "documents/PdfConversion.h"

#include "platform/sys/ReplaceFile.h"
#include "platform/ui/BesideWork.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <mutex>

#include <signal.h>
#include <unistd.h>

namespace zav {

namespace {

// Long enough for a large presentation on a busy machine.
constexpr int kConversionMs = 180000;

// LibreOffice's profile for this program's conversions, made on the first
// and kept for the next ones (a new profile costs LibreOffice seconds to
// set up). Conversions run one at a time; another process has its own.
std::unique_ptr<QTemporaryDir>& conversionProfile()
{
    static std::unique_ptr<QTemporaryDir> profile;
    if (!profile || !profile->isValid())
        profile = std::make_unique<QTemporaryDir>();
    return profile;
}

std::mutex& conversionMutex()
{
    static std::mutex mutex;
    return mutex;
}

}  // namespace

QString GetOfficeAppKind(const QString& fileName)
{
    const QString tail = fileName.right(7).toUpper();
    const struct
    {
        const char* kind;
        std::initializer_list<const char*> tokens;
    } kinds[] = {{"WORD", {".DOT", ".DOC", ".RTF"}},
                 {"EXCEL", {".XLT", ".XLW", ".XLS"}},
                 {"PPOINT", {".POT", ".PPS", ".PPT"}},
                 {"PUBLISHER", {".PUB"}},
                 {"VISIO", {".VSW", ".VSD"}}};
    for (const auto& k : kinds)
        for (const char* token : k.tokens)
            if (tail.contains(QLatin1String(token)))
                return QString::fromLatin1(k.kind);
    return QString();
}

OfficeRun RunLibreOffice(const QStringList& arguments, const std::atomic<bool>* cancel)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return OfficeRun::NoLibreOffice;
    const std::lock_guard lock(conversionMutex());
    if (!conversionProfile()->isValid())
        return OfficeRun::Failed;
    QProcess process;
    process.setProgram(soffice);
    process.setArguments(QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                     QStringLiteral("-env:UserInstallation=")
                                         + QUrl::fromLocalFile(conversionProfile()->path()).toString()}
                         + arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A group of its own: LibreOffice's launcher starts the office as its
    // child, and stopping the launcher alone would leave that running.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    if (!process.waitForStarted())
        return OfficeRun::NoLibreOffice;
    const pid_t group = pid_t(process.processId());
    QElapsedTimer waited;
    waited.start();
    OfficeRun stopped = OfficeRun::Done;
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (cancel && *cancel)
            stopped = OfficeRun::Cancelled;
        else if (waited.elapsed() > kConversionMs)
            stopped = OfficeRun::TimedOut;
        else
            continue;
        if (group > 0)
            ::kill(-group, SIGKILL);
        process.kill();
        process.waitForFinished(5000);
        // A profile left locked by the stopped run is not used again.
        conversionProfile().reset();
        return stopped;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        conversionProfile().reset();
        return OfficeRun::Stopped;
    }
    return process.exitCode() == 0 ? OfficeRun::Done : OfficeRun::Failed;
}

OfficeRun ConvertToPdfFile(const QString& source, const QString& target, bool deleteSource,
                           const std::atomic<bool>* cancel)
{
    const QString path = source.trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile() || GetOfficeAppKind(path).isEmpty())
        return OfficeRun::NotAsked;
    QTemporaryDir out;
    if (!out.isValid())
        return OfficeRun::Failed;
    const OfficeRun run = RunLibreOffice({QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                          out.path(), QFileInfo(path).absoluteFilePath()},
                                         cancel);
    if (run != OfficeRun::Done && run != OfficeRun::Failed)
        return run;
    const QString made = QDir(out.path()).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".pdf"));
    if (!QFileInfo(made).isFile())
        return OfficeRun::Failed;
    // An earlier PDF stays until the whole new one takes its place.
    if (!sys::replaceFile(made, target))
        return OfficeRun::Failed;
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    if (deleteSource && QFileInfo(path).exists()) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        QFile::remove(path);
    }
    return OfficeRun::Done;
}

short ConvertToPDF(const QString& source, const QString& target, bool deleteSource, OfficeRun* outcome, QWidget* owner)
{
    OfficeRun result = OfficeRun::NotAsked;
    ui::runBeside([&](const std::atomic<bool>& cancel) { result = ConvertToPdfFile(source, target, deleteSource, &cancel); },
                  {QStringLiteral("Zavora - PDF Copy"),
                   QStringLiteral("Making the PDF of %1 ...").arg(QFileInfo(source.trimmed()).fileName()),
                   QStringLiteral("dlgPdfProgress")},
                  owner);
    if (outcome)
        *outcome = result;
    return result == OfficeRun::Done ? 1 : -1;
}

QString ConversionFailureText(OfficeRun outcome, const QString& fileName)
{
    QString why;
    switch (outcome) {
    case OfficeRun::Done: return QString();
    case OfficeRun::NotAsked: why = QStringLiteral("This kind of file is not turned into PDF."); break;
    case OfficeRun::NoLibreOffice:
        why = QStringLiteral("LibreOffice, which makes the PDF copies, is not installed on this computer.");
        break;
    case OfficeRun::Cancelled: why = QStringLiteral("The conversion was cancelled."); break;
    case OfficeRun::Stopped: why = QStringLiteral("LibreOffice stopped before the PDF was made."); break;
    case OfficeRun::TimedOut:
        why = QStringLiteral("LibreOffice did not finish within %1 minutes and was stopped.").arg(kConversionMs / 60000);
        break;
    case OfficeRun::Failed: why = QStringLiteral("LibreOffice could not make a PDF of this file."); break;
    }
    return QStringLiteral("The PDF copy of %1 could not be made.\r\n\r\n%2\r\nThe document's own file is unchanged.")
        .arg(fileName, why);
}

}  // namespace zav
