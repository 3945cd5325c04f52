/*
 * Hands a path or web address to the desktop's own handler, after sorting out what it will not
 * open. shellOpen() chooses between openLocal() and openAddress() from the form of the text, and
 * both end in QDesktopServices::openUrl() or in an OpenResult that says why not. openFailureText()
 * turns that result into words.
 */
#include "platform/sys/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sys/stat.h>

namespace zav::sys {

namespace {

bool isLauncher(const QString& path)
{
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

OpenResult openLocal(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return OpenResult::Missing;
    const QString absolute = info.absoluteFilePath();
    // Folders skip these tests, as their execute bits only mean search.
    if (!info.isDir()) {
        // stat() follows links, so a link to a program counts as the program.
        struct stat st{};
        if (::stat(QFile::encodeName(absolute).constData(), &st) != 0)
            return OpenResult::Missing;
        if (S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
            return OpenResult::Refused;
        // A launcher needs no execute bit, so it is known by its name; the canonical path catches
        // a link of another name that leads to one.
        if (isLauncher(absolute) || isLauncher(info.canonicalFilePath()))
            return OpenResult::Refused;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)) ? OpenResult::Opened : OpenResult::NoHandler;
}

OpenResult openAddress(const QString& text)
{
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // A host is required, so "http:page" is refused, and so is "mailto:" for its scheme.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return OpenResult::Refused;
    return QDesktopServices::openUrl(url) ? OpenResult::Opened : OpenResult::NoHandler;
}

}  // namespace

OpenResult shellOpen(const QString& target)
{
    // A local path is taken as it is; only an address is trimmed.
    const QString text = target.trimmed();
    if (text.isEmpty())
        return OpenResult::Refused;
    if (target.startsWith(QLatin1Char('/')))
        return openLocal(target);
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return openAddress(QStringLiteral("https://") + text);

    // A scheme of two letters or more; a one-letter one would be a drive.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch match = scheme.match(text);
    // "notes.txt" has no scheme and is looked up from the working directory, while
    // "report:final.txt" reads as the scheme "report" and ends refused in openAddress().
    if (!match.hasMatch())
        return openLocal(target);
    if (match.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
        const QUrl url(text, QUrl::TolerantMode);
        // A file address that names a host is refused; one without goes through the same tests as
        // a plain path.
        if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
            return OpenResult::Refused;
        return openLocal(url.toLocalFile());
    }
    return openAddress(text);
}

QString openFailureText(OpenResult result, const QString& target)
{
    switch (result) {
    case OpenResult::Opened: return {};
    case OpenResult::NoHandler: return QStringLiteral("No program is set up to open this file:\r\n") + target;
    case OpenResult::Refused:
        return QStringLiteral("Zavora does not start programs or open this kind of address:\r\n") + target;
    case OpenResult::Missing: return QStringLiteral("The file could not be found:\r\n") + target;
    }
    return {};
}

}  // namespace zav::sys
