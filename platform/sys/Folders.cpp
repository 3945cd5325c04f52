/*
 * Resolves the special folders on each call, from the config module, Qt or the program's own
 * place; only the override set by setProgramDataFolder() is kept between calls.
 */
#include "platform/sys/Folders.h"

#include "platform/config/Locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace zav::sys {

QString appData() { return config::appDataHome(); }

QString commonAppData() { return config::commonAppDataHome(); }

QString documents()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

QString programFolder() { return QDir::cleanPath(QCoreApplication::applicationDirPath()); }

namespace {

QString& dataFolderOverride()
{
    // One string for the whole process, built at first use and shared by reader and setter without
    // a lock.
    static QString folder;
    return folder;
}

}  // namespace

QString programDataFolder()
{
    if (!dataFolderOverride().isEmpty())
        return dataFolderOverride();
    // The build places the data as the installation does, relative to the
    // program (ZAV_DATA_FROM_PROGRAM, from the install folders).
    return QDir::cleanPath(programFolder() + QStringLiteral("/" ZAV_DATA_FROM_PROGRAM));
}

void setProgramDataFolder(const QString& folder)
{
    // The empty text is stored as it is, since programDataFolder() takes it to mean no override.
    dataFolderOverride() = folder.isEmpty() ? folder : QDir::cleanPath(folder);
}

QString tempFolder() { return QDir::cleanPath(QDir::tempPath()); }

}  // namespace zav::sys
