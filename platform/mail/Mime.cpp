#include "platform/mail/Mime.h"

#include "platform/mail/Address.h"
#include "platform/mail/Calendar.h"
#include "platform/sys/Clock.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QUuid>

namespace zav::mail {

namespace {

constexpr int kLineLimit = 76;

const QByteArray kCrlf("\r\n");

bool isPrintableAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    }
    return true;
}

// Folds an ASCII header value at blanks so that lines stay within 78
// characters; false when a word is too long for that. A fold is only made
// in front of a word, never in a run of blanks.
bool foldAscii(const QString& text, int nameLength, QByteArray* out)
{
    QByteArray result;
    int lineLength = nameLength;
    const QStringList words = text.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QByteArray word = words.at(i).toLatin1();
        if (word.size() > 78 - 1)
            return false;
        if (i == 0) {
            result += word;
            lineLength += int(word.size());
        } else if (!word.isEmpty() && lineLength + 1 + word.size() > 78) {
            // The blank becomes the first character of the next line.
            result += kCrlf + ' ' + word;
            lineLength = 1 + int(word.size());
        } else {
            result += ' ' + word;
            lineLength += 1 + int(word.size());
        }
    }
    *out = result;
    return true;
}

QByteArray hex2(uchar c)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out("=");
    out += digits[c >> 4];
    out += digits[c & 15];
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / kLineLimit * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += kLineLimit)
        out += encoded.mid(i, kLineLimit) + kCrlf;
    return out;
}

QString makeBoundary()
{
    // "=_" never occurs in quoted-printable or base64 text.
    return QStringLiteral("=_Zavora_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

QByteArray quotedParameter(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return '"' + escaped.toLatin1() + '"';
}

// A parameter such as filename: quoted when short printable ASCII, else per
// RFC 2231 in UTF-8, cut into numbered pieces.
QByteArray fileParameter(const char* name, const QString& value)
{
    if (isPrintableAscii(value) && value.size() <= 50)
        return QByteArray(";") + kCrlf + ' ' + name + '=' + quotedParameter(value);
    const QByteArray encoded = value.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
    QByteArray out;
    int piece = 0;
    for (qsizetype i = 0; i < encoded.size(); ++piece) {
        qsizetype n = std::min<qsizetype>(50, encoded.size() - i);
        // Never cut a %XX escape apart.
        if (i + n < encoded.size()) {
            if (encoded.at(i + n - 1) == '%')
                n -= 1;
            else if (n >= 2 && encoded.at(i + n - 2) == '%')
                n -= 2;
        }
        out += QByteArray(";") + kCrlf + ' ' + name + '*' + QByteArray::number(piece) + "*="
               + (piece == 0 ? QByteArray("UTF-8''") : QByteArray()) + encoded.mid(i, n);
        i += n;
    }
    return out;
}

QByteArray header(const char* name, const QByteArray& value) { return QByteArray(name) + ": " + value + kCrlf; }

QByteArray textHeader(const char* name, const QString& value)
{
    return header(name, encodeHeaderText(value, int(qstrlen(name)) + 2));
}

QByteArray addressList(const QStringList& addresses)
{
    QByteArray out;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        if (i > 0)
            out += "," + kCrlf + ' ';
        out += asciiAddress(addresses.at(i)).toLatin1();
    }
    return out;
}

QByteArray mailbox(const QString& address, const QString& name)
{
    if (name.trimmed().isEmpty())
        return asciiAddress(address).toLatin1();
    const QByteArray shown = isPrintableAscii(name) ? quotedParameter(name) : encodeHeaderText(name, 6);
    return shown + ' ' + '<' + asciiAddress(address).toLatin1() + '>';
}

QByteArray rfc5322Date(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    const int offset = local.offsetFromUtc() / 60;
    const int absolute = std::abs(offset);
    return QLocale::c().toString(local, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + ' '
           + (offset < 0 ? '-' : '+')
           + QByteArray::number(absolute / 60).rightJustified(2, '0')
           + QByteArray::number(absolute % 60).rightJustified(2, '0');
}

QByteArray textPart(const Message& message)
{
    const bool html = message.format == BodyFormat::Html;
    return header("Content-Type", html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8")
           + header("Content-Transfer-Encoding", "quoted-printable") + kCrlf + quotedPrintable(message.body.toUtf8());
}

QByteArray attachmentPart(const Attachment& a, const QByteArray& content, const QString& contentId)
{
    const QString name = a.shownName();
    QByteArray part = "Content-Type: " + a.contentType().toLatin1() + fileParameter("name", name) + kCrlf;
    part += "Content-Disposition: attachment" + fileParameter("filename", name) + kCrlf;
    part += header("Content-Transfer-Encoding", "base64");
    if (!contentId.isEmpty())
        part += header("Content-ID", '<' + contentId.toLatin1() + '>');
    return part + kCrlf + base64Lines(content);
}

QByteArray multipart(const char* subtype, const QList<QByteArray>& parts, QByteArray* contentType)
{
    const QByteArray boundary = makeBoundary().toLatin1();
    *contentType = QByteArray("multipart/") + subtype + ";" + kCrlf + " boundary=\"" + boundary + '"';
    QByteArray body;
    // The CR LF in front of a boundary belongs to the boundary, not to the part.
    for (const QByteArray& part : parts)
        body += "--" + boundary + kCrlf + part + kCrlf;
    body += "--" + boundary + "--" + kCrlf;
    return body;
}

QByteArray domainOf(const QString& address)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? QByteArray("zavora.invalid") : asciiAddress(address).mid(at + 1).toLatin1();
}

}  // namespace

QByteArray encodeHeaderText(const QString& text, int nameLength)
{
    // Blanks at either end would be lost by readers that trim the value.
    if (isPrintableAscii(text) && !text.contains(QLatin1String("=?")) && text == text.trimmed()) {
        QByteArray folded;
        if (foldAscii(text, nameLength, &folded))
            return folded;
    }
    // Encoded words of whole characters, each line within 78 characters:
    // the first shares its line with the header name, the others with one
    // blank; "=?UTF-8?B?" and "?=" take 12.
    const auto bytesFor = [](int room) { return (room - 12) / 4 * 3; };
    QByteArray out;
    QByteArray chunk;
    int limit = bytesFor(78 - nameLength);
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += kCrlf + ' ';
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
        limit = bytesFor(78 - 1);
    };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        if (chunk.size() + bytes.size() > limit)
            flush();
        chunk += bytes;
        i += n;
    }
    flush();
    return out;
}

