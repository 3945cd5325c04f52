/*
 * Asks the system for the user's login name, the time zone's offset and the wording of an errno
 * value; the three functions are independent and keep no state.
 */
#include "platform/sys/System.h"

#include "platform/sys/Clock.h"

#include <QTimeZone>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace zav::sys {

QString accountName()
{
    // This size is only a first guess, and sysconf gives -1 when it has none to offer. The loop
    // below doubles the buffer for as long as the entry does not fit.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd entry{};
    passwd* result = nullptr;
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!result || !result->pw_name)
        return QStringLiteral("");
    // pw_name points into the local buffer, so its text is copied into a QString before returning.
    return QString::fromLocal8Bit(result->pw_name);
}

int timeZoneOffsetSeconds(const QDateTime& at)
{
    return QTimeZone::systemTimeZone().offsetFromUtc(at.isValid() ? at : sys::now());
}

QString systemErrorText(int error)
{
    char buffer[256];
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("");
}

}  // namespace zav::sys
