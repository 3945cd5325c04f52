#pragma once

#include <QStringList>

// What the About box's System Info shows: the system, its memory, the Qt
// library and the database, one "Name: value" line each.
namespace zav {

QStringList SystemInfoLines();

// Total and available memory from /proc/meminfo, in kilobytes; -1 when the
// system does not tell.
qint64 TotalMemoryKB();
qint64 AvailableMemoryKB();

}  // namespace zav
