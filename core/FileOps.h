#pragma once

#include <QString>

// Folder creation, copying and deleting, on which the program's folders and
// files rest.
namespace zav {

// Creates every missing level of an absolute path. Returns the path with the
// blanks around its separators removed (a trailing "/" kept as given), or ""
// when the path has no root or a level cannot be made (that case with the
// "ZAV - Create Path" box naming the level).
QString CreateFolderPath(const QString& path);

// File attribute bits a copy can be given.
inline constexpr int kAttrNormal = 0;
inline constexpr int kAttrReadOnly = 1;

// Copies a file or a whole folder, overwriting what is there. A target that
// is an existing folder receives the source under its own name. A file copy
// gets the attribute bits (0: writable, 1: read-only). Unless silent, a long
// copy shows a progress window. True when the copy exists afterwards; false,
// copying nothing, for a missing source or a folder copied into itself.
bool CopyFileOrFolder(const QString& source, const QString& target, int attributes, bool silent);

// Deletes a file or a folder with all its content, to the desktop's trash
// when recycle is set (when the trash cannot take it, nothing is deleted).
// Failures are not reported.
void DeleteFileOrFolder(const QString& path, bool recycle);

}  // namespace zav
