#pragma once

#include <QString>

namespace zav {

// Sends a user a short notice by e-mail: the message text (escaped, line
// breaks as <BR>) in the notice document, the subject as given. Nothing is
// sent, and nothing said, when the user has no valid address. A failed send
// is reported in a box; true only when the message was sent.
bool EmailUserNotice(int userID, const QString& subject, const QString& message);

// The notice document around an (already escaped) HTML text.
QString NoticeDocument(const QString& htmlText);

}  // namespace zav
