#pragma once

#include <QChar>
#include <QString>

// The HTML of the dashboard's notice e-mails: the skeleton every notice
// shares and the fixed-width fields its columns are laid out in, in the
// notices' Courier New.
namespace zav::notices {

inline constexpr QChar kNbsp = QChar(0x00A0);
inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kBR = QStringLiteral("<BR>");

// "<HTML><STYLE ...>" up to "<BODY>" and CR LF.
QString noticeHead();
inline const QString kNoticeEnd = QStringLiteral("</BODY></HTML>");

// The text left-aligned in a field of the width, filled with blanks; a
// longer text stays whole.
QString field(const QString& text, int width);
// The first n characters in a field of n.
inline QString cutField(const QString& text, int width) { return field(text.left(width), width); }

// A stretch of record values and labels as the notice shows it: escaped,
// then every blank a non-breaking one, so that runs of blanks keep the
// columns aligned.
QString hard(const QString& text);

// A record value inside running text: escaped, blanks left as they are.
QString plain(const QString& text);

// The subject's prefix and the two properties every notice carries.
inline const QString kSubjectPrefix = QStringLiteral("|Zavora| ");

}  // namespace zav::notices
