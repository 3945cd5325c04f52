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

// The head of a body set in the notices' Courier New: "<HTML><STYLE ...>"
// up to "<BODY>" and CR LF; `kMonospaceEnd` closes it.
QString monospaceHead();
inline const QString kMonospaceEnd = QStringLiteral("</BODY></HTML>");

// The text left-aligned in a column of the width, filled with blanks; a
// longer text stays whole.
QString paddedField(const QString& text, int width);

// Text for a column row of the monospaced layout: escaped, then every blank
// a non-breaking one, so that runs of blanks keep the columns aligned.
QString hardText(const QString& text);

// Puts a piece of HTML at the end of a body: in front of its last "</BODY>"
// (any case) when it has one, else after everything.
QString appendHtml(const QString& body, const QString& piece);

}  // namespace zav::mail
