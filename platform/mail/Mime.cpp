/*
 * Turns a checked message into MIME bytes that are read out in pieces. composeMessage() builds the
 * payload first, as a list of text pieces and references to attachment files, then puts the header
 * in front, because the header names the content type that the payload turned out to have.
 * Composer measures the files, fixes the total size and hands the pieces to a MessageStream.
 * read() then walks the pieces in order, copying text directly and pulling file content through
 * nextBlock() as base64. The sizes measured while building bind the reading: a file that differs
 * from its measured size ends it with an error.
 */
#include "platform/mail/Mime.h"

#include "platform/mail/Address.h"
#include "platform/mail/Calendar.h"
#include "platform/sys/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QUuid>

#include <cstring>

namespace zav::mail {

// A stretch of a message: text made at once, or an attachment's file,
// encoded as it is read.
struct Piece
{
    // Finished bytes, ready to go out as they stand; empty in a file piece.
    QByteArray text;
    qsizetype file = -1;  // the attachment's index, when the piece is one
};
using Pieces = QList<Piece>;

namespace {

// Shared by the base64 and quoted-printable writers. base64LinesSize() and kLineBytes rest on the
// same width (57 bytes give 76 characters), so the three must change together.
constexpr int kLineLimit = 76;

const QByteArray kCrlf("\r\n");

// Accepts codes 32 to 126, so tabs, line breaks and other control characters fail. An empty text
// passes.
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
    // Two blanks in a row give an empty word here. It is put back below as a single blank without
    // a fold, so joining the words restores the text exactly.
    const QStringList words = text.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QByteArray word = words.at(i).toLatin1();
        // A folded line starts with a blank, which leaves 77 characters for the word.
        if (word.size() > 78 - 1)
            return false;
        if (i == 0) {
            result += word;
            lineLength += int(word.size());
        } else if (!word.isEmpty() && lineLength + 1 + word.size() > 78) {
            // The blank becomes the first character of the next line.
            result += kCrlf + ' ' + word;
            // The count restarts with the blank that opened the line. With 70 characters on a
            // line, a word of 7 still fits (70 + 1 + 7 = 78), while one of 8 moves to the next
            // line, which then counts 9.
            lineLength = 1 + int(word.size());
        } else {
            result += ' ' + word;
            lineLength += 1 + int(word.size());
        }
    }
    *out = result;
    return true;
}

// Writes a byte as a quoted-printable escape, high half first: 0xE4 becomes "=E4".
QByteArray hex2(uchar c)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out("=");
    out += digits[c >> 4];
    out += digits[c & 15];
    return out;
}

// Every line ends in CR LF, the last one too, and empty data gives no line at all.
// base64LinesSize() counts on both.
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

// The value must be printable ASCII, which both callers test first, since toLatin1() cannot hold
// other characters. Backslashes are doubled before quotes are escaped; the other way round, the
// backslashes added for the quotes would be doubled as well.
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
    // The percent sign is not among the characters left alone, so a '%' in the result always
    // starts an escape. The cutting below relies on that.
    const QByteArray encoded = value.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
    QByteArray out;
    int piece = 0;
    for (qsizetype i = 0; i < encoded.size(); ++piece) {
        // Shortening by one or two moves a split escape whole into the next piece. If the 50th
        // character is '%' the piece takes 49, if the 49th is '%' it takes 48, so the loop always
        // advances.
        qsizetype n = std::min<qsizetype>(50, encoded.size() - i);
        // Never cut a %XX escape apart.
        if (i + n < encoded.size()) {
            if (encoded.at(i + n - 1) == '%')
                n -= 1;
            else if (n >= 2 && encoded.at(i + n - 2) == '%')
                n -= 2;
        }
        // The pieces are named name*0*, name*1* and so on, and just the first carries the
        // character set. The leading ";" and fold let the result follow directly on a header
        // value.
        out += QByteArray(";") + kCrlf + ' ' + name + '*' + QByteArray::number(piece) + "*="
               + (piece == 0 ? QByteArray("UTF-8''") : QByteArray()) + encoded.mid(i, n);
        i += n;
    }
    return out;
}

// The value is written as given, so callers must have encoded and folded it already.
QByteArray header(const char* name, const QByteArray& value) { return QByteArray(name) + ": " + value + kCrlf; }

// The 2 counts the ": " after the name, which shares the first line with the value.
QByteArray textHeader(const char* name, const QString& value)
{
    return header(name, encodeHeaderText(value, int(qstrlen(name)) + 2));
}

// Puts one address on a line, so the line length does not grow with the number of recipients.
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

