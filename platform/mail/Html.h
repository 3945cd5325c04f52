#pragma once

#include <QString>

// Helpers for the HTML bodies of messages.
namespace zav::mail {

// Escapes &, <, >, " and ' so that typed text shows as typed.
QString htmlEscape(const QString& text);

// Typed text made ready for an HTML body: escaped, and every line break
// (CR LF, a lone CR or a lone LF) turned into "<BR>".
QString htmlText(const QString& text);

// Only every CR LF pair turned into "<BR>"; nothing escaped and lone CR or LF
// left as they are. For texts that may already hold mark-up of their own.
QString crlfToBr(const QString& text);

// Puts a piece of HTML at the end of a body: in front of its last "</BODY>"
// (any case) when it has one, else after everything.
QString appendHtml(const QString& body, const QString& piece);

}  // namespace zav::mail
