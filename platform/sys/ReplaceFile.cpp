#include "platform/sys/ReplaceFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zav::sys {

namespace {

constexpr qint64 kBlock = 1 << 20;

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes a descriptor once.
class Fd
{
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd)
    {
        close();
        fd_ = fd;
    }
    int close()
    {
        int result = 0;
        if (fd_ >= 0)
            result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

ssize_t readSome(int fd, char* buffer, size_t size)
{
    ssize_t n;
    do
        n = ::read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    return n;
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The digest and length of a whole file read from its start; false when it
// cannot be read.
bool digestOf(const QString& path, QByteArray& digest, qint64& length)
{
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(kBlock);
    length = 0;
    for (;;) {
        const ssize_t n = readSome(fd.get(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer.data(), n));
        length += n;
    }
    digest = hash.result();
    return true;
}

// The permission bits a new file in a folder is given: 0666 less the
// process's umask (read from the kernel; setting it to learn it would race
// other threads creating files).
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // The file reports no size: read whole, not by atEnd().
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& raw : status.read(64 * 1024).split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(0666 & ~mask);
            }
        }
    }
    return 0644;
}

bool sameTime(const struct stat& a, const struct stat& b)
{
    return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

FileReplacement::~FileReplacement()
{
    cancel();
}

bool FileReplacement::fail(const QString& why)
{
    cancel();
    error_ = why;
    return false;
}

void FileReplacement::cancel()
{
    if (!staged_.isEmpty())
        ::unlink(QFile::encodeName(staged_).constData());
    staged_.clear();
}

bool FileReplacement::prepare(const QString& source, const QString& target, const CopyProgress& progress)
{
    cancel();
    error_.clear();
    target_ = target;
    if (source.isEmpty() || target.isEmpty())
        return fail(QStringLiteral("No file was named."));
    const QByteArray from = QFile::encodeName(source);
    // Not blocked by a pipe without a writer: it is refused below.
    Fd in(::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in.valid())
        return fail(QStringLiteral("The file to copy could not be opened: ") + reason(errno));
    struct stat before = {};
    if (::fstat(in.get(), &before) != 0)
        return fail(QStringLiteral("The file to copy could not be read: ") + reason(errno));
    if (!S_ISREG(before.st_mode))
        return fail(QStringLiteral("The file to copy is not a regular file."));
    struct stat old = {};
    const QByteArray to = QFile::encodeName(target);
    // The file in place keeps the mode it had; a new one takes the folder's
    // default. The source's mode (a private download) never counts.
    mode_t mode = newFileMode();
    if (::lstat(to.constData(), &old) == 0) {
        if (S_ISREG(old.st_mode))
            mode = old.st_mode & 0777;
        if (S_ISDIR(old.st_mode))
            return fail(QStringLiteral("A folder stands where the file should go."));
        if (old.st_dev == before.st_dev && old.st_ino == before.st_ino)
            return fail(QStringLiteral("The file cannot be copied onto itself."));
    }

    // The temporary name starts with a dot and ends in a random part, so that
    // no listing by the target's name finds it; it holds only the start of
    // that name, so that a target whose name takes a file name's 255 bytes
    // still has a temporary beside it.
    const QFileInfo info(target);
    QByteArray stem = QFile::encodeName(info.fileName()).left(64);
    while (!stem.isEmpty() && (uchar(stem.back()) & 0xC0) == 0x80)
        stem.chop(1);  // a cut character's trailing bytes
    if (!stem.isEmpty() && uchar(stem.back()) >= 0xC0)
        stem.chop(1);  // and its lead byte
    Fd out;
    for (int attempt = 0; attempt < 16 && !out.valid(); ++attempt) {
        const QString name = info.path() + QStringLiteral("/.") + QFile::decodeName(stem) + QStringLiteral(".zav-")
            + QString::number(QRandomGenerator::global()->generate64(), 36);
        out.reset(::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (out.valid())
            staged_ = name;
        else if (errno != EEXIST)
            break;
    }
    if (!out.valid())
        return fail(QStringLiteral("The copy could not be made in ") + info.path() + QStringLiteral(": ") + reason(errno));

    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(kBlock);
    qint64 done = 0;
    for (;;) {
        const ssize_t n = readSome(in.get(), buffer.data(), buffer.size());
        if (n < 0)
            return fail(QStringLiteral("The file to copy could not be read: ") + reason(errno));
        if (n == 0)
            break;
        if (!writeAll(out.get(), buffer.data(), n))
            return fail(QStringLiteral("The copy could not be written: ") + reason(errno));
        hash.addData(QByteArrayView(buffer.data(), n));
        done += n;
        if (progress && !progress(done, qint64(before.st_size)))
            return fail(QStringLiteral("The copy was cancelled."));
    }
    if (::fchmod(out.get(), mode) != 0)
        return fail(QStringLiteral("The copy could not be written: ") + reason(errno));
    // The sync reports what a delayed write-back could not store.
    if (::fsync(out.get()) != 0)
        return fail(QStringLiteral("The copy could not be written: ") + reason(errno));
    if (out.close() != 0)
        return fail(QStringLiteral("The copy could not be written: ") + reason(errno));

    const QString changed = QStringLiteral("The file to copy changed while it was being copied.");
    struct stat after = {};
    if (done != qint64(before.st_size) || ::fstat(in.get(), &after) != 0 || after.st_size != before.st_size
        || !sameTime(before, after))
        return fail(changed);
    // The name must still lead to the file that was read.
    struct stat named = {};
    if (::stat(from.constData(), &named) != 0 || named.st_dev != before.st_dev || named.st_ino != before.st_ino)
        return fail(changed);
    const QByteArray read = hash.result();
    QByteArray digest;
    qint64 length = 0;
    if (!digestOf(source, digest, length) || length != done || digest != read)
        return fail(changed);
    if (!digestOf(staged_, digest, length) || length != done || digest != read)
        return fail(QStringLiteral("The copy does not match the file it was made from."));
    return true;
}

bool FileReplacement::commit()
{
    if (staged_.isEmpty())
        return fail(error_.isEmpty() ? QStringLiteral("There is no checked copy to put in place.") : error_);
    if (::rename(QFile::encodeName(staged_).constData(), QFile::encodeName(target_).constData()) != 0)
        return fail(QStringLiteral("The copy could not take the place of the old file: ") + reason(errno));
    staged_.clear();
    // The rename is made lasting with its folder.
    Fd folder(::open(QFile::encodeName(QFileInfo(target_).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
    return true;
}

bool replaceFile(const QString& source, const QString& target, QString* error, const CopyProgress& progress)
{
    FileReplacement replacement;
    const bool done = replacement.prepare(source, target, progress) && replacement.commit();
    if (!done && error)
        *error = replacement.error();
    return done;
}

}  // namespace zav::sys
