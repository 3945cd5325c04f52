#pragma once

#include <QChar>
#include <QString>

#include "platform/mail/Html.h"

// The HTML of the dashboard's notice e-mails: the skeleton every notice
// shares and the fixed-width fields its columns are laid out in, in the
// notices' Courier New.
namespace zav::notices {

inline constexpr QChar kNbsp = QChar(0x00A0);
inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kBR = QStringLiteral("<BR>");

// The first n characters in a field of n (the head, fields and hard
// blanks are those of platform/mail/Html.h).
inline QString cutField(const QString& text, int width) { return mail::paddedField(text.left(width), width); }

// The subject's prefix and the two properties every notice carries.
inline const QString kSubjectPrefix = QStringLiteral("|Zavora| ");

}  // namespace zav::notices
