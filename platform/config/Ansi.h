#pragma once

#include <QByteArray>
#include <QString>

// The single-byte Windows-1252 code page in which ZAV.ini, the message log and
// the cipher's text bytes are kept, so that files and enciphered columns
// written by other installations read the same here.
namespace zav::ansi {

// A character that the code page lacks becomes '?'.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// True when every character of the text has a byte in the code page, so that
// encode() loses nothing.
bool canEncode(const QString& text);

}  // namespace zav::ansi
