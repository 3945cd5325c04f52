#pragma once

#include <QList>
#include <QString>

class QTextStream;

// What an installation must carry for the program to work: its own files
// (the help guide's contents page, the default report logo) and the
// installation's configuration with the cipher key, readable by this user.
// The program started with --check-installation prints them and exits.
namespace zav {

struct InstalledFile
{
    QString what;  // "Help guide", ...
    QString path;
    bool readable = false;
};

QList<InstalledFile> CheckInstallation();

// One line per file: what, path and "found", "missing" or "not readable";
// the exit status: 0 when every file can be read, 1 otherwise.
int ReportInstallation(QTextStream& out);

}  // namespace zav
