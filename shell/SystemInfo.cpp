/*
 * Collects one text line each for the program version, system, kernel, architecture, computer
 * name, memory, Qt and database. Figures that cannot be had become words in the list, so one
 * failing source does not cost the other lines: a negative memory value turns into "unknown", and
 * the database line reports a closed connection or a failed query in its own text.
 */
#include "shell/SystemInfo.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/StartUp.h"
#include "platform/db/Connection.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>

#include <exception>

namespace zav {

namespace {

qint64 memInfo(const char* key)
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // The colon makes the key match as a whole name, not as the beginning of a longer one.
    const QString prefix = QString::fromLatin1(key) + QLatin1Char(':');
    static const QRegularExpression number(QStringLiteral("(\\d+)"));
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine());
        if (line.startsWith(prefix)) {
            const auto match = number.match(line);
            return match.hasMatch() ? match.captured(1).toLongLong() : -1;
        }
    }
    return -1;
}

QString kilobytes(qint64 kb)
{
    // The division drops the remainder, so 2047 kB shows as 1 MB and anything under 1024 kB as 0
    // MB.
    return kb < 0 ? QStringLiteral("unknown") : QLocale().toString(kb / 1024) + QStringLiteral(" MB");
}

QString databaseLine()
{
    db::Connection& conn = gMainConnection();
    if (!conn.isOpen())
        return QStringLiteral("not connected");
    try {
        // The two engines report their version through different statements. Any engine other than
        // PostgreSQL is queried and labelled as SQLite.
        const bool server = conn.engine() == db::Engine::PostgreSQL;
        const db::RowSet rows =
            conn.select(server ? QStringLiteral("SHOW server_version") : QStringLiteral("SELECT sqlite_version()"));
        const QString version = rows.rowCount() > 0 ? rows.cells.front().toString() : QString();
        return (server ? QStringLiteral("PostgreSQL ") : QStringLiteral("SQLite ")) + version +
               (gServerName.isEmpty() ? QString() : QStringLiteral(" (") + gServerName + QLatin1Char(')'));
    } catch (const std::exception&) {
        // A query that throws is answered here, so the caller still gets its full list.
        return QStringLiteral("unknown");
    }
}

}  // namespace

qint64 TotalMemoryKB()
{
    return memInfo("MemTotal");
}

qint64 AvailableMemoryKB()
{
    return memInfo("MemAvailable");
}

QStringList SystemInfoLines()
{
    return {QStringLiteral("Zavora: ") + GetVersionText(),
            QStringLiteral("Operating system: ") + QSysInfo::prettyProductName(),
            QStringLiteral("Kernel: ") + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion(),
            QStringLiteral("Architecture: ") + QSysInfo::currentCpuArchitecture(),
            QStringLiteral("Computer name: ") + QSysInfo::machineHostName(),
            QStringLiteral("Memory: ") + kilobytes(TotalMemoryKB()),
            QStringLiteral("Memory available: ") + kilobytes(AvailableMemoryKB()),
            QStringLiteral("Qt: ") + QString::fromLatin1(qVersion()),
            QStringLiteral("Database: ") + databaseLine()};
}

}  // namespace zav
