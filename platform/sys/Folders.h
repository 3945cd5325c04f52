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

// The system's folder for temporary files ($TMPDIR or /tmp).
QString tempFolder();

}  // namespace zav::sys
