/*
 * Gives the program its small file, time and window services: the message log, file dates,
 * presence and in-use checks, conversion to UTC, and opening files or folders. Most are thin
 * layers over the sys functions that settle what happens on empty or invalid input. Failures are
 * either logged through LogMessage, told in a box or turned into a return value, depending on the
 * function.
 */
#include "core/FileServices.h"

#include "core/AccessRights.h"
#include "core/Globals.h"
#include "platform/config/Ansi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileTimes.h"
#include "platform/sys/Shell.h"
#include "platform/sys/System.h"
#include "platform/sys/Window.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zav {

QString MessageLogPath()
{
    // Joined without a separator, so gAppDataPath has to end in "/".
    return gAppDataPath + QStringLiteral("ORX/Zavora/ZAV Messages.log");
}

void LogMessage(const QString& text)
{
    if (gAppDataPath.isEmpty())
        return;
    QFile log(MessageLogPath());
    // Append creates a missing log file but not its folder; when opening fails, the message is
    // dropped silently.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QLocale locale;
    const QDateTime now = sys::now();
    const QString line = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(now.time(), QLocale::LongFormat) + QStringLiteral("  ") + text +
                         QStringLiteral("\r\n");
    log.write(ansi::encode(line));
}

bool IsSameFileDate(const QString& kind, const QString& first, const QString& second)
{
    QDateTime a, b;
    if (kind == QLatin1String("Created")) {
        a = sys::birthTime(first);
        b = sys::birthTime(second);
    } else if (kind == QLatin1String("LastModified")) {
        a = sys::lastModified(first);
        b = sys::lastModified(second);
    } else {
        return false;
    }
    // A date that cannot be read counts as equal, so a caller that copies on a difference, as
    // RefreshReportLogo does, leaves the file alone. An unknown kind gives false instead.
    if (!a.isValid() || !b.isValid())
        return true;
    return a == b;
}


void SetFileTimes(const QString& path, const QDateTime& localTime)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // An invalid time stands for the present moment.
    const QDateTime when = localTime.isValid() ? localTime : sys::now();
    // A year of 1600 or earlier is refused: the log gets EINVAL and the file keeps its times.
    if (!when.isValid() || when.date().year() < 1601) {
        LogMessage(QStringLiteral("SystemTime Error(%1)  %2").arg(EINVAL).arg(GetSystemErrorText(EINVAL)));
        return;
    }
    const sys::SysResult result = sys::setFileTimes(path, when, when);
    if (!result.ok())
        LogMessage(QStringLiteral("SetTime Error(%1)  %2").arg(result.error).arg(result.text));
}

// Returns -999 when the file is absent, -1 when it is in use or cannot be opened, and 0 when it is
// free. The answer holds only for that moment, as another process may take the file right after.
int GetFileInUseState(const QString& path)
{
    if (!IsFilePresent(path))
        return -999;
    const QFileInfo info(path);
    // An office suite marks an open document with a lock file beside it.
    const QString lockFile = info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#');
    // For /data/Plan.ods this looks for /data/.~lock.Plan.ods#.
    if (QFileInfo::exists(lockFile))
        return -1;
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int state = 0;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // F_GETLK takes no lock; it only reports one that would conflict. Asking for a write lock
    // makes another process's read lock count too, and the zero length covers the whole file.
    // F_UNLCK coming back means no conflict.
    if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        state = -1;
    if (state == 0) {
        // On Linux flock locks are separate from the fcntl ones, so both are tried. LOCK_NB fails
        // at once instead of waiting, and a lock gained here is given back immediately.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            state = -1;
        else
            ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return state;
}

bool IsFilePresent(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        return info.exists();
    // Only * and ? are wildcards, as in the system's file search: a "[" in a
    // file name stands for itself.
    QString pattern = name;
    // "[[]" is a set holding only "[", so "a[1]*.txt" becomes "a[[]1]*.txt" and still finds
    // "a[1]b.txt".
    pattern.replace(QLatin1Char('['), QStringLiteral("[[]"));
    const QDir folder = info.dir();
    // Folders and hidden entries count as well. QDir matches this pattern without regard to case,
    // while a plain name above follows the file system's own rule.
    return !folder.entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

QDateTime LocalToUTC(const QDateTime& local)
{
    const QDateTime at = local.isValid() ? local : sys::now();
    // Only the date and clock reading are taken over; they are read as local time whatever time
    // zone the argument carried.
    const QDateTime wall(at.date(), at.time(), Qt::LocalTime);
    // The offset in force at that moment, taken off the wall-clock reading;
    // shifting the local moment itself would land in the other offset near a
    // change of summer time.
    const int offset = sys::timeZoneOffsetSeconds(wall);
    // With an offset of 7200 seconds, a wall clock of 14:00 gives 12:00 UTC.
    return QDateTime(wall.date(), wall.time(), Qt::UTC).addSecs(-offset);
}

int GetUTCOffsetSeconds()
{
    return sys::timeZoneOffsetSeconds(sys::now());
}

QString GetSystemErrorText(int code)
{
    return sys::systemErrorText(code);
}


void SetWindowAlpha(QWidget* window, int alpha, int flags)
{
    if (window && (flags & kLwaAlpha))
        sys::setWindowAlpha(window, alpha);
}


void SetWindowTopmost(QWidget* window, const QString& mode)
{
    // The comparison is exact: any mode other than "SET", even "set", turns topmost off.
    if (window)
        sys::setTopmost(window, mode == QLatin1String("SET"));
}

void ShowSavedFolder(const QString& folder, const QString& title)
{
    const sys::OpenResult opened = sys::shellOpen(folder);
    // When the folder exists but could not be opened, the box below gives its path so that the
    // user can still find the documents.
    if (opened == sys::OpenResult::Opened || opened == sys::OpenResult::Missing)
        return;
    ui::msgBox(QStringLiteral("The documents were saved in the folder:\r\n") +
                   QDir::toNativeSeparators(QDir::cleanPath(folder)),
               ui::Buttons::OKOnly, ui::Icon::Information, title);
}

void ShellOpenFile(QWidget*, const QString& target, int)
{
    const sys::OpenResult result = sys::shellOpen(target);
    // A missing file says nothing, as before: nothing to open.
    if (result == sys::OpenResult::Opened || result == sys::OpenResult::Missing)
        return;
    // Having no program for the file type is shown as information, other failures as a warning.
    ui::msgBox(sys::openFailureText(result, target), ui::Buttons::OKOnly,
               result == sys::OpenResult::NoHandler ? ui::Icon::Information : ui::Icon::Exclamation,
               QStringLiteral("ZAV - Open File"));
}

}  // namespace zav
