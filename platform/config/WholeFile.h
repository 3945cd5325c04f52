#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace zav::config {

// Replaces the file at `path` with `bytes`, all or nothing: the bytes go to a
// temporary file beside it, which takes the file's place only when every byte
// reached the disk. A full disk, a quota or a file-size limit gives false, the
// reason in *error, and leaves the old file as it was. (QSaveFile alone does
// not do: its buffered write reports success, and commit() of Qt 6.4 does not
// notice that the flush behind it failed.)
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The same with bytes that come in pieces, so that they need never be held
// whole: `next` fills the buffer and gives the number of bytes, 0 at the
// end, or -1 when they cannot be had (its own words then in *error, left
// as it set them). The old file stays as it was on any failure.
using NextBytes = std::function<qint64(char* buffer, qint64 size, QString* error)>;
bool writeWholeFileFrom(const QString& path, const NextBytes& next, QString* error = nullptr);

}  // namespace zav::config
