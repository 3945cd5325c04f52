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

namespace {

// The grid columns a version's file path is made of, found once for a list.
struct FileColumns
{
    explicit FileColumns(const ui::GridModel& grid)
        : external(grid.columnIndex(QLatin1String("ExternalPath"))), type(grid.columnIndex(QLatin1String("FileType"))),
          repository(grid.columnIndex(QLatin1String("FileRepository"))),
          folderNo(grid.columnIndex(QLatin1String("FolderNo"))),
          catalogueName(grid.columnIndex(QLatin1String("CatalogueName"))),
          nameExt(grid.columnIndex(QLatin1String("FileNameExt")))
    {
    }
    int external, type, repository, folderNo, catalogueName, nameExt;
};

// `folders` holds the repositories' folders met so far (a list names few).
QString versionFilePath(const ui::GridModel& grid, int row, const FileColumns& c, QHash<QString, QString>& folders)
{
    if (row < 0 || row >= grid.count() || !grid.cell(row, c.external).trimmed().isEmpty())
        return QString();
    const QString type = grid.cell(row, c.type).trimmed();
    if (type.isEmpty())
        return QString();
    const QString stored = grid.cell(row, c.repository);
    auto folder = folders.constFind(stored);
    if (folder == folders.constEnd())
        folder = folders.insert(stored, docshared::repositoryFolder(stored));
    if (folder->isEmpty())
        return QString();
    return FolderPathAsCreated(*folder + QStringLiteral("Folder ") + grid.cell(row, c.folderNo).trimmed())
        + QLatin1Char('/') + grid.cell(row, c.catalogueName) + grid.cell(row, c.nameExt) + type;
}

}  // namespace

QString ListedVersionFilePath(const ui::GridModel& grid, int row)
{
    QHash<QString, QString> folders;
    return versionFilePath(grid, row, FileColumns(grid), folders);
}

void NoteListedVersionFiles(const ui::GridModel& grid)
{
    const FileColumns columns(grid);
    QHash<QString, QString> folders;
    QHash<QString, FileMark> seen;
    seen.reserve(grid.count());
    for (int row = 0; row < grid.count(); ++row)
        if (const QString path = versionFilePath(grid, row, columns, folders); !path.isEmpty())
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
