#pragma once

#include <QDateTime>
#include <QString>

// File and folder times and the read-only state.
namespace zav::sys {

// The outcome of a system call: error 0 means it worked; otherwise the errno
// value and the system's text for it.
struct SysResult
{
    int error = 0;
    QString text;
    bool ok() const { return error == 0; }
};

// Last write of a file or folder; invalid when it cannot be read.
QDateTime lastModified(const QString& path);
// Last access; invalid when it cannot be read.
QDateTime lastAccessed(const QString& path);
// Creation (birth) time; invalid where the file system does not keep one.
QDateTime birthTime(const QString& path);

// Sets the last-access and last-write times of a file or folder (a link is
// followed). An invalid time leaves that time as it is. The times are set to
// the millisecond; a read-only file keeps its permissions.
SysResult setFileTimes(const QString& path, const QDateTime& lastAccess, const QDateTime& lastWrite);

// Gives the owner write permission, as clearing the read-only attribute does.
SysResult makeWritable(const QString& path);

}  // namespace zav::sys
