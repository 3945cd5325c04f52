#pragma once

#include <QString>

// Opens a local file, a folder or a web address with the desktop's handler
// for it, as a double-click in the file manager would. Nothing is ever run
// directly: programs, launchers (.desktop files) and addresses other than
// http/https are refused.
namespace zav::sys {

enum class OpenResult {
    Opened,     // handed to the desktop's handler
    Refused,    // a program, a launcher, an unsafe address or an empty target
    NoHandler,  // the desktop has nothing that opens it
    Missing,    // a local file or folder that does not exist
};

// `target` is a local path (absolute, or relative to the working folder), a
// file: URL, an http/https address, or an address beginning "www." (opened
// as https).
OpenResult shellOpen(const QString& target);

// What the user is told when shellOpen gave `result` for `target`: "" for
// Opened; the others name the target on a second line.
QString openFailureText(OpenResult result, const QString& target);

}  // namespace zav::sys
