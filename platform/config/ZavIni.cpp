/*
 * Reads and rewrites ZAV.ini as a short list of decoded lines. Both directions load the file
 * through readLines() and match names with lineName() and sameName(). The writer lays the found
 * lines over a set of defaults, replaces or places the one asked for, and hands the encoded whole
 * to writeWholeFile().
 */
#include "platform/config/ZavIni.h"

#include "platform/config/Ansi.h"
#include "platform/config/WholeFile.h"

#include <QFile>
#include <QStringList>

#include <array>

namespace zav::config {

namespace {

// The position here is also the line each name owns in the file, counted from 0.
constexpr std::array<const char*, 3> kKnownNames = {"DBSQL", "ServerName", "MirrorName"};

// Lines of the file's text; CR LF and LF both end a line. A final line end
// does not start another line.
QStringList splitLines(const QByteArray& bytes)
{
    QStringList lines;
    if (bytes.isEmpty())
        return lines;
    QList<QByteArray> parts = bytes.split('\n');
    // Splitting "a\n" gives "a" and an empty part; that last part is no line.
    if (bytes.endsWith('\n'))
        parts.removeLast();
    for (QByteArray& part : parts) {
        if (part.endsWith('\r'))
            part.chop(1);
        lines.append(ansi::decode(part));
    }
    return lines;
}

// The name part of a line, or a null string when it has no ':'.
QString lineName(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // Null means no colon at all, while ":x" has an empty name, so callers test isNull().
    return colon < 0 ? QString() : line.left(colon);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int knownIndex(const QString& name)
{
    for (std::size_t i = 0; i < kKnownNames.size(); ++i) {
        if (sameName(name, QLatin1String(kKnownNames[i])))
            return static_cast<int>(i);
    }
    return -1;
}

// The reader treats Missing and Failed alike, but the writer must not: it may create a missing
// file, never replace one it could not read.
enum class ReadState { Missing, Read, Failed };

ReadState readLines(const QString& path, QStringList& lines)
{
    QFile file(path);
    if (!file.exists())
        return ReadState::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadState::Failed;
    const QByteArray bytes = file.readAll();
    // readAll() can return part of the file after an error, so the bytes count only when none is
    // set.
    if (file.error() != QFileDevice::NoError)
        return ReadState::Failed;
    lines = splitLines(bytes);
    return ReadState::Read;
}

}  // namespace

QString readZavIniValue(const QString& path, const QString& name)
{
    if (name.isEmpty())
        return QString(QLatin1String(""));
    QStringList lines;
    if (readLines(path, lines) != ReadState::Read)
        return QString(QLatin1String(""));
    const qsizetype count = std::min<qsizetype>(lines.size(), kZavIniReadLines);
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = lines.at(i);
        const QString lineKey = lineName(line);
        // For "DBSQL:1" the name has 5 characters, so the value starts at 6, past the colon.
        if (!lineKey.isNull() && sameName(lineKey, name))
            return line.mid(lineKey.size() + 1);
    }
    return QString(QLatin1String(""));
}

bool writeZavIniValue(const QString& path, const QString& name, const QString& value)
{
    if (name.isEmpty() || name.contains(QLatin1Char(':')))
        return false;
    // A line break would split the value over lines and shift the rest.
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))
        || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        return false;
    const QString newLine = name + QLatin1Char(':') + value;
    // Checked before anything is written, since encode() would store '?' for such a character.
    if (!ansi::canEncode(newLine))
        return false;

    // These give every known name a line of its own even when the file is missing or short.
    QStringList lines = {QStringLiteral("DBSQL:"), QStringLiteral("ServerName:"), QStringLiteral("MirrorName:"),
                         QString(), QString()};
    QStringList found;
    switch (readLines(path, found)) {
    case ReadState::Failed:
        return false;
    case ReadState::Read:
        for (qsizetype i = 0; i < std::min<qsizetype>(found.size(), kZavIniLineCount); ++i)
            lines[i] = found.at(i);
        break;
    case ReadState::Missing:
        break;
    }

    bool written = false;
    // There is no break at a match, so duplicates of the name all get the new value and cannot
    // disagree.
    for (QString& line : lines) {
        const QString lineKey = lineName(line);
        if (!lineKey.isNull() && sameName(lineKey, name)) {
            line = newLine;
            written = true;
        }
    }
    if (!written) {
        const int own = knownIndex(name);
        if (own < 0 || knownIndex(lineName(lines.at(own))) >= 0)
            return false;
        lines[own] = newLine;
    }

    QByteArray bytes;
    for (const QString& line : lines) {
        // Kept lines go back byte for byte, since each decoded byte has its way back in the same
        // table.
        bytes += ansi::encode(line);
        bytes += "\r\n";
    }
    return writeWholeFile(path, bytes);
}

}  // namespace zav::config
