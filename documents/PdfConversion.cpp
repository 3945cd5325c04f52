#include "documents/PdfConversion.h"

#include "platform/sys/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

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

short ConvertToPDF(const QString& source, const QString& target, bool deleteSource)
{
    const QString path = source.trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile() || GetOfficeAppKind(path).isEmpty())
        return -1;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return -1;
    QTemporaryDir out;
    if (!conversionProfile()->isValid() || !out.isValid())
        return -1;
    QProcess process;
    process.setProgram(soffice);
    process.setArguments({QStringLiteral("--headless"), QStringLiteral("--norestore"),
                          QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(conversionProfile()->path()).toString(),
                          QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), out.path(),
                          QFileInfo(path).absoluteFilePath()});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForFinished(kConversionMs)) {
        process.kill();
        process.waitForFinished(5000);
        // A profile left locked by the killed run is not used again.
        conversionProfile().reset();
        return -1;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    const QString made = QDir(out.path()).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".pdf"));
    if (!QFileInfo(made).isFile())
        return -1;
    // An earlier PDF stays until the whole new one takes its place.
    if (!sys::replaceFile(made, target))
        return -1;
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    if (deleteSource && QFileInfo(path).exists()) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        QFile::remove(path);
    }
    return 1;
}

}  // namespace zav