QByteArray quotedPrintable(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() + data.size() / 10);
    int lineLength = 0;
    const auto put = [&](const QByteArray& token) {
        if (lineLength + token.size() > kLineLimit - 1) {
            out += "=" + kCrlf;
            lineLength = 0;
        }
        out += token;
        lineLength += int(token.size());
    };
    for (qsizetype i = 0; i < data.size(); ++i) {
        const uchar c = uchar(data.at(i));
        if (c == '\r' && i + 1 < data.size() && data.at(i + 1) == '\n') {
            out += kCrlf;
            lineLength = 0;
            ++i;
            continue;
        }
        const bool atLineEnd = i + 1 == data.size()
                               || (data.at(i + 1) == '\r' && i + 2 < data.size() && data.at(i + 2) == '\n');
        if ((c == ' ' || c == '\t') && !atLineEnd)
            put(QByteArray(1, char(c)));
        else if (c >= 33 && c <= 126 && c != '=' && !(c == '.' && lineLength == 0))
            put(QByteArray(1, char(c)));
        else
            put(hex2(c));
    }
    return out;
}

Composed composeMessage(const Message& message, const ComposeOptions& options)
{
    Composed result;
    const QString wrong = problem(message, false);
    if (!wrong.isEmpty()) {
        result.error = wrong;
        return result;
    }

    QList<QByteArray> contents;
    for (const Attachment& a : message.attachments) {
        QByteArray content;
        if (!a.readContent(&content)) {
            result.error = QStringLiteral("The attachment '%1' cannot be read.").arg(a.path);
            return result;
        }
        contents.append(content);
    }

    result.messageId = options.messageId.isEmpty()
                           ? QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@')
                                 + QString::fromLatin1(domainOf(options.fromAddress))
                           : options.messageId;

    // The top part: its content type, its transfer encoding (single parts
    // only) and what follows the header.
    QByteArray contentType;
    QByteArray transferEncoding;
    QByteArray payload;
    if (message.meeting) {
        QStringList ids;
        for (qsizetype i = 0; i < message.attachments.size(); ++i)
            ids.append(QStringLiteral("part%1.%2").arg(i + 1).arg(result.messageId));
        CalendarOptions calendar;
        calendar.organizer = options.fromAddress;
        calendar.organizerName = options.fromName;
        calendar.attachments = CalendarAttachments::ContentIds;
        calendar.contentIds = ids;
        const QByteArray ics = calendarText(message, calendar);
        if (ics.isEmpty()) {
            result.error = QStringLiteral("The meeting could not be written as iCalendar.");
            return result;
        }
        const QByteArray method = calendarMethod(message).toLatin1();
        const QByteArray calendarPart = "Content-Type: text/calendar; charset=UTF-8; method=" + method + kCrlf
                                        + header("Content-Transfer-Encoding", "base64") + kCrlf + base64Lines(ics);
        QByteArray alternativeType;
        const QByteArray alternative = multipart("alternative", {textPart(message), calendarPart}, &alternativeType);
        if (message.attachments.isEmpty()) {
            contentType = alternativeType;
            payload = alternative;
        } else {
            QList<QByteArray> parts{header("Content-Type", alternativeType) + kCrlf + alternative};
            for (qsizetype i = 0; i < message.attachments.size(); ++i)
                parts.append(attachmentPart(message.attachments.at(i), contents.at(i), ids.at(i)));
            payload = multipart("mixed", parts, &contentType);
        }
    } else if (message.attachments.isEmpty()) {
        contentType = message.format == BodyFormat::Html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8";
        transferEncoding = "quoted-printable";
        payload = quotedPrintable(message.body.toUtf8());
    } else {
        QList<QByteArray> parts{textPart(message)};
        for (qsizetype i = 0; i < message.attachments.size(); ++i)
            parts.append(attachmentPart(message.attachments.at(i), contents.at(i), QString()));
        payload = multipart("mixed", parts, &contentType);
    }

    QByteArray head;
    if (!options.fromAddress.isEmpty())
        head += header("From", mailbox(options.fromAddress, options.fromName));
    if (!message.to.isEmpty())
        head += header("To", addressList(message.to));
    if (!message.cc.isEmpty())
        head += header("Cc", addressList(message.cc));
    head += textHeader("Subject", message.subject);
    head += header("Date", rfc5322Date(options.date.isValid() ? options.date : sys::now()));
    head += header("Message-ID", '<' + result.messageId.toLatin1() + '>');
    for (const auto& p : message.properties) {
        const QByteArray name = propertyHeaderName(p.first).toLatin1();
        head += name + ": " + encodeHeaderText(p.second, int(name.size()) + 2) + kCrlf;
    }
    if (options.draft)
        head += header("X-Unsent", "1");
    head += header("MIME-Version", "1.0");
    head += header("Content-Type", contentType);
    if (!transferEncoding.isEmpty())
        head += header("Content-Transfer-Encoding", transferEncoding);
    result.bytes = head + kCrlf + payload;
    return result;
}

}  // namespace zav::mail