// A blank name leaves the bare address. Encoded words stay outside quotes, because readers do not
// decode them inside a quoted string; the 6 is the length of "From: ".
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
    // The sign is written separately, so the division works on the absolute value: -210 minutes
    // gives "-0330", where a signed remainder would put a second minus into the digits.
    const int absolute = std::abs(offset);
    // The C locale keeps day and month names in English, as the mail format demands, whatever
    // language the user has set.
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

// Joins the text to a preceding text piece, so a new piece starts only at the beginning or after a
// file.
void append(Pieces& to, const QByteArray& text)
{
    if (!to.isEmpty() && to.last().file < 0)
        to.last().text += text;
    else
        to.append(Piece{text, -1});
}

// Text goes through the other overload, so that it also merges across the seam between the two
// lists.
void append(Pieces& to, const Pieces& more)
{
    for (const Piece& p : more) {
        if (p.file < 0)
            append(to, p.text);
        else
            to.append(p);
    }
}

// The index is the attachment's place in the message's list, and Composer::make() fills
// State::files in that same order. contentId is given without <> and left out when empty.
Pieces attachmentPart(const Attachment& a, qsizetype index, const QString& contentId)
{
    const QString name = a.shownName();
    QByteArray part = "Content-Type: " + a.contentType().toLatin1() + fileParameter("name", name) + kCrlf;
    part += "Content-Disposition: attachment" + fileParameter("filename", name) + kCrlf;
    part += header("Content-Transfer-Encoding", "base64");
    if (!contentId.isEmpty())
        part += header("Content-ID", '<' + contentId.toLatin1() + '>');
    part += kCrlf;
    // Made in memory, it is small and in memory already.
    if (a.path.isEmpty())
        return {Piece{part + base64Lines(a.data), -1}};
    return {Piece{part, -1}, Piece{QByteArray(), index}};
}

// Returns the body and hands the content type back separately, since the caller may put it in the
// message's header or in that of an enclosing part. Every call makes its own boundary, which keeps
// nested multiparts apart.
Pieces multipart(const char* subtype, const QList<Pieces>& parts, QByteArray* contentType)
{
    const QByteArray boundary = makeBoundary().toLatin1();
    *contentType = QByteArray("multipart/") + subtype + ";" + kCrlf + " boundary=\"" + boundary + '"';
    Pieces body;
    // The CR LF in front of a boundary belongs to the boundary, not to the part.
    for (const Pieces& part : parts) {
        append(body, "--" + boundary + kCrlf);
        append(body, part);
        append(body, kCrlf);
    }
    append(body, "--" + boundary + "--" + kCrlf);
    return body;
}

// base64 in lines of 76: 57 bytes make one line, so blocks of whole lines
// encode alone and join without a seam.
constexpr qint64 kLineBytes = 57;
// 58368 bytes, which become 1024 lines or 79872 bytes with their line ends. It must stay a
// multiple of kLineBytes, or short lines and padding would turn up in the middle of a file.
constexpr qint64 kBlockBytes = kLineBytes * 1024;

// Must give exactly the length base64Lines() produces, because the stream's size is announced from
// it. For 58 bytes: 4 * 20 = 80 characters in two lines, plus 4 for the line ends, makes 84; for 0
// bytes it is 0.
qint64 base64LinesSize(qint64 bytes)
{
    return 4 * ((bytes + 2) / 3) + 2 * ((bytes + kLineBytes - 1) / kLineBytes);
}

// Takes what follows the last '@'. An address without one, the empty one included, gets a fixed
// name under the reserved domain "invalid", so a draft without a sender still gets a Message-ID.
QByteArray domainOf(const QString& address)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? QByteArray("zavora.invalid") : asciiAddress(address).mid(at + 1).toLatin1();
}

}  // namespace

// Text holding "=?" is encoded even when it is plain ASCII, as a reader could take it for an
// encoded word and decode it.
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
    // base64 turns 3 bytes into 4 characters, hence the rounding down to whole groups. After
    // "Subject: " (9) there are 69 characters: (69 - 12) / 4 * 3 = 42 bytes, which fill 9 + 12 +
    // 56 = 77.
    int limit = bytesFor(78 - nameLength);
    // Writes the collected bytes as one encoded word. With nothing collected it does nothing, so a
    // name too long to leave any room still lets the first character through and the loop goes on.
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
        // A surrogate pair is taken as one character; its halves have no UTF-8 form of their own,
        // and each encoded word has to decode by itself.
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
    // Adds a token that must not be split, such as an escape. Content stops at 75 characters to
    // leave the 76th for the "=" of a soft break: at 73, "=E4" would reach 76 and so starts a new
    // line.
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
        // A blank or tab at a line's end is escaped, since mail systems may strip trailing white
        // space. A lone CR or LF does not count as a line end here, as it is encoded itself.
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

