/*
 * Builds the opening HTML of a notice and the escaped or padded pieces of text for its fixed-width
 * columns.
 */
#include "mail/NoticeLayout.h"

#include "platform/mail/Html.h"

namespace zav::notices {

QString noticeHead()
{
    return QStringLiteral("<HTML><STYLE type=text/css>") + kCrLf
           + QStringLiteral("BODY { font-family:Courier New; font-size:10pt }") + kCrLf + QStringLiteral("</STYLE>")
           + kCrLf + QStringLiteral("<BODY>") + kCrLf;
}

QString field(const QString& text, int width)
{
    // Only pads: a text longer than the width comes back whole and moves what follows it.
    return text.leftJustified(width, QLatin1Char(' '), false);
}

QString hard(const QString& text)
{
    QString out = mail::htmlEscape(text);
    out.replace(QLatin1Char(' '), kNbsp);
    return out;
}

QString plain(const QString& text)
{
    return mail::htmlEscape(text);
}

}  // namespace zav::notices
