/*
 * Holds the behaviour of a mail message and its attachments: filling them in, working out names
 * and content types, and judging whether the whole can be sent. An attachment is either a path,
 * read only when its content is needed, or bytes held in memory, and an empty path marks the
 * second kind. The body and its format are set together, and a signature is added to whatever body
 * is there, so it has to come after the body. problem() is the check that sending and saving a
 * calendar make before they build anything.
 */
#include "platform/mail/Message.h"

#include "platform/mail/Address.h"
#include "platform/mail/Html.h"
#include "platform/mail/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace zav::mail {

namespace {

// Either character alone counts. Header lines in a mail end at a line break, so a value holding
// one would spill into a new line.
bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

}  // namespace

// The file is neither opened nor tested here; problem() does that before sending. With an empty
// name, shownName() falls back to the file name in the path.
Attachment Attachment::fromFile(const QString& path, const QString& name)
{
    Attachment a;
    a.path = path;
    a.name = name;
    return a;
}

// path stays empty, which is how readContent() and attachmentBytes() know to use the bytes.
Attachment Attachment::fromData(const QString& name, const QByteArray& data, const QString& mimeType)
{
    Attachment a;
    a.name = name;
    a.data = data;
    a.mimeType = mimeType;
    return a;
}

QString Attachment::shownName() const { return name.isEmpty() ? QFileInfo(path).fileName() : name; }

