#pragma once

#include "platform/mail/Mime.h"
#include "platform/mail/Result.h"
#include "platform/mail/Settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

namespace zav::mail {

// Hands a built message, read as it goes, to the SMTP server of the settings through
// libcurl: MAIL FROM the sender, RCPT TO every recipient, DATA. Plain,
// STARTTLS (refused when the server does not offer it) or TLS; a login when
// a user name is set, its password from ~/.netrc; the system's certificate
// store plus the settings' CA file. The server must accept every recipient:
// one refusal ends the transaction and nothing is sent to anyone.
// Blocks until the server has answered, or until `cancel` (when given) is
// set: then libcurl gives up within about a second and the result is
// Cancelled, the message not counted as sent. A file that cannot be read
// as it was built ends the transaction before the message is complete, so
// that the server drops it.
Result deliver(MessageStream& message, const QString& from, const QStringList& recipients,
               const SmtpSettings& settings, const std::atomic<bool>* cancel = nullptr);

}  // namespace zav::mail
