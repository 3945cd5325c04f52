#include "documents/ListedVersionFiles.h"

#include "core/FileOps.h"
#include "documents/DocumentsShared.h"
#include "platform/ui/GridModel.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>

namespace zav {

namespace {

using docshared::cell;

QMutex g_lock;
QHash<QString, FileMark>& marks()
{
    static QHash<QString, FileMark> listed;
    return listed;
}

// A bound on what the marks hold; lists beyond it start afresh.
constexpr qsizetype kMostMarks = 200000;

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

QString ListedVersionFilePath(const ui::GridModel& grid, int row)
{
    if (row < 0 || row >= grid.count() || !cell(grid, row, "ExternalPath").trimmed().isEmpty())
        return QString();
    const QString type = cell(grid, row, "FileType").trimmed();
    const QString repository = docshared::repositoryFolder(cell(grid, row, "FileRepository"));
    if (type.isEmpty() || repository.isEmpty())
        return QString();
    return FolderPathAsCreated(repository + QStringLiteral("Folder ") + cell(grid, row, "FolderNo").trimmed())
        + QLatin1Char('/') + cell(grid, row, "CatalogueName") + cell(grid, row, "FileNameExt") + type;
}

void NoteListedVersionFiles(const ui::GridModel& grid)
{
    QHash<QString, FileMark> seen;
    for (int row = 0; row < grid.count(); ++row)
        if (const QString path = ListedVersionFilePath(grid, row); !path.isEmpty())
            seen.insert(path, ReadFileMark(path));
    const QMutexLocker hold(&g_lock);
    if (marks().size() + seen.size() > kMostMarks)
        marks().clear();
    marks().insert(seen);
}

void NoteListedFile(const QString& path)
{
    const FileMark mark = ReadFileMark(path);
    const QMutexLocker hold(&g_lock);
    marks().insert(path, mark);
}

std::optional<FileMark> ListedFileMark(const QString& path)
{
    const QMutexLocker hold(&g_lock);
    const auto found = marks().constFind(path);
    if (found == marks().constEnd())
        return std::nullopt;
    return *found;
}

}  // namespace zav
