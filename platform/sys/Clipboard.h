#pragma once

#include <QStringList>

class QMimeData;

// A list of files on the clipboard, in the forms file managers paste from:
// text/uri-list and x-special/gnome-copied-files ("copy" then one file URL
// per line).
namespace zav::sys {

// New mime data holding the files (absolute paths); the caller owns it.
QMimeData* fileListMimeData(const QStringList& paths);
// The local files named by mime data: its URL list, else a GNOME file list.
QStringList fileListFromMimeData(const QMimeData* data);

void putFilesOnClipboard(const QStringList& paths);
QStringList filesOnClipboard();

}  // namespace zav::sys
