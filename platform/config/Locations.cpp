/*
 * Resolves the folders for configuration and data from the environment at each call. The
 * machine-wide choice walks the shared folders in order and falls back to the user's own data
 * folder.
 */
#include "platform/config/Locations.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace zav::config {

namespace {
QString clean(const QString& path)
{
    // An empty location stays empty; cleaning drops a trailing '/'.
    return path.isEmpty() ? path : QDir::cleanPath(path);
}
}  // namespace

QString configHome()
{
    return clean(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString appDataHome()
{
    return clean(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QStringList sharedDataDirs()
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // A variable set to nothing counts as unset.
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList result;
    for (const QString& entry : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Relative entries are invalid by the XDG rules and ignored.
        if (QDir::isAbsolutePath(entry))
            result << QDir::cleanPath(entry);
    }
    return result;
}

QString commonAppDataHome()
{
    for (const QString& dir : sharedDataDirs()) {
        // Making an entry in a folder takes both write and search permission.
        if (QFileInfo(dir).isDir() && ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0)
            return dir;
    }
    // Only the path is formed here; the folder may not exist yet.
    return appDataHome() + QStringLiteral("/CommonAppData");
}

}  // namespace zav::config
