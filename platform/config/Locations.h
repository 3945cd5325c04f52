#pragma once

#include <QString>
#include <QStringList>

// Where the configuration stores live. Every path is resolved when asked for,
// from the XDG variables of that moment, and carries no trailing '/'.
namespace zav::config {

// The per-user configuration folder ($XDG_CONFIG_HOME, normally ~/.config).
QString configHome();

// The per-user data folder ($XDG_DATA_HOME, normally ~/.local/share).
QString appDataHome();

// The absolute folders of $XDG_DATA_DIRS (its default when unset), in order.
QStringList sharedDataDirs();
// The machine-wide data folder: the first writable folder of $XDG_DATA_DIRS,
// or <appDataHome>/CommonAppData when none of them is writable.
QString commonAppDataHome();

}  // namespace zav::config
