#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

// Thin services over the system: the message log, file dates, in-use and
// presence tests, time zones, system error texts, window translucency and
// topmost placement, and opening files, folders and web addresses.
namespace zav {

// Appends "<short date> <long time>  <text>" to "ZAV Messages.log" in the
// local data folder; any failure is swallowed.
void LogMessage(const QString& text);
QString MessageLogPath();

// "Created" or "LastModified" (exact); True also when a date cannot be read.
bool IsSameFileDate(const QString& kind, const QString& first, const QString& second);

// Stamps a file or folder with a local date-time (now when invalid). The
// system keeps no settable creation time, so the last-access and last-write
// times are set; failures go to the message log.
void SetFileTimes(const QString& path, const QDateTime& localTime = QDateTime());

// -999 missing, -1 held by another program (a lock on it, or an office
// suite's lock file beside it), 0 free.
int GetFileInUseState(const QString& path);

// True when the path, which may hold the wildcards * and ?, finds a file or
// folder.
bool IsFilePresent(const QString& path);

// The same moment in UTC, with the zone's offset in force at that moment.
QDateTime LocalToUTC(const QDateTime& local = QDateTime());
int GetUTCOffsetSeconds();
QString GetSystemErrorText(int code);

inline constexpr int kLwaAlpha = 2;
void SetWindowAlpha(QWidget* window, int alpha, int flags = kLwaAlpha);
// "SET" (exactly) puts the window into the topmost band; any other text takes
// it out.
void SetWindowTopmost(QWidget* window, const QString& mode);

// Show modes; the desktop's handler decides how its window appears.
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;
// Opens a file, folder or web address with the desktop's handler. Programs
// and launchers are refused, and a file no program opens gets a message.
void ShellOpenFile(QWidget* owner, const QString& target, int show = kShowMaximized);

// Shows the folder files were just saved into; where no program shows
// folders, the user is told where the files are, an information, not a
// failure.
void ShowSavedFolder(const QString& folder, const QString& title);

}  // namespace zav
