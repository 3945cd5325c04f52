/*
 * Converts between lists of file paths and clipboard mime data. Writing fills both the URL list
 * and the GNOME format from the same URLs; reading prefers the URL list and drops what is not a
 * local file.
 */
#include "platform/sys/Clipboard.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace zav::sys {

namespace {
const QString kGnomeFiles = QStringLiteral("x-special/gnome-copied-files");
}

QMimeData* fileListMimeData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    QByteArray gnome = "copy";
    for (const QString& path : paths) {
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        urls.append(url);
        // The break goes before each URL, so the data has no trailing line break: two files give
        // "copy" and two URL lines.
        gnome += '\n';
        gnome += url.toEncoded();
    }
    data->setUrls(urls);
    data->setData(kGnomeFiles, gnome);
    return data;
}

QStringList fileListFromMimeData(const QMimeData* data)
{
    QStringList files;
    if (!data)
        return files;
    QList<QUrl> urls = data->urls();
    // Only a fallback: with both formats present, reading both would list each file twice.
    if (urls.isEmpty() && data->hasFormat(kGnomeFiles)) {
        const QList<QByteArray> lines = data->data(kGnomeFiles).split('\n');
        // The first line says "copy" or "cut"; the rest are file URLs.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            if (!line.isEmpty())
                urls.append(QUrl::fromEncoded(line));
        }
    }
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

void putFilesOnClipboard(const QStringList& paths)
{
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(fileListMimeData(paths));
}

QStringList filesOnClipboard()
{
    return fileListFromMimeData(QGuiApplication::clipboard()->mimeData());
}

}  // namespace zav::sys
