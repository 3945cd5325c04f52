#include "lists/AppearanceImages.h"

#include "core/AccessRights.h"
#include "core/FileOps.h"
#include "core/TextHelpers.h"
#include "platform/sys/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace zav {

namespace {

QFileInfoList matchingFiles(const QString& folder, const QString& baseName)
{
    if (folder.isEmpty())
        return {};
    // Without QDir::CaseSensitive the pattern ignores case.
    return QDir(folder).entryInfoList({baseName + QStringLiteral(".*")},
                                      QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool readsAsPicture(const QString& file)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return !reader.read().isNull();
}

}  // namespace

QString FindAppearanceImage(const QString& folder, const QString& baseName)
{
    const QFileInfoList files = matchingFiles(folder, baseName);
    return files.isEmpty() ? QString() : files.first().absoluteFilePath();
}


QString InstallAppearanceImage(const QString& source, const QString& folder, const QString& baseName)
{
    if (source.isEmpty() || folder.isEmpty() || !QFileInfo(source).isFile())
        return QString();
    if (!QDir().mkpath(folder))
        return QString();
    const QDir dir(folder);
    const QString extension = GetPathPart(source, QStringLiteral("FILETYPE")).toLower();
    const QString target = dir.filePath(baseName + extension);
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return target;  // already in place
    // The picture is copied in whole and checked beside the old one; the
    // copy's name does not match "<baseName>.*".
    sys::FileReplacement incoming;
    if (!incoming.prepare(source, target) || !readsAsPicture(incoming.stagedPath()) || !incoming.commit())
        return QString();
    // One picture of the name: those of other types go.
    for (const QFileInfo& old : matchingFiles(folder, baseName)) {
        const QString path = old.absoluteFilePath();
        if (path == QFileInfo(target).absoluteFilePath())
            continue;
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        QFile::remove(path);
    }
    return target;
}

}  // namespace zav
