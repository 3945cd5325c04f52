/*
 * Builds a temporary folder tree for each TempHome and points HOME and the XDG variables at it;
 * currentHome() hands out the one made last. The folder goes with dir_, but the destructor leaves
 * the variables as they are until another TempHome sets them.
 */
#include "support/TempHome.h"

#include <QDir>
#include <QStandardPaths>
#include <cstdlib>

namespace zavtest {

namespace {
TempHome* g_current = nullptr;

void setEnv(const char* name, const QString& value)
{
    qputenv(name, value.toLocal8Bit());
}
}  // namespace

TempHome::TempHome() : dir_(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zavtest-XXXXXX")))
{
    const QString root = dir_->path();
    for (const char* sub : {"data", "config", "cache", "state", "runtime", "Documents", "shared"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // Qt expects the runtime folder to be open to its owner alone.
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setEnv("HOME", root);
    setEnv("XDG_DATA_HOME", root + QStringLiteral("/data"));
    setEnv("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
    setEnv("XDG_CACHE_HOME", root + QStringLiteral("/cache"));
    setEnv("XDG_STATE_HOME", root + QStringLiteral("/state"));
    setEnv("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
    // The system-wide search paths lead to an empty folder, so data and settings installed on the
    // machine are not found.
    setEnv("XDG_DATA_DIRS", root + QStringLiteral("/shared"));
    setEnv("XDG_CONFIG_DIRS", root + QStringLiteral("/shared"));
    setEnv("XDG_DOCUMENTS_DIR", root + QStringLiteral("/Documents"));
    g_current = this;
}

TempHome::~TempHome()
{
    // A newer home that has taken over stays registered.
    if (g_current == this)
        g_current = nullptr;
}

QString TempHome::path() const { return dir_->path(); }
QString TempHome::dataHome() const { return dir_->path() + QStringLiteral("/data"); }
QString TempHome::configHome() const { return dir_->path() + QStringLiteral("/config"); }

TempHome& currentHome()
{
    if (!g_current)
        std::abort();
    return *g_current;
}

}  // namespace zavtest
