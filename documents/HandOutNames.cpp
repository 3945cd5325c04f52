#include "documents/HandOutNames.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace zav::docshared {

namespace {

// A file name's longest form on Linux, in bytes.
constexpr qsizetype kNameBytes = 255;

// The text cut between whole characters (a letter keeps its accents) to at
// most `units` UTF-16 units and `bytes` bytes of UTF-8.
QString cutWhole(const QString& text, qsizetype units, qsizetype bytes)
{
    if (text.size() <= units && text.toUtf8().size() <= bytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype used = 0;
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        const qsizetype size = text.mid(kept, next - kept).toUtf8().size();
        if (next > units || used + size > bytes)
            break;
        used += size;
        kept = next;
    }
    return text.left(kept);
}

}  // namespace

QString cleanHandOutName(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u < 32 || (u >= 0x7F && u <= 0x9F) || (u < 128 && QStringView(u"\"'*./\\:;<>?|").contains(c)))
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (!c.isSurrogate()) {
            out += c;
        }
    }
    return out;
}

QString HandOutNames::take(const QString& code, const QString& title, const QString& suffix,
                           const QStringList& extensions)
{
    QString text = cleanHandOutName(code.isEmpty() ? title : code + QLatin1Char(' ') + title);
    // The version part is stored text too: cleaned like the rest.
    const QString version = cleanHandOutName(suffix).replace(QLatin1Char(' '), QLatin1Char('_'));
    // A name cleaned to nothing would leave the extension alone, a hidden
    // file.
    if (text.trimmed().isEmpty() && version.isEmpty())
        text = QStringLiteral("Document");
    qsizetype extensionBytes = 0;
    for (const QString& e : extensions)
        extensionBytes = std::max(extensionBytes, e.toUtf8().size());
    for (int n = 1;; ++n) {
        const QString mark = n == 1 ? QString() : QStringLiteral(" (%1)").arg(n);
        // The text gives way first, so that the version part stays.
        const qsizetype room = kNameBytes - extensionBytes - mark.toUtf8().size();
        const QString tail = cutWhole(version, kNameBytes, std::max<qsizetype>(room, 0));
        const QString name = cutWhole(text, 200, std::max<qsizetype>(room - tail.toUtf8().size(), 0)) + tail + mark;
        if (!taken_.contains(name.toCaseFolded())) {
            taken_.insert(name.toCaseFolded());
            return name;
        }
    }
}

}  // namespace zav::docshared
