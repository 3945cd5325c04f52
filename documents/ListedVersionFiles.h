#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The version files as the documents list saw them, so that a check-in
// holds against the file the user chose to overwrite: a file put in its
// place meanwhile (by another user's check-in) is a new file, which the
// mark tells apart even when it has the same name, type and size.
namespace zav {

namespace ui {
class GridModel;
}

// A file's identity on disk: present, its inode and device, size and
// modification time to the nanosecond. Every replacement (a checked copy
// renamed over it) makes a new inode.
struct FileMark
{
    bool present = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileMark&) const = default;
};
FileMark ReadFileMark(const QString& path);

// The paths of a list's version files, each repository's folder and each
// of its folders made once (a list names few).
class VersionFilePaths
{
public:
    // Whether the version has a file of its own: it is not linked and has
    // a file type.
    static bool ownFile(const QString& external, const QString& type);
    // Its file: "" for a linked version, one without a file type or one
    // without a stored folder. `repository` as stored or as the list shows
    // it; the other parts as the list shows them.
    QString path(const QString& external, const QString& type, const QString& repository, const QString& folderNo,
                 const QString& catalogueName, const QString& nameExt);

private:
    struct Repository
    {
        QString folder;                   // as repositoryFolder() makes it
        QHash<QString, QString> numbered;  // its folders by number, as created
    };
    QHash<QString, Repository> repositories_;
    // The one met last: most lists name one.
    QString lastStored_;
    Repository* last_ = nullptr;
};

// The version's own file of a grid row, from its cells ("" as above).
QString ListedVersionFilePath(const ui::GridModel& grid, int row);

// Notes the marks of the version files a list shows, as they are now. They
// are read beside the window thread, since on a share each is a round trip;
// ListedFileMark waits until they are noted.
void NoteListedVersionFiles(QStringList paths);
// Notes one file's mark as it is now (after this user's own check-in).
void NoteListedFile(const QString& path);
// The mark the last list noted for the file, if any.
std::optional<FileMark> ListedFileMark(const QString& path);
// Returns once the marks of every list shown so far are noted.
void WaitForListedFileMarks();

}  // namespace zav
