#include "platform/config/Stores.h"

#include "platform/config/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav::config {

namespace {

const QString kEmpty = QStringLiteral("");

// '/' and '\' are QSettings' group separators: such a name would land in
// another section than the one asked for.
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool sectionedKey(const QString& key)
{
    if (key.isEmpty() || key.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = key.split(QLatin1Char('/'));
    return parts.size() <= 2 && !parts.contains(QString());
}

QString readValue(const QString& path, const QString& group, const QString& key)
{
    if (!QFileInfo::exists(path))
        return kEmpty;
    QSettings store(path, QSettings::IniFormat);
    if (!group.isEmpty())
        store.beginGroup(group);
    const QVariant value = store.value(key);
    // Only text counts, as only string values did in the registry.
    if (value.typeId() != QMetaType::QString)
        return kEmpty;
    return value.toString();
}

bool writeValue(const QString& path, const QString& group, const QString& key, const QString& value)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSettings store(path, QSettings::IniFormat);
    if (!group.isEmpty())
        store.beginGroup(group);
    store.setValue(key, value.isNull() ? kEmpty : value);
    if (!group.isEmpty())
        store.endGroup();
    store.sync();
    return store.status() == QSettings::NoError;
}

QString orxFile(const QString& fileName)
{
    return configHome() + QStringLiteral("/ORX/") + fileName;
}

}  // namespace

QString userStorePath() { return orxFile(QStringLiteral("Zavora.conf")); }
QString siblingUserStorePath() { return orxFile(QStringLiteral("Nerova.conf")); }
QString preferenceStorePath() { return orxFile(QStringLiteral("Zavora Preferences.conf")); }

QString installationFilePath()
{
    return commonAppDataHome() + QStringLiteral("/ORX/Zavora/Zavora.conf");
}

QString installationFileToRead()
{
    // An administrator may have installed the file in a shared data folder
    // that the user cannot write; the first one that holds it counts.
    for (const QString& dir : sharedDataDirs()) {
        const QString candidate = dir + QStringLiteral("/ORX/Zavora/Zavora.conf");
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return installationFilePath();
}

QString userValue(const QString& name)
{
    return plainName(name) ? readValue(userStorePath(), QString(), name) : kEmpty;
}

bool setUserValue(const QString& name, const QString& value)
{
    return plainName(name) && writeValue(userStorePath(), QString(), name, value);
}

QString siblingUserValue(const QString& name)
{
    return plainName(name) ? readValue(siblingUserStorePath(), QString(), name) : kEmpty;
}

QString preference(const QString& key, const QString& section)
{
    if (!plainName(key) || !plainName(section))
        return kEmpty;
    return readValue(preferenceStorePath(), section, key);
}

bool setPreference(const QString& key, const QString& value, const QString& section)
{
    return plainName(key) && plainName(section) && writeValue(preferenceStorePath(), section, key, value);
}

QString installationValue(const QString& key)
{
    return sectionedKey(key) ? readValue(installationFileToRead(), QString(), key) : kEmpty;
}

bool setInstallationValue(const QString& key, const QString& value)
{
    if (!sectionedKey(key))
        return false;
    const QString path = installationFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray native = QFile::encodeName(path);
    // Made before the first value goes in, so the file is never readable by
    // others, not even for a moment; a rewrite keeps the file's permissions.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0640);
    if (fd < 0)
        return false;
    const bool restricted = ::fchmod(fd, 0640) == 0;
    ::close(fd);
    if (!restricted)
        return false;
    return writeValue(path, QString(), key, value) && ::chmod(native.constData(), 0640) == 0;
}

}  // namespace zav::config
