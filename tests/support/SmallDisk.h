#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace zavtest {

// A real file system of `bytes` mounted on `folder` while it lives, so that a
// write beyond it fails with "No space left on device". It needs the right to
// mount (root, as in CI): the calling thread gets a mount namespace of its
// own, which no other process sees and which ends with the test's process.
// Elsewhere available() is false and why() says so, for the skip message.
class SmallDisk
{
public:
    SmallDisk(const QString& folder, qint64 bytes) : folder_(folder)
    {
        QDir().mkpath(folder);
        if (::geteuid() != 0) {
            why_ = QStringLiteral("a small file system can only be mounted as root");
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = QStringLiteral("no mount namespace: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) {
            why_ = QStringLiteral("tmpfs could not be mounted: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return mounted_; }
    std::string why() const { return why_.toStdString(); }

private:
    QString folder_;
    QString why_;
    bool mounted_ = false;
};

}  // namespace zavtest
