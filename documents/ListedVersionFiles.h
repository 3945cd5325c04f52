#pragma once

#include <QString>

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

// The version's own file of a grid row ("" for a linked row, a row
// without a file type or one without a stored folder).
QString ListedVersionFilePath(const ui::GridModel& grid, int row);

// Notes the marks of the grid's version files, as listed now.
void NoteListedVersionFiles(const ui::GridModel& grid);
// Notes one file's mark as it is now (after this user's own check-in).
void NoteListedFile(const QString& path);
// The mark the last list noted for the file, if any.
std::optional<FileMark> ListedFileMark(const QString& path);

}  // namespace zav
