#pragma once

#include "platform/mail/Message.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

// The message as MIME text (RFC 5322, 2045-2047, 2231), the same bytes for
// SMTP and for an .eml draft. Lines end in CR LF and stay within 78
// characters where the content allows and always within 998: bodies are
// quoted-printable (text) or base64 (files, calendars).
namespace zav::mail {

// The bytes of a built message, read in pieces: the header and the texts are
// made at once, each attached file is read and encoded only as its part is
// read, so that no file and no whole message is held in memory. Each file
// must keep the size it had when the message was built; one that is cut
// short or grows fails the reading.
class MessageStream
{
public:
    MessageStream();
    ~MessageStream();
    MessageStream(MessageStream&&) noexcept;
    MessageStream& operator=(MessageStream&&) noexcept;

    // Every byte the message has, known before any file is read.
    qint64 size() const;
    // The next bytes, at most maxSize: their number, 0 at the end, -1 when a
    // file could not be read as it was (error() says which and why).
    qint64 read(char* out, qint64 maxSize);
    QString error() const;

private:
    friend struct Composer;
    struct State;
    std::unique_ptr<State> d_;
};

struct ComposeOptions
{
    QString fromAddress;  // no From header when empty (a draft without settings)
    QString fromName;
    bool draft = false;   // adds "X-Unsent: 1", so mail programs open it for editing
    QDateTime date;       // now when invalid
    QString messageId;    // without <>; made when empty
};

struct Composed
{
    MessageStream message;  // empty when error is set
    QString messageId;      // without <>
    QString error;          // what made the message impossible to build
};

// Builds the message: a single body part, or multipart/mixed with the
// attachments; a meeting goes as multipart/alternative of the body and a
// text/calendar part (method REQUEST or PUBLISH), its attachments beside it
// with Content-IDs that the calendar names. The message is checked with
// problem() (recipients not required) first.
Composed composeMessage(const Message& message, const ComposeOptions& options);

// Header text made safe: printable ASCII as it stands, anything else (or a
// word too long to fold) as RFC 2047 encoded words in UTF-8, each at most 75
// characters; words separated by CR LF and a blank. nameLength is the length
// of "Name: " in front of it.
QByteArray encodeHeaderText(const QString& text, int nameLength);

// Quoted-printable of UTF-8 bytes: CR LF pairs stay line breaks, lone CR and
// LF are encoded, lines are cut with soft breaks at 76 characters.
QByteArray quotedPrintable(const QByteArray& data);

}  // namespace zav::mail
