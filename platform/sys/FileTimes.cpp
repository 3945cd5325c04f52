/*
 * Reads file times through Qt and sets times and the owner's write bit through system calls. The
 * readers share fileTime() and answer a missing path with an invalid QDateTime. The setters return
 * a SysResult built from errno, or a default one, with error 0, on success.
 */
#include "platform/sys/FileTimes.h"

#include "platform/sys/System.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace zav::sys {

namespace {

SysResult failure(int error)
{
    return SysResult{error, systemErrorText(error)};
}

timespec toTimespec(const QDateTime& when)
{
    // UTIME_OMIT makes utimensat() skip this stamp, so one time can be set and the other kept.
    if (!when.isValid())
        return timespec{0, UTIME_OMIT};
    const qint64 ms = when.toMSecsSinceEpoch();
    // Floor division, so a moment before 1970 keeps a non-negative fraction.
    qint64 seconds = ms / 1000;
    qint64 rest = ms % 1000;
    // For -1500 ms the division gives -1 and -500; this step makes that -2 s and 500 ms, since
    // tv_nsec may not be negative.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    return timespec{static_cast<time_t>(seconds), static_cast<long>(rest * 1000000)};
}

QDateTime fileTime(const QString& path, QFileDevice::FileTime which)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return info.fileTime(which);
}

}  // namespace

QDateTime lastModified(const QString& path) { return fileTime(path, QFileDevice::FileModificationTime); }
QDateTime lastAccessed(const QString& path) { return fileTime(path, QFileDevice::FileAccessTime); }
QDateTime birthTime(const QString& path) { return fileTime(path, QFileDevice::FileBirthTime); }

SysResult setFileTimes(const QString& path, const QDateTime& lastAccess, const QDateTime& lastWrite)
{
    const timespec times[2] = {toTimespec(lastAccess), toTimespec(lastWrite)};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        return failure(errno);
    return {};
}

SysResult makeWritable(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st{};
    if (::stat(native.constData(), &st) != 0)
        return failure(errno);
    // The mask 07777 drops the file-type bits and keeps the rest, so 0444 becomes 0644.
    if ((st.st_mode & S_IWUSR) == 0 && ::chmod(native.constData(), (st.st_mode & 07777) | S_IWUSR) != 0)
        return failure(errno);
    return {};
}

}  // namespace zav::sys
