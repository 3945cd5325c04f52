/*
 * Cleans and tests texts, paths and addresses, and looks on the disk for empty folders and file
 * extensions. Both cleaning functions pass through one filter that judges each character by its
 * Windows-1252 code; they differ in the set they hand it, and the path version also tidies blanks
 * and separators around it. The PDF test builds on the extension lookup, and the path splitter
 * first asks the address test.
 */
#include "core/TextHelpers.h"

#include "platform/config/Ansi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace zav {

namespace {

// Trims blanks (the space character) only, never TABs or other white space.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

bool inFileNameSet(int code)
{
    if (code <= 31)
        return code != 8;
    switch (code) {
    case 34: case 39: case 42: case 46: case 47:
    case 58: case 59: case 60: case 62: case 63:
    case 92: case 124:
        return true;
    default:
        return code >= 128 && code <= 200;
    }
}

// As the file-name set, but "/" (the separator) and "." stay; "\" has been
// turned into "/" before.
bool inPathSet(int code)
{
    return code != 46 && code != 47 && code != 92 && inFileNameSet(code);
}

// Keeps the characters whose Windows-1252 code is outside the set; a
// character the code page lacks (a surrogate pair counting as one) is "?".
template <typename InSet>
QString filterByCode(const QString& text, const QString& replacement, InSet inSet)
{
    const QByteArray codes = ansi::encode(text);
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    for (const char byte : codes) {
        // The encoding gives one byte for a surrogate pair, so the position in the text must step
        // by two there; stepping by one would set every later character against the wrong byte.
        const qsizetype width =
            (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) ? 2 : 1;
        // Without the cast a code above 127 would be negative where char is signed, and the set
        // would take it for a control character. A character the code page lacks arrives as 63,
        // which both sets hold, so it is replaced too.
        if (inSet(static_cast<unsigned char>(byte)))
            out.append(replacement);
        else
            out.append(text.mid(at, width));
        at += width;
    }
    return out;
}

void replaceUntilGone(QString& text, const QString& from, const QString& to)
{
    // One pass can leave new matches: "///" becomes "//" and only the second pass gives "/". The
    // loop ends only if the replacement does not contain the text searched for.
    while (text.contains(from))
        text.replace(from, to);
}

std::filesystem::path toFsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Follows a chain of single sub-folders down: a folder holding one folder that holds nothing is
// empty, while two sub-folders side by side are not, even if both hold nothing.
bool isFolderEmpty(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return false;
    int folders = 0;
    std::filesystem::path onlyFolder;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return false;
        // A link, even to a folder, counts as a file.
        if (!it->is_directory(ec) || it->is_symlink(ec) || ++folders > 1)
            return false;
        onlyFolder = it->path();
    }
    // A failed increment turns the iterator into the end one and so leaves the loop with the error
    // set; without this test a half-read folder could pass as empty.
    if (ec)
        return false;
    // The caller deletes the folder when this answers true, so the one
    // sub-folder must hold nothing either.
    return folders == 0 || isFolderEmpty(onlyFolder);
}

QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

}  // namespace

QString ReplaceTabs(const QString& text, const QString& replacement)
{
    // The tabs go first, so with a blank as the replacement outer tabs are trimmed too: TAB, "A",
    // TAB gives "A".
    QString out = text;
    out.replace(QLatin1Char('\t'), replacement);
    return trimBlanks(out);
}

QString WithoutControlCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 32)
            out += c;
    return out;
}

QString CleanFileName(const QString& text, const QString& replacement)
{
    return filterByCode(text, replacement, inFileNameSet);
}

QString CleanPath(const QString& path)
{
    QString out = trimBlanks(path);
    if (out.isEmpty())
        return QString();
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The filter runs before the separators are tidied, since a dropped character can bring two
    // together: "a/?/b" becomes "a//b" and then "a/b".
    out = filterByCode(out, QString(), inPathSet);
    replaceUntilGone(out, QStringLiteral(" /"), QStringLiteral("/"));
    replaceUntilGone(out, QStringLiteral("/ "), QStringLiteral("/"));
    replaceUntilGone(out, QStringLiteral("//"), QStringLiteral("/"));
    return trimBlanks(out);
}

bool IsFolderEmpty(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const std::filesystem::path path = toFsPath(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec))
        return false;
    return isFolderEmpty(path);
}

QString GetPathPart(const QString& path, const QString& keyword)
{
    if (path.isEmpty() || IsInternetAddress(path))
        return QString();
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    qsizetype dot = p.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name before the file name is no extension.
    if (dot < slash)
        dot = -1;
    if (keyword.compare(QLatin1String("FILENAME"), Qt::CaseInsensitive) == 0) {
        // In "docs/v1.2/report.pdf" the slash is at 9 and the dot at 16, so 16 - 9 - 1 = 6
        // characters from 10 on give "report". Without a slash, its -1 makes the same sum start at
        // 0.
        const qsizetype end = dot < 0 ? p.size() : dot;
        return p.mid(slash + 1, end - slash - 1);
    }
    if (keyword.compare(QLatin1String("FILETYPE"), Qt::CaseInsensitive) == 0)
        return dot < 0 ? QString() : p.mid(dot);
    if (keyword.compare(QLatin1String("FILEPATH"), Qt::CaseInsensitive) == 0)
        return slash < 0 ? QString() : p.left(slash);
    return QString();
}

