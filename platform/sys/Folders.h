#pragma once

#include <QString>

// The special folders, resolved at every call from the XDG variables of that
// moment (so tests can point them at a temporary home). Paths carry no
// trailing '/' and the folders are not created here.
namespace zav::sys {

// The user's application-data folder: $XDG_DATA_HOME (~/.local/share).
QString appData();

// The machine's application-data folder: the first writable folder of
// $XDG_DATA_DIRS, or <appData>/CommonAppData when none is writable.
QString commonAppData();

// The user's documents folder (~/Documents or the XDG user folder).
QString documents();

// The folder that holds the running program.
QString programFolder();

// The folder of the program's own files (help guide, graphic files, blank
// office templates): share/zavora beside the program's folder, so that an
// installed program (<prefix>/bin) and a built one (<build>/app) find theirs
// alike. setProgramDataFolder points it elsewhere ("" goes back), for tests.
QString programDataFolder();
void setProgramDataFolder(const QString& folder);

// The system's folder for temporary files ($TMPDIR or /tmp).
QString tempFolder();

}  // namespace zav::sys
