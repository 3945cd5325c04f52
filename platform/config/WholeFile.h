#pragma once

#include <QByteArray>
#include <QString>

namespace zav::config {

// Replaces the file at `path` with `bytes`, all or nothing: the bytes go to a
// temporary file beside it, which takes the file's place only when every byte
// reached the disk. A full disk, a quota or a file-size limit gives false, the
// reason in *error, and leaves the old file as it was. (QSaveFile alone does
// not do: its buffered write reports success, and commit() of Qt 6.4 does not
// notice that the flush behind it failed.)
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace zav::config
