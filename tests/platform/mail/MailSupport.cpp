/*
 * Reads back what a mail send produced, so that tests can check it. Raw message bytes go through
 * parse, which builds a tree of Part nodes; each node keeps its headers and body undecoded, and
 * the lookups decode them on demand. The SmtpTest fixture takes its server from ZAV_TEST_*
 * environment variables and finds delivered messages by searching the maildir's files for a given
 * text. SetUp has to run before the settings and delivery helpers, because they read the server
 * fields it fills.
 */
#include "MailSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>
#include <thread>

namespace mailtest {

QByteArray readWhole(zav::mail::MessageStream& message)
{
    QByteArray out;
    char buffer[1000];
    for (;;) {
        // Odd pieces, so that reads end inside parts and lines.
        const qint64 n = message.read(buffer, 997);
        EXPECT_GE(n, 0) << message.error().toStdString();
        // Zero ends the stream normally. A negative count has already been recorded as a failure
        // above, and the bytes read so far are still returned.
        if (n <= 0)
            break;
        out.append(buffer, n);
    }
    // The size the stream announces must match what it really yields.
    EXPECT_EQ(out.size(), message.size());
    return out;
}


namespace {

// Strips the quotes only when both are there, and drops the backslash of each escaped character:
// "a\"b" in quotes becomes a"b.
QByteArray unquote(QByteArray v)
{
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) {
        QByteArray out;
        for (qsizetype i = 1; i + 1 < v.size(); ++i) {
            // The bound keeps a backslash just before the closing quote as an ordinary character,
            // so the skip never lands on that quote.
            if (v.at(i) == '\\' && i + 2 < v.size())
                ++i;
            out += v.at(i);
        }
        return out;
    }
    return v;
}

// Splits "a; b=c; d=\"e;f\"" at the semicolons outside quotes.
QList<QByteArray> splitParams(const QByteArray& value)
{
    QList<QByteArray> out;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c == '"' && (i == 0 || value.at(i - 1) != '\\'))
            quoted = !quoted;
        if (c == ';' && !quoted) {
            out.append(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece has no semicolon after it, so it is added here. An empty value therefore
    // gives one empty entry, not an empty list.
    out.append(current.trimmed());
    return out;
}

// Decodes quoted-printable text. With header set it follows the Q form of encoded words, where an
// underscore stands for a blank; in a body an underscore is kept.
QByteArray decodeQp(const QByteArray& in, bool header)
{
    const auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '=' && in.mid(i + 1, 2) == "\r\n") {
            i += 2;  // soft line break
        } else if (c == '=' && i + 2 < in.size() && isHex(in.at(i + 1)) && isHex(in.at(i + 2))) {
            // Two hex digits become one byte, so =3D gives an equals sign. An equals sign without
            // two hex digits after it falls through and is copied as it stands.
            out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else if (header && c == '_') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString decodeWords(const QByteArray& value)
{
    // Encoded words, with the blanks between two of them dropped.
    QString out;
    qsizetype i = 0;
    bool lastWasWord = false;
    QByteArray pendingBlank;
    // One UTF-8 character may be split over two adjacent words, and decoding each word alone would
    // turn its halves into replacement characters.
    QByteArray pendingBytes;  // bytes of adjacent words, decoded together
    const auto flushBytes = [&] {
        if (!pendingBytes.isEmpty())
            out += QString::fromUtf8(pendingBytes);
        pendingBytes.clear();
    };
    while (i < value.size()) {
        if (value.mid(i, 2) == "=?") {
            const qsizetype q1 = value.indexOf('?', i + 2);
            const qsizetype q2 = q1 < 0 ? -1 : value.indexOf('?', q1 + 1);
            // The search starts after the second question mark, so that Q text beginning with an
            // equals sign, as in ?Q?=C3, is not taken for the end. For =?UTF-8?B?w6k=?= the marks
            // are at 7, 9 and 14, the text is w6k= and reading goes on at 16.
            const qsizetype end = q2 < 0 ? -1 : value.indexOf("?=", q2 + 1);
            if (end > 0) {
                const QByteArray charset = value.mid(i + 2, q1 - i - 2).toUpper();
                const QByteArray enc = value.mid(q1 + 1, q2 - q1 - 1).toUpper();
                const QByteArray text = value.mid(q2 + 1, end - q2 - 1);
                const QByteArray bytes = enc == "B" ? QByteArray::fromBase64(text) : decodeQp(text, true);
                // The bytes are decoded as UTF-8 whatever the word says, so another charset has to
                // fail the test.
                EXPECT_EQ(charset, QByteArray("UTF-8"));
                if (!lastWasWord) {
                    flushBytes();
                    out += QString::fromLatin1(pendingBlank);
                }
                // Blanks held since the previous word only separated the two words and are not
                // part of the text.
                pendingBlank.clear();
                pendingBytes += bytes;
                lastWasWord = true;
                i = end + 2;
                continue;
            }
        }
        const char c = value.at(i);
        // Whether a blank after a word counts depends on what follows, so it is held back: another
        // word drops it, plain text or the end of the value writes it out.
        if ((c == ' ' || c == '\t') && lastWasWord) {
            pendingBlank += c;
        } else {
            flushBytes();
            out += QString::fromLatin1(pendingBlank);
            pendingBlank.clear();
            out += QChar::fromLatin1(c);
            lastWasWord = false;
        }
        ++i;
    }
    // A value that ends in a word, or in blanks after one, still has them pending here.
    flushBytes();
    out += QString::fromLatin1(pendingBlank);
    return out;
}

// Splits header from body at the first blank line and calls itself for the parts of a multipart
// body. Without a blank line everything counts as header and the body stays empty.
Part parse(const QByteArray& bytes)
{
    Part part;
    qsizetype split = bytes.indexOf("\r\n\r\n");
    QByteArray head;
    // A leading blank line means there are no headers. Without this case the first blank line
    // inside the body would be taken for the end of a header.
    if (bytes.startsWith("\r\n")) {
        part.rawBody = bytes.mid(2);
    } else if (split < 0) {
        head = bytes;
    } else {
        head = bytes.left(split);
        part.rawBody = bytes.mid(split + 4);
    }
    for (const QByteArray& line : head.split('\n')) {
        QByteArray l = line;
        if (l.endsWith('\r'))
            l.chop(1);
        if (l.isEmpty())
            continue;
        if ((l.startsWith(' ') || l.startsWith('\t')) && !part.headers.isEmpty()) {
            // A folded line continues the header before it. Its leading blank is kept, since it
            // separates the two pieces.
            part.headers.last().second += l;
            continue;
        }
        const qsizetype colon = l.indexOf(':');
        if (colon <= 0)
            continue;
        // Repeated headers are all kept in order, which is what lets count find duplicates.
        part.headers.append({l.left(colon), l.mid(colon + 1).trimmed()});
    }
    if (part.mimeType().startsWith(QLatin1String("multipart/"))) {
        const QByteArray boundary = part.param("Content-Type", "boundary").toLatin1();
        // The line break before a boundary belongs to the delimiter, so a part's body does not end
        // with it.
        const QByteArray delimiter = "\r\n--" + boundary;
        // The first boundary may stand at the very start of the body.
        QByteArray body = "\r\n" + part.rawBody;
        qsizetype pos = body.indexOf(delimiter);
        while (pos >= 0) {
            const qsizetype lineEnd = body.indexOf("\r\n", pos + delimiter.size());
            // Two dashes right after the boundary mark the closing delimiter; what follows it is
            // ignored.
            if (body.mid(pos + delimiter.size(), 2) == "--")
                break;
            const qsizetype next = body.indexOf(delimiter, lineEnd);
            // A part with no delimiter after it is left out, so a message that was cut short shows
            // up as missing parts.
            if (lineEnd < 0 || next < 0)
                break;
            part.parts.append(parse(body.mid(lineEnd + 2, next - lineEnd - 2)));
            // The delimiter that ends this part also opens the next one.
            pos = next;
        }
    }
    return part;
}

// Returns the first header of that name, in any letter case, or a null array if there is none. Use
// count to notice repeats.
QByteArray Part::raw(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

QString Part::text(const QByteArray& name) const { return decodeWords(raw(name)); }

int Part::count(const QByteArray& name) const
{
    int n = 0;
    for (const auto& h : headers)
        n += h.first.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return n;
}

// A missing or empty Content-Type counts as text/plain, the MIME default. The result is in lower
// case, which the multipart test in parse and the comparison in find rely on.
QString Part::mimeType() const
{
    const QByteArray type = splitParams(raw("Content-Type")).value(0).trimmed().toLower();
    return type.isEmpty() ? QStringLiteral("text/plain") : QString::fromLatin1(type);
}

// Reads a parameter in its plain form (name=), its extended form (name*=) or in numbered pieces
// (name*0=, name*1*=). A missing parameter gives a null string.
QString Part::param(const QByteArray& header, const QByteArray& name) const
{
    const QList<QByteArray> params = splitParams(raw(header)).mid(1);
    // The map sorts by number, so pieces join correctly in whatever order the header lists them,
    // and piece 10 comes after piece 2.
    QMap<int, QByteArray> pieces;
    bool extended = false;
    for (const QByteArray& p : params) {
        const qsizetype eq = p.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = p.left(eq).trimmed().toLower();
        const QByteArray value = p.mid(eq + 1).trimmed();
        // The plain form wins wherever it stands, because the pieces are only joined after the
        // loop.
        if (key == name.toLower())
            return decodeWords(unquote(value));
        if (key == name.toLower() + '*') {
            pieces[0] = value;
            extended = true;
        } else if (key.startsWith(name.toLower() + '*')) {
            // For filename and the key filename*1*, the rest is 1*; the star marks the piece as
            // extended and the 1 is its number.
            QByteArray rest = key.mid(name.size() + 1);
            const bool star = rest.endsWith('*');
            if (star)
                rest.chop(1);
            extended = extended || star;
            pieces[rest.toInt()] = star ? value : unquote(value);
        }
    }
    if (pieces.isEmpty())
        return QString();
    QByteArray joined;
    for (const QByteArray& piece : pieces)
        joined += piece;
    if (!extended)
        return QString::fromLatin1(joined);
    // An extended value has the form charset'language'text. In UTF-8''a%20b.txt the quotes are at
    // 5 and 6, so the text starts at 7 and decodes to "a b.txt".
    const qsizetype first = joined.indexOf('\'');
    const qsizetype second = joined.indexOf('\'', first + 1);
    EXPECT_EQ(joined.left(first).toUpper(), QByteArray("UTF-8"));
    return QString::fromUtf8(QByteArray::fromPercentEncoding(joined.mid(second + 1)));
}

// Undoes base64 or quoted-printable; with another encoding, or none, the body comes back
// unchanged.
QByteArray Part::decoded() const
{
    const QByteArray cte = raw("Content-Transfer-Encoding").trimmed().toLower();
    if (cte == "base64")
        return QByteArray::fromBase64(rawBody);
    if (cte == "quoted-printable")
        return decodeQp(rawBody, false);
    return rawBody;
}

// Searches depth first, starting with this part. The pointer leads into this tree, so the root
// must outlive it, and type must be given in lower case.
const Part* Part::find(const QString& type) const
{
    if (mimeType() == type)
        return this;
    for (const Part& p : parts) {
        if (const Part* found = p.find(type))
            return found;
    }
    return nullptr;
}

// Collects this part and those below it in message order. The pointers are valid only as long as
// the tree.
QList<const Part*> Part::attachments() const
{
    QList<const Part*> out;
    if (raw("Content-Disposition").trimmed().toLower().startsWith("attachment"))
        out.append(this);
    for (const Part& p : parts)
        out += p.attachments();
    return out;
}

// Returns the problems found, joined into one string, or an empty string if there are none.
QString lineProblems(const QByteArray& bytes, int headerLimit, int bodyLimit)
{
    QStringList problems;
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    qsizetype start = 0;
    int lineNo = 0;
    while (start < bytes.size()) {
        ++lineNo;
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        if (end < bytes.size()) {
            if (!line.endsWith('\r'))
                problems << QStringLiteral("line %1 ends in a bare LF").arg(lineNo);
            else
                line.chop(1);
        }
        // The CR of a proper line end is already removed, so one still found here stands alone.
        if (line.contains('\r'))
            problems << QStringLiteral("line %1 holds a bare CR").arg(lineNo);
        // Only our own header counts for the header limit; parts have their own.
        const int limit = start < headEnd ? headerLimit : bodyLimit;
        // The line end is not counted: with a limit of 76, a line of 76 characters plus CR LF
        // passes.
        if (line.size() > limit)
            problems << QStringLiteral("line %1 has %2 characters").arg(lineNo).arg(line.size());
        start = end + 1;
    }
    return problems.join(QStringLiteral("; "));
}

void SmtpTest::SetUp()
{
    server.plainPort = qEnvironmentVariableIntValue("ZAV_TEST_SMTP_PORT");
    server.startTlsPort = qEnvironmentVariableIntValue("ZAV_TEST_SMTP_TLS_PORT");
    server.tlsPort = qEnvironmentVariableIntValue("ZAV_TEST_SMTPS_PORT");
    server.maildir = qEnvironmentVariable("ZAV_TEST_SMTP_MAILDIR");
    server.caFile = qEnvironmentVariable("ZAV_TEST_SMTP_CAFILE");
    server.user = qEnvironmentVariable("ZAV_TEST_SMTP_USER");
    server.password = qEnvironmentVariable("ZAV_TEST_SMTP_PASSWORD");
    server.sizeLimit = qEnvironmentVariable("ZAV_TEST_SMTP_SIZE_LIMIT").toLongLong();
    // A fresh value for each test, so that a message carrying it can be told from mail already in
    // the maildir.
    token = QUuid::createUuid().toString(QUuid::WithoutBraces);

    QString why;
    if (server.plainPort <= 0 || server.startTlsPort <= 0 || server.tlsPort <= 0 || server.maildir.isEmpty()
        || server.caFile.isEmpty())
        why = QStringLiteral("ZAV_TEST_SMTP_* is not set");
    else {
        // Set variables don't prove that a server is running, so one connection to the plain port
        // is tried for up to five seconds.
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.plainPort));
        if (!socket.waitForConnected(5000))
            why = QStringLiteral("nothing answers on port %1: %2").arg(server.plainPort).arg(socket.errorString());
    }
    if (why.isEmpty())
        return;
    // FAIL returns from SetUp, so the skip below is reached only where the server is optional.
    // Either way the test body does not run.
    if (qEnvironmentVariableIntValue("ZAV_TEST_REQUIRE_SMTP") == 1)
        FAIL() << "the SMTP test server is required but unreachable: " << why.toStdString();
    GTEST_SKIP() << "SMTP test server unreachable: " << why.toStdString();
}

zav::mail::SmtpSettings SmtpTest::plainSettings(const QString& sender) const
{
    zav::mail::SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = server.plainPort;
    s.security = zav::mail::Security::None;
    s.senderAddress = sender;
    return s;
}

zav::mail::SmtpSettings SmtpTest::startTlsSettings() const
{
    zav::mail::SmtpSettings s = plainSettings();
    s.port = server.startTlsPort;
    s.security = zav::mail::Security::StartTls;
    s.caFile = server.caFile;
    return s;
}

zav::mail::SmtpSettings SmtpTest::tlsSettings() const
{
    zav::mail::SmtpSettings s = plainSettings();
    s.port = server.tlsPort;
    s.security = zav::mail::Security::Tls;
    s.caFile = server.caFile;
    return s;
}

// Looks for the text as raw UTF-8 bytes in the stored files, so it must stand in the message
// unencoded and unbroken by line folding.
QList<QByteArray> deliveredNow(const QString& maildir, const QString& text)
{
    QList<QByteArray> found;
    const QByteArray needle = text.toUtf8();
    // A maildir's tmp folder is left out, as messages there may still be half written.
    for (const char* sub : {"new", "cur"}) {
        const QDir dir(maildir + QLatin1Char('/') + QLatin1String(sub));
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = f.readAll();
                if (bytes.contains(needle))
                    found.append(bytes);
            }
        }
    }
    return found;
}

