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

QString tempFolder() { return QDir::cleanPath(QDir::tempPath()); }

}  // namespace zav::sys
