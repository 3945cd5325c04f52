#pragma once

#include <QDateTime>
#include <QString>

namespace zav::sys {

// The login name of the user the process runs as, "" when the system has no
// entry for that user.
QString accountName();

// Seconds that the system time zone is ahead of UTC at the given moment
// (3600 for one hour east; summer time included when it is in force then).
// An invalid moment means now.
int timeZoneOffsetSeconds(const QDateTime& at);

// The system's text for an errno value, such as "No such file or directory".
QString systemErrorText(int error);

}  // namespace zav::sys
