/*
 * Probes a fixed set of files and prints the result for each. CheckInstallation gathers paths and
 * readability through probe, and ReportInstallation turns them into lines and an exit status.
 */
#include "shell/InstallationCheck.h"

#include "core/ExcelLogo.h"
#include "platform/config/Stores.h"
#include "shell/Help.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace zav {

namespace {

InstalledFile probe(const QString& what, const QString& path)
{
    // A folder at the path does not count as readable, so the report shows it as "not readable"
    // instead of "missing".
    const QFileInfo info(path);
    return {what, QDir::toNativeSeparators(path), info.isFile() && info.isReadable()};
}

}  // namespace

QList<InstalledFile> CheckInstallation()
{
    return {probe(QStringLiteral("Help guide"), HelpGuideFile()),
            probe(QStringLiteral("Report logo"), DefaultReportLogo()),
            probe(QStringLiteral("Installation configuration"), config::installationFileToRead())};
}

int ReportInstallation(QTextStream& out)
{
    int status = 0;
    for (const InstalledFile& file : CheckInstallation()) {
        const QString state = file.readable                 ? QStringLiteral("found")
                              : QFileInfo::exists(file.path) ? QStringLiteral("not readable")
                                                             : QStringLiteral("missing");
        out << file.what << ": " << file.path << " (" << state << ")\n";
        // The loop goes on after a failure, so every file gets its line.
        if (!file.readable)
            status = 1;
    }
    out.flush();
    return status;
}

}  // namespace zav
