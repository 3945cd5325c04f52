#include "documents/PdfConversion.h"

#include "platform/sys/ReplaceFile.h"
#include "platform/ui/BesideWork.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <mutex>

#include <signal.h>
#include <unistd.h>

namespace zav {

namespace {

// Long enough for a large presentation on a busy machine.
constexpr int kConversionMs = 180000;
// LibreOffice's output is read in blocks of this size.
constexpr qint64 kOutputBlock = 64 * 1024;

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
    return RunLibreOffice(arguments, cancel, {});
}

OfficeRun RunLibreOffice(const QStringList& arguments, const std::atomic<bool>* cancel,
                         const std::function<bool()>& advanced)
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
    // What LibreOffice says is read as it comes and dropped: it is never
    // shown, and a chatty run must not fill the memory.
    for (;;) {
        process.waitForReadyRead(100);
        while (process.bytesAvailable() > 0)
            process.read(kOutputBlock);
        if (process.state() == QProcess::NotRunning)
            break;
        if (advanced && advanced())
            waited.restart();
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
    process.waitForFinished(0);
    if (process.exitStatus() != QProcess::NormalExit) {
        conversionProfile().reset();
        return OfficeRun::Stopped;
    }
    return process.exitCode() == 0 ? OfficeRun::Done : OfficeRun::Failed;
}

bool IsWholePdf(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    if (file.read(5) != "%PDF-")
        return false;
    // The end marker, followed at most by line ends and blanks.
    const qint64 size = file.size();
    if (size < 16 || !file.seek(std::max<qint64>(0, size - 1024)))
        return false;
    const QByteArray tail = file.read(1024);
    const qsizetype marker = tail.lastIndexOf("%%EOF");
    return marker >= 0 && tail.mid(marker + 5).trimmed().isEmpty();
}

namespace {

// The PDF LibreOffice left in `out` for the source put at the target; Done
// only for a whole PDF.
OfficeRun takeMade(const QString& out, const QString& source, const QString& target, bool deleteSource)
{
    const QString made = QDir(out).filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".pdf"));
    if (!IsWholePdf(made))
        return OfficeRun::Failed;
    // An earlier PDF stays until the whole new one takes its place.
    if (!sys::replaceFile(made, target) || !IsWholePdf(target))
        return OfficeRun::Failed;
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    if (deleteSource && QFileInfo(source).exists()) {
        QFile::setPermissions(source, QFile::permissions(source) | QFileDevice::WriteOwner);
        QFile::remove(source);
    }
    return OfficeRun::Done;
}

bool convertible(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile() && !GetOfficeAppKind(path).isEmpty();
}

}  // namespace

OfficeRun ConvertToPdfFile(const QString& source, const QString& target, bool deleteSource,
                           const std::atomic<bool>* cancel)
{
    const QString path = source.trimmed();
    if (!convertible(path))
        return OfficeRun::NotAsked;
    QTemporaryDir out;
    if (!out.isValid())
        return OfficeRun::Failed;
    const OfficeRun run = RunLibreOffice({QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                          out.path(), QFileInfo(path).absoluteFilePath()},
                                         cancel);
    // Whatever a failed run left behind is not a PDF made.
    if (run != OfficeRun::Done)
        return run;
    return takeMade(out.path(), path, target, deleteSource);
}

void ConvertToPdfFiles(std::vector<PdfJob>& jobs, bool deleteSource, const std::atomic<bool>* cancel)
{
    std::vector<size_t> pending;
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].outcome = OfficeRun::NotAsked;
        if (convertible(jobs[i].source.trimmed()))
            pending.push_back(i);
    }
    const auto endAll = [&](const std::vector<size_t>& which, OfficeRun outcome) {
        for (size_t i : which)
            jobs[i].outcome = outcome;
    };
    while (!pending.empty()) {
        // LibreOffice names each PDF after its source: sources of one base
        // name go into runs of their own.
        std::vector<size_t> run;
        std::vector<size_t> later;
        QSet<QString> names;
        for (size_t i : pending) {
            const QString name = QFileInfo(jobs[i].source.trimmed()).completeBaseName();
            if (names.contains(name)) {
                later.push_back(i);
            } else {
                names.insert(name);
                run.push_back(i);
            }
        }
        QTemporaryDir out;
        if (!out.isValid()) {
            endAll(pending, OfficeRun::Failed);
            return;
        }
        QStringList arguments{QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                              out.path()};
        for (size_t i : run)
            arguments << QFileInfo(jobs[i].source.trimmed()).absoluteFilePath();
        // Each PDF that appears is the run moving on.
        qsizetype made = 0;
        const auto advanced = [&] {
            const qsizetype now = QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size();
            const bool more = now > made;
            made = now;
            return more;
        };
        const OfficeRun result = RunLibreOffice(arguments, cancel, advanced);
        if (result == OfficeRun::Done) {
            for (size_t i : run)
                jobs[i].outcome = takeMade(out.path(), jobs[i].source.trimmed(), jobs[i].target, deleteSource);
        } else if (result == OfficeRun::Cancelled || result == OfficeRun::NoLibreOffice) {
            endAll(pending, result);
            return;
        } else if (run.size() == 1) {
            jobs[run.front()].outcome = result;
        } else {
            // A run that failed or was stopped counts for none of its
            // files: each is tried on its own, for its own outcome.
            for (size_t n = 0; n < run.size(); ++n) {
                PdfJob& job = jobs[run[n]];
                job.outcome = ConvertToPdfFile(job.source, job.target, deleteSource, cancel);
                if (job.outcome == OfficeRun::Cancelled) {
                    endAll(std::vector<size_t>(run.begin() + qsizetype(n), run.end()), OfficeRun::Cancelled);
                    endAll(later, OfficeRun::Cancelled);
                    return;
                }
            }
        }
        pending = later;
    }
}

void ConvertToPDFs(std::vector<PdfJob>& jobs, bool deleteSource, QWidget* owner)
{
    if (jobs.size() == 1) {
        ConvertToPDF(jobs.front().source, jobs.front().target, deleteSource, &jobs.front().outcome, owner);
        return;
    }
    ui::runBeside(
        [&](const std::atomic<bool>& cancel) {
            try {
                ConvertToPdfFiles(jobs, deleteSource, &cancel);
            } catch (...) {
                // A file the run did not finish is not made.
                for (PdfJob& job : jobs)
                    if (job.outcome != OfficeRun::Done)
                        job.outcome = OfficeRun::Failed;
            }
        },
                  {QStringLiteral("Zavora - PDF Copy"), QStringLiteral("Making the PDF copies of %1 documents ...").arg(jobs.size()),
                   QStringLiteral("dlgPdfProgress")},
                  owner);
}

short ConvertToPDF(const QString& source, const QString& target, bool deleteSource, OfficeRun* outcome, QWidget* owner)
{
    OfficeRun result = OfficeRun::NotAsked;
    ui::runBeside(
        [&](const std::atomic<bool>& cancel) {
            try {
                result = ConvertToPdfFile(source, target, deleteSource, &cancel);
            } catch (...) {
                result = OfficeRun::Failed;
            }
        },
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
