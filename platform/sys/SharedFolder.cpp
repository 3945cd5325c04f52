#include "platform/sys/SharedFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace zav::sys {

namespace {

// What the named users and groups of a folder's access ACL may do there.
struct NamedGrant
{
    bool write = false;
    bool search = false;
};

NamedGrant namedGrant(const QByteArray& path)
{
    // The kernel's form: a 4-byte version 2, then entries of a 2-byte tag,
    // a 2-byte permission set and a 4-byte id, little-endian.
    std::array<unsigned char, 4 + 8 * 64> buffer{};
    const ssize_t size = getxattr(path.constData(), "system.posix_acl_access", buffer.data(), buffer.size());
    if (size < 4 || (size - 4) % 8 != 0 || buffer[0] != 2)
        return {};
    const auto u16 = [&buffer](size_t at) { return unsigned(buffer[at]) | unsigned(buffer[at + 1]) << 8; };
    constexpr unsigned kUser = 0x02, kGroup = 0x08, kMask = 0x10;
    unsigned mask = 7;
    for (size_t at = 4; at + 8 <= size_t(size); at += 8)
        if (u16(at) == kMask)
            mask = u16(at + 2);
    NamedGrant grant;
    for (size_t at = 4; at + 8 <= size_t(size); at += 8) {
        const unsigned tag = u16(at);
        if (tag != kUser && tag != kGroup)
            continue;
        const unsigned perm = u16(at + 2) & mask;
        grant.write = grant.write || ((perm & 2) && (perm & 1));
        grant.search = grant.search || (perm & 1);
    }
    return grant;
}

}  // namespace

QString whyOthersCannotWrite(const QString& folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QByteArray path = QFile::encodeName(clean);
    struct stat info;
    if (stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(clean));
    const mode_t mode = info.st_mode;
    const bool groupWrites = (mode & S_IWGRP) && (mode & S_IXGRP);
    const bool othersWrite = (mode & S_IWOTH) && (mode & S_IXOTH);
    if (!groupWrites && !othersWrite && !namedGrant(path).write)
        return QStringLiteral("Only the account that owns the folder %1 can write it.").arg(QDir::toNativeSeparators(clean));
    for (QString above = QFileInfo(clean).path(); ; above = QFileInfo(above).path()) {
        const QByteArray abovePath = QFile::encodeName(above);
        struct stat up;
        if (stat(abovePath.constData(), &up) == 0 && !(up.st_mode & (S_IXGRP | S_IXOTH))
            && !namedGrant(abovePath).search)
            return QStringLiteral("Only the account that owns the folder %1 can open it, so no other account reaches "
                                  "the folders in it.")
                .arg(QDir::toNativeSeparators(above));
        if (QFileInfo(above).path() == above)
            break;
    }
    return QString();
}

}  // namespace zav::sys