// The reading position. Bytes waiting in encoded go out before index is looked at again, and an
// open file means that the current file piece has been started but not finished.
struct MessageStream::State
{
    struct File
    {
        QString path;
        qint64 size = 0;
    };
    Pieces pieces;
    // One entry per attachment, in-memory ones included with an empty path, so that Piece::file
    // can index it directly.
    QList<File> files;
    qint64 total = 0;
    qsizetype index = 0;     // the piece being read
    qsizetype textDone = 0;  // of a text piece
    std::unique_ptr<QFile> file;
    qint64 fileLeft = 0;
    QByteArray block;        // read from the file
    QByteArray encoded;      // the block in base64 lines
    qsizetype encodedDone = 0;
    // Once set it stays, and every later read() returns -1.
    QString error;

    // Returns false so that callers can report and leave in one statement.
    bool fail(const QString& why)
    {
        error = why;
        file.reset();
        return false;
    }

    static QString changed(const QString& path)
    {
        return QStringLiteral("The attachment '%1' changed while it was read into the message. Try again once the "
                              "file is no longer being changed.")
            .arg(path);
    }

    // The next block of the file piece in `encoded`; at the file's end the
    // piece is done and `encoded` stays empty.
    bool nextBlock(const File& f)
    {
        if (!file) {
            file = std::make_unique<QFile>(f.path);
            if (!file->open(QIODevice::ReadOnly))
                return fail(QStringLiteral("The attachment '%1' cannot be read.").arg(f.path));
            // Counts down from the size measured when the message was built, not the present one,
            // because total was worked out from it.
            fileLeft = f.size;
        }
        encoded.clear();
        encodedDone = 0;
        // All measured bytes are out, so one more is tried: getting any means the file has grown.
        // An empty file comes here on its first call and adds nothing.
        if (fileLeft == 0) {
            char more = 0;
            if (file->read(&more, 1) != 0)
                return fail(changed(f.path));
            file.reset();
            ++index;
            return true;
        }
        const qint64 n = std::min(fileLeft, kBlockBytes);
        block.resize(n);
        qint64 got = 0;
        // A read may deliver less than asked for, so it is repeated until the block is full. Zero
        // means the file ended early, a negative number that reading failed.
        while (got < n) {
            const qint64 r = file->read(block.data() + got, n - got);
            if (r <= 0)
                return fail(r < 0 ? QStringLiteral("The attachment '%1' cannot be read.").arg(f.path) : changed(f.path));
            got += r;
        }
        fileLeft -= n;
        encoded = base64Lines(block);
        return true;
    }
};

// A stream that was moved from has no State; size(), error() and read() test for that and act as
// for an empty message.
MessageStream::MessageStream() : d_(std::make_unique<State>()) {}
// Defined here, where State is complete, as unique_ptr needs the full type to delete it.
MessageStream::~MessageStream() = default;
MessageStream::MessageStream(MessageStream&&) noexcept = default;
MessageStream& MessageStream::operator=(MessageStream&&) noexcept = default;

qint64 MessageStream::size() const { return d_ ? d_->total : 0; }

QString MessageStream::error() const { return d_ ? d_->error : QString(); }

// Fills the buffer across piece borders, so a short count means the end. A failure returns -1 even
// when this call has already copied bytes, so the buffer must then be discarded.
qint64 MessageStream::read(char* out, qint64 maxSize)
{
    if (!d_)
        return 0;
    State& s = *d_;
    if (!s.error.isEmpty())
        return -1;
    qint64 done = 0;
    while (done < maxSize) {
        if (s.encodedDone < s.encoded.size()) {
            const qint64 n = std::min<qint64>(maxSize - done, s.encoded.size() - s.encodedDone);
            std::memcpy(out + done, s.encoded.constData() + s.encodedDone, size_t(n));
            s.encodedDone += n;
            done += n;
            continue;
        }
        if (s.index >= s.pieces.size())
            break;
        const Piece& p = s.pieces.at(s.index);
        // nextBlock() either fills encoded or moves on to the next piece; both are picked up by
        // going round the loop again.
        if (p.file >= 0) {
            if (!s.nextBlock(s.files.at(p.file)))
                return -1;
            continue;
        }
        const qint64 n = std::min<qint64>(maxSize - done, p.text.size() - s.textDone);
        std::memcpy(out + done, p.text.constData() + s.textDone, size_t(n));
        s.textDone += n;
        done += n;
        if (s.textDone == p.text.size()) {
            s.textDone = 0;
            ++s.index;
        }
    }
    return done;
}

