#include "documents/ListedVersionFiles.h"

#include "core/FileOps.h"
#include "documents/DocumentsShared.h"
#include "platform/ui/GridModel.h"

#include <QFile>
#include <QMutex>
#include <QThreadPool>

#include <atomic>

#include <sys/stat.h>

namespace zav {

namespace {

// A bound on what the marks hold; lists beyond it start afresh.
constexpr qsizetype kMostMarks = 200000;

struct Listed
{
    Listed() { reader.setMaxThreadCount(1); }
    // A program that ends does not wait for the rest of a long list.
    ~Listed() { ending = true; }
    QMutex lock;
    QHash<QString, FileMark> marks;
    std::atomic<bool> ending = false;
    // One thread, so that lists are noted in the order shown. Last, so
    // that it is gone (its work ended) before the marks.
    QThreadPool reader;
};

Listed& listed()
{
    static Listed l;
    return l;
}

}  // namespace

FileMark ReadFileMark(const QString& path)
{
    struct stat info;
    FileMark mark;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return mark;
    mark.present = true;
    mark.device = info.st_dev;
    mark.inode = info.st_ino;
    mark.size = info.st_size;
    mark.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return mark;
}

bool VersionFilePaths::ownFile(const QString& external, const QString& type)
{
    return external.trimmed().isEmpty() && !type.trimmed().isEmpty();
}

QString VersionFilePaths::path(const QString& external, const QString& type, const QString& repository,
                               const QString& folderNo, const QString& catalogueName, const QString& nameExt)
{
    if (!ownFile(external, type))
        return QString();
    if (!last_ || repository != lastStored_) {
        auto found = repositories_.find(repository);
        if (found == repositories_.end())
            found = repositories_.insert(repository, {docshared::repositoryFolder(repository), {}});
        lastStored_ = repository;
        last_ = &*found;
    }
    if (last_->folder.isEmpty())
        return QString();
    auto folder = last_->numbered.constFind(folderNo);
    if (folder == last_->numbered.constEnd())
        folder = last_->numbered.insert(
            folderNo, FolderPathAsCreated(last_->folder + QStringLiteral("Folder ") + folderNo.trimmed()));
    const QString shownType = type.trimmed();
    QString path;
    path.reserve(folder->size() + 1 + catalogueName.size() + nameExt.size() + shownType.size());
    path.append(*folder).append(QLatin1Char('/')).append(catalogueName).append(nameExt).append(shownType);
    return path;
}

QString ListedVersionFilePath(const ui::GridModel& grid, int row)
{
    if (row < 0 || row >= grid.count())
        return QString();
    const auto cell = [&](const char* column) { return grid.cell(row, grid.columnIndex(QLatin1String(column))); };
    return VersionFilePaths().path(cell("ExternalPath"), cell("FileType"), cell("FileRepository"), cell("FolderNo"),
                                   cell("CatalogueName"), cell("FileNameExt"));
}

void NoteListedVersionFiles(QStringList paths)
{
    if (paths.isEmpty())
        return;
    Listed& l = listed();
    l.reader.start([&l, paths = std::move(paths)] {
        // A list whose marks could not be held notes none: its check-ins
        // hold against the file as it is then.
        try {
            QHash<QString, FileMark> seen;
            seen.reserve(paths.size());
            for (const QString& path : paths) {
                if (l.ending)
                    return;
                seen.insert(path, ReadFileMark(path));
            }
            const QMutexLocker hold(&l.lock);
            if (l.marks.size() + seen.size() > kMostMarks)
                l.marks.clear();
            l.marks.insert(seen);
        } catch (const std::exception&) {
        }
    });
}

void WaitForListedFileMarks()
{
    listed().reader.waitForDone();
}

void NoteListedFile(const QString& path)
{
    // After the lists noted before it, which would note the file as they
    // found it.
    WaitForListedFileMarks();
    const FileMark mark = ReadFileMark(path);
    Listed& l = listed();
    const QMutexLocker hold(&l.lock);
    l.marks.insert(path, mark);
}

std::optional<FileMark> ListedFileMark(const QString& path)
{
    WaitForListedFileMarks();
    Listed& l = listed();
    const QMutexLocker hold(&l.lock);
    const auto found = l.marks.constFind(path);
    if (found == l.marks.constEnd())
        return std::nullopt;
    return *found;
}

}  // namespace zav
