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

}  // namespace zav::sys
