#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace zav::mail {

// A file sent with a message, read as the message goes out.
struct Attachment
{
    QString path;      // the file; when empty, data is the content
    QString name;      // the name the recipient sees; the file's own name when empty
    QByteArray data;   // the content of an attachment made in memory
    QString mimeType;  // guessed from the name when empty

    static Attachment fromFile(const QString& path, const QString& name = QString());
    static Attachment fromData(const QString& name, const QByteArray& data, const QString& mimeType = QString());

    QString shownName() const;
    // mimeType, or the type the name suggests (application/octet-stream when
    // nothing is known).
    QString contentType() const;
    // The bytes to send; false when the file cannot be read.
    bool readContent(QByteArray* out) const;
};

// The most a message may carry in attachments, all together: 100 MiB. In
// base64 that is about 137 MB, within what the largest common mail services
// take (Exchange Online allows up to 150 MB, most others 25 to 50 MB);
// more than this no common server accepts, so sending it would only tie up
// the line and the disk of a draft to be refused in the end.
constexpr qint64 kMaxAttachmentBytes = qint64(100) * 1024 * 1024;

// The refusal of attachments that come to `total` bytes, "" when that is
// within kMaxAttachmentBytes.
QString attachmentsTooLarge(qint64 total);
// The attachments' bytes as their files now stand (a file that is not
// there counts nothing).
qint64 attachmentBytes(const QList<Attachment>& attachments);

// What turns a message into a meeting request (or an appointment when it
// has no recipients): the recipients in To are the required attendees, those
// in CC optional ones, the subject is the summary and the body the
// description. The organiser is the sender.
struct Meeting
{
    QDateTime start;
    QDateTime end;
    QString location;
    std::optional<int> reminderMinutes = 15;  // minutes before the start; none = no reminder
    bool allDay = false;                      // start and end then count by their dates
    bool responseRequested = true;
    QString uid;       // made when the message is built, when empty
    int sequence = 0;  // raise it when an update of a sent request goes out

    void setDuration(int minutes) { end = start.addSecs(qint64(minutes) * 60); }
};

enum class BodyFormat { Html, Text };

// One message as the caller builds it. Nothing is checked here: send(),
// saveDraft() and the mail window check it first (see problem()).
struct Message
{
    QStringList to;
    QStringList cc;
    QString subject;
    QString body;
    BodyFormat format = BodyFormat::Html;
    QList<Attachment> attachments;
    // User properties, in the order given; each goes out as a header
    // X-Zavora-<name with blanks as '-'>.
    QList<QPair<QString, QString>> properties;
    std::optional<Meeting> meeting;

    // A recipient line may hold several addresses separated by ';' or ','.
    void addTo(const QString& line);
    void addCc(const QString& line);

    void setHtmlBody(const QString& html);
    void setTextBody(const QString& text);

    // Sets a user property, replacing one of the same name (any case).
    void setProperty(const QString& name, const QString& value);
    QString property(const QString& name) const;
    // The two properties every message of the program carries: the vault
    // it speaks for and its catalogue number.
    void setProgramProperties();

    void addAttachment(const QString& path, const QString& name = QString());

    // Appends the signature after the body: in an HTML body in front of its
    // closing "</BODY>" (escaped, line breaks as <BR>), in a text body after
    // a line break. An empty signature changes nothing. The first form takes
    // the user's own signature setting.
    void appendSignature();
    void appendSignature(const QString& signatureText);

    QStringList recipients() const { return to + cc; }
};

// A notice of the program: to `address`, with the subject, the program's two
// properties, the HTML body and the user's signature after it.
Message programNotice(const QString& address, const QString& subject, const QString& htmlBody);

// "NRV Vault" -> "X-Zavora-NRV-Vault"; "" when the name cannot be a header
// name (empty, or holding ':' or a character outside printable ASCII).
QString propertyHeaderName(const QString& name);

// What stops the message from going out, "" when nothing does: a recipient
// that is no valid address, a line break in the subject, a property or an
// attachment name, a property name that cannot be a header, an attachment
// that cannot be read, attachments over kMaxAttachmentBytes, a meeting
// without a valid start or ending before it.
// With needRecipients, a message without any recipient is refused too.
QString problem(const Message& message, bool needRecipients = true);

}  // namespace zav::mail
