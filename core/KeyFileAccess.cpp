#include "core/KeyFileAccess.h"

#include "core/Globals.h"
#include "platform/config/Locations.h"
#include "platform/config/Stores.h"
#include "platform/sys/System.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav {

namespace {

const QString kTitle = QStringLiteral("Zavora - Cipher Key File");
// The preference that remembers the file the Administrator was told about.
const QString kToldKey = QStringLiteral("KeyFileReadableToldFor");

constexpr QFileDevice::Permissions kOthers =
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The group the installations lay the key file down for.
const QString kKeyGroup = QStringLiteral("zavora");

QString groupName(gid_t gid)
{
    const struct group* g = ::getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

QString ownerName(uid_t uid)
{
    const struct passwd* p = ::getpwuid(uid);
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(uid);
}

// The first folder on the way to `path` that this account may not pass.
QString blockingFolder(const QString& path)
{
    QString folder;
    const QStringList parts = QFileInfo(path).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        folder += QLatin1Char('/') + part;
        if (::access(QFile::encodeName(folder).constData(), X_OK) != 0)
            return folder;
    }
    return QString();
}

}  // namespace

QString KeyFileUnreadable()
{
    QStringList candidates;
    for (const QString& dir : config::sharedDataDirs())
        candidates << dir + QStringLiteral("/ORX/Zavora/Zavora.conf");
    candidates << config::installationFilePath();
    const QString account = sys::accountName();
    const QString lead = QStringLiteral("The cipher key file of this installation cannot be read by your account (%1):"
                                        "\r\n%2\r\n\r\n");
    for (const QString& path : candidates) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::stat(native.constData(), &st) != 0) {
            if (errno != EACCES)
                continue;
            const QString folder = blockingFolder(path);
            return lead.arg(account, path)
                + QStringLiteral("The folder %1 does not let your account through to it. Please ask your ZAV "
                                 "Administrator to run:\r\nsudo chmod go+x \"%1\"")
                      .arg(folder.isEmpty() ? QFileInfo(path).absolutePath() : folder);
        }
        if (!S_ISREG(st.st_mode))
            continue;
        if (::access(native.constData(), R_OK) == 0)
            return QString();
        const QString group = groupName(st.st_gid);
        // A group of its own owner's (or root's) is no group to join: the
        // file is given to the program's group first.
        if (st.st_gid == 0 || group == ownerName(st.st_uid)) {
            const QString makeGroup = ::getgrnam(kKeyGroup.toLocal8Bit().constData())
                                          ? QString()
                                          : QStringLiteral("sudo addgroup --system %1\r\n").arg(kKeyGroup);
            return lead.arg(account, path)
                + QStringLiteral("Only its owner %1 may read it. Please ask your ZAV Administrator to give it to the "
                                 "group of Zavora's users and your account to that group:\r\n%5"
                                 "sudo chgrp %2 \"%3\" && sudo chmod 0640 \"%3\"\r\nsudo adduser %4 %2\r\n"
                                 "then log out and in again before you start Zavora.")
                      .arg(ownerName(st.st_uid), kKeyGroup, path, account, makeGroup);
        }
        return lead.arg(account, path)
            + QStringLiteral("It is readable by its owner and the group %1 only. Please ask your ZAV Administrator to "
                             "add your account to that group:\r\nsudo adduser %2 %1\r\nthen log out and in again "
                             "before you start Zavora.")
                  .arg(group, account);
    }
    return QString();
}

bool KeyFileReadableByOthers(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && (QFile::permissions(path) & QFileDevice::ReadOther);
}

bool TightenKeyFile(const QString& path)
{
    const QFileDevice::Permissions now = QFile::permissions(path);
    return QFile::setPermissions(path, now & ~kOthers) && !(QFile::permissions(path) & kOthers);
}

void CheckKeyFileAccess(const QString& path, int accessLevel)
{
    if (accessLevel != kLevelAdministrator || !KeyFileReadableByOthers(path))
        return;
    const QString canonical = QFileInfo(path).absoluteFilePath();
    if (config::preference(kToldKey) == canonical)
        return;
    config::setPreference(kToldKey, canonical);
    const QString shown = QDir::toNativeSeparators(canonical);
    if (ui::msgBox(QStringLiteral("The file that holds the cipher key of this installation can be read by every user "
                                  "of this computer:\r\n%1\r\n\r\nWith the key, anyone could read the user names and "
                                  "e-mail addresses stored enciphered. Do you want Zavora to make the file readable "
                                  "by its owner and group only?")
                       .arg(shown),
                   ui::Buttons::YesNo, ui::Icon::Exclamation, kTitle)
        != ui::Answer::Yes)
        return;
    if (!TightenKeyFile(path))
        ui::msgBox(QStringLiteral("The rights of the file could not be changed by your account. Please have the "
                                  "owner of the file run:\r\nchmod o-rwx \"%1\"")
                       .arg(shown),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, kTitle);
}

}  // namespace zav