// Tries three matches in turn: the file exactly as named, then the same name in another case, then
// a file whose name goes on with a dot after the given one. "report" thus finds "Report.docx",
// while a file matched in the first two ways that has no dot gives "".
QString GetActualFileType(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty())
        return QString();
    if (info.isFile())
        return extensionOf(name);
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        return QString();
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return extensionOf(file);
    }
    const QString stem = name + QLatin1Char('.');
    bool lockFileOnly = false;
    for (const QString& file : files) {
        if (!file.startsWith(stem, Qt::CaseInsensitive))
            continue;
        const QString extension = extensionOf(file);
        // In the sorted list "data.ldb" comes before "data.mdb", so it must be passed over to
        // reach the other file; it is only remembered in case nothing else matches.
        if (extension == QLatin1String(".ldb")) {
            lockFileOnly = true;
            continue;
        }
        return extension;
    }
    return lockFileOnly ? QStringLiteral(".ldb") : QString();
}

bool CanConvertToPDF(const QString& file)
{
    if (file.isEmpty())
        return false;
    // Upper case lets ".pdf" and ".Pdf" meet the same entry. A file that exists but has no
    // extension also answers false.
    const QString extension = GetActualFileType(file).toUpper();
    if (extension.isEmpty())
        return false;
    static const QStringList kNotConverted = {
        QStringLiteral(".PDF"), QStringLiteral(".ZIP"), QStringLiteral(".PNG"), QStringLiteral(".TIF"),
        QStringLiteral(".BMP"), QStringLiteral(".JPG"), QStringLiteral(".JPEG"), QStringLiteral(".GIF")};
    return !kNotConverted.contains(extension);
}

QString SwapNameOrder(const QString& name)
{
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank <= 0)
        return trimBlanks(name);
    return trimBlanks(name.mid(blank + 1) + QLatin1Char(' ') + name.left(blank));
}

namespace {

bool isAsciiEmailChar(QChar c)
{
    // Only ASCII: some letters upper-case into A-Z ("ſ" into "S").
    if (c.unicode() >= 128)
        return false;
    static const QString kSpecials = QStringLiteral("!#$%&'*+-/=?^_`{|}~");
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || kSpecials.contains(c);
}

// A domain label as the mail layer can write it in ASCII: letters of any
// script (an internationalised domain), digits and inner hyphens.
bool isDomainLabel(const QString& label)
{
    if (label.isEmpty() || label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : label) {
        const bool ascii = c.unicode() < 128;
        if (ascii ? !(c.isLetterOrNumber() || c == QLatin1Char('-')) : !(c.isLetterOrNumber() || c.isMark()))
            return false;
    }
    return true;
}

// Letters only, of any script, or an internationalised one in its ASCII form.
bool isTopLevelLabel(const QString& label)
{
    if (label.size() < 2)
        return false;
    // Tested before the loop, because the hyphens of this form would fail the letters-only test.
    if (label.startsWith(QLatin1String("xn--"), Qt::CaseInsensitive))
        return label.size() > 4;
    for (const QChar c : label) {
        if (!(c.isLetter() || (c.isMark() && c.unicode() >= 128)))
            return false;
    }
    return true;
}

}  // namespace

bool IsValidEmailAddress(const QString& text)
{
    // Six is the shortest text the later tests accept: one character, "@", a one-letter label, a
    // dot and two letters.
    if (text.size() < 6)
        return false;
    const QStringList parts = text.split(QLatin1Char('@'));
    if (parts.size() != 2)
        return false;
    const QString& local = parts.at(0);
    if (local.isEmpty() || local.startsWith(QLatin1Char('.')) || local.endsWith(QLatin1Char('.'))
        || local.contains(QLatin1String("..")))
        return false;
    for (const QChar c : local) {
        if (c != QLatin1Char('.') && !isAsciiEmailChar(c))
            return false;
    }
    // split keeps empty parts, so doubled, leading or trailing dots in the domain give an empty
    // label, which isDomainLabel refuses.
    const QStringList labels = parts.at(1).split(QLatin1Char('.'));
    if (labels.size() < 2)
        return false;
    for (const QString& label : labels) {
        if (!isDomainLabel(label))
            return false;
    }
    return isTopLevelLabel(labels.last());
}

bool IsWebAddress(const QString& text)
{
    return text.startsWith(QLatin1String("HTTPS://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("HTTP://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("WWW."), Qt::CaseInsensitive);
}

bool IsInternetAddress(const QString& text)
{
    return IsWebAddress(text) || text.startsWith(QLatin1String("FTP://"), Qt::CaseInsensitive);
}

int FilterDigitKey(int keyAscii)
{
    if (keyAscii == 8 || (keyAscii >= '0' && keyAscii <= '9'))
        return keyAscii;
    // beep belongs to the widget application; under a plain QCoreApplication, or with none, the
    // key is refused silently.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
    return 0;
}

}  // namespace zav