QList<QByteArray> SmtpTest::deliveredNow(const QString& text) const
{
    return mailtest::deliveredNow(server.maildir, text);
}

// Only checks that the server is configured, without connecting. FAIL and GTEST_SKIP leave just
// this method, so a caller with further steps must check the outcome itself.
void PlainServerUse::attachServer(const QString& tokenPrefix)
{
    port_ = qEnvironmentVariableIntValue("ZAV_TEST_SMTP_PORT");
    maildir_ = qEnvironmentVariable("ZAV_TEST_SMTP_MAILDIR");
    if (port_ == 0 || maildir_.isEmpty()) {
        if (qEnvironmentVariableIntValue("ZAV_TEST_REQUIRE_SMTP") == 1)
            FAIL() << "the SMTP test server is required but not configured";
        GTEST_SKIP() << "no SMTP test server";
    }
    token_ = tokenPrefix + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    useServer(port_);
}

void PlainServerUse::useServer(int port)
{
    zav::mail::SmtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port;
    settings.security = zav::mail::Security::None;
    settings.senderAddress = QStringLiteral("zavora@zavora.org");
    ASSERT_TRUE(settings.save());
}

// Delivery may lag behind the send, so this looks again for up to ten seconds. When time runs out
// it returns what it has, which may be fewer than atLeast, so callers must check the size.
QList<QByteArray> SmtpTest::delivered(const QString& text, int atLeast) const
{
    const QDeadlineTimer deadline(10000);
    QList<QByteArray> found = deliveredNow(text);
    while (found.size() < atLeast && !deadline.hasExpired()) {
        std::this_thread::yield();
        found = deliveredNow(text);
    }
    return found;
}

// Gets a port with no listener behind it by letting the system pick a free one and closing it
// again. If listening fails, it falls back to port 1.
int closedPort()
{
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHost, 0))
        return 1;
    // Must be read before close, after which the server reports port 0.
    const int port = listener.serverPort();
    listener.close();
    return port;
}

}  // namespace mailtest