QString Attachment::contentType() const
{
    if (!mimeType.trimmed().isEmpty())
        return mimeType.trimmed();
    // Goes by the extension of the shown name without looking into the file, so a temporary file
    // shown as "report.pdf" counts as a PDF. The default type means that nothing matched, and the
    // table below gets its turn.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(shownName(), QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault())
        return type.name();
    // The files the program sends most, for systems without a MIME database.
    static const QHash<QString, QString> known{
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("htm"), QStringLiteral("text/html")},
        {QStringLiteral("html"), QStringLiteral("text/html")},
        {QStringLiteral("csv"), QStringLiteral("text/csv")},
        {QStringLiteral("rtf"), QStringLiteral("application/rtf")},
        {QStringLiteral("xml"), QStringLiteral("application/xml")},
        {QStringLiteral("zip"), QStringLiteral("application/zip")},
        {QStringLiteral("ics"), QStringLiteral("text/calendar")},
        {QStringLiteral("eml"), QStringLiteral("message/rfc822")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("bmp"), QStringLiteral("image/bmp")},
        {QStringLiteral("doc"), QStringLiteral("application/msword")},
        {QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral("ppt"), QStringLiteral("application/vnd.ms-powerpoint")},
        {QStringLiteral("docx"), QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document")},
        {QStringLiteral("xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")},
        {QStringLiteral("pptx"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation")},
        {QStringLiteral("vsdx"), QStringLiteral("application/vnd.ms-visio.drawing")},
        {QStringLiteral("odt"), QStringLiteral("application/vnd.oasis.opendocument.text")},
        {QStringLiteral("ods"), QStringLiteral("application/vnd.oasis.opendocument.spreadsheet")},
    };
    // The suffix is what follows the last dot, in lower case: "PLAN.PDF" finds "pdf", while
    // "a.tar.gz" looks for "gz", is not in the table and becomes application/octet-stream.
    return known.value(QFileInfo(shownName()).suffix().toLower(), QStringLiteral("application/octet-stream"));
}

bool Attachment::readContent(QByteArray* out) const
{
    if (path.isEmpty()) {
        *out = data;
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *out = file.readAll();
    // readAll() returns what it got even when reading breaks off, so only error() shows that the
    // content is incomplete. *out is to be used only after true.
    return file.error() == QFileDevice::NoError;
}

// An empty answer means that the total fits; a total of exactly the limit still does. Sizes are
// shown in steps of 1024, so 1536 bytes read as 1.5 kB.
QString attachmentsTooLarge(qint64 total)
{
    if (total <= kMaxAttachmentBytes)
        return QString();
    const QLocale locale;
    return QStringLiteral("The attachments come to %1, more than a message can carry (at most %2 in all). Remove "
                          "the largest of them, or tell the recipients where to find the file instead.")
        .arg(locale.formattedDataSize(total, 1, QLocale::DataSizeTraditionalFormat),
             locale.formattedDataSize(kMaxAttachmentBytes, 0, QLocale::DataSizeTraditionalFormat));
}

qint64 attachmentBytes(const QList<Attachment>& attachments)
{
    qint64 total = 0;
    // Files are measured as they are on disk now, and a missing one counts as 0 because QFileInfo
    // gives that size. The sum is 64-bit, so large files do not overflow it.
    for (const Attachment& a : attachments)
        total += a.path.isEmpty() ? a.data.size() : QFileInfo(a.path).size();
    return total;
}

// Adds to the recipients already there, so it can be called several times.
void Message::addTo(const QString& line) { to += splitAddresses(line); }

void Message::addCc(const QString& line) { cc += splitAddresses(line); }

void Message::setHtmlBody(const QString& html)
{
    body = html;
    format = BodyFormat::Html;
}

void Message::setTextBody(const QString& text)
{
    body = text;
    format = BodyFormat::Text;
}

void Message::setProgramProperties()
{
    setProperty(QStringLiteral("NRV Vault"), QStringLiteral("Zavora"));
    setProperty(QStringLiteral("CatalogNo"), QStringLiteral("Z000000000-1"));
}

// The body has to be set before the signature is added, since setHtmlBody() replaces the body and
// also sets the format that appendSignature() goes by.
Message programNotice(const QString& address, const QString& subject, const QString& htmlBody)
{
    Message message;
    message.addTo(address);
    message.subject = subject;
    message.setProgramProperties();
    message.setHtmlBody(htmlBody);
    message.appendSignature();
    return message;
}

// Names are compared without regard to case, so a property is held once: setting "catalogno" after
// "CatalogNo" changes the value and keeps the first spelling and place.
void Message::setProperty(const QString& name, const QString& value)
{
    for (auto& p : properties) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    properties.append({name, value});
}

QString Message::property(const QString& name) const
{
    for (const auto& p : properties) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    }
    // A missing property reads as empty, just like one set to empty text.
    return QString();
}

void Message::addAttachment(const QString& path, const QString& name) { attachments.append(Attachment::fromFile(path, name)); }

void Message::appendSignature() { appendSignature(userSignature()); }

// A blank signature leaves the body as it is. Nothing notes that one was added, so a second call
// adds it again.
void Message::appendSignature(const QString& signatureText)
{
    if (signatureText.trimmed().isEmpty())
        return;
    if (format == BodyFormat::Html)
        body = appendHtml(body, signatureHtml(signatureText));
    else
        body += QStringLiteral("\r\n") + signatureText;
}

// "NRV Vault" becomes "X-Zavora-NRV-Vault": each run of blanks turns into one hyphen. Mail header
// names allow only printable ASCII without the colon, so "a:b" or a name with an umlaut gives an
// empty result, which problem() reports as unusable.
QString propertyHeaderName(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    const QString compact = name.trimmed().replace(blanks, QStringLiteral("-"));
    if (compact.isEmpty())
        return QString();
    for (QChar c : compact) {
        if (c.unicode() < 33 || c.unicode() > 126 || c == QLatin1Char(':'))
            return QString();
    }
    return QStringLiteral("X-Zavora-") + compact;
}

// Returns the first trouble found, in words for the user, or an empty text when there is none.
// Without needRecipients an empty list passes, but the addresses present are still checked.
QString problem(const Message& message, bool needRecipients)
{
    if (needRecipients && message.to.isEmpty() && message.cc.isEmpty())
        return QStringLiteral("The message has no recipient.");
    for (const QString& address : message.recipients()) {
        if (!isValidAddress(address))
            return QStringLiteral("'%1' is not a valid e-mail address.").arg(address);
    }
    if (hasLineBreak(message.subject))
        return QStringLiteral("The subject holds a line break.");
    for (const auto& p : message.properties) {
        // The line break needs its own test: propertyHeaderName() trims the name first, so one at
        // the very end would go unnoticed there.
        if (hasLineBreak(p.first) || propertyHeaderName(p.first).isEmpty())
            return QStringLiteral("'%1' cannot be the name of a message property.").arg(p.first);
        if (hasLineBreak(p.second))
            return QStringLiteral("The message property '%1' holds a line break.").arg(p.first);
    }
    for (const Attachment& a : message.attachments) {
        if (hasLineBreak(a.shownName()))
            return QStringLiteral("An attachment name holds a line break.");
        // Accepts a bare type such as "text/plain"; one with parameters, such as "text/plain;
        // charset=utf-8", does not match. An empty type is fine, as contentType() then works one
        // out.
        static const QRegularExpression mimeType(
            QStringLiteral("^[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*/[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*$"));
        if (!a.mimeType.trimmed().isEmpty() && !mimeType.match(a.mimeType.trimmed()).hasMatch())
            return QStringLiteral("'%1' is not a content type.").arg(a.mimeType);
        if (a.shownName().trimmed().isEmpty())
            return QStringLiteral("An attachment has no name.");
        if (!a.path.isEmpty()) {
            const QFileInfo info(a.path);
            if (!info.isFile() || !info.isReadable())
                return QStringLiteral("The attachment '%1' cannot be read.").arg(a.path);
        }
    }
    // Comes after the loop, so a missing file has already been named and is not quietly counted as
    // 0 bytes.
    const QString tooLarge = attachmentsTooLarge(attachmentBytes(message.attachments));
    if (!tooLarge.isEmpty())
        return tooLarge;
    if (message.meeting) {
        const Meeting& m = *message.meeting;
        if (!m.start.isValid() || !m.end.isValid())
            return QStringLiteral("The meeting has no valid start or end.");
        // A meeting that ends at the moment it starts is allowed.
        if (m.end < m.start)
            return QStringLiteral("The meeting ends before it starts.");
        if (hasLineBreak(m.uid))
            return QStringLiteral("The meeting's identifier holds a line break.");
    }
    return QString();
}

}  // namespace zav::mail
