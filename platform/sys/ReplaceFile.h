#pragma once

#include <QString>
#include <functional>

// The one way the program puts a copy of a file in place of another (or of
// nothing): the copy goes to a temporary file beside the target, is checked
// against its source, and only then is renamed over the target.
//
// Contract:
// - The target is never opened for writing. Until the rename it is exactly
//   as it was; the rename itself is atomic (same folder, same file system),
//   so a reader sees the old file or the new one, never a part of either.
// - The copy is accepted only when every byte reached the disk (each write
//   and the final sync checked: a full disk, a quota or a file-size limit
//   fails), the bytes read match the source's size as it stood when the copy
//   began, the source still has that size and time afterwards, and a second
//   reading of the source and a reading of the copy give the digest of what
//   was read. A source that is cut short, grows or changes during the copy
//   fails.
// - The source must be a regular file and must not be the target itself.
// - The new file takes the permission bits of the file it replaces, or,
//   where there was none, those the folder gives a new file (0666 less the
//   umask); never the source's. Callers set attributes and times afterwards. A symbolic link at the target is
//   replaced, not followed.
// - On every failure the temporary file is removed and the target is left as
//   it was; error() says why in words.
namespace zav::sys {

// Called after each block copied (bytes done, bytes in all); false cancels.
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;

class FileReplacement
{
public:
    FileReplacement() = default;
    ~FileReplacement();  // an uncommitted copy is removed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Copies source into a temporary file in target's folder and checks it.
    bool prepare(const QString& source, const QString& target, const CopyProgress& progress = {});
    // The checked copy, for a look before it takes the target's place.
    QString stagedPath() const { return staged_; }
    // Renames the checked copy over the target.
    bool commit();
    // Drops the copy; the target stays as it was.
    void cancel();

    QString error() const { return error_; }

private:
    bool fail(const QString& why);

    QString target_;
    QString staged_;
    QString error_;
};

// prepare + commit. True when the target now holds a checked copy of the
// source; false, the reason in *error, with the target as it was.
bool replaceFile(const QString& source, const QString& target, QString* error = nullptr,
                 const CopyProgress& progress = {});

}  // namespace zav::sys
