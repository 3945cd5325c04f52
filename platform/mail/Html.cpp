/*
 * Turns typed text into HTML and joins pieces into a body by string work alone, without parsing
 * mark-up. htmlText() and hardText() both start with htmlEscape(), so they need raw text: escaping
 * twice would make "&lt;" show as typed characters. crlfToBr() and appendHtml() escape nothing and
 * take text that is already fit for HTML.
 */
#include "platform/mail/Html.h"

namespace zav::mail {

QString htmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString htmlText(const QString& text)
{
    // Escaping comes before the breaks are put in; the other way round the "<BR>" tags would be
    // escaped too.
    const QString escaped = htmlEscape(text);
    QString out;
    out.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("<BR>");
            // Skips the LF of a pair, so "a\r\nb" gives one break and not two.
            if (i + 1 < escaped.size() && escaped.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("<BR>");
        } else {
            out += c;
        }
    }
    return out;
}

QString monospaceHead()
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("<HTML><STYLE type=text/css>") + crlf
           + QStringLiteral("BODY { font-family:Courier New; font-size:10pt }") + crlf + QStringLiteral("</STYLE>")
           + crlf + QStringLiteral("<BODY>") + crlf;
}

// Pad before calling hardText(): the width counts characters, and an escaped "&" would count as
// five.
QString paddedField(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), false);
}

QString hardText(const QString& text)
{
    QString out = htmlEscape(text);
    return out.replace(QLatin1Char(' '), QChar(0x00A0));
}

QString crlfToBr(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1String("\r\n"), QLatin1String("<BR>"));
}

QString appendHtml(const QString& body, const QString& piece)
{
    // Inserting right before the closing tag keeps pieces added one after another in the order of
    // the calls.
    const qsizetype end = body.lastIndexOf(QLatin1String("</BODY>"), -1, Qt::CaseInsensitive);
    if (end < 0)
        return body + piece;
    QString out = body;
    return out.insert(end, piece);
}

}  // namespace zav::mail
