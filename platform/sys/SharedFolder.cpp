/*
 * Tells from mode bits and ACL entries who can reach and write a folder, and gives a new folder
 * the group and mode of a model. The questions about other accounts share one climb towards "/",
 * keepingOthersOutFrom(), while the one about this account asks the kernel through access(). Where
 * the answer is text, empty means no obstacle was found. Only takeGroupAndModeOf() changes
 * anything on disk.
 */
#include "platform/sys/SharedFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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

// Collects the rights of all named entries together. When getxattr() fails, as for a folder
// without an ACL or one with more than the 64 entries the buffer takes, that counts as no grant.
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
    // Without a mask entry, 7 lets every right through. The mask is looked up first because it
    // limits the named entries: rwx (7) under a mask of r-x (5) leaves 5, which is search but no
    // write.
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
        // Making a file needs write and search together, so both must come from one entry.
        grant.write = grant.write || ((perm & 2) && (perm & 1));
        grant.search = grant.search || (perm & 1);
    }
    return grant;
}

QString keepingOthersOutFrom(const QString& start)
{
    for (QString above = start;; above = QFileInfo(above).path()) {
        const QByteArray abovePath = QFile::encodeName(above);
        struct stat up;
        // A folder at 0700 without an ACL stops others, one at 0710 does not. A folder that stat()
        // cannot read is passed over, not reported.
        if (stat(abovePath.constData(), &up) == 0 && !(up.st_mode & (S_IXGRP | S_IXOTH))
            && !namedGrant(abovePath).search)
            return above;
        if (QFileInfo(above).path() == above)
            break;
    }
    return QString();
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
    // The climb starts at the parent, as the folder itself has just passed a stricter test.
    if (const QString above = keepingOthersOutFrom(QFileInfo(clean).path()); !above.isEmpty())
        return QStringLiteral("Only the account that owns the folder %1 can open it, so no other account reaches "
                              "the folders in it.")
            .arg(QDir::toNativeSeparators(above));
    return QString();
}

QString folderKeepingOthersOut(const QString& folder)
{
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(existing).isDir() && QFileInfo(existing).path() != existing)
        existing = QFileInfo(existing).path();
    // Unlike whyOthersCannotWrite(), this tests the starting folder too, since new folders would
    // be made inside it.
    return keepingOthersOutFrom(existing);
}

}  // namespace zav::sys

namespace zav::sys {

bool takeGroupAndModeOf(const QString& folder, const QString& like)
{
    const QByteArray made = QFile::encodeName(folder);
    struct stat model;
    struct stat now;
    // lstat() does not follow a link, so a link standing at `folder` is refused rather than
    // changed.
    if (stat(QFile::encodeName(like).constData(), &model) != 0 || lstat(made.constData(), &now) != 0
        || !S_ISDIR(now.st_mode))
        return false;
    // The group goes first: for an unprivileged account outside the folder's group, chmod()
    // silently drops the set-group-id bit. The owner id -1 leaves the owner alone.
    if (now.st_gid != model.st_gid)
        (void)chown(made.constData(), uid_t(-1), model.st_gid);  // only where this account may
    const mode_t wanted = model.st_mode & (S_ISGID | S_ISVTX | 0777);
    if (chmod(made.constData(), wanted) != 0)
        return false;
    // Read back because chmod() can report success and still leave that bit out.
    return stat(made.constData(), &now) == 0 && (now.st_mode & 07777) == wanted;
}

namespace {

// The fields of a line of /etc/fstab or /proc/self/mountinfo use "\040"
// for a blank and the like.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool octal = false;
        // Turns the four characters \040 into one blank (octal 40 is 32); an escape that is cut
        // short, not octal, 0 or above 255 stays as written.
        const int code = i + 3 < field.size() && field.at(i) == '\\' ? field.mid(i + 1, 3).toInt(&octal, 8) : 0;
        if (octal && code > 0 && code < 256) {
            out += char(code);
            i += 3;
        } else {
            out += field.at(i);
        }
    }
    return QDir::cleanPath(QFile::decodeName(out));
}

QStringList mountPointsIn(const QString& table, int field)
{
    QFile file(table);
    QStringList points;
    if (!file.open(QIODevice::ReadOnly))
        return points;
    // Both tables are small; a bound keeps a strange one from costing much.
    for (int lines = 0; lines < 10000 && !file.atEnd(); ++lines) {
        const QByteArray line = file.readLine(16384).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        // `field` counts from 0. A swap line of fstab, with "none" in this place, is dropped by
        // the '/' test.
        if (fields.size() > field && fields.at(field).startsWith('/'))
            points << unescapeMountField(fields.at(field));
    }
    return points;
}

bool holds(const QString& mountPoint, const QString& path)
{
    // The added '/' keeps /mnt/data from holding /mnt/database; "/" needs its own case, as "//"
    // would match no clean path.
    return path == mountPoint || mountPoint == QLatin1String("/") || path.startsWith(mountPoint + QLatin1Char('/'));
}

}  // namespace

QString unmountedShareFor(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList mounted = mountPointsIn(QStringLiteral("/proc/self/mountinfo"), 4);
    for (const QString& point : mountPointsIn(QStringLiteral("/etc/fstab"), 1))
        if (point != QLatin1String("/") && holds(point, clean) && !mounted.contains(point))
            return point;
    return QString();
}

}  // namespace zav::sys

namespace zav::sys {

QString whyThisAccountCannotWrite(const QString& folder)
{
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(existing).exists() && QFileInfo(existing).path() != existing)
        existing = QFileInfo(existing).path();
    const QByteArray path = QFile::encodeName(existing);
    if (access(path.constData(), W_OK | X_OK) == 0)
        return QString();
    const QString shown = QDir::toNativeSeparators(existing);
    // The single arg() call fills all three %1 marks. In the command, 2775 makes new entries
    // inherit the folder's group.
    return QStringLiteral("Your account cannot write the folder %1, so no file can be kept there.\r\n\r\n"
                          "Please ask your Administrator to let the group of all Zavora users write it, for example:\r\n"
                          "chgrp -R <group> \"%1\" && find \"%1\" -type d -exec chmod 2775 {} +")
        .arg(shown);
}

}  // namespace zav::sys
