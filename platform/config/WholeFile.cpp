/*
 * Writes a file through QSaveFile so that the old one stays until the new one is complete. The
 * whole-array form is a thin source of pieces for the streaming form, which pulls, writes and
 * finally commits. Every earlier way out cancels the temporary file.
 */
#include "platform/config/WholeFile.h"

#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace zav::config {

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // Captured by reference, which holds because the source is called only before the call below
    // returns.
    qint64 given = 0;
    return writeWholeFileFrom(
        path,
        [&](char* buffer, qint64 size, QString*) {
            // Once all bytes are given this is 0, which ends the loop; 300 KiB go as 256 and then
            // 44.
            const qint64 n = std::min(size, qint64(bytes.size()) - given);
            std::memcpy(buffer, bytes.constData() + given, size_t(n));
            given += n;
            return n;
        },
        error);
}

bool writeWholeFileFrom(const QString& path, const NextBytes& next, QString* error)
{
    QSaveFile file(path);
    auto fail = [&] {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    };
    // Unbuffered: each write reaches the file at once and reports its failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        QString why;
        const qint64 n = next(buffer.data(), buffer.size(), &why);
        if (n < 0) {
            file.cancelWriting();
            if (error)
                *error = why;
            return false;
        }
        if (n == 0)
            break;
        qint64 done = 0;
        // A write may take fewer bytes than asked, so the rest is offered again.
        while (done < n) {
            const qint64 w = file.write(buffer.constData() + done, n - done);
            if (w <= 0)
                return fail();
            done += w;
        }
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail();
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace zav::config
