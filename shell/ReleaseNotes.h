#pragma once

#include <QString>
#include <QStringList>

// The release notes of What's New: one document per release, shown as
// formatted text and saved as rich text (RTF) or plain text.
namespace zav {

// The list entries, oldest first: "Release 3.1 -  Build 3.1.3" and the
// running build's "Release 3.2 -  Build <version>.30".
QStringList ReleaseNoteTitles();

// The notes of release n (the list entry's index) as HTML, RTF and text.
QString ReleaseNotesHtml(int release);
QString ReleaseNotesRtf(int release);
QString ReleaseNotesText(int release);

// The proposed file name: "Zavora - Whats New in " + the entry with every
// "." turned into "_".
QString ReleaseNotesFileName(int release);

// A file name given in the save box with the extension of the filter chosen
// there (1 ".rtf", 2 ".txt") added unless it ends in it already (any case);
// and whether it is saved as plain text.
QString ReleaseNotesTargetPath(const QString& chosen, int filterIndex);
bool SavesAsPlainText(const QString& path);

// The free space a save needs, and the test of a drive's free bytes against
// it (kilobytes rounded to a whole number).
inline constexpr qint64 kSaveMinimumKB = 50000;
bool EnoughFreeSpace(qint64 bytesAvailable);

// The text turned into RTF: \, { and } escaped, characters beyond ASCII as
// \uN? escapes, line breaks as \line.
QString RtfText(const QString& text);

}  // namespace zav
