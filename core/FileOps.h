#pragma once

#include <QString>

// Folder creation, copying and deleting, on which the program's folders and
// files rest.
namespace zav {

// Creates every missing level of an absolute path. Returns the path with the
// blanks around its separators removed (a trailing "/" kept as given), or ""
// when the path has no root or a level cannot be made (that case with the
// "ZAV - Create Path" box naming the level). Under the records root
// (gRecordsPath) it never makes the root itself (a box says it cannot be
// reached), and each folder it makes takes the root's group and mode.
QString CreateFolderPath(const QString& path);

// The path as CreateFolderPath makes it: blanks around its separators and at
// its ends removed. A name is checked in this form, since this is the one
// that reaches the disk.
QString FolderPathAsCreated(const QString& path);

// True when `path` (absolute, existing or not) lies inside `folder` or is
// that folder, with "." and ".." resolved and, for the part of it that
// exists, symbolic links followed. An empty or relative path or folder is
// never inside.
bool IsPathInsideFolder(const QString& path, const QString& folder);

// File attribute bits a copy can be given.
inline constexpr int kAttrNormal = 0;
inline constexpr int kAttrReadOnly = 1;

// Copies a file or a whole folder, overwriting what is there. A target that
// is an existing folder receives the source under its own name. Each file
// takes the place of the one there only as a checked whole copy
// (sys::replaceFile), so a failed copy leaves the old file. A file copy
// gets the attribute bits (0: writable, 1: read-only). Unless silent, a long
// copy shows a progress window. True when the copy exists afterwards; false,
// copying nothing, for a missing source or a folder copied into itself.
bool CopyFileOrFolder(const QString& source, const QString& target, int attributes, bool silent);

// Deletes a file or a folder with all its content, to the desktop's trash
// when recycle is set (when the trash cannot take it, nothing is deleted).
// Failures are not reported.
void DeleteFileOrFolder(const QString& path, bool recycle);

}  // namespace zav
