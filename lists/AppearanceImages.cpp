#include "lists/AppearanceImages.h"

#include "core/FileOps.h"
#include "core/TextHelpers.h"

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
    // The temporary name does not match "<baseName>.*".
    const QString temporary = dir.filePath(QStringLiteral(".zav-new-") + baseName + extension);
    QFile::remove(temporary);
    if (!CopyFileOrFolder(source, temporary, kAttrNormal, true))
        return QString();
    if (!readsAsPicture(temporary)) {
        QFile::remove(temporary);
        return QString();
    }
    for (const QFileInfo& old : matchingFiles(folder, baseName)) {
        const QString path = old.absoluteFilePath();
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        QFile::remove(path);
    }
    const QString target = dir.filePath(baseName + extension);
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        return QString();
    }
    return target;
}

}  // namespace zav