// Makes the stream of a built message.
struct Composer
{
    // Returns the refusal, or an empty string when the stream is ready. On a refusal the stream is
    // left half filled, and the caller replaces it.
    static QString make(Pieces pieces, const QList<Attachment>& attachments, MessageStream* out)
    {
        MessageStream::State& s = *out->d_;
        qint64 attached = 0;
        for (const Attachment& a : attachments) {
            // In-memory content counts towards the limit too, though its bytes already stand in a
            // text piece.
            const qint64 size = a.path.isEmpty() ? a.data.size() : QFileInfo(a.path).size();
            s.files.append({a.path, size});
            attached += size;
        }
        // Measured again now: the files may have grown since the check.
        const QString tooLarge = attachmentsTooLarge(attached);
        if (!tooLarge.isEmpty())
            return tooLarge;
        // Needs the sizes collected above, and must run before the pieces are moved away.
        for (const Piece& p : pieces)
            s.total += p.file < 0 ? p.text.size() : base64LinesSize(s.files.at(p.file).size);
        s.pieces = std::move(pieces);
        return QString();
    }
};

Composed composeMessage(const Message& message, const ComposeOptions& options)
{
    Composed result;
    const QString wrong = problem(message, false);
    if (!wrong.isEmpty()) {
        result.error = wrong;
        return result;
    }

    // Settled before the payload is built, because the Content-IDs below contain it.
    result.messageId = options.messageId.isEmpty()
                           ? QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@')
                                 + QString::fromLatin1(domainOf(options.fromAddress))
                           : options.messageId;

    // The top part: its content type, its transfer encoding (single parts
    // only) and what follows the header.
    QByteArray contentType;
    QByteArray transferEncoding;
    Pieces payload;
    if (message.meeting) {
        // The same ids go to the calendar and to the attachment parts, in the same order; a
        // mismatch would leave the calendar pointing at nothing. The first is "part1." followed by
        // the message ID.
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
        // Mail programs expect this parameter to agree with the METHOD inside the calendar text,
        // so both are derived from the same message.
        const QByteArray method = calendarMethod(message).toLatin1();
        const QByteArray calendarPart = "Content-Type: text/calendar; charset=UTF-8; method=" + method + kCrlf
                                        + header("Content-Transfer-Encoding", "base64") + kCrlf + base64Lines(ics);
        QByteArray alternativeType;
        // The calendar comes last because readers prefer the last alternative they understand.
        const Pieces alternative = multipart("alternative", {{Piece{textPart(message), -1}}, {Piece{calendarPart, -1}}},
                                             &alternativeType);
        if (message.attachments.isEmpty()) {
            contentType = alternativeType;
            payload = alternative;
        } else {
            // The alternative becomes the first part of the mixed body, so it needs its own
            // Content-Type header and blank line in front.
            Pieces first{Piece{header("Content-Type", alternativeType) + kCrlf, -1}};
            append(first, alternative);
            QList<Pieces> parts{first};
            for (qsizetype i = 0; i < message.attachments.size(); ++i)
                parts.append(attachmentPart(message.attachments.at(i), i, ids.at(i)));
            payload = multipart("mixed", parts, &contentType);
        }
    } else if (message.attachments.isEmpty()) {
        contentType = message.format == BodyFormat::Html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8";
        transferEncoding = "quoted-printable";
        payload = {Piece{quotedPrintable(message.body.toUtf8()), -1}};
    } else {
        QList<Pieces> parts{{Piece{textPart(message), -1}}};
        for (qsizetype i = 0; i < message.attachments.size(); ++i)
            parts.append(attachmentPart(message.attachments.at(i), i, QString()));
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
        // The name's length varies, so the room on the first line is worked out for each property.
        head += name + ": " + encodeHeaderText(p.second, int(name.size()) + 2) + kCrlf;
    }
    if (options.draft)
        head += header("X-Unsent", "1");
    head += header("MIME-Version", "1.0");
    head += header("Content-Type", contentType);
    if (!transferEncoding.isEmpty())
        head += header("Content-Transfer-Encoding", transferEncoding);
    // The extra CR LF is the blank line that ends the header.
    Pieces whole{Piece{head + kCrlf, -1}};
    append(whole, payload);
    result.error = Composer::make(std::move(whole), message.attachments, &result.message);
    // Drops the half-filled stream, so that a result with an error carries an empty message.
    if (!result.error.isEmpty())
        result.message = MessageStream();
    return result;
}

}  // namespace zav::mail
