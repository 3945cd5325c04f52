#pragma once

#include "platform/mail/Message.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The message as MIME text (RFC 5322, 2045-2047, 2231), the same bytes for
// SMTP and for an .eml draft. Lines end in CR LF and stay within 78
// characters where the content allows and always within 998: bodies are
// quoted-printable (text) or base64 (files, calendars).
namespace zav::mail {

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
    QByteArray bytes;   // empty when error is set
    QString messageId;  // without <>
    QString error;      // what made the message impossible to build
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
