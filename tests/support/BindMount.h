#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace zavtest {

// A share that can be dropped: `share` bind-mounted on `mountPoint`, as a
// records share is mounted on a desk, until unmount() leaves the mount point
// empty. It needs the right to mount (root, as in CI): the calling thread
// gets a mount namespace of its own, which no other process sees. Elsewhere
// available() is false and why() says so, for the skip message.
class BindMount
{
public:
    BindMount(const QString& share, const QString& mountPoint) : point_(QFile::encodeName(mountPoint))
    {
        QDir().mkpath(share);
        QDir().mkpath(mountPoint);
        if (::geteuid() != 0) {
            why_ = "a share can only be bind-mounted as root";
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = std::string("no mount namespace: ") + std::strerror(errno);
            return;
        }
        if (::mount(QFile::encodeName(share).constData(), point_.constData(), nullptr, MS_BIND, nullptr) != 0) {
            why_ = std::string("the share could not be bind-mounted: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~BindMount() { unmount(); }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool available() const { return why_.empty(); }
    std::string why() const { return why_; }
    bool mounted() const { return mounted_; }

    // Drops the share: the mount point is an empty folder again.
    void unmount()
    {
        if (mounted_ && ::umount2(point_.constData(), MNT_DETACH) == 0)
            mounted_ = false;
    }

private:
    QByteArray point_;
    std::string why_;
    bool mounted_ = false;
};

}  // namespace zavtest
