#pragma once

#include <QString>

namespace zav::sys {

// Whether users other than a folder's owner can keep files in it, as far as
// the folder itself tells: its group or all others may write and enter it
// (mode bits, or a POSIX ACL entry for a named user or group that the ACL's
// mask leaves so), and every folder above it lets them through (the group's
// or others' search bit, or such an ACL entry). Which of the other accounts
// are in the group is not known here. The empty text when they can; else
// why not, naming the folder that stops them.
QString whyOthersCannotWrite(const QString& folder);

// The first folder, from `folder` (where it does not exist yet, from the
// nearest folder above it that does) up to "/", that other accounts cannot
// pass through (neither its group's nor all others' search bit, nor an ACL
// entry giving it): a home folder, typically. "" when there is none.
QString folderKeepingOthersOut(const QString& folder);

}  // namespace zav::sys

namespace zav::sys {

// Gives a folder just made the group and permission bits of `like` (the
// folder it was made under, or the root of its tree), so that everyone who
// may write there may write the new folder too: a records root of a group
// at 2775 gives its new folders that group and 2775, whatever this
// account's umask. The set-user-id bit is never copied. False when the
// folder keeps another mode than asked (the group is left as the system
// gives it where this account may not hand the folder to that group).
bool takeGroupAndModeOf(const QString& folder, const QString& like);

// The mount point of a file system the system table (/etc/fstab) lists for
// `path` or a folder above it, where nothing is mounted now: files written
// there would land on the disk beneath, hidden once it is mounted. "" when
// there is none.
QString unmountedShareFor(const QString& path);

}  // namespace zav::sys

namespace zav::sys {

// Whether this account can make files in `folder` (or, where it does not
// exist yet, in the nearest folder above it that does, where it would be
// made): "" when it can, else the words naming the folder it cannot write,
// with the command that lets a group of all users write it.
QString whyThisAccountCannotWrite(const QString& folder);

}  // namespace zav::sys
