#include "core/FileOps.h"

#include "core/AccessRights.h"
#include "platform/sys/FileTimes.h"
#include "platform/sys/ReplaceFile.h"
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace zav {

namespace {

// Only the blank (code 32) is trimmed, not tabs or line breaks.
QString trimPathBlanks(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString withoutBlanksAroundSeparators(QString path)
{
    path = trimPathBlanks(path);
    while (path.contains(QLatin1String(" /")))
        path.replace(QLatin1String(" /"), QLatin1String("/"));
    while (path.contains(QLatin1String("/ ")))
        path.replace(QLatin1String("/ "), QLatin1String("/"));
    return path;
}

bool present(const QString& path)
{
    QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void applyAttributes(const QString& file, int attributes)
{
    auto perms = QFile::permissions(file);
    if (attributes & kAttrReadOnly)
        perms &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    else
        perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    QFile::setPermissions(file, perms);
}

// Copies a folder tree file by file so that a progress window can follow it.
bool copyTree(const fs::path& from, const fs::path& to, QProgressDialog* progress)
{
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), from, ec);
        if (it->is_directory(ec))
            fs::create_directories(to / rel, ec);
        else
            files.push_back(rel);
    }
    if (ec)
        return false;
    fs::create_directories(to, ec);
    if (progress)
        progress->setMaximum(int(files.size()));
    int done = 0;
    for (const auto& rel : files) {
        fs::create_directories((to / rel).parent_path(), ec);
        if (!sys::replaceFile(QFile::decodeName((from / rel).c_str()), QFile::decodeName((to / rel).c_str())))
            return false;
        if (progress)
            progress->setValue(++done);
    }
    return true;
}

}  // namespace

QString FolderPathAsCreated(const QString& path)
{
    return withoutBlanksAroundSeparators(path);
}

bool IsPathInsideFolder(const QString& path, const QString& folder)
{
    if (!path.startsWith(QLatin1Char('/')) || !folder.startsWith(QLatin1Char('/')))
        return false;
    // Lexically first, then through the links of what exists.
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    const auto within = [](const QString& p, const QString& f) {
        return p == f || f == QLatin1String("/") || p.startsWith(f + QLatin1Char('/'));
    };
    if (!within(cleanPath, cleanFolder))
        return false;
    const QString realFolder = QFileInfo(cleanFolder).canonicalFilePath();
    if (realFolder.isEmpty())
        return true;  // nothing of it exists yet, so no link can lead out
    QString existing = cleanPath;
    QString rest;
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        rest = existing.mid(slash) + rest;
        existing = slash > 0 ? existing.left(slash) : QStringLiteral("/");
    }
    const QString realPath = QFileInfo(existing).canonicalFilePath();
    return !realPath.isEmpty() && within(QDir::cleanPath(realPath + rest), realFolder);
}

QString CreateFolderPath(const QString& given)
{
    const QString path = withoutBlanksAroundSeparators(given);
    // The root of every absolute path is "/", which always exists; a relative
    // path has no root to build on.
    if (!path.startsWith(QLatin1Char('/')))
        return QString();
    const auto fail = [](int error, const QString& level) {
        ui::msgBox(QStringLiteral("[ERROR %1] %2\r\n%3").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)), level),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Create Path"));
        return QString();
    };
    QString level;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        level += QLatin1Char('/') + parts.at(i);
        const QFileInfo info(level);
        if (info.isDir())
            continue;
        const bool last = i == parts.size() - 1;
        // A file standing in the way of an inner level makes the next level
        // the one that cannot be made; in the way of the last one, itself.
        if (info.exists() && !last)
            continue;
        if (info.exists())
            return fail(ENOTDIR, level);
        const QByteArray native = QFile::encodeName(level);
        if (::mkdir(native.constData(), 0777) != 0) {
            const int error = errno;
            // Made meanwhile by someone else: fine.
            if (error == EEXIST && QFileInfo(level).isDir())
                continue;
            return fail(error == EEXIST ? ENOTDIR : error, level);
        }
    }
    return path;
}

bool CopyFileOrFolder(const QString& source, const QString& target, int attributes, bool silent)
{
    if (source.isEmpty() || target.isEmpty() || !present(source))
        return false;
    const QFileInfo sourceInfo(source);
    QString destination = target;
    if (QFileInfo(target).isDir())
        destination = QFileInfo(target).absoluteFilePath() + QLatin1Char('/') + sourceInfo.fileName();
    if (sourceInfo.isDir()) {
        // A folder copied into itself would grow while it is being walked.
        const QString from = sourceInfo.canonicalFilePath() + QLatin1Char('/');
        const QString to = QFileInfo(destination).absoluteFilePath() + QLatin1Char('/');
        if (to.startsWith(from))
            return false;
    }

    std::unique_ptr<QProgressDialog> progress;
    if (!silent && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        progress = std::make_unique<QProgressDialog>(QString(), QString(), 0, 0);
        progress->setMinimumDuration(800);  // only a long copy shows it
        progress->setWindowModality(Qt::ApplicationModal);
    }

    const fs::path from(QFile::encodeName(source).toStdString());
    const fs::path to(QFile::encodeName(destination).toStdString());
    if (sourceInfo.isDir()) {
        if (!copyTree(from, to, progress.get()))
            return false;
    } else {
        if (!sys::replaceFile(source, destination))
            return false;
        // A copy keeps the source's last-write time, as the desktop's copy
        // does, so that date comparisons see the two as the same file.
        sys::setFileTimes(destination, QDateTime(), sys::lastModified(source));
    }
    const QFileInfo copied(destination);
    if (copied.isFile()) {
        applyAttributes(destination, attributes);
        return true;
    }
    return copied.isDir();
}


void DeleteFileOrFolder(const QString& path, bool recycle)
{
    if (path.isEmpty() || !present(path))
        return;
    if (recycle && QFile::moveToTrash(path))
        return;
    if (recycle)
        return;  // no trash here: keep the files rather than lose them for good
    std::error_code ec;
    fs::remove_all(fs::path(QFile::encodeName(path).toStdString()), ec);
}

}  // namespace zav
