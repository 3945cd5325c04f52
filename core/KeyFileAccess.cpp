#include "core/KeyFileAccess.h"

#include "core/Globals.h"
#include "platform/config/Stores.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zav {

namespace {

const QString kTitle = QStringLiteral("Zavora - Cipher Key File");
// The preference that remembers the file the Administrator was told about.
const QString kToldKey = QStringLiteral("KeyFileReadableToldFor");

constexpr QFileDevice::Permissions kOthers =
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

}  // namespace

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
